#pragma once
// Keeps the pause menu's coin label on the saved balance.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "engine/services/Store.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuWidgets.h"
#include "game/vocabulary/Keys.h"

namespace game {

class ShowPauseItems : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> CoinText;

    void frame() override { ui::setNumber(CoinText, store().getInt(keys::Coin)); }

    static void describe(eng::TypeBuilder<ShowPauseItems>& t) {
        t.field("CoinText", &ShowPauseItems::CoinText);
    }
};

} // namespace game
