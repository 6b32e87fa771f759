#pragma once
// The level-selection screen's reading of the saved progress: which levels show their play
// control and which their lock sign.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "game/vocabulary/SharedValues.h"

namespace game {

class LevelChecking : public eng::Behaviour, public shared::LevelChecking {
  public:
    eng::Ref<eng::GameObject> PlayLv2, LockLv2, PlayLv3, LockLv3, PlayLv4, LockLv4, PlayLv5, LockLv5;
    eng::Ref<eng::GameObject> PlayLv6, LockLv6, PlayLv7, LockLv7, PlayLv8, LockLv8;

    void start() override;
    void frame() override;

    static void describe(eng::TypeBuilder<LevelChecking>& t) {
        using S = LevelChecking;
        t.field("PlayLv2", &S::PlayLv2).field("LockLv2", &S::LockLv2);
        t.field("PlayLv3", &S::PlayLv3).field("LockLv3", &S::LockLv3);
        t.field("PlayLv4", &S::PlayLv4).field("LockLv4", &S::LockLv4);
        t.field("PlayLv5", &S::PlayLv5).field("LockLv5", &S::LockLv5);
        t.field("PlayLv6", &S::PlayLv6).field("LockLv6", &S::LockLv6);
        t.field("PlayLv7", &S::PlayLv7).field("LockLv7", &S::LockLv7);
        t.field("PlayLv8", &S::PlayLv8).field("LockLv8", &S::LockLv8);
    }
};

} // namespace game
