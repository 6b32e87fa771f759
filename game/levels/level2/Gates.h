#pragma once
// Level 2's gates: the first entry closes a barrier behind the heroine; the fourth gate also
// sends Dazbog's soldiers at her. Nothing opens a gate's barrier again.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "game/enemies/SquadSoldiers.h"

namespace game {

class Gate : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Barrier;
    bool Activator1 = false;

    void start() override { Activator1 = false; }
    void onEnter(eng::Collider& other) override;

  protected:
    virtual void entered() {}
    template <class T> static void describeGate(eng::TypeBuilder<T>& t) {
        t.field("Barrier", &T::Barrier).field("Activator1", &T::Activator1);
    }
};

class Lv2AreaActivator1 : public Gate {
  public:
    static void describe(eng::TypeBuilder<Lv2AreaActivator1>& t) { describeGate(t); }
};
class Lv2AreaActivator2 : public Gate {
  public:
    static void describe(eng::TypeBuilder<Lv2AreaActivator2>& t) { describeGate(t); }
};
class Lv2AreaActivator3 : public Gate {
  public:
    static void describe(eng::TypeBuilder<Lv2AreaActivator3>& t) { describeGate(t); }
};

class Lv2AreaActivator4 : public Gate {
  public:
    std::array<eng::Ref<Dazbog_Soldiers>, 4> DazbogSoldier;
    static void describe(eng::TypeBuilder<Lv2AreaActivator4>& t) {
        describeGate(t);
        t.field("DazbogSoldier", &Lv2AreaActivator4::DazbogSoldier);
    }

  protected:
    void entered() override;
};

} // namespace game
