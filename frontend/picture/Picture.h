#pragma once
// What one frame shows, read from the world: the figures drawn, the bars with their fill, the
// effects playing, the interface elements with their rectangles and labels, and whether a tap or
// a key reaches each. The window draws only this; the input mapper lets taps and keys reach only
// what it says is reachable; scenario files expect on it ("picture:..." paths). Building one
// reads the world and never changes it, and uses no clock of its own, so the same world gives
// the same picture.
//
// To show something new (a hit flash, a damage number, a boss bar at the top of the screen), add
// a list of its own here and fill it in buildPicture from the world's state; the window then
// draws it and a scenario path can read it.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiScreen.h"
#include "frontend/picture/KeyBindings.h"

namespace eng {
class GameObject;
class Button;
class Image;
class ParticleEffect;
class TrailEffect;
class Widget;
class World;
} // namespace eng

namespace pic {

/// Screen pixels, origin bottom left like the engine's widgets.
struct Rect {
    eng::Vec2 min, max;
    bool contains(eng::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool containsRect(const Rect& r, float slack = 0.5f) const {
        return r.min.x >= min.x - slack && r.min.y >= min.y - slack && r.max.x <= max.x + slack &&
               r.max.y <= max.y + slack;
    }
    eng::Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

/// How a character is dressed, so the heroine, her friends, her foes and each boss are told
/// apart at a glance.
struct Outfit {
    enum class Kind { Heroine, Friend, Foe, Boss, Other };
    Kind kind = Kind::Other;
    eng::Color body{0.6f, 0.6f, 0.6f, 1};
    /// A soldier's banner on his back, a boss's trim.
    eng::Color banner{0, 0, 0, 0};
    bool helmet = false;
    /// The heroine's: long hair, a cloak and a gold ring on the ground under her.
    bool hair = false, cloak = false, ring = false;
    /// Shapes that tell her side from the other without their colours (red and green look alike
    /// to many): what tops the helmet, how the banner is cut, what marks the ground under him.
    enum class Crest { None, Plume, Horns };
    enum class Flag { None, Square, Pennant };
    enum class Mark { None, Dashes };
    Crest crest = Crest::None;
    Flag flag = Flag::None;
    Mark mark = Mark::None;
    /// Shoulders and chest broader than a soldier's (1), and taller (the drawn height's factor).
    float bulk = 1, size = 1;
    /// "sword", "axe", "spear", "hammer", "staff", "claws".
    std::string weapon = "sword";
    bool operator==(const Outfit&) const = default;
};

/// The outfit of a character's look (its tag).
Outfit outfitFor(const std::string& look);

/// Something standing in the world: a character, a pickup, the ground, a wall, a barrier.
struct Figure {
    enum class Shape { Character, Pickup, Ground, Wall, Barrier };
    const eng::GameObject* object = nullptr;
    Shape shape = Shape::Character;
    /// A character's look: the tag it is told apart by ("Player", "BadEnemy", "Bilu", ...); an
    /// untagged one takes the tag of the character whose animator controller it shares.
    std::string look;
    /// A character's animation state ("Walk" while it moves with no animator) and normalised time.
    std::string state;
    float stateTime = 0;
    /// Seconds of game time since the state began (0 without an animation machine).
    float timeInState = 0;
    /// The state comes from an animation machine (else the window times the walk itself).
    bool animated = false;
    /// A character's height in metres (1.8 at scale 1).
    float height = 1.8f;
    /// Where it stands (a box shape's centre) and how it is turned.
    eng::Vec3 center;
    eng::Quat rotation;
    /// Size of a box shape (ground, wall, barrier), its yaw in degrees.
    eng::Vec3 size;
    float yaw = 0;
    eng::Color color;
    /// Holding a guard up (a component's "IsBlocking", or a block state).
    bool blocking = false;
    /// A named character with a bar of its own, neither the heroine nor a soldier.
    bool boss = false;
    Outfit outfit;
};

/// A bar's fill: one over a character in the world, or one on the screen.
struct Bar {
    const eng::Image* image = nullptr;
    /// The character it floats over; null for a screen bar.
    const eng::GameObject* owner = nullptr;
    bool inWorld = false;
    /// A filled bar ("horizontal", "vertical"); a plain frame or backing otherwise.
    bool filled = false;
    float fill = 1;
    eng::Color color;
    /// Where it floats (world bars) and its size in metres.
    eng::Vec3 position;
    eng::Vec2 worldSize{1, 0.12f};
    /// Its rectangle (screen bars).
    Rect rect;
    /// What it measures when a component of its character names it: "health" ("HealthBar"),
    /// "power" ("PowerBar"); empty otherwise.
    std::string role;
    /// The colour of a small sign of its character that shows beside it (her low health, her
    /// low power): drawn within the bar's own frame, never as a bar of its own; none while hidden.
    std::optional<eng::Color> alert;
};

/// A blow the game told of: one that took health (landed) or one a raised guard met (blocked).
/// Filled by a Feedback that follows the game's events; a single picture has none.
struct Hit {
    enum class Kind { Landed, Blocked };
    const eng::GameObject* target = nullptr;
    Kind kind = Kind::Landed;
    /// Health taken, in hundredths of a full bar (what the bar lost): every blow added into it.
    float amount = 0;
    /// Each blow that landed on the one struck while its number showed, oldest first: quick
    /// blows read as one number that adds them up, and still as so many on her bar.
    struct Blow {
        float amount = 0;
        /// Game seconds since it landed.
        float age = 0;
    };
    std::vector<Blow> blows;
    /// A power strike or a boss's blow: the camera shakes.
    bool heavy = false;
    /// The blow landed on the heroine: its flash and number are her colour.
    bool onHeroine = false;
    /// The look of the one who struck her, when the game told it.
    std::string striker;
    /// Where it struck: the target's chest.
    eng::Vec3 position;
    /// Game seconds since its latest blow landed, and since its first.
    float age = 0, sinceFirst = 0;
    /// The number's ink and the outline drawn round every stroke of it: the ink reads on the
    /// outline whatever ground lies behind.
    eng::Color ink, outline;
    static constexpr float kFlashSeconds = 0.2f, kNumberSeconds = 0.9f, kRecoilSeconds = 0.18f;
    /// A blow this soon after the last one on the same figure adds to its number.
    static constexpr float kAddUpSeconds = 0.6f;
    /// Her number's ink, a foe's, and the outline of both.
    static constexpr eng::Color kHeroineInk{1, 0.36f, 0.3f, 1}, kFoeInk{1, 0.9f, 0.42f, 1},
        kOutline{0.05f, 0.03f, 0.03f, 1};
    /// 1 when it lands, 0 once the flash is over.
    float flash() const { return age < kFlashSeconds ? 1 - age / kFlashSeconds : 0; }
    float recoil() const { return age < kRecoilSeconds ? 1 - age / kRecoilSeconds : 0; }
    bool numberShown() const { return kind == Kind::Landed && age < kNumberSeconds; }
};

/// The contrast of two colours as the web's accessibility guidelines measure it: 1 (the same
/// light) to 21 (black on white). Alpha is left out.
float contrast(eng::Color a, eng::Color b);

/// How far her power strikes reach, on the ground round her: a foe whose feet stand inside
/// `radius` of `center` is in her reach, and the next power strike (fire, lightning or a plain
/// one) lands on him. Its ring is shown while she can pay for one with a foe close by.
struct Reach {
    eng::Vec3 center;
    float radius = 0;
    /// She can pay for a power strike now.
    bool ready = false;
    /// The foes in her reach now.
    std::vector<const eng::GameObject*> foes;
    /// How far the nearest foe stands outside it (0 or less: inside).
    float nearestGap = 0;
    /// A foe this near shows the ring while she is ready.
    static constexpr float kShownWithin = 4;
};

/// Fire or lightning called up: where it lands (her reach as it began) and how far through its
/// wait the effect is. Filled by a Feedback; a single picture has none.
struct PowerStrike {
    std::string kind;
    eng::Vec3 center;
    float radius = 0;
    /// Game seconds since it began, and the wait until the effect bursts.
    float age = 0, delay = 0;
    /// The foes it struck as it began, where they stand now.
    std::vector<eng::Vec3> struck;
    /// 0 as it begins, 1 as the effect bursts.
    float progress() const { return delay > 0 ? std::min(1.0f, age / delay) : 1.0f; }
    /// It stays a moment after the burst, fading.
    static constexpr float kAfterSeconds = 0.45f;
};

/// The boss she is fighting, for the plate at the top of the screen.
struct BossPlate {
    const eng::GameObject* boss = nullptr;
    std::string name;
    float fill = 1;
};

struct Effect {
    const eng::ParticleEffect* effect = nullptr;
    std::string kind;
    eng::Color color;
    eng::Vec3 position;
    /// How often it has been started: a new start restarts its sparks.
    int timesPlayed = 0;
    float duration = 0;
    /// A power move's effect started beside the heroine is drawn at her strike's point, in
    /// front of her at chest height, facing `forward`.
    bool atStrike = false;
    eng::Vec3 forward{0, 0, 1};
};

struct Trail {
    const eng::TrailEffect* trail = nullptr;
    /// The character that swings it, or null.
    const eng::GameObject* owner = nullptr;
    eng::Color color;
    /// Its own place and facing, for a trail with no figure to follow.
    eng::Vec3 position, forward;
};

/// An interface element on the screen.
struct Element {
    enum class Kind { Image, Text, Button, Stick, Carousel, View };
    const eng::Widget* widget = nullptr;
    /// The same widget for the input to drive (a tap presses it); empty once it is gone.
    eng::Ref<eng::Widget> control;
    Kind kind = Kind::Image;
    Rect rect;
    /// The viewport it shows through (drawn only inside it); the whole screen when none.
    Rect clip;
    int layer = 0;
    std::string label;
    /// A tap on it reaches it: shown, in sight (its middle on the screen and inside the
    /// scrolling view, a carousel, that holds it), answering taps (an interactable button, a
    /// stick, a carousel), no advert playing, and nothing covering it. A cover is a plain, not
    /// see-through picture on a higher layer spanning its whole rectangle (a greyed button), or
    /// the topmost panel (a plain picture whose parent holds buttons drawn on it: a menu, a death
    /// screen, a question) when the element lies outside that panel, no higher than its top
    /// layer, and either under the panel's picture or in a paused game.
    bool tapReachable = false;
    /// A key reaches it: its own key, or else its number key (1 to 9; 0 for none), never both.
    std::string key;
    int number = 0;
    bool keyReachable() const { return tapReachable && (number > 0 || !key.empty()); }
    /// A combat or refill button's action by the operation it calls ("strike", "swing",
    /// "guard", "lowerGuard", "power", "fire", "lightning", "health", "energy"); its icon.
    std::string action;
    /// Drawn greyed: a power move while her power is below its cost, a refill with none in
    /// store or with its bar full (it still answers: the game decides what a press does), a
    /// strip's arrow at its end, or a button switched off (which answers nothing).
    bool greyed = false;
    /// A refill's stock in the store; -1 for any other element.
    int count = -1;
    /// A button that turns a strip's or a carousel's pages: -1 back, +1 on, 0 for any other. An
    /// arrow that would move past the first or the last page is greyed.
    int pager = 0;
    /// A button that leaves the screen (to the main menu, "No" to a question): Escape and the
    /// pad's B reach it where no button has Escape for its own key.
    bool back = false;
    /// A button on this screen that a panel does not take, reachable or not (a greyed cover may
    /// lie over it): these are numbered, so a number stays with its button while covers come
    /// and go.
    bool present = false;
    /// Where its text sits in its box: 0 in the middle; 1 ending at `meet`, -1 starting there (a
    /// screen x). A count and its caption on one row are set against each other ("Coins 12500"),
    /// meeting between their boxes.
    int align = 0;
    float meet = 0;
    /// The keys' and the pad's focus is on it. Set by the window's input once it has seen the
    /// picture (a picture alone has none); the interface draws it.
    bool focused = false;
};

/// A combat action: the operation its button calls and its gamepad button. Its key is the
/// bindings' row of the same name (KeyBindings), lowerGuard's none.
struct Action {
    const char* name;
    const char* operation;
    const char* pad; // "A", "B", "X", "Y", "LeftShoulder", "RightShoulder", or ""
};
/// Every action of the fight's buttons; guard is held (its key raises it, releasing lowers it).
const std::vector<Action>& actions();
/// The action of a button's operation, or null.
const Action* actionOf(const std::string& operation);

/// The running dialogue's line.
struct Line {
    std::string speaker, text;
    size_t index = 0;
    /// Who speaks, for the portrait beside the line: the look whose outfit the speaker wears
    /// (her own, a side's soldiers', a boss's), empty for one who wears none of them (a hooded
    /// scout, a guide); a captain wears a plume over his side's helmet.
    std::string look;
    bool captain = false;
};

/// The portrait of a dialogue's speaker by the name the dialogue gives.
void speakerLook(const std::string& speaker, std::string& look, bool& captain);

/// The advert playing over the game.
struct AdvertShow {
    std::string placement;
    double secondsLeft = 0;
};

/// A count or a balance: digits, perhaps after an "x".
bool isCount(const std::string& label);

/// Operations of the buttons that leave a screen, for Escape and the pad's B.
bool isBackOperation(const std::string& operation);

/// The level selection's strip of pages.
struct LevelStrip {
    int page = 0, pages = 8;
};

struct Picture {
    /// The screen it was laid out for: its size, density and safe area.
    eng::UiScreen screen;
    /// Held upright: the game asks to be turned and nothing of it is reachable.
    bool portrait = false;
    /// The buttons show the keys that reach them, and the settings their keys: the player has
    /// keys in use (the window's input says; a picture alone shows them).
    bool keys = true;
    /// The keys' and the pad's focus is drawn: keys or a pad are in use (a finger needs none).
    bool focusShown = true;
    /// The window can be made wider, so the turn card says so too (a phone's page cannot).
    bool resizable = true;
    /// The scene shown.
    std::string scene;
    bool hasCamera = false;
    /// The character the camera follows from behind and above (its follow behaviour targets
    /// her), or null: the view frames the fight around her.
    const eng::GameObject* followed = nullptr;
    eng::Vec3 eye{0, 5, -10};
    eng::Quat rotation;
    float fieldOfView = 60;
    std::vector<Figure> figures;
    std::vector<Bar> bars;
    std::vector<Effect> effects;
    std::vector<Trail> trails;
    /// Shown elements in drawing order (lowest layer first); hidden ones are not listed.
    std::vector<Element> elements;
    /// The running dialogue's box takes taps beside the controls.
    bool dialogue = false;
    std::optional<Line> line;
    /// An advert covers everything: nothing of the game is reachable.
    bool advert = false;
    /// The game's clock stands (its pause menu, an advert).
    bool paused = false;
    /// The running level's pause button where a tap reaches it (or would, but for an upright
    /// screen); null on the menus, which need no pause, and while the level is paused or its
    /// play layer is hidden (a dialogue, the death screen).
    const eng::Button* levelPause = nullptr;
    std::optional<AdvertShow> advertShow;
    std::optional<LevelStrip> levelStrip;
    /// The main menu's settings panel is open with no question over it (erase? quit?): the
    /// window's own rows (the volumes, full screen, the language, the keys) are drawn on it and
    /// reached.
    bool settingsPanel = false;
    /// Blows still showing (flash, number), oldest first; and how hard the camera shakes, 0..1.
    std::vector<Hit> hits;
    float shake = 0;
    /// Coins just picked up, popping out of where they lay: one picked the moment it dropped at
    /// her feet still shows. Filled by a Feedback.
    struct CoinPop {
        eng::Vec3 where;
        int amount = 0;
        /// Game seconds since it was picked up.
        float age = 0;
        static constexpr float kSeconds = 0.9f;
    };
    std::vector<CoinPop> coins;
    /// A level's opening cinematic is playing (its skip button shows).
    bool cinematic = false;
    /// Her reach, while she is drawn with her trigger volume; and the fire or lightning on its way.
    std::optional<Reach> reach;
    std::optional<PowerStrike> strike;
    /// What her last blows took off her health bar, as stretches of it beside its fill (0..1),
    /// the latest nearest the fill; each stays a moment, so two quick blows show as two.
    struct Loss {
        float from = 0, to = 0;
        /// Game seconds since that blow.
        float age = 0;
    };
    std::vector<Loss> heroineLosses() const;
    /// The nearest boss within 14 m whose bar is drawn over him (she is fighting him); none when empty.
    BossPlate boss;
    /// The heroine's health bar and its fill; low health reddens the screen's edge.
    const Bar* heroineHealth() const;
    const Bar* heroinePower() const;
    static constexpr float kLowHealth = 0.25f;
    bool lowHealth() const {
        const Bar* h = heroineHealth();
        return h && h->fill < kLowHealth;
    }
    /// The hit showing on `o`, the latest first; null when none.
    const Hit* hitOn(const eng::GameObject& o) const;

    /// The element of a widget, or null when it is not on screen.
    const Element* elementOf(const eng::Widget& w) const;
    /// The topmost element a tap at `p` reaches, or null.
    const Element* tapTarget(eng::Vec2 p) const;
    /// The button elements the number keys reach, key 1 first.
    std::vector<const Element*> numbered() const;
    /// The element the focus is on, or null.
    const Element* focus() const;
    /// The one button a key reaches: for 1 to 9 the button of that number, for any other key the
    /// topmost reachable button that has it as its own; null when none. Taps and the window's
    /// keys go by it, so a key never reaches a button other than the one whose corner shows it.
    const Element* keyTarget(const std::string& key) const;
};

/// Builds the picture of the world's scene for `screen` (a plain size: a window with no insets).
/// The fight's buttons and the pause take their keys from `keys`. Reads only.
Picture buildPicture(eng::World& world, const eng::UiScreen& screen,
                     const KeyBindings& keys = KeyBindings::defaults());

/// Reference pixels to screen pixels, as the engine's widgets scale.
inline float uiScale(const eng::UiScreen& screen) {
    return screen.scale();
}
/// The safe area, where everything a player reads or touches lies.
inline Rect safeArea(const eng::UiScreen& screen) {
    return {screen.safeMin(), screen.safeMax()};
}

/// True for a widget drawn in the world over a character (placed away from her under her
/// object) rather than on the screen.
bool isWorldSpaceWidget(const eng::GameObject& object);

/// The outermost character that holds `o` (itself included), or null.
const eng::GameObject* characterAncestor(const eng::GameObject& o);

} // namespace pic
