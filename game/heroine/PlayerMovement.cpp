#include "game/heroine/PlayerMovement.h"
#include "game/vocabulary/Events.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/media/Effects.h"
#include "engine/physics/Collider.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/ResetKatiya.h"
#include "game/heroine/Strikes.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/OnceGuard.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace game {

namespace {

// Waits of the button continuations.
constexpr float NormalStrikeReset = 0.65f;
constexpr float PowerReset = 0.1f;
constexpr float SwingReset = 0.875f;
// Also keeps the power flag raised this long, against 0.1 s for SpecialAttack().
constexpr float EffectDelay = 0.8f;
constexpr float RemoveAfterDeath = 1.5f;

enum class Boss { None, Guena, Karvash };

/// How her strikes treat each enemy tag.
struct StrikeRule {
    const char* tag;
    // False means onEnter() is the only way in, so such an enemy is not put back when the list is
    // cleared while it is inside.
    bool listedOnStay;
    strikes::Health health;
    bool swingStrikes; // "Attack3" counts as a normal strike
    bool logsDamage;   // "Damage Taken" after each normal blow
    bool powerFirst;   // the power strike is tested before the normal one
    Boss guard;        // whose raised guard withholds the pass's blows
};

using H = strikes::Health;
// clang-format off
constexpr StrikeRule Rules[] = {
    // tag                listed  health        swing  logs   power1st  guard
    {tags::Karvash,       true,   H::Enemy,     true,  false, false,    Boss::Karvash},
    {tags::Tani,          true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::Asmodeous,     true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::Guena,         true,   H::Enemy,     true,  false, false,    Boss::Guena},
    {tags::Dazbog,        true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::EnemyLevel2,   true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::Enemy,         true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::Zahak,         true,   H::Enemy,     true,  false, false,    Boss::None},
    {tags::Geopardo,      true,   H::Geopardo,  true,  false, false,    Boss::None},
    {tags::Vulkan,        true,   H::Vulkan,    true,  false, false,    Boss::None},
    {tags::GoodEnemy,     true,   H::Enemy,     false, true,  false,    Boss::None},
    {tags::BadEnemy,      true,   H::Enemy,     false, true,  false,    Boss::None},
    {tags::Bilu,          false,  H::Bilu,      true,  false, true,     Boss::None},
    {tags::Flin,          false,  H::Flin,      true,  false, true,     Boss::None},
};
// clang-format on

/// A leaving enemy of these tags empties the whole list ("EnemyLevel2", "Zahak" and "Karvash"
/// stay listed; "EnemyLvl2" is carried by nobody).
constexpr const char* LeaveClears[] = {tags::GoodEnemy, tags::BadEnemy, tags::Bilu,      tags::Flin,
                                       tags::EnemyLvl2, tags::Vulkan,   tags::Geopardo,  tags::Dazbog,
                                       tags::Enemy,     tags::Guena,    tags::Asmodeous, tags::Tani};

const StrikeRule* ruleFor(const std::string& tag) {
    for (auto& r : Rules)
        if (tag == r.tag) return &r;
    return nullptr;
}

/// A boss behaviour's bool field by name; false when the behaviour or the field is missing.
bool readFlag(const eng::Ref<eng::Behaviour>& boss, const char* field) {
    // Going through the type information reads the field without this code knowing the boss's
    // class. The value is checked to be a bool before conversion, so a field of another type also
    // gives false.
    eng::Behaviour* b = boss.get();
    if (!b || !b->typeInfo()) return false;
    const eng::FieldInfo* f = b->typeInfo()->field(field);
    if (!f) return false;
    eng::Json v = f->write(*b);
    return v.is_boolean() && v.get<bool>();
}

eng::Ref<eng::Behaviour> behaviourOn(const eng::Ref<eng::GameObject>& object, const char* type) {
    eng::GameObject* o = object.get();
    if (!o) return nullptr;
    return dynamic_cast<eng::Behaviour*>(o->getComponentByName(type));
}

} // namespace

bool PlayerMovement::inState(std::string_view state) const {
    return Anim && Anim->isState(state);
}

void PlayerMovement::setParam(std::string_view name, bool on) {
    if (Anim) Anim->setBool(name, on);
}

void PlayerMovement::start() {
    // The bosses whose guard can withhold her blows exist only in their own levels.
    if (world().sceneName() == scenes::Lvl6) GAi = behaviourOn(GuenaRef, "GuenaAI");
    if (world().sceneName() == scenes::Lvl8) KarvAI = behaviourOn(KarvashRef, "KarvashAI");
    AudioPlayer = gameObject().getComponent<eng::AudioSource>();
    IsBlocking = false;
    world().time().timeScale = 1; // a level always starts unpaused
    NormalAttackType = false;
    pAttributes = gameObject().getComponent<PlayerAttributes>();
    if (!Anim) Anim = gameObject().getComponentInChildren<eng::Animator>();
}

void PlayerMovement::physicsStep() {
    float h = Joystick ? Joystick->Horizontal() : 0.0f;
    float v = Joystick ? Joystick->Vertical() : 0.0f;
    setParam(anim::CanJog, v != 0 || h != 0);
}

void PlayerMovement::frame() {
    if (inState(anim::Death)) {
        // The first Death frame plays the sound lower and quieter; the next one puts volume and
        // pitch back to 1. z is re-armed in Jog or Idle, so a death after a revive sounds again.
        if (passOnce(z)) {
            if (AudioPlayer) {
                AudioPlayer->volume = 0.7f;
                AudioPlayer->pitch = 0.5f;
                AudioPlayer->playOneShot(Death);
            }
        } else if (AudioPlayer) {
            AudioPlayer->volume = 1;
            AudioPlayer->pitch = 1;
        }
        // Revived keeps her in the scene; without it she is set to be removed after 1.5 s and the
        // main menu is loaded.
        if (!ResetKatiya::Revived) {
            scene().destroy(&gameObject(), RemoveAfterDeath);
            world().loadScene(scenes::MainMenu);
        }
    }
    if (inState(anim::PowerAttack1) && passOnce(x)) {
        // The cost is charged when the strike actually begins, not when the button is pressed.
        if (pAttributes) pAttributes->PowerHit();
        if (AudioPlayer) AudioPlayer->playOneShot(PowerHit);
    }
    // x is shared with the power strike above: whichever comes first uses it, and neither block
    // runs again until Jog or Idle.
    if ((inState(anim::Attack1) || inState(anim::Attack2)) && passOnce(x)) {
        if (AudioPlayer) AudioPlayer->playOneShot(PowerHit);
    }
    bool locked = inState(anim::Attack1) || inState(anim::Attack2) || inState(anim::Attack3) ||
                  inState(anim::PowerAttack) || inState(anim::Block) || inState(anim::Death);
    // Follows the current state each frame, so the stick comes back by itself once she leaves
    // these states.
    if (Joystick) Joystick->activated = !locked;

    // Used as a blend factor, so it is held to 1: a longer frame would overshoot the target. With
    // 0.02 s, a trail of 0.5 becomes 0.49 in Jog or Idle and 0.51 otherwise.
    float t = std::clamp(time().deltaTime, 0.0f, 1.0f);
    float& trail = eng::TrailEffect::sharedLifetime;
    if (inState(anim::Jog) || inState(anim::Idle)) {
        trail += (0 - trail) * t;
        x = 0;
        z = 0;
    } else {
        trail += (1 - trail) * t;
    }
    // Jog does not re-arm these, so after a damage pass the next one has to wait until she has
    // stood in Idle.
    if (inState(anim::Idle)) {
        counter = 0;
        a = 0;
        b = 0;
    }
    pruneDestroyed();
    // Repeated every frame while dead, so a button pressed meanwhile cannot keep one of these
    // flags up.
    if (pAttributes && pAttributes->IsDead) {
        for (const char* p : {anim::CanAttack1, anim::CanAttack2, anim::CanPowAttack1, anim::CanTakeHit,
                              anim::CanBlock, anim::CanJog})
            setParam(p, false);
        setParam(anim::CanDie, true);
        // The guard goes down with "CanBlock": one raised on the death screen must not make
        // her untouchable after the revive.
        IsBlocking = false;
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void PlayerMovement::NormalAttack() {
    // start() leaves the switch false, so presses alternate from CanAttack2 to CanAttack1 and
    // back.
    setParam(NormalAttackType ? anim::CanAttack1 : anim::CanAttack2, true);
    NormalAttackType = !NormalAttackType;
    // Lowers both flags whichever press queued it: with presses at 0 and 0.4 s, the first timer
    // ends the second press's flag at 0.65 s, after 0.25 s.
    after(NormalStrikeReset, [this] {
        setParam(anim::CanAttack1, false);
        setParam(anim::CanAttack2, false);
    });
}

void PlayerMovement::SpecialAttack() {
    // Only the permission is tested here; the cost is taken by frame() when PowerAttack1 is
    // reached, so a press that never gets there is free.
    if (!pAttributes || !pAttributes->CanPowerHit) return;
    setParam(anim::CanPowAttack1, true);
    after(PowerReset, [this] { setParam(anim::CanPowAttack1, false); });
}

namespace {
eng::Vec3 spawnPoint(const PlayerMovement& m) {
    return m.Effect[0] ? m.Effect[0]->position() : m.gameObject().position();
}
} // namespace

bool struckByHerStrikes(const std::string& tag) {
    return ruleFor(tag) != nullptr;
}

void PlayerMovement::FirePowEffect() {
    if (!pAttributes || !pAttributes->CanPowerHit) return;
    setParam(anim::CanPowAttack1, true);
    world().events().raise(events::PowerMoveBegan{&gameObject(), "fire", EffectDelay});
    after(EffectDelay, [this] {
        if (passOnce(a)) world().instantiate(FireEffectPrefab, spawnPoint(*this));
        setParam(anim::CanPowAttack1, false);
    });
}

void PlayerMovement::LigntingPowEffect() {
    if (!pAttributes || !pAttributes->CanPowerHit) return;
    setParam(anim::CanPowAttack1, true);
    world().events().raise(events::PowerMoveBegan{&gameObject(), "lightning", EffectDelay});
    after(EffectDelay, [this] {
        if (passOnce(b)) world().instantiate(LightingEffectPrefab, spawnPoint(*this));
        setParam(anim::CanPowAttack1, false);
    });
}

void PlayerMovement::SwingAttack() {
    setParam(anim::CanAttack3, true);
    after(SwingReset, [this] { setParam(anim::CanAttack3, false); });
}

void PlayerMovement::StartBlocking() {
    setParam(anim::CanBlock, true);
    // PlayerAttributes reads this flag, not the animation, so blows are stopped from the press on.
    IsBlocking = true;
}

void PlayerMovement::StopBlocking() {
    setParam(anim::CanBlock, false);
    IsBlocking = false;
}

void PlayerMovement::ResetGame() {
    int number = world().sceneNumber();
    if (number >= 0)
        world().loadScene(number);
    else
        log().error("Scene '" + world().sceneName() + "' cannot be restarted: it is not in the build order");
}

void PlayerMovement::ExitButton() {
    world().app().quit();
}

// ---- strike resolution -----------------------------------------------------------------------

void PlayerMovement::listEnemy(eng::GameObject* enemy) {
    strikes::addUnique(enemiesInTrigger, *enemy);
}

void PlayerMovement::pruneDestroyed() {
    strikes::pruneDestroyed(enemiesInTrigger);
}

bool PlayerMovement::bossBlocking(std::string_view tag) const {
    // Without the boss's behaviour (outside its level) nothing is withheld.
    if (tag == tags::Guena) return readFlag(GAi, "GuenaBlocking");
    if (tag == tags::Karvash) return readFlag(KarvAI, "KarvashBlocking");
    return false;
}

void PlayerMovement::onEnter(eng::Collider& other) {
    if (ruleFor(other.gameObject().tag())) listEnemy(&other.gameObject());
}

void PlayerMovement::onStay(eng::Collider& other) {
    const StrikeRule* rule = ruleFor(other.gameObject().tag());
    if (!rule) return;
    if (rule->listedOnStay) {
        listEnemy(&other.gameObject());
        pruneDestroyed();
    }
    bool normal =
        inState(anim::Attack1) || inState(anim::Attack2) || (rule->swingStrikes && inState(anim::Attack3));
    bool power = inState(anim::PowerAttack1);
    auto pass = [&](bool powerKind) {
        for (size_t i = 0; i < enemiesInTrigger.size(); ++i) {
            eng::GameObject* enemy = enemiesInTrigger[i].get();
            if (!enemy) continue; // destroyed since it was listed
            gameObject().lookAt(enemy->position());
            if (rule->guard != Boss::None && bossBlocking(rule->tag)) {
                world().events().raise(events::BlowBlocked{enemy});
                continue;
            }
            if (!strikes::strike(*enemy, rule->health, powerKind)) continue;
            if (rule->logsDamage && !powerKind) log().line("Damage Taken");
        }
    };
    for (bool powerKind : {rule->powerFirst, !rule->powerFirst}) {
        if (!(powerKind ? power : normal)) continue;
        if (passOnce(counter)) pass(powerKind);
    }
}

void PlayerMovement::onLeave(eng::Collider& other) {
    const std::string& tag = other.gameObject().tag();
    // One exit drops the others too; those still inside with listedOnStay return at their next
    // onStay(), while Bilu and Flin have to enter again.
    if (std::any_of(std::begin(LeaveClears), std::end(LeaveClears), [&](const char* t) { return tag == t; }))
        enemiesInTrigger.clear();
}

void PlayerMovement::describe(eng::TypeBuilder<PlayerMovement>& t) {
    t.field("Anim", &PlayerMovement::Anim)
        .field("NormalAttackType", &PlayerMovement::NormalAttackType)
        .field("pAttributes", &PlayerMovement::pAttributes)
        .field("counter", &PlayerMovement::counter)
        .field("enemiesInTrigger", &PlayerMovement::enemiesInTrigger)
        .field("IsBlocking", &PlayerMovement::IsBlocking)
        .field("Joystick", &PlayerMovement::Joystick)
        .field("x", &PlayerMovement::x)
        .field("PowerHit", &PlayerMovement::PowerHit)
        .field("Death", &PlayerMovement::Death)
        .field("AudioPlayer", &PlayerMovement::AudioPlayer)
        .field("z", &PlayerMovement::z)
        .field("Effect", &PlayerMovement::Effect)
        .field("LightingEffectPrefab", &PlayerMovement::LightingEffectPrefab)
        .field("FireEffectPrefab", &PlayerMovement::FireEffectPrefab)
        .field("a", &PlayerMovement::a)
        .field("b", &PlayerMovement::b)
        .field("GuenaRef", &PlayerMovement::GuenaRef)
        .field("KarvashRef", &PlayerMovement::KarvashRef);
    t.prop("GAi", [](const PlayerMovement& m) { return static_cast<bool>(m.GAi); });
    t.prop("KarvAI", [](const PlayerMovement& m) { return static_cast<bool>(m.KarvAI); });
    t.prop("enemiesInReach", [](const PlayerMovement& m) { return m.enemiesInTrigger.size(); });
    t.op("NormalAttack", &PlayerMovement::NormalAttack)
        .op("SpecialAttack", &PlayerMovement::SpecialAttack)
        .op("FirePowEffect", &PlayerMovement::FirePowEffect)
        .op("LigntingPowEffect", &PlayerMovement::LigntingPowEffect)
        .op("SwingAttack", &PlayerMovement::SwingAttack)
        .op("StartBlocking", &PlayerMovement::StartBlocking)
        .op("StopBlocking", &PlayerMovement::StopBlocking)
        .op("ResetGame", &PlayerMovement::ResetGame)
        .op("ExitButton", &PlayerMovement::ExitButton);
}

} // namespace game
