#include "game/levels/level1/GM.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/dialogue/Flowchart.h"
#include "engine/nav/NavAgent.h"
#include "game/levels/LevelSteps.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/Progress.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/Tags.h"

namespace game {

using steps::census;
using steps::setActive;

namespace {

constexpr const char* GoodHero = "Good Hero";
constexpr const char* BadHero = "Bad Hero";
/// Soldiers a side must lose before the heroine counts as fighting it.
constexpr int SideChoiceLosses = 2;

bool flowVariable(const eng::Ref<eng::GameObject>& chart, const char* name) {
    auto* f = chart ? chart->getComponent<eng::Flowchart>() : nullptr;
    return f && f->GetBooleanVariable(name);
}

} // namespace

void GM::describe(eng::TypeBuilder<GM>& t) {
    t.field("GoodEnemy", &GM::GoodEnemy).field("BadEnemy", &GM::BadEnemy);
    t.field("CountGoodEnemy", &GM::CountGoodEnemy).field("CountBadEnemy", &GM::CountBadEnemy);
    t.field("InitalbadEnemy", &GM::InitalbadEnemy).field("BadEnemyDifference", &GM::BadEnemyDifference);
    t.field("GoodEnemyDifference", &GM::GoodEnemyDifference).field("InitialgoodEnemy", &GM::InitialgoodEnemy);
    t.field("FlowChart2_1", &GM::FlowChart2_1).field("FlowChart2_2", &GM::FlowChart2_2);
    t.field("FlowChart5", &GM::FlowChart5);
    t.field("FlinnsBarrier", &GM::FlinnsBarrier).field("StageBarrier", &GM::StageBarrier);
    t.field("ButtonScriptGameObject", &GM::ButtonScriptGameObject);
    t.field("Barrier1", &GM::Barrier1).field("Barrier2", &GM::Barrier2);
    t.field("PlayerController", &GM::PlayerController);
    t.field("HeroType", &GM::HeroType).field("VillainType", &GM::VillainType);
    t.prop("BScript",
           [](const GM& g) { return eng::objectPath(g.BScript ? &g.BScript->gameObject() : nullptr); });
    t.op("CheckBiluStatus", &GM::CheckBiluStatus).op("CheckFlinStatus", &GM::CheckFlinStatus);
}

void GM::start() {
    world().app().sleepTimeout = -1;
    CheckEnemyNumber();
    InitialgoodEnemy = CountGoodEnemy;
    InitalbadEnemy = CountBadEnemy;
    BScript = steps::panelOn(ButtonScriptGameObject);
}

void GM::frame() {
    if (flowVariable(FlowChart5, "GameEnded")) {
        // The closing dialogue ends the level without passing the exit: record it here too.
        recordLevelFinished(world(), 1);
        world().loadScene(scenes::Level1Interlude);
    }
    CheckFlinStatus();
    CheckBiluStatus();
    steps::followPanelPause(*this, BScript);
    if (CountGoodEnemy == 1 || CountBadEnemy == 1 || villainNearlyGone()) setActive(Barrier2, false);
    CheckEnemyNumber();
    BadEnemyDifference = InitalbadEnemy - CountBadEnemy;
    GoodEnemyDifference = InitialgoodEnemy - CountGoodEnemy;
    chooseSide();
    if (!HeroType.empty()) {
        setActive(Barrier1, false);
        EnemyNavigation();
    }
}

void GM::chooseSide() {
    // One strike pass can fell two soldiers at once, so a side's losses may jump past two.
    // Until a side is chosen such a jump decides as two would; afterwards only exactly two
    // relabels. Checked bad side first, so a tie makes her the "Bad Hero".
    const bool undecided = HeroType.empty();
    auto decides = [undecided](int lost) {
        return lost == SideChoiceLosses || (undecided && lost > SideChoiceLosses);
    };
    if (decides(BadEnemyDifference)) {
        HeroType = GoodHero;
        VillainType = "Bad";
    }
    if (decides(GoodEnemyDifference)) {
        HeroType = BadHero;
        VillainType = "Good";
    }
}

bool GM::villainNearlyGone() const {
    if (VillainType == "Bad") return CountBadEnemy <= 1;
    if (VillainType == "Good") return CountGoodEnemy <= 1;
    return false;
}

void GM::CheckEnemyNumber() {
    GoodEnemy = census(scene(), tags::GoodEnemy);
    BadEnemy = census(scene(), tags::BadEnemy);
    CountGoodEnemy = static_cast<int>(GoodEnemy.size());
    CountBadEnemy = static_cast<int>(BadEnemy.size());
}

void GM::CheckFlinStatus() {
    setActive(FlinnsBarrier, scene().findWithTag(tags::Flin) != nullptr);
}

void GM::CheckBiluStatus() {
    if (!scene().findWithTag(tags::Bilu)) setActive(StageBarrier, false);
}

void GM::EnemyNavigation() {
    const bool badHero = HeroType == BadHero;
    const eng::Ref<eng::GameObject>& chart = badHero ? FlowChart2_2 : FlowChart2_1;
    const auto& allies = badHero ? BadEnemy : GoodEnemy;
    const bool ended = flowVariable(chart, "Flow2Ended");
    // The dialogue restarts whenever its object is switched on again, so it is started once
    // and not again after it has ended.
    if (chart && !chart->activeSelf() && !ended) chart->setActive(true);
    for (const auto& soldier : allies) {
        if (!soldier) continue;
        if (scene().findWithTag(tags::FlowChart2)) {
            if (auto* first = soldier->child(0)) first->setActive(true);
            if (auto* agent = soldier->getComponent<eng::NavAgent>()) agent->stop();
            setActive(PlayerController, false);
        }
        if (ended) {
            scene().destroy(soldier.get(), 1.0f);
            setActive(PlayerController, true);
        }
    }
}

} // namespace game
