#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "temp_folder.h"

using namespace vd;
using vd::test::TempFolder;
namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a store can open the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a database through a connection of its own, as another program would.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the test that called it carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts the captured lines that contain both pieces, in either order. Leaving out b makes the
// second search match at position 0 of every line, so a alone decides.
int CapturedCount(std::string_view a, std::string_view b = {}) {
    int n = 0;
    for (const std::string& line : Log::Captured()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) ++n;
    }
    return n;
}

// The files the store moved aside in a folder, without their -wal/-shm companions.
std::vector<std::string> CorruptFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Gives "k0", "k1" and so on. The kill test rebuilds the key from the number alone, and the
// broken-file test looks for "k0" to see whether old data came through.
std::string NumberedKey(int i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// A real store spanning a couple of dozen pages, closed so everything is in the main file.
void MakeFullStore(const std::string& path) {
    SettingsStore full(path);
    // 300 values of 200 bytes are 60,000 bytes before any overhead, so at 4096 bytes a page they
    // need at least 15 pages. The cases that cut the file short or blank one page need that many.
    for (int i = 0; i < 300; ++i) full.SetString(NumberedKey(i), std::string(200, 'v'));
}

}  // namespace

TEST(SettingsStore, MissingKeysReadAsDefaultsAndReadsNeverCreateKeys) {
    SettingsStore store("");
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    // Asked after the three reads above, so a getter that stored its default would be caught here.
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.HasKey(""));
}

TEST(SettingsStore, ReadingWithAnotherTypeGivesTheDefault) {
    SettingsStore store("");
    store.SetInt("i", 5);
    store.SetFloat("f", 0.75f);
    store.SetString("s", "12");
    struct Case { const char* key; int asInt; float asFloat; std::string asString; };
    // Each row has one real value, under the getter of its own type; the other two columns are the
    // defaults passed in below. The int 5 read as a float gives -1.0f, not 5.0f, so no conversion
    // takes place between types.
    const Case cases[] = {
        {"i", 5, -1.0f, "def"},
        {"f", -1, 0.75f, "def"},
        {"s", -1, -1.0f, "12"},  // a string holding digits is still not an int
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "def"), c.asString) << c.key;
    }
}

TEST(SettingsStore, WritingAnotherTypeReplacesTheTypeOnDisk) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    {
        SettingsStore store(path);
        store.SetInt("k", 1);
        store.SetString("k", "now a string");
        // -1 was never stored, so getting it back shows that the int is gone from memory already,
        // before the same check is made on the reopened file.
        EXPECT_EQ(store.GetInt("k", -1), -1);
    }
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
    EXPECT_EQ(reopened.GetString("k", ""), "now a string");
}

TEST(SettingsStore, ValuesReadBackExactlyBeforeAndAfterReopen) {
    TempFolder dir;
    const std::string path = dir / "nested/folders/settings.db";  // parents do not exist yet
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"coins", 123456},
    };
    // Values that a detour through text or a careless cast would spoil: signed zero, the smallest
    // denormal, both infinities. 16777217 is 2^24 + 1, which a float cannot hold, so the literal
    // is already 16777216 when it is stored and must come back as that.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f.zero", 0.0f}, {"f.negzero", -0.0f}, {"f.tenth", 0.1f}, {"f.pi", 3.14159265f},
        {"f.min", FLT_MIN}, {"f.denorm", std::numeric_limits<float>::denorm_min()}, {"f.max", FLT_MAX},
        {"f.lowest", -FLT_MAX}, {"f.inf", INFINITY}, {"f.neginf", -INFINITY}, {"f.odd", 16777217.0f},
    };
    // The string with a zero byte is given its length, 6 + 1 + 5 = 12, because building it from
    // the bare literal would stop after "before". The 20,000 character string is longer than a
    // 4096-byte database page.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"s.empty", ""},
        {"s.turkish", "ÇĞİÖŞÜçğıöşü"},
        {"s.chinese", "胜利失败YS"},
        {"s.nul", std::string("before\0after", 12)},
        {"s.long", std::string(20000, 'x')},
        {"anahtar.ğüş", "a UTF-8 key"},
    };
    // Run on the writing store and again on the reopened one. The defaults 42 and "?" are not
    // among the stored values, so a missing key cannot pass for a correct one.
    auto check = [&](const SettingsStore& store, const char* when) {
        for (const auto& [key, v] : ints) EXPECT_EQ(store.GetInt(key, 42), v) << key << " " << when;
        for (const auto& [key, v] : floats) {
            // Compared as bits, because == calls -0.0f and 0.0f equal and would hide a lost sign.
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, 42.0f)), std::bit_cast<uint32_t>(v))
                << key << " " << when;
        }
        for (const auto& [key, v] : strings) EXPECT_EQ(store.GetString(key, "?"), v) << key << " " << when;
    };
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), path);
        for (const auto& [key, v] : ints) store.SetInt(key, v);
        for (const auto& [key, v] : floats) store.SetFloat(key, v);
        for (const auto& [key, v] : strings) store.SetString(key, v);
        check(store, "in memory");
    }
    SettingsStore reopened(path);
    check(reopened, "after reopen");
}

TEST(SettingsStore, NaNIsRefusedAndTheOldValueKept) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    {
        SettingsStore store(path);
        store.SetFloat("volume", 0.5f);
        Log::ClearCaptured();
        store.SetFloat("volume", std::nanf(""));
        store.SetFloat("fresh", -std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store.GetFloat("volume", 1.0f), 0.5f);
        EXPECT_FALSE(store.HasKey("fresh"));
        // One line for each refused write: one to a key that has a value, one to a key that has
        // none.
        EXPECT_EQ(CapturedCount("NaN"), 2);
    }
    SettingsStore reopened(path);
    // Reading the file again shows that the refusal also kept the NaN off the disk. SQLite stores
    // a NaN as NULL, so it could not have come back as a number.
    EXPECT_EQ(reopened.GetFloat("volume", 1.0f), 0.5f);
    EXPECT_FALSE(reopened.HasKey("fresh"));
}

// A write the setter returned from must survive the process being killed right after it.
TEST(SettingsStore, KillDuringABurstOfWritesLosesNoneThatReturned) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the child kept its own copy of the read end, it would block for ever on a full pipe
        // should the parent die early. With it closed, such a write ends the child.
        close(pipeFds[0]);
        SettingsStore store(path);
        for (int i = 0;; ++i) {
            // The order is the point of the test: a number goes into the pipe only after its
            // SetInt has returned, so each number received names a write that must survive. A kill
            // between the two steps loses only the report.
            store.SetInt(NumberedKey(i), i);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must drop its copy of the write end, or the pipe would never reach end of file
    // after the kill and the draining loop would hang.
    close(pipeFds[1]);
    // A pipe read may return fewer bytes than asked for, so this gathers a whole int before it
    // reports success. End of file or an error gives false, and a partly read number is dropped.
    auto readValue = [&](int& v) {
        char* out = reinterpret_cast<char*>(&v);
        size_t got = 0;
        while (got < sizeof v) {
            ssize_t n = read(pipeFds[0], out + got, sizeof v - got);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    };
    // The first loop waits for 500 reports, so that the kill lands in the middle of the burst. The
    // second empties the pipe, because numbers already in it stand for finished writes and have to
    // be checked as well.
    std::vector<int> reported;
    int v;
    while (reported.size() < 500 && readValue(v)) reported.push_back(v);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    while (readValue(v)) reported.push_back(v);  // what it reported before the kill landed
    close(pipeFds[0]);
    int status = 0;
    // Waiting makes sure the child is gone, and its locks on the file with it, before the store is
    // opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    ASSERT_GE(reported.size(), 500u);

    SettingsStore reopened(path);
    int lost = 0;
    for (int i : reported) {
        // Key and value carry the same number, so a value that landed under the wrong key counts
        // as lost too. The default -1 is never a reported number.
        if (reopened.GetInt(NumberedKey(i), -1) != i) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << reported.size() << " reported writes";
}

TEST(SettingsStore, BrokenFileIsMovedAsideAndANewStoreWorks) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;  // part of the warning that says why
        std::function<void(const std::string& moved)> checkMoved = nullptr;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& p) { WriteFile(p, std::string(3000, 'G') + "this is not a database"); },
         "not a usable database"},
        {"settings table of another shape",
         [](const std::string& p) {
             ExecSql(p, "CREATE TABLE settings (name TEXT, score REAL); INSERT INTO settings VALUES ('a', 1)");
         },
         "wrong shape"},
        {"another program's database",
         [](const std::string& p) { ExecSql(p, "CREATE TABLE highscores (track TEXT, ms INTEGER)"); },
         "not the game's"},
        {"another program's database, its data still in the WAL",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; CREATE TABLE highscores (track TEXT, ms INTEGER);"
                          "INSERT INTO highscores VALUES ('harbour', 61234)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             ASSERT_TRUE(fs::exists(p + "-wal"));
         },
         "not the game's",
         [](const std::string& moved) {
             // Only the moved file read together with its moved WAL still has the row.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(moved.c_str(), &db), SQLITE_OK);
             sqlite3_stmt* q = nullptr;
             ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ms FROM highscores", -1, &q, nullptr), SQLITE_OK)
                 << sqlite3_errmsg(db);
             EXPECT_EQ(sqlite3_step(q), SQLITE_ROW);
             EXPECT_EQ(sqlite3_column_int(q, 0), 61234);
             sqlite3_finalize(q);
             sqlite3_close(db);
         }},
        {"truncated database",
         [](const std::string& p) {
             MakeFullStore(p);
             fs::resize_file(p, fs::file_size(p) * 2 / 5);
         },
         "not a usable database"},
        {"database with a zeroed page",
         [](const std::string& p) {
             MakeFullStore(p);
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(2 * 4096);  // page 3 belongs to the settings table
             f << std::string(4096, '\0');
         },
         "integrity check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "settings.db";
        c.make(path);
        const std::string original = fs::is_regular_file(path) ? ReadFile(path) : "";
        Log::ClearCaptured();
        {
            SettingsStore store(path);
            EXPECT_TRUE(store.persistent());
            EXPECT_EQ(CapturedCount(path, c.reason), 1);
            std::vector<std::string> moved = CorruptFiles(dir.path());
            ASSERT_EQ(moved.size(), 1u);
            if (!original.empty()) {
                EXPECT_TRUE(ReadFile(moved[0]) == original) << "moved, not rewritten";
            }
            if (c.checkMoved) c.checkMoved(moved[0]);
            store.SetInt("after", 11);
        }
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("after", 0), 11);
        EXPECT_EQ(CorruptFiles(dir.path()).size(), 1u) << "the new file was taken for broken too";
    }
}

namespace {

// Root ignores file permissions, so when the tests run as root the permission cases run in a
// child process that has become "nobody". The child's failures are printed by the child and
// reported here through its exit status.
void AsUnprivilegedUser(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    // Text still in the stdout buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Status 3 is kept for this failure, so the parent can tell "could not switch
        // user", which skips the test, from status 1, a failed check.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        body();
        // _exit does not flush stdio buffers, so the child's failure messages would be lost
        // without this. _exit is used so that the child does not return into the test runner and
        // go on with the remaining tests as a second copy.
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child was killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "root here may not become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged child failed (its lines are above)";
}

}  // namespace

TEST(SettingsStore, TwoDamagedFilesInOneSecondKeepBothCopies) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    // Copies from earlier damage on the names this second and the next would take.
    std::time_t now = std::time(nullptr);
    const std::string earlier[] = {path + ".corrupt-" + std::to_string(now), path + ".corrupt-" + std::to_string(now + 1)};
    for (const std::string& e : earlier) WriteFile(e, "an earlier copy " + e);
    for (const char* junk : {"first damaged file", "second damaged file"}) {
        // The store of the previous pass closed at the end of the loop body, so on the second pass
        // this junk overwrites the healthy database that the first pass created.
        WriteFile(path, std::string(2000, 'J') + junk);
        SettingsStore store(path);
        EXPECT_TRUE(store.persistent());
    }
    for (const std::string& e : earlier) EXPECT_EQ(ReadFile(e), "an earlier copy " + e);
    std::vector<std::string> moved = CorruptFiles(dir.path());
    // Two planted copies and two files moved aside. The counts below make sure that both junk
    // files are among them, each exactly once, so neither was overwritten by the other.
    ASSERT_EQ(moved.size(), 4u);
    int first = 0, second = 0;
    for (const std::string& m : moved) {
        std::string bytes = ReadFile(m);
        first += bytes.ends_with("first damaged file");
        second += bytes.ends_with("second damaged file");
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(SettingsStore, WhenTheBrokenFileCannotBeMovedTheStoreRunsInMemory) {
    AsUnprivilegedUser([] {
        TempFolder dir;
        const std::string path = dir / "settings.db";
        WriteFile(path, "junk");
        // Renaming needs write permission on the folder, not on the file. Without owner_write the
        // store can still read the junk but cannot move it.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);  // no rename in here
        Log::ClearCaptured();
        {
            SettingsStore store(path);
            EXPECT_FALSE(store.persistent());
            EXPECT_EQ(CapturedCount(path, "cannot be moved aside"), 1);
            store.SetInt("lap", 3);
            EXPECT_EQ(store.GetInt("lap", 0), 3);
        }
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(ReadFile(path), "junk");
    });
}

// Trouble that is not damage: the file stays byte for byte as it was, the store plays on with
// what it could read (or defaults), says so once, and the player's coins are there next run.
TEST(SettingsStore, TroubleLeavesTheFileAsItIsAndTheProgressThere) {
    struct Case {
        const char* name;
        // make brings the trouble about once a good store has closed. undo ends it before the file
        // is compared, since with mode 000 the test itself could not read the file either.
        std::function<void(const std::string& dir, const std::string& path)> make, undo;
        bool readsFile;       // plays on with the values read from the file
        const char* warning;  // part of the one warning that says why
    };
    const Case cases[] = {
        {"unreadable file (mode 000)",
         [](const std::string&, const std::string& p) { fs::permissions(p, fs::perms::none); },
         [](const std::string&, const std::string& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         },
         false, "Permission denied"},
        {"read-only folder",
         [](const std::string& d, const std::string&) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const std::string& d, const std::string&) { fs::permissions(d, fs::perms::owner_all); },
         true, "read from it"},
        {"read-only file",
         [](const std::string&, const std::string& p) { fs::permissions(p, fs::perms::owner_read); },
         [](const std::string&, const std::string& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         },
         true, "read from it"},
    };
    AsUnprivilegedUser([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Created inside the body, so when the tests run as root the folder belongs to the
            // unprivileged child. Only the owner of a file, or root, may change its mode, and make
            // and undo depend on that.
            TempFolder dir;
            const std::string path = dir / "settings.db";
            {
                SettingsStore good(path);
                good.SetInt("money", 5000);
                good.SetString("plaka", "34 VD 1907");
            }
            const std::string original = ReadFile(path);
            c.make(dir.path(), path);
            Log::ClearCaptured();
            {
                SettingsStore store(path);
                EXPECT_FALSE(store.persistent());
                // The default differs from the stored 5000, so the result tells whether the file
                // was read: 5000 in the two read-only cases, 17500 when the file itself cannot be
                // opened.
                EXPECT_EQ(store.GetInt("money", 17500), c.readsFile ? 5000 : 17500);
                EXPECT_EQ(CapturedCount(path, c.warning), 1);
                EXPECT_EQ(CapturedCount("memory only"), 1) << "one warning";
                // This change stays in memory. The store closes while the trouble still lasts, so
                // the reopened store below finds 5000 and not 5100.
                store.SetInt("money", 5100);
                EXPECT_EQ(store.GetInt("money", 0), 5100);
            }
            c.undo(dir.path(), path);
            EXPECT_TRUE(CorruptFiles(dir.path()).empty());
            EXPECT_TRUE(ReadFile(path) == original) << "the file was changed";
            SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("money", 0), 5000);
            EXPECT_EQ(reopened.GetString("plaka", ""), "34 VD 1907");
        }
    });
}

TEST(SettingsStore, AFolderInPlaceOfTheFileIsLeftAlone) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    fs::create_directory(path);
    WriteFile(path + "/inside", "x");
    Log::ClearCaptured();
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(CapturedCount(path, "starts from defaults"), 1);
        store.SetInt("lap", 3);
    }
    // The file inside is still under the old path, so the folder was neither renamed nor replaced,
    // even after a SetInt and the closing of the store.
    EXPECT_EQ(ReadFile(path + "/inside"), "x");
    EXPECT_TRUE(CorruptFiles(dir.path()).empty());
}

TEST(SettingsStore, AFileLockedByAnotherProgramIsLeftAlone) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    {
        SettingsStore first(path);
        first.SetInt("laps", 3);
    }
    // An exclusive hold that even readers wait on: a healthy file, just not ours to use now.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. Together with the
    // exclusive locking mode it shuts readers out as well.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::ClearCaptured();
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_EQ(CapturedCount(path, "memory only"), 1);
        store.SetInt("laps", 4);
        EXPECT_EQ(store.GetInt("laps", 0), 4);
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode a rollback does not give up the file locks. Closing the connection
    // does, so this has to come before the store is reopened.
    sqlite3_close(holder);
    EXPECT_TRUE(CorruptFiles(dir.path()).empty());
    SettingsStore reopened(path);
    // The 4 was set while the lock was held, and that store also closed under the lock, so the
    // file still has the earlier 3.
    EXPECT_EQ(reopened.GetInt("laps", 0), 3);
}

TEST(SettingsStore, BadRowsAreSkippedAndTheRestLoads) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    // An older or hand-edited file: nothing in this table stops NULL keys or odd values.
    ExecSql(path,
            "CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER, value);"
            "INSERT INTO settings VALUES ('count', 1, 7), ('name', 3, 'Ada'), ('speed', 2, 1.25),"
            " ('whole', 2, 3), (NULL, 1, 5), ('unknown', 9, 1), ('toobig', 1, 5000000000),"
            " ('wordint', 1, 'seven'), ('notype', NULL, 1), ('hugefloat', 2, 1e300), ('nullstr', 3, NULL)");
    Log::ClearCaptured();
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("count", 0), 7);
        EXPECT_EQ(store.GetString("name", ""), "Ada");
        EXPECT_EQ(store.GetFloat("speed", 0), 1.25f);
        // The row is marked as a float, but its value column has no declared type, so SQLite keeps
        // 3 as an integer. The store accepts it and gives 3.0f.
        EXPECT_EQ(store.GetFloat("whole", 0), 3.0f);
        // Each of these breaks a different rule: a type number that is not known, 5000000000 above
        // INT_MAX (2147483647), text in an int row, no type at all, 1e300 above FLT_MAX (about
        // 3.4e38), and a string row holding NULL.
        for (const char* bad : {"unknown", "toobig", "wordint", "notype", "hugefloat", "nullstr"}) {
            EXPECT_FALSE(store.HasKey(bad)) << bad;
        }
        // Of the 11 rows 4 load; the other 7 are the six named above and the one whose key is
        // NULL.
        EXPECT_EQ(CapturedCount("skipped"), 7);
        EXPECT_TRUE(CorruptFiles(dir.path()).empty());
        store.SetInt("unknown", 1);  // a write repairs the row
    }
    Log::ClearCaptured();
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("unknown", 0), 1);
    // One fewer than before, because "unknown" now has a valid row. The other six are still in the
    // file: skipping a row does not delete it.
    EXPECT_EQ(CapturedCount("skipped"), 6);
}

namespace {

// Another connection holding the write lock, as a second copy of the game in the middle of a
// write would: our commits give up with SQLITE_BUSY after the busy timeout.
std::shared_ptr<void> HoldWriteLock(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody until then.
    EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The pointer serves as a scope guard: when the last copy goes, the deleter rolls back and
    // closes, which frees the lock.
    return std::shared_ptr<void>(db, [](void* p) {
        auto* held = static_cast<sqlite3*>(p);
        sqlite3_exec(held, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(held);
    });
}

// A zero file-size limit makes every write() to a regular file fail with EFBIG, which SQLite
// sees just like a full disk. Unlike permissions, the limit binds root too. It is undone
// before anything else runs; the log's stderr echo may be lost meanwhile if stderr is a file.
std::shared_ptr<void> ForbidFileWrites(const std::string&) {
    struct Saved { rlimit limit; void (*handler)(int); };
    auto saved = std::make_shared<Saved>();
    getrlimit(RLIMIT_FSIZE, &saved->limit);
    saved->handler = signal(SIGXFSZ, SIG_IGN);  // or the kernel kills us instead of failing the write
    rlimit none = saved->limit;
    // Only the soft limit is lowered. A process may raise that again up to the hard limit, while a
    // lowered hard limit could not be restored without privileges.
    none.rlim_cur = 0;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    // A shared_ptr built from nullptr and a deleter still calls the deleter, so this works as a
    // guard although it holds no object.
    return std::shared_ptr<void>(nullptr, [saved](void*) {
        // The limit goes back before the signal handler. The other way round, a write between the
        // two lines could meet the zero limit with the default SIGXFSZ action and end the process.
        setrlimit(RLIMIT_FSIZE, &saved->limit);
        signal(SIGXFSZ, saved->handler);
    });
}

}  // namespace

TEST(SettingsStore, FailedWritesAreLoggedOncePerBurstKeptInMemoryAndSavedLater) {
    struct Case { const char* name; std::function<std::shared_ptr<void>(const std::string&)> block; };
    const Case cases[] = {{"write lock held elsewhere", HoldWriteLock}, {"file may not grow", ForbidFileWrites}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "settings.db";
        {
            SettingsStore store(path);
            // Written before the trouble starts, so the burst covers both an update of a row on
            // disk ("a") and keys that are new ("b" and "c").
            store.SetInt("a", 0);
            Log::ClearCaptured();
            {
                // The guard needs a name: an unnamed result would be destroyed at the end of this
                // line and the block lifted before the first write.
                auto blocked = c.block(path);
                EXPECT_NO_THROW(store.SetInt("a", 1));
                EXPECT_NO_THROW(store.SetInt("b", 2));
                EXPECT_NO_THROW(store.SetString("c", "held"));
            }
            EXPECT_EQ(CapturedCount("cannot save"), 1) << "one line for the whole burst";
            EXPECT_EQ(store.GetInt("a", -1), 1);
            EXPECT_EQ(store.GetInt("b", -1), 2);
            EXPECT_EQ(store.GetString("c", ""), "held");

            store.SetInt("d", 4);  // works again, and takes the held-back changes with it
            EXPECT_EQ(CapturedCount("takes writes again"), 1);
            {
                SettingsStore peek(path);  // a second reader sees what reached the file
                EXPECT_EQ(peek.GetInt("b", -1), 2);
                EXPECT_EQ(peek.GetString("c", ""), "held");
            }
            {
                auto blocked = c.block(path);
                store.SetInt("e", 5);
            }
            // The log was last cleared before the first burst, so this total is the one line from
            // then plus one for the new burst.
            EXPECT_EQ(CapturedCount("cannot save"), 2) << "a new burst is logged again";
        }  // closing retries "e" once more
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("a", -1), 1);
        EXPECT_EQ(reopened.GetInt("b", -1), 2);
        EXPECT_EQ(reopened.GetString("c", ""), "held");
        EXPECT_EQ(reopened.GetInt("d", -1), 4);
        EXPECT_EQ(reopened.GetInt("e", -1), 5);
    }
}

// One player action is one commit: the file holds all of a batch or none of it, also when the
// commit fails and is retried by a later write.
TEST(SettingsStore, ABatchReachesTheFileWholeOrNotAtAll) {
    struct Case { const char* name; std::function<std::shared_ptr<void>(const std::string&)> block; };
    const Case cases[] = {{"nothing in the way", nullptr},
                          {"write lock held elsewhere", HoldWriteLock},
                          {"file may not grow", ForbidFileWrites}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "settings.db";
        SettingsStore store(path);
        store.SetInt("money", 100000);
        {
            auto blocked = c.block ? c.block(path) : nullptr;
            store.BeginBatch();
            store.SetInt("money", 85000);
            store.BeginBatch();  // nested: only the outermost end commits
            store.SetInt("j_1", 1);
            store.EndBatch();
            {
                SettingsStore peek(path);
                EXPECT_EQ(peek.GetInt("money", -1), 100000) << "nothing of a batch is written before its end";
                EXPECT_FALSE(peek.HasKey("j_1"));
            }
            store.SetInt("jant", 1);
            store.EndBatch();
        }
        {
            SettingsStore peek(path);
            const bool saved = c.block == nullptr;
            EXPECT_EQ(peek.GetInt("money", -1), saved ? 85000 : 100000);
            EXPECT_EQ(peek.HasKey("j_1"), saved);
            EXPECT_EQ(peek.HasKey("jant"), saved);
        }
        EXPECT_EQ(store.GetInt("money", -1), 85000) << "the game plays on with the batch in memory";
        store.SetInt("sound_test", 1);  // writing works again: the held purchase goes with it
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("money", -1), 85000);
        EXPECT_EQ(reopened.GetInt("j_1", -1), 1);
        EXPECT_EQ(reopened.GetInt("jant", -1), 1);
    }
}

// A store that read its file but could not write it saves this run's changes once it can.
TEST(SettingsStore, ChangesHeldBackByTroubleAtStartAreSavedWhenTheFileCanBeWritten) {
    struct Case {
        const char* name;
        bool existing;  // a store with coins in it, or a fresh install
        std::function<std::shared_ptr<void>(const std::string& dir)> block;
    };
    // The deleter captures the folder name by value, because it runs long after the reference
    // passed in here may have ended.
    auto readOnlyFolder = [](const std::string& d) {
        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
        return std::shared_ptr<void>(nullptr, [d](void*) { fs::permissions(d, fs::perms::owner_all); });
    };
    const Case cases[] = {
        {"read-only folder", true, readOnlyFolder},
        {"read-only folder on a fresh install", false, readOnlyFolder},
        {"full disk on a fresh install", false, ForbidFileWrites},
    };
    AsUnprivilegedUser([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TempFolder dir;
            const std::string path = dir / "settings.db";
            if (c.existing) {
                SettingsStore good(path);
                good.SetInt("money", 5000);
            }
            Log::ClearCaptured();
            {
                auto blocked = c.block(dir.path());
                // Opened while the block is in force, so the trouble is there from the start,
                // unlike in the burst test above, where the store opens normally first.
                SettingsStore blockedStore(path);
                EXPECT_EQ(blockedStore.GetInt("money", 17500), c.existing ? 5000 : 17500);
                blockedStore.SetInt("money", 6000);
                EXPECT_FALSE(blockedStore.persistent());
                // A pause of just over a second comes before each write that is expected to try
                // the file again, here with the block still on and below with it lifted.
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                blockedStore.SetInt("lap_3", 1);  // the retry fails while the trouble lasts
                EXPECT_FALSE(blockedStore.persistent());
                // Lifts the block early, while the store is still open, so that it is the running
                // store that has to recover and not a newly opened one.
                blocked.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                // This write brings the store back to the file and takes the earlier changes with
                // it: the reopened store finds 6000 and "lap_3" as well as this value.
                blockedStore.SetInt("p_4", 2);
                EXPECT_TRUE(blockedStore.persistent());
                EXPECT_EQ(CapturedCount("writable again"), 1);
            }
            EXPECT_TRUE(CorruptFiles(dir.path()).empty());
            SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("money", 0), 6000);
            EXPECT_EQ(reopened.GetInt("lap_3", 0), 1);
            EXPECT_EQ(reopened.GetInt("p_4", 0), 2);
        }
    });
}

class PrefsTest : public ::testing::Test {
protected:
    // The installed store is state shared by the whole process, while the stores in these tests
    // are locals. Uninstalling after each test keeps a later Prefs call from reaching one that is
    // already destroyed.
    void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(PrefsTest, WorksInMemoryWithNoStoreInstalled) {
    Prefs::Use(nullptr);
    EXPECT_EQ(Prefs::GetInt("prefs.none.int", 3), 3);
    Prefs::SetInt("prefs.none.int", 9);
    Prefs::SetFloat("prefs.none.float", 0.25f);
    Prefs::SetString("prefs.none.string", "çğü");
    EXPECT_TRUE(Prefs::HasKey("prefs.none.int"));
    EXPECT_EQ(Prefs::GetInt("prefs.none.int", 3), 9);
    EXPECT_EQ(Prefs::GetFloat("prefs.none.float", 0), 0.25f);
    EXPECT_EQ(Prefs::GetString("prefs.none.string", ""), "çğü");
}

TEST_F(PrefsTest, GoesThroughTheInstalledStoreUntilUninstalled) {
    TempFolder dir;
    SettingsStore store(dir / "settings.db");
    Prefs::Use(&store);
    Prefs::SetInt("prefs.installed", 21);
    // Checked in both directions: a value set through Prefs is read from the store here, and one
    // set on the store is read through Prefs below.
    EXPECT_EQ(store.GetInt("prefs.installed", 0), 21);
    store.SetString("prefs.from.store", "seen");
    EXPECT_EQ(Prefs::GetString("prefs.from.store", ""), "seen");
    Prefs::Use(nullptr);
    // The value stayed with the store; uninstalling does not copy it into what Prefs keeps in
    // memory.
    EXPECT_FALSE(Prefs::HasKey("prefs.installed"));
}

namespace {

// A save with the player's progress among many other keys, closed so all of it is in the main
// file; returns the keys.
std::vector<std::string> MakeSaveWithProgress(const std::string& path) {
    std::vector<std::string> keys = {"money", "jant", "plaka"};
    SettingsStore save(path);
    save.SetInt("money", 123456);
    save.SetInt("jant", 5);
    save.SetString("plaka", "34 VD 2027");
    for (int i = 0; i < 300; ++i) {
        save.SetString(NumberedKey(i), std::string(200, 'v'));
        keys.push_back(NumberedKey(i));
    }
    return keys;
}

// Zeroes `count` pages of the table that hold none of the player's progress, spread over the file.
void ZeroPagesWithoutProgress(const std::string& path, int count) {
    std::string bytes = ReadFile(path);
    const std::size_t page = 4096, pages = bytes.size() / page;
    std::vector<std::size_t> plain;
    for (std::size_t p = 2; p < pages; ++p) {  // page 1 is the schema, page 2 the table's root
        std::string_view body(bytes.data() + p * page, page);
        if (body.find("money") == body.npos && body.find("plaka") == body.npos && body.find("jant") == body.npos) {
            plain.push_back(p);
        }
    }
    ASSERT_GE(plain.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::size_t p = plain[static_cast<std::size_t>(i) * (plain.size() - 1) / std::max(1, count - 1)];
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(p * page), page, '\0');
    }
    WriteFile(path, bytes);
}

}  // namespace

// A damaged file is moved aside as ever, and every row SQLite can still read of it is saved in
// the new file: the player keeps the coins, parts and plate a bad page did not hit.
TEST(SettingsStore, EveryReadableRowOfADamagedFileIsSaved) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        bool progressKept;  // the player's own keys were outside the damage
        int atLeast;        // rows rescued in all
    };
    const Case cases[] = {
        {"one zeroed page of other keys", [](const std::string& p) { ZeroPagesWithoutProgress(p, 1); }, true, 280},
        {"three zeroed pages of other keys", [](const std::string& p) { ZeroPagesWithoutProgress(p, 3); }, true, 250},
        {"truncated to two fifths",
         [](const std::string& p) { fs::resize_file(p, fs::file_size(p) * 2 / 5); }, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "settings.db";
        const std::vector<std::string> keys = MakeSaveWithProgress(path);
        c.damage(path);
        Log::ClearCaptured();
        {
            SettingsStore store(path, keys);
            EXPECT_TRUE(store.persistent());
            ASSERT_EQ(CorruptFiles(dir.path()).size(), 1u) << "the damaged file is still kept aside";
            EXPECT_GE(store.salvaged(), c.atLeast);
            EXPECT_EQ(CapturedCount(std::to_string(store.salvaged()) + " settings could still be read"), 1);
        }
        SettingsStore reopened(path);  // the rescued rows are in the new file, not just in memory
        int rescued = 0;
        for (const std::string& key : keys) {
            if (!reopened.HasKey(key)) continue;
            ++rescued;
            if (key.starts_with("k")) {
                EXPECT_EQ(reopened.GetString(key, ""), std::string(200, 'v')) << key;
            }
        }
        EXPECT_GE(rescued, c.atLeast);
        if (c.progressKept) {
            EXPECT_EQ(reopened.GetInt("money", 0), 123456);
            EXPECT_EQ(reopened.GetInt("jant", 0), 5);
            EXPECT_EQ(reopened.GetString("plaka", ""), "34 VD 2027");
        }
        EXPECT_EQ(CorruptFiles(dir.path()).size(), 1u) << "the new file was taken for damaged too";
    }
}

namespace {

// A store that wrote `money` and was killed before closing: its -wal and -shm stay behind.
void LeaveAKilledRun(const std::string& path, int money) {
    std::fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(path);
        store.SetInt("money", money);
        _exit(0);  // no destructor: as a kill would leave it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path + "-wal"));
}

}  // namespace

// Links and other odd files at the save's names are refused, at once and without creating or
// touching anything; the run plays on in memory.
TEST(SettingsStore, LinksAndOddFilesAtTheSaveNamesAreRefusedWithoutBlocking) {
    struct Case {
        const char* name;
        const char* at;  // "" the database itself, or its companion's suffix
        std::function<void(const std::string& at, const std::string& elsewhere)> make;
    };
    auto fifo = [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); };
    auto danglingLink = [](const std::string& at, const std::string& elsewhere) {
        fs::create_symlink(elsewhere + "/planted.db", at);
    };
    auto linkToAFile = [](const std::string& at, const std::string& elsewhere) {
        { SettingsStore other(elsewhere + "/real.db"); other.SetInt("money", 1); }
        fs::create_symlink(elsewhere + "/real.db", at);
    };
    const Case cases[] = {
        {"FIFO at the database", "", fifo},
        {"dangling link at the database", "", danglingLink},
        {"link to another database", "", linkToAFile},
        {"FIFO at the -wal", "-wal", fifo},
        {"link at the -shm", "-shm", danglingLink},
        {"folder at the -journal", "-journal", [](const std::string& at, const std::string&) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir, elsewhere;
        const std::string path = dir / "settings.db";
        if (*c.at) MakeFullStore(path);
        c.make(path + c.at, elsewhere.path());
        const auto before = fs::directory_iterator(elsewhere.path()) == fs::directory_iterator() ? 0 : 1;
        // In a child with an alarm: a store that blocks on a FIFO fails here instead of hanging.
        std::fflush(stdout);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(5);
            SettingsStore store(path);
            store.SetInt("money", 5);
            bool ok = !store.persistent() && store.GetInt("money", 0) == 5 && store.trouble() == SaveTrouble::CannotWrite;
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the store hung or crashed (signal " << WTERMSIG(status) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the store used the odd file or claimed to save";
        const auto after = fs::directory_iterator(elsewhere.path()) == fs::directory_iterator() ? 0 : 1;
        EXPECT_EQ(before, after) << "nothing is created through a link";
        if (std::string(c.name) == "link to another database") {
            SettingsStore other(elsewhere / "real.db");
            EXPECT_EQ(other.GetInt("money", 0), 1);
        }
    }
}

// A file holding anything but the settings table is not the game's alone: a planted trigger
// never runs, the file is moved aside and its rows are saved into a clean one.
TEST(SettingsStore, ATriggerOrViewInTheFileMakesItForeign) {
    const char* planted[] = {
        "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM settings; END",
        "CREATE TRIGGER wipe2 AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key != NEW.key; END",
        "CREATE VIEW scores AS SELECT key FROM settings",
        "CREATE INDEX by_value ON settings (value)",
    };
    for (const char* sql : planted) {
        SCOPED_TRACE(sql);
        TempFolder dir;
        const std::string path = dir / "settings.db";
        const std::vector<std::string> keys = MakeSaveWithProgress(path);
        ExecSql(path, sql);
        Log::ClearCaptured();
        {
            SettingsStore store(path, keys);
            EXPECT_EQ(CapturedCount("which is not the game's"), 1);
            EXPECT_EQ(CorruptFiles(dir.path()).size(), 1u);
            store.SetInt("money", 1000);
            store.SetInt("fresh", 1);
        }
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("money", 0), 1000);
        EXPECT_EQ(reopened.GetString("plaka", ""), "34 VD 2027");
        int kept = 0;
        for (const std::string& key : keys) kept += reopened.HasKey(key);
        EXPECT_EQ(kept, static_cast<int>(keys.size())) << "every row of the foreign file was saved";
    }
}

// A -wal is replayed only when this game's writer left it over the main file as it is.
TEST(SettingsStore, AWalOfAnotherDatabaseIsSetAsideNotReplayed) {
    TempFolder dir, other;
    const std::string path = dir / "settings.db";
    { SettingsStore store(path); store.SetInt("money", 100); }  // closed cleanly: no -wal of ours
    LeaveAKilledRun(other / "settings.db", 999999);
    fs::copy_file(other / "settings.db-wal", path + "-wal");
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("money", 0), 100);
        store.SetInt("lap_1", 1);
    }
    {
        SettingsStore reopened(path);
        EXPECT_EQ(reopened.GetInt("money", 0), 100);
        EXPECT_EQ(reopened.GetInt("lap_1", 0), 1);
    }
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        asides += entry.path().filename().string().starts_with("settings.db-wal.foreign-");
    }
    EXPECT_EQ(asides, 1) << "the foreign -wal is kept, beside the save";

    // A -wal of our own killed run is replayed, also when the main file was replaced since
    // with another one: that one is set aside instead.
    LeaveAKilledRun(path, 250);
    { SettingsStore store(path); EXPECT_EQ(store.GetInt("money", 0), 250) << "our own -wal is replayed"; }
    LeaveAKilledRun(path, 300);
    fs::copy_file(other / "settings.db", path, fs::copy_options::overwrite_existing);  // a restored copy
    SettingsStore restored(path);
    EXPECT_NE(restored.GetInt("money", 0), 300) << "our -wal is not replayed over another main file";
}

// A run on a read-only save leaves nothing that stops saving once the file is writable again,
// and read-only leftovers of a killed run are made usable without losing what they hold.
TEST(SettingsStore, ReadOnlyLeftoversNeverBlockSavingOnceTheFileIsWritable) {
    AsUnprivilegedUser([] {
        {
            TempFolder dir;
            const std::string path = dir / "settings.db";
            { SettingsStore store(path); store.SetInt("money", 700); }
            fs::permissions(path, fs::perms::owner_read);
            { SettingsStore store(path); EXPECT_FALSE(store.persistent()); EXPECT_EQ(store.GetInt("money", 0), 700); }
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            for (int run = 0; run < 2; ++run) {
                SettingsStore store(path);
                EXPECT_TRUE(store.persistent());
                store.SetInt("money", 800 + run);
                EXPECT_EQ(store.trouble(), SaveTrouble::None);
            }
            SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("money", 0), 801);
        }
        {
            TempFolder dir;
            const std::string path = dir / "settings.db";
            LeaveAKilledRun(path, 950);
            fs::permissions(path + "-wal", fs::perms::owner_read);
            fs::permissions(path + "-shm", fs::perms::owner_read);
            {
                SettingsStore store(path);
                EXPECT_EQ(store.GetInt("money", 0), 950) << "the -wal's commit is kept";
                store.SetInt("money", 960);
                EXPECT_TRUE(store.persistent());
            }
            SettingsStore reopened(path);
            EXPECT_EQ(reopened.GetInt("money", 0), 960);
        }
    });
}

// One writer per save: a second copy reads what is there, says so, and writes nothing, so the
// first copy's coins are never overwritten with an older balance.
TEST(SettingsStore, ASecondCopyOnTheSameSaveNeverWrites) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    SettingsStore first(path);
    first.SetInt("money", 10000);
    Log::ClearCaptured();
    {
        SettingsStore second(path);
        EXPECT_EQ(second.trouble(), SaveTrouble::OtherCopy);
        EXPECT_EQ(CapturedCount("another copy of the game"), 1);
        EXPECT_EQ(second.GetInt("money", 0), 10000);
        first.SetInt("money", 15000);   // the first copy earns
        second.SetInt("money", 4000);   // the second spends from its older balance
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        second.SetInt("j_3", 1);
    }
    first.SetInt("lap_2", 1);
    EXPECT_EQ(first.trouble(), SaveTrouble::None);
    fs::path lock = path + "-lock";
    EXPECT_TRUE(fs::exists(lock));
    {
        SettingsStore peek(path);  // still the first copy's: read-only too
        EXPECT_EQ(peek.GetInt("money", 0), 15000);
        EXPECT_FALSE(peek.HasKey("j_3"));
    }
}
