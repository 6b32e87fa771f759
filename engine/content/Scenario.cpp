#include "engine/content/Scenario.h"

#include <cmath>
#include <set>

#include "engine/content/JsonCheck.h"
#include "engine/content/StateDump.h"
#include "engine/core/Input.h"
#include "engine/core/Printable.h"
#include "engine/core/ProcessValues.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/HeldButton.h"
#include "engine/ui/Joystick.h"

namespace eng {

using Pointer = Json::json_pointer;

namespace {

const std::set<std::string> kTopKeys = {"scene", "seed", "fps", "end", "store", "values", "steps", "comment"};
const std::set<std::string> kStepModifiers = {"at",    "on",   "arg",    "value",   "position", "is",
                                              "not",   "near", "within", "atLeast", "atMost",   "contains",
                                              "count", "x",    "y",      "finger",  "comment",  "began"};

// The tolerance reaches numbers inside arrays, however deeply nested: [1, 2.00005] equals [1, 2]
// within 0.0001. Objects and all other values must match exactly, and so must array lengths. A NaN
// equals nothing.
bool sameValue(const Json& a, const Json& b, double tolerance) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i], tolerance)) return false;
        return true;
    }
    return a == b;
}

// Dumped JSON keeps quotes around text, so a message tells "3" from 3.
std::string show(const Json& j) {
    return j.dump();
}

// `ok` carries the verdict; the phase returned with a false `ok` is only a filler.
TouchPhase phaseOf(const std::string& s, bool& ok) {
    ok = true;
    if (s == "began") return TouchPhase::Began;
    if (s == "moved") return TouchPhase::Moved;
    if (s == "stationary") return TouchPhase::Stationary;
    if (s == "ended") return TouchPhase::Ended;
    if (s == "cancelled" || s == "canceled") return TouchPhase::Canceled;
    ok = false;
    return TouchPhase::Began;
}

} // namespace

ScenarioRunner::ScenarioRunner(World& world) : world_(world) {
    addStepKind("wait", [](World&, const Json&, std::string&) { return true; });
    addStepKind("stick", [](World& w, const Json& s, std::string& err) {
        const Json& a = s["stick"];
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
            return err = "\"stick\" takes [horizontal, vertical]", false;
        Joystick* j = nullptr;
        if (s.contains("on")) {
            GameObject* o = w.scene().find(s["on"].get<std::string>());
            j = o ? o->getComponent<Joystick>() : nullptr;
        } else {
            j = w.scene().findComponent<Joystick>();
        }
        if (!j) return err = "no on-screen stick in the scene", false;
        j->setInput(a[0].get<float>(), a[1].get<float>());
        return true;
    });
    addStepKind("press", [](World& w, const Json& s, std::string& err) {
        if (!s["press"].is_string()) return err = "\"press\" takes a button's object path", false;
        GameObject* o = w.scene().find(s["press"].get<std::string>());
        Button* b = o ? o->getComponent<Button>() : nullptr;
        if (!b) return err = "no button '" + s["press"].get<std::string>() + "'", false;
        return b->click(&err);
    });
    // A button held down: "hold" presses it and keeps it held, "letGo" ends the press (also
    // while it is hidden, when there is nothing left to let go).
    for (const char* kind : {"hold", "letGo"})
        addStepKind(kind, [kind](World& w, const Json& s, std::string& err) {
            if (!s[kind].is_string())
                return err = std::string("\"") + kind + "\" takes a button's object path", false;
            GameObject* o = w.scene().find(s[kind].get<std::string>());
            HeldButton* h = o ? o->getComponent<HeldButton>() : nullptr;
            if (!h) return err = "no button held down at '" + s[kind].get<std::string>() + "'", false;
            if (std::string(kind) == "hold") return h->hold(&err);
            h->letGo();
            return true;
        });
    // A player's tap on a running dialogue, begun at "began" (seconds, as "at"; now when not
    // given): the dialogue decides whether it moves on (a tap too early is no error).
    addStepKind("tapDialogue", [](World& w, const Json& s, std::string& err) {
        if (!s["tapDialogue"].is_string())
            return err = "\"tapDialogue\" takes a dialogue's object path", false;
        GameObject* o = w.scene().find(s["tapDialogue"].get<std::string>());
        Flowchart* f = o ? o->getComponent<Flowchart>() : nullptr;
        if (!f) return err = "no dialogue at '" + s["tapDialogue"].get<std::string>() + "'", false;
        if (s.contains("began") && !s["began"].is_number()) return err = "\"began\" takes seconds", false;
        const double began = s.contains("began") ? s["began"].get<double>() : w.time().realtime;
        if (f->takesTap(began)) f->Advance();
        return true;
    });
    addStepKind("call", [](World& w, const Json& s, std::string& err) {
        if (!s["call"].is_string()) return err = "\"call\" takes \"Type.Operation\"", false;
        std::string op = s["call"].get<std::string>();
        int arg = s.contains("arg") && s["arg"].is_number_integer() ? s["arg"].get<int>() : 0;
        GameObject* target = nullptr;
        if (s.contains("on")) {
            target = w.scene().find(s["on"].get<std::string>());
            if (!target) return err = "no object '" + s["on"].get<std::string>() + "'", false;
        } else {
            std::string type = op.substr(0, op.find('.'));
            for (auto& o : w.scene().objects())
                if (o->activeInHierarchy() && !o->isDestroyed() && o->getComponentByName(type)) {
                    target = o.get();
                    break;
                }
            if (!target) return err = "no active object with " + type, false;
        }
        return Button::invoke(*target, op, arg, &err);
    });
    addStepKind("key", [](World& w, const Json& s, std::string& err) {
        if (!s["key"].is_string() || !isKeyName(s["key"].get<std::string>()))
            return err = "\"key\" takes a key name", false;
        w.input().keysPressed.insert(s["key"].get<std::string>());
        return true;
    });
    addStepKind("touch", [](World& w, const Json& s, std::string& err) {
        bool ok = false;
        TouchPhase phase = phaseOf(s["touch"].is_string() ? s["touch"].get<std::string>() : "", ok);
        if (!ok) return err = "\"touch\" takes began, moved, stationary, ended or cancelled", false;
        int finger = s.value("finger", 0);
        Vec2 p{s.value("x", 0.0f), s.value("y", 0.0f)};
        for (auto& t : w.input().touches)
            if (t.fingerId == finger) {
                t.phase = phase;
                t.position = p;
                return true;
            }
        w.input().touches.push_back({finger, p, phase});
        return true;
    });
    addStepKind("place", [](World& w, const Json& s, std::string& err) {
        GameObject* o = s["place"].is_string() ? w.scene().find(s["place"].get<std::string>()) : nullptr;
        if (!o) return err = "no object to place", false;
        Vec3 v;
        if (!s.contains("position") || !detail::readVec3(v, s["position"], err))
            return err = "\"place\" needs \"position\": [x, y, z]", false;
        o->setPosition(v);
        return true;
    });
    addStepKind("set", [](World& w, const Json& s, std::string& err) {
        if (!s["set"].is_string() || !s.contains("value"))
            return err = "\"set\" needs a path and a \"value\"", false;
        return writePath(w, s["set"].get<std::string>(), s["value"], err);
    });
}

std::string ScenarioRunner::where(size_t index) const {
    return printable(doc_.file) + ":" + std::to_string(doc_.lineOf(Pointer("/steps") / index)) + ": step " +
           std::to_string(index);
}

bool ScenarioRunner::load(const std::string& path, std::string& error) {
    if (!loadJsonFile(path, doc_, &error)) return false;
    // Empty text tells parse that doc_ is already filled; the file is not parsed twice.
    return parse(std::string_view(), path, error);
}

bool ScenarioRunner::parse(std::string_view text, const std::string& fileName, std::string& error) {
    if (!text.empty() && !parseJson(text, fileName, doc_, &error)) return false;
    const Json& r = doc_.root;
    JsonCheck check(doc_);
    auto bad = [&](const std::string& key, const std::string& msg) {
        check.fail(key.empty() ? Pointer() : Pointer() / key, key.empty() ? "" : "field '" + key + "'", msg);
        error = check.error();
        return false;
    };
    if (!r.is_object()) return bad("", "a scenario is an object");
    for (auto& [k, _] : r.items())
        if (!kTopKeys.count(k)) return bad(k, "unknown key");
    if (!r.contains("scene") || !r["scene"].is_string()) return bad("scene", "needs the scene's name");
    scene_ = r["scene"].get<std::string>();
    if (r.contains("seed")) {
        if (!r["seed"].is_number_unsigned()) return bad("seed", "expected a whole number");
        seed_ = r["seed"].get<uint64_t>();
    }
    if (r.contains("fps")) {
        if (!r["fps"].is_number() || r["fps"].get<double>() < 1 || r["fps"].get<double>() > 1000)
            return bad("fps", "expected 1 to 1000");
        fps_ = r["fps"].get<float>();
    }
    if (r.contains("store")) {
        if (!r["store"].is_object()) return bad("store", "expected { key: whole number }");
        for (auto& [k, v] : r["store"].items())
            if (!isStoreValue(v)) {
                check.fail(Pointer() / "store" / k, "field 'store'", "'" + k + "': " + kStoreValueRule);
                error = check.error();
                return false;
            }
        store_ = r["store"];
    }
    if (r.contains("values")) {
        if (!r["values"].is_object()) return bad("values", "expected { name: value }");
        for (auto& [k, v] : r["values"].items())
            if (!ProcessValues::instance().has(k)) return bad("values", "no process-wide value '" + k + "'");
        values_ = r["values"];
    }
    steps_.clear();
    double last = 0;
    if (r.contains("steps")) {
        if (!r["steps"].is_array()) return bad("steps", "expected a list");
        for (size_t i = 0; i < r["steps"].size(); ++i) {
            const Json& s = r["steps"][i];
            auto stepErr = [&](const std::string& msg) {
                error = where(i) + ": " + msg;
                return false;
            };
            if (!s.is_object()) return stepErr("a step is an object");
            if (!s.contains("at") || !s["at"].is_number() || s["at"].get<double>() < 0)
                return stepErr("needs \"at\": seconds from the start");
            if (s["at"].get<double>() < last) return stepErr("steps must be in time order");
            last = s["at"].get<double>();
            int kinds = 0;
            for (auto& [k, _] : s.items()) {
                if (kStepModifiers.count(k)) continue;
                if (k != "expect" && !kinds_.count(k)) return stepErr("unknown step '" + k + "'");
                ++kinds;
            }
            if (kinds != 1) return stepErr("a step does exactly one thing (stick, press, call, expect, ...)");
            if (s.contains("expect")) {
                if (!s["expect"].is_string())
                    return stepErr("\"expect\" needs a path (or \"log\", \"errors\")");
                for (const char* k : {"within", "atLeast", "atMost"})
                    if (s.contains(k) && !s[k].is_number())
                        return stepErr("\"" + std::string(k) + "\" needs a number");
                if (s.contains("count") && !s["count"].is_number_unsigned())
                    return stepErr("\"count\" needs a whole number");
                if (s.contains("contains") && !s["contains"].is_string())
                    return stepErr("\"contains\" needs a text");
                const std::string path = s["expect"].get<std::string>();
                for (const auto& [prefix, reader] : readers_) {
                    if (path.rfind(prefix, 0) != 0) continue;
                    std::string why;
                    if (reader.check && !reader.check(path.substr(prefix.size()), why)) return stepErr(why);
                    break;
                }
            }
            // A key no keyboard sends would be pressed and pass, testing nothing.
            if (s.contains("key") && (!s["key"].is_string() || !isKeyName(s["key"].get<std::string>())))
                return stepErr("\"key\" takes a key name the game can receive (A to Z, 0 to 9, Space, "
                               "Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, "
                               "LeftShift, RightShift, LeftControl, RightControl), not " +
                               (s["key"].is_string() ? quote(s["key"].get<std::string>()) : s["key"].dump()));
            if (s.contains("set") && s["set"].is_string() &&
                s["set"].get<std::string>().rfind("store.", 0) == 0 && s.contains("value") &&
                !isStoreValue(s["value"]))
                return stepErr(kStoreValueRule);
            // Moved, not copied: a large file's steps are kept once.
            steps_.push_back(std::move(doc_.root["steps"][i]));
        }
    }
    end_ = last;
    if (r.contains("end")) {
        if (!r["end"].is_number() || r["end"].get<double>() < last)
            return bad("end", "must not come before the last step");
        end_ = r["end"].get<double>();
    }
    if (end_ > kMaxScriptedSeconds) return bad("end", "a scenario lasts at most four hours of game time");
    return true;
}

bool ScenarioRunner::expect(const Json& s, size_t index, ScenarioResult& result) {
    std::string path = s["expect"].get<std::string>();
    auto fail = [&](const std::string& msg) {
        ++result.failed;
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", world_.time().realtime);
        result.failures.push_back("FAIL [" + std::string(t) + "s] " + where(index) + ": " + msg);
        return true;
    };
    if (path == "log" || path == "errors") {
        const std::string needle = s.value("contains", "");
        size_t n = 0;
        for (auto& e : world_.log().entries())
            if ((path == "log" || e.kind == LogKind::Error) && e.text.find(needle) != std::string::npos) ++n;
        bool ok;
        std::string want;
        if (s.contains("count")) {
            ok = n == s["count"].get<size_t>();
            want = std::to_string(s["count"].get<size_t>());
        } else if (path == "errors") {
            ok = n == 0;
            want = "0";
        } else {
            ok = n > 0;
            want = "at least 1";
        }
        if (!ok)
            return fail(path + " lines containing \"" + needle + "\": " + std::to_string(n) + ", expected " +
                        want);
        ++result.passed;
        return true;
    }
    Json value;
    std::string err;
    bool read = false, byReader = false;
    for (const auto& [prefix, reader] : readers_)
        if (path.rfind(prefix, 0) == 0) {
            byReader = true;
            read = reader.read(world_, path.substr(prefix.size()), value, err);
            break;
        }
    if (!byReader) read = readPath(world_, path, value, err);
    if (!read) return fail(err);
    double tol = s.contains("within") ? s["within"].get<double>() : 1e-4;
    if (s.contains("is") && !sameValue(value, s["is"], tol))
        return fail(path + " is " + show(value) + ", expected " + show(s["is"]));
    if (s.contains("not") && sameValue(value, s["not"], tol))
        return fail(path + " is " + show(value) + ", expected anything else");
    if (s.contains("near") && !sameValue(value, s["near"], s.value("within", 0.1)))
        return fail(path + " is " + show(value) + ", expected within " +
                    std::to_string(s.value("within", 0.1)) + " of " + show(s["near"]));
    if (s.contains("atLeast") &&
        !(value.is_number() && value.get<double>() >= s["atLeast"].get<double>() - 1e-9))
        return fail(path + " is " + show(value) + ", expected at least " + show(s["atLeast"]));
    if (s.contains("atMost") &&
        !(value.is_number() && value.get<double>() <= s["atMost"].get<double>() + 1e-9))
        return fail(path + " is " + show(value) + ", expected at most " + show(s["atMost"]));
    ++result.passed;
    return true;
}

// False ends the run. Only JSON exceptions are turned into an error here; others pass through to
// the caller.
bool ScenarioRunner::runStep(const Json& s, size_t index, ScenarioResult& result) {
    // A step kind that reads a field of the wrong type stops the run with the step's place.
    try {
        return runStepChecked(s, index, result);
    } catch (const Json::exception& e) {
        result.error = where(index) + ": a field has the wrong kind of value (" + e.what() + ")";
        return false;
    }
}

bool ScenarioRunner::runStepChecked(const Json& s, size_t index, ScenarioResult& result) {
    if (s.contains("expect")) return expect(s, index, result);
    for (auto& [k, _] : s.items()) {
        if (kStepModifiers.count(k)) continue;
        for (const auto& fn : beforeAction_)
            fn();
        std::string err;
        if (!kinds_[k](world_, s, err)) {
            result.error = where(index) + ": " + err;
            return false;
        }
        return true;
    }
    return true;
}

ScenarioResult ScenarioRunner::run() {
    ScenarioResult result;
    // Seeded before the scene loads, so random draws made while loading repeat as well.
    world_.random().reseed(seed_);
    // Expectations on "log" and "errors" read the entries recorded from here on.
    world_.log().setRecording(true);
    // Store and process values go in before the scene loads, so code that reads them at start-up
    // sees them.
    for (auto& [k, v] : store_.items())
        world_.store().setInt(k, v.get<int>());
    for (auto& [k, v] : values_.items()) {
        std::string err;
        if (!ProcessValues::instance().set(k, v, err)) {
            result.error = doc_.file + ": values: " + err;
            return result;
        }
    }
    std::string err;
    if (!world_.loadSceneNow(scene_, err)) {
        result.error = doc_.file + ": cannot load scene '" + scene_ + "': " + err;
        return result;
    }
    const float dt = frameTime();
    size_t next = 0;
    // Frame k starts at real time k*dt; steps due by then run before it.
    for (int64_t frame = 0;; ++frame) {
        // Multiplied from the frame number, not summed, so rounding errors do not build up. At 60
        // fps a step at 0.5 runs on frame 30, after 30 world steps.
        double now = frame * static_cast<double>(dt);
        while (next < steps_.size() && steps_[next]["at"].get<double>() <= now + 1e-9) {
            // Returns at the first step that cannot be carried out, with the counts reached so
            // far.
            if (!runStep(steps_[next], next, result)) return result;
            ++next;
        }
        // Tested after the due steps and before the world moves, so a step at the end time still
        // runs. With no steps and an end of 0 the world is not stepped at all.
        if (next >= steps_.size() && now >= end_ - 1e-9) break;
        // A game that asks to quit ends the run without an error; the remaining steps are neither
        // run nor counted.
        if (world_.app().quitRequested) break;
        world_.step(dt);
    }
    return result;
}

} // namespace eng
