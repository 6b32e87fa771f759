#pragma once
// The once-guard: a counter the guarded step reads and increments; the step runs only when the
// value read was 0. The owner sets it back to 0 at its named moment.
#include <climits>

namespace game {

/// True (and the guard counted) when the guarded step may run. The count stops at its maximum
/// instead of wrapping round to a value that would let the step run again.
inline bool passOnce(int& guard) {
    const int read = guard;
    if (guard < INT_MAX) ++guard;
    return read == 0;
}

} // namespace game
