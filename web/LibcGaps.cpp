// What emscripten's C library declares but leaves out. Only the desktop's crash report asks for
// it: in a browser or under node no signal is ever delivered to catch, so it refuses as a system
// without alternate signal stacks does.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
    errno = ENOSYS;
    return -1;
}
