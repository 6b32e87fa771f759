#pragma once
// Dazbog's arrival in level 3: the camera looks at the spawn point, Dazbog appears and charges,
// his two soldiers follow, and the camera hands back to play. Every 8 s after that the two
// soldiers are shown again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/media/Camera.h"

namespace game {

class DazbogAI;

class Level3Cinematic : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> DazbogPrefab;
    eng::Ref<eng::GameObject> DazbogSoldierPrefab1, DazbogSoldierPrefab2;
    eng::Ref<eng::Camera> DazCamera;
    eng::Ref<eng::GameObject> particleEffect1, particleEffect2, particleEffect3;
    eng::Ref<eng::GameObject> DazbogSpawnPoint;
    int a = 0;
    int b = 0;
    eng::Ref<DazbogAI> dazAI;

    // The cinematic's clock, in seconds of game time.
    static constexpr float RepeatFirst = 6, RepeatEvery = 8;
    static constexpr float DazbogWait = 1, Particle2Wait = 2, SoldiersWait = 1, ResetWait = 1;

    void start() override;

    static void describe(eng::TypeBuilder<Level3Cinematic>& t);

  private:
    void repeatSpawnSoldiers(float wait);
    void SpawnDazbog();
    void StartParticle2();
    void SpawnSoldiers();
    void ResetCam();
    void show(eng::Ref<eng::GameObject>& o);
    eng::Vec3 cameraPosition() const;
};

} // namespace game
