#pragma once
// Level 8's manager, in three stages: the opening cinematic (the player controls hidden), the
// fight once the opening dialogue has ended, and the final cinematic once `PlayCinematic2` is
// set (Karvash has fallen, or the heroine is down to half health): both are pinned face to
// face, the closing dialogue plays, and its end starts the fade to the ending.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/media/Camera.h"
#include "game/enemies/BlockingBosses.h"
#include "game/levels/level8/KarvashCinematic.h"
#include "game/menus/ButtonsScript.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class GMLevel8 : public eng::Behaviour, public shared::GMLevel8 {
  public:
    eng::Ref<eng::GameObject> FlowChart1;
    eng::Ref<eng::GameObject> FlowChart2;
    eng::Ref<eng::GameObject> KarvashRef;
    eng::Ref<KarvashAI> KarvAI;
    eng::Ref<KarvashCinematic> KarvCinematic;
    eng::Ref<eng::GameObject> RodazRef;
    eng::Ref<eng::Camera> KarvCam;
    eng::Ref<eng::GameObject> ButtonScriptGameObject;
    eng::Ref<ButtonsScript> BScript;
    eng::Ref<eng::GameObject> KarvHealthBar;
    eng::Ref<eng::GameObject> PlayerController;
    eng::Ref<eng::GameObject> FinalCam;
    eng::Ref<eng::GameObject> FinalKatPos;
    eng::Ref<eng::GameObject> FinalKarvPos;
    eng::Ref<eng::GameObject> SceneTransition;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GMLevel8>& t);

  private:
    void finalCinematic();
    void fight();
    bool closingStarted_ = false;
    // The fight shows the controls once as it begins; the pause and the death screen own them after.
    bool controlsShown_ = false;
};

} // namespace game
