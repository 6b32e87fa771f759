#pragma once
// Level 3's manager: the first wave's two barriers, the portal before the exit, the cinematic's
// start once the wave is gone, and the reinforcements as Dazbog loses health.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class ButtonsScript;
class EnemyHealth;

class GMlv3 : public eng::Behaviour {
  public:
    /// Last census of "Enemy"; the designer's list counts in the first frame.
    std::vector<eng::Ref<eng::GameObject>> Enemies = std::vector<eng::Ref<eng::GameObject>>(15);
    eng::Ref<eng::GameObject> DazCamera;
    eng::Ref<eng::GameObject> Cinematics;
    eng::Ref<eng::GameObject> DazHealth;
    eng::Ref<EnemyHealth> Ehealth;
    eng::Ref<eng::GameObject> SoldierPrefab3, SoldierPrefab4, SoldierPrefab5, SoldierPrefab6;
    eng::Ref<ButtonsScript> Bscripts;
    eng::Ref<eng::GameObject> ButtonScriptsGameobject;
    eng::Ref<eng::GameObject> NextLevelPortal;
    eng::Ref<eng::GameObject> Barrier1, Barrier2;

    // "Enemy" soldiers left at which the barriers open.
    static constexpr int Barrier1At = 6;
    static constexpr int Barrier2At = 4;
    // Dazbog's health below which each reinforcement pair comes.
    static constexpr float FirstPairBelow = 400;
    static constexpr float SecondPairBelow = 200;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<GMlv3>& t);
};

} // namespace game
