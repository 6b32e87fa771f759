/*
 * Steps an index through the script's lines and keeps the variables by name. The calls that change
 * the line all end in moveOn(), which either reports the new line or applies the end assignments
 * and stops. Between calls a running dialogue has its index on an existing line, so update() and
 * currentLine() read it without a range check.
 */
#include "engine/dialogue/FlowchartRuntime.h"

#include <utility>

namespace eng {

FlowchartRuntime::FlowchartRuntime(DialogueScript script) : script_(std::move(script)) {
    resetVariables();
}

void FlowchartRuntime::resetVariables() {
    values_.clear();
    for (const DialogueVariable& v : script_.variables)
        values_[v.name] = v.value;
}

FlowStep FlowchartRuntime::start() {
    resetVariables();
    index_ = 0;
    elapsed_ = 0;
    running_ = true;
    finished_ = false;
    return moveOn();
}

FlowStep FlowchartRuntime::advance() {
    if (!running_) return FlowStep::None;
    elapsed_ = 0;
    ++index_;
    return moveOn();
}

// Shared by advance() and update(): index_ already points at the next line.
FlowStep FlowchartRuntime::moveOn() {
    if (index_ < script_.lines.size()) return FlowStep::Line;
    // An end assignment may name a variable that was never declared. It is added here and lasts
    // until the next start() clears the map.
    for (const DialogueVariable& v : script_.onEnd)
        values_[v.name] = v.value;
    running_ = false;
    finished_ = true;
    index_ = 0;
    elapsed_ = 0;
    return FlowStep::Ended;
}

FlowStep FlowchartRuntime::update(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!running_ || !(seconds > 0)) return FlowStep::None;
    elapsed_ += seconds;
    FlowStep step = FlowStep::None;
    while (running_) {
        const double wait = script_.lines[index_].autoAdvance;
        // Example: lines of 1 and 2 seconds given 3.5 in one call both pass, leaving 0.5 counted
        // on the third. A line with time 0 stops the loop however much has built up.
        if (wait <= 0 || elapsed_ < wait) break;
        // Keep the remainder so a long frame does not stretch the following line.
        elapsed_ -= wait;
        ++index_;
        step = moveOn();
    }
    return step;
}

std::optional<CurrentLine> FlowchartRuntime::currentLine() const {
    if (!running_) return std::nullopt;
    const DialogueLine& line = script_.lines[index_];
    return CurrentLine{line.speaker, line.text, index_};
}

bool FlowchartRuntime::GetBooleanVariable(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second;
}

bool FlowchartRuntime::setBooleanVariable(std::string_view name, bool value) {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    it->second = value;
    return true;
}

} // namespace eng
