#include "frontend/hud/Portraits.h"

#include <algorithm>

namespace fe {

namespace {

ImU32 col(eng::Color c, float k = 1, float a = 1) {
    return ImGui::ColorConvertFloat4ToU32(
        {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a * a});
}

constexpr eng::Color kSkin{0.92f, 0.76f, 0.62f, 1}, kSteel{0.62f, 0.64f, 0.7f, 1},
    kHair{0.3f, 0.16f, 0.07f, 1}, kHood{0.34f, 0.3f, 0.2f, 1}, kBeard{0.85f, 0.85f, 0.82f, 1},
    kPlume{1, 0.8f, 0.2f, 1}, kInk{0.08f, 0.06f, 0.06f, 1};

} // namespace

void drawPortrait(ImDrawList* dl, const pic::Line& line, ImVec2 tl, float size) {
    const pic::Outfit o = pic::outfitFor(line.look);
    const bool hooded = line.look.empty();
    const eng::Color body = hooded ? eng::Color{0.42f, 0.36f, 0.24f, 1} : o.body;
    const eng::Color trim = o.banner.a > 0 ? o.banner : body;
    auto at = [&](float x, float y) { return ImVec2{tl.x + x * size, tl.y + y * size}; };
    const float r = size;
    // A backdrop in the speaker's colours, darker at the foot.
    dl->AddRectFilledMultiColor(at(0, 0), at(1, 1), col(trim, 0.45f), col(trim, 0.45f), col(body, 0.2f),
                                col(body, 0.2f));
    dl->PushClipRect(at(0, 0), at(1, 1), true);
    const float broad = o.kind == pic::Outfit::Kind::Boss ? 0.06f : 0.14f;
    if (hooded) dl->AddCircleFilled(at(0.5f, 0.46f), 0.27f * r, col(kHood), 32); // the hood behind the head
    if (o.hair) dl->AddRectFilled(at(0.29f, 0.32f), at(0.71f, 0.84f), col(kHair), 0.1f * r);
    // Shoulders, with her cloak's gold at the collar.
    dl->AddRectFilled(at(broad, 0.74f), at(1 - broad, 1.2f), col(body), 0.18f * r);
    if (o.cloak) {
        dl->AddTriangleFilled(at(0.3f, 0.74f), at(0.5f, 0.9f), at(0.7f, 0.74f), col(trim));
        dl->AddTriangleFilled(at(0.36f, 0.74f), at(0.5f, 0.84f), at(0.64f, 0.74f), col(body));
    }
    if (o.kind == pic::Outfit::Kind::Boss)
        for (float x : {0.17f, 0.83f})
            dl->AddCircleFilled(at(x, 0.8f), 0.13f * r, col(trim), 24);
    dl->AddRectFilled(at(0.42f, 0.6f), at(0.58f, 0.78f), col(kSkin, 0.9f));
    dl->AddCircleFilled(at(0.5f, 0.47f), 0.19f * r, col(kSkin), 32);
    for (float x : {0.43f, 0.57f})
        dl->AddCircleFilled(at(x, 0.47f), 0.022f * r, col(kInk), 12);
    if (o.hair) { // a fringe over the brow
        dl->PathArcTo(at(0.5f, 0.47f), 0.2f * r, 3.3f, 6.12f, 20);
        dl->PathFillConvex(col(kHair));
    }
    if (hooded) {
        dl->PathArcTo(at(0.5f, 0.47f), 0.215f * r, 3.2f, 6.22f, 20);
        dl->PathFillConvex(col(kHood, 0.85f));
        dl->AddCircleFilled(at(0.5f, 0.6f), 0.12f * r, col(kBeard), 24);
        dl->AddRectFilled(at(0.44f, 0.54f), at(0.56f, 0.57f), col(kBeard, 0.9f), 0.01f * r);
    }
    if (o.helmet) {
        dl->PathArcTo(at(0.5f, 0.44f), 0.215f * r, 3.14f, 6.28f, 20);
        dl->PathFillConvex(col(kSteel));
        dl->AddRectFilled(at(0.27f, 0.42f), at(0.73f, 0.46f), col(kSteel, 0.8f));
        dl->AddRectFilled(at(0.47f, 0.12f), at(0.53f, 0.24f), col(trim)); // the crest in his side's colour
        if (line.captain)                                                 // and a captain's plume over it
            dl->AddTriangleFilled(at(0.52f, 0.2f), at(0.82f, 0.02f), at(0.6f, 0.26f), col(kPlume));
    }
    dl->PopClipRect();
    dl->AddRect(at(0, 0), at(1, 1), col(trim, 1, 0.9f), 0.06f * r, 0, std::max(1.5f, 0.02f * r));
}

} // namespace fe
