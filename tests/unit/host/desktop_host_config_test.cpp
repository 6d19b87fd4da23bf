/*
 * Feeds the host configuration good and bad JSON and checks both the values that survive and the
 * lines written to the log. The captured log is shared, so it is cleared before each parse or load
 * whose lines are counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/desktop_host.h"
#include "platform/log/log.h"

using namespace vd;

namespace {

// Counts the captured lines that contain both texts, in either order; each comparison adds 0 or 1.
int LinesWith(const std::string& a, const std::string& b) {
    int n = 0;
    for (const std::string& line : Log::Captured()) n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    return n;
}

}  // namespace

// A value of the wrong type is a line naming the file and where in it, and the rest still counts.
TEST(DesktopHostConfig, WrongTypesAreNamedAndSkipped) {
    struct Case { const char* text; const char* where; };
    const Case cases[] = {
        {R"({"panels": {"setEmail": 5, "setPolicy": "https://p"}, "interstitial": true})", "panels.setEmail is not a string"},
        {R"({"panels": ["setEmail"], "interstitial": true, "missingMethods": ["MoreGame"]})", "panels is not an object"},
        {R"({"missingMethods": "MoreGame", "interstitial": true, "panels": {"setPolicy": "https://p"}})", "missingMethods is not a list"},
        {R"({"missingMethods": ["MoreGame", 7], "interstitial": true})", "missingMethods[1] is not a string"},
        {R"({"interstitial": "yes", "panels": {"setPolicy": "https://p"}})", "interstitial is not true or false"},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        DesktopHostConfig config = DesktopHostConfig::Parse(c.text, "host.json");
        EXPECT_EQ(LinesWith("host.json", c.where), 1) << c.text;
        // Together with the check above, this means the one fault is reported once and nothing
        // else is logged.
        EXPECT_EQ(Log::Captured().size(), 1u) << c.text;
        std::string json = c.text;
        // The text of each case decides which checks apply: only values it states correctly are
        // expected to survive. A bare "MoreGame" without the list bracket, for instance, is not
        // looked for below.
        if (json.find("\"setPolicy\"") != std::string::npos) { EXPECT_EQ(config.panelValues["setPolicy"], "https://p"); }
        if (json.find("\"interstitial\": true") != std::string::npos) { EXPECT_TRUE(config.interstitial); }
        if (json.find("[\"MoreGame\"") != std::string::npos) { EXPECT_EQ(config.missingMethods.count("MoreGame"), 1u); }
    }
}

TEST(DesktopHostConfig, AFileThatIsNotAConfigGivesTheDefaults) {
    struct Case { std::string path; const char* why; };
    // The second path is a directory, which exists but can't be read as a file, so it must be
    // reported like a missing one.
    const Case cases[] = {{"/nonexistent/host.json", "cannot be read"}, {"/tmp", "cannot be read"}};
    for (const Case& c : cases) {
        Log::ClearCaptured();
        DesktopHostConfig config = DesktopHostConfig::Load(c.path);
        EXPECT_TRUE(config.panelValues.empty());
        EXPECT_FALSE(config.interstitial);
        EXPECT_EQ(LinesWith(c.path, c.why), 1) << c.path;
    }
    Log::ClearCaptured();
    DesktopHostConfig::Parse("[1, 2", "broken.json");
    EXPECT_EQ(LinesWith("broken.json", "not a JSON object"), 1);
}
