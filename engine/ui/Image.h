#pragma once
// An image: a coloured rectangle (or named picture) with a fill fraction, used for bars.
#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Image : public Widget {
  public:
    /// Fill fraction of a bar. setFillAmount keeps it within 0..1; a value from scene data or a
    /// scenario's "set" is kept as written.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = clamp01(v); }
    Color color;
    /// Picture name for the window ("" draws a plain rectangle).
    std::string picture;
    /// "horizontal" bars fill from the left; "none" ignores the fill.
    std::string fill = "none";

    static void describe(TypeBuilder<Image>& t) {
        describeWidget(t);
        t.field("fillAmount", &Image::fillAmount_)
            .field("color", &Image::color)
            .field("picture", &Image::picture);
        t.field("fill", &Image::fill);
    }

  private:
    float fillAmount_ = 1.0f;
};

} // namespace eng
