#pragma once
// A display that goes away under a running window (the X server ends) makes the display library
// print its own line and end the process. The game ends it with its own line instead: every
// value it saved is in the save already, committed as it was written.

namespace fe {

/// Once the window stands: from now on the loss of the display ends the game with one line of
/// its own. Does nothing where the display library is not X11.
void endWithOwnLineWhenTheDisplayGoes();

} // namespace fe
