#pragma once
// A game started from the desktop has no terminal: everything it prints (its own lines and the
// libraries') is copied to rodaz.log in the user's state folder, the runs before it kept as
// rodaz.log.1 to rodaz.log.4; and a crash leaves a short report (the signal, the build, the
// scene) in crash.txt beside it, written from the signal handler itself.
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace app {

class RunLog {
  public:
    /// The runs kept, the current one included, and the most of one run kept in its file.
    static constexpr int kRunsKept = 5;
    static constexpr size_t kMaxBytes = 1 << 20;

    /// Starts copying stdout and stderr into `dir`/rodaz.log and installs the crash report. When
    /// the folder or the file cannot be made it says so in one line and the game goes on without.
    static std::unique_ptr<RunLog> start(const std::string& dir, const std::string& build);
    /// Copies what is still on its way, puts the terminal back and closes the file.
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    /// The scene a crash report names; cheap enough for every frame.
    static void setScene(std::string_view name);
    const std::string& path() const { return path_; }

  private:
    RunLog() = default;
    void copy();

    std::string path_;
    int file_ = -1;
    int terminal_[2] = {-1, -1}; // the original stdout and stderr
    int pipes_[2] = {-1, -1};    // the read ends of what stdout and stderr now write to
    int stop_[2] = {-1, -1};
    std::thread copier_;
};

} // namespace app
