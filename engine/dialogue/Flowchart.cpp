#include "engine/dialogue/Flowchart.h"

#include "engine/core/ContentName.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Printable.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Parsed once per file for the whole run.
const DialogueLoadResult& scriptFor(const std::string& path) {
    // Failed loads are kept as well, so a broken file gives the same error again without being
    // read again. Map entries do not move when others are added, so the returned reference stays
    // good.
    static std::map<std::string, DialogueLoadResult> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, loadDialogueScript(path)).first;
    return it->second;
}
} // namespace

void Flowchart::created() {
    if (loaded_) return;
    loaded_ = true;
    if (script.empty()) return;
    if (!isSafeContentName(script)) {
        log().error("Flowchart on " + quote(gameObject().path()) + ": script " + quote(script) +
                    " is not a plain name");
        return;
    }
    const DialogueLoadResult& r = scriptFor(world().dataDir() + "/dialogues/" + script + ".json");
    if (!r.ok()) {
        log().error(r.error);
        return;
    }
    runtime_ = FlowchartRuntime(*r.script);
}

std::string Flowchart::dataProblem(const std::string& dataDir) const {
    if (script.empty()) return {};
    if (!isSafeContentName(script)) return "Flowchart.script: " + quote(script) + " is not a plain name";
    const DialogueLoadResult& r = scriptFor(dataDir + "/dialogues/" + script + ".json");
    return r.ok() ? std::string() : "Flowchart.script: " + r.error;
}

void Flowchart::onEnabled() {
    created();
    openedAt_ = time().realtime;
    handle(runtime_.start());
}

bool Flowchart::takesTap(double beganAt) const {
    if (!runtime_.isRunning() || beganAt < openedAt_) return false;
    return time().realtime - openedAt_ >= kSettleSeconds - 1e-9;
}

void Flowchart::frame() {
    if (autoAdvance > 0 && runtime_.isRunning()) {
        // A designer-set pace overrides lines without their own.
        auto line = runtime_.currentLine();
        // With autoAdvance at 3, a line whose own time is 0 is counted here and moves on after 3
        // seconds, while a line with its own 2 seconds falls through to update().
        if (line && runtime_.script().lines[line->index].autoAdvance <= 0) {
            autoElapsed_ += time().deltaTime;
            if (autoElapsed_ >= autoAdvance) {
                autoElapsed_ = 0;
                handle(runtime_.advance());
            }
            return;
        }
    }
    handle(runtime_.update(time().deltaTime));
}

void Flowchart::Advance() {
    // Time already counted for the old line must not shorten the next one.
    autoElapsed_ = 0;
    handle(runtime_.advance());
}

void Flowchart::handle(FlowStep step) {
    if (step == FlowStep::Line)
        if (auto line = runtime_.currentLine())
            world().events().raise(DialogueLineShown{&gameObject(), line->index});
    if (step == FlowStep::Ended) gameObject().setActive(false);
}

Flowchart* Flowchart::running(const Scene& scene) {
    for (auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (auto* f = o->getComponent<Flowchart>(); f && f->enabled() && f->isRunning()) return f;
    }
    return nullptr;
}

} // namespace eng
