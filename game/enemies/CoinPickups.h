#pragma once
// Coin pickups: when the heroine touches a coin, its value is added to the balance, saved under
// "Coin" at once, and the coin goes away.
#include "engine/core/Component.h"
#include "engine/core/Type.h"
#include "game/vocabulary/Tags.h"

namespace game {

/// What the three kinds share; each kind only names its value.
class CoinPickup : public eng::Behaviour {
  public:
    void onEnter(eng::Collider& other) override;

    /// Only the heroine picks a coin up.
    template <class T> static void describeCoin(eng::TypeBuilder<T>& t) { t.listensTo({tags::Player}); }

  protected:
    virtual int value() const = 0;
    /// The 25-coin also counts level 6's kills.
    virtual bool countsLevel6Kills() const { return false; }

  private:
    bool picked_ = false;
};

class Coin25Script : public CoinPickup {
  public:
    static void describe(eng::TypeBuilder<Coin25Script>& t) { describeCoin(t); }

  protected:
    int value() const override { return 25; }
    bool countsLevel6Kills() const override { return true; }
};

class Coin50Script : public CoinPickup {
  public:
    static void describe(eng::TypeBuilder<Coin50Script>& t) { describeCoin(t); }

  protected:
    int value() const override { return 50; }
};

class Coin100Script : public CoinPickup {
  public:
    static void describe(eng::TypeBuilder<Coin100Script>& t) { describeCoin(t); }

  protected:
    int value() const override { return 100; }
};

} // namespace game
