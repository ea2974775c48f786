#pragma once
// The finished cake's picture, printing and store links, as the browser does them: the picture
// becomes a download under its proposed name, printing goes through the browser's print dialog
// of a page that holds the pictures, and a store link opens the store's web page in a new tab.
// Every completion runs from poll(), never inside the call that started it.
#include <deque>
#include <functional>

#include "platform/services/Printer.hpp"
#include "platform/services/SaveDialog.hpp"
#include "platform/services/StoreLinks.hpp"

namespace dulcora {

class WebSaveDialog final : public SaveDialog {
public:
    void saveFile(const std::string& proposedName, std::vector<std::uint8_t> bytes, Done done) override;
    void poll() override;
    // Names handed to the browser as downloads, in order (for the driver).
    [[nodiscard]] const std::vector<std::string>& downloads() const { return m_downloads; }

private:
    std::deque<std::function<void()>> m_ready;
    std::vector<std::string> m_downloads;
};

class WebPrinter final : public Printer {
public:
    void start(Started started) override;
    void send(PrintJob job, Sent sent) override;
    void poll() override;
    [[nodiscard]] int printed() const { return m_printed; }

private:
    std::deque<std::function<void()>> m_ready;
    std::uint64_t m_ticket = 0;
    int m_printed = 0;
};

class WebStoreLinks final : public StoreLinks {
public:
    bool open(const std::string& link, Done done = {}) override;
    void poll() override;
    [[nodiscard]] const std::vector<std::string>& opened() const { return m_opened; }

private:
    std::deque<std::function<void()>> m_ready;
    std::vector<std::string> m_opened;
};

} // namespace dulcora
