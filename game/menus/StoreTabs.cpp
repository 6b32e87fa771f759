/*
 * Turns one bool into the active state of a screen's objects: the shop side gets the value itself,
 * the upgrade side its negation.
 */
#include "game/menus/StoreTabs.h"

#include "game/menus/MenuWidgets.h"

namespace game {

// Sets only the two panels; the ToBeDisabled objects are switched by show(), on a tab click.
void UltraNewStore::start() {
    ui::setActive(ShopScript, true);
    ui::setActive(UpgradeScript, false);
}

void UltraNewStore::show(bool shop) {
    ui::setActive(ShopScript, shop);
    ui::setActive(UpgradeScript, !shop);
    ui::setActive(ToBeDisabled1, shop);
    ui::setActive(ToBeDisabled2, shop);
    ui::setActive(ToBeDisabled3, !shop);
}

void NewStoreScript::show(bool shop) {
    ui::setActive(ShopScript, shop);
    ui::setActive(ShopCanvasPart, shop);
    ui::setActive(UpgradeScript, !shop);
    ui::setActive(UpgradeCanvasPart, !shop);
}

} // namespace game
