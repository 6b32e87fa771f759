#pragma once
// Turns the window's pointer and key events into the engine's own input paths: PlayerInput (the
// stick, button presses, dialogue taps, keys, the advert's skip: the path bots and replays use),
// Input touches as the scenario runner gives them, and the carousel's pages. It never writes
// game state any other way. Taps and keys reach only what the picture on screen says a player
// can reach, so they agree with what is drawn: each call is given that picture (the frame's,
// which the window's loop owns and builds once a frame) and only reads it. Positions come in
// window pixels with the origin top left.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "frontend/picture/Picture.h"

namespace eng {
struct PlayerAction;
class Button;
class Carousel;
class HeldButton;
class Joystick;
class Widget;
} // namespace eng

namespace fe {

enum class PointerPhase { Down, Move, Up, Cancel };

/// Controls the window draws itself beside the scene's buttons (the settings' sliders and the
/// full-screen box). The arrows' and the pad's focus passes over them as over buttons; left and
/// right move a focused slider, confirming toggles a box; a tap or a drag sets them.
class OwnControls {
  public:
    struct Control {
        pic::Rect rect; // engine pixels
        bool slider = false;
        /// Pressed alone, as a button is: left and right pass over it to the next control.
        bool button = false;
        /// What it is, for tests and the page's picture ("music", "keys.strike").
        std::string name;
    };
    virtual ~OwnControls() = default;
    /// The picture on screen, before they are asked anything about it: whether their panel is on it.
    virtual void see(const pic::Picture& /*shown*/) {}
    /// The controls on screen now; none while their panel is closed or covered.
    virtual std::vector<Control> shown(const eng::UiScreen& screen) const = 0;
    /// A slider one step up (+1) or down (-1); a box switched on (+1), off (-1) or toggled (0);
    /// a button pressed (0).
    virtual void step(size_t index, int way) = 0;
    /// A slider set from how far along it a finger is (0 to 1).
    virtual void setAt(size_t index, float along) = 0;
    /// True while their page lies over the whole screen: nothing of the scene under it answers a
    /// tap, a key or the focus.
    virtual bool covering() const { return false; }
    /// A key pressed while they are shown, before the game or anything else hears it (a key the
    /// player is giving an action); true when they took it.
    virtual bool key(const std::string& /*name*/) { return false; }
    /// Back (Escape, the pad's B) while they cover the screen.
    virtual void back() {}
    /// The control the focus is to go to, once, after their page changed; -1 for none.
    virtual int takeFocus() { return -1; }
    /// Whether keys are in use, so the controls show their keys' hints (the InputMapper says).
    bool keyHints() const { return keyHints_; }

  private:
    friend class InputMapper;
    bool keyHints_ = true;
};

class InputMapper {
  public:
    explicit InputMapper(eng::World& world) : world_(world) {}

    /// The screen the interface is laid out on (a plain size: a window with no insets); its size
    /// in pixels is also what the engine reads as its screen.
    void setScreen(const eng::UiScreen& screen);
    eng::Vec2 screen() const { return layout_.size; }
    const eng::UiScreen& layout() const { return layout_; }

    /// A mouse button or a finger; `pointer` tells fingers apart (the mouse is one pointer).
    /// `shown` is the picture on screen, as for every call below.
    void pointer(const pic::Picture& shown, PointerPhase phase, int pointer, eng::Vec2 windowPosition);
    /// A key by the engine's name ("A", "Space", "LeftArrow", "Escape", "1", ...).
    void keyDown(const pic::Picture& shown, const std::string& key, bool repeat = false);
    void keyUp(const pic::Picture& shown, const std::string& key);
    /// The window lost focus: lift every key and finger.
    void releaseAll(const pic::Picture& shown);
    /// The player has left (the window lost focus or was minimised, the page was hidden) or is
    /// back. While away, and while the screen stands upright, a running level is paused with its
    /// own pause button as soon as a tap could press it (beforeFrame): coming back finds its pause
    /// menu, never a fight that went on.
    void setAway(bool away) { away_ = away; }
    bool away() const { return away_; }
    /// A gamepad's left stick, -1..1 each way (y up); small tilts count as none. Where no stick
    /// is on screen (a menu) a firm tilt moves the focus instead.
    void setPadStick(eng::Vec2 axes) { pad_ = axes; }
    /// A gamepad button by SDL's name ("a", "b", "x", "y", "leftshoulder", "rightshoulder",
    /// "start", "dpup", ...). In play each acts as its action's key (B is the guard, held); where
    /// no action is reachable the pad moves a focus over the buttons, A confirms, B goes back.
    void padButton(const pic::Picture& shown, const std::string& button, bool down);
    /// The button (or carousel) the pad's or the arrow keys' focus is on, or null.
    const eng::Widget* focused(const pic::Picture& shown) const;
    /// Puts the focus where this picture wants it and marks it there (`Element::focused`): it
    /// stays on a control that still answers, and otherwise goes to the screen's first useful
    /// one, so a focus shows from a screen's first frame. None while the stick takes the arrows.
    void settleFocus(pic::Picture& shown);
    /// The window's own controls, which the focus and taps reach too (null: none).
    void setOwnControls(OwnControls* controls);
    /// Whether the buttons show the keys that reach them, and the own controls their hints: from
    /// the start where the machine has a keyboard, from the first key pressed where it has none,
    /// and no more once a finger touches the screen, until a key is pressed again. A phone's
    /// player sees no keys he has not got; a desktop's sees them until he plays by touch. The
    /// mouse and the pad change nothing.
    void setKeyboard(bool present) { showKeys(present); }
    bool showsKeys() const { return showsKeys_; }
    /// Whether the focus is drawn: while keys or a pad are in use (a finger needs none).
    bool showsFocus() const { return showsKeys_ || padInUse_; }
    /// The keys the fight's buttons, the pause and the stick answer to (the defaults unless set);
    /// the table must outlive the mapper.
    void setBindings(const pic::KeyBindings* keys) { keys_ = keys ? keys : &pic::KeyBindings::defaults(); }
    const pic::KeyBindings& bindings() const { return *keys_; }
    /// The own control the focus is on, or -1.
    int focusedControl() const;
    /// Call before each world step: keys drive the stick, touches that began and ended between
    /// two frames end one frame later so the game sees both phases.
    void beforeFrame(const pic::Picture& shown);
    /// Keeps every player action the window makes here too (null stops); the workbench records.
    void recordInto(std::vector<eng::PlayerAction>* actions) { recording_ = actions; }

    // What the interface draws of the input.
    /// The stick's centre while a finger holds it (it follows the thumb), in engine pixels.
    std::optional<eng::Vec2> stickOrigin(const eng::Joystick& stick) const;
    bool isHeld(const eng::Button& button) const;
    /// The buttons the number keys reach, key 1 first (null where a number is free).
    static std::vector<eng::Button*> numberedButtons(const pic::Picture& shown);

    /// Window pixels (origin top left) to engine pixels (origin bottom left).
    eng::Vec2 toEngine(eng::Vec2 window) const { return {window.x, layout_.size.y - window.y}; }

  private:
    struct Grab {
        enum Kind { None, Stick, Press, Swipe, Dialogue, Advert, Control } kind = None;
        size_t control = 0;
        eng::Ref<eng::Widget> widget;
        eng::Vec2 origin;
        eng::Vec2 start;
        double began = 0;     // the world's real time as it landed
        bool slidOff = false; // a held button's finger left it, which let it go
    };
    void press(const pic::Picture& shown, int pointer, eng::Vec2 p);
    void drag(int pointer, eng::Vec2 p);
    void release(const pic::Picture& shown, int pointer, eng::Vec2 p, bool cancelled);
    void touch(int pointer, eng::Vec2 p, PointerPhase phase);
    /// A tap or key on the running dialogue that began at `began` (the world's real time).
    void advanceDialogue(double began);
    /// Clicks the one on-screen button this key reaches: its number, or its own key ("Escape"
    /// pauses and resumes).
    bool clickKeyed(const pic::Picture& shown, const std::string& key);
    eng::Vec2 keyStick() const;
    /// Where the focus can go: the reachable buttons and carousels, then the window's own controls.
    struct Spot {
        const pic::Element* element; // null for an own control
        int control;
        pic::Rect rect;
    };
    std::vector<Spot> spots(const pic::Picture& shown) const;
    /// Keeps the focus or places it on the screen's first useful control; false where none goes.
    bool placeFocus(const pic::Picture& shown);
    /// Moves the focus to the control that lies that way; true when it moved.
    bool moveFocus(const pic::Picture& shown, eng::Vec2 way);
    /// An arrow or the d-pad in a menu: a slider or a focused carousel takes left and right, else
    /// the focus moves; with nothing that way, left and right turn the screen's pages.
    void navigate(const pic::Picture& shown, eng::Vec2 way);
    /// Turns the screen's pages that way (its carousel, or its arrow buttons); true when it did.
    bool turnPages(const pic::Picture& shown, int way);
    /// Escape where no button has it: the screen's button that leaves it.
    bool goBack(const pic::Picture& shown);
    bool confirmFocus(const pic::Picture& shown);
    void hover(const pic::Picture& shown, eng::Vec2 p);
    bool stickReachable(const pic::Picture& shown) const;
    /// A key's press of a button: held down while the key is (the guard), else a click.
    void pressByKey(const std::string& key, eng::Button& b);
    /// A key let go lets go of the button it held down.
    void releaseHeld(const std::string& key);

    void showKeys(bool on);

    eng::World& world_;
    eng::UiScreen layout_;
    bool away_ = false;
    bool showsKeys_ = true;
    bool padInUse_ = false;
    /// Presses the level's pause while the player is away or the screen upright.
    void pauseWhileAway(const pic::Picture& shown);
    std::map<int, Grab> grabs_;
    std::map<int, int> fingers_;                                           // pointer -> engine finger id
    std::vector<std::pair<int, eng::TouchPhase>> endsNextFrame_, endsDue_; // finger, Ended or Canceled
    std::set<std::string> held_;
    std::map<std::string, eng::Ref<eng::HeldButton>> keyHolds_;
    bool keysMovedStick_ = false;
    eng::Vec2 pad_;
    bool padTilted_ = false;
    eng::Ref<eng::Widget> focus_;
    OwnControls* own_ = nullptr;
    int ownFocus_ = -1;
    const pic::KeyBindings* keys_ = &pic::KeyBindings::defaults();
    /// Tells the window's own controls the picture each call is given: they show what it shows.
    void seeOwn(const pic::Picture& shown) {
        if (own_) own_->see(shown);
    }
    /// The window's own controls lie over the whole screen.
    bool ownCovering() const { return own_ && own_->covering(); }
    /// Steps or toggles the focused own control; true when one is focused.
    bool stepOwn(int way);
    std::vector<eng::PlayerAction>* recording_ = nullptr;
};

} // namespace fe
