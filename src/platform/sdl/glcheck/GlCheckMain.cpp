// dulcora-gl-check: prints the name of the OpenGL renderer this display offers (the GL
// renderer string) and exits. The game asks it at start, so a driver it will not use is
// never loaded into the game's own process (see GlCheck.hpp).
#include <SDL.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    int rc = 1;
    if (name) {
        std::printf("%s\n", reinterpret_cast<const char*>(name));
        rc = 0;
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}
