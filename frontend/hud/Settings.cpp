#include "frontend/hud/Settings.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "engine/content/Words.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"
#include "frontend/hud/Brush.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/picture/Picture.h"

namespace fe {

PlayerSettings PlayerSettings::load(const eng::ConfigFile& file, eng::Log* log) {
    PlayerSettings s;
    auto get = [&](const char* key) {
        std::string problem;
        std::optional<int> v = file.get(key, &problem);
        if (!problem.empty() && log) log->error(problem);
        return v;
    };
    if (auto v = get(kMusicKey)) s.music = std::clamp(*v, 0, 100);
    if (auto v = get(kEffectsKey)) s.effects = std::clamp(*v, 0, 100);
    if (auto v = get(kFullScreenKey)) s.fullScreen = *v != 0;
    if (auto v = get(kResolutionKey)) { // the nearest choice
        s.resolution = kResolutions[0];
        for (int r : kResolutions)
            if (std::abs(r - *v) < std::abs(s.resolution - *v)) s.resolution = r;
    }
    std::string problem;
    if (auto v = file.getText(kLanguageKey, &problem); v && eng::Words::isLanguageCode(*v))
        s.language = *v;
    else if (v && log)
        log->error(file.path() + ": Language '" + eng::printable(*v) + "' is not a language's code; the " +
                   "environment's is used");
    if (!problem.empty() && log) log->error(problem);
    // A window smaller than the smallest screen the layout is made for, or absurdly large, is not
    // a place to keep.
    auto w = get(kWindowWidthKey), h = get(kWindowHeightKey), x = get(kWindowXKey), y = get(kWindowYKey);
    if (w && h && *w >= 320 && *h >= 200 && *w <= 16384 && *h <= 16384)
        s.window = {x.value_or(0), y.value_or(0), *w, *h};
    return s;
}

bool PlayerSettings::save(eng::ConfigFile& file, eng::Log& log) const {
    std::string error;
    if (file.set({{kMusicKey, music},
                  {kEffectsKey, effects},
                  {kFullScreenKey, fullScreen ? 1 : 0},
                  {kResolutionKey, resolution}},
                 &error) &&
        (language.empty() || file.set({{kLanguageKey, language}}, &error)))
        return true;
    log.error(error);
    return false;
}

bool PlayerSettings::saveWindow(eng::ConfigFile& file, eng::Log& log) const {
    std::string error;
    if (file.set({{kWindowXKey, window.x},
                  {kWindowYKey, window.y},
                  {kWindowWidthKey, window.width},
                  {kWindowHeightKey, window.height}},
                 &error))
        return true;
    log.error(error);
    return false;
}

bool PlayerSettings::moveFromSave(eng::Store& save, eng::ConfigFile& file, eng::Log& log) {
    const std::string prefix = kOldSavePrefix;
    PlayerSettings moved = load(file);
    bool any = false;
    for (const auto& [key, value] : save.all()) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        any = true;
        const std::string name = key.substr(prefix.size());
        if (file.get(name)) continue; // already moved: the file's value is the newer
        if (name == kMusicKey) moved.music = std::clamp(value, 0, 100);
        if (name == kEffectsKey) moved.effects = std::clamp(value, 0, 100);
        if (name == kFullScreenKey) moved.fullScreen = value != 0;
    }
    if (!any) return true;
    if (!moved.save(file, log)) return false;
    log.line("the settings kept in " + save.path() + " moved to " + file.path());
    return save.removeKeys(prefix);
}

std::string settingsPath() {
    return eng::userConfigDir() + "/settings.json";
}

WindowOpening openingWindow(const PlayerSettings::Place& kept, int askedWidth, int askedHeight,
                            const PlayerSettings::Place& display, float desktopScale) {
    // Brought within a share of the display's usable area, keeping the shape.
    auto within = [&](int w, int h, float share) {
        float k = 1;
        if (display.width > 0 && display.height > 0)
            k = std::min({1.0f, share * display.width / w, share * display.height / h});
        return std::pair{std::max(1, int(std::lround(w * k))), std::max(1, int(std::lround(h * k)))};
    };
    WindowOpening out;
    if (askedWidth > 0 && askedHeight > 0) {
        // Asked for: exactly that, as a test or a screenshot wants it, even past the display.
        out.place = {0, 0, askedWidth, askedHeight};
        return out;
    }
    if (kept.width > 0 && kept.height > 0) {
        auto [w, h] = within(kept.width, kept.height, 1);
        out.place = {kept.x, kept.y, w, h};
        // Kept on a display that is gone or smaller now: centred instead.
        out.centred = display.width <= 0 || kept.x < display.x || kept.y < display.y ||
                      kept.x + w > display.x + display.width || kept.y + h > display.y + display.height;
        return out;
    }
    // Nine tenths of the usable area at most, so its frame and the desktop's panels stay in sight.
    const float scale = std::clamp(desktopScale, 1.0f, 4.0f);
    auto [w, h] = within(int(std::lround(1280 * scale)), int(std::lround(720 * scale)), 0.9f);
    out.place = {0, 0, w, h};
    return out;
}

namespace {

/// The band under the other views' buttons, beside erase and back (ImGui space). Each row is a
/// finger's height, though its slider or switch is drawn slimmer.
struct Layout {
    float s;
    ImVec2 min, max;
    /// `four`: a fourth row under the others (the resolution's); the band then reaches lower,
    /// its rows a little closer, its top where it was.
    explicit Layout(const eng::UiScreen& screen, bool four = false) : s(pic::uiScale(screen)), four(four) {
        // Placed as the panel's widgets are, from the safe area's middle.
        const eng::Vec2 mid = (screen.safeMin() + screen.safeMax()) * 0.5f;
        const ImVec2 size{760 * s, (four ? 400 : 306) * s};
        min = {mid.x - 530 * s, screen.size.y - mid.y - 46 * s};
        max = {min.x + size.x, min.y + size.y};
    }
    bool four;
    float rowTop(size_t row) const {
        if (row == SettingsPanel::Resolution) row = 3; // its own row, the fourth
        return min.y + (four ? 2 + 100 * float(row) : 4 + 102 * float(row)) * s;
    }
    float rowHeight() const { return 96 * s; }
    /// Half the height a slider's knob or the switch is drawn at.
    float look() const { return 20 * s; }
    /// The control's part of a row, which a finger takes: a slider's track, the box's switch,
    /// the language's name beside it, the resolution's choice.
    ImVec2 controlMin(size_t row) const {
        if (row == SettingsPanel::Language) return {min.x + 540 * s, rowTop(SettingsPanel::FullScreen)};
        return {min.x + 190 * s, rowTop(row)};
    }
    ImVec2 controlMax(size_t row) const {
        if (row == SettingsPanel::Language)
            return {max.x - 20 * s, rowTop(SettingsPanel::FullScreen) + rowHeight()};
        if (row == SettingsPanel::Resolution) return {min.x + 480 * s, rowTop(row) + rowHeight()};
        return {row == SettingsPanel::FullScreen ? min.x + 400 * s : max.x - 110 * s,
                rowTop(row) + rowHeight()};
    }
};

bool panelOpen(eng::World& world) {
    if (!world.hasScene()) return false;
    const eng::GameObject* panel = world.scene().find("Settings");
    if (!panel || !panel->activeInHierarchy() || !panel->findChild("EraseProgress")) return false;
    // A question over the panel (erase? quit?) has the screen to itself.
    for (const char* ask : {"ResetConfirm", "QuitConfirm"})
        if (const eng::GameObject* q = world.scene().find(ask); q && q->activeInHierarchy()) return false;
    return true;
}

} // namespace

std::vector<OwnControls::Control> SettingsPanel::shown(const eng::UiScreen& screen) const {
    if (!panelOpen(world_)) return {};
    const Layout l(screen, resolutionOffered_);
    std::vector<Control> out;
    for (size_t row : {Music, Effects, FullScreen, Language, Resolution}) {
        if (row == Resolution && !resolutionOffered_) break;
        const ImVec2 a = l.controlMin(row), b = l.controlMax(row);
        // Engine pixels run bottom up.
        out.push_back({{{a.x, screen.size.y - b.y}, {b.x, screen.size.y - a.y}}, row <= Effects});
    }
    return out;
}

void SettingsPanel::changed() {
    settings_.save(file_, world_.log());
    changed_ = true;
}

void SettingsPanel::step(size_t index, int way) {
    if (index == Resolution) { // a tap or a confirm: the next choice, round again after the last
        const auto& choices = PlayerSettings::kResolutions;
        const size_t n = std::size(choices);
        size_t at = 0;
        while (at < n && choices[at] != settings_.resolution)
            ++at;
        settings_.resolution = choices[(at + (way < 0 ? n - 1 : 1)) % n];
        return changed();
    }
    if (index == Language) {
        // The next language there is, round to the first.
        const std::vector<std::string> there = eng::Words::available(world_.dataDir());
        // From the one chosen last (the words follow it a frame later), else the one shown.
        const std::string now = !settings_.language.empty() ? settings_.language
                                : world_.words()            ? world_.words()->code()
                                                            : eng::Words::kEnglish;
        const auto at = std::find(there.begin(), there.end(), now);
        const long i = at == there.end() ? 0 : at - there.begin();
        const long n = static_cast<long>(there.size());
        settings_.language = there[size_t(((i + (way < 0 ? -1 : 1)) % n + n) % n)];
        return changed();
    }
    if (index == FullScreen) {
        // Right switches it on and left off, as the knob moves; confirming toggles it.
        const bool on = way == 0 ? !settings_.fullScreen : way > 0;
        if (on == settings_.fullScreen) return;
        settings_.fullScreen = on;
        return changed();
    }
    if (index > Effects) return;
    int& v = index == Music ? settings_.music : settings_.effects;
    const int next = std::clamp((v / kStep + way) * kStep, 0, 100);
    if (next == v) return;
    v = next;
    changed();
}

void SettingsPanel::setAt(size_t index, float along) {
    if (index > Effects) return;
    int& v = index == Music ? settings_.music : settings_.effects;
    const int next = std::clamp(static_cast<int>(std::lround(along * 100)), 0, 100);
    if (next == v) return;
    v = next;
    changed();
}

void SettingsPanel::draw(ImDrawList* dl, const TypeSet& type, const eng::Words& words,
                         const eng::UiScreen& screen, int focused) const {
    if (!panelOpen(world_)) return;
    const Layout l(screen, resolutionOffered_);
    const float s = l.s;
    ImFont* body = type.face(TypeSet::kBody * s);
    ImFont* small = type.face(TypeSet::kSmall * s);
    if (!body || !small) return;
    dl->AddRectFilled(l.min, l.max, IM_COL32(30, 32, 48, 235), 14 * s);
    dl->AddRect(l.min, l.max, IM_COL32(255, 255, 255, 60), 14 * s, 0, 2 * s);
    const ImU32 gold = IM_COL32(250, 215, 120, 255), ink = IM_COL32(240, 240, 248, 255);
    auto text = [&](ImFont* f, const std::string& t, float x, float rowTop, ImU32 col) {
        if (Brush::shown) Brush::shown(t);
        const float h = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, t.c_str()).y;
        dl->AddText(f, f->FontSize, {std::round(x), std::round(rowTop + (l.rowHeight() - h) / 2)}, col,
                    t.c_str());
    };
    const char* names[] = {"settings.music", "settings.effects", "settings.full_screen"};
    for (size_t row : {Music, Effects, FullScreen}) {
        const float top = l.rowTop(row);
        const ImVec2 a = l.controlMin(row), b = l.controlMax(row);
        text(body, words.say(names[row]), l.min.x + 22 * s, top, ink);
        const bool focus = focused == int(row);
        const float r = l.look(), cy = top + l.rowHeight() / 2;
        if (row == FullScreen) {
            // A switch: its knob at the right and gold when on.
            const bool on = settings_.fullScreen;
            const ImVec2 sa{a.x, cy - r}, sb{a.x + 100 * s, cy + r};
            dl->AddRectFilled(sa, sb, on ? IM_COL32(200, 160, 60, 255) : IM_COL32(60, 62, 80, 255), r);
            dl->AddRect(sa, sb, IM_COL32(255, 255, 255, 110), r, 0, 2 * s);
            const float kx = on ? sb.x - r : sa.x + r;
            dl->AddCircleFilled({kx, cy}, r * 0.72f, ink, 24);
            text(body, words.say(on ? "settings.on" : "settings.off"), sb.x + 16 * s, top,
                 on ? gold : IM_COL32(190, 190, 205, 255));
            text(small, keyCap(words, "F11"), l.min.x + 360 * s, top, IM_COL32(170, 170, 185, 255));
            // The language, by its own name, on a pill that a tap or Enter turns to the next.
            const ImVec2 la = l.controlMin(Language), lb = l.controlMax(Language);
            const ImVec2 pa{la.x, cy - r}, pb{lb.x, cy + r};
            text(body, words.say("settings.language"), l.min.x + 420 * s, top, ink);
            dl->AddRectFilled(pa, pb, IM_COL32(60, 62, 80, 255), r);
            dl->AddRect(pa, pb, IM_COL32(255, 255, 255, 110), r, 0, 2 * s);
            const std::string name = world_.words() ? world_.words()->name() : std::string("English");
            const float w = body->CalcTextSizeA(body->FontSize, FLT_MAX, 0, name.c_str()).x;
            text(body, name, (pa.x + pb.x - w) / 2, top, gold);
            const float ay = cy, ar = r * 0.45f;
            dl->AddTriangleFilled({pb.x - r - ar, ay - ar}, {pb.x - r - ar, ay + ar},
                                  {pb.x - r + ar * 0.6f, ay}, ink);
            if (focused == int(Language)) {
                const ImVec2 fa{l.min.x + 410 * s, top - 4 * s},
                    fb{l.max.x - 10 * s, top + l.rowHeight() + 4 * s};
                dl->AddRect(fa, fb, IM_COL32(255, 220, 90, 255), 10 * s, 0, 3 * s);
            }
        } else {
            const int value = row == Music ? settings_.music : settings_.effects;
            const float th = 10 * s;
            const float x0 = a.x + r * 0.5f, x1 = b.x - r * 0.5f, kx = x0 + (x1 - x0) * value / 100.0f;
            dl->AddRectFilled({x0, cy - th / 2}, {x1, cy + th / 2}, IM_COL32(60, 62, 80, 255), th / 2);
            dl->AddRectFilled({x0, cy - th / 2}, {kx, cy + th / 2}, gold, th / 2);
            dl->AddCircleFilled({kx, cy}, r * 0.8f, ink, 24);
            dl->AddCircle({kx, cy}, r * 0.8f, IM_COL32(200, 160, 60, 255), 24, 2 * s);
            text(body, words.say("settings.percent", {{"n", std::to_string(value)}}), b.x + 16 * s, top, ink);
        }
        if (focus) {
            const float right = row == FullScreen ? l.min.x + 400 * s : l.max.x - 10 * s;
            const ImVec2 fa{l.min.x + 10 * s, top - 4 * s}, fb{right, top + l.rowHeight() + 4 * s};
            dl->AddRect(fa, fb, IM_COL32(255, 220, 90, 255), 10 * s, 0, 3 * s);
        }
    }
    if (!resolutionOffered_) return;
    // The resolution: a choice that steps on at each tap, Auto saying what it draws at once lowered.
    const float top = l.rowTop(Resolution), r = l.look(), cy = top + l.rowHeight() / 2;
    const ImVec2 ra = l.controlMin(Resolution), rb = l.controlMax(Resolution);
    text(body, words.say("settings.resolution"), l.min.x + 22 * s, top, ink);
    const ImVec2 pa{ra.x, cy - r}, pb{rb.x, cy + r};
    dl->AddRectFilled(pa, pb, IM_COL32(60, 62, 80, 255), r);
    dl->AddRect(pa, pb, IM_COL32(255, 255, 255, 110), r, 0, 2 * s);
    const std::string value =
        settings_.resolution != 0
            ? words.say("settings.percent", {{"n", std::to_string(settings_.resolution)}})
        : resolutionNow_ < 100 ? words.say("settings.auto_at", {{"n", std::to_string(resolutionNow_)}})
                               : words.say("settings.auto");
    const float w = body->CalcTextSizeA(body->FontSize, FLT_MAX, 0, value.c_str()).x;
    text(body, value, (pa.x + pb.x - w) / 2, top, gold);
    const float ar = r * 0.45f;
    dl->AddTriangleFilled({pb.x - r - ar, cy - ar}, {pb.x - r - ar, cy + ar}, {pb.x - r + ar * 0.6f, cy},
                          ink);
    if (focused == int(Resolution)) {
        const ImVec2 fa{l.min.x + 10 * s, top - 4 * s}, fb{rb.x + 10 * s, top + l.rowHeight() + 4 * s};
        dl->AddRect(fa, fb, IM_COL32(255, 220, 90, 255), 10 * s, 0, 3 * s);
    }
}

} // namespace fe
