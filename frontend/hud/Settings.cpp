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
#include <tuple>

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
    s.keys = loadKeys(file, log);
    // A window smaller than the smallest screen the layout is made for, or absurdly large, is not
    // a place to keep.
    auto w = get(kWindowWidthKey), h = get(kWindowHeightKey), x = get(kWindowXKey), y = get(kWindowYKey);
    if (w && h && *w >= 320 && *h >= 200 && *w <= 16384 && *h <= 16384)
        s.window = {x.value_or(0), y.value_or(0), *w, *h};
    return s;
}

pic::KeyBindings PlayerSettings::loadKeys(const eng::ConfigFile& file, eng::Log* log) {
    const std::string prefix = kKeyPrefix;
    std::vector<pic::KeyBindings::Wanted> wanted;
    std::vector<std::string> names; // each wanted row's member, for the messages
    for (const std::string& name : file.names()) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string problem;
        const std::optional<std::string> key = file.getText(name, &problem);
        if (!key) {
            if (log && !problem.empty()) log->error(problem);
            continue;
        }
        wanted.push_back({name.substr(prefix.size()), *key});
        names.push_back(name);
    }
    std::vector<pic::KeyBindings::Refused> refused;
    pic::KeyBindings keys = pic::KeyBindings::fromRows(wanted, &refused);
    if (log)
        for (const auto& r : refused) {
            const std::string key = "'" + eng::printable(wanted[r.index].key) + "'";
            const pic::Rebindable* row = pic::rebindable(wanted[r.index].row);
            std::string why;
            switch (r.why) {
            case pic::KeyBindings::Refusal::NoSuchRow:
                why = "no action has this name";
                break;
            case pic::KeyBindings::Refusal::NotAKey:
                why = key + " is no key the game hears";
                break;
            case pic::KeyBindings::Refusal::WindowsOwn:
                why = key + " is the window's own key";
                break;
            case pic::KeyBindings::Refusal::MenusKey:
                why = key + " is kept for the menus";
                break;
            case pic::KeyBindings::Refusal::Taken:
                why = key + " goes to " + r.holder;
                break;
            case pic::KeyBindings::Refusal::None:
                break;
            }
            log->error(file.placed(
                names[r.index], why + "; ignored" +
                                    (row ? std::string(", ") + row->name + " keeps " + keys.keyOf(row->name)
                                         : std::string())));
        }
    return keys;
}

bool PlayerSettings::save(eng::ConfigFile& file, eng::Log& log) const {
    std::vector<std::pair<std::string, eng::ConfigFile::Value>> values = {
        {kMusicKey, music},
        {kEffectsKey, effects},
        {kFullScreenKey, fullScreen ? 1 : 0},
        {kResolutionKey, resolution}};
    if (!language.empty()) values.emplace_back(kLanguageKey, language);
    // Every action's key, the defaults too: the file shows a player what can be changed.
    for (const pic::Rebindable& r : pic::rebindables())
        values.emplace_back(std::string(kKeyPrefix) + r.name, keys.keyOf(r.name));
    std::string error;
    if (file.set(values, &error)) return true;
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
/// finger's height, though its slider or switch is drawn slimmer. Four rows: the sliders, full
/// screen beside the language, then the resolution (where the platform has one) beside the keys.
struct Layout {
    float s;
    ImVec2 min, max;
    explicit Layout(const eng::UiScreen& screen) : s(pic::uiScale(screen)) {
        // Placed as the panel's widgets are, from the safe area's middle.
        const eng::Vec2 mid = (screen.safeMin() + screen.safeMax()) * 0.5f;
        const ImVec2 size{760 * s, 400 * s};
        min = {mid.x - 530 * s, screen.size.y - mid.y - 46 * s};
        max = {min.x + size.x, min.y + size.y};
    }
    float rowTop(size_t row) const {
        if (row == SettingsPanel::Resolution || row == SettingsPanel::Keys) row = 3; // the fourth row
        return min.y + (2 + 100 * float(row)) * s;
    }
    float rowHeight() const { return 96 * s; }
    /// Half the height a slider's knob or the switch is drawn at.
    float look() const { return 20 * s; }
    /// The control's part of a row, which a finger takes: a slider's track, the box's switch,
    /// the language's name beside it, the resolution's choice, the keys' beside it.
    ImVec2 controlMin(size_t row) const {
        if (row == SettingsPanel::Language) return {min.x + 540 * s, rowTop(SettingsPanel::FullScreen)};
        if (row == SettingsPanel::Keys) return {min.x + 540 * s, rowTop(row)};
        return {min.x + 190 * s, rowTop(row)};
    }
    ImVec2 controlMax(size_t row) const {
        if (row == SettingsPanel::Language)
            return {max.x - 20 * s, rowTop(SettingsPanel::FullScreen) + rowHeight()};
        if (row == SettingsPanel::Keys) return {max.x - 20 * s, rowTop(row) + rowHeight()};
        if (row == SettingsPanel::Resolution) return {min.x + 480 * s, rowTop(row) + rowHeight()};
        return {row == SettingsPanel::FullScreen ? min.x + 400 * s : max.x - 110 * s,
                rowTop(row) + rowHeight()};
    }
};

/// The keys page over the whole screen (ImGui space), on the reference screen fitted into the
/// safe area: the fight's actions and the pause in two columns, the four ways in a third, Reset
/// keys and Done under them.
struct KeysLayout {
    float s;
    ImVec2 origin; // the reference screen's top left
    explicit KeysLayout(const eng::UiScreen& screen) : s(pic::uiScale(screen)) {
        const eng::Vec2 mid = (screen.safeMin() + screen.safeMax()) * 0.5f;
        origin = {mid.x - 640 * s, screen.size.y - mid.y - 360 * s};
    }
    ImVec2 at(float x, float y) const { return {origin.x + x * s, origin.y + y * s}; }
    /// An action's button: five to a column.
    std::pair<ImVec2, ImVec2> row(size_t i) const {
        const size_t column = i < 9 ? i / 5 : 2, line = i < 9 ? i % 5 : i - 9;
        const float x = 40 + 410 * float(column), y = 136 + 92 * float(line);
        return {at(x, y), at(x + 380, y + 84)};
    }
    std::pair<ImVec2, ImVec2> reset() const { return {at(450, 604), at(830, 700)}; }
    std::pair<ImVec2, ImVec2> done() const { return {at(860, 604), at(1240, 700)}; }
};

} // namespace

size_t SettingsPanel::resetKeysControl() {
    return pic::rebindables().size();
}

bool SettingsPanel::covering() const {
    return keysOpen_ && open_;
}

std::vector<OwnControls::Control> SettingsPanel::shown(const eng::UiScreen& screen) const {
    if (!open_) return {};
    // Engine pixels run bottom up.
    auto control = [&](ImVec2 a, ImVec2 b, bool slider, bool button, std::string name) {
        return Control{
            {{a.x, screen.size.y - b.y}, {b.x, screen.size.y - a.y}}, slider, button, std::move(name)};
    };
    std::vector<Control> out;
    if (keysOpen_) {
        const KeysLayout k(screen);
        for (size_t i = 0; i < pic::rebindables().size(); ++i) {
            const auto [a, b] = k.row(i);
            out.push_back(control(a, b, false, true, std::string("keys.") + pic::rebindables()[i].name));
        }
        out.push_back(control(k.reset().first, k.reset().second, false, true, "keys.reset"));
        out.push_back(control(k.done().first, k.done().second, false, true, "keys.done"));
        return out;
    }
    const Layout l(screen);
    const char* names[] = {"music", "effects", "fullScreen", "language", "keys", "resolution"};
    for (size_t row : {Music, Effects, FullScreen, Language, Keys, Resolution}) {
        if (row == Resolution && !resolutionOffered_) break;
        out.push_back(control(l.controlMin(row), l.controlMax(row), row <= Effects, row == Keys, names[row]));
    }
    return out;
}

bool SettingsPanel::key(const std::string& name) {
    if (!covering() || waiting_ < 0) return false;
    const char* row = pic::rebindables()[size_t(waiting_)].name;
    waiting_ = -1;
    if (name == "Escape") { // the wait is over, nothing changed
        said_ = {Said::Cancelled, row, settings_.keys.keyOf(row), {}};
        return true;
    }
    std::string holder;
    switch (settings_.keys.bind(row, name, &holder)) {
    case pic::KeyBindings::Refusal::None:
        said_ = {Said::Bound, row, name, {}};
        changed();
        break;
    case pic::KeyBindings::Refusal::Taken:
        said_ = {Said::Taken, row, name, holder};
        break;
    case pic::KeyBindings::Refusal::MenusKey:
        said_ = {Said::MenusKey, row, name, {}};
        break;
    case pic::KeyBindings::Refusal::WindowsOwn:
        said_ = {Said::WindowsOwn, row, name, {}};
        break;
    case pic::KeyBindings::Refusal::NotAKey:
    case pic::KeyBindings::Refusal::NoSuchRow:
        said_ = {Said::NotAKey, row, name, {}};
        break;
    }
    return true;
}

void SettingsPanel::back() {
    if (!covering()) return;
    if (waiting_ >= 0) { // Escape is taken by key(); the pad's B and a page closing come here
        const char* row = pic::rebindables()[size_t(waiting_)].name;
        said_ = {Said::Cancelled, row, settings_.keys.keyOf(row), {}};
        waiting_ = -1;
        return;
    }
    keysOpen_ = false;
    focusWanted_ = int(Keys);
}

void SettingsPanel::changed() {
    settings_.save(file_, world_.log());
    changed_ = true;
}

void SettingsPanel::step(size_t index, int way) {
    if (covering()) { // the keys page: buttons, pressed alone
        if (way != 0) return;
        if (index < pic::rebindables().size()) {
            waiting_ = int(index);
            said_ = {Said::Waiting, pic::rebindables()[index].name, {}, {}};
        } else if (index == resetKeysControl()) {
            waiting_ = -1;
            said_ = {Said::ResetDone, {}, {}, {}};
            if (settings_.keys.allDefault()) return;
            settings_.keys.reset();
            changed();
        } else if (index == doneKeysControl()) {
            waiting_ = -1;
            back();
        }
        return;
    }
    if (index == Keys) {
        if (way != 0) return;
        keysOpen_ = true;
        waiting_ = -1;
        said_ = {};
        focusWanted_ = 0;
        return;
    }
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
                         const pic::Picture& picture, int focused) const {
    if (!picture.settingsPanel) return;
    const eng::UiScreen& screen = picture.screen;
    if (keysOpen_) return drawKeys(dl, type, words, screen, focused);
    const Layout l(screen);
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
            if (keyHints())
                text(small, keyCap(words, "F11"), l.min.x + 360 * s, top, IM_COL32(170, 170, 185, 255));
            // The language, by its own name, on a pill that a tap or Enter turns to the next.
            const ImVec2 la = l.controlMin(Language), lb = l.controlMax(Language);
            const ImVec2 pa{la.x, cy - r}, pb{lb.x, cy + r};
            text(body, words.say("settings.language"), l.min.x + 420 * s, top, ink);
            dl->AddRectFilled(pa, pb, IM_COL32(60, 62, 80, 255), r);
            dl->AddRect(pa, pb, IM_COL32(255, 255, 255, 110), r, 0, 2 * s);
            const std::string name = !words.name().empty() ? words.name() : std::string("English");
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
    {
        // The keys: the four ways' as the keyboard prints them, on a pill that opens their page.
        const float top = l.rowTop(Keys), r = l.look(), cy = top + l.rowHeight() / 2;
        const ImVec2 ka = l.controlMin(Keys), kb = l.controlMax(Keys);
        text(body, words.say("settings.keys"), l.min.x + 420 * s, top, ink);
        const ImVec2 pa{ka.x, cy - r}, pb{kb.x, cy + r};
        dl->AddRectFilled(pa, pb, IM_COL32(60, 62, 80, 255), r);
        dl->AddRect(pa, pb, IM_COL32(255, 255, 255, 110), r, 0, 2 * s);
        const char* ways[] = {"up", "left", "down", "right"};
        const float span = (pb.x - pa.x - 3 * r) / 4;
        for (size_t i = 0; i < std::size(ways); ++i) {
            const std::string cap = keyCap(words, settings_.keys.keyOf(ways[i]));
            ImFont* f = cap.size() > 1 ? small : body;
            const float w = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, cap.c_str()).x;
            text(f, cap, pa.x + r * 0.8f + span * (float(i) + 0.5f) - w / 2, top, gold);
        }
        const float ar = r * 0.45f;
        dl->AddTriangleFilled({pb.x - r - ar, cy - ar}, {pb.x - r - ar, cy + ar}, {pb.x - r + ar * 0.6f, cy},
                              ink);
        if (focused == int(Keys)) {
            const ImVec2 fa{l.min.x + 410 * s, top - 4 * s},
                fb{l.max.x - 10 * s, top + l.rowHeight() + 4 * s};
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

void SettingsPanel::drawKeys(ImDrawList* dl, const TypeSet& type, const eng::Words& words,
                             const eng::UiScreen& screen, int focused) const {
    const KeysLayout k(screen);
    const float s = k.s;
    ImFont* title = type.face(TypeSet::kHeading * s);
    ImFont* body = type.face(TypeSet::kBody * s);
    ImFont* small = type.face(TypeSet::kSmall * s);
    if (!title || !body || !small) return;
    const ImU32 gold = IM_COL32(250, 215, 120, 255), ink = IM_COL32(240, 240, 248, 255),
                grey = IM_COL32(190, 190, 205, 255), red = IM_COL32(255, 140, 120, 255);
    dl->AddRectFilled({0, 0}, {screen.size.x, screen.size.y}, IM_COL32(20, 21, 32, 255));
    auto centred = [&](ImFont* f, const std::string& t, float y, ImU32 col) {
        if (Brush::shown) Brush::shown(t);
        const float w = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, t.c_str()).x;
        dl->AddText(f, f->FontSize, {std::round(k.at(640, 0).x - w / 2), std::round(k.at(0, y).y)}, col,
                    t.c_str());
    };
    auto inBox = [&](ImFont* f, const std::string& t, ImVec2 a, ImVec2 b, float x, bool right, ImU32 col) {
        if (Brush::shown) Brush::shown(t);
        const ImVec2 size = f->CalcTextSizeA(f->FontSize, FLT_MAX, 0, t.c_str());
        const float left = right ? b.x - x - size.x : a.x + x;
        dl->AddText(f, f->FontSize, {std::round(left), std::round((a.y + b.y - size.y) / 2)}, col, t.c_str());
    };
    auto nameOf = [&](const std::string& row) { return words.say("bind." + row); };
    centred(title, words.say("settings.keys_title"), 40, gold);
    // The line under the title: what to do, or what the last key did.
    std::string line;
    ImU32 lineColour = grey;
    const Said& w = said_;
    switch (w.kind) {
    case Said::Guide:
        line = words.say("settings.keys_line");
        break;
    case Said::Waiting:
        line = words.say("settings.keys_waiting", {{"action", nameOf(w.row)}});
        lineColour = gold;
        break;
    case Said::Bound:
        line = words.say("settings.keys_bound", {{"action", nameOf(w.row)}, {"key", keyCap(words, w.key)}});
        lineColour = ink;
        break;
    case Said::Cancelled:
        line =
            words.say("settings.keys_cancelled", {{"action", nameOf(w.row)}, {"key", keyCap(words, w.key)}});
        break;
    case Said::Taken:
        line = words.say("settings.keys_taken", {{"key", keyCap(words, w.key)}, {"other", nameOf(w.other)}});
        lineColour = red;
        break;
    case Said::MenusKey:
        line = words.say("settings.keys_menus", {{"key", keyCap(words, w.key)}});
        lineColour = red;
        break;
    case Said::WindowsOwn:
        line = words.say("settings.keys_window", {{"key", keyCap(words, w.key)}});
        lineColour = red;
        break;
    case Said::NotAKey:
        line = words.say("settings.keys_unknown");
        lineColour = red;
        break;
    case Said::ResetDone:
        line = words.say("settings.keys_reset_done");
        lineColour = ink;
        break;
    }
    centred(body, line, 92, lineColour);
    auto button = [&](std::pair<ImVec2, ImVec2> box, bool isFocused, bool lit) {
        const auto [a, b] = box;
        dl->AddRectFilled(a, b, lit ? IM_COL32(90, 76, 40, 255) : IM_COL32(48, 50, 68, 255), 12 * s);
        dl->AddRect(a, b, lit ? gold : IM_COL32(255, 255, 255, 90), 12 * s, 0, 2 * s);
        if (isFocused)
            dl->AddRect({a.x - 5 * s, a.y - 5 * s}, {b.x + 5 * s, b.y + 5 * s}, IM_COL32(255, 220, 90, 255),
                        14 * s, 0, 3 * s);
    };
    const auto& rows = pic::rebindables();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto box = k.row(i);
        const bool waiting = waiting_ == int(i);
        button(box, focused == int(i), waiting);
        inBox(body, nameOf(rows[i].name), box.first, box.second, 20 * s, false, ink);
        inBox(body, keyCap(words, settings_.keys.keyOf(rows[i].name)), box.first, box.second, 20 * s, true,
              waiting ? IM_COL32(255, 255, 255, 255) : gold);
    }
    // Under the four ways: the arrows are theirs as well, whatever keys the ways have.
    const auto under = k.row(rows.size() - 1);
    inBox(small, words.say("settings.keys_arrows"), {under.first.x, under.second.y + 8 * s},
          {under.second.x, under.second.y + 48 * s}, 10 * s, false, grey);
    for (auto [box, key, index] : {std::tuple{k.reset(), "settings.keys_reset", resetKeysControl()},
                                   std::tuple{k.done(), "settings.keys_done", doneKeysControl()}}) {
        button(box, focused == int(index), false);
        const std::string t = words.say(key);
        const float tw = body->CalcTextSizeA(body->FontSize, FLT_MAX, 0, t.c_str()).x;
        inBox(body, t, box.first, box.second, (box.second.x - box.first.x - tw) / 2, false, ink);
    }
}

} // namespace fe
