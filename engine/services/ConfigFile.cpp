#include "engine/services/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/Json.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string userDir(const char* xdgVar, const char* underHome) {
    if (const char* xdg = std::getenv(xdgVar); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "rodaz").string();
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return (fs::path(home) / underHome / "rodaz").string();
    return ".";
}

/// A whole number in the 32-bit range, written as JSON writes one.
std::optional<int> wholeNumber(const std::string& text) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::string causeOf(int err) {
    return std::strerror(err);
}

} // namespace

std::string userConfigDir() {
    return userDir("XDG_CONFIG_HOME", ".config");
}
std::string userStateDir() {
    return userDir("XDG_STATE_HOME", ".local/state");
}

ConfigFile::ConfigFile(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) read();
}

bool ConfigFile::read() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return true;
    auto damaged = [&](const std::string& message) -> bool {
        damaged_ = true;
        members_.clear();
        problems_.push_back(message + "; the defaults are used, and the file is kept aside as " + path_ +
                            ".damaged when a setting changes");
        return false;
    };
    const auto size = fs::file_size(path_, ec);
    if (ec) return damaged(path_ + ": cannot read the file (" + ec.message() + ")");
    if (size > kMaxBytes)
        return damaged(path_ + ": the file is " + std::to_string(size) +
                       " bytes, more than a settings file's " + std::to_string(kMaxBytes));
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return damaged(path_ + ": cannot read the file");
    OrderedJsonDocument doc;
    std::string error;
    if (!parseJson(text.str(), path_, doc, &error)) return damaged(error);
    if (!doc.root.is_object()) return damaged(formatError(path_, 1, "", "", "the file is not a JSON object"));
    existed_ = true;
    for (const auto& [key, value] : doc.root.items()) {
        std::string pointer = "/";
        for (char c : key)
            pointer += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        members_.push_back({key, value.dump(), doc.lineOf(nlohmann::json::json_pointer(pointer))});
    }
    return true;
}

std::optional<int> ConfigFile::get(std::string_view key, std::string* problem) const {
    for (const Member& m : members_) {
        if (m.key != key) continue;
        std::optional<int> v = wholeNumber(m.value);
        if (!v && problem)
            *problem = formatError(path_, m.line, "", m.key,
                                   "not a whole number (" + m.value + "); the default is used");
        return v;
    }
    return std::nullopt;
}

std::optional<std::string> ConfigFile::getText(std::string_view key, std::string* problem) const {
    for (const Member& m : members_) {
        if (m.key != key) continue;
        const auto v = nlohmann::json::parse(m.value, nullptr, false);
        if (v.is_string()) return v.get<std::string>();
        if (problem)
            *problem =
                formatError(path_, m.line, "", m.key, "not a text (" + m.value + "); the default is used");
        return std::nullopt;
    }
    return std::nullopt;
}

bool ConfigFile::set(std::initializer_list<std::pair<std::string_view, Value>> values, std::string* error) {
    std::vector<std::pair<std::string, Value>> all;
    for (const auto& [key, value] : values)
        all.emplace_back(std::string(key), value);
    return set(all, error);
}

std::vector<std::string> ConfigFile::names() const {
    std::vector<std::string> out;
    for (const Member& m : members_)
        out.push_back(m.key);
    return out;
}

std::string ConfigFile::placed(std::string_view key, const std::string& what) const {
    for (const Member& m : members_)
        if (m.key == key) return formatError(path_, m.line, "", m.key, what);
    return formatError(path_, 0, "", std::string(key), what);
}

bool ConfigFile::set(const std::vector<std::pair<std::string, Value>>& values, std::string* error) {
    for (const auto& [key, value] : values) {
        const std::string text = std::holds_alternative<int>(value)
                                     ? std::to_string(std::get<int>(value))
                                     : nlohmann::json(std::get<std::string>(value))
                                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        bool found = false;
        for (Member& m : members_)
            if (m.key == key) {
                m.value = text;
                found = true;
            }
        if (!found) members_.push_back({std::string(key), text});
    }
    return path_.empty() || write(error);
}

bool ConfigFile::write(std::string* error) {
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = path_ + ": could not save the settings: " + what + " (" + causeOf(err) + ")";
        return false;
    };
    const fs::path file(path_);
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot make the folder " + dir.string(), ec.value());
    // The player's damaged file is set aside, not lost.
    if (damaged_) {
        if (::rename(path_.c_str(), (path_ + ".damaged").c_str()) != 0 && errno != ENOENT)
            return fail("cannot move the damaged file aside", errno);
        damaged_ = false;
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Member& m : members_)
        out[m.key] = nlohmann::ordered_json::parse(m.value);
    const std::string text = out.dump(2) + "\n";
    std::string temp = path_ + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot make a new file beside it", errno);
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path_.c_str()) != 0) {
        const int why = ok ? errno : err;
        ::unlink(temp.c_str());
        return fail(ok ? "cannot put the new file in its place" : "cannot write the new file", why);
    }
    // The rename itself is durable once the folder is synced.
    if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    existed_ = true;
    return true;
}

} // namespace eng
