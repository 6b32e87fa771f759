#pragma once
// The store's item pictures drawn in code: gems as cut gems of their colour, refills as flasks,
// equipment as the piece it is. Named by an image's "picture" in the scene data.
#include <string>
#include <vector>

struct ImDrawList;
struct ImVec2;

namespace fe {

/// Every picture name drawn here.
const std::vector<std::string>& itemIconNames();
bool isItemIcon(const std::string& picture);
/// Draws the picture in the square centred in the box (top left `min`, bottom right `max`, ImGui
/// space); false when the name is not an item picture.
bool drawItemIcon(ImDrawList* dl, const std::string& picture, ImVec2 min, ImVec2 max, float alpha = 1);

} // namespace fe
