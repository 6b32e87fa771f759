#pragma once
// Sound clips made at start from their names: no recorded assets. The same name always gives
// the same sound; the name's words pick the kind (strikes swish, coins chime, deaths fall).
#include <string>
#include <vector>

namespace fe {

/// Mono samples in -1..1 at `sampleRate`.
std::vector<float> synthesizeClip(const std::string& name, int sampleRate);

} // namespace fe
