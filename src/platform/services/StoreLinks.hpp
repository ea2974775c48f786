#pragma once
// Opening the promoted app's page in the app store. The link comes from the promotion server,
// so it is checked against a strict pattern before anything runs; an invalid link is refused
// at once. Opening happens in the background; the optional completion runs from poll().
#include "engine/io/RecentList.hpp"
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dulcora {

inline constexpr std::string_view storeLinkPrefix = "market://details?id=";

// "market://details?id=" + `packageId`.
[[nodiscard]] std::string storeLinkFor(std::string_view packageId);
// The store's web page for the same app, for desktops that know no market:// handler.
[[nodiscard]] std::string storeWebPageFor(std::string_view packageId);
// The package id of a valid store link; nothing for anything else.
[[nodiscard]] std::optional<std::string> storeLinkPackageId(std::string_view link);

class StoreLinks {
public:
    using Done = std::function<void(bool opened)>;

    virtual ~StoreLinks() = default;
    // Starts opening `link`; false (and nothing run) when the link is not a valid store link.
    virtual bool open(const std::string& link, Done done = {}) = 0;
    virtual void poll() = 0;
};

// The double: validates like the real one, opens nothing, records what it was asked.
class RecordingStoreLinks final : public StoreLinks {
public:
    bool open(const std::string& link, Done done = {}) override;
    void poll() override;

    // The last valid links asked for, in order.
    [[nodiscard]] std::vector<std::string> opened() const { return m_opened.toVector(); }
    // The last links refused as invalid, in order.
    [[nodiscard]] std::vector<std::string> refused() const { return m_refused.toVector(); }

private:
    RecentList<std::string> m_opened;
    RecentList<std::string> m_refused;
    std::vector<Done> m_ready;
};

} // namespace dulcora
