#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/content/PlayerInput.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/media/Camera.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/enemies/CoinPickups.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/levels/StartTour.h"
#include "game/vocabulary/Anim.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace app {

namespace {

using eng::GameObject;
using eng::Vec3;

constexpr double kThinkEvery = 0.1;  // seconds between decisions
constexpr float kReach = 2.0f;       // close enough to strike
constexpr float kHeroReach = 1.5f;   // the heroine's own reach, added to an enemy's
constexpr float kSwingStart = 0.15f; // seconds of a swing in which its blow may still land
constexpr float kGuardMargin = 0.6f; // a swing this far beyond reach may still catch her
constexpr float kStepIn = 0.15f;     // how far she jogs in a frame or two
constexpr float kEngageRange = 14.f; // enemies this near are fought before anything else
constexpr float kCoinRange = 12.f;
constexpr double kGiveUpGoal = 40; // seconds on one goal before trying another
constexpr int kRefillPrice = 100;  // a health refill at the old shop
constexpr int kRefillsWanted = 10;

float flatDistance(Vec3 a, Vec3 b) {
    // Height is ignored so that a target on a step or slope is judged by its distance on the
    // ground.
    Vec3 d = a - b;
    d.y = 0;
    return d.length();
}

bool isBossTag(const std::string& tag) {
    using namespace game::tags;
    for (const char* t : {Bilu, Flin, Dazbog, Vulkan, Geopardo, Zahak, Guena, Tani, Asmodeous, Karvash})
        if (tag == t) return true;
    return false;
}

// A level's script trigger: a trigger box that is neither a character's reach, a waypoint nor a coin.
bool isScriptTrigger(const GameObject& o) {
    auto* box = o.getComponent<eng::BoxCollider>();
    if (!box || !box->isTrigger || !box->isActiveAndEnabled()) return false;
    if (o.compareTag(game::tags::Navigation) || o.compareTag(game::tags::TCam)) return false;
    if (o.getComponent<game::HealthCore>() || o.getComponent<game::CoinPickup>() ||
        o.getComponent<eng::NavAgent>())
        return false;
    // The box needs a script beside it: with only colliders on the object there is nothing for her
    // to set off by walking in.
    for (auto& c : o.components())
        if (c->isBehaviour() && c.get() != box && !dynamic_cast<eng::Collider*>(c.get())) return true;
    return false;
}

// Whether the heroine stands inside a trigger's box, seen from above.
bool standsIn(const GameObject& trigger, Vec3 p) {
    auto* box = trigger.getComponent<eng::BoxCollider>();
    if (!box) return false;
    eng::Shape shape = box->worldShape();
    auto* b = std::get_if<eng::Box>(&shape);
    if (!b) return false;
    float a = b->yawDegrees * eng::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    float dx = p.x - b->center.x, dz = p.z - b->center.z;
    // Turns the offset into the box's own axes, so the half extents can be compared directly. With
    // a yaw of 90 degrees, a point 2 metres along world z gives lx = -2 and lz = 0, and is checked
    // against the x extent.
    float lx = dx * cs - dz * sn, lz = dx * sn + dz * cs;
    return std::fabs(lx) <= b->halfExtents.x && std::fabs(lz) <= b->halfExtents.z;
}

} // namespace

Bot::Bot(eng::World& world, eng::PlayerInput& input, eng::SimulatedAds& ads, uint64_t seed)
    : world_(world), input_(input), ads_(ads), dice_(seed * 31 + 7) {}

// Both timers restart at the current time; otherwise the seconds spent in the old scene would
// count as being stuck or as time on a goal. deaths_ and shopped_ are kept on purpose of the whole
// run: they must survive the trip between level and menu.
void Bot::newScene() {
    blocking_ = false;
    visited_.clear();
    goal_.reset();
    goalSince_ = world_.time().realtime;
    lastMoved_ = world_.time().realtime;
    wasDead_ = false;
    nextAct_ = world_.time().realtime + 0.5; // let the scene start
}

// Finds the button by what it does rather than by its place on the screen. A negative argument
// accepts any button with that operation. The first one that is active, visible and interactable
// is pressed, and false means that none was, which callers use to fall back to another action.
bool Bot::press(const std::string& operation, int argument) {
    for (auto& o : world_.scene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        auto* b = o->getComponent<eng::Button>();
        if (b && b->visible() && b->interactable && b->operation == operation &&
            (argument < 0 || b->argument == argument))
            return input_.press(o->path());
    }
    return false;
}

// Call once per frame, before the world steps. Each stage that applies ends the call, so nothing
// further down runs during an advert or a dialogue.
void Bot::think() {
    if (!world_.hasScene()) return;
    const double now = world_.time().realtime;
    // The advert overlay: watch it to the end.
    if (ads_.currentShow()) {
        if (ads_.currentShow()->secondsLeft < 4.0) input_.advert(true);
        return;
    }
    // Dialogue: read each line for a moment, then tap.
    if (eng::Flowchart* f = eng::Flowchart::running(world_.scene())) {
        // The stick holds its last value, so it is centred here to stop her walking on while the
        // dialogue runs.
        input_.stick(0, 0);
        if (now >= nextTap_) {
            input_.advance(f->gameObject().path());
            nextTap_ = now + 0.6;
        }
        return;
    }
    GameObject* hero = world_.scene().findWithTag(game::tags::Player);
    auto* vitals = hero ? hero->getComponent<game::PlayerAttributes>() : nullptr;
    // The guard is timed to the frame; everything else is decided a few times a second.
    if (vitals && !vitals->IsDead) guard(*hero);
    if (now < nextAct_) return;
    // Later stages run at most ten times a second, about every sixth frame. Stick and guard
    // settings stay as they are in between.
    nextAct_ = now + kThinkEvery;
    // A heroine with PlayerAttributes is what marks a scene as a level; without one it is handled
    // as a menu.
    if (vitals)
        playLevel(*hero);
    else
        playMenu();
}

void Bot::say(const char* what, const GameObject* target) {
    // Silent unless explain is set, and then at most one line per second, so decisions between two
    // lines go unprinted.
    if (!explain || world_.time().realtime < nextSay_) return;
    nextSay_ = world_.time().realtime + 1.0;
    GameObject* hero = world_.scene().findWithTag(game::tags::Player);
    auto* vitals = hero ? hero->getComponent<game::PlayerAttributes>() : nullptr;
    Vec3 p = hero ? hero->position() : Vec3{};
    std::string state;
    if (auto* anim = target ? target->getComponent<eng::Animator>() : nullptr)
        state = " [" + anim->stateName() + " " + std::to_string(int(anim->normalizedTime() * 100)) + "%]";
    if (auto* health = target ? target->getComponent<game::HealthCore>() : nullptr)
        state += " health " + std::to_string(int(health->Health));
    std::printf("  bot %7.1f s: %s %s%s at (%.1f, %.1f), health %.2f%s\n", world_.time().realtime, what,
                target ? target->path().c_str() : "-", state.c_str(), p.x, p.z,
                vitals ? vitals->AmountHealth : 0.0f, blocking_ ? ", guarding" : "");
}

// Takes one step per decision and keeps no plan: the scene's name, the stored coins and refills,
// and shopped_ decide what to press next.
void Bot::playMenu() {
    const std::string& scene = world_.sceneName();
    const int coins = world_.store().getInt(game::keys::Coin);
    const int refills = world_.store().getInt(game::keys::Health);
    if (scene == game::scenes::NewMainMenu) {
        // Spend what the last run earned on health refills at the old shop, then play.
        if (!shopped_ && coins >= kRefillPrice && refills < kRefillsWanted) {
            const int oldStore = world_.buildNumberOf("OldStore");
            // When the shop's button is not available, this presses the settings button instead,
            // and the next decision looks for the shop again.
            if (!press("ButtonsScript.NextBackScene", oldStore)) input_.press("Canvas/SettingsButton");
            return;
        }
        press("SceneLoad.LoadLoadingScreen");
        return;
    }
    if (scene == "OldStore") {
        // Buys one refill per decision, until the coins drop below 100, 10 refills are held or the
        // button cannot be pressed. Setting shopped_ after that keeps the main menu from sending
        // the bot straight back here.
        if (coins >= kRefillPrice && refills < kRefillsWanted && press("StoreScript.BuyHealth")) return;
        shopped_ = true;
        press("ButtonsScript.GotoManinMenu");
        return;
    }
    if (scene == game::scenes::NewLevelSelection) {
        // The stored number is the last level done, so the next one is tried: 0 leads to level 1,
        // 3 to level 4, and 8 stays at 8.
        targetLevel = std::max(1, std::min(8, world_.store().getInt(game::keys::Level) + 1));
        // Level 1 goes through the loading screen; the others load directly.
        int wanted = std::clamp(targetLevel, 1, 8);
        int number = wanted == 1 ? world_.buildNumberOf("Loading")
                                 : world_.buildNumberOf(game::scenes::levelScene(wanted));
        // If the wanted level has no button that can be pressed now, page on and look again at the
        // next decision.
        if (!press("ButtonsScript.NextBackScene", number)) press("NewLevelSelection.OnNextPressed");
        return;
    }
    // Other screens move on by themselves; a main-menu button is the way out of the rest.
    if (world_.time().realtime - goalSince_ > 20) press("ButtonsScript.GotoManinMenu");
}

// Works down a fixed list of priorities and acts on the first that applies: skipping the tour,
// death, near enemies, coins, triggers, then distant enemies. The list is gone through afresh at
// each decision, so an enemy coming near interrupts a walk, while goal_ remembers where the walk
// was going.
void Bot::playLevel(GameObject& hero) {
    const double now = world_.time().realtime;
    shopped_ = false; // next time in the menu, shop again
    auto* vitals = hero.getComponent<game::PlayerAttributes>();

    // The opening tour: a player skips it.
    if (game::StartTour::IsRunning && press("ButtonsScript.OnSkipPressed")) return;

    // Death: revive when the gems allow it, otherwise give up (back to the menu).
    if (vitals->IsDead) {
        input_.stick(0, 0);
        // wasDead_ makes a death count once, though this branch runs at every decision until she
        // is revived or the scene changes.
        if (!wasDead_) ++deaths_;
        wasDead_ = true;
        if (!press("ResetKatiya.RevivePlayer")) press("ResetKatiya.DiePlayer");
        return;
    }
    wasDead_ = false;
    // Does not return, so she goes on fighting or walking in the same decision.
    if (vitals->AmountHealth < 0.35f && world_.store().getInt(game::keys::Health) > 0)
        press("PlayerAttributes.RefillHealth");

    Vec3 pos = hero.position();
    // Triggers crossed on the way (while fighting, say) count as reached.
    for (auto& o : world_.scene().objects())
        if (o->activeInHierarchy() && !o->isDestroyed() && isScriptTrigger(*o) && standsIn(*o, pos) &&
            std::find(visited_.begin(), visited_.end(), eng::Ref<GameObject>(o.get())) == visited_.end())
            visited_.push_back(o.get());
    // Progress is measured from the last marked position, so jitter on the spot does not count.
    // steerTo reads lastMoved_ to tell when she is stuck.
    if (flatDistance(pos, lastPos_) > 0.5f) {
        lastPos_ = pos;
        lastMoved_ = now;
    }

    // Fight what is near; then coins; then the next trigger of the level; then anyone left.
    if (GameObject* enemy = chooseEnemy(hero, true)) {
        say("fights", enemy);
        fight(hero, *enemy, isBossTag(enemy->tag()));
        return;
    }
    if (GameObject* coin = nearestCoin(hero)) {
        say("picks up", coin);
        steerTo(hero, coin->position());
        return;
    }
    GameObject* goal = goal_.get();
    // Drops a goal that was crossed on the way, for instance during a fight, or that has been
    // switched off since it was chosen.
    if (goal &&
        (std::find(visited_.begin(), visited_.end(), goal_) != visited_.end() || !goal->activeInHierarchy()))
        goal = nullptr;
    if (!goal) {
        // The choice is made only when there is no goal. Choosing anew each time could make her
        // turn back and forth between two triggers at similar distances, and would restart the
        // time limit.
        goal = nextTrigger(hero);
        goal_ = goal;
        goalSince_ = now;
    }
    if (goal) {
        // The 1 metre test covers a trigger she comes close to without entering its box. A goal
        // held for more than 40 seconds is also marked as visited, so one she cannot get to is not
        // picked again in this scene.
        if (standsIn(*goal, pos) || flatDistance(pos, goal->position()) < 1.0f ||
            now - goalSince_ > kGiveUpGoal) {
            visited_.push_back(goal);
            goal_.reset();
            return;
        }
        say("walks to", goal);
        steerTo(hero, goal->position());
        return;
    }
    // With no trigger left to walk to, the 14 metre limit is lifted and she goes after whoever
    // remains.
    if (GameObject* enemy = chooseEnemy(hero, false)) {
        say("seeks out", enemy);
        fight(hero, *enemy, isBossTag(enemy->tag()));
        return;
    }
    input_.stick(0, 0);
}

// A negative result means there is no route, and callers must test for it. Until the navigation
// mesh is ready the straight distance stands in, which is never negative.
float Bot::pathLength(Vec3 from, Vec3 to) {
    auto& nav = world_.scene().system<eng::NavSystem>().nav();
    if (!nav.ready()) return flatDistance(from, to);
    return nav.pathLength(from, to);
}

GameObject* Bot::chooseEnemy(GameObject& hero, bool nearOnly) {
    GameObject* best = nullptr;
    float bestScore = 1e9f;
    bool bestIsAlly = true;
    for (auto& o : world_.scene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroyed()) continue;
        auto* health = o->getComponent<game::HealthCore>();
        if (!health || health->IsDead || !health->isActiveAndEnabled()) continue;
        // The good side is fought only when nothing else is left.
        const bool ally = o->compareTag(game::tags::GoodEnemy);
        float d = flatDistance(hero.position(), o->position());
        if (nearOnly && d > kEngageRange) continue;
        if (ally && !bestIsAlly) continue;
        // Any foe beats any ally, and within one side the nearer wins: an ally at 2 metres loses
        // to a foe at 10. bestIsAlly starts as true so that the first foe found always replaces
        // what is held.
        if ((!ally && bestIsAlly) || d < bestScore) {
            best = o.get();
            bestScore = d;
            bestIsAlly = ally;
        }
    }
    // Only the winner's route is checked. One without a route is still fought when it is within 2
    // metres, since no walking is needed; otherwise the caller moves on to its next priority.
    if (best && pathLength(hero.position(), best->position()) < 0 && bestScore > kReach) return nullptr;
    return best;
}

GameObject* Bot::nearestCoin(GameObject& hero) {
    GameObject* best = nullptr;
    float bestD = kCoinRange;
    for (auto& o : world_.scene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroyed() || !o->getComponent<game::CoinPickup>()) continue;
        float d = flatDistance(hero.position(), o->position());
        // The cheap distance test comes first, so a route is looked up only for a coin that would
        // become the new best.
        if (d < bestD && pathLength(hero.position(), o->position()) >= 0) {
            best = o.get();
            bestD = d;
        }
    }
    return best;
}

GameObject* Bot::nextTrigger(GameObject& hero) {
    GameObject* best = nullptr;
    float bestLen = 1e9f;
    for (auto& o : world_.scene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroyed() || !isScriptTrigger(*o)) continue;
        if (std::find(visited_.begin(), visited_.end(), eng::Ref<GameObject>(o.get())) != visited_.end())
            continue;
        // Ranked by walking distance, not straight distance: a trigger just behind a wall may be
        // the farther one. Those without a route are passed over but not marked as visited, so
        // they are considered again later.
        float len = pathLength(hero.position(), o->position());
        if (len >= 0 && len < bestLen) {
            best = o.get();
            bestLen = len;
        }
    }
    return best;
}

bool Bot::threatened(GameObject& hero) {
    // Every blow lands on the first step of a swing with the heroine inside the enemy's reach, or
    // on the step she walks into a swing under way; the guard is up for exactly those moments.
    auto* own = hero.getComponent<eng::Animator>();
    const bool jogging = own && own->isState(game::anim::Jog);
    for (auto& o : world_.scene().objects()) {
        if (!o->activeInHierarchy() || o->isDestroyed() || o->compareTag(game::tags::GoodEnemy)) continue;
        auto* health = o->getComponent<game::HealthCore>();
        auto* anim = o->getComponent<eng::Animator>();
        if (!health || health->IsDead || !anim || anim->stateName().find("Attack") == std::string::npos)
            continue;
        // The sphere's radius is added to her own reach. A radius of 1 gives 2.5 metres: she
        // guards against a fresh swing within 3.1, and while jogging against any swing when she is
        // between 2.35 and 2.8.
        float reach = kHeroReach;
        if (auto* sphere = o->getComponent<eng::SphereCollider>()) reach += sphere->radius;
        const float d = flatDistance(o->position(), hero.position());
        const bool boss = isBossTag(o->tag());
        // A boss's swing is guarded against at any distance, but only in its first 0.15 seconds,
        // about nine frames.
        if (anim->timeInState() < kSwingStart && (boss || d < reach + kGuardMargin)) return true;
        if (jogging && d > reach - kStepIn && d < reach + 2 * kStepIn) return true;
    }
    return false;
}

void Bot::guard(GameObject& hero) {
    const bool wanted = threatened(hero);
    // Presses only when the guard has to change. blocking_ follows only a press that went through,
    // so a refused one is tried again on the next frame.
    if (wanted != blocking_ && press(wanted ? "PlayerMovement.StartBlocking" : "PlayerMovement.StopBlocking"))
        blocking_ = wanted;
}

void Bot::fight(GameObject& hero, GameObject& enemy, bool boss) {
    const double now = world_.time().realtime;
    float d = flatDistance(hero.position(), enemy.position());
    if (d > kReach) {
        steerTo(hero, enemy.position());
        return;
    }
    // In reach, so stop; otherwise the last stick setting would carry her past the enemy.
    input_.stick(0, 0);
    // Her blow lands as her swing begins and turns her to whoever it strikes: keep swinging.
    auto* anim = hero.getComponent<eng::Animator>();
    // Waits until three quarters of her current swing have played before asking for another.
    if (anim && anim->stateName().find("Attack") != std::string::npos && anim->normalizedTime() < 0.75f)
        return;
    if (now < nextStrike_) return;
    // Set before any button is tried, so a failed press also waits 0.3 seconds.
    nextStrike_ = now + 0.3;
    auto* vitals = hero.getComponent<game::PlayerAttributes>();
    // A boss is worth a power at 30% of the bar, others only at 60%. If the chosen power has no
    // usable button, the normal attack below is used instead.
    if (vitals->CanPowerHit && vitals->PowerBar && vitals->PowerBar->fillAmount() >= (boss ? 0.3f : 0.6f)) {
        const int pick = dice_.range(0, 3);
        const char* power = pick == 0   ? "PlayerMovement.FirePowEffect"
                            : pick == 1 ? "PlayerMovement.LigntingPowEffect"
                                        : "PlayerMovement.SpecialAttack";
        if (press(power)) return;
    }
    press("PlayerMovement.NormalAttack");
}

void Bot::steerTo(GameObject& hero, Vec3 goal) {
    const double now = world_.time().realtime;
    // A sideways push under way overrides the goal. Without this, the next decision would steer
    // her back into the obstacle.
    if (now < unstickUntil_) {
        stickTowards(hero, unstickDir_);
        return;
    }
    if (now - lastMoved_ > 5) {
        // Stuck against something: a short push to one side.
        float a = dice_.range(0.0f, 6.2831f);
        unstickDir_ = {std::cos(a), 0, std::sin(a)};
        unstickUntil_ = now + 0.8;
        // Restarting the clock gives the push time to work; another one can follow only after 5
        // more seconds without progress. The stick itself turns at the next decision.
        lastMoved_ = now;
        return;
    }
    Vec3 pos = hero.position(), next = goal;
    std::vector<Vec3> corners;
    auto& nav = world_.scene().system<eng::NavSystem>().nav();
    // Heads for the first corner more than 0.3 metres away, because a nearer one, such as the
    // start of the path, gives no useful direction. Without a path she heads straight for the
    // goal.
    if (nav.ready() && nav.findPath(pos, goal, corners))
        for (const Vec3& c : corners)
            if (flatDistance(c, pos) > 0.3f) {
                next = c;
                break;
            }
    Vec3 dir = next - pos;
    dir.y = 0;
    // Closer than 0.1 metres the direction is meaningless, so she stops.
    if (dir.lengthSq() < 0.01f) {
        input_.stick(0, 0);
        return;
    }
    stickTowards(hero, dir.normalized());
}

void Bot::stickTowards(GameObject& hero, Vec3 dir) {
    // The inverse of the motor's camera-relative mapping.
    Vec3 fwd{0, 0, 1};
    GameObject* cam = nullptr;
    if (auto* motor = hero.getComponent<eng::CharacterMotor>()) cam = motor->cameraObject.get();
    if (!cam)
        if (eng::Camera* c = eng::Camera::main(world_.scene())) cam = &c->gameObject();
    if (cam) {
        Vec3 f = cam->forward();
        f.y = 0;
        // A camera looking straight down has no direction on the ground; world z is kept then,
        // which avoids normalizing a zero vector.
        if (f.lengthSq() > 1e-8f) fwd = f.normalized();
    }
    // A quarter turn of fwd on the ground. With the camera facing +x, right is -z, so walking
    // towards +z becomes h = -1 and v = 0.
    Vec3 right{fwd.z, 0, -fwd.x};
    float len = std::min(1.0f, dir.length());
    Vec3 n = dir.lengthSq() > 1e-8f ? dir.normalized() : Vec3{};
    float h = n.dot(right) * len, v = n.dot(fwd) * len;
    // Keep the stick steady between decisions so the recording stays small.
    input_.stick(std::round(h * 20) / 20, std::round(v * 20) / 20);
}

int autoplayCommand(const CommonOptions& o, const AutoplayOptions& a) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, o.savePath.empty() ? ":memory:" : o.savePath, a.seed}, error);
    if (!rt) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    game::resetProcessValues();
    eng::World& world = rt->world;
    if (!a.quiet) world.log().addSink(eng::Log::terminalSink());
    auto sceneName = [&](const std::string& s, const std::string& fallback) {
        if (s.empty()) return fallback;
        if (std::isdigit(static_cast<unsigned char>(s[0]))) {
            int n = std::atoi(s.c_str());
            return n >= 0 && n < int(world.buildOrder().size()) ? world.buildOrder()[n] : std::string();
        }
        return s;
    };
    const std::string start = sceneName(a.from, world.buildOrder().empty() ? "" : world.buildOrder()[0]);
    const std::string until = sceneName(a.until, "Credits");
    if (start.empty() || !world.loadSceneNow(start, error)) {
        std::fprintf(stderr, "cannot start in '%s': %s\n", a.from.c_str(), error.c_str());
        return 2;
    }
    eng::Replay replay{start, a.seed, 60, 0, {}};
    eng::PlayerInput input(world, &rt->ads);
    if (!a.record.empty()) input.record(&replay.actions);
    Bot bot(world, input, rt->ads, a.seed);
    bot.explain = a.explain;
    bot.newScene();
    bot.targetLevel = std::max(1, world.store().getInt(game::keys::Level) + 1);

    const float dt = 1.0f / 60.0f;
    int loads = world.scenesLoaded();
    double sceneStart = 0;
    int levelsDone = 0;
    bool reached = world.sceneName() == until, gaveUp = false;
    // Dying sends the heroine back through the menus: a level entered this often is lost.
    std::map<std::string, int> entries;
    constexpr int kTries = 3;
    auto progress = [&](const char* what) {
        std::printf("[%7.1f s] %-18s %s  coins %d, level %d, deaths %d\n", world.time().realtime,
                    world.sceneName().c_str(), what, world.store().getInt(game::keys::Coin),
                    world.store().getInt(game::keys::Level), bot.deaths());
        std::fflush(stdout);
    };
    progress("start");
    // The nearest any agent came to a stick-moved character, as a share of their radii sum.
    struct Closest {
        double share = 1e9;
        std::string scene, agent;
        double time = 0;
    } closest;
    auto measureBodies = [&] {
        auto* nav = world.scene().findSystem<eng::NavSystem>();
        auto* physics = world.scene().findSystem<eng::PhysicsSystem>();
        if (!nav || !physics) return;
        for (const auto& m : physics->motors()) {
            const eng::CharacterMotor* motor = m.get();
            if (!motor || !motor->isActiveAndEnabled()) continue;
            const eng::Vec3 at = motor->gameObject().position();
            for (const auto& r : nav->agents()) {
                const eng::NavAgent* agent = r.get();
                if (!agent || !agent->isActiveAndEnabled()) continue;
                eng::Vec3 d = agent->gameObject().position() - at;
                d.y = 0;
                const double share = d.length() / double(motor->radius + agent->radius);
                if (share < closest.share)
                    closest = {share, world.sceneName(), agent->gameObject().path(), world.time().realtime};
            }
        }
    };
    while (!reached) {
        bot.think();
        world.step(dt);
        ++replay.frames;
        if (a.bodiesApart > 0) measureBodies();
        if (world.app().quitRequested) break;
        if (world.scenesLoaded() != loads) {
            loads = world.scenesLoaded();
            if (world.sceneName().rfind("Lvl", 0) == 0 || world.sceneName() == until) ++levelsDone;
            progress("entered");
            bot.newScene();
            sceneStart = world.time().realtime;
            reached = world.sceneName() == until;
            if (!reached && world.sceneName().rfind("Lvl", 0) == 0 && ++entries[world.sceneName()] > kTries) {
                gaveUp = true;
                break;
            }
        }
        if (world.time().realtime - sceneStart > a.minutesPerScene * 60) {
            gaveUp = true;
            break;
        }
    }
    if (!a.record.empty() && !replay.save(a.record, error)) std::fprintf(stderr, "%s\n", error.c_str());
    // Counted whether or not the log keeps its entries (it keeps them only in scenarios).
    const size_t errors = world.log().errorCount();
    if (errors > 0) std::printf("autoplay: latest error line: %s\n", world.log().lastError().c_str());
    if (gaveUp)
        std::printf("autoplay could not finish '%s' within %.0f minutes of play\n", world.sceneName().c_str(),
                    a.minutesPerScene);
    std::printf(
        "autoplay %s in '%s' after %.1f s of play: coins %d, \"Level\" %d, deaths %d, %zu error lines\n",
        reached  ? "reached its goal"
        : gaveUp ? "gave up"
                 : "stopped",
        world.sceneName().c_str(), world.time().realtime, world.store().getInt(game::keys::Coin),
        world.store().getInt(game::keys::Level), bot.deaths(), errors);
    bool apart = true;
    if (a.bodiesApart > 0) {
        apart = closest.share >= a.bodiesApart;
        if (closest.share < 1e9)
            std::printf("bodies: closest %.3f x radii sum, '%s' in '%s' at %.1f s (at least %.2f): %s\n",
                        closest.share, closest.agent.c_str(), closest.scene.c_str(), closest.time,
                        a.bodiesApart, apart ? "kept apart" : "INSIDE EACH OTHER");
    }
    std::printf("state hash %016llx\n", (unsigned long long)eng::stateHash(world));
    return reached && errors == 0 && apart ? 0 : 1;
}

} // namespace app
