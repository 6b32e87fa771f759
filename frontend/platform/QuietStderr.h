#pragma once
// Sends this process's stderr to /dev/null for a while: the sound and display libraries print
// their own probing errors there (a missing sound card, a missing runtime folder), which the game
// replaces with one line of its own. Does nothing when `active` is false (`--verbose`).
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace fe {

class QuietStderr {
  public:
    explicit QuietStderr(bool active) {
        if (!active) return;
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) end();
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { end(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    /// Gives stderr back early.
    void end() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

  private:
    int saved_ = -1;
};

} // namespace fe
