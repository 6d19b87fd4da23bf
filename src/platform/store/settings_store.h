#pragma once
// Settings that survive a restart: volume, controls, unlocked cars, the last level played.
// Every value lives in memory so a read costs a hash lookup, and every write goes straight
// to an SQLite file before the setter returns, so a crash or a kill loses nothing already set.
// A file SQLite calls damaged, or one holding anything but the settings table, is moved aside
// (never over an earlier copy) and every row that can still be read goes into the new file.
// Links, FIFOs and other odd files at the save's names are refused. Only one copy of the game
// writes a save at a time; a second one plays on without writing. Any other trouble (a full disk, no permission, a read-only folder, an I/O error, a lock)
// leaves the file exactly as it is: the store plays on with what it could read, or with
// defaults and without ever writing when it could read nothing, so no progress is overwritten.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vd {

class WriterLock;

// Why the settings are not reaching the file, for the player's notice.
enum class SaveTrouble {
    None,        // every change is saved (or the store is memory-only by design)
    Failing,     // writes are refused (a full disk, an I/O error, a lock held too long)
    CannotWrite, // the file cannot be opened for writing (read-only, refused, unreadable)
    OtherCopy,   // another copy of the game is writing this save
};

class SettingsStore {
public:
    // An empty path keeps everything in memory (tests, and the fallback when no file can be used).
    // knownKeys are looked up one by one when a damaged file is salvaged, so a key is found even
    // when a damaged page stops a scan before it.
    explicit SettingsStore(std::string path, std::vector<std::string> knownKeys = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key stored with another type reads as the default: a setting that changed type between
    // versions must not turn a string into a garbage number.
    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;
    bool HasKey(std::string_view key) const;

    // Writing a key with another type replaces its type. SetFloat refuses NaN (the key keeps its
    // old value) because a NaN setting would poison every later run. A write the disk refuses is
    // logged, kept in memory, and retried after the next write that succeeds.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes made between BeginBatch and the matching EndBatch reach the file in one commit, so
    // one player action (coins and what they bought) is saved whole or not at all. Batches nest;
    // the outermost EndBatch commits.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    const std::string& path() const { return path_; }
    // True while writes reach the file. A store that could read its file but not write it
    // turns persistent once a later write finds the file writable again.
    bool persistent() const { return db_ != nullptr; }
    SaveTrouble trouble() const;
    // How many settings were saved from a damaged file at start-up, or -1 when none was damaged.
    int salvaged() const { return salvaged_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    struct OpenResult;
    OpenResult OpenAsWriter();
    OpenResult TryOpen(Values& into);
    Values Salvage() const;
    void ReadRows(sqlite3* db, Values& rescued) const;
    void StartAfresh(const OpenResult& damaged);
    void Checkpoint();
    OpenResult ReadOnly(Values& into);
    bool MoveAside(const std::string& reason);
    int Load(Values& into);
    void CloseDb();
    bool RetryOpen();
    template <typename T> const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    std::string Save(const std::string& key, const Value& value);
    std::string SaveUnsaved();
    void WriteThrough(const std::string& key);
    void Flush();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    Values values_;
    std::set<std::string> unsaved_;  // keys changed in memory and not yet committed
    int batchDepth_ = 0;
    bool failing_ = false;           // inside a burst of failed writes: log only its first
    // Set when the file was read but could not be opened for writing: writes reopen it, at most
    // once per retry interval. A store that read nothing never writes, so it has no retries.
    bool retryOpen_ = false;
    long long lastRetryMs_ = 0;
    std::vector<std::string> knownKeys_;
    std::unique_ptr<WriterLock> lock_;
    bool otherCopy_ = false;
    int salvaged_ = -1;
    int walFrames_ = 0;    // frames in the -wal after the last commit
    bool writing_ = false; // db_ is open for writing, under the lock's note
};

// The game's one way to settings. The app installs the store it opened; with none installed
// a memory-only store answers, so nothing crashes before startup or in a test.
class Prefs {
public:
    static void Use(SettingsStore* store);  // nullptr goes back to the memory-only store

    static int GetInt(std::string_view key, int def);
    static float GetFloat(std::string_view key, float def);
    static std::string GetString(std::string_view key, std::string_view def);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // The installed store's trouble and salvage count (SaveTrouble::None and -1 for memory only).
    static SaveTrouble Trouble();
    static int Salvaged();

    // Holds the writes of one player action for a single commit, for as long as it lives:
    //   { Prefs::Batch purchase; Utilities::RemoveMoney(price); Prefs::SetInt(owned, 1); }
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* store_;
    };
};

}  // namespace vd
