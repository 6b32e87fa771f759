#include "frontend/hud/TypeSet.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Printable.h"
#include "frontend/hud/FontCheck.h"
#include "frontend/picture/Picture.h"

namespace fe {

namespace fs = std::filesystem;

std::string findFontFile(const std::string& dataDir, bool bold, std::vector<std::string>* skipped) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<fs::path> dirs;
    if (!dataDir.empty()) dirs.push_back(fs::path(dataDir) / "fonts");
    if (const char* home = std::getenv("HOME")) dirs.push_back(fs::path(home) / ".local/share/fonts");
    for (const char* d : {"/usr/local/share/fonts", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts"})
        dirs.emplace_back(d);
    std::error_code ec;
    auto usable = [&](const fs::path& p) {
        if (!fs::is_regular_file(p, ec)) return false;
        std::string bytes;
        const std::string problem = readFontFile(p.string(), bytes);
        if (problem.empty()) return true;
        if (skipped) skipped->push_back("font '" + eng::printable(p.string()) + "' passed over: " + problem);
        return false;
    };
    for (const fs::path& d : dirs) {
        if (usable(d / file)) return (d / file).string();
        // Font folders nest by package; look one level down too.
        if (!fs::is_directory(d, ec)) continue;
        for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && usable(it->path() / file)) return (it->path() / file).string();
    }
    return {};
}

namespace {
// Reference sizes baked for every screen: the game's text sizes fall between them.
constexpr float kLadder[] = {10, 12, 14, 16, 19, 22, 26, 30, 36, 44, 54, 66};
constexpr float kBoldFrom = 30; // headings and titles
float roundedScale(eng::Vec2 screen) {
    // Steps of 0.05 keep a window being dragged from rebaking every frame.
    return std::max(0.3f, std::round(pic::uiScale(screen) * 20) / 20);
}
} // namespace

static_assert(sizeof(ImWchar) == sizeof(unsigned short), "the ranges are kept as ImGui reads them");

void TypeSet::setCharacters(const std::vector<char32_t>& characters) {
    if (characters == characters_) return;
    characters_ = characters;
    charactersChanged_ = true;
}

bool TypeSet::build(ImFontAtlas& atlas, eng::Vec2 screen, const std::string& dataDir, std::string& message) {
    atlas.Clear();
    charactersChanged_ = false;
    // Latin-1 and the language's own characters (the faces' ImWchar holds the first plane).
    ImFontGlyphRangesBuilder wanted;
    wanted.AddRanges(atlas.GetGlyphRangesDefault());
    for (char32_t c : characters_)
        if (c < 0x10000) wanted.AddChar(static_cast<ImWchar>(c));
    ImVector<ImWchar> built;
    wanted.BuildRanges(&built);
    ranges_.assign(built.begin(), built.end());
    ladder_.clear();
    scale_ = roundedScale(screen);
    std::vector<std::string> said;
    const std::string regular = findFontFile(dataDir, false, &said),
                      bold = findFontFile(dataDir, true, &said);
    // The bytes the checks passed are the ones baked; a file changed since is not read again.
    std::string regularBytes, boldBytes;
    trueType_ = !regular.empty() && readFontFile(regular, regularBytes).empty();
    const bool haveBold = !bold.empty() && readFontFile(bold, boldBytes).empty();
    float last = 0;
    for (float ref : kLadder) {
        float px = std::max(8.0f, std::round(ref * scale_));
        if (px <= last) continue;
        last = px;
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.PixelSnapH = true;
        ImFont* f = nullptr;
        if (trueType_) {
            const std::string& bytes = ref >= kBoldFrom && haveBold ? boldBytes : regularBytes;
            // The atlas frees its copy when it is cleared.
            void* copy = IM_ALLOC(bytes.size());
            std::memcpy(copy, bytes.data(), bytes.size());
            f = atlas.AddFontFromMemoryTTF(copy, static_cast<int>(bytes.size()), px, &cfg,
                                           reinterpret_cast<const ImWchar*>(ranges_.data()));
        }
        if (!f) {
            trueType_ = false;
            cfg.SizePixels = px;
            f = atlas.AddFontDefault(&cfg);
        }
        ladder_.push_back({px, f});
    }
    atlas.Build();
    missing_.clear();
    if (trueType_ && !ladder_.empty())
        for (char32_t c : characters_)
            if (c > 0x20 &&
                (c >= 0x10000 || !ladder_.front().font->FindGlyphNoFallback(static_cast<ImWchar>(c))))
                missing_.push_back(c);
    if (!trueType_)
        said.push_back(
            "no TrueType font found (install fonts-dejavu-core), so the text uses the built-in face");
    message.clear();
    for (const std::string& line : said)
        message += (message.empty() ? "" : "\n") + line;
    return said.empty();
}

bool TypeSet::needsRebuild(eng::Vec2 screen) const {
    return ladder_.empty() || charactersChanged_ || roundedScale(screen) != scale_;
}

ImFont* TypeSet::face(float px) const {
    if (ladder_.empty()) return nullptr;
    ImFont* best = ladder_.front().font;
    for (const Baked& b : ladder_)
        if (b.px <= px + 0.5f) best = b.font;
    return best;
}

TypeSet::Fit TypeSet::fit(const std::string& text, float wantPx, eng::Vec2 box) const {
    Fit f;
    if (ladder_.empty()) return f;
    auto measure = [&](const Baked& b, float wrap) {
        ImVec2 s = b.font->CalcTextSizeA(b.px, FLT_MAX, wrap, text.c_str());
        return eng::Vec2{s.x, s.y};
    };
    int i = static_cast<int>(ladder_.size()) - 1;
    while (i > 0 && ladder_[i].px > wantPx + 0.5f)
        --i;
    // The face's full line height may exceed a tight label box: a one-line fit asks the width
    // and the glyphs' height (the line less its leading).
    for (; i >= 0; --i) {
        eng::Vec2 s = measure(ladder_[i], 0);
        // Too wide for one line in a box tall enough for more: lines broken at its width.
        if (s.x > box.x && s.y * 0.85f * 2 <= box.y) {
            const eng::Vec2 w = measure(ladder_[i], box.x);
            if (w.x <= box.x && w.y * 0.85f <= box.y) return {ladder_[i].font, ladder_[i].px, box.x, w};
        }
        if ((s.x <= box.x && s.y * 0.85f <= box.y) || i == 0) {
            f = {ladder_[i].font, ladder_[i].px, 0, s};
            if (s.x <= box.x) return f;
            break;
        }
    }
    // Even the smallest face is too wide: wrap it at the box.
    f.wrap = std::max(1.0f, box.x);
    f.extent = measure(ladder_[0], f.wrap);
    return f;
}

} // namespace fe
