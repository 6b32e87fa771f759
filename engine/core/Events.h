#pragma once
// What happened, told as it happens: the game raises an event where its rules decide it (a blow
// landed, a purchase), and whoever watches (the window's flashes and sounds, a test) listens.
// Events are observations: a listener reads them and never changes the world from inside one,
// so a run with listeners and one without are the same run. Nobody listening costs one look-up.
//
// Any copyable struct is an event type; the engine's own are at the bottom of this file, the
// game's live with the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {

class GameObject;

class Events {
  public:
    /// Stops its listener when it goes (or on reset()); safe after the Events are gone too.
    class Listening {
      public:
        Listening() = default;
        Listening(Listening&&) = default;
        Listening& operator=(Listening&& o) noexcept {
            reset();
            alive_ = std::move(o.alive_);
            return *this;
        }
        ~Listening() { reset(); }
        void reset() {
            if (auto a = alive_.lock()) *a = false;
            alive_.reset();
        }

      private:
        friend class Events;
        std::weak_ptr<bool> alive_;
    };

    /// Calls `fn` with every event of type E raised from now on, as it is raised.
    template <class E> [[nodiscard]] Listening listen(std::function<void(const E&)> fn) {
        forgetStopped();
        auto alive = std::make_shared<bool>(true);
        Listening l;
        l.alive_ = alive;
        listeners_.push_back(
            {key<E>(), alive, [fn = std::move(fn)](const void* e) { fn(*static_cast<const E*>(e)); }});
        return l;
    }

    /// Tells every listener of E, in the order they began listening.
    template <class E> void raise(const E& event) {
        if (listeners_.empty()) return;
        dispatch(key<E>(), &event);
    }

  private:
    using Key = const void*;
    template <class E> static Key key() {
        static const char k = 0;
        return &k;
    }
    struct Listener {
        Key key;
        std::shared_ptr<bool> alive;
        std::function<void(const void*)> fn;
    };
    void dispatch(Key key, const void* event);
    void forgetStopped();

    std::vector<Listener> listeners_;
    int dispatching_ = 0;
};

// ---- the engine's own events ---------------------------------------------------------------

/// A scene is about to be built (the old one is gone); what its build raises comes after this.
struct SceneLoaded {
    std::string name;
};

/// A dialogue shows a line: its first, or the next one.
struct DialogueLineShown {
    Ref<GameObject> dialogue;
    size_t index = 0;
};

/// A button's press went through (a tap, its key, a bot's or a scenario's press), before its
/// operation runs.
struct ButtonPressed {
    Ref<GameObject> button;
};

/// A sound source played a clip (the window's mixer plays it; headless runs only count).
struct SoundPlayed {
    std::string clip;
    float volume = 1, pitch = 1;
    double time = 0; // game time it started
};

} // namespace eng
