#pragma once
// Engine demo behaviours for the demo scene: each shows one rule of the frame order.
#include <string>

#include "engine/core/Type.h"
#include "engine/core/World.h"

namespace app {

/// Logs "tick N" once a second of game time through a chain of continuations.
class DemoTicker : public eng::Behaviour {
  public:
    int ticks = 0;
    void start() override;
    static void describe(eng::TypeBuilder<DemoTicker>& t) { t.field("ticks", &DemoTicker::ticks); }

  private:
    void tick();
};

/// Pauses the game (time scale 0) between two real-time marks, to show what a pause holds.
class DemoPause : public eng::Behaviour {
  public:
    float pauseAt = 2.5f;
    float resumeAt = 4.0f;
    void frame() override;
    static void describe(eng::TypeBuilder<DemoPause>& t) {
        t.field("pauseAt", &DemoPause::pauseAt).field("resumeAt", &DemoPause::resumeAt);
    }
};

/// Makes a copy of a template after a delay, and destroys it after another.
class DemoSpawner : public eng::Behaviour {
  public:
    eng::Prefab prefab;
    float spawnAfter = 1.0f;
    float lifetime = 2.0f;
    int spawned = 0;
    void start() override;
    void physicsStep() override { ++physicsSteps; }
    int physicsSteps = 0;
    static void describe(eng::TypeBuilder<DemoSpawner>& t) {
        t.field("prefab", &DemoSpawner::prefab).field("spawnAfter", &DemoSpawner::spawnAfter);
        t.field("lifetime", &DemoSpawner::lifetime).field("spawned", &DemoSpawner::spawned);
        t.field("physicsSteps", &DemoSpawner::physicsSteps);
    }
};

/// Counts the active objects of a tag every frame, and logs when the count changes.
class DemoCensus : public eng::Behaviour {
  public:
    std::string tag = "Enemy";
    int count = -1;
    void frame() override;
    static void describe(eng::TypeBuilder<DemoCensus>& t) {
        t.field("tag", &DemoCensus::tag).field("count", &DemoCensus::count);
    }
};

/// Walks its navigation agent after a target, planning again every `replanEvery` seconds, and
/// keeps the closest it has come.
class DemoChaser : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> target;
    float replanEvery = 0.5f;
    float closest = 1e9f;
    void start() override;
    void frame() override;
    static void describe(eng::TypeBuilder<DemoChaser>& t) {
        t.field("target", &DemoChaser::target).field("replanEvery", &DemoChaser::replanEvery);
        t.field("closest", &DemoChaser::closest);
    }

  private:
    void replan();
};

/// Switches another object off and on again on a fixed period (a barrier opening and closing).
class DemoSwitch : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> target;
    float period = 10.0f;
    int switches = 0;
    void start() override;
    static void describe(eng::TypeBuilder<DemoSwitch>& t) {
        t.field("target", &DemoSwitch::target).field("period", &DemoSwitch::period);
        t.field("switches", &DemoSwitch::switches);
    }

  private:
    void flip();
};

/// Counts what enters and leaves its object's trigger volume.
class DemoZone : public eng::Behaviour {
  public:
    int enters = 0;
    int leaves = 0;
    void onEnter(eng::Collider&) override { ++enters; }
    void onLeave(eng::Collider&) override { ++leaves; }
    static void describe(eng::TypeBuilder<DemoZone>& t) {
        t.field("enters", &DemoZone::enters).field("leaves", &DemoZone::leaves);
    }
};

void registerDemoTypes();

} // namespace app
