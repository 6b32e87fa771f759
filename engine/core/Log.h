#pragma once
// The game's log: plain lines and error lines, sent to any number of sinks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogKind { Line, Error };

struct LogEntry {
    LogKind kind;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogKind, std::string_view)>;
    /// Writes a plain line.
    void line(std::string_view text) { write(LogKind::Line, text); }
    /// Writes an error line.
    void error(std::string_view text) { write(LogKind::Error, text); }
    void write(LogKind kind, std::string_view text);
    /// Adds a sink that receives every later line; returns its index.
    size_t addSink(Sink sink);
    /// Keeps every entry in memory (for tests and the scenario runner).
    void setRecording(bool on) { recording_ = on; }
    const std::vector<LogEntry>& entries() const { return entries_; }
    /// Number of recorded entries whose text contains `needle`.
    size_t count(std::string_view needle) const;

    /// Terminal sink: lines on stdout, error lines on stderr prefixed "ERROR: ".
    static Sink terminalSink();

  private:
    static std::string format(LogKind kind, std::string_view text);
    std::vector<Sink> sinks_;
    std::vector<LogEntry> entries_;
    bool recording_ = false;
};

} // namespace eng
