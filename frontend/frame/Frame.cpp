#include "frontend/frame/Frame.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/content/Words.h"
#include "engine/services/Store.h"
#include "engine/ui/Image.h"
#include "frontend/frame/FrameFingerprint.h"
#include "frontend/frame/ScreenSleep.h"
#include "frontend/platform/AudioOut.h"
#include "frontend/platform/KeyNames.h"
#include "frontend/view/Mat4.h"

namespace fe {

namespace {
constexpr float kFixedFrame = 1.0f / 60;
constexpr float kLongestFrame = 0.1f; // a stall is not played as one long step
} // namespace

Frame::Frame(eng::World& world, Platform& platform, FrameOptions options)
    : world_(world), platform_(platform), options_(std::move(options)), settingsFile_(options_.settingsFile),
      settings_(loadSettings()), settingsPanel_(world, settings_, settingsFile_),
      workbench_(world, options_.edit), events_(world), input_(world), thumbnails_(options_.openScene),
      hud_(type_), drawing_(platform.contextMover()) {
    speak(chosenLanguage());
    bakeType(true);
    drawing_.run([this] { platform_.uploadType(); });
    if (platform_.audio()) cues_.emplace();
    input_.setOwnControls(&settingsPanel_);
    input_.setKeyboard(platform_.hasKeyboard());
    input_.setBindings(&settings_.keys);
    hud_.setSettingsPanel(&settingsPanel_);
    hud_.setLevelThumbnails(&thumbnails_);
    // A screenshot shows the window as asked, whatever the save says about full screen.
    if (settings_.fullScreen && options_.screenshot.empty()) setFullScreen(true);
    if (AudioOut* audio = platform_.audio())
        audio->setVolumes(settings_.music / 100.0f, settings_.effects / 100.0f);
    settingsPanel_.offerResolution(platform_.scalesResolution());
    platform_.setResolution(settings_.resolution);
    workbench_.open = options_.inspect;
    workbench_.wholeFrames = options_.fixedStep;
    if (std::string unknown; !workbench_.switchOverlays(options_.overlays, unknown)) {
        message_ = "no overlay '" + unknown +
                   "' (colliders, navmesh, agents, waypoints, frustum, labels, behind, all)";
        failed_ = true;
    }
    selectPending_ = !options_.select.empty();
    if (!options_.edit.scene.empty()) { // `rodaz edit`: the editor from the start
        std::string error;
        if (!workbench_.startEditing(options_.edit.scene, error)) {
            message_ = error;
            failed_ = true;
        } else if (!options_.edit.select.empty()) {
            workbench_.edit.select(options_.edit.select);
        }
    }
    platform_.keepAwake(false); // until a level asks
    last_ = platform_.seconds();
}

Frame::~Frame() {
    drawing_.wait();
}

Frame::Outcome Frame::run() {
    if (failed_) return Outcome::Failed;
    const double now = now_ = platform_.seconds();
    events_.clear(); // from here on: what this frame's input and steps raise
    takeInput();
    if (world_.app().quitRequested) return Outcome::Done;
    stepWorld(frameSeconds(now));
    if (world_.app().quitRequested) return Outcome::Done;
    buildPicture();
    observe();
    collectView();
    layOutInterface();
    ++framesRun_;
    const bool shot = !options_.screenshot.empty() && ++counted_ >= options_.frames;
    handOver(now, shot);
    return finish(shot);
}

// ---- take input --------------------------------------------------------------------------

void Frame::takeInput() {
    screen_.size = platform_.size();
    const Platform::Size& s = screen_.size;
    screen_.gameWidth = workbench_.gameWidth(s.width);
    screen_.gamePixelWidth = s.width > 0 ? screen_.gameWidth * s.pixelWidth / s.width : s.pixelWidth;
    input_.setScreen(
        {{static_cast<float>(screen_.gameWidth), static_cast<float>(s.height)}, s.density, s.safe});
    workbench_.edit.setView(static_cast<float>(screen_.gameWidth), static_cast<float>(s.height));
    input_.recordInto(workbench_.recorder.actions());
    // Full screen left or taken by the system itself: the settings' switch shows it as it is.
    if (const int full = platform_.fullScreenNow(); full >= 0 && (full == 1) != fullscreen_)
        settings_.fullScreen = fullscreen_ = full == 1;
    platform_.pollEvents(*this);
    input_.beforeFrame(picture_); // keys drive the stick; quick touches get their ends
}

void Frame::quit() {
    // Edits not saved are not lost to one close: the first says so, a second closes.
    if (workbench_.edit.unsaved() && !quitWarned_) {
        quitWarned_ = true;
        const std::string warning = "the edit of " + workbench_.edit.session()->sceneName() +
                                    " is not saved: Ctrl+S saves it; close again to leave it";
        std::fprintf(stderr, "rodaz: %s\n", warning.c_str());
        workbench_.edit.say(warning);
        return;
    }
    world_.app().quit();
}

void Frame::focusLost() {
    input_.releaseAll(picture_);
    workbench_.edit.releaseAll();
}

void Frame::away(bool left) {
    input_.setAway(left);
}

void Frame::pointer(PointerPhase phase, int id, eng::Vec2 at) {
    // A press on the workbench's widgets or panel is the workbench's, not a tap on the game.
    const bool overWidgets = ImGui::GetIO().WantCaptureMouse || overPanel(at.x);
    if (phase == PointerPhase::Down && overWidgets) return;
    if (workbench_.editing()) {
        workbench_.edit.pointer(phase, id, at);
        // A drag goes on over the panel, but a handle behind a widget is not the one pointed at.
        if (overWidgets) workbench_.edit.mouseLeft();
        return;
    }
    input_.pointer(picture_, phase, id, at);
}

void Frame::mouseLeft() {
    workbench_.edit.mouseLeft();
}

void Frame::mouseButton(int button, PointerPhase phase, eng::Vec2 at) {
    if (phase == PointerPhase::Down && (ImGui::GetIO().WantCaptureMouse || overPanel(at.x))) return;
    workbench_.edit.mouseButton(button, phase, at);
}

void Frame::wheel(float notches) {
    if (!ImGui::GetIO().WantCaptureMouse) workbench_.edit.wheel(notches);
}

void Frame::key(const std::string& name, bool down, bool repeat) {
    // A key pressed, the window's own too, shows there is a keyboard.
    if (down) input_.setKeyboard(true);
    if (name == "F11") { // the window's own
        if (down && !repeat) {
            setFullScreen(!fullscreen_);
            settings_.fullScreen = fullscreen_;
            settings_.save(settingsFile_, world_.log());
        }
        return;
    }
    if (name == "F1") {
        if (down && !repeat) workbench_.open = !workbench_.open;
        return;
    }
    if (name == "F5") {
        if (down && !repeat) workbench_.togglePlayFromHere();
        return;
    }
    if (workbench_.editing()) { // every key is the editor's, unless one of its fields is typed in
        if (!down || !ImGui::GetIO().WantTextInput) workbench_.edit.key(name, down, repeat);
        return;
    }
    if (windowsOwnKey(name)) return;
    if (!down) return input_.keyUp(picture_, name);
    // Keys while one of the workbench's text fields is typed in are the workbench's alone.
    if (workbench_.open && ImGui::GetIO().WantTextInput) return;
    input_.keyDown(picture_, name, repeat);
}

void Frame::padButton(const std::string& name, bool down) {
    input_.padButton(picture_, name, down);
}

void Frame::padStick(eng::Vec2 axes) {
    input_.setPadStick(axes);
}

// ---- step the world ----------------------------------------------------------------------

float Frame::frameSeconds(double now) {
    float dt = static_cast<float>(now - last_);
    last_ = now;
    if (!options_.screenshot.empty() || options_.fixedStep) dt = kFixedFrame; // the same on every machine
    return std::min(dt, kLongestFrame);
}

void Frame::stepWorld(float seconds) {
    for (float step : workbench_.steps(seconds)) {
        workbench_.recorder.beforeStep(world_);
        world_.step(step);
        workbench_.recorder.afterStep();
    }
    if ((events_.sceneLoaded() || framesRun_ == 0) && world_.hasScene()) {
        std::printf("now in scene '%s'\n", world_.sceneName().c_str());
        std::fflush(stdout);
    }
    if (keepScreenAwake(world_) != awake_) {
        awake_ = !awake_;
        platform_.keepAwake(awake_);
    }
    if (selectPending_ && world_.hasScene()) {
        selectPending_ = false;
        if (!workbench_.select(options_.select))
            std::fprintf(stderr, "no object '%s' to select\n", options_.select.c_str());
    }
}

// ---- build the picture -------------------------------------------------------------------

void Frame::buildPicture() {
    picture_ = pic::buildPicture(shown(), input_.layout(), settings_.keys);
    picture_.keys = input_.showsKeys();
    picture_.focusShown = input_.showsFocus();
    picture_.resizable = platform_.resizable();
    input_.settleFocus(picture_); // the focus shows from a screen's first frame
}

// ---- feedback and sound observe ----------------------------------------------------------

void Frame::observe() {
    feedback_.observe(events_, world_.time().time, picture_);
    AudioOut* audio = platform_.audio();
    if (!audio) return;
    events_.each<eng::SoundPlayed>(
        [&](const eng::SoundPlayed& s) { audio->play(s.clip, s.volume, s.pitch); });
    if (cues_) {
        for (const SoundCues::Heard& heard : cues_->observe(events_, picture_))
            audio->play(heard.cue, heard.voice);
        audio->setMusic(cues_->mood(), cues_->fight());
    }
}

// ---- collect the view --------------------------------------------------------------------

void Frame::collectView() {
    if (events_.sceneLoaded()) sceneView_.newScene();
    if (workbench_.editing()) sceneView_.newScene(); // each change builds the edit's objects anew
    if (shown().hasScene())
        sceneView_.collect(picture_, shown().scene(), world_.time().realtime, view_);
    else
        view_ = ViewFrame{};
    workbench_.adjustView(view_);
    const Platform::Size& s = screen_.size;
    // The same picture as the one on screen is not drawn again (a still menu sleeps), but once a
    // second it is, in case the window was covered.
    const bool always = !options_.screenshot.empty() || options_.uncapped;
    sceneFingerprint_ = always ? 0
                               : frameFingerprint(view_, nullptr, screen_.gamePixelWidth, s.pixelHeight) ^
                                     uint64_t(s.pixelWidth) * 0x9E3779B97F4A7C15ull;
    sceneChanged_ = always || sceneFingerprint_ != shownScene_ || now_ - shownAt_ > 1;
}

// ---- lay out the interface ---------------------------------------------------------------

void Frame::layOutInterface() {
    // An interface picture over the whole screen hides the view: the screen is cleared to its
    // colour instead of drawing the view and filling every pixel again over it.
    backdrop_ = workbench_.open ? nullptr : Hud::backdrop(picture_, input_.screen());
    hud_.setBackdropCleared(backdrop_ != nullptr);
    if (type_.needsRebuild(input_.screen())) { // a new screen size gets type baked for it
        drawing_.wait();
        bakeType(false);
        drawing_.run([this] { platform_.uploadType(); });
    }
    platform_.startInterfaceFrame();
    settingsPanel_.setResolutionNow(platform_.resolution());
    ImGui::NewFrame();
    if (!workbench_.editing()) hud_.draw(picture_, events_, input_, world_.time().realtime);
    if (settingsPanel_.takeChanged()) {
        if (AudioOut* audio = platform_.audio())
            audio->setVolumes(settings_.music / 100.0f, settings_.effects / 100.0f);
        if (settings_.fullScreen != fullscreen_) setFullScreen(settings_.fullScreen);
        platform_.setResolution(settings_.resolution);
        if (const std::string code = chosenLanguage(); code != words_->code()) speak(code);
    }
    workbench_.draw(view_, screen_.size.width, screen_.size.height);
    ImGui::Render();
}

// ---- hand the plan over ------------------------------------------------------------------

void Frame::handOver(double now, bool shot) {
    // A thumbnail asked for this frame: its scene opened and its view collected here, drawn
    // there; it shows from the next frame.
    int level = 0;
    if (ViewFrame thumbnail; thumbnails_.wanted() && thumbnails_.collectNext(level, thumbnail)) {
        unsigned texture = 0;
        drawing_.run([&] {
            texture = platform_.drawIntoTexture(thumbnail, LevelThumbnails::kWidth, LevelThumbnails::kHeight);
        });
        thumbnails_.made(level, texture);
    }
    const bool always = !options_.screenshot.empty() || options_.uncapped;
    const uint64_t uiFingerprint = always ? 0 : frameFingerprint(ViewFrame{}, ImGui::GetDrawData(), 0, 0);
    if (!sceneChanged_ && uiFingerprint == shownUi_ && !shot) return;
    shownScene_ = sceneFingerprint_;
    shownUi_ = uiFingerprint;
    shownAt_ = now;
    planned_ ^= 1;
    FramePlan& plan = plans_[planned_]; // the other one may still be on its way to the screen
    plan.covered = backdrop_ != nullptr;
    if (backdrop_) {
        const eng::Color c = static_cast<const eng::Image*>(backdrop_->widget)->color;
        const ImU32 u = ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, 1}); // as the interface rounds it
        plan.cover[0] = (u >> IM_COL32_R_SHIFT & 255) / 255.0f;
        plan.cover[1] = (u >> IM_COL32_G_SHIFT & 255) / 255.0f;
        plan.cover[2] = (u >> IM_COL32_B_SHIFT & 255) / 255.0f;
    } else {
        plan.width = screen_.gamePixelWidth;
        plan.height = screen_.size.pixelHeight;
        plan.viewProj = viewProjection(view_, plan.width, plan.height);
        plan.geometry.build(view_, plan.viewProj, static_cast<float>(plan.height));
    }
    plan.ui.take(*ImGui::GetDrawData());
    plan.present = !shot; // a screenshot reads the frame before it is shown
    drawing_.post([this, &plan] { platform_.draw(plan); });
}

Frame::Outcome Frame::finish(bool shot) {
    if (shot) {
        Screenshot shown;
        const Platform::Size s = screen_.size;
        drawing_.run([&] { shown = platform_.readScreen(s.pixelWidth, s.pixelHeight); });
        if (!writePng(options_.screenshot, shown)) {
            message_ = "cannot write the screenshot '" + options_.screenshot + "'";
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    if (options_.screenshot.empty() && options_.closeAfter > 0 && ++counted_ >= options_.closeAfter)
        return Outcome::Done;
    return Outcome::Going;
}

// ---- the window's own --------------------------------------------------------------------

PlayerSettings Frame::loadSettings() {
    for (const std::string& problem : settingsFile_.problems())
        world_.log().error(problem);
    if (!PlayerSettings::moveFromSave(world_.store(), settingsFile_, world_.log()))
        world_.store().keepThroughDeleteAll(PlayerSettings::kOldSavePrefix); // not moved: not erased either
    return PlayerSettings::load(settingsFile_, &world_.log());
}

std::string Frame::chosenLanguage() const {
    if (!options_.language.empty()) return options_.language;
    if (!settings_.language.empty()) return settings_.language;
    return eng::Words::fromEnvironment(world_.dataDir());
}

void Frame::speak(const std::string& code) {
    auto words = std::make_shared<eng::Words>(eng::Words::load(world_.dataDir(), code));
    for (const std::string& problem : words->problems())
        world_.log().error(problem);
    eng::Log* log = &world_.log();
    words->setTeller([log](const std::string& what) { log->error(what); });
    words->setLayout(printedKey); // a letter's key named as the keyboard prints it
    words_ = words;
    world_.setWords(words);
    hud_.setWords(words.get());
    type_.setCharacters(words->characters());
}

void Frame::bakeType(bool first) {
    const Platform::Size s = platform_.size();
    std::string typeMessage;
    if (!type_.build(*ImGui::GetIO().Fonts, {static_cast<float>(s.width), static_cast<float>(s.height)},
                     world_.dataDir(), typeMessage) &&
        first)
        for (size_t at = 0; at < typeMessage.size();) { // one line for each font passed over
            const size_t end = std::min(typeMessage.find('\n', at), typeMessage.size());
            std::fprintf(stderr, "rodaz play: %s\n", typeMessage.substr(at, end - at).c_str());
            at = end + 1;
        }
    if (!type_.missing().empty()) {
        std::string which;
        for (char32_t c : type_.missing()) {
            char u[16];
            std::snprintf(u, sizeof u, " U+%04X", static_cast<unsigned>(c));
            which += u;
        }
        world_.log().error("the face has no glyph for" + which + " that the words of '" + words_->code() +
                           "' use; a stand-in is drawn");
    }
}

void Frame::setFullScreen(bool on) {
    fullscreen_ = on;
    drawing_.wait(); // the window changes while no frame is on its way to it
    platform_.setFullScreen(on);
}

} // namespace fe
