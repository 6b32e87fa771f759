#include "frontend/sound/SoundTap.h"

#include <algorithm>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/PlayerMovement.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Tags.h"

namespace fe {

void SoundTap::drain(const eng::Scene& scene) {
    for (auto& o : scene.objects())
        for (auto& c : o->components()) // every frame: no list built per object
            if (auto* src = dynamic_cast<eng::AudioSource*>(c.get())) {
                if (sink)
                    for (auto& s : src->pending())
                        sink(s);
                src->pending().clear();
            }
}

namespace {

/// Every tag a fighter with health carries, with the voice of its family: soldiers light,
/// bosses deeper, each boss its own.
struct Family {
    const char* tag;
    int voice;
    bool foe;
};
constexpr Family kFamilies[] = {
    {game::tags::BadEnemy, 0, true},   {game::tags::Enemy, 1, true},    {game::tags::EnemyLevel2, 2, true},
    {game::tags::GoodEnemy, 3, false}, {game::tags::Guena, 4, true},    {game::tags::Tani, 4, true},
    {game::tags::Bilu, 5, true},       {game::tags::Flin, 6, true},     {game::tags::Geopardo, 7, true},
    {game::tags::Vulkan, 8, true},     {game::tags::Dazbog, 9, true},   {game::tags::Zahak, 10, true},
    {game::tags::Asmodeous, 11, true}, {game::tags::Karvash, 11, true},
};

constexpr float kFightRange = 12;   // metres: a foe this near makes the music drive
constexpr float kBlockReach = 3.5f; // metres: a soldier's swing this near is one she caught
constexpr float kFreshSwing = 0.2f; // seconds: a blow lands early in its swing

/// The saved values that buy and reward things besides coins.
constexpr const char* kItems[] = {game::keys::Health,    game::keys::Mana,     game::keys::WhiteGem,
                                  game::keys::YellowGem, game::keys::GreenGem, game::keys::BlueGem,
                                  game::keys::Sheild,    game::keys::Chest,    game::keys::Arm,
                                  game::keys::Leg,       game::keys::Sword};

float flatDistance(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    d.y = 0;
    return d.length();
}

} // namespace

SoundCues::SoundCues() {
    eng::Button::clicked = [this](const eng::Button&) { ++clicks_; };
}

SoundCues::~SoundCues() {
    eng::Button::clicked = nullptr;
}

std::vector<SoundCues::Heard> SoundCues::observe(eng::World& world) {
    std::vector<Heard> out;
    if (!world.hasScene()) return out;
    eng::Scene& scene = world.scene();
    const bool fresh = world.scenesLoaded() != scene_;
    if (fresh) { // what a new scene starts with is no event
        scene_ = world.scenesLoaded();
        foes_.clear();
        dialogue_ = nullptr;
    }
    eng::GameObject* heroine = scene.findWithTag(game::tags::Player);
    mood_ = heroine ? Music::Mood::Level : Music::Mood::Menu;

    for (; clicks_ > 0; --clicks_)
        out.push_back({Cue::Button});
    watchStore(world, heroine != nullptr, out);
    watchFoes(scene, heroine, out);

    // A dialogue moving on to its next line.
    const eng::Flowchart* talk = eng::Flowchart::running(scene);
    const auto line = talk ? talk->currentLine() : std::nullopt;
    if (talk && line && talk == dialogue_ && line->index != line_ && !fresh) out.push_back({Cue::Dialogue});
    dialogue_ = talk;
    line_ = line ? line->index : 0;
    return out;
}

void SoundCues::watchStore(eng::World& world, bool inLevel, std::vector<Heard>& out) {
    const eng::Store& store = world.store();
    const int level = store.getInt(game::keys::Level), coins = store.getInt(game::keys::Coin);
    int more = 0; // items that grew since the last look
    items_.resize(std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const int v = store.getInt(kItems[i]);
        more += storeSeen_ && v > items_[i];
        items_[i] = v;
    }
    if (storeSeen_) {
        if (level > level_) out.push_back({Cue::LevelComplete});
        if (level >= level_) { // not an erase
            if (coins < coins_)
                out.push_back({Cue::Purchase}); // spent on something
            else if (coins > coins_)
                out.push_back({inLevel ? Cue::Coin : Cue::Reward});
            else if (more > 0 && !inLevel)
                out.push_back({Cue::Reward}); // given, not bought
        }
    }
    storeSeen_ = true;
    level_ = level;
    coins_ = coins;
}

void SoundCues::watchFoes(eng::Scene& scene, eng::GameObject* heroine, std::vector<Heard>& out) {
    auto* moves = heroine ? heroine->getComponent<game::PlayerMovement>() : nullptr;
    const bool blocking = moves && moves->IsBlocking;
    std::unordered_map<const eng::GameObject*, Foe> seen;
    bool near = false;
    for (const Family& family : kFamilies)
        for (eng::GameObject* o : scene.findAllWithTag(family.tag)) {
            auto* health = o->getComponent<game::HealthCore>();
            if (!health || o->isDestroyed()) continue;
            Foe now;
            now.health = health->Health;
            now.dead = health->IsDead;
            if (auto* anim = o->getComponent<eng::Animator>()) {
                now.state = anim->stateName();
                now.inState = anim->timeInState();
            }
            const float distance = heroine ? flatDistance(o->position(), heroine->position()) : 1e9f;
            if (family.foe && !now.dead && distance < kFightRange) near = true;
            if (auto was = foes_.find(o); was != foes_.end()) {
                const Foe& before = was->second;
                if (now.health < before.health && !before.dead) out.push_back({Cue::Hit, family.voice});
                if (now.dead && !before.dead) out.push_back({Cue::Fall, family.voice});
                const bool sameSwing = now.state == before.state && now.inState >= before.inState;
                now.blockVoiced = sameSwing && before.blockVoiced;
            }
            // A swing that meets her raised guard: a boss's reaches her anywhere in the arena.
            const bool boss = family.voice >= 4;
            if (family.foe && blocking && !now.dead && !now.blockVoiced &&
                now.state.find("Attack") != std::string::npos && now.inState < kFreshSwing &&
                (boss || distance < kBlockReach)) {
                out.push_back({Cue::Block});
                now.blockVoiced = true;
            }
            seen.emplace(o, std::move(now));
        }
    foes_ = std::move(seen);
    fight_ = near ? 1.0f : 0.0f;
}

} // namespace fe
