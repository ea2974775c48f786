#pragma once
// Saving the finished cake's picture: the player picks a place (or cancels) in the desktop's
// own dialog. The game hands over the bytes and a proposed name and does nothing with the
// outcome beyond what it likes; the completion runs from poll(), never inside saveFile, so a
// dialog never holds up the game loop.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dulcora {

class SaveDialog {
public:
    using Done = std::function<void(bool saved)>;

    virtual ~SaveDialog() = default;
    // Offers to save `bytes` under `proposedName` (made a plain file name first). `done(true)`
    // once the file is written; `done(false)` when cancelled or anything failed.
    virtual void saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) = 0;
    // Runs the completions of finished saves; the game loop calls it once a tick.
    virtual void poll() = 0;
};

// Turns a proposed name into a plain file name: no folder separators, no control characters,
// no leading dots or spaces, no trailing spaces, at most 200 bytes (cut on a UTF-8 boundary,
// keeping the extension). A name with nothing left becomes "Dulcora".
[[nodiscard]] std::string sanitizeFileName(std::string_view proposed);

} // namespace dulcora
