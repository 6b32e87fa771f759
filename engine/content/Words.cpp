#include "engine/content/Words.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/content/DataFile.h"
#include "engine/content/Json.h"
#include "engine/content/JsonCheck.h"
#include "engine/core/Input.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

using Pointer = JsonCheck::Pointer;

std::string langFile(const std::string& dataDir, const std::string& code) {
    return (fs::path(dataDir) / "lang" / (code + ".json")).string();
}

std::vector<fs::path> jsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

bool isNumber(std::string_view s) {
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

/// The code points of UTF-8 text (the JSON reader has already refused ill-formed text).
void decode(std::string_view s, std::set<char32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.insert(cp);
        i += n + 1;
    }
}

/// A sentence's literal pieces and the names between them: "Level {n} is open" is
/// {"Level ", "n", " is open"}, literal pieces at even places.
std::vector<std::string> pieces(std::string_view sentence) {
    std::vector<std::string> out{""};
    for (size_t i = 0; i < sentence.size(); ++i) {
        if (sentence[i] == '{') {
            const size_t close = sentence.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view name = sentence.substr(i + 1, close - i - 1);
                if (std::all_of(name.begin(), name.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                    })) {
                    out.emplace_back(name);
                    out.emplace_back();
                    i = close;
                    continue;
                }
            }
        }
        out.back() += sentence[i];
    }
    return out;
}

/// Matches `text` against a sentence's pieces, taking each value (one or more characters, as
/// few as will do); false when it does not have that form.
bool matchForm(const std::vector<std::string>& p, size_t at, std::string_view text,
               std::vector<std::pair<std::string, std::string>>& args) {
    const std::string& literal = p[at];
    if (text.substr(0, literal.size()) != literal) return false;
    text.remove_prefix(literal.size());
    if (at + 1 >= p.size()) return text.empty();
    for (size_t n = 1; n <= text.size(); ++n) {
        args.emplace_back(p[at + 1], std::string(text.substr(0, n)));
        if (matchForm(p, at + 2, text.substr(n), args)) return true;
        args.pop_back();
    }
    return false;
}

std::string inQuotes(std::string_view s) {
    return "'" + std::string(s) + "'";
}

} // namespace

bool Words::isLanguageCode(std::string_view s) {
    return s.size() >= 2 && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool Words::isKey(std::string_view s) {
    if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
    bool dot = false, afterDot = false;
    for (char c : s) {
        if (c == '.') {
            if (afterDot) return false; // ".." or a dot after a dot
            dot = afterDot = true;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        afterDot = false;
    }
    return dot && !afterDot;
}

bool Words::parseLabel(std::string_view label, std::string& key,
                       std::vector<std::pair<std::string, std::string>>& args) {
    args.clear();
    size_t space = label.find(' ');
    key = std::string(label.substr(0, space));
    if (!isKey(key)) return false;
    while (space != std::string_view::npos) {
        const size_t from = space + 1;
        space = label.find(' ', from);
        const std::string_view pair =
            label.substr(from, space == std::string_view::npos ? space : space - from);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0) return false;
        args.emplace_back(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
    }
    return true;
}

std::vector<std::string> Words::placeholders(std::string_view sentence) {
    std::vector<std::string> p = pieces(sentence), out;
    for (size_t i = 1; i < p.size(); i += 2)
        if (std::find(out.begin(), out.end(), p[i]) == out.end()) out.push_back(p[i]);
    return out;
}

bool Words::readTable(const std::string& path, Table& out, std::vector<std::string>& problems) {
    std::string text, error;
    if (!readDataFile(path, text, &error)) return problems.push_back(error), false;
    OrderedJsonDocument doc;
    if (!parseJson(text, path, doc, &error)) return problems.push_back(error), false;
    JsonCheck check(doc);
    const auto& root = doc.root;
    if (!root.is_object()) {
        check.fail(Pointer(), "(top)", "expected an object with \"language\" and \"words\"");
        return problems.push_back(check.error()), false;
    }
    check.onlyKeys(root, Pointer(), {"language", "words", "comment"});
    if (auto n = root.find("language"); n != root.end() && n->is_string())
        out.name = n->get<std::string>();
    else
        check.fail(Pointer() / "language", "expected the language's name in itself");
    const auto words = root.find("words");
    if (words == root.end() || !words->is_object()) {
        check.fail(Pointer() / "words", "expected an object of keys and sentences");
    } else {
        for (auto it = words->begin(); it != words->end(); ++it) {
            const Pointer at = Pointer() / "words" / it.key();
            if (!isKey(it.key()))
                check.fail(at, "words." + it.key(), "not a key (lower-case words joined by dots)");
            else if (!it->is_string())
                check.fail(at, "words." + it.key(), "expected a sentence");
            else
                out.words.emplace(it.key(), it->get<std::string>());
        }
    }
    if (check.failed()) problems.push_back(check.error());
    return !check.failed();
}

Words Words::load(const std::string& dataDir, const std::string& code) {
    Words w;
    w.englishFile_ = langFile(dataDir, kEnglish);
    readTable(w.englishFile_, w.english_, w.problems_);
    std::error_code ec;
    const bool own =
        code != kEnglish && isLanguageCode(code) && fs::is_regular_file(langFile(dataDir, code), ec);
    w.code_ = own ? code : kEnglish;
    w.ownFile_ = langFile(dataDir, w.code_);
    if (own)
        readTable(w.ownFile_, w.own_, w.problems_);
    else
        w.own_ = w.english_;
    for (const fs::path& f : jsonFilesIn(fs::path(dataDir) / "dialogues")) {
        std::string text;
        if (readDataFile(f.string(), text, nullptr)) w.storyText_ += text;
    }
    if (own)
        for (const fs::path& f : jsonFilesIn(fs::path(dataDir) / "dialogues" / w.code_)) {
            auto r = loadDialogueScript(f.string());
            if (r.ok())
                w.lines_[f.stem().string()] = std::move(r.script->lines);
            else
                w.problems_.push_back(r.error);
        }
    return w;
}

std::vector<std::string> Words::available(const std::string& dataDir) {
    std::vector<std::string> out{kEnglish};
    for (const fs::path& f : jsonFilesIn(fs::path(dataDir) / "lang"))
        if (f.stem() != kEnglish && isLanguageCode(f.stem().string())) out.push_back(f.stem().string());
    return out;
}

std::string Words::fromEnvironment(const std::string& dataDir) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string code;
        for (const char* c = v; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (!isLanguageCode(code)) return kEnglish;
        const auto there = available(dataDir);
        return std::find(there.begin(), there.end(), code) != there.end() ? code : kEnglish;
    }
    return kEnglish;
}

const std::string* Words::find(std::string_view key) const {
    if (auto it = own_.words.find(key); it != own_.words.end()) return &it->second;
    if (auto it = english_.words.find(key); it != english_.words.end()) {
        tell(ownFile_ + ": no sentence for " + inQuotes(key) + "; the English one is shown");
        return &it->second;
    }
    tell(englishFile_ + ": no sentence for " + inQuotes(key) + " in any language; the key is shown");
    return nullptr;
}

void Words::tell(const std::string& what) const {
    if (!tell_ || told_.count(what)) return;
    told_.insert(what);
    tell_(what);
}

std::string Words::fill(std::string_view key, const std::string& sentence,
                        const std::vector<std::pair<std::string, std::string>>& args) const {
    const std::vector<std::string> p = pieces(sentence);
    std::string out = p[0];
    for (size_t i = 1; i < p.size(); i += 2) {
        auto given = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == p[i]; });
        if (given != args.end()) {
            out += given->second;
        } else if (isKeyPlaceholder(p[i])) {
            out += keyName(std::string_view(p[i]).substr(4));
        } else {
            tell(ownFile_ + ": " + inQuotes(key) + " is shown without its {" + p[i] + "}");
            out += "{" + p[i] + "}";
        }
        out += p[i + 1];
    }
    return out;
}

bool Words::isKeyPlaceholder(std::string_view name) {
    return name.size() > 4 && name.substr(0, 4) == "key_" && isKeyName(name.substr(4));
}

std::string Words::keyName(std::string_view key) const {
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        return printed_ ? printed_(std::string(key)) : std::string(key);
    if (key.size() <= 1) return std::string(key);
    return say("keys." + std::string(key));
}

std::string Words::say(std::string_view key, std::initializer_list<Arg> args) const {
    const std::string* sentence = find(key);
    if (!sentence) return std::string(key);
    std::vector<std::pair<std::string, std::string>> given;
    for (const Arg& a : args)
        given.emplace_back(std::string(a.name), a.value);
    return fill(key, *sentence, given);
}

std::string Words::show(std::string_view label) const {
    if (label.empty() || isNumber(label)) return std::string(label);
    std::string key;
    std::vector<std::pair<std::string, std::string>> args;
    if (parseLabel(label, key, args)) {
        const std::string* sentence = find(key);
        return sentence ? fill(key, *sentence, args) : std::string(label);
    }
    // A form the game writes: its English sentence, shown in this language.
    if (written(label, key, args)) return fill(key, *find(key), args);
    return std::string(label);
}

bool Words::written(std::string_view label, std::string& key,
                    std::vector<std::pair<std::string, std::string>>& args) const {
    for (auto it = english_.words.lower_bound("written."); it != english_.words.end(); ++it) {
        if (it->first.rfind("written.", 0) != 0) break;
        args.clear();
        if (matchForm(pieces(it->second), 0, label, args)) return key = it->first, true;
    }
    return false;
}

const DialogueLine* Words::line(const std::string& script, size_t index) const {
    auto it = lines_.find(script);
    if (it == lines_.end() || index >= it->second.size()) return nullptr;
    return &it->second[index];
}

std::vector<char32_t> Words::characters() const {
    std::set<char32_t> cps;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        cps.insert(c);
    for (const Table* t : {&own_, &english_}) {
        decode(t->name, cps);
        for (const auto& [key, sentence] : t->words)
            decode(sentence, cps);
    }
    for (const auto& [name, lines] : lines_)
        for (const DialogueLine& l : lines) {
            decode(l.speaker, cps);
            decode(l.text, cps);
        }
    decode(storyText_, cps);
    std::vector<char32_t> out;
    for (char32_t c : cps)
        if (c >= 0x20) out.push_back(c);
    return out;
}

std::string Words::labelProblem(std::string_view label, const std::vector<const Words*>& languages) {
    if (label.empty() || isNumber(label)) return {};
    std::string key;
    std::vector<std::pair<std::string, std::string>> args;
    if (!parseLabel(label, key, args)) {
        // A form the game writes stands in the scene before the game first writes it.
        if (!languages.empty() && languages.front()->written(label, key, args)) return {};
        return inQuotes(label) + " is not a key: the words the player reads go in the language files";
    }
    for (const Words* w : languages) {
        if (!w->has(key)) return "no sentence for " + inQuotes(key) + " in " + w->ownFile_;
        std::vector<std::string> wanted = placeholders(w->own_.words.find(key)->second), given;
        // A key's name is the interface's to give.
        wanted.erase(std::remove_if(wanted.begin(), wanted.end(), isKeyPlaceholder), wanted.end());
        for (const auto& a : args)
            given.push_back(a.first);
        std::sort(wanted.begin(), wanted.end());
        std::sort(given.begin(), given.end());
        if (wanted != given) {
            std::string names;
            for (const std::string& n : wanted)
                names += (names.empty() ? "" : ", ") + n;
            return inQuotes(label) + ": the sentence of " + inQuotes(key) + " in " + w->ownFile_ + " takes " +
                   (names.empty() ? std::string("no values") : names);
        }
    }
    return {};
}

std::vector<std::string> Words::check(const std::string& dataDir) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(fs::path(dataDir) / "lang", ec)) return {dataDir + "/lang: no language files"};
    Table english;
    const std::string englishFile = langFile(dataDir, kEnglish);
    if (!fs::is_regular_file(englishFile, ec))
        return {englishFile + ": missing: English stands behind every language"};
    readTable(englishFile, english, problems);
    for (const std::string& code : available(dataDir)) {
        if (code == kEnglish) continue;
        const std::string file = langFile(dataDir, code);
        Table t;
        readTable(file, t, problems);
        for (const auto& [key, sentence] : english.words) {
            auto it = t.words.find(key);
            if (it == t.words.end()) {
                problems.push_back(file + ": no sentence for " + inQuotes(key) + " (English: \"" + sentence +
                                   "\")");
                continue;
            }
            auto a = placeholders(sentence), b = placeholders(it->second);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b)
                problems.push_back(file + ": " + inQuotes(key) + " takes other values than in English (\"" +
                                   sentence + "\" / \"" + it->second + "\")");
        }
        for (const auto& [key, sentence] : t.words)
            if (!english.words.count(key))
                problems.push_back(file + ": " + inQuotes(key) + " is not an English key");
        // The story's copies: the same lines as their dialogue, and nothing else.
        for (const fs::path& f : jsonFilesIn(fs::path(dataDir) / "dialogues" / code)) {
            auto copy = loadDialogueScript(f.string());
            if (!copy.ok()) {
                problems.push_back(copy.error);
                continue;
            }
            const fs::path original = fs::path(dataDir) / "dialogues" / f.filename();
            auto story = loadDialogueScript(original.string());
            if (!story.ok()) {
                problems.push_back(f.string() + ": a copy of " + original.string() +
                                   ", which cannot be read");
                continue;
            }
            if (copy.script->lines.size() != story.script->lines.size())
                problems.push_back(f.string() + ": " + std::to_string(copy.script->lines.size()) +
                                   " lines where " + original.string() + " has " +
                                   std::to_string(story.script->lines.size()));
            if (!copy.script->variables.empty() || !copy.script->onEnd.empty())
                problems.push_back(f.string() + ": a copy holds lines only; its variables are " +
                                   original.string() + "'s");
        }
    }
    return problems;
}

} // namespace eng
