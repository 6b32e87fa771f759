#include "frontend/gl/Gl.h"

#include <SDL.h>

namespace fe::gl {

#define FE_GL_DEFINE(type, name) type name = nullptr;
FE_GL_FUNCTIONS(FE_GL_DEFINE)
#undef FE_GL_DEFINE

bool load(const char** missing) {
#define FE_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                        \
    if (!name) {                                                                                             \
        if (missing) *missing = "gl" #name;                                                                  \
        return false;                                                                                        \
    }
    FE_GL_FUNCTIONS(FE_GL_LOAD)
#undef FE_GL_LOAD
    return true;
}

} // namespace fe::gl
