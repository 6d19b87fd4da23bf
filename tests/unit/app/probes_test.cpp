#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/probes.h"
#include "scenes/catalogue.h"
#include "track/checkpoint.h"

namespace fs = std::filesystem;
using namespace vd;

namespace {

// "Class.field" for every class-wide value of a plain type declared in the game's folders.
std::vector<std::string> ClassWideValues() {
    const fs::path src = fs::path(VELMORA_SOURCE_RESOURCES).parent_path() / "src";
    const std::regex owner(R"(^\s*(?:class|struct)\s+(\w+)\b[^;]*$)");
    const std::regex value(R"(^\s*inline static (?:bool|int|float|double|long long|std::string|[A-Z]\w*) (\w+)\s*[=;{])");
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".h") continue;
        if (fs::relative(entry.path(), src).begin()->string() == "platform") continue;
        std::ifstream in(entry.path());
        std::string line, cls;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, owner)) cls = m[1];
            // A trailing underscore marks a value the class keeps to itself.
            if (std::regex_search(line, m, value) && !cls.empty() && m[1].str().back() != '_') {
                names.push_back(cls + "." + m[1].str());
            }
        }
    }
    return names;
}

}  // namespace

// A script can read every class-wide value by its name, without anyone keeping a list: each
// class registers its values beside its code.
TEST(Probes, EveryClassWideValueOfTheGameIsAProbe) {
    // Taking the catalogue's address links every scene and so every class this test looks for.
    volatile auto keep = &RegisterScenes;
    (void)keep;
    std::vector<std::string> values = ClassWideValues();
    ASSERT_GT(values.size(), 40u) << "the scan found too few values to be looking in the right place";
    std::string missing;
    for (const std::string& name : values) {
        if (!Probes::Exists(name)) missing += " " + name;
    }
    EXPECT_TRUE(missing.empty()) << "class-wide values no probe reads:" << missing;
}

TEST(Probes, TheCheckpointCountersReadAsTheyStand) {
    Checkpoint::cp_point = 3;
    Checkpoint::cp_total = 7;
    Checkpoint::time = 42;
    EXPECT_EQ(Probes::Read("Checkpoint.cp_point"), "3");
    EXPECT_EQ(Probes::Read("Checkpoint.cp_total"), "7");
    EXPECT_EQ(Probes::Read("Checkpoint.time"), "42");
    Checkpoint::cp_point = Checkpoint::cp_total = Checkpoint::time = 0;
}
