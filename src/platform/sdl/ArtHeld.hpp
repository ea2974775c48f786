#pragma once
// What the window's hardware path holds of the art, in bytes: textures (as uploaded), with the
// full-size and colour-worked shares, packed sheets, and pixels kept on the CPU (sheets being
// packed or read, drawings whose colour work is done here).
#include <cstddef>

namespace dulcora {

struct ArtHeld {
    std::size_t textures = 0, textureBytes = 0, fullSizeBytes = 0, processedBytes = 0, packedBytes = 0, pixelBytes = 0;
};

} // namespace dulcora
