#include "frontend/picture/Picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/content/Words.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/media/Camera.h"
#include "engine/media/Effects.h"
#include "engine/media/PathMover.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/services/Advertising.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Viewport.h"
#include "game/heroine/PlayerMovement.h"
#include "game/levels/level1/CameraFollow.h"
#include "game/menus/NewLevelSelection.h"

namespace pic {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr eng::Color kWall{0.58f, 0.55f, 0.5f, 1};
constexpr eng::Color kBarrier{0.72f, 0.26f, 0.2f, 1};
constexpr eng::Color kCoin{1.0f, 0.8f, 0.15f, 1};
/// How near a boss stands when his plate shows, in metres.
constexpr float kBossReach = 14;
constexpr Vec2 kReferenceScreen = eng::UiScreen::kReference;

/// True when some object from `o` up to (not including) `top` is placed away from its parent:
/// a bar set over a character's head is, a screen bar that merely lives under her is not.
bool placedOffOrigin(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p && p != &top; p = p->parent())
        if (p->localPosition().lengthSq() > 1e-6f) return true;
    return false;
}

/// What kinds of component the picture asks about, as bits: one type test per component type
/// instead of one per question.
enum Kinds : uint32_t {
    kGround = 1u << 0,
    kObstacle = 1u << 1,
    kAnimator = 1u << 2,
    kAgent = 1u << 3,
    kMotor = 1u << 4,
    kCamera = 1u << 5,
    kCapsule = 1u << 6,
    kPath = 1u << 7,
    kParticle = 1u << 8,
    kTrail = 1u << 9,
    kImage = 1u << 10,
    kWidget = 1u << 11,
    kBox = 1u << 12,
    kSphere = 1u << 13,
};

/// The kinds a component is, learnt once per concrete type (type records live for the whole run).
uint32_t kindsOf(const eng::Component& c) {
    thread_local std::unordered_map<const std::type_info*, uint32_t> known;
    const std::type_info* type = &typeid(c);
    if (auto it = known.find(type); it != known.end()) return it->second;
    uint32_t k = 0;
    auto mark = [&]<class T>(uint32_t bit, const T*) {
        if (dynamic_cast<const T*>(&c)) k |= bit;
    };
    mark(kGround, static_cast<const eng::Ground*>(nullptr));
    mark(kObstacle, static_cast<const eng::NavObstacle*>(nullptr));
    mark(kAnimator, static_cast<const eng::Animator*>(nullptr));
    mark(kAgent, static_cast<const eng::NavAgent*>(nullptr));
    mark(kMotor, static_cast<const eng::CharacterMotor*>(nullptr));
    mark(kCamera, static_cast<const eng::Camera*>(nullptr));
    mark(kCapsule, static_cast<const eng::CapsuleCollider*>(nullptr));
    mark(kPath, static_cast<const eng::PathMover*>(nullptr));
    mark(kParticle, static_cast<const eng::ParticleEffect*>(nullptr));
    mark(kTrail, static_cast<const eng::TrailEffect*>(nullptr));
    mark(kImage, static_cast<const eng::Image*>(nullptr));
    mark(kWidget, static_cast<const eng::Widget*>(nullptr));
    mark(kBox, static_cast<const eng::BoxCollider*>(nullptr));
    mark(kSphere, static_cast<const eng::SphereCollider*>(nullptr));
    known.emplace(type, k);
    return k;
}

/// One object's components the picture looks at: the first of each kind, as getComponent finds it.
struct Parts {
    uint32_t kinds = 0;
    const eng::Ground* ground = nullptr;
    const eng::NavObstacle* obstacle = nullptr;
    const eng::Animator* animator = nullptr;
    const eng::NavAgent* agent = nullptr;
    const eng::PathMover* path = nullptr;
    const eng::ParticleEffect* particle = nullptr;
    const eng::TrailEffect* trail = nullptr;
    const eng::Image* image = nullptr;
    int8_t character = -1; // not yet worked out
    bool ancestorKnown = false;
    const GameObject* ancestor = nullptr;
};

/// The parts of the scene's objects, gathered as the picture asks and kept for this frame only,
/// so nothing outlives a removed component or object.
class Lookup {
  public:
    const Parts& of(const GameObject& o) {
        auto [it, fresh] = parts_.try_emplace(&o);
        if (fresh) gather(o, it->second);
        return it->second;
    }

    /// Whatever fights: an animated, navigating or stick-driven object, one with a body-shaped
    /// capsule (a cinematic camera on a path is not one), or a tagged one with a bar over it.
    bool isCharacter(const GameObject& o) {
        const Parts& p = of(o);
        if (p.character >= 0) return p.character;
        bool yes;
        if (p.kinds & (kAnimator | kAgent | kMotor))
            yes = true;
        else if (p.kinds & kCamera)
            yes = false;
        else if (p.kinds & kCapsule)
            yes = true;
        else
            yes = !o.tag().empty() && o.tag() != "Untagged" && carriesFloatingImage(o, o);
        parts_[&o].character = yes;
        return yes;
    }

    const GameObject* characterAncestor(const GameObject& o) {
        if (const Parts& p = of(o); p.ancestorKnown) return p.ancestor;
        const GameObject* found = o.parent() ? characterAncestor(*o.parent()) : nullptr;
        if (!found && isCharacter(o)) found = &o;
        Parts& p = parts_[&o];
        p.ancestorKnown = true;
        p.ancestor = found;
        return found;
    }

    bool isWorldSpaceWidget(const GameObject& o) {
        const GameObject* owner = characterAncestor(o);
        return owner && placedOffOrigin(o, *owner);
    }

    const eng::Animator* animatorInChildren(const GameObject& o) {
        if (const eng::Animator* a = of(o).animator) return a;
        for (const GameObject* c : o.children())
            if (const eng::Animator* a = animatorInChildren(*c)) return a;
        return nullptr;
    }

    bool carriesFloatingImage(const GameObject& o, const GameObject& top) {
        for (const GameObject* c : o.children()) {
            if (of(*c).image && placedOffOrigin(*c, top)) return true;
            if (carriesFloatingImage(*c, top)) return true;
        }
        return false;
    }

    bool hasHiddenBar(const GameObject& o) {
        for (const GameObject* c : o.children()) {
            if (auto* img = of(*c).image; img && img->fill != "none" && !c->activeInHierarchy()) return true;
            if (hasHiddenBar(*c)) return true;
        }
        return false;
    }

  private:
    static void gather(const GameObject& o, Parts& p) {
        for (const auto& holder : o.components()) {
            const eng::Component* c = holder.get();
            const uint32_t k = kindsOf(*c);
            const uint32_t fresh = k & ~p.kinds;
            p.kinds |= k;
            if (!fresh) continue;
            if (fresh & kGround) p.ground = static_cast<const eng::Ground*>(c);
            if (fresh & kObstacle) p.obstacle = static_cast<const eng::NavObstacle*>(c);
            if (fresh & kAnimator) p.animator = static_cast<const eng::Animator*>(c);
            if (fresh & kAgent) p.agent = static_cast<const eng::NavAgent*>(c);
            if (fresh & kPath) p.path = static_cast<const eng::PathMover*>(c);
            if (fresh & kParticle) p.particle = static_cast<const eng::ParticleEffect*>(c);
            if (fresh & kTrail) p.trail = static_cast<const eng::TrailEffect*>(c);
            if (fresh & kImage) p.image = static_cast<const eng::Image*>(c);
        }
    }

    std::unordered_map<const GameObject*, Parts> parts_;
};

/// A descendant image floats in the world over this object (a health bar over a dummy).
bool carriesFloatingImage(const GameObject& o, const GameObject& top) {
    for (const GameObject* c : o.children()) {
        if (c->getComponent<eng::Image>() && placedOffOrigin(*c, top)) return true;
        if (carriesFloatingImage(*c, top)) return true;
    }
    return false;
}

/// Whatever fights: an animated, navigating or stick-driven object, one with a body-shaped
/// capsule (a cinematic camera on a path is not one), or a tagged one with a bar over it.
bool isCharacter(const GameObject& o) {
    if (o.getComponent<eng::Animator>() || o.getComponent<eng::NavAgent>() ||
        o.getComponent<eng::CharacterMotor>())
        return true;
    if (o.getComponent<eng::Camera>()) return false;
    if (o.getComponent<eng::CapsuleCollider>()) return true;
    return !o.tag().empty() && o.tag() != "Untagged" && carriesFloatingImage(o, o);
}

float worldScaleY(const GameObject& o) {
    float s = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        s *= p->localScale().y;
    return s;
}

bool isMoving(const Parts& parts) {
    if (auto* agent = parts.agent; agent && agent->isActiveAndEnabled())
        return agent->velocity().lengthSq() > 0.01f;
    auto* path = parts.path;
    return path && path->isActiveAndEnabled() && path->isPlaying();
}

/// Coins and such: a small untagged trigger ball of its own.
bool looksLikePickup(const GameObject& o, Lookup& look) {
    if ((!o.tag().empty() && o.tag() != "Untagged") || !(look.of(o).kinds & kSphere) ||
        look.characterAncestor(o))
        return false;
    for (const auto& c : o.components())
        if (kindsOf(*c) & kSphere)
            if (auto* s = static_cast<const eng::SphereCollider*>(c.get());
                s->isTrigger && s->enabled() && s->radius <= 1.0f)
                return true;
    return false;
}

/// A character whose animated model child is switched off shows nothing of itself.
bool figureShows(const GameObject& o, Lookup& look) {
    if (look.of(o).animator) return true;
    for (const GameObject* c : o.children())
        if (look.of(*c).animator) return c->activeInHierarchy();
    return true;
}

/// A field of any of the object's components, by name; null when none has it.
eng::Json fieldOf(const GameObject& o, std::string_view name) {
    for (const auto& c : o.components())
        if (const eng::TypeInfo* t = c->typeInfo())
            if (const eng::FieldInfo* f = t->field(name)) return f->write(*c);
    return {};
}

/// The tags of the heroine and the rank and file; any other tagged character with a bar of
/// its own is a boss.
bool isRankAndFile(const std::string& look) {
    for (const char* t : {"Player", "GoodEnemy", "BadEnemy", "Enemy", "EnemyLevel2", "Untagged", ""})
        if (look == t) return true;
    return false;
}

/// Bars a character's components name ("HealthBar", "PowerBar") measure its health or power,
/// wherever on the screen they lie.
void nameBarRoles(std::vector<Bar>& bars, const std::vector<Figure>& figures) {
    std::map<std::string, std::vector<Bar*>> byPath;
    for (Bar& b : bars)
        byPath[b.image->gameObject().path()].push_back(&b);
    for (const Figure& f : figures) {
        if (f.shape != Figure::Shape::Character) continue;
        for (auto [field, role] : {std::pair{"HealthBar", "health"}, std::pair{"PowerBar", "power"}}) {
            eng::Json v = fieldOf(*f.object, field);
            if (!v.is_string()) continue;
            auto it = byPath.find(v.get<std::string>());
            if (it == byPath.end()) continue;
            for (Bar* b : it->second) {
                b->role = role;
                if (!b->owner) b->owner = f.object;
            }
        }
    }
}

/// The first trigger ball of the object's own, in the world.
std::optional<eng::Sphere> triggerBall(const GameObject& o) {
    for (const auto& c : o.components())
        if (kindsOf(*c) & kSphere)
            if (auto* s = static_cast<const eng::SphereCollider*>(c.get()); s->isTrigger && s->enabled()) {
                eng::Shape shape = s->worldShape();
                if (auto* ball = std::get_if<eng::Sphere>(&shape)) return *ball;
            }
    return std::nullopt;
}

/// Her power strikes land on every foe whose trigger ball meets hers as the strike begins: on
/// the ground, a foe's feet stand within the two balls' radii (less what their heights differ).
std::optional<Reach> reachOf(const Figure& her, const std::vector<Figure>& figures) {
    const std::optional<eng::Sphere> mine = triggerBall(*her.object);
    if (!mine) return std::nullopt;
    Reach r;
    r.center = {mine->center.x, her.center.y, mine->center.z};
    float nearest = 1e30f;
    for (const Figure& f : figures) {
        if (f.shape != Figure::Shape::Character || !game::struckByHerStrikes(f.look)) continue;
        eng::Json dead = fieldOf(*f.object, "IsDead");
        if (dead.is_boolean() && dead.get<bool>()) continue;
        const std::optional<eng::Sphere> his = triggerBall(*f.object);
        if (!his) continue;
        const float sum = mine->radius + his->radius, dy = his->center.y - mine->center.y;
        if (std::abs(dy) >= sum) continue;
        const float onGround = std::sqrt(sum * sum - dy * dy);
        Vec3 d = his->center - mine->center;
        d.y = 0;
        const float distance = d.length();
        if (distance < onGround) r.foes.push_back(f.object);
        if (distance - onGround < nearest) {
            nearest = distance - onGround;
            r.radius = onGround;
        }
    }
    if (r.radius <= 0) return std::nullopt; // no foe at all
    r.nearestGap = nearest;
    eng::Json can = fieldOf(*her.object, "CanPowerHit");
    r.ready = can.is_boolean() && can.get<bool>();
    return r;
}

Figure shaped(const GameObject& o, Figure::Shape shape) {
    Figure f;
    f.object = &o;
    f.shape = shape;
    return f;
}

bool untagged(const GameObject& o) {
    return o.tag().empty() || o.tag() == "Untagged";
}

Figure characterFigure(const GameObject& o, Lookup& look) {
    Figure f = shaped(o, Figure::Shape::Character);
    f.look = o.tag();
    const eng::Animator* a = look.animatorInChildren(o);
    if (a && a->hasMachine()) {
        f.state = a->stateName();
        f.stateTime = a->normalizedTime();
        f.timeInState = a->timeInState();
        f.animated = true;
    } else if (isMoving(look.of(o))) {
        f.state = "Walk"; // no animation machine: walk while it moves
    }
    f.outfit = outfitFor(f.look);
    f.height = 1.8f * worldScaleY(o) * f.outfit.size;
    eng::Json guard = fieldOf(o, "IsBlocking");
    f.blocking = (guard.is_boolean() && guard.get<bool>()) || f.state.find("Block") != std::string::npos;
    f.center = o.position();
    f.rotation = o.rotation();
    return f;
}

Element::Kind kindOf(const eng::Widget& w, std::string& label) {
    if (auto* b = dynamic_cast<const eng::Button*>(&w)) {
        label = b->label;
        return Element::Kind::Button;
    }
    if (auto* t = dynamic_cast<const eng::Text*>(&w)) {
        label = t->text;
        return Element::Kind::Text;
    }
    if (dynamic_cast<const eng::Joystick*>(&w)) return Element::Kind::Stick;
    if (dynamic_cast<const eng::Carousel*>(&w)) return Element::Kind::Carousel;
    if (dynamic_cast<const eng::Viewport*>(&w)) return Element::Kind::View;
    return Element::Kind::Image;
}

/// A plain picture that hides what lies under it: drawn, not a bar, not see-through.
bool isCover(const Element& e) {
    if (e.kind != Element::Kind::Image) return false;
    auto* img = static_cast<const eng::Image*>(e.widget);
    return img->fill == "none" && img->color.a > 0.01f;
}

bool isUnder(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &top) return true;
    return false;
}

/// A panel: a cover whose own parent holds buttons drawn on it (the pause menu, a death screen,
/// a question). Its group is that parent's objects; its top the highest layer among them.
struct Panel {
    const Element* backdrop = nullptr;
    const GameObject* group = nullptr;
    int top = 0;
};

Panel topmostPanel(const std::vector<Element>& elements) {
    Panel best;
    for (const Element& e : elements) {
        if (!isCover(e)) continue;
        const GameObject* group = e.widget->gameObject().parent();
        if (!group) continue; // a scene's own background is no panel
        bool ownButton = false;
        int top = e.layer;
        for (const Element& b : elements) {
            if (!isUnder(b.widget->gameObject(), *group)) continue;
            top = std::max(top, b.layer);
            if (b.kind == Element::Kind::Button && b.layer >= e.layer && e.rect.contains(b.rect.center()))
                ownButton = true;
        }
        // The later of two panels at one layer is drawn over the earlier.
        if (ownButton && (!best.backdrop || e.layer >= best.backdrop->layer)) best = {&e, group, top};
    }
    return best;
}

} // namespace

namespace {

/// Greys a power move while her power is below its cost ("CanPowerHit"), and a refill with
/// none in store or with its bar full.
void greyAction(Element& e, const Picture& pic, eng::World& world) {
    const bool power = e.action == "power" || e.action == "fire" || e.action == "lightning";
    const bool refill = e.action == "health" || e.action == "energy";
    if (!power && !refill) return;
    const Bar* bar = e.action == "health" ? pic.heroineHealth() : pic.heroinePower();
    if (power) {
        const GameObject* her = bar ? bar->owner : nullptr;
        eng::Json can = her ? fieldOf(*her, "CanPowerHit") : eng::Json();
        e.greyed = can.is_boolean() && !can.get<bool>();
        return;
    }
    e.count = world.store().getInt(e.action == "health" ? "Health" : "Mana");
    e.greyed = e.count <= 0 || (bar && bar->fill >= 0.999f);
}

} // namespace

void speakerLook(const std::string& speaker, std::string& look, bool& captain) {
    // The dialogues' speakers: her, each side's captain, the bosses by their own tags.
    struct Speaker {
        const char *name, *look;
        bool captain;
    };
    static constexpr Speaker kSpeakers[] = {
        {"Rodaz", "Player", false},
        {"Green Captain", "GoodEnemy", true},
        {"Red Captain", "BadEnemy", true},
        {"Old Scout", "", false},
    };
    look.clear();
    captain = false;
    for (const Speaker& s : kSpeakers)
        if (speaker == s.name) {
            look = s.look;
            captain = s.captain;
            return;
        }
    // A boss speaks under his own name, which is his tag.
    if (outfitFor(speaker).kind == Outfit::Kind::Boss) look = speaker;
}

Outfit outfitFor(const std::string& look) {
    using K = Outfit::Kind;
    Outfit o;
    if (look == "Player") {
        o.kind = K::Heroine;
        o.body = {0.15f, 0.4f, 0.95f, 1};
        o.banner = {1, 0.8f, 0.2f, 1};
        o.hair = o.cloak = o.ring = true;
        return o;
    }
    if (look == "GoodEnemy") {
        o.kind = K::Friend;
        o.body = {0.25f, 0.6f, 0.3f, 1};
        o.banner = {0.9f, 0.95f, 0.9f, 1};
        o.helmet = true;
        o.crest = Outfit::Crest::Plume;
        o.flag = Outfit::Flag::Square;
        o.mark = Outfit::Mark::Dashes; // on her side: a broken ring, never her gold one
        o.weapon = "spear";
        return o;
    }
    if (look == "BadEnemy" || look == "Enemy" || look == "EnemyLevel2") {
        o.kind = K::Foe;
        o.body = {0.7f, 0.2f, 0.16f, 1};
        o.banner = {0.12f, 0.1f, 0.1f, 1};
        o.helmet = true;
        o.crest = Outfit::Crest::Horns;
        o.flag = Outfit::Flag::Pennant;
        return o;
    }
    // Each boss his own size, build, colour and weapon.
    struct Boss {
        const char* look;
        eng::Color body, trim;
        float bulk, size;
        const char* weapon;
    };
    static const Boss bosses[] = {
        {"Bilu", {0.5f, 0.3f, 0.18f, 1}, {0.95f, 0.7f, 0.2f, 1}, 1.5f, 1.2f, "hammer"},
        {"Flin", {0.2f, 0.55f, 0.6f, 1}, {0.8f, 0.95f, 1, 1}, 0.9f, 1.1f, "spear"},
        {"Dazbog", {0.9f, 0.65f, 0.1f, 1}, {1, 0.95f, 0.6f, 1}, 1.3f, 1.25f, "staff"},
        {"Vulkan", {0.35f, 0.12f, 0.08f, 1}, {1, 0.4f, 0.05f, 1}, 1.6f, 1.3f, "hammer"},
        {"Geopardo", {0.85f, 0.7f, 0.3f, 1}, {0.2f, 0.15f, 0.1f, 1}, 1.1f, 1.05f, "claws"},
        {"Zahak", {0.25f, 0.1f, 0.35f, 1}, {0.6f, 0.9f, 0.3f, 1}, 1.4f, 1.35f, "axe"},
        {"Guena", {0.55f, 0.15f, 0.4f, 1}, {0.95f, 0.8f, 0.9f, 1}, 0.95f, 1.1f, "sword"},
        {"Tani", {0.3f, 0.3f, 0.35f, 1}, {0.7f, 0.9f, 1, 1}, 1.2f, 1.15f, "spear"},
        {"Asmodeous", {0.12f, 0.12f, 0.14f, 1}, {0.9f, 0.1f, 0.1f, 1}, 1.5f, 1.4f, "axe"},
        {"Karvash", {0.45f, 0.45f, 0.5f, 1}, {0.95f, 0.85f, 0.3f, 1}, 1.35f, 1.2f, "sword"},
    };
    for (const Boss& b : bosses)
        if (look == b.look) {
            o.kind = K::Boss;
            o.body = b.body;
            o.banner = b.trim;
            o.bulk = b.bulk;
            o.size = b.size;
            o.weapon = b.weapon;
            return o;
        }
    return o;
}

const std::vector<Action>& actions() {
    // The pad as brawlers lay it out.
    static const std::vector<Action> table = {
        {"strike", "PlayerMovement.NormalAttack", "A"},
        {"swing", "PlayerMovement.SwingAttack", "X"},
        {"guard", "PlayerMovement.StartBlocking", "B"},
        {"lowerGuard", "PlayerMovement.StopBlocking", ""},
        {"power", "PlayerMovement.SpecialAttack", "Y"},
        {"fire", "PlayerMovement.FirePowEffect", "LeftShoulder"},
        {"lightning", "PlayerMovement.LigntingPowEffect", "RightShoulder"},
        {"health", "PlayerAttributes.RefillHealth", ""},
        {"energy", "PlayerAttributes.RefillMana", ""},
    };
    return table;
}

bool isCount(const std::string& label) {
    size_t i = !label.empty() && label[0] == 'x' ? 1 : 0;
    if (i >= label.size()) return false;
    for (; i < label.size(); ++i)
        if ((label[i] < '0' || label[i] > '9') && label[i] != '-') return false;
    return true;
}

bool isBackOperation(const std::string& operation) {
    static const char* const back[] = {"ButtonsScript.GotoManinMenu", "ButtonsScript.ExitNoClicked"};
    return std::any_of(std::begin(back), std::end(back), [&](const char* b) { return operation == b; });
}

namespace {
/// -1 for a button that turns pages back, +1 for one that turns them on, else 0.
int pagerOf(const std::string& operation) {
    static const std::pair<const char*, int> pagers[] = {{"NewLevelSelection.OnPreviousPressed", -1},
                                                         {"NewLevelSelection.OnNextPressed", 1},
                                                         {"NewShopScript.LeftMove", -1},
                                                         {"NewShopScript.RightMove", 1},
                                                         {"NewUpgradeScript.LeftMove", -1},
                                                         {"NewUpgradeScript.RightMove", 1}};
    for (const auto& [op, way] : pagers)
        if (operation == op) return way;
    return 0;
}
} // namespace

const Action* actionOf(const std::string& operation) {
    for (const Action& a : actions())
        if (operation == a.operation) return &a;
    return nullptr;
}

const GameObject* characterAncestor(const GameObject& o) {
    const GameObject* found = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (isCharacter(*p)) found = p;
    return found;
}

bool isWorldSpaceWidget(const GameObject& object) {
    const GameObject* owner = characterAncestor(object);
    return owner && placedOffOrigin(object, *owner);
}

const Bar* Picture::heroineHealth() const {
    for (const Bar& b : bars)
        if (b.role == "health" && b.owner && b.owner->tag() == "Player") return &b;
    return nullptr;
}

const Bar* Picture::heroinePower() const {
    for (const Bar& b : bars)
        if (b.role == "power" && b.owner && b.owner->tag() == "Player") return &b;
    return nullptr;
}

std::vector<Picture::Loss> Picture::heroineLosses() const {
    std::vector<Loss> out;
    const Bar* bar = heroineHealth();
    if (!bar) return out;
    float edge = std::clamp(bar->fill, 0.0f, 1.0f);
    for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
        if (h->kind != Hit::Kind::Landed || !h->onHeroine) continue;
        for (auto b = h->blows.rbegin(); b != h->blows.rend() && edge < 1; ++b) {
            const float to = std::min(1.0f, edge + b->amount / 100);
            if (to > edge) out.push_back({edge, to, b->age});
            edge = to;
        }
    }
    return out;
}

float contrast(eng::Color a, eng::Color b) {
    auto light = [](eng::Color c) {
        auto channel = [](float v) {
            v = std::clamp(v, 0.0f, 1.0f);
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = light(a), lb = light(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

const Hit* Picture::hitOn(const GameObject& o) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->target == &o) return &*it;
    return nullptr;
}

const Element* Picture::elementOf(const eng::Widget& w) const {
    for (const Element& e : elements)
        if (e.widget == &w) return &e;
    return nullptr;
}

const Element* Picture::tapTarget(Vec2 p) const {
    // Drawing order: the last one under the point is on top.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->tapReachable && it->rect.contains(p)) return &*it;
    return nullptr;
}

const Element* Picture::keyTarget(const std::string& key) const {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
        const auto byNumber = numbered();
        const size_t i = static_cast<size_t>(key[0] - '1');
        return i < byNumber.size() && byNumber[i] && byNumber[i]->tapReachable ? byNumber[i] : nullptr;
    }
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->kind == Element::Kind::Button && it->keyReachable() && it->key == key) return &*it;
    return nullptr;
}

const Element* Picture::focus() const {
    for (const Element& e : elements)
        if (e.focused) return &e;
    return nullptr;
}

std::vector<const Element*> Picture::numbered() const {
    std::vector<const Element*> out(9, nullptr);
    size_t n = 0;
    for (const Element& e : elements)
        if (e.number > 0) out[e.number - 1] = &e, n = std::max(n, static_cast<size_t>(e.number));
    out.resize(n);
    return out;
}

Picture buildPicture(eng::World& world, const eng::UiScreen& layout, const KeyBindings& keys) {
    Picture pic;
    pic.screen = layout;
    pic.portrait = layout.portrait();
    const Vec2 screen = layout.size;
    if (!world.hasScene()) return pic;
    const eng::Scene& scene = world.scene();
    pic.scene = world.sceneName();
    if (const eng::Camera* cam = eng::Camera::main(scene)) {
        pic.hasCamera = true;
        pic.eye = cam->gameObject().position();
        pic.rotation = cam->gameObject().rotation();
        pic.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
        if (const auto* follow = cam->gameObject().getComponent<game::CameraFollow>();
            follow && follow->enabled())
            pic.followed = follow->Target.get();
    }
    if (auto* ads = dynamic_cast<eng::SimulatedAds*>(world.ads()))
        if (auto show = ads->currentShow()) {
            pic.advert = true;
            pic.advertShow = AdvertShow{show->placement, show->secondsLeft};
        }
    // Words in the player's language: a label's key, a line of the story's copy.
    const eng::Words* words = world.words();
    if (const eng::Flowchart* talk = eng::Flowchart::running(scene)) {
        pic.dialogue = true;
        if (auto line = talk->currentLine()) {
            pic.line = Line{std::string(line->speaker), std::string(line->text), line->index, {}, false};
            // The portrait goes by the speaker's own name, before the words are told in the language.
            speakerLook(pic.line->speaker, pic.line->look, pic.line->captain);
            if (const eng::DialogueLine* own = words ? words->line(talk->script, line->index) : nullptr) {
                pic.line->speaker = own->speaker;
                pic.line->text = own->text;
            }
        }
    }

    std::vector<const eng::Image*> worldImages;
    // An untagged character (a stand-in in a cinematic) looks like the tagged one that its
    // animator's controller belongs to, drawn or not.
    std::map<std::string, std::string> lookOfController;
    Lookup look;
    for (const auto& holder : scene.objects()) {
        const GameObject& o = *holder;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        const Parts& parts = look.of(o);
        const Vec3 pos = o.position();
        const float yaw = o.rotation().euler().y;

        if (auto* g = parts.ground; g && g->enabled()) {
            Figure f = shaped(o, Figure::Shape::Ground);
            f.size = g->size.scaled(o.localScale());
            f.size.y = 0.1f;
            f.center = pos - Vec3{0, 0.05f, 0};
            f.yaw = yaw;
            f.color = g->color;
            pic.figures.push_back(f);
        }
        if (auto* b = parts.obstacle) {
            if (b->enabled()) {
                Figure f = shaped(o, Figure::Shape::Barrier);
                f.size = b->size.scaled(o.localScale());
                f.center = pos + Vec3{0, f.size.y / 2, 0};
                f.yaw = yaw;
                f.color = kBarrier;
                pic.figures.push_back(f);
            }
        } else if ((parts.kinds & kBox) && !look.isCharacter(o)) {
            for (const auto& c : o.components()) {
                if (!(kindsOf(*c) & kBox)) continue;
                auto* box = static_cast<const eng::BoxCollider*>(c.get());
                if (box->isTrigger || !box->enabled()) continue;
                eng::Shape shape = box->worldShape();
                if (auto* bx = std::get_if<eng::Box>(&shape)) {
                    Figure f = shaped(o, Figure::Shape::Wall);
                    f.center = bx->center;
                    f.size = bx->halfExtents * 2.0f;
                    f.yaw = bx->yawDegrees;
                    f.color = kWall;
                    pic.figures.push_back(f);
                }
            }
        }

        if (look.isCharacter(o) && look.characterAncestor(o) == &o) {
            if (const eng::Animator* a = look.animatorInChildren(o);
                a && !a->controller.empty() && !untagged(o))
                lookOfController.emplace(a->controller, o.tag());
            if (figureShows(o, look)) pic.figures.push_back(characterFigure(o, look));
        } else if (looksLikePickup(o, look)) {
            Figure f = shaped(o, Figure::Shape::Pickup);
            f.center = pos;
            f.color = kCoin;
            pic.figures.push_back(f);
        }

        if (parts.kinds & kWidget)
            for (const auto& c : o.components()) {
                const uint32_t kinds = kindsOf(*c);
                if (!(kinds & kWidget)) continue;
                auto* w = static_cast<eng::Widget*>(c.get());
                if (!w->visible()) continue;
                if (look.isWorldSpaceWidget(o)) {
                    if (kinds & kImage) worldImages.push_back(static_cast<const eng::Image*>(w));
                    continue;
                }
                Element e;
                e.widget = w;
                e.control = w;
                e.kind = kindOf(*w, e.label);
                if (words) e.label = words->show(e.label);
                Vec2 ctr = w->screenCenter(layout), half = w->screenSize(layout) * 0.5f;
                e.rect = {ctr - half, ctr + half};
                // A picture the size of the whole reference screen (a background, a shade, a fade)
                // is meant to fill the screen, whatever its shape: no bars beside it on a wide one.
                if (dynamic_cast<const eng::Image*>(w) && w->size.x >= kReferenceScreen.x &&
                    w->size.y >= kReferenceScreen.y) {
                    e.rect.min = {std::min(e.rect.min.x, 0.0f), std::min(e.rect.min.y, 0.0f)};
                    e.rect.max = {std::max(e.rect.max.x, screen.x), std::max(e.rect.max.y, screen.y)};
                }
                e.layer = w->layer;
                pic.elements.push_back(e);
                if (auto* img = dynamic_cast<const eng::Image*>(w); img && img->fill != "none") {
                    Bar bar;
                    bar.image = img;
                    bar.owner = look.characterAncestor(o);
                    bar.filled = true;
                    bar.fill = img->fillAmount();
                    bar.color = img->color;
                    bar.rect = e.rect;
                    pic.bars.push_back(bar);
                }
            }

        if (auto* fx = parts.particle; fx && fx->enabled() && fx->isPlaying())
            pic.effects.push_back({fx, fx->kind, fx->color, pos, fx->timesPlayed(), fx->duration});
        if (auto* trail = parts.trail; trail && trail->enabled())
            pic.trails.push_back({trail, look.characterAncestor(o), trail->color, pos, o.forward()});
    }

    for (Figure& f : pic.figures) {
        if (f.shape != Figure::Shape::Character || !untagged(*f.object)) continue;
        const eng::Animator* a = look.animatorInChildren(*f.object);
        if (!a) continue;
        auto it = lookOfController.find(a->controller);
        if (it != lookOfController.end()) f.look = it->second;
    }

    // Bars over characters: the image's own place, lifted over the head when it sits lower. A
    // small plain picture beside a fill bar of the same character is that bar's sign (her low
    // health or power): it marks the bar at the nearest height instead of floating beside it.
    std::vector<const eng::Image*> signs;
    std::erase_if(worldImages, [&](const eng::Image* img) {
        if (img->fill != "none") return false;
        const GameObject* owner = look.characterAncestor(img->gameObject());
        for (const eng::Image* other : worldImages)
            if (other->fill != "none" && look.characterAncestor(other->gameObject()) == owner &&
                img->size.x < other->size.x) {
                signs.push_back(img);
                return true;
            }
        return false;
    });
    const size_t firstWorldBar = pic.bars.size();
    std::map<uint64_t, int> barsPerCharacter;
    for (const eng::Image* img : worldImages) {
        const GameObject& o = img->gameObject();
        const GameObject* owner = look.characterAncestor(o);
        Bar bar;
        bar.image = img;
        bar.owner = owner;
        bar.inWorld = true;
        bar.position = o.position();
        float top = owner->position().y + 2.1f * worldScaleY(*owner);
        if (bar.position.y < top - 0.2f) bar.position = {owner->position().x, top, owner->position().z};
        bar.worldSize = {std::clamp(img->size.x / 100.0f, 0.3f, 2.5f),
                         std::clamp(img->size.y / 100.0f, 0.05f, 0.4f)};
        bar.filled = img->fill != "none";
        bar.fill = bar.filled ? img->fillAmount() : 1.0f;
        bar.color = img->color;
        // Later bars of one character sit a hair nearer the eye so frame and fill never fight.
        int n = barsPerCharacter[owner->sequence()]++;
        bar.position = bar.position + (pic.eye - bar.position).normalized() * (0.01f * n);
        pic.bars.push_back(bar);
    }
    for (const eng::Image* sign : signs) {
        const GameObject* owner = look.characterAncestor(sign->gameObject());
        Bar* marked = nullptr;
        const float y = sign->gameObject().position().y;
        for (size_t i = firstWorldBar; i < pic.bars.size(); ++i) {
            Bar& b = pic.bars[i];
            if (b.owner != owner || !b.filled) continue;
            const float from = b.image->gameObject().position().y;
            if (!marked || std::fabs(from - y) < std::fabs(marked->image->gameObject().position().y - y))
                marked = &b;
        }
        if (marked) marked->alert = sign->color;
    }

    nameBarRoles(pic.bars, pic.figures);

    // Her fire and lightning burst where her blow lands, not where the effect was placed.
    const Figure* her = nullptr;
    for (const Figure& f : pic.figures)
        if (f.shape == Figure::Shape::Character && f.look == "Player") her = &f;
    if (her)
        for (Effect& e : pic.effects) {
            if (e.kind != "fire" && e.kind != "lightning") continue;
            Vec3 d = e.position - her->center;
            d.y = 0;
            if (d.length() > 2.5f) continue;
            e.forward = her->rotation.rotate({0, 0, 1});
            e.position = her->center + e.forward * 1.3f + Vec3{0, her->height * 0.55f, 0};
            e.atStrike = true;
        }

    if (her) pic.reach = reachOf(*her, pic.figures);

    // The boss she fights: the nearest named character whose own bar floats over him.
    const Figure* heroine = nullptr;
    for (const Figure& f : pic.figures)
        if (f.shape == Figure::Shape::Character && f.look == "Player") heroine = &f;
    float nearest = 1e30f;
    for (Figure& f : pic.figures) {
        if (f.shape != Figure::Shape::Character || isRankAndFile(f.look)) continue;
        const float d = heroine ? (f.center - heroine->center).lengthSq() : 0;
        const Bar* bar = nullptr;
        for (const Bar& b : pic.bars)
            if (b.owner == f.object && b.inWorld && b.filled) bar = &b;
        float fill = bar ? bar->fill : 0, reach = kBossReach;
        if (!bar) {
            // A boss whose bar is not drawn at all (none linked) still has his health counter:
            // close by, that is her fight.
            eng::Json amount = fieldOf(*f.object, "AmountHealth"), dead = fieldOf(*f.object, "IsDead");
            if (!amount.is_number() || (dead.is_boolean() && dead.get<bool>()) ||
                look.hasHiddenBar(*f.object))
                continue;
            fill = amount.get<float>();
            reach = kBossReach * 0.6f;
        }
        f.boss = true;
        // A boss across the hall is not yet her fight.
        if (d < nearest && d <= reach * reach) {
            nearest = d;
            // His name as the player's language writes it (his tag is the rules' name for him).
            pic.boss = {f.object, words ? words->say("names." + f.look) : f.look,
                        std::clamp(fill, 0.0f, 1.0f)};
        }
    }

    // Drawing order, and what a tap or a key reaches.
    std::stable_sort(pic.elements.begin(), pic.elements.end(),
                     [](const Element& a, const Element& b) { return a.layer < b.layer; });
    const Panel panel = topmostPanel(pic.elements);
    const bool paused = pic.paused = world.time().timeScale == 0;
    // What lies off the screen (a strip's other pages) or outside the scrolling view it sits in
    // is out of sight, and so out of reach of taps and keys.
    const Rect onScreen{{0, 0}, screen};
    std::vector<std::pair<const GameObject*, Rect>> views, clips;
    for (const Element& e : pic.elements) {
        if (e.kind == Element::Kind::Carousel || e.kind == Element::Kind::View)
            views.push_back({&e.widget->gameObject(), e.rect});
        if (e.kind == Element::Kind::View) clips.push_back({&e.widget->gameObject(), e.rect});
    }
    // What lies under a viewport is drawn only inside it.
    for (Element& e : pic.elements) {
        e.clip = onScreen;
        for (const auto& [view, rect] : clips)
            if (&e.widget->gameObject() != view && isUnder(e.widget->gameObject(), *view)) {
                e.clip.min = {std::max(e.clip.min.x, rect.min.x), std::max(e.clip.min.y, rect.min.y)};
                e.clip.max = {std::min(e.clip.max.x, rect.max.x), std::min(e.clip.max.y, rect.max.y)};
            }
    }
    auto inSight = [&](const Element& e) {
        const Vec2 c = e.rect.center();
        if (!onScreen.contains(c)) return false;
        for (const auto& [view, rect] : views)
            if (&e.widget->gameObject() != view && isUnder(e.widget->gameObject(), *view) &&
                !rect.contains(c))
                return false;
        return true;
    };
    const bool inLevel = scene.findWithTag("Player") != nullptr;
    for (size_t i = 0; i < pic.elements.size(); ++i) {
        Element& e = pic.elements[i];
        bool answers = e.kind == Element::Kind::Stick || e.kind == Element::Kind::Carousel;
        const auto* b = dynamic_cast<const eng::Button*>(e.widget);
        if (b) {
            answers = b->interactable;
            e.key = b->key;
            e.pager = pagerOf(b->operation);
            e.back = isBackOperation(b->operation);
            if (const Action* a = actionOf(b->operation)) {
                e.action = a->name;
                // The bindings' key, over one the scene gave the button (the refills' H and E).
                if (const std::string& k = keys.keyOf(a->name); !k.empty()) e.key = k;
                greyAction(e, pic, world);
            }
            // In a level the pause's key pauses and resumes from its pause menu; the main menu's
            // panels (opened by the same operation) keep their numbers and close with Escape.
            if (inLevel && e.key == rebindable("pause")->defaultKey &&
                (b->operation == "ButtonsScript.OnPauseMenu" || b->operation == "ButtonsScript.OffPauseMenu"))
                e.key = keys.keyOf("pause");
            if (!b->interactable) e.greyed = true; // shown, and switched off: drawn like any greyed one
        }
        if (pic.advert || !inSight(e)) continue;
        // A panel takes what lies under it; while the game is paused it takes every tap.
        if (panel.backdrop && !isUnder(e.widget->gameObject(), *panel.group) && e.layer <= panel.top &&
            (paused || panel.backdrop->rect.contains(e.rect.center())))
            continue;
        e.present = b != nullptr;
        if (!answers) continue;
        // A plain picture drawn over the whole of it (a greyed cover) takes its taps.
        bool covered = false;
        for (size_t j = i + 1; j < pic.elements.size() && !covered; ++j)
            covered = pic.elements[j].layer > e.layer && isCover(pic.elements[j]) &&
                      pic.elements[j].rect.containsRect(e.rect);
        e.tapReachable = !covered;
    }
    // A cinematic shows its skip button while it plays.
    for (const Element& e : pic.elements)
        if (auto* b = dynamic_cast<const eng::Button*>(e.widget);
            b && b->operation == "ButtonsScript.OnSkipPressed")
            pic.cinematic = true;
    // The level strip's page, where its arrows show.
    for (const Element& e : pic.elements)
        if (auto* b = dynamic_cast<const eng::Button*>(e.widget);
            b && b->operation.rfind("NewLevelSelection.", 0) == 0) {
            if (const auto* strip = world.scene().findComponent<game::NewLevelSelection>())
                pic.levelStrip = LevelStrip{strip->x, game::NewLevelSelection::kPages};
            break;
        }
    // The settings panel: the one whose erase button shows, no question asked over it.
    if (const eng::GameObject* panel = world.scene().find("Settings");
        panel && panel->activeInHierarchy() && panel->findChild("EraseProgress")) {
        pic.settingsPanel = true;
        for (const char* ask : {"ResetConfirm", "QuitConfirm"})
            if (const eng::GameObject* q = world.scene().find(ask); q && q->activeInHierarchy())
                pic.settingsPanel = false;
    }
    // Its arrow that would move past the first or the last page is greyed; pressing it keeps the
    // page, as ever.
    if (pic.levelStrip)
        for (Element& e : pic.elements)
            if (auto* b = dynamic_cast<const eng::Button*>(e.widget);
                b && b->operation.rfind("NewLevelSelection.", 0) == 0 && e.pager != 0)
                e.greyed = e.pager < 0 ? pic.levelStrip->page <= 0
                                       : pic.levelStrip->page >= pic.levelStrip->pages - 1;
    // A count on the row of its caption reads as one with it, however many digits it has: the
    // caption's words end where the two boxes meet and the count's start there.
    for (Element& count : pic.elements) {
        if (count.kind != Element::Kind::Text || !isCount(count.label)) continue;
        Element* caption = nullptr;
        for (Element& e : pic.elements) {
            if (&e == &count || e.kind != Element::Kind::Text || e.label.empty() || isCount(e.label) ||
                e.widget->gameObject().parent() != count.widget->gameObject().parent())
                continue;
            // Side by side, or their boxes overlapping a little (the store's cost beside its caption).
            const float gap = count.rect.min.x - e.rect.max.x, h = count.rect.height();
            const float overlapping = std::min(e.rect.width(), count.rect.width()) / 2;
            if (std::abs(e.rect.center().y - count.rect.center().y) > h * 0.3f || gap < -overlapping ||
                gap > h)
                continue;
            if (!caption || e.rect.max.x > caption->rect.max.x) caption = &e;
        }
        if (caption) {
            caption->align = 1;
            count.align = -1;
            caption->meet = count.meet = (caption->rect.max.x + count.rect.min.x) / 2;
        }
    }
    // Number keys: the screen's buttons, the top layer first, in scene order within a layer. A
    // button with a key of its own (an action's, Escape, Space) keeps that key alone: one key
    // reaches one button, and a number never reaches a button whose corner shows another key.
    // A button under a greyed cover, or switched off, keeps its number (its key reaches it once
    // it answers), so no number moves to another button when an item becomes affordable.
    std::vector<Element*> buttons;
    for (Element& e : pic.elements)
        if (e.kind == Element::Kind::Button && e.present && e.key.empty()) buttons.push_back(&e);
    std::stable_sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->layer > b->layer; });
    for (size_t i = 0; i < buttons.size() && i < 9; ++i)
        buttons[i]->number = static_cast<int>(i) + 1;
    // A level's own pause button, as a tap would find it: menus have no heroine and need none.
    if (inLevel)
        for (const Element& e : pic.elements)
            if (e.kind == Element::Kind::Button && e.tapReachable)
                if (auto* b = static_cast<const eng::Button*>(e.widget);
                    b->operation == "ButtonsScript.OnPauseMenu")
                    pic.levelPause = b;
    // Upright, the screen only asks to be turned.
    if (pic.portrait)
        for (Element& e : pic.elements) {
            e.tapReachable = false;
            e.number = 0;
        }
    return pic;
}

} // namespace pic
