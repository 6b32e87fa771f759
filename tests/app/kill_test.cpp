// A game killed with SIGKILL at a random moment keeps every saved value whose write returned:
// every shop and upgrade screen buying with a full purse, and the bot picking up coins in
// level 1. A purchase is one commit, so a kill between its writes spends nothing for nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/menus/StoreCatalogue.h"

namespace {

constexpr int kPurse = 1000000;

/// A screen the shop rounds buy on, and what each key it sells costs there.
struct Shop {
    const char* scene;
    std::map<std::string, int> prices;
};

std::vector<Shop> shops() {
    using namespace game::catalogue;
    std::map<std::string, int> oldShop, newShop, upgrades, oldUpgrades;
    for (const ShopItem& i : kShop) {
        oldShop[i.key] = i.oldPrice;
        newShop[i.key] = i.price;
    }
    for (const UpgradePiece& p : kUpgrades) {
        upgrades[p.key] = p.price;
        oldUpgrades[p.oldKey] = p.price;
    }
    std::map<std::string, int> both = newShop;
    both.insert(upgrades.begin(), upgrades.end());
    return {{"OldStore", oldShop},
            {"NewStore", both},
            {"UltraStore", both},
            {"OldUpgrades", oldUpgrades},
            {"NewUpgrades", upgrades}};
}

/// Runs in the child until it is killed: reports every write before and after it returns.
/// With `stopAfter` > 0 it stops still once that many writes have returned, for the kill to
/// land exactly there.
[[noreturn]] void playUntilKilled(const std::string& save, int round, const char* shopScene, int stopAfter,
                                  int fd) {
    std::string error;
    auto rt = app::Runtime::create({"", save, uint64_t(round + 1)}, error);
    if (!rt) _exit(3);
    game::resetProcessValues();
    eng::World& w = rt->world;
    if (shopScene) w.store().setInt("Coin", kPurse);
    int returned = 0;
    w.store().setWriteObserver([fd, stopAfter, &returned](std::string_view key, int value, bool saved) {
        std::string line =
            std::string(saved ? "A " : "B ") + std::string(key) + " " + std::to_string(value) + "\n";
        if (::write(fd, line.data(), line.size()) < 0) _exit(4);
        if (saved && ++returned == stopAfter)
            for (;;)
                ::pause();
    });
    eng::PlayerInput input(w, &rt->ads);
    eng::Random dice(uint64_t(round) * 977 + 3);
    if (shopScene) {
        // A full purse and a player who keeps pressing every button but the way out.
        if (!w.loadSceneNow(shopScene, error)) _exit(5);
        for (;;) {
            std::vector<std::string> buttons;
            for (auto& o : w.scene().objects())
                if (auto* b = o->getComponent<eng::Button>(); b && b->visible() && !b->operation.empty() &&
                                                              b->operation.rfind("ButtonsScript.", 0) != 0)
                    buttons.push_back(o->path());
            if (!buttons.empty()) input.press(buttons[size_t(dice.range(0, int(buttons.size())))]);
            w.step(1.0f / 60.0f);
        }
    }
    // Level 1 with the bot: coins picked up as it fights.
    if (!w.loadSceneNow("Lvl1", error)) _exit(5);
    app::Bot bot(w, input, rt->ads, uint64_t(round));
    bot.newScene();
    for (;;) {
        bot.think();
        w.step(1.0f / 60.0f);
        if (w.sceneName() != "Lvl1") w.loadSceneNow("Lvl1", error);
    }
}

struct Seen {
    int returned = 0; // last value whose write returned
    bool anyReturned = false;
    std::vector<int> inFlight; // started after that one
};

} // namespace

TEST(KilledGame, EveryWriteThatReturnedIsInTheSave) {
    eng::Random dice(11);
    const std::vector<Shop> screens = shops();
    const int shopRounds = int(screens.size()) * 2, rounds = shopRounds + 3;
    int checkedKeys = 0, checkedPurchases = 0;
    for (int round = 0; round < rounds; ++round) {
        // Each screen twice: killed where a purchase's first write has returned, and at random.
        const Shop* shop = round < shopRounds ? &screens[size_t(round / 2)] : nullptr;
        const bool upgradesOnly = shop && shop->prices.count("Health") == 0;
        const int purchase = shop && round % 2 == 0 ? dice.range(1, upgradesOnly ? 4 : 16) : 0;
        const int stopAfter = purchase > 0 ? 2 * purchase - 1 : 0;
        const std::string where = "round " + std::to_string(round) + " (" + (shop ? shop->scene : "Lvl1") +
                                  (stopAfter ? ", purchase " + std::to_string(purchase) : std::string()) +
                                  ")";
        auto dir = std::filesystem::temp_directory_path() / ("rodaz-kill-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string save = (dir / ("save" + std::to_string(round) + ".db")).string();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            playUntilKilled(save, round, shop ? shop->scene : nullptr, stopAfter, fds[1]);
        }
        ::close(fds[1]);
        // Let it write for a while, then kill it in the middle of whatever it does.
        // The shop writes every frame; the bot only as it picks coins up.
        const int wanted = !shop ? dice.range(2, 8) : upgradesOnly ? dice.range(2, 12) : dice.range(5, 60);
        std::string text;
        char buf[4096];
        auto enough = [&] {
            if (!stopAfter) return int(std::count(text.begin(), text.end(), '\n')) >= wanted;
            int saved = 0;
            for (size_t at = 0; (at = text.find("A ", at)) != std::string::npos; at += 2)
                if (at == 0 || text[at - 1] == '\n') ++saved;
            return saved >= stopAfter;
        };
        while (!enough()) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) break; // a minute without a write: something is wrong
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, size_t(n));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << where << ": the game stopped by itself, status " << status;
        ASSERT_TRUE(enough()) << where << ": the game wrote too little:\n" << text;

        std::map<std::string, Seen> seen;
        std::istringstream in(text);
        std::string tag, key;
        int value;
        while (in >> tag >> key >> value) {
            Seen& s = seen[key];
            if (tag == "A") {
                s.returned = value;
                s.anyReturned = true;
                s.inFlight.clear();
            } else {
                s.inFlight.push_back(value);
            }
        }
        std::string error;
        auto store = eng::Store::open(save, &error);
        ASSERT_TRUE(store) << error;
        for (auto& [k, s] : seen) {
            if (!s.anyReturned) continue;
            const int saved = store->getInt(k);
            bool ok = saved == s.returned ||
                      std::find(s.inFlight.begin(), s.inFlight.end(), saved) != s.inFlight.end();
            EXPECT_TRUE(ok) << where << ": '" << k << "' returned " << s.returned << " but the save holds "
                            << saved;
            ++checkedKeys;
        }
        if (shop) {
            // Every coin spent bought something, and nothing was had for free.
            int64_t bought = 0;
            for (auto& [k, price] : shop->prices)
                bought += int64_t{store->getInt(k)} * price;
            EXPECT_EQ(int64_t{kPurse} - store->getInt("Coin"), bought) << where << ":\n" << text;
            if (bought > 0) ++checkedPurchases;
        }
        store.reset();
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(checkedKeys, 6);
    EXPECT_GE(checkedPurchases, 8);
}
