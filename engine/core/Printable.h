#pragma once
// Text from a file or a save as a message may quote it: a control byte (a NUL above all) would
// cut the line short or garble the terminal, so each is written as \xNN.
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

/// `text` with every byte below 0x20, and 0x7f, written as \xNN; anything else as it is.
inline std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

/// `text` printable and in single quotes, as messages quote a name.
inline std::string quote(std::string_view text) {
    return "'" + printable(text) + "'";
}

} // namespace eng
