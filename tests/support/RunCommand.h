#pragma once
// Runs a shell command for a test, returning its exit status and everything it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ReadText.h"

namespace testkit {

inline int runCommand(const std::string& command, std::string& output) {
    // Parallel tests each write their own log: ctest runs each in a process of its own, whose
    // unseeded rand() gives the same numbers as every other's, so the process id tells them apart.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() /
        ("rodaz_test_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()) + ".log");
    const int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    output = readText(log);
    std::filesystem::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testkit
