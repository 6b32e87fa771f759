#pragma once
// The game's type: a TrueType face baked by Dear ImGui at the pixel sizes one screen needs, so
// text is drawn at its native size and never as a scaled bitmap. A ladder of sizes is baked for
// the screen's scale; large sizes (headings) come from the bold face. Baking needs no OpenGL, so
// tests lay text out headless with the same rules the window draws by.
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace fe {

/// The regular or bold face: beside the game's data ("fonts/"), else the usual font folders.
/// A file there that cannot be used (empty, cut short, not a font) is passed over, with one line
/// naming it in `skipped`. Empty when none is found.
std::string findFontFile(const std::string& dataDir, bool bold, std::vector<std::string>* skipped = nullptr);

class TypeSet {
  public:
    /// Reference pixel sizes (at a 1280 x 720 screen) of body text and headings.
    static constexpr float kBody = 22, kHeading = 36, kSmall = 16;

    /// The characters the words shown need beyond Latin-1 (a language's, Words::characters()):
    /// the next build bakes their glyphs too.
    void setCharacters(const std::vector<char32_t>& characters);
    /// Clears the atlas and bakes the ladder for a screen of this size. When no TrueType face is
    /// found the built-in face stands in. False when there is something to say: `message` holds
    /// one line for each font file passed over and one when the built-in face stands in.
    bool build(ImFontAtlas& atlas, eng::Vec2 screen, const std::string& dataDir, std::string& message);
    /// The screen's scale changed enough that the baked sizes no longer match it.
    bool needsRebuild(eng::Vec2 screen) const;
    /// The characters baked that the face itself lacks (drawn as a stand-in), after a build.
    const std::vector<char32_t>& missing() const { return missing_; }
    bool trueType() const { return trueType_; }

    /// The largest baked face no larger than `px` (the smallest when all are larger).
    ImFont* face(float px) const;

    /// Text laid out in a box: the face and size it is drawn at, the wrap width (0 for one
    /// line) and the size it takes. Steps down the ladder until it fits, on one line or, in a
    /// box tall enough, on several; wraps at the smallest face when nothing else fits.
    struct Fit {
        ImFont* font = nullptr;
        float size = 0;
        float wrap = 0;
        eng::Vec2 extent;
    };
    Fit fit(const std::string& text, float wantPx, eng::Vec2 box) const;

  private:
    struct Baked {
        float px;
        ImFont* font;
    };
    std::vector<Baked> ladder_;          // ascending
    std::vector<unsigned short> ranges_; // pairs of first and last code points, 0 at the end
    std::vector<char32_t> characters_, missing_;
    bool charactersChanged_ = false;
    float scale_ = 0;
    bool trueType_ = false;
};

} // namespace fe
