#pragma once
// The session bus, as the game's process finds it (defined with the portal, in Portal.cpp).

namespace dulcora {

// With no session bus running, D-Bus clients in the process (SDL's sound and video start-up,
// libraries they load) would autolaunch one with dbus-launch, and that daemon outlives the
// game. Called at start, before any of them: where no bus is exported and the user's runtime
// folder has none, the address is set to "disabled:", which every client refuses without
// launching anything. A bus that is there is left as it is.
void forbidSessionBusAutolaunch();

} // namespace dulcora
