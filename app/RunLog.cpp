#include "app/RunLog.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

/// What the crash handler needs, made ready before any crash: it may only use fixed buffers and
/// calls that are safe in a signal handler (open, read, write, close, clock_gettime, raise).
struct CrashState {
    std::atomic<int> logFd{-1};
    int terminalErr = -1;
    int pipes[2] = {-1, -1};
    char reportPath[4096] = {};
    char build[256] = {};
    char started[64] = {};
    char scene[128] = {};
    timespec startedAt{};
};
CrashState crash;
std::atomic<size_t> logged{0}; // bytes in this run's file
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
alignas(16) char crashStack[64 * 1024]; // so that a stack overflow can still be reported

void writeAll(int fd, const char* data, size_t size) {
    while (fd >= 0 && size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

/// Into the run's file while it is under its size.
void toLog(const char* data, size_t size) {
    const int fd = crash.logFd.load();
    if (fd < 0) return;
    const size_t before = logged.fetch_add(size);
    if (before >= RunLog::kMaxBytes) return;
    if (before + size > RunLog::kMaxBytes) {
        writeAll(fd, data, RunLog::kMaxBytes - before);
        static const char cut[] = "\n[the log of this run stops here: it reached its 1 MiB]\n";
        writeAll(fd, cut, sizeof cut - 1);
        return;
    }
    writeAll(fd, data, size);
}

struct Text {
    char buf[2048];
    size_t n = 0;
    Text& add(const char* s) {
        while (*s && n < sizeof buf)
            buf[n++] = *s++;
        return *this;
    }
    Text& add(long v) {
        char digits[24];
        int i = 0;
        const bool negative = v < 0;
        unsigned long u = negative ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            digits[i++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && i < 23);
        if (negative) add("-");
        while (i > 0 && n < sizeof buf)
            buf[n++] = digits[--i];
        return *this;
    }
};

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV, a bad memory access";
    case SIGABRT:
        return "SIGABRT, an abort";
    case SIGBUS:
        return "SIGBUS, a bad memory access";
    case SIGFPE:
        return "SIGFPE, an arithmetic fault";
    case SIGILL:
        return "SIGILL, an illegal instruction";
    default:
        return "unknown";
    }
}

void onCrash(int sig) {
    const int saved = errno;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    Text t;
    t.add("rodaz crashed: signal ").add(static_cast<long>(sig)).add(" (").add(signalName(sig)).add(")\n");
    t.add("build: ").add(crash.build).add("\n");
    t.add("scene: ").add(crash.scene[0] ? crash.scene : "(none loaded)").add("\n");
    t.add("started: ")
        .add(crash.started)
        .add(", ")
        .add(static_cast<long>(now.tv_sec - crash.startedAt.tv_sec));
    t.add(" s before the crash\n");
    if (const int fd = ::open(crash.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); fd >= 0) {
        writeAll(fd, t.buf, t.n);
        ::close(fd);
    }
    // What the game printed just before is still in the pipes: it goes first.
    char chunk[4096];
    for (int i = 0; i < 2; ++i)
        for (ssize_t n; crash.pipes[i] >= 0 && (n = ::read(crash.pipes[i], chunk, sizeof chunk)) > 0;) {
            toLog(chunk, static_cast<size_t>(n));
            writeAll(i == 0 ? STDOUT_FILENO : crash.terminalErr, chunk, static_cast<size_t>(n));
        }
    toLog(t.buf, t.n);
    writeAll(crash.terminalErr, t.buf, t.n);
    errno = saved;
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(sig);
}

int cloexecDup(int fd) {
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

} // namespace

std::unique_ptr<RunLog> RunLog::start(const std::string& dir, const std::string& build) {
    std::unique_ptr<RunLog> log(new RunLog());
    const fs::path folder(dir);
    log->path_ = (folder / "rodaz.log").string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The runs before this one move down a place; the oldest goes.
    for (int i = kRunsKept - 1; i >= 1; --i) {
        const fs::path from = i == 1 ? folder / "rodaz.log" : folder / ("rodaz.log." + std::to_string(i - 1));
        fs::rename(from, folder / ("rodaz.log." + std::to_string(i)), ec);
    }
    log->file_ = ::open(log->path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (log->file_ < 0) {
        std::fprintf(stderr, "rodaz: no log of this run: cannot write %s (%s)\n", log->path_.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return nullptr;
    if (::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(log->stop_, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return nullptr;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    log->terminal_[0] = cloexecDup(STDOUT_FILENO);
    log->terminal_[1] = cloexecDup(STDERR_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[1]);
    ::close(err[1]);
    log->pipes_[0] = out[0];
    log->pipes_[1] = err[0];
    for (int fd : log->pipes_)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A pipe would make stdout wait for a full buffer; a terminal shows each line as it comes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(crash.started, sizeof crash.started, "%Y-%m-%d %H:%M:%S UTC", &utc);
    ::clock_gettime(CLOCK_MONOTONIC, &crash.startedAt);
    std::snprintf(crash.build, sizeof crash.build, "%s", build.c_str());
    std::snprintf(crash.reportPath, sizeof crash.reportPath, "%s", (folder / "crash.txt").string().c_str());
    crash.terminalErr = log->terminal_[1];
    crash.pipes[0] = log->pipes_[0];
    crash.pipes[1] = log->pipes_[1];
    logged = 0;
    crash.logFd = log->file_;
    char head[512];
    const int n = std::snprintf(head, sizeof head, "%s, started %s, process %d\n", crash.build, crash.started,
                                static_cast<int>(::getpid()));
    if (n > 0) toLog(head, std::min(sizeof head - 1, static_cast<size_t>(n)));

    stack_t alt{};
    alt.ss_sp = crashStack;
    alt.ss_size = sizeof crashStack;
    ::sigaltstack(&alt, nullptr);
    struct sigaction sa {};
    sa.sa_handler = onCrash;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);

    log->copier_ = std::thread([l = log.get()] { l->copy(); });
    return log;
}

void RunLog::copy() {
    pollfd fds[3] = {{pipes_[0], POLLIN, 0}, {pipes_[1], POLLIN, 0}, {stop_[0], POLLIN, 0}};
    char chunk[16384];
    auto drain = [&](int i) {
        for (ssize_t n; (n = ::read(pipes_[i], chunk, sizeof chunk)) > 0;) {
            toLog(chunk, static_cast<size_t>(n));
            writeAll(terminal_[i], chunk, static_cast<size_t>(n));
        }
    };
    for (;;) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & POLLIN) drain(i);
            // A pipe whose writers are all gone is done with (and would wake poll forever).
            if ((fds[i].revents & (POLLHUP | POLLERR)) && !(fds[i].revents & POLLIN)) fds[i].fd = -1;
        }
        // Told to stop, or both pipes done: what is left goes out and the copier ends. A child
        // the game started may hold the pipes open; it is not waited for.
        if (fds[2].revents || (fds[0].fd < 0 && fds[1].fd < 0)) {
            drain(0);
            drain(1);
            return;
        }
    }
}

RunLog::~RunLog() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    crash.pipes[0] = crash.pipes[1] = -1;
    // The terminal again, which closes the pipes' write ends; then the copier takes the rest.
    ::dup2(terminal_[0], STDOUT_FILENO);
    ::dup2(terminal_[1], STDERR_FILENO);
    const char stop = 1;
    writeAll(stop_[1], &stop, 1);
    if (copier_.joinable()) copier_.join();
    crash.logFd = -1;
    for (int fd : {terminal_[0], terminal_[1], pipes_[0], pipes_[1], stop_[0], stop_[1], file_})
        if (fd >= 0) ::close(fd);
    crash.terminalErr = -1;
}

void RunLog::setScene(std::string_view name) {
    const size_t n = std::min(name.size(), sizeof crash.scene - 1);
    if (std::strncmp(crash.scene, name.data(), n) == 0 && crash.scene[n] == '\0') return;
    std::memcpy(crash.scene, name.data(), n);
    crash.scene[n] = '\0';
}

} // namespace app
