// Every test starts as it would in a process of its own. The process-wide values are kept for one
// launch of the game (a level's tour plays once, then never again until the game is started
// anew), and a test that plays the game is such a launch: each test's are put back as it found
// them once it has ended, so a tour seen, a level checked or a balance counted in one test is
// never found by the tests after it when they all run in one process.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/KeptValues.h"

namespace {

struct EachTestALaunch : ::testing::EmptyTestEventListener {
    std::optional<eng::testkit::KeptValues> kept;
    void OnTestStart(const ::testing::TestInfo&) override { kept.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { kept.reset(); }
};

const bool added = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestALaunch);
    return true;
}();

} // namespace
