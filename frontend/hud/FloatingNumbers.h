#pragma once
// Where the numbers that float up in a fight stand: a blow's loss (or BLOCK) over the one struck,
// a coin's worth over where it lay. They are set apart from one another and kept clear of what
// the HUD holds at the top of the screen (her bars, a boss's plate, the corners' buttons and
// counts): a number rising past them stops under them, so it never hides her health as it falls.
// The HUD draws them where this says, and the layout test looks at the same places.
#include <string>
#include <vector>

#include "frontend/picture/Picture.h"

namespace eng {
class Words;
}

namespace fe {

class TypeSet;

/// Where a world point lands on the screen (engine pixels), or false behind the camera.
bool toScreen(const pic::Picture& pic, eng::Vec2 screen, eng::Vec3 p, eng::Vec2& out);

/// What the numbers keep clear of, the HUD's items: her bars, a boss's plate, and the buttons,
/// the stick, the texts and the bars of the interface.
std::vector<pic::Rect> hudItems(const pic::Picture& picture);

/// A number's box with its middle at `at` (inside `safe`), moved until it overlaps none of
/// `band`: down past what lies above the safe area's middle, up past what lies below it; where
/// its column has no room, to the nearest free spot; where none is near, left where it was.
eng::Vec2 clearOf(const std::vector<pic::Rect>& band, const pic::Rect& safe, eng::Vec2 at, eng::Vec2 size);

struct FloatingNumber {
    std::string text;
    /// Its middle and the box it takes, in engine pixels.
    eng::Vec2 at, size;
    float font = 0, alpha = 1;
    eng::Color ink, outline;
    pic::Rect rect() const { return {at - size * 0.5f, at + size * 0.5f}; }
};

/// The blows' numbers: rising from the one struck, quick blows on one figure one number, set
/// apart from each other and clear of the HUD's items.
std::vector<FloatingNumber> hitNumbers(const pic::Picture& picture, const eng::Words& words,
                                       const TypeSet& type);
/// The coins' worth, each popping up from where it lay, clear of the HUD's items, of the blows'
/// numbers `hits` and of one another.
std::vector<FloatingNumber> coinNumbers(const pic::Picture& picture, const TypeSet& type,
                                        const std::vector<FloatingNumber>& hits);

} // namespace fe
