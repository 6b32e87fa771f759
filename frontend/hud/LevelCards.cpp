#include "frontend/hud/LevelCards.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "frontend/hud/Brush.h"

namespace fe {

namespace {

struct Look {
    ImVec4 skyTop, skyLow, far, near, ground, accent;
    enum class Feature { Camp, Forest, Walls, Dunes, Peaks, Portal, Towers, Lair } feature;
};

const Look kLooks[8] = {
    {{0.35f, 0.55f, 0.85f, 1},
     {0.95f, 0.75f, 0.5f, 1},
     {0.35f, 0.5f, 0.4f, 1},
     {0.25f, 0.42f, 0.28f, 1},
     {0.45f, 0.38f, 0.25f, 1},
     {0.85f, 0.3f, 0.2f, 1},
     Look::Feature::Camp},
    {{0.3f, 0.5f, 0.7f, 1},
     {0.7f, 0.85f, 0.8f, 1},
     {0.2f, 0.38f, 0.3f, 1},
     {0.12f, 0.3f, 0.18f, 1},
     {0.3f, 0.28f, 0.18f, 1},
     {0.1f, 0.25f, 0.12f, 1},
     Look::Feature::Forest},
    {{0.4f, 0.42f, 0.55f, 1},
     {0.8f, 0.7f, 0.65f, 1},
     {0.45f, 0.45f, 0.5f, 1},
     {0.35f, 0.35f, 0.4f, 1},
     {0.4f, 0.36f, 0.32f, 1},
     {0.55f, 0.52f, 0.5f, 1},
     Look::Feature::Walls},
    {{0.9f, 0.6f, 0.3f, 1},
     {1.0f, 0.85f, 0.55f, 1},
     {0.85f, 0.65f, 0.4f, 1},
     {0.78f, 0.58f, 0.34f, 1},
     {0.7f, 0.52f, 0.3f, 1},
     {0.95f, 0.9f, 0.6f, 1},
     Look::Feature::Dunes},
    {{0.25f, 0.35f, 0.6f, 1},
     {0.75f, 0.8f, 0.9f, 1},
     {0.5f, 0.55f, 0.65f, 1},
     {0.3f, 0.35f, 0.45f, 1},
     {0.35f, 0.38f, 0.42f, 1},
     {0.95f, 0.97f, 1.0f, 1},
     Look::Feature::Peaks},
    {{0.15f, 0.1f, 0.3f, 1},
     {0.45f, 0.3f, 0.6f, 1},
     {0.25f, 0.2f, 0.4f, 1},
     {0.18f, 0.15f, 0.3f, 1},
     {0.22f, 0.2f, 0.28f, 1},
     {0.5f, 0.9f, 1.0f, 1},
     Look::Feature::Portal},
    {{0.05f, 0.07f, 0.18f, 1},
     {0.25f, 0.2f, 0.4f, 1},
     {0.15f, 0.15f, 0.25f, 1},
     {0.1f, 0.1f, 0.18f, 1},
     {0.16f, 0.15f, 0.2f, 1},
     {1.0f, 0.8f, 0.4f, 1},
     Look::Feature::Towers},
    {{0.2f, 0.05f, 0.05f, 1},
     {0.75f, 0.3f, 0.1f, 1},
     {0.3f, 0.1f, 0.08f, 1},
     {0.18f, 0.07f, 0.06f, 1},
     {0.15f, 0.08f, 0.06f, 1},
     {1.0f, 0.55f, 0.15f, 1},
     Look::Feature::Lair},
};

void feature(const Brush& p, const Look& l, int level) {
    const ImU32 acc = p.col(l.accent), dark = p.col(l.near, 0.6f);
    switch (l.feature) {
    case Look::Feature::Camp: // tents and a fire
        for (float x : {0.2f, 0.34f, 0.7f}) {
            p.tri(x, 0.58f, x - 0.07f, 0.74f, x + 0.07f, 0.74f, p.col({0.85f, 0.8f, 0.65f, 1}));
            p.tri(x, 0.62f, x - 0.02f, 0.74f, x + 0.02f, 0.74f, dark);
        }
        p.tri(0.52f, 0.66f, 0.49f, 0.75f, 0.55f, 0.75f, acc);
        p.tri(0.52f, 0.7f, 0.505f, 0.75f, 0.535f, 0.75f, p.col({1, 0.85f, 0.3f, 1}));
        break;
    case Look::Feature::Forest:
        for (int i = 0; i < 9; ++i) {
            float x = 0.06f + i * 0.11f, h = 0.18f + 0.06f * std::sin(i * 2.3f);
            p.tri(x, 0.72f - h, x - 0.05f, 0.76f, x + 0.05f, 0.76f, p.col(l.accent, 1 + 0.2f * (i % 2)));
        }
        break;
    case Look::Feature::Walls:
        p.rect(0.12f, 0.5f, 0.88f, 0.74f, acc);
        for (int i = 0; i < 10; ++i)
            p.rect(0.12f + i * 0.078f, 0.46f, 0.12f + i * 0.078f + 0.04f, 0.5f, acc);
        p.rect(0.45f, 0.6f, 0.55f, 0.74f, dark);
        break;
    case Look::Feature::Dunes:
        p.dl->AddCircleFilled(p.at(0.75f, 0.25f), p.scale.y * 0.09f, acc, 32);
        p.tri(0.3f, 0.45f, 0.2f, 0.72f, 0.4f, 0.72f, p.col(l.far, 1.1f));
        break;
    case Look::Feature::Peaks:
        for (float x : {0.25f, 0.55f, 0.8f}) {
            p.tri(x, 0.22f, x - 0.16f, 0.7f, x + 0.16f, 0.7f, p.col(l.far, 0.9f));
            p.tri(x, 0.22f, x - 0.05f, 0.37f, x + 0.05f, 0.37f, acc);
        }
        break;
    case Look::Feature::Portal: {
        ImVec2 c = p.at(0.5f, 0.52f);
        float r = p.scale.y * 0.2f;
        p.dl->AddCircleFilled(c, r, p.col(l.accent, 0.5f), 48);
        p.dl->AddCircle(c, r, acc, 48, p.scale.y * 0.03f);
        p.dl->AddCircle(c, r * 0.6f, p.col(l.accent, 0.8f), 48, p.scale.y * 0.015f);
        break;
    }
    case Look::Feature::Towers:
        for (float x : {0.3f, 0.5f, 0.7f}) {
            float top = x == 0.5f ? 0.25f : 0.38f;
            p.rect(x - 0.04f, top, x + 0.04f, 0.74f, p.col(l.far, 0.7f));
            p.tri(x, top - 0.08f, x - 0.055f, top, x + 0.055f, top, p.col(l.far, 0.5f));
            p.rect(x - 0.012f, top + 0.06f, x + 0.012f, top + 0.1f, acc);
        }
        for (int i = 0; i < 12; ++i)
            p.dl->AddCircleFilled(p.at(0.05f + i * 0.083f, 0.08f + 0.06f * ((i * 7) % 3)), 1.5f,
                                  p.col({1, 1, 1, 1}), 6);
        break;
    case Look::Feature::Lair:
        p.tri(0.5f, 0.3f, 0.25f, 0.74f, 0.75f, 0.74f, p.col(l.far, 0.8f));
        p.tri(0.5f, 0.3f, 0.46f, 0.4f, 0.54f, 0.4f, acc);
        p.rect(0.47f, 0.58f, 0.53f, 0.74f, acc);
        break;
    }
    (void)level;
}

} // namespace

int levelCardNumber(const std::string& picture) {
    if (picture.size() != 7 || picture.compare(0, 6, "level-") != 0) return 0;
    int n = picture[6] - '0';
    return n >= 1 && n <= 8 ? n : 0;
}

void drawLevelCard(ImDrawList* dl, int level, ImVec2 min, ImVec2 max, float alpha) {
    if (level < 1 || level > 8) return;
    const Look& l = kLooks[level - 1];
    Brush p{dl, min, {max.x - min.x, max.y - min.y}, alpha};
    dl->PushClipRect(min, max, true);
    dl->AddRectFilledMultiColor(min, {max.x, min.y + p.scale.y * 0.75f}, p.col(l.skyTop), p.col(l.skyTop),
                                p.col(l.skyLow), p.col(l.skyLow));
    float far[7], near[6];
    for (int i = 0; i < 7; ++i)
        far[i] = 0.5f + 0.08f * std::sin(i * 1.7f + level);
    for (int i = 0; i < 6; ++i)
        near[i] = 0.64f + 0.05f * std::sin(i * 2.1f + level * 0.7f);
    p.ridge(far, 7, 0.8f, p.col(l.far));
    p.ridge(near, 6, 0.8f, p.col(l.near));
    feature(p, l, level);
    p.rect(0, 0.74f, 1, 1, p.col(l.ground));
    // A path leading in: the way she goes.
    p.tri(0.5f, 0.74f, 0.4f, 1, 0.6f, 1, p.col(l.ground, 1.35f));
    dl->PopClipRect();
    dl->AddRect(min, max, p.col({1, 1, 1, 0.35f}), 0, 0, 2);
}

} // namespace fe
