#pragma once
// The save dialog without a desktop (tests, the automation driver, headless runs): it "picks"
// a given folder and writes there under the proposed name, never over an existing file
// ("Name (2).jpg"), or cancels every save when no folder is given. It records every request.
#include "engine/io/RecentList.hpp"
#include "platform/services/SaveDialog.hpp"

#include <deque>
#include <optional>

namespace dulcora {

class HeadlessSaveDialog final : public SaveDialog {
public:
    struct Record {
        std::string proposedName;
        std::optional<std::filesystem::path> savedTo; // nothing when cancelled or failed
        std::size_t bytes = 0;
    };

    explicit HeadlessSaveDialog(std::optional<std::filesystem::path> folder = std::nullopt);

    void saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) override;
    void poll() override;

    // The last saves (a bounded record).
    [[nodiscard]] std::vector<Record> records() const { return m_records.toVector(); }
    // The last files written, in order.
    [[nodiscard]] std::vector<std::filesystem::path> written() const;

private:
    struct Request {
        std::string proposedName;
        std::vector<std::uint8_t> bytes;
        Done done;
    };

    std::optional<std::filesystem::path> m_folder;
    std::deque<Request> m_queue;
    RecentList<Record> m_records;
};

} // namespace dulcora
