#pragma once
// Dialogue content: the lines of one flowchart and the boolean variables it sets when it ends.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One line of a dialogue box.
struct DialogueLine {
    std::string speaker; ///< may be empty (narration)
    std::string text;
    /// Seconds after which the line moves on by itself; 0 waits for an explicit advance.
    double autoAdvance = 0;
};

/// A named boolean with a value: a declaration with its starting value, or an end assignment.
struct DialogueVariable {
    std::string name;
    bool value = false;
};

/// The content of one dialogue file. Plain data; runtimes copy it.
struct DialogueScript {
    std::vector<DialogueLine> lines;         ///< shown in order, never empty when loaded from a file
    std::vector<DialogueVariable> variables; ///< declared names with their starting values, in file order
    std::vector<DialogueVariable> onEnd;     ///< applied when the last line is passed, in file order
};

/// Outcome of loading a dialogue: the script, or one message naming file, line and field.
struct DialogueLoadResult {
    std::optional<DialogueScript> script;
    std::string error; ///< "file:line: field: problem"; empty on success
    bool ok() const { return script.has_value(); }
};

/// Parses dialogue JSON from `text`; `fileName` only labels error messages. Never throws.
DialogueLoadResult parseDialogueScript(std::string_view text, std::string_view fileName);

/// Reads and parses the dialogue file at `path`. Never throws.
DialogueLoadResult loadDialogueScript(const std::string& path);

} // namespace eng
