// A game killed with SIGKILL at a random moment keeps every saved value whose write returned:
// the shop buying with a full purse, and the bot picking up coins in level 1.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// Runs in the child until it is killed: reports every write before and after it returns.
[[noreturn]] void playUntilKilled(const std::string& save, int round, int fd) {
    std::string error;
    auto rt = app::Runtime::create({"", save, uint64_t(round + 1)}, error);
    if (!rt) _exit(3);
    game::resetProcessValues();
    rt->world.store().setWriteObserver([fd](std::string_view key, int value, bool saved) {
        std::string line =
            std::string(saved ? "A " : "B ") + std::string(key) + " " + std::to_string(value) + "\n";
        if (::write(fd, line.data(), line.size()) < 0) _exit(4);
    });
    eng::World& w = rt->world;
    eng::PlayerInput input(w, &rt->ads);
    eng::Random dice(uint64_t(round) * 977 + 3);
    if (round % 2 == 0) {
        // The old shop: a full purse and a player who keeps buying.
        w.store().setInt("Coin", 1000000);
        if (!w.loadSceneNow("OldStore", error)) _exit(5);
        for (;;) {
            std::vector<std::string> buys;
            for (auto& o : w.scene().objects())
                if (auto* b = o->getComponent<eng::Button>();
                    b && b->visible() && b->operation.rfind("StoreScript.", 0) == 0)
                    buys.push_back(o->path());
            if (!buys.empty()) input.press(buys[size_t(dice.range(0, int(buys.size())))]);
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
    int checkedKeys = 0;
    for (int round = 0; round < 6; ++round) {
        auto dir = std::filesystem::temp_directory_path() / ("rodaz-kill-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string save = (dir / ("save" + std::to_string(round) + ".db")).string();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            playUntilKilled(save, round, fds[1]);
        }
        ::close(fds[1]);
        // Let it write for a while, then kill it in the middle of whatever it does.
        // The shop writes every frame; the bot only as it picks coins up.
        const int wanted = round % 2 == 0 ? dice.range(5, 60) : dice.range(2, 8);
        std::string text;
        char buf[4096];
        int lines = 0;
        while (lines < wanted) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) break; // a minute without a write: something is wrong
            ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, size_t(n));
            lines = int(std::count(text.begin(), text.end(), '\n'));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            text.append(buf, size_t(n));
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the game stopped by itself, status " << status;
        ASSERT_GE(lines, wanted) << "round " << round << ": the game wrote too little:\n" << text;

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
            EXPECT_TRUE(ok) << "round " << round << ": '" << k << "' returned " << s.returned
                            << " but the save holds " << saved;
            ++checkedKeys;
        }
        store.reset();
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(checkedKeys, 6);
}
