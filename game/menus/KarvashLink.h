#pragma once
// The two store-page links on a button of their own.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/menus/StorePages.h"

namespace game {

class KarvashLink : public eng::Behaviour {
  public:
    void LoadKarvashLink() { openStorePage(world(), settings::KarvashStorePage); }
    void LoadTSR() { openStorePage(world(), settings::TsrStorePage); }

    static void describe(eng::TypeBuilder<KarvashLink>& t) {
        t.op("LoadKarvashLink", &KarvashLink::LoadKarvashLink).op("LoadTSR", &KarvashLink::LoadTSR);
    }
};

} // namespace game
