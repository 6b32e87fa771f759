#pragma once
// A copy of the interface's draw lists for one frame: the interface builds the next frame's
// lists while this one is still being drawn.
#include <vector>

#include <imgui.h>

namespace fe {

class DrawDataCopy {
  public:
    DrawDataCopy() = default;
    ~DrawDataCopy();
    DrawDataCopy(const DrawDataCopy&) = delete;
    DrawDataCopy& operator=(const DrawDataCopy&) = delete;

    /// Copies what `from` holds; its lists can be rebuilt afterwards.
    void take(const ImDrawData& from);
    ImDrawData* data() { return &data_; }

  private:
    ImDrawData data_;
    std::vector<ImDrawList*> lists_;    // owned, kept from frame to frame with their storage
    std::vector<ImDrawList*> pointers_; // the ones this frame uses, as ImDrawData wants them
};

} // namespace fe
