#pragma once
// How the workbench and its edit mode write fields and search for them.
#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Type.h"

namespace fe {

/// Lower case, for searches that ignore case.
inline std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// A value as one line of text; strings without their quotes.
inline std::string shown(const eng::Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

} // namespace fe
