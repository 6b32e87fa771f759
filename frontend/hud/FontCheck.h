#pragma once
// Whether a TrueType file can be handed to the interface library's font atlas: its rasterizer
// trusts the file's tables, so a file cut short or made of noise would stop the window (an
// assertion, or a read past the end) before its first frame.
#include <string>
#include <string_view>

namespace fe {

/// What is wrong with `bytes` as a font the atlas can read: the tables it needs missing, or
/// running past the end of the file; empty when they are all there.
std::string fontTableProblem(std::string_view bytes);

/// What is wrong with `bytes` as a font ("" when it can be used): its tables are checked, and it
/// is baked once at a few sizes in a process of its own, which may fail alone. The answer for
/// the same bytes is remembered.
std::string fontProblem(std::string_view bytes);

/// Reads the font file at `path` into `bytes` and says what is wrong with it, as fontProblem.
std::string readFontFile(const std::string& path, std::string& bytes);

} // namespace fe
