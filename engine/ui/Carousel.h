#pragma once
// A swipe-selection strip of pages; reports the index of the page in view.
#include "engine/ui/Widget.h"

namespace eng {

class Carousel : public Widget {
  public:
    int pageCount = 1;
    /// How far a swipe must travel to turn a page, in reference pixels.
    float swipeDistance = 60;

    int currentPage() const { return page_; }
    /// Moves to a page, kept within 0..pageCount-1.
    void setPage(int p) { page_ = p < 0 ? 0 : (p >= pageCount ? pageCount - 1 : p); }
    void next() { setPage(page_ + 1); }
    void previous() { setPage(page_ - 1); }

    static void describe(TypeBuilder<Carousel>& t) {
        describeWidget(t);
        t.field("pageCount", &Carousel::pageCount).field("swipeDistance", &Carousel::swipeDistance);
        t.field("page", &Carousel::page_);
    }

  private:
    int page_ = 0;
};

} // namespace eng
