#include "frontend/frame/FrameFingerprint.h"

#include <imgui.h>

#include <cstring>

namespace fe {

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    template <class T> void all(const std::vector<T>& v) {
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
};
} // namespace

uint64_t frameFingerprint(const ViewFrame& f, const ImDrawData* ui, int width, int height) {
    Fnv h;
    h.value(width);
    h.value(height);
    h.value(f.hasCamera);
    h.value(f.eye);
    h.value(f.rotation);
    h.value(f.fieldOfView);
    // Plain values only: each field hashed by itself so that padding never counts.
    for (const auto* list : {&f.solids, &f.glows, &f.marks}) {
        h.value(list->size());
        for (const Solid& s : *list) {
            h.value(s.mesh);
            h.bytes(s.model.m, sizeof s.model.m);
            h.value(s.color);
            h.value(s.lit);
        }
    }
    h.value(f.bars.size());
    for (const WorldBar& b : f.bars) {
        h.value(b.position);
        h.value(b.width);
        h.value(b.height);
        h.value(b.fill);
        h.value(b.color);
        h.value(b.backed);
    }
    h.value(f.ribbons.size());
    for (const Ribbon& r : f.ribbons) {
        h.all(r.base);
        h.all(r.tip);
        h.all(r.alpha);
        h.value(r.color);
    }
    if (ui) {
        h.value(ui->CmdListsCount);
        for (int i = 0; i < ui->CmdListsCount; ++i) {
            const ImDrawList* list = ui->CmdLists[i];
            h.bytes(list->VtxBuffer.Data, size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert));
            h.bytes(list->IdxBuffer.Data, size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
            for (const ImDrawCmd& c : list->CmdBuffer) {
                h.value(c.ClipRect);
                h.value(c.TextureId);
                h.value(c.ElemCount);
                h.value(c.IdxOffset);
                h.value(c.VtxOffset);
            }
        }
    }
    return h.h;
}

} // namespace fe
