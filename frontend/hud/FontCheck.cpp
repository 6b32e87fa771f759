#include "frontend/hud/FontCheck.h"

#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <functional>
#include <map>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#endif

namespace fe {

namespace {

constexpr size_t kLargestFont = size_t{64} << 20; // DejaVu Sans is 0.7 MB

uint32_t tagOf(std::string_view t) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

/// Big-endian reads that say when they would leave the data.
struct Reader {
    std::string_view data;
    bool fits(uint64_t at, uint64_t size) const { return at <= data.size() && size <= data.size() - at; }
    uint32_t u16(uint64_t at) const {
        return fits(at, 2) ? uint32_t(uint8_t(data[at])) << 8 | uint8_t(data[at + 1]) : 0;
    }
    uint32_t u32(uint64_t at) const { return u16(at) << 16 | u16(at + 2); }
};

struct Table {
    uint64_t offset = 0, length = 0;
    bool found = false;
};

/// The cmap subtable the rasterizer reads (Unicode), checked whole.
std::string cmapProblem(const Reader& r, const Table& cmap) {
    if (cmap.length < 4) return "its 'cmap' table is too short";
    const uint32_t count = r.u16(cmap.offset + 2);
    if (4 + 8 * uint64_t(count) > cmap.length) return "its 'cmap' table lists more than it holds";
    bool unicode = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = cmap.offset + 4 + 8 * uint64_t(i);
        const uint32_t platform = r.u16(entry), encoding = r.u16(entry + 2);
        const uint64_t at = r.u32(entry + 4);
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        if (at + 8 > cmap.length) return "its 'cmap' table points past its end";
        const uint64_t sub = cmap.offset + at;
        const uint32_t format = r.u16(sub);
        uint64_t length = 0;
        if (format == 4) {
            length = r.u16(sub + 2);
            const uint64_t segments = r.u16(sub + 6) / 2;
            if (length < 16 + 8 * segments) return "its character map (format 4) is cut short";
        } else if (format == 12 || format == 13) {
            length = r.u32(sub + 4);
            if (length < 16 + 12 * uint64_t(r.u32(sub + 12)))
                return "its character map (format " + std::to_string(format) + ") is cut short";
        } else if (format == 0 || format == 6) {
            length = r.u16(sub + 2);
        } else {
            continue;
        }
        if (at + length > cmap.length) return "its character map runs past the 'cmap' table";
        unicode = true;
    }
    return unicode ? "" : "it maps no Unicode characters";
}

} // namespace

std::string fontTableProblem(std::string_view bytes) {
    const Reader r{bytes};
    if (bytes.size() < 12) return bytes.empty() ? "the file is empty" : "it is too short to be a font";
    uint64_t start = 0;
    if (r.u32(0) == tagOf("ttcf")) start = r.u32(12); // a collection: its first font
    const uint32_t version = r.u32(start);
    if (version != 0x00010000 && version != tagOf("true") && version != tagOf("OTTO"))
        return "it is not a TrueType font";
    const uint32_t tables = r.u16(start + 4);
    if (!r.fits(start + 12, 16 * uint64_t(tables))) return "its table of contents is cut short";
    Table cmap, head, hhea, hmtx, maxp, loca, glyf, cff;
    const struct {
        const char* name;
        Table* table;
    } wanted[] = {{"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                  {"maxp", &maxp}, {"loca", &loca}, {"glyf", &glyf}, {"CFF ", &cff}};
    for (uint32_t i = 0; i < tables; ++i) {
        const uint64_t entry = start + 12 + 16 * uint64_t(i);
        const uint32_t tag = r.u32(entry);
        const Table t{r.u32(entry + 8), r.u32(entry + 12), true};
        for (const auto& w : wanted) {
            if (tag != tagOf(w.name)) continue;
            if (!r.fits(t.offset, t.length))
                return std::string("its '") + w.name + "' table runs past the end of the file (cut short?)";
            *w.table = t;
        }
    }
    for (const auto& w : wanted)
        if (!w.table->found && std::strcmp(w.name, "CFF ") != 0 && std::strcmp(w.name, "loca") != 0 &&
            std::strcmp(w.name, "glyf") != 0)
            return std::string("it has no '") + w.name + "' table";
    if (!cff.found && !(glyf.found && loca.found)) return "it holds no glyph outlines";
    if (head.length < 54 || r.u16(head.offset + 18) == 0) return "its 'head' table is damaged";
    const uint32_t longOffsets = r.u16(head.offset + 50);
    if (longOffsets > 1) return "its 'head' table is damaged";
    if (maxp.length < 6) return "its 'maxp' table is too short";
    const uint64_t glyphs = r.u16(maxp.offset + 4);
    if (glyphs == 0) return "it holds no glyphs";
    if (hhea.length < 36) return "its 'hhea' table is too short";
    const uint64_t metrics = r.u16(hhea.offset + 34);
    if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics) return "its glyph widths are damaged";
    if (glyf.found && loca.found) {
        const uint64_t step = longOffsets ? 4 : 2;
        if (loca.length < (glyphs + 1) * step) return "its 'loca' table is cut short";
        uint64_t last = 0;
        for (uint64_t g = 0; g <= glyphs; ++g) {
            const uint64_t at = loca.offset + g * step;
            const uint64_t offset = longOffsets ? r.u32(at) : uint64_t(r.u16(at)) * 2;
            if (offset < last || offset > glyf.length) return "its glyph places run past the 'glyf' table";
            if (offset > last && offset - last < 10 && g > 0) return "a glyph is shorter than its header";
            last = offset;
        }
    }
    return cmapProblem(r, cmap);
}

namespace {

/// Bakes `bytes` in a child process: "" when it went through.
std::string trialBake(std::string_view bytes) {
#ifdef __EMSCRIPTEN__
    (void)bytes;
    return "";
#else
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return ""; // no process to spare: the tables were checked
    if (child == 0) {
        // Its assertion, if any, is not the game's to print.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, 2);
        ImFontAtlas atlas;
        for (float px : {10.0f, 22.0f, 66.0f}) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            if (!atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes.data()), int(bytes.size()), px, &cfg,
                                            atlas.GetGlyphRangesDefault()))
                _exit(1);
        }
        _exit(atlas.Build() ? 0 : 1);
    }
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return "baking it took longer than ten seconds";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFSIGNALED(status))
        return "the interface library failed on it (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the interface library cannot bake it";
    return "";
#endif
}

} // namespace

std::string fontProblem(std::string_view bytes) {
    static std::mutex lock;
    static std::map<size_t, std::string> known; // by the bytes' hash
    const size_t key = std::hash<std::string_view>{}(bytes);
    {
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = known.find(key); it != known.end()) return it->second;
    }
    std::string problem = fontTableProblem(bytes);
    // The tables' contents (a glyph's points) are read on trust: bake it once where a failure
    // ends only that process.
    if (problem.empty()) problem = trialBake(bytes);
    std::lock_guard<std::mutex> hold(lock);
    return known[key] = problem;
}

std::string readFontFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return "it cannot be read";
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, size_t(in.gcount()));
        if (bytes.size() > kLargestFont) return "it is larger than any font";
    }
    return fontProblem(bytes);
}

} // namespace fe
