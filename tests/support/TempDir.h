#pragma once
// A test's own folder under the system's temporary one, named for the process so parallel tests
// never share it, and taken away when the test ends, however it ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testkit {

class TempDir {
  public:
    /// Made empty, or only cleared when the test wants the code to make it (`Absent`).
    enum Start { Made, Absent };
    explicit TempDir(const std::string& name, Start start = Made)
        : path_(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        if (start == Made) std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

  private:
    std::filesystem::path path_;
};

} // namespace testkit
