/*
 * Writes small host configurations to a temporary file, installs a desktop host from each and asks
 * whether the device is online; of these only "offline" says no.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/host/desktop_host.h"
#include "platform/host/internet.h"

using namespace vd;

TEST(Internet, TheDesktopHostsConfigSaysWhetherTheDeviceIsOnline) {
    struct Case {
        const char* json;
        bool online;
    } cases[] = {
        {R"({"network": "offline"})", false},
        {R"({"network": "online"})", true},
        {R"({"network": "auto"})", true},     // no reachability check yet: counted as online
        {R"({})", true},
        {R"({"network": "sometimes"})", true},  // an unknown word is logged and read as auto
        {R"({"network": false})", true},
    };
    const std::string path = ::testing::TempDir() + "velmora_host_config.json";
    for (const Case& c : cases) {
        {
            // The inner block closes the stream, so the text is on disk before Load reads it.
            std::ofstream out(path);
            out << c.json;
        }
        HostBridge::Install(std::make_unique<DesktopHost>(DesktopHostConfig::Load(path)));
        EXPECT_EQ(IsDeviceOnline(), c.online) << c.json;
    }
    // The installed host is shared by the whole program, so it is removed here, which also sets up
    // the case without one.
    HostBridge::Install(nullptr);
    EXPECT_TRUE(IsDeviceOnline()) << "without a desktop host the device counts as online";
    std::remove(path.c_str());
}
