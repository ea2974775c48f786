#pragma once
// Which OpenGL the machine has, asked of a helper program (dulcora-gl-check, beside the
// game), so that the driver is never loaded into the game's own process when the game then
// draws without it: a software GL (Mesa's llvmpipe) costs some 60 MB resident and a fifth of
// a core to draw what the game's own renderer draws with less.
#include <optional>
#include <string>

namespace dulcora::glcheck {

// Starts the helper, once; cheap. Call it early, so it runs while the game loads.
void begin();
// Whether the answer is in (the helper has finished), without waiting.
[[nodiscard]] bool answered();
// Its answer, waiting for it (a few seconds at most); nullopt when it could not say.
[[nodiscard]] std::optional<std::string> renderer();
// For tests: the answer the helper gives, and whether it has come yet (answered()).
void assumeForTesting(std::optional<std::string> name, bool arrived);
// A renderer string that names a GL drawn on the CPU.
[[nodiscard]] bool isSoftware(const std::string& renderer);

} // namespace dulcora::glcheck
