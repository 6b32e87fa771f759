#pragma once
// Visual effects: particle bursts, sword trails sharing one lifetime, objects that expire.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Type.h"

namespace eng {

/// A particle effect the window draws while it plays. With `playOnStart` it plays each time it
/// is switched on (object or component), so markers shown again play again.
class ParticleEffect : public Behaviour {
  public:
    /// "fire", "lightning", "spark", "smoke", "heal", ...
    std::string kind = "spark";
    Color color{1, 0.8f, 0.3f, 1};
    /// Seconds one play lasts; 0 (or less) plays for as long as the effect is on (portals,
    /// fountains, markers).
    float duration = 1.0f;
    bool playOnStart = true;

    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int timesPlayed() const { return timesPlayed_; }
    void start() override {
        if (playOnStart && !playing_) Play();
    }
    void onEnabled() override {
        if (playOnStart) Play();
    }
    void onDisabled() override { Stop(); }
    void frame() override;

    static void describe(TypeBuilder<ParticleEffect>& t) {
        t.field("kind", &ParticleEffect::kind).field("color", &ParticleEffect::color);
        t.field("duration", &ParticleEffect::duration).field("playOnStart", &ParticleEffect::playOnStart);
        t.field("timesPlayed", &ParticleEffect::timesPlayed_);
        t.prop("playing", [](const ParticleEffect& e) { return e.playing_; });
    }

  private:
    bool playing_ = false;
    float elapsed_ = 0;
    int timesPlayed_ = 0;
};

/// A sword trail; every trail's lifetime is one shared value.
class TrailEffect : public Behaviour {
  public:
    /// Shared by every sword trail; 0 hides the trail, 1 is a full trail.
    static float sharedLifetime;
    Color color{0.8f, 0.9f, 1, 0.8f};

    static void describe(TypeBuilder<TrailEffect>& t) { t.field("color", &TrailEffect::color); }
};

/// Destroys its object a set time after it starts (effect copies clean themselves up).
class AutoDestroy : public Behaviour {
  public:
    float seconds = 2.0f;
    void start() override;
    static void describe(TypeBuilder<AutoDestroy>& t) { t.field("seconds", &AutoDestroy::seconds); }
};

} // namespace eng
