#pragma once
// The once-guard: a counter the guarded step reads and increments; the step runs only when the
// value read was 0. The owner sets it back to 0 at its named moment.
namespace game {

/// True (and the guard counted) when the guarded step may run.
inline bool passOnce(int& guard) {
    return guard++ == 0;
}

} // namespace game
