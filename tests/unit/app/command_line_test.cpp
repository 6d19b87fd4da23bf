/*
 * Feeds argument lists to ParseCommandLine and checks the options or the error text that come
 * back. An empty error means the list was accepted, so the tests check it before they read any
 * option. They cover a full command line, values that must be refused and the defaults of an empty
 * list.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using namespace vd;

TEST(CommandLine, ParsesEveryOption) {
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/x", "--scene", "Parking", "--script",
                               "a.script", "--frames", "12", "--seconds", "1.5", "--dt", "0.02",
                               "--size", "2560x1080", "--screenshot", "s.png", "--log", "l.txt",
                               "--host-config", "h.json", "--seed", "4294967295"});
    ASSERT_EQ(r.error, "");
    const CommandLine& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "Parking");
    EXPECT_EQ(o.script, "a.script");
    EXPECT_EQ(o.frames, 12);
    EXPECT_DOUBLE_EQ(*o.seconds, 1.5);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.width, 2560);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.hostConfig, "h.json");
    // 4294967295 is 2^32 - 1, the largest value 32 bits hold; one more is among the refused values
    // below.
    EXPECT_EQ(o.seed, 4294967295u);
}

TEST(CommandLine, RejectsMalformedValues) {
    // Each row is a whole command line with one fault, and a lone option such as {"--frames"}
    // lacks its value. 99999999999999999999 does not fit even in 64 bits, so a value made of
    // digits alone can still be refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--dt", "0"}, {"--dt", "nan"},
        {"--size", "1280"}, {"--size", "0x720"}, {"--size", "12x"}, {"--seconds", "-1"}, {"--bogus"},
        // Numbers whose frame count would not fit, or would run for ever.
        {"--seconds", "1e300"}, {"--seconds", "86401"}, {"--dt", "1e-300"}, {"--dt", "0.00009"},
        {"--frames", "100000001"}, {"--frames", "99999999999999999999"},
        // Empty names: no folder, script, scene or file is named by "".
        {"--data-dir", ""}, {"--script", ""}, {"--scene", ""}, {"--screenshot", ""}, {"--log", ""},
        {"--host-config", ""}, {"--frames", ""}, {"--size", ""},
        // A seed is a whole number that fits in 32 bits.
        {"--seed", ""}, {"--seed", "-1"}, {"--seed", "4294967296"}, {"--seed", "7.5"}, {"--seed"},
    };
    for (const auto& args : bad) {
        // Rows with a lone option have no args[1], hence the size check before it is printed.
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

TEST(CommandLine, DefaultsMatchAWindowedStart) {
    auto r = ParseCommandLine({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_DOUBLE_EQ(r.options.dt, 1.0 / 60.0);
    EXPECT_TRUE(r.options.scene.empty());
}
