#pragma once
// The in-level button panel: pause, resume, restart, menus, quit, exit confirmation, tour skip,
// the two store links and the full reset. OnPause is the game's single pause signal.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/vocabulary/PauseSignal.h"

namespace game {

class ButtonsScript : public PauseSignal {
  public:
    eng::Ref<eng::GameObject> PauseMenu;
    eng::Ref<eng::GameObject> NormalCanvas;
    eng::Ref<eng::GameObject> ExitCanvas;
    eng::Ref<eng::GameObject> CinematicCanvas;
    eng::Ref<eng::GameObject> TourCamera;
    /// True while the game is paused; the level managers turn it into the time scale.
    bool OnPause = false;
    bool paused() const override { return OnPause; }

    void GotoManinMenu();
    /// Deletes every saved key; the in-memory copies keep their values.
    void ResetGame();
    void OnPauseMenu();
    void OffPauseMenu();
    void ResetButton();
    void QuitLevel();
    void NextBackScene(int SceneNum);
    void On1stExitClick();
    void ExitNoClicked();
    void OnSkipPressed();
    void OnKarvashClick();
    void OnTsrClick();

  private:
    // Resuming gives back the play layer only if pausing took it: a cinematic or a dialogue that
    // hid it keeps it hidden.
    bool layerWasShown_ = true;

  public:
    static void describe(eng::TypeBuilder<ButtonsScript>& t) {
        using S = ButtonsScript;
        t.field("PauseMenu", &S::PauseMenu).field("NormalCanvas", &S::NormalCanvas);
        t.field("ExitCanvas", &S::ExitCanvas).field("CinematicCanvas", &S::CinematicCanvas);
        t.field("TourCamera", &S::TourCamera).field("OnPause", &S::OnPause);
        t.op("GotoManinMenu", &S::GotoManinMenu).op("ResetGame", &S::ResetGame);
        t.op("OnPauseMenu", &S::OnPauseMenu).op("OffPauseMenu", &S::OffPauseMenu);
        t.op("ResetButton", &S::ResetButton).op("QuitLevel", &S::QuitLevel);
        t.op("NextBackScene", &S::NextBackScene);
        t.op("On1stExitClick", &S::On1stExitClick).op("ExitNoClicked", &S::ExitNoClicked);
        t.op("OnSkipPressed", &S::OnSkipPressed);
        t.op("OnKarvashClick", &S::OnKarvashClick).op("OnTsrClick", &S::OnTsrClick);
    }
};

} // namespace game
