#include "app/Monkey.h"

#include <cstdio>
#include <memory>
#include <set>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/picture/Picture.h"
#include "game/GameTypes.h"
#include "game/menus/ButtonsScript.h"

namespace app {

namespace {

std::unique_ptr<Runtime> startRuntime(const CommonOptions& o, uint64_t seed) {
    std::string error;
    auto rt = Runtime::create({o.dataDir, o.savePath.empty() ? ":memory:" : o.savePath, seed}, error);
    if (!rt) std::fprintf(stderr, "%s\n", error.c_str());
    return rt;
}

// Advertising failures are reported as error lines on purpose: they carry the provider's codes.
bool isAdvertFailure(const std::string& text) {
    for (int e = 0; e <= int(eng::AdsError::AlreadyShowing); ++e)
        if (text.find(std::string(eng::name(eng::AdsError(e)))) != std::string::npos) return true;
    return text.find("Advert") != std::string::npos || text.find("advert") != std::string::npos ||
           text.find("Ads") != std::string::npos;
}

} // namespace

int replayCommand(const CommonOptions& o, const std::string& file, bool quiet) {
    eng::Replay replay;
    std::string error;
    if (!eng::Replay::load(file, replay, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    auto rt = startRuntime(o, replay.seed);
    if (!rt) return 2;
    game::resetProcessValues();
    if (!quiet) rt->world.log().addSink(eng::Log::terminalSink());
    if (!rt->world.loadSceneNow(replay.scene, error)) {
        std::fprintf(stderr, "%s: cannot load scene '%s': %s\n", file.c_str(), replay.scene.c_str(),
                     error.c_str());
        return 2;
    }
    eng::PlayerInput input(rt->world, &rt->ads);
    const size_t skipped = eng::playReplay(rt->world, input, replay);
    std::printf("replayed %llu frames, %zu actions (%zu no longer applied), scene '%s'\n",
                (unsigned long long)replay.frames, replay.actions.size(), skipped,
                rt->world.sceneName().c_str());
    std::printf("state hash %016llx\n", (unsigned long long)eng::stateHash(rt->world));
    return skipped == 0 ? 0 : 1;
}

int monkeyCommand(const CommonOptions& o, const MonkeyOptions& m) {
    auto rt = startRuntime(o, m.seed);
    if (!rt) return 2;
    game::resetProcessValues();
    eng::World& world = rt->world;
    if (!m.quiet) world.log().addSink(eng::Log::terminalSink());
    std::string error;
    if (!world.loadSceneNow(m.scene, error)) {
        std::fprintf(stderr, "cannot load scene '%s': %s\n", m.scene.c_str(), error.c_str());
        return 2;
    }
    eng::Replay replay{m.scene, m.seed, 60, 0, {}};
    eng::PlayerInput input(world, &rt->ads);
    if (!m.record.empty()) input.record(&replay.actions);
    eng::Random dice(m.seed * 7919 + 1);

    std::vector<std::string> broken;
    auto breakRule = [&](const std::string& what) {
        if (broken.size() < 50)
            broken.push_back("frame " + std::to_string(world.time().frameCount) + " in '" +
                             world.sceneName() + "': " + what);
    };
    // Every error line, whether or not the log keeps entries (it keeps them only in scenarios).
    auto errors = std::make_shared<std::vector<std::string>>(); // the sink may outlive this loop
    std::vector<std::string>& errorLines = *errors;
    world.log().addSink([errors](eng::LogKind kind, std::string_view text) {
        if (kind == eng::LogKind::Error) errors->emplace_back(text);
    });
    int coins = world.store().getInt("Coin");
    int presses = 0, advances = 0, adverts = 0, loads = 0, lastLoads = world.scenesLoaded();
    double leftAt = -1; // when the monkey found itself outside the scene under test
    uint64_t frames = 0, played = 0, paused = 0;
    double nextStick = 0;
    const double endAt = m.minutes * 60;
    const float dt = 1.0f / 60.0f;

    while (world.time().realtime < endAt) {
        const double now = world.time().realtime;
        eng::Scene& scene = world.scene();
        // The stick: held for a while, then a new push or none.
        if (now >= nextStick) {
            bool rest = dice.range(0, 10) < 3;
            input.stick(rest ? 0 : dice.range(-1.0f, 1.0f), rest ? 0 : dice.range(-1.0f, 1.0f));
            nextStick = now + dice.range(0.3f, 1.5f);
        }
        // A button now and then: any one a player's tap reaches on screen (a covered one would
        // never be pressed, and pressing it keeps the soak in a pause menu it cannot leave); more
        // often while paused, so that the soak plays the scene rather than its pause menu.
        bool pressedNow = false;
        const bool stopped = world.time().timeScale == 0;
        if (dice.range(0, stopped ? 5 : 25) == 0) {
            std::vector<std::string> paths;
            const pic::Picture picture = pic::buildPicture(world, {1280, 720});
            for (const pic::Element& e : picture.elements)
                if (e.kind == pic::Element::Kind::Button && e.tapReachable && e.widget)
                    paths.push_back(e.widget->gameObject().path());
            if (!paths.empty() && input.press(paths[size_t(dice.range(0, int(paths.size())))])) {
                ++presses;
                pressedNow = true;
            }
        }
        // Dialogue taps.
        if (eng::Flowchart* f = eng::Flowchart::running(scene); f && dice.range(0, 30) == 0)
            if (input.advance(f->gameObject().path())) ++advances;
        // The advert overlay: watched, skipped, or left to run out; sometimes the next one fails.
        if (rt->ads.currentShow() && dice.range(0, 90) == 0) {
            input.advert(dice.range(0, 3) != 0);
            ++adverts;
        }
        if (dice.range(0, 3600) == 0) input.failNextAdvert();

        world.step(dt);
        ++replay.frames;
        ++frames;
        if (world.sceneName() == m.scene) ++(world.time().timeScale > 0 ? played : paused);

        // Quitting or leaving the scene: back to the scene under test, after a second elsewhere
        // (a scene that leaves by itself, such as a loading screen, would otherwise be loaded
        // again every other frame). Kept in the recording, so that the run replays.
        if (world.scenesLoaded() != lastLoads) {
            lastLoads = world.scenesLoaded();
            ++loads;
        }
        if (world.app().quitRequested) {
            input.load(m.scene);
        } else if (world.sceneName() != m.scene) {
            if (leftAt < 0) leftAt = now;
            if (now - leftAt >= 1.0) {
                input.load(m.scene);
                leftAt = -1;
            }
        } else {
            leftAt = -1;
        }

        // Invariants.
        for (auto& text : errorLines)
            if (!isAdvertFailure(text)) breakRule("error line: " + text);
        errorLines.clear();
        const int nowCoins = world.store().getInt("Coin");
        if (nowCoins != coins) {
            const int delta = nowCoins - coins;
            // Pickups and the advert reward add whole 25s; spending and the full reset need a press.
            if (delta > 0 && delta % 25 != 0) breakRule("coins rose by " + std::to_string(delta));
            if (delta < 0 && !pressedNow)
                breakRule("coins fell by " + std::to_string(-delta) + " with no press");
            coins = nowCoins;
        }
        for (auto& obj : world.scene().objects())
            if (auto* img = obj->getComponent<eng::Image>();
                img && (img->fillAmount() < 0 || img->fillAmount() > 1))
                breakRule("bar '" + obj->path() + "' filled to " + std::to_string(img->fillAmount()));
        // The level managers turn the pause signal into the time scale within the frame.
        if (world.sceneName().rfind("Lvl", 0) == 0)
            if (auto* panel = world.scene().findComponent<game::ButtonsScript>();
                panel && panel->OnPause && world.time().timeScale != 0)
                breakRule("paused with the time scale at " + std::to_string(world.time().timeScale));
    }
    // A soak that spends its time paused or elsewhere covers little of the scene it names.
    const double share = frames ? double(played) / double(frames) : 0;
    if (share < m.minPlayed)
        breakRule("played only " + std::to_string(int(share * 100)) + "% of the frames in '" + m.scene +
                  "' (at least " + std::to_string(int(m.minPlayed * 100)) + "% wanted)");
    if (!m.record.empty() && !replay.save(m.record, error)) std::fprintf(stderr, "%s\n", error.c_str());
    for (auto& b : broken)
        std::printf("BROKEN %s\n", b.c_str());
    std::printf("monkey: played %.1f%% of %llu frames in '%s', paused %.1f%%, elsewhere %.1f%%\n",
                share * 100, (unsigned long long)frames, m.scene.c_str(),
                frames ? 100.0 * double(paused) / double(frames) : 0.0,
                frames ? 100.0 * double(frames - played - paused) / double(frames) : 0.0);
    std::printf("state hash %016llx\n", (unsigned long long)eng::stateHash(world));
    std::printf(
        "monkey: %s, seed %llu, %g min of play: %d presses, %d dialogue taps, %d adverts, %d scene loads, "
        "%zu broken rules\n",
        m.scene.c_str(), (unsigned long long)m.seed, m.minutes, presses, advances, adverts, loads,
        broken.size());
    return broken.empty() ? 0 : 1;
}

} // namespace app
