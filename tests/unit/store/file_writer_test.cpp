/*
 * Checks that writing a file puts a new file at the target name instead of writing through what is
 * already there, and that a failed write gives a reason and leaves no debris. The first test
 * plants a link or an old file, writes a one-pixel image and then looks at the victim, the target
 * and the folder. The second provokes two failures and counts what remains.
 */
#include "platform/store/file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/resources/image_codec.h"
#include "temp_folder.h"

using namespace vd;
using vd::test::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Image Dot() {
    Image image;
    image.width = image.height = 1;
    image.rgba = {255, 0, 0, 255};
    return image;
}

}  // namespace

// A link planted where the game writes must never carry the write to the file it points at.
TEST(FileWriter, APlantedLinkIsReplacedNeverFollowed) {
    struct Case { const char* name; std::function<void(const std::string& path, const std::string& victim)> plant; };
    const Case cases[] = {
        {"link at the target", [](const std::string& p, const std::string& v) { fs::create_symlink(v, p); }},
        {"link at the old temporary name", [](const std::string& p, const std::string& v) { fs::create_symlink(v, p + ".part"); }},
        {"an older screenshot", [](const std::string& p, const std::string&) { std::ofstream(p) << "old"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "shot.png", victim = dir / "victim";
        std::ofstream(victim) << "precious";
        c.plant(path, victim);
        std::string error;
        ASSERT_TRUE(WriteImageFile(path, Dot(), &error)) << error;
        EXPECT_EQ(ReadAll(victim), "precious");
        // symlink_status looks at the entry itself. Plain status would follow a link left in place
        // and report the regular file behind it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        Image back;
        EXPECT_TRUE(LoadImageFile(path, back));
        EXPECT_EQ(back.rgba, Dot().rgba);
        int temps = 0;
        // The link planted at the ".part" name may still be there and is not the writer's own
        // file, so links are not counted.
        for (const auto& e : fs::directory_iterator(dir.path())) temps += e.path().string().ends_with(".part") && !fs::is_symlink(e.path());
        EXPECT_EQ(temps, 0) << "a temporary file was left behind";
    }
}

TEST(FileWriter, AFailedWriteSaysWhyAndLeavesNothing) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(WriteFileReplacing(dir / "missing/folder/x.bin", "x", 1, &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    fs::create_directory(dir / "taken");
    EXPECT_FALSE(WriteFileReplacing(dir / "taken", "x", 1, &error)) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    // The one entry is "taken": the missing parent folders were not created, and neither failed
    // call left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
