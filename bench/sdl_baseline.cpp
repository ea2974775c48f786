// The yardstick for the window's start-up: a plain SDL2 program with nothing of the game in
// it. It opens an 800 x 600 window on SDL's accelerated (GL) renderer, loads a 2048-wide
// atlas from a PNG, draws a background and 100 turned, see-through sprites cut from it, and
// presents. With --since N (nanoseconds on the steady clock, taken by whoever started it) it
// prints "baseline_first_present_ms" and quits after that first present; without, it draws
// for --seconds N (default 3) and prints its resident memory.
#include <SDL.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Resident.hpp"

using dulcora::bench::residentMb;

int main(int argc, char** argv) {
    long long since = -1;
    double seconds = 3;
    std::string atlas = DULCORA_BENCH_DATA_DIR "/shell/shell.atlas0.png";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--since") == 0) since = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--atlas") == 0) atlas = argv[i + 1];
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "sdl_baseline: %s\n", SDL_GetError());
        return 1;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> pixels;
    if (png_image_begin_read_from_file(&image, atlas.c_str())) {
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    }
    if (pixels.empty()) {
        std::fprintf(stderr, "sdl_baseline: cannot read %s\n", atlas.c_str());
        return 1;
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    SDL_Texture* sheet = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(sheet, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    pixels.clear();
    pixels.shrink_to_fit();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0;; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(renderer, 250, 230, 210, 255);
        SDL_RenderClear(renderer);
        SDL_Rect whole{0, 0, 800, 600}, cut{0, 0, std::min(w, 800), std::min(h, 600)};
        SDL_RenderCopy(renderer, sheet, &cut, &whole);
        SDL_SetTextureAlphaMod(sheet, 180);
        for (int i = 0; i < 100; ++i) {
            SDL_Rect from{(i * 97) % (w - 128), (i * 61) % (h - 128), 128, 128};
            SDL_Rect to{(i * 37) % 740, (i * 53) % 540, 64, 64};
            SDL_RenderCopyEx(renderer, sheet, &from, &to, (i * 7 + frame) % 360, nullptr, SDL_FLIP_NONE);
        }
        SDL_SetTextureAlphaMod(sheet, 255);
        SDL_RenderPresent(renderer);
        if (since >= 0) {
            auto now = std::chrono::steady_clock::now().time_since_epoch().count();
            std::printf("baseline_first_present_ms %.2f\n", (now - since) / 1e6);
            break;
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            std::printf("baseline_rss_mb %.2f\n", residentMb());
            break;
        }
        SDL_Delay(33);
    }
    SDL_DestroyTexture(sheet);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
