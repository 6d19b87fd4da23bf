/*
 * Checks the three ways DataFolder picks its folder: a path given by the caller, the per-user
 * folder built from HOME and the program's identity, and the current folder when there is no home.
 * The environment and the identity belong to the whole process, so each test puts back what it
 * changes.
 */
#include "platform/core/app_identity.h"
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/log/log.h"
#include "temp_folder.h"

using namespace vd;
using vd::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and puts the old value back after.
class ScopedEnv {
public:
    // The old value is copied before Put runs, because changing the environment may invalidate the
    // pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        Put(value);
    }
    ~ScopedEnv() { Put(old_ ? old_->c_str() : nullptr); }

private:
    void Put(const char* value) {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

    const char* name_;
    // Empty when the variable was not set at all, so the destructor unsets it again instead of
    // leaving it set to an empty string.
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataFolder, OverrideIsCreatedAndEndsWithOneSlash) {
    TempFolder dir;
    // One path without a final slash, which gains one, and one that has it and must come back
    // unchanged.
    for (const std::string& given : {dir / "a/b", dir / "c/d/"}) {
        std::string folder = DataFolder(given);
        EXPECT_EQ(folder, given.back() == '/' ? given : given + "/");
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_EQ(SettingsPath(folder), folder + "settings.db");
    }
}

TEST(DataFolder, DefaultIsThePerUserFolderTheProgramNamed) {
    TempFolder home;
    ScopedEnv setHome("HOME", home.path().c_str());
    // XDG_DATA_HOME would take precedence over HOME, so it is cleared to reach the .local/share
    // default.
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    const AppIdentity before = AppIdentity::Get();
    AppIdentity named = before;
    named.organisation = "Test Works";
    named.application = "Test Drive";
    AppIdentity::Set(named);
    std::string folder = DataFolder("");
    // Restored before the checks, so a failure cannot leave the test names behind for later tests.
    AppIdentity::Set(before);
    EXPECT_EQ(folder, home / ".local/share/Test Works/Test Drive/");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(DataFolder, WithNoHomeAtAllFallsBackToTheCurrentFolder) {
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
    // Drops earlier lines, so the message found below must come from this call.
    Log::ClearCaptured();
    EXPECT_EQ(DataFolder(""), "./");
    EXPECT_TRUE(Log::CapturedContains("using the current folder"));
}
