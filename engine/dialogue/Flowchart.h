#pragma once
// A dialogue flowchart on an object: it starts when its object is activated, shows its lines,
// and when it ends sets its variables and deactivates its object.
#include <string>

#include <nlohmann/json.hpp> // its read-only values are built here

#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/dialogue/FlowchartRuntime.h"

namespace eng {

class Flowchart : public Behaviour {
  public:
    /// The dialogue file's name under dialogues/ (without ".json").
    std::string script;
    /// Seconds per line when nobody taps (0: wait for a tap).
    float autoAdvance = 0;

    /// The player tapped: the next line, or the end.
    void Advance();
    /// How long after a dialogue opens it takes no tap: taps meant for the fight are still coming.
    static constexpr double kSettleSeconds = 0.6;
    /// Whether a player's tap or key that began at `beganAt` (the world's real time) moves the
    /// running dialogue on now: never one that began before it opened, nor one within its first
    /// kSettleSeconds.
    bool takesTap(double beganAt) const;
    /// When it last opened, in the world's real time (negative before it ever ran).
    double openedAt() const { return openedAt_; }
    /// A named variable; false until the dialogue sets it.
    bool GetBooleanVariable(std::string_view name) const { return runtime_.GetBooleanVariable(name); }
    bool isRunning() const { return runtime_.isRunning(); }
    std::optional<CurrentLine> currentLine() const { return runtime_.currentLine(); }
    /// The first running flowchart in the scene's order, or null: the one the dialogue box shows.
    static Flowchart* running(const Scene& scene);

    void created() override;
    void onEnabled() override;
    std::string dataProblem(const std::string& dataDir) const override;
    void frame() override;

    static void describe(TypeBuilder<Flowchart>& t) {
        t.field("script", &Flowchart::script).field("autoAdvance", &Flowchart::autoAdvance);
        t.op("Advance", &Flowchart::Advance);
        t.prop("running", [](const Flowchart& f) { return Json(f.isRunning()); });
        t.prop("openedAt", [](const Flowchart& f) { return Json(f.openedAt_); });
        t.prop("line", [](const Flowchart& f) {
            auto l = f.currentLine();
            return l ? Json(static_cast<int>(l->index)) : Json(-1);
        });
        t.prop("variables", [](const Flowchart& f) {
            Json j = Json::object();
            for (auto& v : f.runtime_.script().variables)
                j[v.name] = f.GetBooleanVariable(v.name);
            for (auto& v : f.runtime_.script().onEnd)
                j[v.name] = f.GetBooleanVariable(v.name);
            return j;
        });
    }

  private:
    void handle(FlowStep step);
    FlowchartRuntime runtime_;
    bool loaded_ = false;
    float autoElapsed_ = 0;
    double openedAt_ = -1;
};

} // namespace eng
