/*
 * Builds store links from package ids and takes them apart again; the recording double uses that
 * parser to accept or refuse links.
 */
#include "platform/services/StoreLinks.hpp"

#include "platform/services/Identifiers.hpp"

namespace dulcora {

std::string storeLinkFor(std::string_view packageId) { return std::string(storeLinkPrefix) + std::string(packageId); }

std::string storeWebPageFor(std::string_view packageId) {
    return "https://play.google.com/store/apps/details?id=" + percentEncode(packageId);
}

std::optional<std::string> storeLinkPackageId(std::string_view link) {
    // substr clamps, so a link shorter than the prefix just compares unequal.
    if (link.substr(0, storeLinkPrefix.size()) != storeLinkPrefix) return std::nullopt;
    const std::string_view id = link.substr(storeLinkPrefix.size());
    if (!isPackageId(id)) return std::nullopt;
    return std::string(id);
}

bool RecordingStoreLinks::open(const std::string& link, Done done) {
    if (!storeLinkPackageId(link)) {
        m_refused.push_back(link);
        return false;
    }
    m_opened.push_back(link);
    // Held for poll(), never called inside open().
    if (done) m_ready.push_back(std::move(done));
    return true;
}

void RecordingStoreLinks::poll() {
    // Swapped out first, so a completion may call open() again; its own completion waits for the
    // next poll.
    std::vector<Done> ready;
    ready.swap(m_ready);
    for (Done& done : ready) done(true);
}

} // namespace dulcora
