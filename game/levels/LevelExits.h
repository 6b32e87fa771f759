#pragma once
// The exits of levels 6 and 7: when the heroine walks in, the level's progress is recorded
// (only in its own scene, and only when it is new) and the next level's scene is loaded.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/vocabulary/Scenes.h"

namespace game {

struct LevelExitRule {
    int level;     // the level finished: "Level" is raised to this in that level's scene
    int nextScene; // loaded in every case
};

namespace exit_rules {
inline constexpr LevelExitRule FromLevel6{6, scenes::Level7};
inline constexpr LevelExitRule FromLevel7{7, scenes::Level8};
} // namespace exit_rules

class LevelExit : public eng::Behaviour {
  public:
    void onEnter(eng::Collider& other) override;

  protected:
    explicit LevelExit(const LevelExitRule& rule) : rule_(rule) {}

  private:
    const LevelExitRule& rule_;
};

/// Stands behind level 6's portal.
class LoadLevel7 : public LevelExit {
  public:
    LoadLevel7() : LevelExit(exit_rules::FromLevel6) {}
    static void describe(eng::TypeBuilder<LoadLevel7>& t) {}
};

/// Level 7's way out.
class LoadLevel8 : public LevelExit {
  public:
    LoadLevel8() : LevelExit(exit_rules::FromLevel7) {}
    static void describe(eng::TypeBuilder<LoadLevel8>& t) {}
};

} // namespace game
