#pragma once
// What the store sells, and how each generation of its screens differs. Every price, key and
// rule of the six screens lives here so the differences can be read side by side.
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "game/vocabulary/Events.h"
#include "game/vocabulary/Keys.h"

namespace game::catalogue {

/// One consumable of the shop, by carousel index.
struct ShopItem {
    const char* key;
    int price;    ///< ultra and new shop
    int oldPrice; ///< old shop
    const char* newCostLabel;
    const char* ultraCostLabel;
};

inline constexpr int kShopItems = 6;
inline constexpr ShopItem kShop[kShopItems] = {
    {keys::Health, 100, 100, "Cost : 100", "100"},
    {keys::Mana, 70, 70, "Cost : 70", "70"},
    {keys::WhiteGem, 500, 500, "Cost : 500", "500"},
    {keys::YellowGem, 1000, 10000, "Cost : 1000", "1000"},
    {keys::GreenGem, 5000, 1000, "Cost : 5000", "5000"},
    {keys::BlueGem, 10000, 50000, "Cost : 10000", "10000"},
};

/// One equipment piece of the upgrade tab, by carousel index.
struct UpgradePiece {
    const char* key;    ///< ultra and new screens
    const char* oldKey; ///< old screen
    int price;
    const char* newCostLabel;
    const char* ultraCostLabel;
};

inline constexpr int kUpgradePieces = 4;
inline constexpr UpgradePiece kUpgrades[kUpgradePieces] = {
    {keys::Chest, keys::Sheild, 10000, "Cost : 10000", "10000"},
    {keys::Arm, keys::Arm, 10000, "Cost : 10000", "10000"},
    {keys::Leg, keys::Leg, 10000, "Cost : 10000", "10000"},
    {keys::Sword, keys::Sword, 20000, "Cost : 20000", "20000"},
};

/// When a balance pays for a price.
enum class Afford {
    MoreThanPrice, ///< the balance must exceed the price
    AtLeastPrice,  ///< exactly the price is enough
};

/// Which key a purchase saves first.
enum class WriteOrder {
    CoinThenItem,
    ItemThenCoin,
};

struct Generation {
    Afford afford;
    WriteOrder order;
};

// Where each screen keeps its balance is told in its own class; every purchase starts its
// arithmetic from a fresh read of "Coin", so no stale copy is ever written back.
inline constexpr Generation kUltraShop{Afford::MoreThanPrice, WriteOrder::CoinThenItem};
inline constexpr Generation kNewShop{Afford::AtLeastPrice, WriteOrder::CoinThenItem};
inline constexpr Generation kOldShop{Afford::MoreThanPrice, WriteOrder::CoinThenItem};
inline constexpr Generation kUltraUpgrade{Afford::MoreThanPrice, WriteOrder::CoinThenItem};
inline constexpr Generation kNewUpgrade{Afford::AtLeastPrice, WriteOrder::CoinThenItem};
inline constexpr Generation kOldUpgrade{Afford::MoreThanPrice, WriteOrder::ItemThenCoin};

inline bool affordable(const Generation& g, int balance, int price) {
    return g.afford == Afford::MoreThanPrice ? balance > price : balance >= price;
}

/// `balance` less `price`, as the saved 32-bit value holds it.
inline int charged(int balance, int price) {
    return eng::Store::wrap(int64_t{balance} - price);
}

/// Whether a count has room for one more: at the 32-bit limit it is full, and a purchase is
/// refused rather than wrapping the count below zero.
inline bool roomForOne(int count) {
    return count < std::numeric_limits<int>::max();
}

/// One more of a count that has room for it. A count below zero (an older save's fault) is none.
inline int oneMore(int count) {
    return count < 0 ? 1 : count + 1;
}

/// Saves a purchase: the new balance and the item's new value, in the generation's order and in
/// one commit, so a purchase cut short spends nothing and grants nothing.
inline void savePurchase(eng::World& world, const Generation& g, int balance, const char* key, int value) {
    if (g.order == WriteOrder::CoinThenItem)
        world.store().setInts({{keys::Coin, balance}, {key, value}});
    else
        world.store().setInts({{key, value}, {keys::Coin, balance}});
    world.events().raise(events::ItemBought{key, value, balance});
}

} // namespace game::catalogue
