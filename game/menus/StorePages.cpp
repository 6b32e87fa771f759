#include "game/menus/StorePages.h"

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

} // namespace game
