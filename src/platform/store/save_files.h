#pragma once
// The files around the settings database. SQLite opens the database and its -wal, -shm and
// -journal by name, so each must be a plain file of the game's own; one copy of the game at a
// time may write them; and a -wal is only replayed when this game's writer left it.
#include <string>

namespace vd {

// Why the database or one of its companions cannot be used safely (a link, a FIFO, a folder, a
// device), or an empty string. Never blocks: nothing is opened in a way that waits for a writer.
std::string RefusedSaveName(const std::string& dbPath);

// Makes a read-only -shm or -wal left by a run on a read-only database usable again once the
// database itself can be written. Only for the copy that holds the writer lock.
void RepairLeftovers(const std::string& dbPath);

// An advisory lock (flock) on dbPath + "-lock", held for the life of the object: the copy that
// holds it is the only one that writes the save. The file also keeps a short note of the writer's
// state, which tells whether a -wal found at start-up is one this game's writer left behind.
class WriterLock {
public:
    enum class State {
        Held,        // this copy writes
        Elsewhere,   // another copy of the game holds it: this one must not write
        Unavailable  // the lock file cannot be made or opened
    };

    explicit WriterLock(const std::string& dbPath);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    State state() const { return state_; }

    // Held only. A -wal is trusted when the note says a writer had the database open over the
    // main file as it is now, or was folding the -wal in; or when there is no note at all (a
    // save from before the note existed). Any other -wal (after a clean close, or beside a main
    // file that changed since) belongs to some other database: it is moved aside, never
    // replayed, and kept. False when such a -wal is there and cannot be moved; `message` says
    // what was done or found, for the log, and stays empty when there was nothing to do.
    bool SetAsideForeignWal(std::string& message);

    // The writer's state, written before the step it describes so a kill anywhere leaves a true note.
    void NoteOpen();           // writing; the main file is as it is now
    void NoteCheckpointing();  // folding the -wal into the main file
    void NoteClosed();         // closed cleanly: no -wal of ours is left

private:
    void Write(const std::string& note);
    std::string Read() const;

    std::string dbPath_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace vd
