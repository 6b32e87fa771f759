#include "frontend/frame/DrawDataCopy.h"

#include <cstring>

namespace fe {

namespace {
template <class T> void copyInto(ImVector<T>& to, const ImVector<T>& from) {
    to.resize(from.Size);
    if (from.Size > 0) std::memcpy(to.Data, from.Data, static_cast<size_t>(from.size_in_bytes()));
}
} // namespace

DrawDataCopy::~DrawDataCopy() {
    for (ImDrawList* list : lists_)
        IM_DELETE(list);
}

void DrawDataCopy::take(const ImDrawData& from) {
    while (lists_.size() < static_cast<size_t>(from.CmdListsCount))
        lists_.push_back(IM_NEW(ImDrawList)(ImGui::GetDrawListSharedData()));
    pointers_.clear();
    for (int i = 0; i < from.CmdListsCount; ++i) {
        ImDrawList* to = lists_[static_cast<size_t>(i)];
        const ImDrawList* list = from.CmdLists[i];
        copyInto(to->CmdBuffer, list->CmdBuffer);
        copyInto(to->IdxBuffer, list->IdxBuffer);
        copyInto(to->VtxBuffer, list->VtxBuffer);
        to->Flags = list->Flags;
        pointers_.push_back(to);
    }
    data_ = from;
    data_.CmdLists = pointers_.data();
}

} // namespace fe
