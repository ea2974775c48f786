/*
 * Checks a store link on the calling thread, then opens it with xdg-open on the worker. A false
 * return from open() means the link was refused and `done` will not be called; true means only
 * that the job was queued, and the real result reaches `done` through poll(). The web page is the
 * second try, built from the package id taken out of the link.
 */
#include "platform/desktop/DesktopStoreLinks.hpp"

#include "platform/desktop/ChildProcess.hpp"
#include "platform/services/Identifiers.hpp"

#include <iostream>

namespace dulcora {

DesktopStoreLinks::DesktopStoreLinks() : DesktopStoreLinks(Options{}) {}

DesktopStoreLinks::DesktopStoreLinks(Options options) : m_options(std::move(options)) {}

bool DesktopStoreLinks::open(const std::string& link, Done done) {
    const auto packageId = storeLinkPackageId(link);
    if (!packageId) {
        if (m_options.verbose) std::cerr << "dulcora: refused store link \"" << printableForLog(link) << "\"\n";
        return false;
    }
    m_worker.post([options = m_options, link, id = *packageId, done = std::move(done)](std::stop_token stop) {
        ChildOptions child;
        child.killOnStop = false;
        child.newSession = true;
        // The link and the address are single arguments; no shell ever reads them.
        bool opened = runChild({options.xdgOpen, link}, stop, child).succeeded();
        // A stop request during the first try ends the job here, so no browser page is opened
        // while the game is closing.
        if (!opened && !stop.stop_requested())
            opened = runChild({options.xdgOpen, storeWebPageFor(id)}, stop, child).succeeded();
        if (options.verbose)
            std::cerr << "dulcora: store link " << link << (opened ? " opened" : " could not be opened") << '\n';
        return Worker::Completion([done, opened] {
            if (done) done(opened);
        });
    });
    return true;
}

void DesktopStoreLinks::poll() { m_worker.poll(); }

} // namespace dulcora
