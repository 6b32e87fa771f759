#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Printable.h"

namespace eng {

void Log::write(LogKind kind, std::string_view raw) {
    // One entry is one line, whatever bytes the names it quotes hold.
    const std::string text = printable(raw);
    if (kind == LogKind::Error) {
        ++errorCount_;
        lastError_ = text;
    }
    if (recording_) entries_.push_back({kind, text});
    for (auto& s : sinks_)
        s(kind, text);
}

size_t Log::addSink(Sink sink) {
    sinks_.push_back(std::move(sink));
    return sinks_.size() - 1;
}

// Counts entries, not occurrences; an empty needle matches every entry.
size_t Log::count(std::string_view needle) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.text.find(needle) != std::string::npos) ++n;
    return n;
}

std::string Log::format(LogKind kind, std::string_view text) {
    return kind == LogKind::Error ? "ERROR: " + std::string(text) : std::string(text);
}

Log::Sink Log::terminalSink() {
    return [](LogKind kind, std::string_view text) {
        std::string s = format(kind, text);
        std::fprintf(kind == LogKind::Error ? stderr : stdout, "%s\n", s.c_str());
    };
}

} // namespace eng
