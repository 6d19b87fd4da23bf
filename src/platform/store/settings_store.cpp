#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/log/log.h"
#include "platform/store/durable.h"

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

constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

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

// Only what SQLite calls damaged is moved aside. Everything else (no permission, a full disk, a
// read-only folder, an I/O error, a lock) says nothing about the file, which must stay as it is.
enum class Fault { Trouble, Locked, Damaged };

Fault Classify(int rc) {
    int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Fault::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Fault::Locked;
    return Fault::Trouble;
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

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("settings: cannot create the folder " + folder.string() + " (" + ec.message() +
                   "); settings are kept in memory only this run");
        return;
    }
    OpenResult result = TryOpen(values_);
    if (result.ok) return;
    if (result.fault == Fault::Damaged) {
        if (!MoveAside(result.reason)) return;
        result = TryOpen(values_);
        if (!result.ok) {
            Log::Error("settings: a new " + path_ + " " + result.reason + "; settings are kept in memory only this run");
        }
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
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot be opened (" + ErrorText(db_) + ")");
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

    bool hasKey = false, hasType = false, hasValue = false, hasTable = false;
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('settings')", -1, &info, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot be read (" + ErrorText(db_) + ")");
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
    if (rc != SQLITE_DONE) return fail(rc, "cannot be read (" + ErrorText(db_) + ")");
    // Not damaged, but not a settings file either: moved aside whole, so nothing in it is lost.
    if (hasTable && !(hasKey && hasType && hasValue)) {
        return fail(SQLITE_CORRUPT, "has a settings table of the wrong shape");
    }
    if (!hasTable) {
        std::string tables;
        rc = RunOnce(db_, "SELECT count(*) FROM sqlite_schema", &tables);
        if (rc != SQLITE_OK) return fail(rc, "cannot be read (" + ErrorText(db_) + ")");
        if (tables != "0") return fail(SQLITE_CORRUPT, "holds other data and no settings table");
    }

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
    Log::Info("settings: opened " + path_ + " with " + std::to_string(into.size()) + " keys");
    return {true, Fault::Trouble, {}};
}

// Reads what it can without writing a byte: read-only, then, when no WAL can hold newer commits,
// as an immutable file (which needs no -shm, so it works in a folder that cannot be written).
SettingsStore::OpenResult SettingsStore::ReadOnly(Values& into) {
    auto attempt = [this, &into](const std::string& name, int flags, std::string& error) {
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc == SQLITE_OK) {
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
    if (attempt(path_, SQLITE_OPEN_READONLY, error)) return {true, Fault::Trouble, {}};
    // No journal can hold a commit the main file lacks, so reading it as immutable is exact.
    if (EmptyOrMissing(path_ + "-wal") && EmptyOrMissing(path_ + "-journal") &&
        attempt(FileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error)) {
        return {true, Fault::Trouble, {}};
    }
    return {false, Fault::Trouble, error};
}

bool SettingsStore::RetryOpen() {
    long long now = NowMs();
    if (now - lastRetryMs_ < kRetryIntervalMs) return false;
    lastRetryMs_ = now;
    Values onDisk;
    if (!TryOpen(onDisk).ok) return false;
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
                     " and starting with empty settings");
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
    sqlite3_close(db_);
    db_ = nullptr;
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
    WriteThrough(it->first, it->second);
}

// Returns SQLite's error text, or an empty string once the row is committed.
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
    std::string error;
    if (sqlite3_step(upsert_) != SQLITE_DONE) error = ErrorText(db_);
    sqlite3_reset(upsert_);
    if (error.empty()) SaveCommitted(path_);
    return error;
}

// Retries the writes that failed earlier, stopping at the first that fails again.
std::string SettingsStore::SaveUnsaved() {
    while (!unsaved_.empty()) {
        auto it = unsaved_.begin();
        std::string error = Save(*it, values_.find(*it)->second);
        if (!error.empty()) return error;
        unsaved_.erase(it);
    }
    return {};
}

void SettingsStore::WriteThrough(const std::string& key, const Value& value) {
    std::string error;
    if (!db_) {
        if (!retryOpen_) return;
        unsaved_.insert(key);
        if (!RetryOpen()) return;
        error = SaveUnsaved();
        if (error.empty()) return;
    } else if (error = Save(key, value); error.empty()) {
        unsaved_.erase(key);
        if (failing_) {
            failing_ = false;
            Log::Info("settings: " + path_ + " takes writes again; saving " + std::to_string(unsaved_.size()) +
                      " held-back changes");
        }
        error = SaveUnsaved();
        if (error.empty()) return;
    } else {
        unsaved_.insert(key);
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

}  // namespace vd
