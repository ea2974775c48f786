/*
 * Holds save requests until polled, then writes each into the folder if there is one, records the
 * outcome and reports it to the caller.
 */
#include "platform/headless/HeadlessSaveDialog.hpp"

#include "platform/desktop/AtomicFile.hpp"

namespace dulcora {

HeadlessSaveDialog::HeadlessSaveDialog(std::optional<std::filesystem::path> folder) : m_folder(std::move(folder)) {}

void HeadlessSaveDialog::saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) {
    m_queue.push_back({proposedName, std::move(bytes), std::move(done)});
}

void HeadlessSaveDialog::poll() {
    std::deque<Request> ready;
    // A callback may ask for another save; that request goes to the emptied queue, not the one
    // being walked.
    ready.swap(m_queue);
    for (Request& request : ready) {
        Record record{request.proposedName, std::nullopt, request.bytes.size()};
        if (m_folder) record.savedTo = writeNewFile(*m_folder, sanitizeFileName(request.proposedName), request.bytes);
        const bool saved = record.savedTo.has_value();
        // Recorded before the callback runs, so the callback already finds its own save in the
        // records.
        m_records.push_back(std::move(record));
        if (request.done) request.done(saved);
    }
}

std::vector<std::filesystem::path> HeadlessSaveDialog::written() const {
    std::vector<std::filesystem::path> paths;
    for (const Record& record : m_records)
        if (record.savedTo) paths.push_back(*record.savedTo);
    return paths;
}

} // namespace dulcora
