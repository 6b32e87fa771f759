/*
 * Reads settings.json for two purposes: opening one store page, and listing everything wrong with
 * the file. Both let openUrl decide which addresses are acceptable, so the check and the buttons
 * agree. The file is loaded again on each call, so an edit counts from the next press.
 */
#include "game/menus/StorePages.h"

#include <algorithm>
#include <iterator>

#include "engine/content/Json.h"

namespace game {

bool openStorePage(eng::World& world, const char* setting) {
    const std::string file = world.dataDir() + "/settings.json";
    eng::JsonDocument doc;
    std::string error;
    if (!eng::loadJsonFile(file, doc, &error)) {
        world.log().error("Cannot read the store pages: " + error);
        return false;
    }
    const auto at = nlohmann::json::json_pointer("/" + std::string(setting));
    // The order matters: key lookup needs an object, and indexing a missing key on a non-const
    // object would insert a null.
    if (!doc.root.is_object() || !doc.root.contains(setting) || !doc.root[setting].is_string()) {
        world.log().error(
            eng::formatError(file, doc.lineOf(at), "", setting, "expected the store page's address"));
        return false;
    }
    const std::string url = doc.root[setting].get<std::string>();
    if (!world.app().openUrl(url)) {
        world.log().error(
            eng::formatError(file, doc.lineOf(at), "", setting, "not a web address, not opened: " + url));
        return false;
    }
    return true;
}

std::vector<std::string> settingsProblems(const std::string& dataDir) {
    const std::string file = dataDir + "/settings.json";
    eng::JsonDocument doc;
    std::string error;
    // Without a parsed document there is nothing further to check, so the load error is the sole
    // result.
    if (!eng::loadJsonFile(file, doc, &error)) return {error};
    if (!doc.root.is_object()) return {eng::formatError(file, 1, "", "", "expected { \"setting\": value }")};
    std::vector<std::string> problems;
    const char* known[] = {settings::KarvashStorePage, settings::TsrStorePage};
    for (auto& [key, value] : doc.root.items()) {
        const std::string& name = key; // a structured binding cannot be captured everywhere
        // Appending with / takes the key as one whole token, so a key from the file that contains
        // a slash still points to the right place.
        const auto at = nlohmann::json::json_pointer() / name;
        if (std::find_if(std::begin(known), std::end(known), [&name](const char* k) { return name == k; }) ==
            std::end(known)) {
            problems.push_back(eng::formatError(file, doc.lineOf(at), "", key, "unknown setting"));
            continue;
        }
        eng::App probe; // the same rule that opening the page applies
        // The type is tested first because get<std::string> throws on a value that isn't a string.
        if (!value.is_string() || !probe.openUrl(value.get<std::string>()))
            problems.push_back(
                eng::formatError(file, doc.lineOf(at), "", key, "expected an http(s) address"));
    }
    for (const char* k : known)
        if (!doc.root.contains(k)) problems.push_back(eng::formatError(file, 1, "", k, "missing"));
    return problems;
}

} // namespace game
