/*
 * Lets the heroine fight on her own once an enemy has come into her trigger. Entering enemies
 * start the sequence and join enemiesInTrigger; frame() then steps x through 1, 2 and 3, raising
 * one attack flag per step while delayed resets lower it and move on. Damage is separate from
 * those steps: onStay() looks at the animator state and strikes the whole list once per strike,
 * with counter as the guard and noteStrike() re-arming it. A second, smaller behaviour does one
 * such pass when a soldier enters during Attack1.
 */
#include "game/heroine/NewRodazScript.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/Strikes.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Tags.h"

namespace game {

namespace {

// Waits of the three resets of the automatic sequence.
constexpr float Reset1 = 0.625f;
constexpr float Reset2 = 0.659f;
constexpr float Reset3 = 0.779f;

using H = strikes::Health;

/// One row of her automatic strikes' rules, tested in order; a tag may match two rows.
struct AutoRule {
    std::initializer_list<const char*> tags;
    // True adds the touching enemy on each contact step, so it returns after the list was cleared;
    // false leaves listing to onEnter() alone.
    bool listedOnStay;
    H health;
    bool swingStrikes; // "Attack3" counts as a normal strike
    bool powerFirst;
};

// clang-format off
const AutoRule Rules[] = {
    // tags                                                        listed health            swing  power1st
    {{tags::Dazbog, tags::EnemyLevel2, tags::Enemy, tags::Zahak}, true,  H::Enemy,        false, false},
    {{tags::Geopardo},                                            true,  H::Geopardo,     false, false},
    {{tags::Vulkan},                                              true,  H::Vulkan,       false, false},
    {{tags::EnemyLevel2},                                         true,  H::EnemySoldier, true,  false},
    {{tags::GoodEnemy, tags::BadEnemy},                           true,  H::Enemy,        true,  false},
    {{tags::Bilu},                                                false, H::Bilu,         false, true},
    {{tags::Flin},                                                false, H::Flin,         false, true},
};
// clang-format on

constexpr const char* Engages[] = {tags::GoodEnemy,   tags::BadEnemy, tags::Bilu,     tags::Flin,
                                   tags::EnemyLevel2, tags::Vulkan,   tags::Geopardo, tags::Dazbog,
                                   tags::Enemy,       tags::Zahak};
// A tag in Engages but not here, such as tags::Zahak, stays listed on leaving until it is
// destroyed or another enemy's exit clears the list.
constexpr const char* LeaveClears[] = {tags::GoodEnemy, tags::BadEnemy,  tags::Bilu,
                                       tags::Flin,      tags::EnemyLvl2, tags::Vulkan,
                                       tags::Geopardo,  tags::Dazbog,    tags::Enemy};

template <class List> bool among(const List& list, const std::string& tag) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* t) { return tag == t; });
}

} // namespace

void NewRodazScript::start() {
    Anim = gameObject().getComponentInChildren<eng::Animator>();
    if (!Joystick) Joystick = scene().findComponent<eng::Joystick>();
}

void NewRodazScript::physicsStep() {
    bool pushed = Joystick && (Joystick->Vertical() != 0 || Joystick->Horizontal() != 0);
    if (!Anim) return;
    // Only a push is handled regardless of Triggered; once it is set, lowering the flag is left to
    // frame(), which does so every frame.
    if (pushed)
        Anim->setBool(anim::CanJog, true);
    else if (!Triggered)
        Anim->setBool(anim::CanJog, false);
}

void NewRodazScript::moveTo(int step, const char* lowered) {
    x = step;
    if (Anim) Anim->setBool(lowered, false);
}

void NewRodazScript::noteStrike() {
    // Each strike the sequence moves on to may make one damage pass. Counted by the state
    // machine's strikes rather than by `x`: the uncancelled resets overlap and can flip `x` back
    // and forth within a frame or two, which would re-arm the guard many times in one strike.
    const std::string& state = Anim->stateName();
    // Only a change of state counts, so a long strike re-arms once. A state outside the four is
    // remembered too, which lets the same strike count again after it.
    if (state == seenState_) return;
    seenState_ = state;
    if (state == anim::Attack1 || state == anim::Attack2 || state == anim::Attack3 ||
        state == anim::PowerAttack)
        counter = 0;
}

void NewRodazScript::frame() {
    if (!Anim) return;
    // Runs before the Triggered test so that seenState_ follows the animator while she still
    // roams.
    noteStrike();
    if (!Triggered) return;
    Anim->setBool(anim::CanJog, false);
    // A reset is started every frame of a step; they are neither counted nor cancelled.
    if (x == 1) {
        Anim->setBool(anim::CanAttack1, true);
        // Each frame of step 1 queues its own reset, so x is set to 2 repeatedly for up to 0.625 s
        // after the first. Step 3's last resets come about 0.779 s after step 1 begins, later than
        // step 1's own first at 0.625 s, so x swings between 1 and 2 there.
        after(Reset1, [this] { moveTo(2, anim::CanAttack1); });
    }
    if (x == 2) {
        Anim->setBool(anim::CanAttack2, true);
        after(Reset2, [this] { moveTo(3, anim::CanAttack2); });
    }
    if (x == 3) {
        Anim->setBool(anim::CanAttack3, true);
        after(Reset3, [this] { moveTo(1, anim::CanAttack3); });
    }
}

void NewRodazScript::onEnter(eng::Collider& other) {
    if (!among(Engages, other.gameObject().tag())) return;
    Triggered = true;
    strikes::addUnique(enemiesInTrigger, other.gameObject());
}

void NewRodazScript::onStay(eng::Collider& other) {
    if (!Anim) return;
    // Repeated here so that a strike first seen by this callback is armed before the guard is
    // tried below.
    noteStrike();
    const std::string& tag = other.gameObject().tag();
    // There is no break after a match, as tags::EnemyLevel2 fits two rows. In Attack1 the first
    // row spends the guard with H::Enemy; in Attack3 the first row finds no strike and the later
    // one lands with H::EnemySoldier.
    for (const AutoRule& rule : Rules) {
        if (!among(rule.tags, tag)) continue;
        if (rule.listedOnStay) {
            strikes::pruneDestroyed(enemiesInTrigger);
            strikes::addUnique(enemiesInTrigger, other.gameObject());
        }
        bool normal = Anim->isState(anim::Attack1) || Anim->isState(anim::Attack2) ||
                      (rule.swingStrikes && Anim->isState(anim::Attack3));
        bool power = Anim->isState(anim::PowerAttack);
        for (bool powerKind : {rule.powerFirst, !rule.powerFirst}) {
            // The state is tested before the guard, so a contact outside a strike does not spend
            // it; a pass over an empty list does.
            if (!(powerKind ? power : normal) || !passOnce(counter)) continue;
            for (size_t i = 0; i < enemiesInTrigger.size(); ++i) {
                eng::GameObject* enemy = enemiesInTrigger[i].get();
                if (!enemy) continue;
                gameObject().lookAt(enemy->position());
                strikes::strike(*enemy, rule.health, powerKind);
            }
        }
    }
}

void NewRodazScript::onLeave(eng::Collider& other) {
    // Empties the list for everyone; enemies still inside come back at their next onStay() if
    // their row has listedOnStay.
    if (among(LeaveClears, other.gameObject().tag())) enemiesInTrigger.clear();
}

void NewRodazScript::describe(eng::TypeBuilder<NewRodazScript>& t) {
    t.field("Anim", &NewRodazScript::Anim)
        .field("enemiesInTrigger", &NewRodazScript::enemiesInTrigger)
        .field("Triggered", &NewRodazScript::Triggered)
        .field("counter", &NewRodazScript::counter)
        .field("x", &NewRodazScript::x)
        .field("Joystick", &NewRodazScript::Joystick);
}

// ---- RodazDamageScript -----------------------------------------------------------------------

void RodazDamageScript::start() {
    Anim = gameObject().getComponentInChildren<eng::Animator>();
}

void RodazDamageScript::frame() {
    // As on the main controller, an "Idle" frame re-arms the strike.
    if (Anim && Anim->isState(anim::Idle)) counter = 0;
}

void RodazDamageScript::onEnter(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    if (tag != tags::BadEnemy && tag != tags::GoodEnemy) return;
    log().line("Entered");
    // passOnce() stands last, so entering outside Attack1 leaves the single strike unspent.
    if (!Anim || !Anim->isState(anim::Attack1) || !passOnce(counter)) return;
    for (size_t i = 0; i < enemiesInTrigger.size(); ++i) {
        eng::GameObject* enemy = enemiesInTrigger[i].get();
        if (!enemy) continue;
        log().line("Damage Taken");
        gameObject().lookAt(enemy->position());
        strikes::strike(*enemy, H::Enemy, false);
    }
}

void RodazDamageScript::describe(eng::TypeBuilder<RodazDamageScript>& t) {
    t.field("Anim", &RodazDamageScript::Anim)
        .field("enemiesInTrigger", &RodazDamageScript::enemiesInTrigger)
        .field("counter", &RodazDamageScript::counter);
}

} // namespace game
