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
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class GameObject;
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
};

struct Effect {
    const eng::ParticleEffect* effect = nullptr;
    std::string kind;
    eng::Color color;
    eng::Vec3 position;
    /// How often it has been started: a new start restarts its sparks.
    int timesPlayed = 0;
    float duration = 0;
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
    enum class Kind { Image, Text, Button, Stick, Carousel };
    const eng::Widget* widget = nullptr;
    Kind kind = Kind::Image;
    Rect rect;
    int layer = 0;
    std::string label;
    /// A tap on it reaches it: shown, answering taps (an interactable button, a stick, a
    /// carousel), no advert playing, and nothing covering it. A cover is a plain, not
    /// see-through picture on a higher layer spanning its whole rectangle (a greyed button), or
    /// the topmost panel (a plain picture whose parent holds buttons drawn on it: a menu, a death
    /// screen, a question) when the element lies outside that panel, no higher than its top
    /// layer, and either under the panel's picture or in a paused game.
    bool tapReachable = false;
    /// A key reaches it: its own key, or its number key (1 to 9; 0 for none).
    std::string key;
    int number = 0;
    bool keyReachable() const { return tapReachable && (number > 0 || !key.empty()); }
};

struct Picture {
    bool hasCamera = false;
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
    /// An advert covers everything: nothing of the game is reachable.
    bool advert = false;

    /// The element of a widget, or null when it is not on screen.
    const Element* elementOf(const eng::Widget& w) const;
    /// The topmost element a tap at `p` reaches, or null.
    const Element* tapTarget(eng::Vec2 p) const;
    /// The button elements the number keys reach, key 1 first.
    std::vector<const Element*> numbered() const;
};

/// Builds the picture of the world's scene for a screen of `screen` pixels. Reads only.
Picture buildPicture(eng::World& world, eng::Vec2 screen);

/// Reference pixels to screen pixels, as the engine's widgets scale.
float uiScale(eng::Vec2 screen);

/// True for a widget drawn in the world over a character (placed away from her under her
/// object) rather than on the screen.
bool isWorldSpaceWidget(const eng::GameObject& object);

/// The outermost character that holds `o` (itself included), or null.
const eng::GameObject* characterAncestor(const eng::GameObject& o);

} // namespace pic
