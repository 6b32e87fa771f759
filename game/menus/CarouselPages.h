#pragma once
// Shows only the page of a swipe carousel that is in view: the carousel's children are its
// pages, in order, and the window draws every active object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/ui/Carousel.h"

namespace game {

class CarouselPages : public eng::Behaviour {
  public:
    void frame() override {
        auto* carousel = gameObject().getComponent<eng::Carousel>();
        if (!carousel) return;
        const auto& pages = gameObject().children();
        for (size_t k = 0; k < pages.size(); ++k)
            pages[k]->setActive(static_cast<int>(k) == carousel->currentPage());
    }

    static void describe(eng::TypeBuilder<CarouselPages>&) {}
};

} // namespace game
