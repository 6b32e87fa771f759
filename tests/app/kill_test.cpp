// A game killed with SIGKILL at a random moment keeps every saved value whose write returned:
// every shop and upgrade screen buying with a full purse, and the bot picking up coins in
// level 1. A purchase is one commit, so a kill between its writes spends nothing for nothing.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

volatile sig_atomic_t resumed = 0;

/// Runs in the child until it is killed: reports every write before and after it returns.
/// With `stopAfter` > 0 it stops still once that many writes have returned, for the kill to
/// land exactly there (or until SIGUSR1 lets it go on).
[[noreturn]] void playUntilKilled(const std::string& save, int round, const char* shopScene, int stopAfter,
                                  int fd) {
    std::signal(SIGUSR1, [](int) { resumed = 1; });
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
            while (!resumed)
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

namespace {

/// A game started on `save` in a process of its own: "opened", or why it was refused.
std::string secondGame(const std::string& save) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string error;
        auto rt = app::Runtime::create({"", save, 1}, error);
        const std::string said = rt ? "opened" : error;
        _exit(::write(fds[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        said.append(buf, size_t(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return said;
}

/// A shop played on `save` in a child that stops still after `stopAfter` writes returned (0:
/// never), and what it reported; killed by `finish`.
struct ShopGame {
    pid_t pid = -1;
    int fd = -1;
    std::string text;

    ShopGame(const std::string& save, int stopAfter) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            playUntilKilled(save, 1, "NewStore", stopAfter, fds[1]);
        }
        ::close(fds[1]);
        fd = fds[0];
    }
    /// Reads until `saved` writes have returned; false after a minute without one.
    bool waitFor(int saved) {
        while (returned() < saved)
            if (!readMore()) return false;
        return true;
    }
    /// Reads what comes within `ms` milliseconds of quiet.
    void readFor(int ms) {
        while (readMore(ms)) {
        }
    }
    bool readMore(int ms = 60000) {
        char buf[4096];
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        text.append(buf, size_t(n));
        return true;
    }
    int returned() const {
        int n = 0;
        for (size_t at = 0; (at = text.find("A ", at)) != std::string::npos; at += 2)
            if (at == 0 || text[at - 1] == '\n') ++n;
        return n;
    }
    /// The value of `key` whose write returned last, or -1.
    int lastReturned(const std::string& key) const {
        std::istringstream in(text);
        std::string tag, k;
        int value, last = -1;
        while (in >> tag >> k >> value)
            if (tag == "A" && k == key) last = value;
        return last;
    }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(fd);
        pid = -1;
    }
    ~ShopGame() { kill(); } // a failed expectation must not leave it playing
    ShopGame(const ShopGame&) = delete;
    ShopGame& operator=(const ShopGame&) = delete;
};

std::filesystem::path killDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("rodaz-kill-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// A save as a backup holds it, put over `save` as a player restoring it would.
void restoreBackup(const std::filesystem::path& save, int coins) {
    const std::filesystem::path backup = save.string() + ".backup";
    {
        std::string error;
        auto store = eng::Store::open(backup.string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->setInts({{"Coin", coins}, {"Health", 4}}));
    }
    std::filesystem::remove(backup.string() + ".lock");
    std::filesystem::rename(backup, save);
}

} // namespace

// A second name for the save, a symbolic link or a hard link, is the same save: a game on it is
// refused while another plays, and the link opens the save after a kill with every write that
// returned; a hard link is never played, so it never gets a journal of its own.
TEST(KilledGame, ASecondNameForTheSaveIsTheSameSave) {
    const auto dir = killDir("names");
    const std::string save = (dir / "save.db").string();
    std::filesystem::create_symlink(save, dir / "link.db");
    ShopGame game(save, 6); // still once six writes have returned
    ASSERT_TRUE(game.waitFor(6)) << game.text;
    const std::string byLink = secondGame((dir / "link.db").string());
    EXPECT_NE(byLink.find("in use by another game"), std::string::npos) << byLink;
    std::filesystem::create_hard_link(save, dir / "hard.db");
    const std::string byHardLink = secondGame((dir / "hard.db").string());
    EXPECT_NE(byHardLink.find("2 names"), std::string::npos) << byHardLink;
    game.kill();
    EXPECT_FALSE(std::filesystem::exists(dir / "hard.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "link.db-wal"));
    std::filesystem::remove(dir / "hard.db");

    std::string error;
    auto store = eng::Store::open((dir / "link.db").string(), &error);
    ASSERT_TRUE(store) << error;
    const int coins = game.lastReturned("Coin");
    ASSERT_GE(coins, 0) << game.text;
    EXPECT_EQ(store->getInt("Coin"), coins) << "through the link, the save as the game left it";
    store.reset();
    std::filesystem::remove_all(dir);
}

// Another save put in place of the one a game plays on keeps its own values: killed after it
// tried to write again, the game had stopped saving; killed before, its journal (written for the
// file it had) is never applied to the other, which is refused until the journal is moved away
// and looked at as it is.
TEST(KilledGame, ASaveReplacedUnderARunningGameKeepsItsOwnValues) {
    for (const bool wroteAfter : {true, false}) {
        SCOPED_TRACE(wroteAfter ? "it wrote after the replacement" : "killed before writing again");
        const auto dir = killDir("replaced");
        const std::string save = (dir / "save.db").string();
        ShopGame game(save, 8); // still once eight writes have returned
        ASSERT_TRUE(game.waitFor(8)) << game.text;
        restoreBackup(save, 777);
        const size_t replacedAt = game.text.size();
        if (wroteAfter) {
            // It goes on buying: its next write is tried on the file put in place, and does not
            // return saved.
            ::kill(game.pid, SIGUSR1);
            game.readFor(1000);
            EXPECT_NE(game.text.find("B ", replacedAt), std::string::npos) << "it tried no write";
            EXPECT_EQ(game.text.find("\nA ", replacedAt - 1), std::string::npos)
                << game.text.substr(replacedAt);
        }
        game.kill();

        std::string error;
        auto store = eng::Store::open(save, &error);
        if (wroteAfter) {
            ASSERT_TRUE(store) << error;
            EXPECT_EQ(store->all(), (std::vector<std::pair<std::string, int>>{{"Coin", 777}, {"Health", 4}}));
        } else {
            EXPECT_FALSE(store);
            EXPECT_NE(error.find("journal"), std::string::npos) << error;
            auto look = eng::Store::open(save, &error, eng::Store::Access::Read);
            ASSERT_TRUE(look) << error;
            EXPECT_EQ(look->all(), (std::vector<std::pair<std::string, int>>{{"Coin", 777}, {"Health", 4}}));
        }
        store.reset();
        std::filesystem::remove_all(dir);
    }
}
