#include "frontend/picture/Picture.h"

#include <algorithm>
#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/media/Camera.h"
#include "engine/media/Effects.h"
#include "engine/media/PathMover.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

namespace pic {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr eng::Color kWall{0.58f, 0.55f, 0.5f, 1};
constexpr eng::Color kBarrier{0.72f, 0.26f, 0.2f, 1};
constexpr eng::Color kCoin{1.0f, 0.8f, 0.15f, 1};

/// True when some object from `o` up to (not including) `top` is placed away from its parent:
/// a bar set over a character's head is, a screen bar that merely lives under her is not.
bool placedOffOrigin(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p && p != &top; p = p->parent())
        if (p->localPosition().lengthSq() > 1e-6f) return true;
    return false;
}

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

bool isMoving(const GameObject& o) {
    if (auto* agent = o.getComponent<eng::NavAgent>(); agent && agent->isActiveAndEnabled())
        return agent->velocity().lengthSq() > 0.01f;
    auto* path = o.getComponent<eng::PathMover>();
    return path && path->isActiveAndEnabled() && path->isPlaying();
}

/// Coins and such: a small untagged trigger ball of its own.
bool looksLikePickup(const GameObject& o) {
    if ((!o.tag().empty() && o.tag() != "Untagged") || characterAncestor(o)) return false;
    for (auto* s : o.getComponents<eng::SphereCollider>())
        if (s->isTrigger && s->enabled() && s->radius <= 1.0f) return true;
    return false;
}

/// A character whose animated model child is switched off shows nothing of itself.
bool figureShows(const GameObject& o) {
    if (o.getComponent<eng::Animator>()) return true;
    for (const GameObject* c : o.children())
        if (c->getComponent<eng::Animator>()) return c->activeInHierarchy();
    return true;
}

Figure shaped(const GameObject& o, Figure::Shape shape) {
    Figure f;
    f.object = &o;
    f.shape = shape;
    return f;
}

const eng::Animator* animatorOf(const GameObject& o) {
    auto* a = o.getComponent<eng::Animator>();
    return a ? a : o.getComponentInChildren<eng::Animator>();
}

bool untagged(const GameObject& o) {
    return o.tag().empty() || o.tag() == "Untagged";
}

Figure characterFigure(const GameObject& o) {
    Figure f = shaped(o, Figure::Shape::Character);
    f.look = o.tag();
    const eng::Animator* a = animatorOf(o);
    if (a && a->hasMachine()) {
        f.state = a->stateName();
        f.stateTime = a->normalizedTime();
        f.animated = true;
    } else if (isMoving(o)) {
        f.state = "Walk"; // no animation machine: walk while it moves
    }
    f.height = 1.8f * worldScaleY(o);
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

float uiScale(Vec2 screen) {
    return std::min(screen.x / 1280.0f, screen.y / 720.0f);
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

std::vector<const Element*> Picture::numbered() const {
    std::vector<const Element*> out(9, nullptr);
    size_t n = 0;
    for (const Element& e : elements)
        if (e.number > 0) out[e.number - 1] = &e, n = std::max(n, static_cast<size_t>(e.number));
    out.resize(n);
    return out;
}

Picture buildPicture(eng::World& world, Vec2 screen) {
    Picture pic;
    if (!world.hasScene()) return pic;
    const eng::Scene& scene = world.scene();
    if (const eng::Camera* cam = eng::Camera::main(scene)) {
        pic.hasCamera = true;
        pic.eye = cam->gameObject().position();
        pic.rotation = cam->gameObject().rotation();
        pic.fieldOfView = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    }
    auto* ads = dynamic_cast<eng::SimulatedAds*>(world.ads());
    pic.advert = ads && ads->currentShow();
    pic.dialogue = eng::Flowchart::running(scene) != nullptr;

    std::vector<const eng::Image*> worldImages;
    // An untagged character (a stand-in in a cinematic) looks like the tagged one that its
    // animator's controller belongs to, drawn or not.
    std::map<std::string, std::string> lookOfController;
    for (const auto& holder : scene.objects()) {
        const GameObject& o = *holder;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        const Vec3 pos = o.position();
        const float yaw = o.rotation().euler().y;

        if (auto* g = o.getComponent<eng::Ground>(); g && g->enabled()) {
            Figure f = shaped(o, Figure::Shape::Ground);
            f.size = g->size.scaled(o.localScale());
            f.size.y = 0.1f;
            f.center = pos - Vec3{0, 0.05f, 0};
            f.yaw = yaw;
            f.color = g->color;
            pic.figures.push_back(f);
        }
        if (auto* b = o.getComponent<eng::NavObstacle>()) {
            if (b->enabled()) {
                Figure f = shaped(o, Figure::Shape::Barrier);
                f.size = b->size.scaled(o.localScale());
                f.center = pos + Vec3{0, f.size.y / 2, 0};
                f.yaw = yaw;
                f.color = kBarrier;
                pic.figures.push_back(f);
            }
        } else if (!isCharacter(o)) {
            for (auto* box : o.getComponents<eng::BoxCollider>()) {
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

        if (isCharacter(o) && characterAncestor(o) == &o) {
            if (const eng::Animator* a = animatorOf(o); a && !a->controller.empty() && !untagged(o))
                lookOfController.emplace(a->controller, o.tag());
            if (figureShows(o)) pic.figures.push_back(characterFigure(o));
        } else if (looksLikePickup(o)) {
            Figure f = shaped(o, Figure::Shape::Pickup);
            f.center = pos;
            f.color = kCoin;
            pic.figures.push_back(f);
        }

        for (const auto& c : o.components()) {
            auto* w = dynamic_cast<const eng::Widget*>(c.get());
            if (!w || !w->visible()) continue;
            if (isWorldSpaceWidget(o)) {
                if (auto* img = dynamic_cast<const eng::Image*>(w)) worldImages.push_back(img);
                continue;
            }
            Element e;
            e.widget = w;
            e.kind = kindOf(*w, e.label);
            Vec2 ctr = w->screenCenter(screen), half = w->screenSize(screen) * 0.5f;
            e.rect = {ctr - half, ctr + half};
            e.layer = w->layer;
            pic.elements.push_back(e);
            if (auto* img = dynamic_cast<const eng::Image*>(w); img && img->fill != "none") {
                Bar bar;
                bar.image = img;
                bar.owner = characterAncestor(o);
                bar.filled = true;
                bar.fill = img->fillAmount();
                bar.color = img->color;
                bar.rect = e.rect;
                pic.bars.push_back(bar);
            }
        }

        if (auto* fx = o.getComponent<eng::ParticleEffect>(); fx && fx->enabled() && fx->isPlaying())
            pic.effects.push_back({fx, fx->kind, fx->color, pos, fx->timesPlayed(), fx->duration});
        if (auto* trail = o.getComponent<eng::TrailEffect>(); trail && trail->enabled())
            pic.trails.push_back({trail, characterAncestor(o), trail->color, pos, o.forward()});
    }

    for (Figure& f : pic.figures) {
        if (f.shape != Figure::Shape::Character || !untagged(*f.object)) continue;
        const eng::Animator* a = animatorOf(*f.object);
        if (!a) continue;
        auto it = lookOfController.find(a->controller);
        if (it != lookOfController.end()) f.look = it->second;
    }

    // Bars over characters: the image's own place, lifted over the head when it sits lower.
    std::map<uint64_t, int> barsPerCharacter;
    for (const eng::Image* img : worldImages) {
        const GameObject& o = img->gameObject();
        const GameObject* owner = characterAncestor(o);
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

    // Drawing order, and what a tap or a key reaches.
    std::stable_sort(pic.elements.begin(), pic.elements.end(),
                     [](const Element& a, const Element& b) { return a.layer < b.layer; });
    const Panel panel = topmostPanel(pic.elements);
    const bool paused = world.time().timeScale == 0;
    for (size_t i = 0; i < pic.elements.size(); ++i) {
        Element& e = pic.elements[i];
        bool answers = e.kind == Element::Kind::Stick || e.kind == Element::Kind::Carousel;
        if (auto* b = dynamic_cast<const eng::Button*>(e.widget)) {
            answers = b->interactable;
            e.key = b->key;
        }
        if (!answers || pic.advert) continue;
        // A panel takes what lies under it; while the game is paused it takes every tap.
        if (panel.backdrop && !isUnder(e.widget->gameObject(), *panel.group) && e.layer <= panel.top &&
            (paused || panel.backdrop->rect.contains(e.rect.center())))
            continue;
        // A plain picture drawn over the whole of it (a greyed cover) takes its taps.
        bool covered = false;
        for (size_t j = i + 1; j < pic.elements.size() && !covered; ++j)
            covered = pic.elements[j].layer > e.layer && isCover(pic.elements[j]) &&
                      pic.elements[j].rect.containsRect(e.rect);
        e.tapReachable = !covered;
    }
    // Number keys: reachable buttons, the top layer first, in scene order within a layer.
    std::vector<Element*> buttons;
    for (Element& e : pic.elements)
        if (e.kind == Element::Kind::Button && e.tapReachable) buttons.push_back(&e);
    std::stable_sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->layer > b->layer; });
    for (size_t i = 0; i < buttons.size() && i < 9; ++i)
        buttons[i]->number = static_cast<int>(i) + 1;
    return pic;
}

} // namespace pic
