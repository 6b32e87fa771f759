#include "frontend/hud/ItemIcons.h"

#include <imgui.h>

#include <algorithm>
#include <initializer_list>

#include "frontend/hud/Brush.h"

namespace fe {

namespace {

/// A brilliant seen from the side: table, crown facets over the girdle, pavilion to the culet.
void gem(const Brush& c, Ink ink) {
    const ImVec2 tl{0.32f, 0.2f}, tr{0.68f, 0.2f}, gl{0.1f, 0.4f}, gr{0.9f, 0.4f}, culet{0.5f, 0.88f};
    c.poly({tl, tr, gr, gl}, c.col(ink, 1.25f));
    c.poly({{0.5f, 0.2f}, tr, gr, {0.62f, 0.4f}}, c.col(ink, 1.45f));
    c.poly({gl, gr, culet}, c.col(ink, 0.8f));
    c.poly({{0.38f, 0.4f}, {0.62f, 0.4f}, culet}, c.col(ink, 1.05f));
    c.poly({gl, {0.38f, 0.4f}, culet}, c.col(ink, 0.6f));
    const ImU32 edge = c.col(ink, 0.45f);
    for (auto [a, b] : {std::pair{tl, ImVec2{0.38f, 0.4f}},
                        {tr, {0.62f, 0.4f}},
                        {gl, gr},
                        {{0.38f, 0.4f}, culet},
                        {{0.62f, 0.4f}, culet}})
        c.line(a.x, a.y, b.x, b.y, edge, 0.012f);
    c.outline({tl, tr, gr, culet, gl}, edge, 0.02f);
    c.poly({{0.36f, 0.24f}, {0.46f, 0.24f}, {0.4f, 0.34f}}, c.col({1, 1, 1}, 1, 0.8f)); // a glint
}

/// A round flask of a coloured draught with a cork.
void flask(const Brush& c, Ink ink) {
    const Ink glass{0.85f, 0.9f, 0.95f};
    c.rect(0.41f, 0.16f, 0.59f, 0.42f, c.col(glass, 1, 0.35f), 0.02f);
    c.circle(0.5f, 0.63f, 0.29f, c.col(glass, 1, 0.35f));
    c.circle(0.5f, 0.64f, 0.25f, c.col(ink));
    c.rect(0.44f, 0.3f, 0.56f, 0.45f, c.col(ink));
    c.rect(0.25f, 0.52f, 0.75f, 0.56f, c.col(ink, 1.3f), 0.02f); // the draught's surface
    c.rect(0.39f, 0.08f, 0.61f, 0.19f, c.col({0.55f, 0.36f, 0.2f}), 0.03f);
    c.dl->AddCircle(c.at(0.5f, 0.63f), 0.29f * c.side(), c.col(glass, 1, 0.9f), 48, 0.025f * c.side());
    c.circle(0.4f, 0.56f, 0.05f, c.col({1, 1, 1}, 1, 0.7f));
}

const Ink kSteel{0.62f, 0.66f, 0.74f}, kLeather{0.5f, 0.32f, 0.18f}, kGold{0.95f, 0.78f, 0.3f};

/// A breastplate: shoulders, a chest narrowing to the waist, a ridge down the middle.
void chest(const Brush& c) {
    c.poly({{0.18f, 0.22f}, {0.36f, 0.14f}, {0.5f, 0.24f}, {0.5f, 0.86f}, {0.3f, 0.8f}, {0.22f, 0.5f}},
           c.col(kSteel, 1.1f));
    c.poly({{0.5f, 0.24f}, {0.64f, 0.14f}, {0.82f, 0.22f}, {0.78f, 0.5f}, {0.7f, 0.8f}, {0.5f, 0.86f}},
           c.col(kSteel, 0.85f));
    c.poly({{0.36f, 0.14f}, {0.64f, 0.14f}, {0.5f, 0.3f}}, c.col({0.08f, 0.09f, 0.13f}));
    c.line(0.5f, 0.3f, 0.5f, 0.84f, c.col(kSteel, 1.4f), 0.025f);
    c.rect(0.28f, 0.7f, 0.72f, 0.76f, c.col(kLeather), 0.01f);
    c.circle(0.5f, 0.73f, 0.035f, c.col(kGold));
}

/// A bracer: a band wider at the elbow, with two straps.
void arm(const Brush& c) {
    c.poly({{0.3f, 0.14f}, {0.7f, 0.14f}, {0.64f, 0.86f}, {0.36f, 0.86f}}, c.col(kSteel, 0.95f));
    c.poly({{0.42f, 0.14f}, {0.52f, 0.14f}, {0.5f, 0.86f}, {0.43f, 0.86f}}, c.col(kSteel, 1.35f));
    for (float y : {0.32f, 0.66f})
        c.rect(0.3f, y, 0.7f, y + 0.07f, c.col(kLeather), 0.01f);
    c.circle(0.62f, 0.355f, 0.025f, c.col(kGold));
    c.circle(0.6f, 0.695f, 0.025f, c.col(kGold));
}

/// A greave: a round knee guard over a shin plate ending at the foot.
void leg(const Brush& c) {
    c.poly({{0.36f, 0.3f}, {0.64f, 0.3f}, {0.6f, 0.8f}, {0.4f, 0.8f}}, c.col(kSteel, 0.95f));
    c.poly({{0.4f, 0.8f}, {0.6f, 0.8f}, {0.72f, 0.9f}, {0.38f, 0.9f}}, c.col(kSteel, 0.75f));
    c.circle(0.5f, 0.24f, 0.14f, c.col(kSteel, 1.2f));
    c.circle(0.5f, 0.24f, 0.06f, c.col(kGold));
    c.line(0.5f, 0.38f, 0.5f, 0.78f, c.col(kSteel, 1.4f), 0.025f);
    c.rect(0.37f, 0.52f, 0.63f, 0.58f, c.col(kLeather), 0.01f);
}

/// A sword upright: blade to the point, cross guard, wrapped grip, pommel.
void sword(const Brush& c) {
    c.poly({{0.45f, 0.64f}, {0.45f, 0.14f}, {0.5f, 0.05f}, {0.55f, 0.14f}, {0.55f, 0.64f}},
           c.col(kSteel, 1.15f));
    c.poly({{0.5f, 0.05f}, {0.55f, 0.14f}, {0.55f, 0.64f}, {0.5f, 0.64f}}, c.col(kSteel, 0.85f));
    c.rect(0.28f, 0.64f, 0.72f, 0.7f, c.col(kGold), 0.02f);
    c.rect(0.46f, 0.7f, 0.54f, 0.88f, c.col(kLeather));
    for (float y : {0.74f, 0.79f, 0.84f})
        c.line(0.46f, y, 0.54f, y + 0.02f, c.col(kLeather, 0.6f), 0.012f);
    c.circle(0.5f, 0.91f, 0.045f, c.col(kGold));
}

} // namespace

const std::vector<std::string>& itemIconNames() {
    static const std::vector<std::string> names = {"flask-health", "flask-energy", "gem-white", "gem-yellow",
                                                   "gem-green",    "gem-blue",     "chest",     "arm",
                                                   "leg",          "sword"};
    return names;
}

bool isItemIcon(const std::string& picture) {
    const auto& n = itemIconNames();
    return std::find(n.begin(), n.end(), picture) != n.end();
}

bool drawItemIcon(ImDrawList* dl, const std::string& picture, ImVec2 min, ImVec2 max, float alpha) {
    if (!isItemIcon(picture)) return false;
    float side = std::min(max.x - min.x, max.y - min.y);
    const Brush c{dl, {(min.x + max.x - side) / 2, (min.y + max.y - side) / 2}, {side, side}, alpha};
    if (picture == "flask-health")
        flask(c, {0.85f, 0.15f, 0.18f});
    else if (picture == "flask-energy")
        flask(c, {0.2f, 0.45f, 0.95f});
    else if (picture == "gem-white")
        gem(c, {0.78f, 0.8f, 0.84f});
    else if (picture == "gem-yellow")
        gem(c, {0.85f, 0.68f, 0.1f});
    else if (picture == "gem-green")
        gem(c, {0.15f, 0.65f, 0.3f});
    else if (picture == "gem-blue")
        gem(c, {0.15f, 0.35f, 0.85f});
    else if (picture == "chest")
        chest(c);
    else if (picture == "arm")
        arm(c);
    else if (picture == "leg")
        leg(c);
    else
        sword(c);
    return true;
}

} // namespace fe
