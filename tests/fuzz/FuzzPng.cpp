// The PNG reader on a stranger's bytes: a picture within the caps, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/services/ImageCodec.hpp"

using namespace dulcora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ImageLimits limits;
    limits.maxSide = 512; // keeps each run quick; the caps are checked before decoding
    auto image = decodePng({data, size}, limits);
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > limits.maxSide || image->height > limits.maxSide)
        std::abort();
    if (image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4) std::abort();
    // What comes in can go out again.
    if (!encodePng(*image)) std::abort();
    return 0;
}
