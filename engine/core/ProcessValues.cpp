#include "engine/core/ProcessValues.h"

#include <nlohmann/json.hpp>

namespace eng {

ProcessValues& ProcessValues::instance() {
    static ProcessValues v;
    return v;
}

Json ProcessValues::get(const std::string& name) const {
    Json out;
    entries_.at(name).get(out);
    return out;
}

Json ProcessValues::dump() const {
    Json j = Json::object();
    for (auto& [n, e] : entries_)
        e.get(j[n]);
    return j;
}

} // namespace eng
