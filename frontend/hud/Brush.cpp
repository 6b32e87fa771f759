#include "frontend/hud/Brush.h"

#include <cfloat>
#include <cmath>

#include "frontend/hud/TypeSet.h"

namespace fe {

void Brush::text(const std::string& s, eng::Vec2 centre, float size, ImU32 col, eng::Vec2 box) const {
    if (!type) return;
    if (shown) shown(s);
    TypeSet::Fit f = type->fit(s, size, box);
    if (!f.font) return;
    ImVec2 p = at(centre);
    if (f.wrap <= 0) {
        dl->AddText(f.font, f.size, {std::round(p.x - f.extent.x / 2), std::round(p.y - f.extent.y / 2)}, col,
                    s.c_str());
        return;
    }
    // Broken over lines: each line centred in the box, as one line is.
    float y = p.y - f.extent.y / 2;
    for (const char *line = s.c_str(), *end = line + s.size(); line < end;) {
        const char* brk = f.font->CalcWordWrapPositionA(f.size / f.font->FontSize, line, end, f.wrap);
        if (brk == line) brk = line + 1; // a glyph wider than the box still moves on
        const ImVec2 w = f.font->CalcTextSizeA(f.size, FLT_MAX, 0, line, brk);
        dl->AddText(f.font, f.size, {std::round(p.x - w.x / 2), std::round(y)}, col, line, brk);
        y += f.size;
        line = brk;
        while (line < end && (*line == ' ' || *line == '\n'))
            ++line;
    }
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
