#pragma once
// Level 2's manager: counts the soldiers and bosses every frame, opens the barriers as they
// fall, runs the Dazbog cinematic once the last soldier is gone, brings the heroine's camera
// back and ends the level when the second dialogue has ended.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/dialogue/Flowchart.h"

namespace game {

class ButtonsScript;
class DazbogCinematioc;

class GMlevel2 : public eng::Behaviour {
  public:
    eng::Ref<eng::Flowchart> Flowchart2;
    std::vector<eng::Ref<eng::GameObject>> EnemyObject;
    std::vector<eng::Ref<eng::GameObject>> vulcanObject;
    std::vector<eng::Ref<eng::GameObject>> GeopardoObject;
    std::vector<eng::Ref<eng::GameObject>> DazbogObject;
    eng::Ref<eng::GameObject> Barrier1, Barrier2, Barrier3, Barrier4, StageBarrier;
    eng::Ref<DazbogCinematioc> Dcinema;
    eng::Ref<eng::GameObject> Dazbog;
    eng::Ref<eng::GameObject> DazbogCamera;
    eng::Ref<eng::GameObject> KatCamera;
    eng::Ref<eng::GameObject> Transitionscreen;
    eng::Ref<ButtonsScript> BScript;
    eng::Ref<eng::GameObject> ButtonScriptGameobject;
    int x = 0, y = 0, z = 0, a = 0;

    // Soldiers left ("EnemyLevel2") at which each barrier opens.
    static constexpr int Barrier1At = 28;
    static constexpr int Barrier2At = 21;
    static constexpr int Barrier4At = 8;
    /// From the first cinematic call to the heroine's camera.
    static constexpr float CameraReturn = 5.0f;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GMlevel2>& t);

  private:
    void census();
    void ResetCamera();
};

} // namespace game
