#include "game/menus/ButtonsScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/StorePages.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Scenes.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

void ButtonsScript::GotoManinMenu() {
    world().loadScene(scenes::NewMainMenu);
}

void ButtonsScript::ResetGame() {
    store().deleteAll();
    world().events().raise(events::ProgressErased{});
}

void ButtonsScript::OnPauseMenu() {
    // Taken when the menu opens, also over a pause an advert already holds.
    const bool menuOpen = PauseMenu ? PauseMenu->activeSelf() : OnPause;
    // Recorded only on opening: a second call with the menu up would find the layer already
    // hidden, store false, and resuming would leave it hidden. An unlinked layer counts as shown.
    if (!menuOpen) layerWasShown_ = !NormalCanvas || NormalCanvas->activeSelf();
    OnPause = true;
    ui::setActive(NormalCanvas, false);
    ui::setActive(PauseMenu, true);
}

void ButtonsScript::OffPauseMenu() {
    ui::setActive(PauseMenu, false);
    ui::setActive(NormalCanvas, layerWasShown_);
    OnPause = false;
}

void ButtonsScript::ResetButton() {
    world().loadScene(world().sceneNumber());
}

void ButtonsScript::QuitLevel() {
    world().app().quit();
}

void ButtonsScript::NextBackScene(int SceneNum) {
    world().loadScene(SceneNum);
}

void ButtonsScript::On1stExitClick() {
    ui::setActive(ExitCanvas, true);
}

void ButtonsScript::ExitNoClicked() {
    ui::setActive(ExitCanvas, false);
}

void ButtonsScript::OnSkipPressed() {
    ui::setActive(CinematicCanvas, false);
    ui::setActive(TourCamera, false);
    shared::StartTour::IsRunning = false;
}

void ButtonsScript::OnKarvashClick() {
    openStorePage(world(), settings::KarvashStorePage);
}

void ButtonsScript::OnTsrClick() {
    openStorePage(world(), settings::TsrStorePage);
}

} // namespace game
