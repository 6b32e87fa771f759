#pragma once
// A test that plays the game as a new launch would (a level's tour seen, a level checked) changes
// the process-wide values, which outlive its runtime: kept here as it begins, they are put back
// as it ends, so the tests after it in the same process find them as they would alone.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessValues.h"

namespace eng::testkit {

struct KeptValues {
    const Json before = ProcessValues::instance().dump();
    KeptValues() = default;
    KeptValues(const KeptValues&) = delete;
    KeptValues& operator=(const KeptValues&) = delete;
    ~KeptValues() {
        for (auto& [name, value] : before.items()) {
            std::string ignored; // each was read from the same table
            ProcessValues::instance().set(name, value, ignored);
        }
    }
};

} // namespace eng::testkit
