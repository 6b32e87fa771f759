#include "frontend/editor/TemplateSummary.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace ed {

using eng::Json;

namespace {

/// A template chain deeper than this is taken for one that copies itself.
constexpr int kMaxCopies = 8;

/// The template as a copy of it stands: its base's components with its own set over them.
struct Gathered {
    std::vector<std::pair<std::string, Json>> components; // by type, in order
    std::string tag, base, comment;
    std::set<std::string> children;
};

bool gather(eng::ContentLibrary& content, const std::string& name, int depth, Gathered& out,
            std::string& error) {
    if (depth > kMaxCopies) {
        error = content.templatePath(name) + ": copies templates " + std::to_string(kMaxCopies) +
                " deep, or copies itself";
        return false;
    }
    const eng::JsonDocument* doc = content.templateDocPublic(name, error);
    if (!doc) return false;
    const Json& root = doc->root;
    if (!root.is_object()) {
        error = content.templatePath(name) + ":1: a template is one object";
        return false;
    }
    if (auto base = root.find("template"); base != root.end() && base->is_string()) {
        if (depth == 0) out.base = base->get<std::string>();
        if (!gather(content, base->get<std::string>(), depth + 1, out, error)) return false;
    }
    if (auto comment = root.find("comment"); depth == 0 && comment != root.end() && comment->is_string())
        out.comment = comment->get<std::string>();
    if (auto tag = root.find("tag"); tag != root.end() && tag->is_string()) out.tag = tag->get<std::string>();
    if (auto list = root.find("components"); list != root.end() && list->is_array())
        for (const Json& c : *list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            auto same = std::find_if(out.components.begin(), out.components.end(),
                                     [&](const auto& have) { return have.first == type; });
            if (same == out.components.end())
                out.components.emplace_back(type, c);
            else
                same->second.update(c); // a copy's component of a type it has sets its fields
        }
    if (auto list = root.find("children"); list != root.end() && list->is_array())
        for (const Json& child : *list)
            out.children.insert(child.is_object() && child.contains("name") && child["name"].is_string()
                                    ? child["name"].get<std::string>()
                                    : std::to_string(out.children.size()));
    return true;
}

std::string number(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

bool hasHealth(const Json& fields) {
    auto health = fields.find("Health");
    return health != fields.end() && health->is_number();
}

/// A component in a word or two; "" for those nearly every character has (its animator, its hit
/// sphere, its sound) and for a health, told by its number.
std::string word(const std::string& type, const Json& fields) {
    if ((hasHealth(fields) && type.find("Health") != std::string::npos) || type == "Animator" ||
        type == "AudioSource" || type.ends_with("Collider"))
        return "";
    if (type == "NavAgent") return "navigation agent";
    if (type == "Ground") return "ground";
    if (type == "ParticleEffect") {
        auto kind = fields.find("kind");
        return kind != fields.end() && kind->is_string() ? kind->get<std::string>() + " effect" : "effect";
    }
    return type;
}

} // namespace

TemplateSummary summarizeTemplate(eng::ContentLibrary& content, const std::string& name) {
    Gathered g;
    std::string error;
    if (!gather(content, name, 0, g, error)) return {"cannot be read: " + error, ""};
    std::vector<std::string> words;
    // Health first: it is what tells a fighter from the rest.
    for (const auto& [type, fields] : g.components) {
        if (hasHealth(fields)) words.push_back("health " + number(fields["Health"]));
        auto bar = fields.find("HealthBar");
        if (bar != fields.end() && bar->is_string() && !bar->get<std::string>().empty())
            words.push_back("bar");
    }
    for (const auto& [type, fields] : g.components)
        if (std::string w = word(type, fields); !w.empty()) words.push_back(w);
    if (words.empty()) // only what most have: say it all the same
        for (const auto& [type, fields] : g.components)
            words.push_back(type);
    if (words.empty() && !g.children.empty())
        words.push_back(std::to_string(g.children.size()) +
                        (g.children.size() == 1 ? " child" : " children"));
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : ", ") + w;
    if (out.empty()) out = "nothing in it";
    if (!g.tag.empty()) out += "; tag " + g.tag;
    if (!g.base.empty()) out += "; a copy of " + g.base;
    return {out, g.comment};
}

} // namespace ed
