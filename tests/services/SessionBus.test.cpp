// Without a session bus, nothing the game starts may launch one: a dbus-daemon started by
// dbus-launch outlives the game.
#include "platform/desktop/SessionBus.hpp"
#include "platform/desktop/Portal.hpp"

#include "ServicesTestSupport.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace dulcora {
namespace {

// GLib's session-bus lookup, as every D-Bus client in the process makes it: with no address
// it autolaunches through the dbus-launch on PATH, here a stand-in that only leaves a mark.
TEST(SessionBus, WithNoBusNothingLaunchesOne) {
    test::ScratchFolder scratch;
    const auto bin = scratch / "bin";
    std::filesystem::create_directories(bin);
    const auto mark = scratch / "launched";
    test::writeScript(bin / "dbus-launch", "touch '" + mark.string() + "'\nexit 1");
    const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    test::ScopedEnv pathEnv("PATH", path.c_str());
    test::ScopedEnv display("DISPLAY", ":99"); // GLib autolaunches only for an X11 session
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);

    forbidSessionBusAutolaunch();
    GError* error = nullptr;
    gchar* found = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_free(found);
    if (error) g_error_free(error);
    EXPECT_FALSE(std::filesystem::exists(mark)) << "dbus-launch was run";
    // And the game's own portal calls find no bus rather than trying one.
    EXPECT_FALSE(PortalSession::connect({}, {}));
}

TEST(SessionBus, ABusThatIsThereIsLeftAlone) {
    test::ScratchFolder scratch;
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    {
        test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        forbidSessionBusAutolaunch();
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    }
    test::writeText(scratch / "bus", ""); // the user's bus in the runtime folder
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    forbidSessionBusAutolaunch();
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "every client finds that bus itself";
}

} // namespace
} // namespace dulcora
