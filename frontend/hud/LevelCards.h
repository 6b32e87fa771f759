#pragma once
// The level selection's pictures drawn in code: each level a landscape of its own light and
// shapes (its camp, forest, walls, portal or fortress), named "level-1" to "level-8" by an
// image's "picture" in the scene data.
#include <string>

struct ImDrawList;
struct ImVec2;

namespace fe {

/// The level a picture name shows (1 to 8), or 0.
int levelCardNumber(const std::string& picture);
/// Fills the box (ImGui space) with the level's picture.
void drawLevelCard(ImDrawList* dl, int level, ImVec2 min, ImVec2 max, float alpha = 1);

} // namespace fe
