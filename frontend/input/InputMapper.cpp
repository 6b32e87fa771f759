#include "frontend/input/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/content/PlayerInput.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Joystick.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/picture/KeyBindings.h"

namespace fe {

using eng::Vec2;
using pic::MenuCommand;

namespace {

eng::SimulatedAds* playingAdvert(eng::World& w) {
    auto* ads = dynamic_cast<eng::SimulatedAds*>(w.ads());
    return ads && ads->currentShow() ? ads : nullptr;
}

/// The engine's one way in for a player's actions (the one bots and replays use too).
eng::PlayerInput player(eng::World& w, std::vector<eng::PlayerAction>* recording) {
    eng::PlayerInput in(w, dynamic_cast<eng::SimulatedAds*>(w.ads()));
    in.record(recording);
    return in;
}

void moveStick(eng::World& w, std::vector<eng::PlayerAction>* rec, eng::Joystick& stick, float h, float v) {
    if (w.scene().findComponent<eng::Joystick>() == &stick)
        player(w, rec).stick(h, v);
    else
        stick.setInput(h, v); // a second stick: the player path knows only the first
}

/// The live button of a picture's element, or null once it is gone.
eng::Button* buttonOf(const pic::Element& e) {
    return e.kind == pic::Element::Kind::Button ? static_cast<eng::Button*>(e.control.get()) : nullptr;
}

/// Whether an action's button is reachable in the picture.
bool actionReachable(const pic::Picture& shown, const std::string& action) {
    for (const pic::Element& e : shown.elements)
        if (e.kind == pic::Element::Kind::Button && e.tapReachable && e.action == action) return true;
    return false;
}

/// The live widget a tap at `p` reaches in the picture, or null.
eng::Widget* widgetAt(const pic::Picture& shown, Vec2 p) {
    const pic::Element* e = shown.tapTarget(p);
    return e ? e->control.get() : nullptr;
}

/// The button's hold when it is one that is held down (the guard), or null.
eng::HeldButton* heldOf(const eng::Widget* w) {
    return w && dynamic_cast<const eng::Button*>(w) ? w->gameObject().getComponent<eng::HeldButton>()
                                                    : nullptr;
}

void click(eng::World& w, std::vector<eng::PlayerAction>* rec, eng::Button& b) {
    // The picture is the frame's: a press earlier in the same frame may have hidden this one.
    if (!b.visible()) return;
    const std::string path = b.gameObject().path();
    if (w.scene().find(path) == &b.gameObject())
        player(w, rec).press(path);
    else
        b.click(); // a name shared with an earlier object: click this one itself
}

void hold(eng::World& w, std::vector<eng::PlayerAction>* rec, eng::HeldButton& h) {
    const std::string path = h.gameObject().path();
    if (w.scene().find(path) == &h.gameObject())
        player(w, rec).hold(path);
    else
        h.hold();
}

void letGo(eng::World& w, std::vector<eng::PlayerAction>* rec, eng::HeldButton& h) {
    const std::string path = h.gameObject().path();
    if (w.scene().find(path) == &h.gameObject())
        player(w, rec).letGo(path);
    else
        h.letGo();
}

} // namespace

void InputMapper::setScreen(const eng::UiScreen& screen) {
    layout_ = screen;
    layout_.size = {std::max(1.0f, screen.size.x), std::max(1.0f, screen.size.y)};
    world_.input().screen = layout_.size;
}

void InputMapper::setOwnControls(OwnControls* controls) {
    own_ = controls;
    if (own_) own_->keyHints_ = showsKeys_;
}

void InputMapper::showKeys(bool on) {
    showsKeys_ = on;
    if (own_) own_->keyHints_ = on;
}

void InputMapper::pointer(const pic::Picture& shown, PointerPhase phase, int id, Vec2 windowPosition) {
    seeOwn(shown);
    if (phase == PointerPhase::Down && id >= 0) { // a finger, not the mouse
        showKeys(false);
        padInUse_ = false;
    }
    Vec2 p = toEngine(windowPosition);
    switch (phase) {
    case PointerPhase::Down:
        press(shown, id, p);
        break;
    case PointerPhase::Move:
        if (grabs_.count(id))
            drag(id, p);
        else
            hover(shown, p); // a mouse passing over the screen, no button down
        break;
    case PointerPhase::Up:
        release(shown, id, p, false);
        break;
    case PointerPhase::Cancel:
        release(shown, id, p, true);
        break;
    }
}

void InputMapper::press(const pic::Picture& shown, int id, Vec2 p) {
    if (grabs_.count(id)) release(shown, id, p, true); // its lift was lost (focus, a window manager)
    Grab g;
    g.start = g.origin = p;
    g.began = world_.time().realtime;
    if (playingAdvert(world_)) {
        g.kind = Grab::Advert;
        grabs_[id] = g;
        return; // the advert covers the game: nothing reaches it
    }
    if (own_) { // the window's own controls lie over the panel they belong to
        const auto controls = own_->shown(layout_);
        for (size_t i = 0; i < controls.size(); ++i) {
            const pic::Rect& r = controls[i].rect;
            if (!r.contains(p)) continue;
            g.kind = Grab::Control;
            g.control = i;
            grabs_[id] = g;
            if (controls[i].slider)
                own_->setAt(i, (p.x - r.min.x) / std::max(1.0f, r.width()));
            else
                own_->step(i, 0);
            return;
        }
    }
    if (ownCovering()) { // their page takes every tap on it
        grabs_[id] = g;
        return;
    }
    touch(id, p, PointerPhase::Down);
    if (eng::Widget* w = widgetAt(shown, p)) {
        g.widget = w;
        if (dynamic_cast<eng::Joystick*>(w))
            g.kind = Grab::Stick;
        else if (dynamic_cast<eng::Carousel*>(w))
            g.kind = Grab::Swipe;
        else
            g.kind = Grab::Press;
        // A held button (the guard) goes down as the finger lands and stays down while it is held.
        if (eng::HeldButton* h = heldOf(w)) hold(world_, recording_, *h);
    } else if (shown.dialogue) {
        g.kind = Grab::Dialogue;
    }
    grabs_[id] = g;
}

void InputMapper::drag(int id, Vec2 p) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    Grab& g = it->second;
    if (g.kind == Grab::Control) {
        const auto controls = own_ ? own_->shown(layout_) : std::vector<OwnControls::Control>{};
        if (g.control < controls.size() && controls[g.control].slider) {
            const pic::Rect& r = controls[g.control].rect;
            own_->setAt(g.control, std::clamp((p.x - r.min.x) / std::max(1.0f, r.width()), 0.0f, 1.0f));
        }
        return;
    }
    if (g.kind != Grab::Advert) touch(id, p, PointerPhase::Move);
    if (g.kind == Grab::Press && !g.slidOff) {
        // A finger that slides off a held button (the guard) lets it go there, as a lift would:
        // a thumb moving on to Strike is no longer guarding. Sliding back on does not raise it.
        eng::HeldButton* h = heldOf(g.widget.get());
        if (h && !static_cast<eng::Button*>(g.widget.get())->contains(p, layout_)) {
            g.slidOff = true;
            letGo(world_, recording_, *h);
        }
    }
    if (g.kind != Grab::Stick) return;
    auto* stick = dynamic_cast<eng::Joystick*>(g.widget.get());
    if (!stick) return;
    float radius = std::max(1.0f, stick->radius * uiScale(layout_));
    Vec2 d = p - g.origin;
    float len = d.length();
    // Past the rim the centre follows the thumb, so turning back answers at once.
    if (len > radius) {
        g.origin = p - d * (radius / len);
        d = p - g.origin;
    }
    moveStick(world_, recording_, *stick, d.x / radius, d.y / radius);
}

void InputMapper::release(const pic::Picture& shown, int id, Vec2 p, bool cancelled) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    Grab g = it->second;
    grabs_.erase(it);
    if (g.kind == Grab::Control) return;
    if (g.kind == Grab::Advert) {
        if (auto* ads = playingAdvert(world_); ads && !cancelled) {
            if (adSkipRect(layout_).contains(p))
                player(world_, recording_).advert(false);
            else
                ads->clickShow();
        }
        return;
    }
    touch(id, p, cancelled ? PointerPhase::Cancel : PointerPhase::Up);
    if (cancelled) {
        if (auto* stick = dynamic_cast<eng::Joystick*>(g.widget.get()))
            moveStick(world_, recording_, *stick, 0, 0);
        if (eng::HeldButton* h = heldOf(g.widget.get()); h && !g.slidOff) letGo(world_, recording_, *h);
        return;
    }
    switch (g.kind) {
    case Grab::Stick:
        if (auto* stick = dynamic_cast<eng::Joystick*>(g.widget.get()))
            moveStick(world_, recording_, *stick, 0, 0);
        break;
    case Grab::Press:
        if (eng::HeldButton* h = heldOf(g.widget.get())) {
            if (!g.slidOff) letGo(world_, recording_, *h); // wherever it lifts, and hidden or not
        } else if (auto* b = dynamic_cast<eng::Button*>(g.widget.get()); b && b->contains(p, layout_)) {
            click(world_, recording_, *b);
        }
        break;
    case Grab::Swipe:
        if (auto* c = dynamic_cast<eng::Carousel*>(g.widget.get())) {
            float dx = p.x - g.start.x;
            Vec2 centre = c->screenCenter(layout_), size = c->screenSize(layout_);
            if (std::fabs(dx) > c->swipeDistance * uiScale(layout_)) {
                if (dx < 0)
                    c->next();
                else
                    c->previous();
            } else if (p.x < centre.x - size.x * 0.3f) {
                c->previous(); // the arrow at the left edge
            } else if (p.x > centre.x + size.x * 0.3f) {
                c->next();
            }
        }
        break;
    case Grab::Dialogue:
        advanceDialogue(g.began);
        break;
    default:
        break;
    }
}

void InputMapper::touch(int pointer, Vec2 p, PointerPhase phase) {
    auto& touches = world_.input().touches;
    if (phase == PointerPhase::Down) {
        int id = 0;
        auto used = [&](int f) {
            for (auto& t : touches)
                if (t.fingerId == f) return true;
            for (auto& [_, v] : fingers_)
                if (v == f) return true;
            return false;
        };
        while (used(id))
            ++id;
        fingers_[pointer] = id;
        touches.push_back({id, p, eng::TouchPhase::Began});
        return;
    }
    auto f = fingers_.find(pointer);
    if (f == fingers_.end()) return;
    const int id = f->second;
    const auto end = phase == PointerPhase::Cancel ? eng::TouchPhase::Canceled : eng::TouchPhase::Ended;
    for (auto& t : touches) {
        if (t.fingerId != id) continue;
        t.position = p;
        if (phase == PointerPhase::Move) {
            if (t.phase != eng::TouchPhase::Began) t.phase = eng::TouchPhase::Moved;
        } else if (t.phase == eng::TouchPhase::Began) {
            endsNextFrame_.push_back({id, end}); // let the game see it begin first
        } else {
            t.phase = end;
        }
    }
    if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) fingers_.erase(f);
}

void InputMapper::advanceDialogue(double began) {
    if (!world_.hasScene()) return;
    // The dialogue decides: not a tap begun before it opened, nor one in its first moment.
    if (eng::Flowchart* f = eng::Flowchart::running(world_.scene())) {
        const std::string path = f->gameObject().path();
        if (world_.scene().find(path) == &f->gameObject())
            player(world_, recording_).tapDialogue(path, began);
        else if (f->takesTap(began))
            f->Advance();
    }
}

std::vector<eng::Button*> InputMapper::numberedButtons(const pic::Picture& shown) {
    std::vector<eng::Button*> out;
    for (const pic::Element* e : shown.numbered())
        out.push_back(e ? buttonOf(*e) : nullptr);
    return out;
}

void InputMapper::pressByKey(const std::string& key, eng::Button& b) {
    if (eng::HeldButton* h = heldOf(&b)) {
        hold(world_, recording_, *h);
        keyHolds_[key] = h;
    } else {
        click(world_, recording_, b);
    }
}

void InputMapper::keyDown(const pic::Picture& shown, const std::string& key, bool repeat) {
    seeOwn(shown);
    if (key.empty()) return;
    showKeys(true);
    // A held key's repeats only keep it held, and so does a second press reported without its
    // release in between: one press reaches one button.
    if (repeat || held_.count(key)) {
        held_.insert(key);
        return;
    }
    held_.insert(key);
    if (own_ && own_->key(key)) return; // a key being given to an action is nobody else's
    player(world_, recording_).key(key);
    if (playingAdvert(world_)) return;
    const MenuCommand command = pic::menuCommandOfKey(key);
    if (command == MenuCommand::Confirm && (stepOwn(0) || confirmFocus(shown))) return;
    if ((key == "Space" || key == "Return") && shown.dialogue) {
        advanceDialogue(world_.time().realtime);
        return;
    }
    if (!ownCovering() && clickKeyed(shown, key)) return;
    if (command == MenuCommand::Back) {
        // Their page closes; in a level the pause (whatever key it has) pauses and resumes, so a
        // pause menu is never left for the main menu by Escape; else the screen's way out.
        if (ownCovering())
            own_->back();
        else if (const std::string& pause = keys_->keyOf("pause"); pause == key || !clickKeyed(shown, pause))
            goBack(shown);
        return;
    }
    // Where no stick is on screen the arrows move a focus over the buttons, or turn the pages.
    const Vec2 way = pic::wayOf(command);
    if ((way.x != 0 || way.y != 0) && !stickReachable(shown)) navigate(shown, way);
}

bool InputMapper::stickReachable(const pic::Picture& shown) const {
    for (const pic::Element& e : shown.elements)
        if (e.kind == pic::Element::Kind::Stick && e.tapReachable) return true;
    return false;
}

void InputMapper::navigate(const pic::Picture& shown, Vec2 way) {
    placeFocus(shown);
    if (way.x != 0) {
        if (stepOwn(way.x > 0 ? 1 : -1)) return;
        if (auto* c = dynamic_cast<eng::Carousel*>(focus_.get()); c && focused(shown)) {
            way.x > 0 ? c->next() : c->previous();
            return;
        }
    }
    // Their page over the screen leaves the pages under it as they are.
    if (!moveFocus(shown, way) && way.x != 0 && !ownCovering()) turnPages(shown, way.x > 0 ? 1 : -1);
}

bool InputMapper::turnPages(const pic::Picture& shown, int way) {
    for (const pic::Element& e : shown.elements)
        if (e.kind == pic::Element::Kind::Carousel && e.tapReachable)
            if (auto* c = static_cast<eng::Carousel*>(e.control.get())) {
                way > 0 ? c->next() : c->previous();
                return true;
            }
    // A strip turned by its own arrow buttons: past the last control, the arrow that way.
    for (auto it = shown.elements.rbegin(); it != shown.elements.rend(); ++it)
        if (it->kind == pic::Element::Kind::Button && it->tapReachable && it->pager == way)
            if (eng::Button* b = buttonOf(*it)) {
                click(world_, recording_, *b);
                return true;
            }
    return false;
}

bool InputMapper::goBack(const pic::Picture& shown) {
    for (auto it = shown.elements.rbegin(); it != shown.elements.rend(); ++it)
        if (it->kind == pic::Element::Kind::Button && it->tapReachable && it->back)
            if (eng::Button* b = buttonOf(*it)) {
                click(world_, recording_, *b);
                return true;
            }
    return false;
}

void InputMapper::hover(const pic::Picture& shown, Vec2 p) {
    if (playingAdvert(world_) || stickReachable(shown)) return;
    if (own_) {
        const auto controls = own_->shown(layout_);
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i].rect.contains(p)) {
                ownFocus_ = int(i);
                focus_ = {};
                return;
            }
    }
    if (ownCovering()) return;
    const pic::Element* e = shown.tapTarget(p);
    if (!e || (e->kind != pic::Element::Kind::Button && e->kind != pic::Element::Kind::Carousel)) return;
    focus_ = e->control;
    ownFocus_ = -1;
}

void InputMapper::releaseHeld(const std::string& key) {
    // The key let go lets go of what it holds, on screen or not (then nothing is left to let go).
    auto it = keyHolds_.find(key);
    if (it == keyHolds_.end()) return;
    eng::Ref<eng::HeldButton> h = it->second;
    keyHolds_.erase(it);
    if (h) letGo(world_, recording_, *h);
}

int InputMapper::focusedControl() const {
    if (!own_ || ownFocus_ < 0) return -1;
    return static_cast<size_t>(ownFocus_) < own_->shown(layout_).size() ? ownFocus_ : -1;
}

bool InputMapper::stepOwn(int way) {
    const int i = focusedControl();
    if (i < 0) return false;
    // A button of theirs is only pressed; left and right pass over it.
    if (way != 0 && own_->shown(layout_)[size_t(i)].button) return false;
    // Left and right move a slider, and switch a box off and on; confirming toggles a box.
    own_->step(size_t(i), way);
    return true;
}

const eng::Widget* InputMapper::focused(const pic::Picture& shown) const {
    if (focusedControl() >= 0 || ownCovering()) return nullptr;
    const eng::Widget* w = focus_.get();
    if (!w) return nullptr;
    const pic::Element* e = shown.elementOf(*w);
    return e && e->tapReachable ? w : nullptr;
}

std::vector<InputMapper::Spot> InputMapper::spots(const pic::Picture& shown) const {
    std::vector<Spot> out;
    for (const pic::Element& e : shown.elements)
        if ((e.kind == pic::Element::Kind::Button || e.kind == pic::Element::Kind::Carousel) &&
            e.tapReachable && !ownCovering())
            out.push_back({&e, -1, e.rect});
    if (own_) {
        const auto controls = own_->shown(layout_);
        for (size_t i = 0; i < controls.size(); ++i)
            out.push_back({nullptr, int(i), controls[i].rect});
    }
    return out;
}

bool InputMapper::placeFocus(const pic::Picture& shown) {
    if (stickReachable(shown) || playingAdvert(world_)) { // the arrows are the stick's
        focus_ = {};
        ownFocus_ = -1;
        return false;
    }
    if (own_)
        if (const int wanted = own_->takeFocus(); wanted >= 0) { // their page changed
            ownFocus_ = wanted;
            focus_ = {};
        }
    if (focusedControl() >= 0 || focused(shown)) return true;
    ownFocus_ = -1;
    focus_ = {};
    const std::vector<Spot> all = spots(shown);
    if (all.empty()) return false;
    // The first useful control: goods to browse, else the first in reading order that does
    // something here (not greyed, not an arrow at a strip's end, not the way out).
    auto rank = [](const Spot& s) {
        if (!s.element) return 1;
        const pic::Element& e = *s.element;
        if (e.kind == pic::Element::Kind::Carousel) return 0;
        if (e.greyed) return 4;
        if (e.back) return 3;
        if (e.pager != 0) return 2;
        return 1;
    };
    const Spot* best = nullptr;
    for (const Spot& s : all) {
        if (!best || rank(s) < rank(*best)) {
            best = &s;
            continue;
        }
        if (rank(s) > rank(*best)) continue;
        // Reading order: the higher row first (tops within a few pixels are one row), then the left.
        const float dy = s.rect.max.y - best->rect.max.y;
        if (dy > 8 || (std::fabs(dy) <= 8 && s.rect.min.x < best->rect.min.x)) best = &s;
    }
    focus_ = best->element ? best->element->control : eng::Ref<eng::Widget>();
    ownFocus_ = best->control;
    return true;
}

void InputMapper::settleFocus(pic::Picture& shown) {
    seeOwn(shown);
    placeFocus(shown);
    const eng::Widget* on = focused(shown);
    for (pic::Element& e : shown.elements)
        e.focused = on && e.widget == on;
}

bool InputMapper::moveFocus(const pic::Picture& shown, Vec2 way) {
    const std::vector<Spot> all = spots(shown);
    if (all.empty()) return false;
    const int fromControl = focusedControl();
    const eng::Widget* fromWidget = focused(shown);
    if (fromControl < 0 && !fromWidget) return placeFocus(shown);
    const Spot* from = nullptr;
    for (const Spot& s : all)
        if (fromControl >= 0 ? s.control == fromControl : s.element && s.element->widget == fromWidget)
            from = &s;
    if (!from) return placeFocus(shown);
    // Spatial: the controls that lie that way (starting and ending further on); those level with
    // this one (overlapping it across the way) first, then those more that way than across it,
    // then one not greyed, then the nearest, distance along the way counting far more than
    // distance across.
    const bool upDown = way.x == 0;
    const float sign = upDown ? way.y : way.x;
    auto lo = [&](const pic::Rect& r) {
        return sign > 0 ? (upDown ? r.min.y : r.min.x) : -(upDown ? r.max.y : r.max.x);
    };
    auto hi = [&](const pic::Rect& r) {
        return sign > 0 ? (upDown ? r.max.y : r.max.x) : -(upDown ? r.min.y : r.min.x);
    };
    auto acrossLo = [&](const pic::Rect& r) { return upDown ? r.min.x : r.min.y; };
    auto acrossHi = [&](const pic::Rect& r) { return upDown ? r.max.x : r.max.y; };
    auto acrossMid = [&](const pic::Rect& r) { return upDown ? r.center().x : r.center().y; };
    const pic::Rect f = from->rect;
    const Spot* best = nullptr;
    std::tuple<bool, bool, bool, float> bestScore{true, true, true, 0};
    for (const Spot& s : all) {
        if (&s == from) continue;
        const pic::Rect& r = s.rect;
        if (!(lo(r) > lo(f) + 1 && hi(r) > hi(f) + 1)) continue;
        const bool level = std::min(acrossHi(r), acrossHi(f)) - std::max(acrossLo(r), acrossLo(f)) > 0;
        const float along = std::max(0.0f, lo(r) - hi(f)), across = acrossMid(r) - acrossMid(f);
        const bool greyed = s.element && s.element->greyed;
        const float ahead =
            (sign > 0 ? 1 : -1) * (upDown ? r.center().y - f.center().y : r.center().x - f.center().x);
        const bool inCone = level || std::fabs(across) <= ahead;
        const std::tuple<bool, bool, bool, float> score{!level, !inCone, greyed,
                                                        13 * along * along + across * across};
        if (!best || score < bestScore) best = &s, bestScore = score;
    }
    if (!best) return false;
    focus_ = best->element ? best->element->control : eng::Ref<eng::Widget>();
    ownFocus_ = best->control;
    return true;
}

bool InputMapper::confirmFocus(const pic::Picture& shown) {
    if (!focused(shown)) return false;
    auto* b = dynamic_cast<eng::Button*>(focus_.get());
    if (!b) return false;
    click(world_, recording_, *b);
    return true;
}

void InputMapper::padButton(const pic::Picture& shown, const std::string& button, bool down) {
    seeOwn(shown);
    if (down) padInUse_ = true;
    if (button == "start") { // pauses and resumes in play as the pause's key does; Escape elsewhere
        const std::string pause = shown.levelPause || shown.paused ? keys_->keyOf("pause") : "Escape";
        if (down)
            keyDown(shown, pause);
        else
            keyUp(shown, pause);
        return;
    }
    // In play: the action's own key, held as long as the button is.
    for (const pic::Action& a : pic::actions()) {
        std::string pad = a.pad;
        std::transform(pad.begin(), pad.end(), pad.begin(), [](unsigned char c) { return std::tolower(c); });
        if (pad.empty() || pad != button) continue;
        const std::string key = keys_->keyOf(a.name);
        // Let go even where its button is hidden now: what it pressed is let go with it.
        if (!down && held_.count(key)) return keyUp(shown, key);
        if (!actionReachable(shown, a.name)) continue;
        if (down) keyDown(shown, key);
        return;
    }
    if (!down) return;
    // In a menu: the pad moves a focus, A confirms (or moves a dialogue on), B goes back.
    const MenuCommand command = pic::menuCommandOfPad(button);
    const Vec2 way = pic::wayOf(command);
    if (way.x != 0 || way.y != 0) {
        if (!stickReachable(shown)) navigate(shown, way);
    } else if (command == MenuCommand::Confirm) {
        if (!stepOwn(0) && !confirmFocus(shown)) {
            if (playingAdvert(world_) || shown.dialogue)
                keyDown(shown, "Space"), keyUp(shown, "Space");
            else if (placeFocus(shown))
                confirmFocus(shown);
        }
    } else if (command == MenuCommand::Back) {
        keyDown(shown, "Escape");
        keyUp(shown, "Escape");
    }
}

bool InputMapper::clickKeyed(const pic::Picture& shown, const std::string& key) {
    // The picture says which one button a key reaches: only one the player can reach (a hidden
    // pause button leaves "Escape" to the resume button that now shows), the top layer first.
    const pic::Element* e = shown.keyTarget(key);
    if (!e) return false;
    if (eng::Button* b = buttonOf(*e)) pressByKey(key, *b);
    return true;
}

void InputMapper::keyUp(const pic::Picture& shown, const std::string& key) {
    seeOwn(shown);
    world_.input().keysHeld.erase(key);
    if (held_.erase(key) > 0) releaseHeld(key);
}

void InputMapper::releaseAll(const pic::Picture& shown) {
    seeOwn(shown);
    std::vector<int> ids;
    for (auto& [id, _] : grabs_)
        ids.push_back(id);
    for (int id : ids)
        release(shown, id, grabs_[id].start, true);
    const std::set<std::string> keys = held_;
    for (const auto& k : keys)
        keyUp(shown, k);
}

void InputMapper::pauseWhileAway(const pic::Picture& shown) {
    releaseAll(shown);
    // The same press a tap on it gives.
    click(world_, recording_, *const_cast<eng::Button*>(shown.levelPause));
}

Vec2 InputMapper::keyStick() const {
    // Each way counts once, however many of its keys are held.
    Vec2 k;
    for (const Vec2 way : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        for (const pic::StickBinding& b : keys_->stickBindings())
            if (b.way.x == way.x && b.way.y == way.y && held_.count(b.key)) {
                k = k + way;
                break;
            }
    if (k.x == 0 && k.y == 0 && pad_.length() > 0.2f) k = pad_;
    float len = k.length();
    return len > 1 ? k * (1 / len) : k;
}

void InputMapper::beforeFrame(const pic::Picture& shown) {
    seeOwn(shown);
    for (auto [id, end] : endsDue_)
        for (auto& t : world_.input().touches)
            if (t.fingerId == id) t.phase = end;
    endsDue_ = std::move(endsNextFrame_);
    endsNextFrame_.clear();

    if (!world_.hasScene()) return;
    if ((away_ || layout_.portrait()) && shown.levelPause) return pauseWhileAway(shown);
    placeFocus(shown);
    for (auto& [_, g] : grabs_)
        if (g.kind == Grab::Stick && g.widget) return; // a thumb on the stick wins over keys
    Vec2 k = keyStick();
    const bool tilted = pad_.length() > 0.6f;
    const bool tiltStarts = tilted && !padTilted_;
    padTilted_ = tilted;
    // Whether the stick is on screen and reachable, from one picture, built only when asked.
    bool stickReachable = false;
    if (tiltStarts || k.x != 0 || k.y != 0) {
        auto* stick = world_.scene().findComponent<eng::Joystick>();
        const pic::Element* onScreen = stick ? shown.elementOf(*stick) : nullptr;
        stickReachable = onScreen && onScreen->tapReachable;
    }
    // With no stick on screen a firm tilt of the pad's stick moves the focus, once per tilt.
    if (tiltStarts && !stickReachable) {
        const Vec2 way = std::fabs(pad_.x) > std::fabs(pad_.y) ? Vec2{pad_.x > 0 ? 1.0f : -1.0f, 0}
                                                               : Vec2{0, pad_.y > 0 ? 1.0f : -1.0f};
        navigate(shown, way);
    }
    // Keys move the stick only while it is on screen and reachable, as a thumb would.
    if (!stickReachable) k = {};
    bool pushed = k.x != 0 || k.y != 0;
    if (!pushed && !keysMovedStick_) return;
    player(world_, recording_).stick(k.x, k.y);
    keysMovedStick_ = pushed;
}

std::optional<Vec2> InputMapper::stickOrigin(const eng::Joystick& stick) const {
    for (auto& [_, g] : grabs_)
        if (g.kind == Grab::Stick && g.widget.get() == &stick) return g.origin;
    return std::nullopt;
}

bool InputMapper::isHeld(const eng::Button& button) const {
    for (auto& [_, g] : grabs_)
        if (g.kind == Grab::Press && g.widget.get() == &button) return true;
    // A key holding it down (the guard's) lights it as a finger does.
    for (auto& [_, h] : keyHolds_)
        if (h && &h->gameObject() == &button.gameObject()) return true;
    return false;
}

} // namespace fe
