#pragma once
// The strip of the eight level pages, eased towards the page chosen with next and previous.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/ui/Widget.h"

namespace game {

class NewLevelSelection : public eng::Behaviour {
  public:
    /// Page in view: 0 (level 1) to 7 (level 8).
    int x = 0;
    static constexpr int kPages = 8;

    void start() override;
    void frame() override;
    void OnNextPressed();
    void OnPreviousPressed();

    static void describe(eng::TypeBuilder<NewLevelSelection>& t) {
        t.field("x", &NewLevelSelection::x);
        t.op("OnNextPressed", &NewLevelSelection::OnNextPressed);
        t.op("OnPreviousPressed", &NewLevelSelection::OnPreviousPressed);
    }

  private:
    /// The interface elements on the strip, with their layout offsets when the strip stood at 0:
    /// the window draws elements by offset, so they follow the strip's position.
    struct Carried {
        eng::Ref<eng::Widget> widget;
        eng::Vec3 offset;
    };
    std::vector<Carried> carried_;
    void collect(eng::GameObject& o);
};

} // namespace game
