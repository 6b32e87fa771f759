/*
 * Two behaviours let a pair of tab buttons swap the visible half of a store screen. Each click
 * handler passes a bool to its class's show(), which activates one side and deactivates the other,
 * so no record of the current tab is kept. describe() registers the linked objects and the click
 * handlers under string names.
 */
#pragma once
// The store's two tabs, shop and upgrades, for the ultra and the new store screens.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"

namespace game {

class UltraNewStore : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> ShopScript, UpgradeScript;
    // The first two follow the shop tab and the third the upgrades tab, so show(true) leaves them
    // on, on and off.
    eng::Ref<eng::GameObject> ToBeDisabled1, ToBeDisabled2, ToBeDisabled3;

    void start() override;
    void ShopClicked() { show(true); }
    void UpgradeClicked() { show(false); }

    static void describe(eng::TypeBuilder<UltraNewStore>& t) {
        using S = UltraNewStore;
        t.field("ShopScript", &S::ShopScript).field("UpgradeScript", &S::UpgradeScript);
        t.field("ToBeDisabled1", &S::ToBeDisabled1).field("ToBeDisabled2", &S::ToBeDisabled2);
        t.field("ToBeDisabled3", &S::ToBeDisabled3);
        t.op("ShopClicked", &S::ShopClicked).op("UpgradeClicked", &S::UpgradeClicked);
    }

  private:
    void show(bool shop);
};

class NewStoreScript : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> ShopScript, UpgradeScript, ShopCanvasPart, UpgradeCanvasPart;

    // Takes the same path as a shop click, so all four objects are set before the first click.
    void start() override { show(true); }
    void ShopClicked() { show(true); }
    void UpgradeClicked() { show(false); }

    static void describe(eng::TypeBuilder<NewStoreScript>& t) {
        using S = NewStoreScript;
        t.field("ShopScript", &S::ShopScript).field("UpgradeScript", &S::UpgradeScript);
        t.field("ShopCanvasPart", &S::ShopCanvasPart).field("UpgradeCanvasPart", &S::UpgradeCanvasPart);
        t.op("ShopClicked", &S::ShopClicked).op("UpgradeClicked", &S::UpgradeClicked);
    }

  private:
    void show(bool shop);
};

} // namespace game
