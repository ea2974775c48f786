/*
 * Prints its notice from the constructor when both flags are true; neither flag is stored.
 */
#include "platform/desktop/DesktopAdService.hpp"

#include <iostream>

namespace dulcora {

DesktopAdService::DesktopAdService(bool enabledInSettings, bool verbose) {
    if (enabledInSettings && verbose)
        std::cerr << "dulcora: adverts are enabled in the settings, but this platform has no advert service\n";
}

} // namespace dulcora
