#include "engine/content/PlayerInput.h"

#include <algorithm>
#include <fstream>

#include "engine/content/JsonCheck.h"
#include "engine/content/StateDump.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/ui/Button.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Joystick.h"

namespace eng {

namespace {
const char* kindName(PlayerAction::Kind k) {
    switch (k) {
    case PlayerAction::Kind::Stick:
        return "stick";
    case PlayerAction::Kind::Press:
        return "press";
    case PlayerAction::Kind::Advance:
        return "advance";
    case PlayerAction::Kind::Key:
        return "key";
    case PlayerAction::Kind::Advert:
        return "advert";
    case PlayerAction::Kind::Load:
        return "load";
    case PlayerAction::Kind::Hold:
        return "hold";
    case PlayerAction::Kind::LetGo:
        return "letGo";
    }
    return "";
}
bool kindOf(const std::string& s, PlayerAction::Kind& k) {
    for (auto c : {PlayerAction::Kind::Stick, PlayerAction::Kind::Press, PlayerAction::Kind::Advance,
                   PlayerAction::Kind::Key, PlayerAction::Kind::Advert, PlayerAction::Kind::Load,
                   PlayerAction::Kind::Hold, PlayerAction::Kind::LetGo})
        if (s == kindName(c)) return k = c, true;
    return false;
}
} // namespace

// Call this only once the action has succeeded. Without a recording it does nothing.
void PlayerInput::keep(PlayerAction::Kind kind, const std::string& target, float x, float y) {
    if (recording_) recording_->push_back({uint64_t(world_.time().frameCount), kind, target, x, y});
}

bool PlayerInput::stick(float h, float v) {
    if (!world_.hasScene()) return false;
    Joystick* j = world_.scene().findComponent<Joystick>();
    // Only a release to (0, 0) may fall back to a stick the normal search did not return;
    // otherwise a stick hidden while tilted would keep its last tilt.
    if (!j && h == 0 && v == 0) {
        // Letting go works on a stick that has just been hidden too (a dialogue began).
        for (auto& o : world_.scene().objects())
            if (auto* hidden = o->getComponent<Joystick>(); hidden && !o->isDestroyed()) {
                j = hidden;
                break;
            }
    }
    if (!j) return false;
    // A caller may send the stick's position every frame; only changes reach the recording.
    // Holding (0, 1) for 100 frames keeps one action.
    if (j->rawHorizontal() == h && j->rawVertical() == v) return true; // nothing new to keep
    j->setInput(h, v);
    keep(PlayerAction::Kind::Stick, "", h, v);
    return true;
}

bool PlayerInput::press(const std::string& path, std::string* error) {
    GameObject* o = world_.hasScene() ? world_.scene().find(path) : nullptr;
    // A missing object, an inactive one and one without a button all end in the same message.
    Button* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
    if (!b) {
        if (error) *error = "no active button '" + path + "'";
        return false;
    }
    // A refused click leaves its message to the button and is not recorded, so a replay does not
    // repeat it.
    if (!b->click(error)) return false;
    keep(PlayerAction::Kind::Press, path);
    return true;
}

namespace {
HeldButton* heldButtonAt(World& w, const std::string& path, std::string* error) {
    GameObject* o = w.hasScene() ? w.scene().find(path) : nullptr;
    HeldButton* h = o ? o->getComponent<HeldButton>() : nullptr;
    if (!h && error) *error = "no button held down at '" + path + "'";
    return h;
}
} // namespace

bool PlayerInput::hold(const std::string& path, std::string* error) {
    HeldButton* h = heldButtonAt(world_, path, error);
    if (!h || !h->gameObject().activeInHierarchy() || !h->hold(error)) return false;
    keep(PlayerAction::Kind::Hold, path);
    return true;
}

bool PlayerInput::letGo(const std::string& path, std::string* error) {
    HeldButton* h = heldButtonAt(world_, path, error);
    if (!h) return false;
    h->letGo();
    keep(PlayerAction::Kind::LetGo, path);
    return true;
}

bool PlayerInput::advance(const std::string& path, std::string* error) {
    GameObject* o = world_.hasScene() ? world_.scene().find(path) : nullptr;
    Flowchart* f = o ? o->getComponent<Flowchart>() : nullptr;
    if (!f || !f->isRunning()) {
        if (error) *error = "no running dialogue at '" + path + "'";
        return false;
    }
    f->Advance();
    keep(PlayerAction::Kind::Advance, path);
    return true;
}

bool PlayerInput::tapDialogue(const std::string& path, double beganAt) {
    GameObject* o = world_.hasScene() ? world_.scene().find(path) : nullptr;
    Flowchart* f = o ? o->getComponent<Flowchart>() : nullptr;
    return f && f->takesTap(beganAt) && advance(path);
}

// Marks the key both pressed and held, where the scenario runner's "key" step marks only the
// press. Nothing here can fail, so it is recorded without a check.
void PlayerInput::key(const std::string& name) {
    world_.input().keysPressed.insert(name);
    world_.input().keysHeld.insert(name);
    keep(PlayerAction::Kind::Key, name);
}

// Fails without an advert service or when finishShow refuses. The words kept here, "complete" and
// "skip", are the ones apply turns back into `watchToEnd`.
bool PlayerInput::advert(bool watchToEnd) {
    if (!ads_ || !ads_->finishShow(watchToEnd ? AdsCompletion::Completed : AdsCompletion::Skipped))
        return false;
    keep(PlayerAction::Kind::Advert, watchToEnd ? "complete" : "skip");
    return true;
}

bool PlayerInput::failNextAdvert() {
    if (!ads_) return false;
    ads_->failNextShow();
    keep(PlayerAction::Kind::Advert, "failNext");
    return true;
}

void PlayerInput::load(const std::string& name) {
    // A quit request left from before the restart would otherwise still stand in the new run.
    world_.app().quitRequested = false;
    // Started again, the game runs: a pause held by the scene it left does not carry over. Set
    // as the new scene is built, so the old one never runs a paused frame at full speed.
    if (!restarting_) {
        // The hook is added once, on the first load, and later loads only raise the flag. The hook
        // shares ownership of the flag, so it stays valid even if this object goes first. It
        // lowers the flag on every scene load, so scene changes the game makes itself keep their
        // time scale.
        restarting_ = std::make_shared<bool>(false);
        world_.addSceneLoadHook([flag = restarting_, &w = world_](const std::string&) {
            if (*flag) w.time().timeScale = 1;
            *flag = false;
        });
    }
    *restarting_ = true;
    // The flag is raised before this call, so the hook finds it set whenever the scene arrives.
    world_.loadScene(name);
    keep(PlayerAction::Kind::Load, name);
}

bool PlayerInput::apply(const PlayerAction& a) {
    switch (a.kind) {
    case PlayerAction::Kind::Stick:
        return stick(a.x, a.y);
    case PlayerAction::Kind::Press:
        return press(a.target);
    case PlayerAction::Kind::Advance:
        return advance(a.target);
    case PlayerAction::Kind::Key:
        key(a.target);
        return true;
    case PlayerAction::Kind::Advert:
        if (a.target == "failNext") return failNextAdvert();
        return advert(a.target == "complete");
    case PlayerAction::Kind::Load:
        load(a.target);
        return true;
    case PlayerAction::Kind::Hold:
        return hold(a.target);
    case PlayerAction::Kind::LetGo:
        return letGo(a.target);
    }
    return false;
}

Json Replay::toJson() const {
    Json actionsJson = Json::array();
    for (const PlayerAction& a : actions) {
        Json j = {{"frame", a.frame}, {"kind", kindName(a.kind)}};
        if (!a.target.empty()) j["target"] = a.target;
        // The floats widen to double exactly and are printed with enough digits to read back as
        // the same floats, which an exact replay depends on.
        if (a.kind == PlayerAction::Kind::Stick) j["axes"] = Json::array({a.x, a.y});
        actionsJson.push_back(std::move(j));
    }
    return {{"scene", scene},
            {"seed", seed},
            {"fps", fps},
            {"frames", frames},
            {"actions", std::move(actionsJson)}};
}

bool Replay::fromJson(const JsonDocument& doc, Replay& out, std::string& error) {
    const Json& r = doc.root;
    JsonCheck check(doc);
    auto fail = [&](const std::string& pointer, const std::string& message) {
        check.fail(JsonCheck::Pointer(pointer), "", message);
        error = check.error();
        return false;
    };
    if (!r.is_object()) return fail("", "a replay is an object");
    if (!r.contains("scene") || !r["scene"].is_string())
        return fail("/scene", "\"scene\" needs the scene's name");
    if (!r.contains("seed") || !r["seed"].is_number_unsigned())
        return fail("/seed", "\"seed\" needs a whole number");
    if (!r.contains("fps") || !r["fps"].is_number() || r["fps"].get<double>() < 1 ||
        r["fps"].get<double>() > 1000)
        return fail("/fps", "\"fps\" needs a frame rate from 1 to 1000");
    if (!r.contains("frames") || !r["frames"].is_number_unsigned())
        return fail("/frames", "\"frames\" needs a count");
    // Bounded as scenarios are: a count of 10^18 frames would play for ever.
    if (static_cast<double>(r["frames"].get<uint64_t>()) > kMaxScriptedSeconds * r["fps"].get<double>())
        return fail("/frames", "\"frames\" covers at most four hours of game time at its \"fps\"");
    if (!r.contains("actions") || !r["actions"].is_array())
        return fail("/actions", "\"actions\" needs a list");
    Replay rep;
    rep.scene = r["scene"].get<std::string>();
    rep.seed = r["seed"].get<uint64_t>();
    rep.fps = r["fps"].get<float>();
    rep.frames = r["frames"].get<uint64_t>();
    uint64_t last = 0;
    for (size_t i = 0; i < r["actions"].size(); ++i) {
        const Json& a = r["actions"][i];
        const std::string at = "/actions/" + std::to_string(i);
        PlayerAction act;
        if (!a.is_object() || !a.contains("frame") || !a["frame"].is_number_unsigned())
            return fail(at, "action " + std::to_string(i) + " needs a \"frame\"");
        act.frame = a["frame"].get<uint64_t>();
        if (act.frame < last) return fail(at + "/frame", "actions must be in frame order");
        last = act.frame;
        if (!a.contains("kind") || !a["kind"].is_string() || !kindOf(a["kind"].get<std::string>(), act.kind))
            return fail(at, "action " + std::to_string(i) +
                                ": \"kind\" is stick, press, hold, letGo, advance, key, advert or load");
        if (act.kind == PlayerAction::Kind::Stick) {
            const Json& ax = a.value("axes", Json());
            if (!ax.is_array() || ax.size() != 2 || !ax[0].is_number() || !ax[1].is_number())
                return fail(at, "a stick action needs \"axes\": [h, v]");
            act.x = ax[0].get<float>();
            act.y = ax[1].get<float>();
        } else {
            if (!a.contains("target") || !a["target"].is_string())
                return fail(at, "action " + std::to_string(i) + " needs a \"target\"");
            act.target = a["target"].get<std::string>();
            if (act.kind == PlayerAction::Kind::Key && !isKeyName(act.target))
                return fail(at + "/target",
                            "action " + std::to_string(i) + ": no key is named " + quote(act.target));
        }
        rep.actions.push_back(std::move(act));
    }
    // Played back, frame `frames` is never reached: such an action would be dropped unseen.
    const auto past = std::find_if(rep.actions.begin(), rep.actions.end(),
                                   [&](const PlayerAction& a) { return a.frame >= rep.frames; });
    if (past != rep.actions.end()) {
        const size_t i = size_t(past - rep.actions.begin());
        return fail("/actions/" + std::to_string(i) + "/frame",
                    "action " + std::to_string(i) + " is at frame " + std::to_string(past->frame) +
                        (rep.frames == 0
                             ? ", but the replay plays no frame"
                             : ", after the replay's last frame, " + std::to_string(rep.frames - 1)));
    }
    out = std::move(rep);
    return true;
}

bool Replay::save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    out << toJson().dump(1) << "\n";
    // Closing flushes the buffer, so the test below also catches a failure in the last write, as
    // well as a file that did not open.
    out.close();
    if (!out) return error = "cannot write the replay " + path, false;
    return true;
}

bool Replay::load(const std::string& path, Replay& out, std::string& error) {
    JsonDocument doc;
    if (!loadJsonFile(path, doc, &error)) return false;
    return fromJson(doc, out, error);
}

// Due actions are applied before the step, as they were when recorded. With actions on frames 0, 0
// and 2 and a world at frame 0, two run before the first step and one before the third. Due frames
// are measured by the world's own counter, so the world must start at the count the recording
// began with.
size_t playReplay(World& world, PlayerInput& input, const Replay& replay) {
    size_t next = 0, skipped = 0;
    const float dt = 1.0f / replay.fps;
    for (uint64_t f = 0; f < replay.frames; ++f) {
        const auto frame = uint64_t(world.time().frameCount);
        while (next < replay.actions.size() && replay.actions[next].frame <= frame)
            if (!input.apply(replay.actions[next++])) ++skipped;
        world.step(dt);
    }
    return skipped;
}

// Hashes the dumped text, so any difference in the text, even in how a number is printed, normally
// changes the result.
uint64_t stateHash(World& world) {
    const std::string text = dumpState(world).dump();
    uint64_t h = 1469598103934665603ull; // FNV-1a
    // Unsigned bytes keep values above 127 from being sign-extended into the high bits; the
    // multiplication wraps at 64 bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace eng
