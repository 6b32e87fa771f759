#pragma once
// What the interface says, in the player's language. Each language is one file, lang/CODE.json:
// its own name and its words, each a key ("main.play") and a whole sentence that names what it is
// given in braces ("Level {n} is open"), so nothing the player reads is glued from pieces. English
// is complete and stands in for a key another language lacks. The story's lines have a copy per
// language beside their dialogue, dialogues/CODE/NAME.json, with the same lines in the same order.
//
// A scene's label names a key and, after it, the values its sentence takes: "levels.card n=3".
// A label the game writes itself (a number, "Cost : 100") is shown as the language says that form:
// the English sentences under "written." are the forms the game writes.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dialogue/DialogueScript.h"

namespace eng {

class Words {
  public:
    /// A value a sentence takes, by the name in its braces.
    struct Arg {
        std::string_view name;
        std::string value;
    };
    /// The language every other stands on.
    static constexpr const char* kEnglish = "en";

    /// No words: every key shows as itself and every label as it is.
    Words() = default;
    /// The words of `code` with English's behind them, from `dataDir`/lang, and the story's copies
    /// from `dataDir`/dialogues/CODE. A file that cannot be read is told in problems() with its
    /// place ("file:line:column: ..."), and what could be read is kept; a language without a
    /// file is English.
    static Words load(const std::string& dataDir, const std::string& code);
    /// The languages there are (lang/*.json by their codes), English first.
    static std::vector<std::string> available(const std::string& dataDir);
    /// The language the environment asks for (LC_ALL, LC_MESSAGES, LANG: "fr_FR.UTF-8" is "fr")
    /// when there is a file for it, else English.
    static std::string fromEnvironment(const std::string& dataDir);

    const std::string& code() const { return code_; }
    /// The language's name in itself ("Français").
    const std::string& name() const { return own_.name.empty() ? code_ : own_.name; }

    /// The sentence of `key` with its values put in: this language's, else English's, else the
    /// key itself. A key missing, or a value a sentence asks for and is not given, is told once.
    std::string say(std::string_view key, std::initializer_list<Arg> args = {}) const;
    /// What a label of a scene shows: a key's sentence with the values after it; a form the game
    /// writes in this language; anything else (a number) as it is.
    std::string show(std::string_view label) const;
    /// A dialogue's line in this language (null: the original's stands).
    const DialogueLine* line(const std::string& script, size_t index) const;

    /// Every character this language's words and story use, English's behind them included, as
    /// Unicode code points in order: the glyphs its type must have.
    std::vector<char32_t> characters() const;
    /// What was wrong with the files as they were read.
    const std::vector<std::string>& problems() const { return problems_; }
    /// Where a key missing at run time is told (the game's log); nowhere by default.
    void setTeller(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

    /// A keyboard key as the player reads it: a letter as the player's layout prints it at that
    /// place (the window says, through setLayout; the name itself otherwise), a digit as it is,
    /// a named key as this language calls it ("keys.Escape": "Esc").
    std::string keyName(std::string_view key) const;
    /// What the layout prints at a letter's place ("W" gives "Z" on AZERTY); none: the letter.
    void setLayout(std::function<std::string(const std::string&)> printed) { printed_ = std::move(printed); }
    /// A sentence's value named key_ and a key's name ({key_A}) is that key's name as keyName()
    /// gives it, so a hint names the keys where the player's fingers find them.
    static bool isKeyPlaceholder(std::string_view name);

    // The rules of the files, for the loader and `rodaz check`.
    /// A language's code as its file is named: two or three lower-case letters ("fr").
    static bool isLanguageCode(std::string_view s);
    /// A key: lower-case words joined by dots, at least two ("main.play", "names.Bilu").
    static bool isKey(std::string_view s);
    /// A scene's label as its key and the values after it; false when it names no key.
    static bool parseLabel(std::string_view label, std::string& key,
                           std::vector<std::pair<std::string, std::string>>& args);
    /// The names in a sentence's braces, in order, each once.
    static std::vector<std::string> placeholders(std::string_view sentence);
    /// The problems of every language file and story copy under `dataDir`: unreadable files, a
    /// key English lacks or another language lacks, a sentence that takes other values than
    /// English's, a copy whose lines do not match its dialogue's.
    static std::vector<std::string> check(const std::string& dataDir);
    /// A label's problem, when it has one ("" when fine): a key no language has, values its
    /// sentence does not take or lacks, or words that are not a key (the interface's words live
    /// in the language files). `languages` are the words of every language there is.
    static std::string labelProblem(std::string_view label, const std::vector<const Words*>& languages);
    /// This language's own sentences by key.
    const std::map<std::string, std::string, std::less<>>& sentences() const { return own_.words; }
    /// Whether this language has its own sentence for `key` (English counts for itself).
    bool has(std::string_view key) const { return own_.words.count(key) > 0; }

  private:
    struct Table {
        std::string name;
        std::map<std::string, std::string, std::less<>> words;
    };
    static bool readTable(const std::string& path, Table& out, std::vector<std::string>& problems);
    const std::string* find(std::string_view key) const;
    /// Whether `label` has the form of one of English's "written." sentences, and its values.
    bool written(std::string_view label, std::string& key,
                 std::vector<std::pair<std::string, std::string>>& args) const;
    std::string fill(std::string_view key, const std::string& sentence,
                     const std::vector<std::pair<std::string, std::string>>& args) const;
    void tell(const std::string& what) const;

    std::string code_ = kEnglish;
    std::string ownFile_, englishFile_;
    Table own_, english_;
    /// The story's lines in this language, by dialogue.
    std::map<std::string, std::vector<DialogueLine>, std::less<>> lines_;
    /// The original dialogues' text, for the glyphs a story left in English needs.
    std::string storyText_;
    std::vector<std::string> problems_;
    std::function<void(const std::string&)> tell_;
    std::function<std::string(const std::string&)> printed_;
    mutable std::set<std::string, std::less<>> told_;
};

} // namespace eng
