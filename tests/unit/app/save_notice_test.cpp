#include "app/save_notice.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "../core/core_fixture.h"
#include "../store/temp_folder.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"

using namespace vd;

class SaveNoticeTest : public CoreTest {
protected:
    void TearDown() override {
        Prefs::Use(nullptr);
        CoreTest::TearDown();
    }
    bool Shown() { return world.FindPath("SaveNotice/SaveNoticePanel", true)->activeSelf(); }
    vd::test::TempFolder dir;
};

// The notice comes with the trouble and goes as soon as a write reaches the file again.
TEST_F(SaveNoticeTest, ShowsWhileWritesFailAndGoesWhenSavingWorksAgain) {
    SettingsStore store(dir / "settings.db");
    Prefs::Use(&store);
    SaveNotice* notice = SaveNotice::Install(world);
    Frames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(notice->key(), "");

    // A zero file-size limit makes every write fail as a full disk does, for root as well.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto handler = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    Prefs::SetInt("money", 1);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(notice->key(), "common_save_failing");

    Prefs::SetInt("money", 2);  // the disk takes writes again
    Frames(1);
    EXPECT_FALSE(Shown());
    SettingsStore reopened(dir / "settings.db");
    EXPECT_EQ(reopened.GetInt("money", 0), 2);
}

// A rebuilt save says how many settings it kept, for a while, then the notice goes.
TEST_F(SaveNoticeTest, ARebuiltSaveSaysHowManySettingsWereKept) {
    {
        SettingsStore good(dir / "settings.db");
        good.SetInt("money", 5);
    }
    {
        // Damage the header's page size: SQLite refuses the file, nothing of it is readable.
        std::FILE* f = std::fopen((dir / "settings.db").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 16, SEEK_SET);
        std::fputc(0x7f, f);
        std::fclose(f);
    }
    SettingsStore store(dir / "settings.db");
    ASSERT_EQ(store.salvaged(), 0);
    Prefs::Use(&store);
    SaveNotice* notice = SaveNotice::Install(world);
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(notice->key(), "common_save_salvaged");
    Frames(static_cast<int>(SaveNotice::kSalvageSeconds * 60) + 5);
    EXPECT_FALSE(Shown());
}
