#pragma once
// Plays one dialogue script line by line and keeps its named boolean variables.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/dialogue/DialogueScript.h"

namespace eng {

/// What a call to start(), advance() or update() did.
enum class FlowStep {
    None,  ///< nothing changed (not running, or the line's time has not run out)
    Line,  ///< a line is now shown (the first one, or the next one)
    Ended, ///< the last line was passed: end variables set; the owner deactivates its object
};

/// The line being shown. The views stay valid as long as the runtime lives.
struct CurrentLine {
    std::string_view speaker;
    std::string_view text;
    size_t index = 0;
};

/// Runs a dialogue flowchart. Not running until start(); after the end it keeps its variables
/// (the level reads them while the dialogue's object is inactive) until the next start().
class FlowchartRuntime {
  public:
    /// An empty flowchart: no lines, no variables; start() ends it at once.
    FlowchartRuntime() = default;
    /// Takes a copy of `script`; variables hold their starting values until start().
    explicit FlowchartRuntime(DialogueScript script);

    /// Starts from the first line, with every variable back at its starting value.
    /// Returns Line, or Ended for a script without lines.
    FlowStep start();
    /// Moves to the next line; past the last one the dialogue ends. None when not running.
    FlowStep advance();
    /// Counts `seconds` towards the current line's auto-advance and moves on when it runs out
    /// (several lines in one call if the time covers them). None when not running.
    FlowStep update(double seconds);

    /// True between start() and the end.
    bool isRunning() const { return running_; }
    /// True once the last line has been passed; cleared by start().
    bool isFinished() const { return finished_; }
    /// The line being shown, or nothing when not running.
    std::optional<CurrentLine> currentLine() const;

    /// The variable's value; an unknown name reads false.
    bool GetBooleanVariable(std::string_view name) const;
    /// Sets a declared variable and returns true; an unknown name changes nothing and returns false.
    bool setBooleanVariable(std::string_view name, bool value);

    /// The script being played.
    const DialogueScript& script() const { return script_; }

  private:
    void resetVariables();
    FlowStep moveOn();

    DialogueScript script_;
    std::map<std::string, bool, std::less<>> values_;
    size_t index_ = 0;
    double elapsed_ = 0;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace eng
