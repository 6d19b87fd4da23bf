#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/log/log.h"
#include "platform/store/durable.h"
#include "platform/store/save_files.h"

namespace vd {
namespace {

// Type codes in the `type` column. They are on disk: never renumber them.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Long enough to wait out another instance's commit (microseconds), short enough that a
// stuck one costs the main thread one visible hitch rather than a freeze.
constexpr int kBusyTimeoutMs = 100;

// A store that could read its file but not write it tries to reopen it on a write at most this
// often, so a slider dragged over a read-only file costs one open attempt a second.
constexpr long long kRetryIntervalMs = 1000;

// The store folds its -wal into the main file itself once it holds this many frames (SQLite's
// own default), so the writer's note can say so before the main file changes.
constexpr int kCheckpointFrames = 1000;

constexpr int kOpenFlags = SQLITE_OPEN_NOFOLLOW;

constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Kill trials: with VELMORA_STORE_KILL_AT=N the process dies by SIGKILL just before its Nth
// write statement (a row, a BEGIN or a COMMIT) reaches SQLite, as a phone dies at the worst
// moment. Unset, it costs one comparison per write.
void KillPoint() {
    static const long killAt = [] {
        const char* v = std::getenv("VELMORA_STORE_KILL_AT");
        return v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static long writes = 0;
    if (killAt > 0 && ++writes == killAt) raise(SIGKILL);
}

std::string ErrorText(sqlite3* db) {
    if (!db) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    // "unable to open database file" alone does not say whether it was permission or a full disk.
    if (int sys = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(sys);
    return text;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool EmptyOrMissing(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

// rename() that fails with EEXIST instead of replacing a file already at `to`.
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without RENAME_NOREPLACE: link() refuses an existing name just the same.
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    return unlink(from.c_str());
}

// A file: URI for the path, for opening it with URI parameters.
std::string FileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Steps a one-off statement once. `first` gets the first column of the first row, if any.
int RunOnce(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && first) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *first = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs SQLite's quick check; `problems` gets what it reports other than "ok", on one line.
int QuickCheck(sqlite3* db, std::string& problems) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* raw = sqlite3_column_text(stmt, 0);
        std::string_view line = raw ? reinterpret_cast<const char*>(raw) : "";
        if (line == "ok") continue;
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    sqlite3_finalize(stmt);
    for (size_t at; (at = problems.find('\n')) != std::string::npos;) problems.replace(at, 1, "; ");
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A save file is data from outside: no function or trigger stored in it may run.
void Harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// The first object in the file that is not the settings table or its own index, described for
// the log, or an empty string. A trigger, view or other table means the file is not the game's
// alone, so it is moved aside before any write could set it off.
int ForeignObject(sqlite3* db, std::string& found) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW && found.empty()) {
        auto text = [stmt](int column) {
            const unsigned char* raw = sqlite3_column_text(stmt, column);
            return std::string(raw ? reinterpret_cast<const char*>(raw) : "");
        };
        std::string type = text(0), name = text(1);
        if (type == "table" && name == "settings") continue;
        if (type == "index" && name.starts_with("sqlite_autoindex_settings_")) continue;
        found = "holds the " + type + " \"" + name + "\", which is not the game's";
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Only what SQLite calls damaged is moved aside. Everything else (no permission, a full disk, a
// read-only folder, an I/O error, a lock) says nothing about the file, which must stay as it is.
// Foreign: a -wal of another database that cannot be moved out of the way; reading the file
// would replay it, so it is neither read nor written.
enum class Fault { Trouble, Locked, Damaged, Foreign };

Fault Classify(int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Fault::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Fault::Locked;
    return Fault::Trouble;
}

// Whether the file holds the settings table, of the shape the upsert needs, and nothing else.
// SQLITE_CORRUPT with the reason for a file that is not a settings file: it is moved aside
// whole, with what can be read of it saved.
int CheckSchema(sqlite3* db, bool& hasTable, std::string& reason) {
    std::string foreign;
    int rc = ForeignObject(db, foreign);
    if (rc != SQLITE_OK) {
        reason = "cannot be read (" + ErrorText(db) + ")";
        return rc;
    }
    if (!foreign.empty()) {
        reason = foreign;
        return SQLITE_CORRUPT;
    }
    bool hasKey = false, hasType = false, hasValue = false;
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings')", -1, &info, nullptr);
    if (rc != SQLITE_OK) {
        reason = "cannot be read (" + ErrorText(db) + ")";
        return rc;
    }
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        hasTable = true;
        const unsigned char* raw = sqlite3_column_text(info, 0);
        std::string_view name = raw ? reinterpret_cast<const char*>(raw) : "";
        // The upsert needs key to be the whole primary key.
        if (name == "key") hasKey = sqlite3_column_int(info, 1) == 1;
        if (name == "type") hasType = true;
        if (name == "value") hasValue = true;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) {
        reason = "cannot be read (" + ErrorText(db) + ")";
        return rc;
    }
    if (hasTable && !(hasKey && hasType && hasValue)) {
        reason = "has a settings table of the wrong shape";
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// A settings file never grows anywhere near this; a bigger one is not salvaged from memory.
constexpr std::size_t kMaxSalvageBytes = 64u << 20;

// The file's whole pages as a read-only database in memory, its header made to say how many
// there are, so a page past the end reads as missing instead of as zeros. Its -wal is not read.
sqlite3* WholePagesCopy(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char chunk[65536];
    while (in && bytes.size() <= kMaxSalvageBytes) {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (bytes.size() < 100 || bytes.size() > kMaxSalvageBytes || bytes.compare(0, 16, "SQLite format 3", 16) != 0) {
        return nullptr;
    }
    auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    std::size_t pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || bytes.size() < pageSize) return nullptr;
    const std::size_t pages = bytes.size() / pageSize;
    bytes.resize(pages * pageSize);
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));  // size in pages
    bytes.replace(92, 4, bytes, 24, 4);  // ... which is valid for this change counter
    bytes[18] = bytes[19] = 1;           // read without a -wal
    sqlite3* db = nullptr;
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buffer || sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(buffer);
        sqlite3_close(db);
        return nullptr;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(db, "main", buffer, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return db;
}

using StoredValue = std::variant<int, float, std::string>;

int TypeCode(const StoredValue& value) {
    switch (value.index()) {
        case 0: return kTypeInt;
        case 1: return kTypeFloat;
        default: return kTypeString;
    }
}

// The value of one loaded row, or nothing when its type code and value do not agree.
std::optional<StoredValue> RowValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    int stored = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case kTypeInt: {
            if (stored != SQLITE_INTEGER) return std::nullopt;
            std::int64_t n = sqlite3_column_int64(row, 2);
            if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
            return static_cast<int>(n);
        }
        case kTypeFloat: {
            // A hand-edited file may hold a whole number; SQLite then stores it as an integer.
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return std::nullopt;
            double d = sqlite3_column_double(row, 2);
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
            return static_cast<float>(d);
        }
        case kTypeString: {
            if (stored != SQLITE_TEXT) return std::nullopt;
            const unsigned char* text = sqlite3_column_text(row, 2);
            return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(row, 2));
        }
        default: return std::nullopt;
    }
}

}  // namespace

struct SettingsStore::OpenResult {
    bool ok = false;
    Fault fault = Fault::Trouble;
    std::string reason;
};

SettingsStore::SettingsStore(std::string path, std::vector<std::string> knownKeys)
    : path_(std::move(path)), knownKeys_(std::move(knownKeys)) {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("settings: cannot create the folder " + folder.string() + " (" + ec.message() +
                   "); settings are kept in memory only this run");
        return;
    }
    if (std::string refused = RefusedSaveName(path_); !refused.empty()) {
        Log::Warning("settings: " + refused + "; it is left as it is, and this run starts from defaults and keeps " +
                     "changes in memory only");
        return;
    }
    lock_ = std::make_unique<WriterLock>(path_);
    if (lock_->state() == WriterLock::State::Elsewhere) {
        // Two writers would each put back their own copy of the coins.
        otherCopy_ = true;
        OpenResult read = ReadOnly(values_);
        Log::Warning("settings: another copy of the game is saving to " + path_ + "; this one plays on with the " +
                     std::to_string(values_.size()) + " settings read from it" + (read.ok ? "" : " (" + read.reason + ")") +
                     " and saves nothing");
        return;
    }
    OpenResult result = OpenAsWriter();
    if (result.ok || result.fault == Fault::Damaged) return;
    if (result.fault == Fault::Foreign) {
        Log::Warning("settings: " + path_ + " " + result.reason + "; it is left as it is, and this run starts from " +
                     "defaults and keeps changes in memory only");
        return;
    }
    OpenResult read = ReadOnly(values_);
    if (read.ok) {
        retryOpen_ = true;
        lastRetryMs_ = NowMs();
        Log::Warning("settings: " + path_ + " " + result.reason + "; playing on with the " +
                     std::to_string(values_.size()) + " settings read from it, changes kept in memory only " +
                     "until it can be written again");
    } else {
        // Writing later would put values grown from defaults over the player's real ones.
        Log::Warning("settings: " + path_ + " " + result.reason + ", and it cannot be read either (" + read.reason +
                     "); it is left as it is, and this run starts from defaults and keeps changes in memory only");
    }
}

// Opens the file for writing, as the one copy that holds the lock; a damaged or foreign file is
// moved aside and replaced by a new one holding what could be read of it.
SettingsStore::OpenResult SettingsStore::OpenAsWriter() {
    // A folder that refuses the lock file refuses the -wal and -journal too, so no copy can
    // write there; a lock file that is there but cannot be taken may be another copy's.
    if (lock_->state() != WriterLock::State::Held && Exists(path_ + "-lock")) {
        return {false, Fault::Trouble, "cannot be written (its lock file " + path_ + "-lock cannot be used)"};
    }
    std::string walNote;
    const bool walSettled = lock_->SetAsideForeignWal(walNote);
    if (!walNote.empty()) Log::Warning("settings: " + walNote);
    if (!walSettled) return {false, Fault::Foreign, "has a -wal of another database beside it"};
    RepairLeftovers(path_);
    OpenResult result = TryOpen(values_);
    if (result.ok || result.fault != Fault::Damaged) return result;
    StartAfresh(result);
    // A damaged file that could not be replaced leaves the store in memory with what it rescued.
    return {db_ != nullptr, Fault::Damaged, result.reason};
}

void SettingsStore::StartAfresh(const OpenResult& damaged) {
    Values rescued = Salvage();
    salvaged_ = static_cast<int>(rescued.size());
    if (!MoveAside(damaged.reason)) {
        values_ = std::move(rescued);  // played on in memory; the file stays as it is
        return;
    }
    OpenResult fresh = TryOpen(values_);
    if (!fresh.ok) {
        Log::Error("settings: a new " + path_ + " " + fresh.reason + "; settings are kept in memory only this run");
        values_ = std::move(rescued);
        return;
    }
    for (auto& [key, value] : rescued) {
        unsaved_.insert(key);
        values_.insert_or_assign(key, std::move(value));
    }
    Flush();
    Log::Warning("settings: " + std::to_string(salvaged_) + " settings could still be read from the damaged file " +
                 "and are saved in the new " + path_);
}

// Every row SQLite can still read: from the file itself (with its -wal), then from a copy of
// its whole pages, which also reads a file cut short (SQLite refuses such a file whole, and
// told to read it anyway it would make up zeros for the missing part).
SettingsStore::Values SettingsStore::Salvage() const {
    Values rescued;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY | kOpenFlags, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        ReadRows(db, rescued);
    }
    sqlite3_close(db);
    if (sqlite3* copy = WholePagesCopy(path_)) {
        ReadRows(copy, rescued);
        sqlite3_close(copy);
    }
    return rescued;
}

// A scan from each end, each stopping at the first page it cannot read, then every key the game
// knows looked up on its own. Rows already rescued are kept as they are.
void SettingsStore::ReadRows(sqlite3* db, Values& rescued) const {
    auto take = [&rescued](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) return;
        const unsigned char* raw = sqlite3_column_text(row, 0);
        std::string key(reinterpret_cast<const char*>(raw), sqlite3_column_bytes(row, 0));
        if (std::optional<Value> value = RowValue(row)) rescued.try_emplace(std::move(key), std::move(*value));
    };
    for (const char* sql : {"SELECT key, type, value FROM settings ORDER BY key",
                            "SELECT key, type, value FROM settings ORDER BY key DESC"}) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &rows, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(rows) == SQLITE_ROW) take(rows);
        sqlite3_finalize(rows);
    }
    sqlite3_stmt* one = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings WHERE key = ?1", -1, &one, nullptr) == SQLITE_OK) {
        for (const std::string& key : knownKeys_) {
            if (rescued.count(key)) continue;
            sqlite3_bind_text(one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(one) == SQLITE_ROW) take(one);
            sqlite3_reset(one);
        }
    }
    sqlite3_finalize(one);
}

SaveTrouble SettingsStore::trouble() const {
    if (path_.empty()) return SaveTrouble::None;
    if (otherCopy_) return SaveTrouble::OtherCopy;
    if (!db_) return SaveTrouble::CannotWrite;
    return failing_ ? SaveTrouble::Failing : SaveTrouble::None;
}

void SettingsStore::Checkpoint() {
    // The note goes first: a kill in the middle of the fold leaves a -wal that must be replayed.
    lock_->NoteCheckpointing();
    int logFrames = 0, folded = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded) == SQLITE_OK &&
        folded == logFrames) {
        walFrames_ = 0;
        lock_->NoteOpen();
    }
}

SettingsStore::~SettingsStore() {
    if (!unsaved_.empty()) {
        std::string error = "it cannot be opened for writing";
        if (retryOpen_) {
            lastRetryMs_ = NowMs() - kRetryIntervalMs;
            RetryOpen();
        }
        if (db_) error = SaveUnsaved();
        if (!unsaved_.empty()) {
            Log::Error("settings: " + std::to_string(unsaved_.size()) + " changed settings are lost: cannot save to " +
                       path_ + " (" + error + ")");
        }
    }
    CloseDb();
}

SettingsStore::OpenResult SettingsStore::TryOpen(Values& into) {
    auto fail = [this, &into](int rc, std::string reason) {
        // Closing would fold the WAL into the file; a file we give up on is left as we found it.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDb();
        into.clear();
        Fault fault = Classify(rc);
        if (fault == Fault::Locked) return OpenResult{false, fault, "is locked by another program"};
        return OpenResult{false, fault, std::move(reason)};
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOpenFlags, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot be opened (" + ErrorText(db_) + ")");
    Harden(db_);
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "cannot be written (it is read-only)");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Checked before anything is written, so a file that is not ours is moved aside untouched.
    std::string problems;
    rc = QuickCheck(db_, problems);
    if (!problems.empty()) return fail(SQLITE_CORRUPT, "fails its integrity check (" + problems + ")");
    if (rc != SQLITE_OK) {
        return fail(rc, std::string(Classify(rc) == Fault::Damaged ? "is not a usable database" : "cannot be used") +
                            " (" + ErrorText(db_) + ")");
    }

    bool hasTable = false;
    std::string reason;
    rc = CheckSchema(db_, hasTable, reason);
    if (rc != SQLITE_OK) return fail(rc, reason);

    // With WAL and synchronous=NORMAL a commit is a write() into the WAL with no fsync: once the
    // setter returns the change is in the OS cache, so killing the game at any moment loses
    // nothing. A power cut may lose the last few commits, but WAL never leaves a torn database.
    // That trade buys writes cheap enough to make on every slider move.
    std::string mode;
    rc = RunOnce(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot be written (" + ErrorText(db_) + ")");
    if (mode != "wal") Log::Warning("settings: " + path_ + " cannot use WAL; it stays in " + mode + " journal mode");
    rc = RunOnce(db_, "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return fail(rc, "cannot be written (" + ErrorText(db_) + ")");

    if (!hasTable) {
        // No rowid: the key is the only index, so each write touches one b-tree, not two.
        rc = RunOnce(db_, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                          "WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc, "cannot be written (" + ErrorText(db_) + ")");
    }

    rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "has a settings table that cannot be written (" + ErrorText(db_) + ")");

    rc = Load(into);
    if (rc != SQLITE_OK) return fail(rc, "cannot be read (" + ErrorText(db_) + ")");
    // The store folds the -wal in itself (Checkpoint), so the writer's note is always true.
    sqlite3_wal_hook(db_, [](void* self, sqlite3*, const char*, int frames) {
        static_cast<SettingsStore*>(self)->walFrames_ = frames;
        return SQLITE_OK;
    }, this);
    lock_->NoteOpen();
    writing_ = true;
    Log::Info("settings: opened " + path_ + " with " + std::to_string(into.size()) + " keys");
    return {true, Fault::Trouble, {}};
}

// Reads what it can without writing a byte: read-only, then, when no WAL can hold newer commits,
// as an immutable file (which needs no -shm, so it works in a folder that cannot be written).
SettingsStore::OpenResult SettingsStore::ReadOnly(Values& into) {
    auto attempt = [this, &into](const std::string& name, int flags, std::string& error) {
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags | kOpenFlags, nullptr);
        if (rc == SQLITE_OK) {
            Harden(db_);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            std::string tables;
            rc = RunOnce(db_, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", &tables);
            if (rc == SQLITE_OK && tables != "0") rc = Load(into);
        }
        if (rc != SQLITE_OK) {
            error = ErrorText(db_);
            into.clear();
        }
        CloseDb();
        return rc == SQLITE_OK;
    };
    // No file yet (a first run in a folder that cannot be written): nothing to protect, so the
    // store may create it once it can.
    if (!Exists(path_)) return {true, Fault::Trouble, {}};
    std::string error;
    // No journal can hold a commit the main file lacks, so reading it as immutable is exact, and
    // it makes no -shm (one made here would be as read-only as the file and outlive the trouble).
    if (EmptyOrMissing(path_ + "-wal") && EmptyOrMissing(path_ + "-journal") &&
        attempt(FileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error)) {
        return {true, Fault::Trouble, {}};
    }
    if (attempt(path_, SQLITE_OPEN_READONLY, error)) return {true, Fault::Trouble, {}};
    return {false, Fault::Trouble, error};
}

bool SettingsStore::RetryOpen() {
    long long now = NowMs();
    if (now - lastRetryMs_ < kRetryIntervalMs) return false;
    lastRetryMs_ = now;
    if (!RefusedSaveName(path_).empty()) return false;
    if (lock_->state() != WriterLock::State::Held) {
        lock_ = std::make_unique<WriterLock>(path_);
        if (lock_->state() == WriterLock::State::Elsewhere) {
            // Another copy started meanwhile and writes now; this one's values would go over its.
            otherCopy_ = true;
            retryOpen_ = false;
            Log::Warning("settings: another copy of the game is saving to " + path_ + " now; this one saves nothing");
            return false;
        }
    }
    Values onDisk;
    std::swap(onDisk, values_);
    OpenResult opened = OpenAsWriter();
    std::swap(onDisk, values_);
    if (!opened.ok) return false;
    retryOpen_ = false;
    // What this run changed wins; the rest follows the file, which another copy may have written.
    for (auto& [key, value] : onDisk) {
        if (!unsaved_.count(key)) values_.insert_or_assign(key, std::move(value));
    }
    Log::Info("settings: " + path_ + " is writable again; saving " + std::to_string(unsaved_.size()) +
              " held-back changes");
    return true;
}

int SettingsStore::Load(Values& into) {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &rows, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows, 0) == SQLITE_NULL) {
            Log::Warning("settings: skipped a row without a key in " + path_);
            continue;
        }
        const unsigned char* raw = sqlite3_column_text(rows, 0);
        std::string key(reinterpret_cast<const char*>(raw), sqlite3_column_bytes(rows, 0));
        std::optional<Value> value = RowValue(rows);
        if (!value) {
            Log::Warning("settings: skipped \"" + key + "\" in " + path_ + ": its type code and value do not agree");
            continue;
        }
        into.insert_or_assign(std::move(key), std::move(*value));
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SettingsStore::MoveAside(const std::string& reason) {
    // Never over an earlier copy: a second damaged file in the same second gets the next number.
    const std::string stem = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    int error = 0;
    for (int n = 0; n < 1000; ++n) {
        std::string target = n ? stem + "-" + std::to_string(n) : stem;
        if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
        if (MoveNoReplace(path_, target) != 0) {
            error = errno;
            if (error == EEXIST) continue;
            break;
        }
        // The companions go along: the latest commits of the moved file may still be in its WAL.
        for (const char* suffix : {"-wal", "-shm"}) MoveNoReplace(path_ + suffix, target + suffix);
        Log::Warning("settings: " + path_ + " " + reason + "; moved it to " + target +
                     " and starting a new file");
        return true;
    }
    Log::Error("settings: " + path_ + " " + reason + ", and it cannot be moved aside (" +
               (error ? std::strerror(error) : "no free name") + "); it is left as it is and settings are kept " +
               "in memory only this run");
    return false;
}

void SettingsStore::CloseDb() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    // Closing folds the -wal into the main file and removes it; a kill meanwhile leaves a -wal
    // that the note says to replay.
    if (writing_) lock_->NoteCheckpointing();
    sqlite3_close(db_);
    db_ = nullptr;
    if (writing_ && !Exists(path_ + "-wal")) lock_->NoteClosed();
    writing_ = false;
}

template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int SettingsStore::GetInt(std::string_view key, int def) const {
    const int* v = Find<int>(key);
    return v ? *v : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(key);
    return v ? *v : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("settings: refused to set \"" + std::string(key) + "\" to NaN; it keeps its old value");
        return;
    }
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    WriteThrough(it->first);
}

// Returns SQLite's error text, or an empty string once the row is written.
std::string SettingsStore::Save(const std::string& key, const Value& value) {
    // Every bound pointer outlives the step: key and string values live in values_.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, TypeCode(value));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // float -> double -> float is exact for every finite value and both infinities.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    KillPoint();
    std::string error;
    if (sqlite3_step(upsert_) != SQLITE_DONE) error = ErrorText(db_);
    sqlite3_reset(upsert_);
    return error;
}

// Commits every change not yet on disk, all in one transaction: after a failure nothing of
// them is on disk and all are tried again together, so a purchase is never saved in halves.
std::string SettingsStore::SaveUnsaved() {
    if (unsaved_.empty()) return {};
    const bool several = unsaved_.size() > 1;
    if (several) {
        KillPoint();
        if (RunOnce(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return ErrorText(db_);
    }
    auto abandon = [this, several] {
        std::string error = ErrorText(db_);
        if (several && !sqlite3_get_autocommit(db_)) RunOnce(db_, "ROLLBACK");
        return error;
    };
    for (const std::string& key : unsaved_) {
        std::string error = Save(key, values_.find(key)->second);
        if (!error.empty()) {
            abandon();
            return error;
        }
    }
    if (several) {
        KillPoint();
        if (RunOnce(db_, "COMMIT") != SQLITE_OK) return abandon();
    }
    unsaved_.clear();
    return {};
}

void SettingsStore::WriteThrough(const std::string& key) {
    // A store that read nothing of an existing file never writes over it.
    if (!db_ && !retryOpen_) return;
    unsaved_.insert(key);
    if (batchDepth_ == 0) Flush();
}

void SettingsStore::EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0) Flush();
}

void SettingsStore::Flush() {
    if (unsaved_.empty()) return;
    if (!db_ && (!retryOpen_ || !RetryOpen())) return;
    const std::size_t held = unsaved_.size();
    std::string error = SaveUnsaved();
    if (error.empty()) {
        if (walFrames_ >= kCheckpointFrames) Checkpoint();
        // Once per commit, after the whole batch: the browser copies the save to storage here.
        SaveCommitted(path_);
        if (failing_) {
            failing_ = false;
            Log::Info("settings: " + path_ + " takes writes again; saved " + std::to_string(held) + " held-back changes");
        }
        return;
    }
    if (!failing_) {
        Log::Error("settings: cannot save to " + path_ + " (" + error +
                   "); changes stay in memory and are saved once writing works again");
    }
    failing_ = true;
}

// The facade: one pointer, and a memory-only store for when the app has installed none.
namespace {

SettingsStore*& Installed() {
    static SettingsStore* store = nullptr;
    return store;
}

SettingsStore& Current() {
    static SettingsStore memoryOnly{std::string()};
    SettingsStore* store = Installed();
    return store ? *store : memoryOnly;
}

}  // namespace

void Prefs::Use(SettingsStore* store) { Installed() = store; }
int Prefs::GetInt(std::string_view key, int def) { return Current().GetInt(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Current().GetFloat(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) { return Current().GetString(key, def); }
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

SaveTrouble Prefs::Trouble() { return Current().trouble(); }
int Prefs::Salvaged() { return Current().salvaged(); }

// The batch stays with the store it began on, even if another is installed meanwhile.
Prefs::Batch::Batch() : store_(&Current()) { store_->BeginBatch(); }
Prefs::Batch::~Batch() { store_->EndBatch(); }

}  // namespace vd
