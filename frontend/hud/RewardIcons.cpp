#include "frontend/hud/RewardIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "frontend/hud/Brush.h"
#include "frontend/hud/ItemIcons.h"

namespace fe {

namespace {

/// A coin seen a little from above: its edge, its face and a stamped ring.
void coin(const Brush& p, float x, float y, float r) {
    const float rx = r * p.side(), ry = rx * 0.42f, t = rx * 0.22f;
    const ImVec2 c = p.at(x, y);
    p.ellipse({c.x, c.y + t}, {rx, ry}, p.col(170, 115, 30));
    p.dl->AddRectFilled({c.x - rx, c.y}, {c.x + rx, c.y + t}, p.col(170, 115, 30));
    p.ellipse(c, {rx, ry}, p.col(250, 205, 80));
    p.ellipse(c, {rx * 0.68f, ry * 0.68f}, p.col(200, 145, 40), std::max(1.0f, rx * 0.08f));
}

void stack(const Brush& p, float x, float baseY, float r, int coins) {
    const float step = r * 0.3f * p.side() / p.scale.y;
    for (int i = 0; i < coins; ++i)
        coin(p, x, baseY - i * step, r);
}
/// A pile: rows of coins, fewer on each row up.
void pile(const Brush& p, float cx, float baseY, float r) {
    const float dx = r * 1.7f * p.side() / p.scale.x, dy = r * 0.55f * p.side() / p.scale.y;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i)
            coin(p, cx + (i - (3 - row) / 2.0f) * dx, baseY - row * dy, r);
}

/// A screen with a play mark: an advert to watch.
void screen(const Brush& p, float x0, float y0, float x1, float y1) {
    p.rect(x0, y0, x1, y1, p.col(30, 34, 52), 0.05f);
    p.frame(x0, y0, x1, y1, p.col(220, 225, 240), 0.05f, 0.025f);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, k = (y1 - y0) * 0.22f;
    const float kx = k * p.scale.y / p.scale.x;
    p.dl->AddCircleFilled(p.at(cx, cy), k * 1.45f * p.scale.y, p.col(70, 170, 90), 40);
    p.tri(cx - kx * 0.6f, cy - k, cx - kx * 0.6f, cy + k, cx + kx * 1.1f, cy, p.col(255, 255, 255));
}

void gift(const Brush& p) {
    p.rect(0.18f, 0.42f, 0.82f, 0.88f, p.col(200, 55, 70), 0.03f);
    p.rect(0.12f, 0.3f, 0.88f, 0.44f, p.col(225, 75, 90), 0.03f); // the lid
    p.rect(0.45f, 0.3f, 0.55f, 0.88f, p.col(250, 210, 90));
    p.rect(0.12f, 0.35f, 0.88f, 0.39f, p.col(250, 210, 90));
    // The bow: two loops and a knot.
    p.tri(0.5f, 0.3f, 0.3f, 0.14f, 0.32f, 0.3f, p.col(250, 210, 90));
    p.tri(0.5f, 0.3f, 0.7f, 0.14f, 0.68f, 0.3f, p.col(250, 210, 90));
    p.dl->AddCircleFilled(p.at(0.5f, 0.29f), 0.05f * p.side(), p.col(230, 180, 60), 20);
}

void chest(const Brush& p) {
    // The open lid behind, the gems heaped in it, the box in front.
    p.rect(0.16f, 0.18f, 0.84f, 0.4f, p.col(120, 75, 40), 0.04f);
    p.rect(0.16f, 0.36f, 0.84f, 0.42f, p.col(90, 55, 28));
    const char* gems[] = {"gem-blue", "gem-yellow", "gem-white", "gem-green"};
    const float xs[] = {0.2f, 0.36f, 0.52f, 0.66f};
    for (int i = 0; i < 4; ++i)
        drawItemIcon(p.dl, gems[i], p.at(xs[i], 0.3f + 0.04f * (i % 2)),
                     p.at(xs[i] + 0.16f, 0.5f + 0.04f * (i % 2)), p.alpha);
    p.rect(0.14f, 0.5f, 0.86f, 0.88f, p.col(140, 88, 45), 0.04f);
    for (float y : {0.58f, 0.78f})
        p.rect(0.14f, y, 0.86f, y + 0.04f, p.col(205, 160, 70));
    p.rect(0.45f, 0.55f, 0.55f, 0.7f, p.col(230, 190, 80), 0.02f); // the lock
    p.rect(0.485f, 0.6f, 0.515f, 0.66f, p.col(60, 40, 20));
}

void coins(const Brush& p) {
    pile(p, 0.5f, 0.78f, 0.12f);
}

void advert(const Brush& p) {
    screen(p, 0.12f, 0.14f, 0.78f, 0.6f);
    stack(p, 0.74f, 0.84f, 0.13f, 5);
}

/// The large offer: the advert, an arrow, and the coins it pays.
void offer(const Brush& p) {
    screen(p, 0.06f, 0.2f, 0.48f, 0.72f);
    p.tri(0.56f, 0.38f, 0.56f, 0.54f, 0.64f, 0.46f, p.col(250, 215, 120));
    p.rect(0.5f, 0.43f, 0.57f, 0.49f, p.col(250, 215, 120));
    pile(p, 0.82f, 0.74f, 0.07f);
}

} // namespace

const std::vector<std::string>& rewardIconNames() {
    static const std::vector<std::string> names = {"reward-advert", "reward-gift", "reward-chest",
                                                   "reward-coins", "reward-offer"};
    return names;
}

bool isRewardIcon(const std::string& picture) {
    const auto& n = rewardIconNames();
    return std::find(n.begin(), n.end(), picture) != n.end();
}

bool drawRewardIcon(ImDrawList* dl, const std::string& picture, ImVec2 min, ImVec2 max, float alpha) {
    if (!isRewardIcon(picture)) return false;
    float w = max.x - min.x, h = max.y - min.y;
    // The offer keeps its wide shape; the others are drawn in the square in the middle.
    if (picture == "reward-offer")
        w = std::min(w, h * 1.4f), h = std::min(h, w / 1.4f);
    else
        w = h = std::min(w, h);
    const Brush p{dl, {(min.x + max.x - w) / 2, (min.y + max.y - h) / 2}, {w, h}, alpha};
    if (picture == "reward-advert")
        advert(p);
    else if (picture == "reward-gift")
        gift(p);
    else if (picture == "reward-chest")
        chest(p);
    else if (picture == "reward-coins")
        coins(p);
    else
        offer(p);
    return true;
}

} // namespace fe
