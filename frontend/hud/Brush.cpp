#include "frontend/hud/Brush.h"

#include <cfloat>

#include "frontend/hud/TypeSet.h"

namespace fe {

void Brush::text(const std::string& s, eng::Vec2 centre, float size, ImU32 col, eng::Vec2 box) const {
    if (!type) return;
    if (shown) shown(s);
    TypeSet::Fit f = type->fit(s, size, box);
    if (!f.font) return;
    ImVec2 p = at(centre);
    dl->AddText(f.font, f.size, {std::round(p.x - f.extent.x / 2), std::round(p.y - f.extent.y / 2)}, col,
                s.c_str(), nullptr, f.wrap);
}

float Brush::textAt(const std::string& s, ImVec2 topLeft, float size, ImU32 col, float wrap) const {
    ImFont* f = type ? type->face(size) : nullptr;
    if (!f) return 0;
    if (shown) shown(s);
    dl->AddText(f, f->FontSize, topLeft, col, s.c_str(), nullptr, wrap);
    return f->CalcTextSizeA(f->FontSize, FLT_MAX, wrap, s.c_str()).y;
}

ImVec2 Brush::measure(const std::string& s, float size) const {
    ImFont* f = type ? type->face(size) : nullptr;
    return f ? f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, s.c_str()) : ImVec2{0, 0};
}

} // namespace fe
