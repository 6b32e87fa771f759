#include "app/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/Demo.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Scenario.h"
#include "engine/content/Words.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/picture/PicturePaths.h"
#include "game/DataRules.h"
#include "game/GameTypes.h"
#include "game/menus/StorePages.h"

namespace app {

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset, so the search goes on to the installed
    // folder.
    if (const char* d = std::getenv("RODAZ_DATA"); d && *d) return d;
    // Installed: the data lies beside the binary's folder, wherever the tree was put.
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error code overload keeps a failed lookup from throwing; the build's own folder is then
    // used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Parent steps are folded as text: /opt/g/bin joined with ../share would become
        // /opt/g/share.
        const fs::path installed = (exe.parent_path() / RODAZ_DATA_FROM_BIN).lexically_normal();
        if (fs::is_regular_file(installed / "build.json", ec)) return installed.string();
    }
    return RODAZ_DATA_DIR; // a run from the build folder uses the source tree's data
}

namespace {

/// Every label a scene shows names a key each language has, with the values its sentence takes.
/// Data without language files (a test's small world) shows its labels as they are written.
void addWordChecks(eng::ContentLibrary& content, const std::string& dataDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(dataDir) / "lang", ec)) return;
    content.addCheck([dataDir](std::vector<std::string>& problems) {
        for (auto& p : eng::Words::check(dataDir))
            problems.push_back(p);
    });
    auto languages = std::make_shared<std::vector<eng::Words>>();
    content.addSceneCheck(
        [dataDir, languages](eng::Scene& scene, const std::string& file, std::vector<std::string>& out) {
            if (languages->empty())
                for (const std::string& code : eng::Words::available(dataDir))
                    languages->push_back(eng::Words::load(dataDir, code));
            std::vector<const eng::Words*> all;
            for (const eng::Words& w : *languages)
                all.push_back(&w);
            auto ask = [&](const eng::GameObject& o, const char* field, const std::string& label) {
                if (std::string p = eng::Words::labelProblem(label, all); !p.empty())
                    out.push_back(file + ": object '" + o.path() + "', " + field + ": " + p);
            };
            for (auto& o : scene.objects()) {
                for (auto* t : o->getComponents<eng::Text>())
                    ask(*o, "Text.text", t->text);
                for (auto* b : o->getComponents<eng::Button>())
                    ask(*o, "Button.label", b->label);
            }
        });
}

} // namespace

void registerAllTypes() {
    eng::registerEngineTypes();
    game::registerGameTypes();
    registerDemoTypes();
}

std::unique_ptr<Runtime> Runtime::create(const RuntimeOptions& options, std::string& error) {
    registerAllTypes();
    std::unique_ptr<Runtime> rt(new Runtime(options.dataDir.empty() ? defaultDataDir() : options.dataDir));
    std::vector<std::string> order;
    if (!rt->content.loadBuildOrder(order, error)) return nullptr;
    rt->world.setBuildOrder(order);
    const std::string dataDir = rt->content.dataDir();
    rt->content.addCheck([dataDir](std::vector<std::string>& problems) {
        for (auto& p : game::settingsProblems(dataDir))
            problems.push_back(p);
    });
    rt->world.setSceneSource(&rt->content);
    game::addDataRules(rt->content);
    addWordChecks(rt->content, dataDir);
    // Headless runs and their pictures speak English; the window chooses the player's language.
    rt->world.setWords(std::make_shared<eng::Words>(eng::Words::load(dataDir, eng::Words::kEnglish)));
    rt->world.setDataDir(rt->content.dataDir());
    auto store = eng::Store::open(options.savePath, &error);
    if (!store) return nullptr;
    eng::World* w = &rt->world;
    store->setErrorHandler([w](const std::string& message) { w->log().error(message); });
    rt->world.setStore(std::move(store));
    rt->world.random().reseed(options.seed);
    rt->world.app().platform = "Android";
    rt->world.setAds(&rt->ads);
    eng::SimulatedAds* ads = &rt->ads;
    rt->world.addFrameHook([ads, w] { ads->update(w->time().realtime); });
    return rt;
}

void Runtime::addScenarioSteps(eng::ScenarioRunner& runner) {
    pic::addPicturePaths(runner);
    pic::addEventPaths(runner, world);
    // "apart:A|B": how far apart two objects stand on the ground, centre to centre, in metres.
    runner.addPathReader("apart:",
                         [](eng::World& w, const std::string& rest, eng::Json& v, std::string& err) {
                             const size_t bar = rest.find('|');
                             if (bar == std::string::npos)
                                 return err = "\"apart:\" needs two object paths: apart:A|B", false;
                             const std::string a = rest.substr(0, bar), b = rest.substr(bar + 1);
                             const eng::GameObject* first = w.scene().find(a);
                             const eng::GameObject* second = w.scene().find(b);
                             if (!first || !second) return err = "no object '" + (first ? b : a) + "'", false;
                             eng::Vec3 d = second->position() - first->position();
                             d.y = 0;
                             v = d.length();
                             return true;
                         });
    eng::SimulatedAds* ads = &this->ads;
    runner.addStepKind("ads", [ads](eng::World&, const eng::Json& s, std::string& err) {
        const std::string what = s["ads"].is_string() ? s["ads"].get<std::string>() : "";
        const std::string placement =
            s.contains("on") && s["on"].is_string() ? s["on"].get<std::string>() : "";
        if (what == "complete" || what == "skip") {
            if (ads->finishShow(what == "complete" ? eng::AdsCompletion::Completed
                                                   : eng::AdsCompletion::Skipped))
                return true;
            return err = "no advert is playing", false;
        }
        if (what == "failNextShow") return ads->failNextShow(), true;
        if (what == "failNextInit") return ads->failNextInitialization(), true;
        if (what == "noFill" || what == "fill") {
            if (placement.empty()) return err = "\"ads\": \"" + what + "\" needs \"on\": a placement", false;
            ads->setFill(placement, what == "fill");
            return true;
        }
        return err = "\"ads\" takes complete, skip, failNextShow, failNextInit, noFill or fill", false;
    });
}

} // namespace app
