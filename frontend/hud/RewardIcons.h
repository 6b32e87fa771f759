#pragma once
// The reward screen's pictures drawn in code, each showing what it holds: the coin advert (a
// screen playing beside its coins), a wrapped gift, a chest of gems, a pile of coins, and the
// large offer of coins for an advert. Named by an image's "picture" in the scene data.
#include <string>
#include <vector>

struct ImDrawList;
struct ImVec2;

namespace fe {

const std::vector<std::string>& rewardIconNames();
bool isRewardIcon(const std::string& picture);
/// Draws the picture fitted in the box (ImGui space); false when the name is not one of them.
bool drawRewardIcon(ImDrawList* dl, const std::string& picture, ImVec2 min, ImVec2 max, float alpha = 1);

} // namespace fe
