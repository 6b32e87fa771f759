#pragma once
// Names that data files use to reach other data files (scenes, templates, animators, dialogues).
#include <cctype>
#include <string>

namespace eng {

/// Letters, digits, '_', '-', ' ' and '.', never "..": a name can never reach outside its folder.
inline bool isSafeContentName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.'))
            return false;
    return true;
}

} // namespace eng
