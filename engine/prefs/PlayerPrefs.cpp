#include "engine/prefs/PlayerPrefs.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <variant>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DiskThread.h"
#include "engine/io/Quarantine.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

using Value = std::variant<int32_t, float, std::string>;

enum Kind : int { KindInt = 0, KindFloat = 1, KindText = 2 };

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// One prepared statement; keys and values are always bound, never written into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() { return stmt_; }

    void BindText(int i, const std::string& text) {
        if (ok())
            rc_ = sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int i, int64_t v) {
        if (ok())
            rc_ = sqlite3_bind_int64(stmt_, i, v);
    }
    void BindDouble(int i, double v) {
        if (ok())
            rc_ = sqlite3_bind_double(stmt_, i, v);
    }
    // Runs a statement that returns no rows.
    bool Run() {
        if (!ok())
            return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_DONE;
    }
    bool Step() {
        if (!ok())
            return false;
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The log is copied into the database once it holds this many pages (SQLite's own default).
constexpr int kCheckpointPages = 1000;

// Copies the write-ahead log into the database on a connection of its own, then restarts the log with a
// one-value write, so that the flushes of both land on the disk thread: left to the game's connection, the
// copy would run inside a commit and the restart's flush in the next one, each a wait for the device
// inside a frame. A commit of the game meanwhile is not held up by the copy; it can wait only for the short
// restart.
void CheckpointOnThisThread(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A new connection finds the log only once it has read the file.
    sqlite3_exec(db, "PRAGMA journal_mode", nullptr, nullptr, nullptr);
    int logPages = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    if (rc == SQLITE_OK && logPages > 0 && copied == logPages &&
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        int version = 0;
        {
            Statement read(db, "PRAGMA user_version");
            if (read.Step())
                version = sqlite3_column_int(read.get(), 0);
        }
        const std::string bump = "PRAGMA user_version = " + std::to_string((version + 1) & 0x3fffffff);
        if (sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

struct Store {
    bool opened = false;
    std::string dir;
    sqlite3* db = nullptr;
    bool damagedKept = false; // a damaged database that could not be moved aside: never written
    std::map<std::string, Value> values;
    std::map<std::string, std::optional<Value>> pending; // nullopt: deleted
    bool clearAll = false;
    bool quiet = false; // at process exit the logger may already be gone
    int saveId = 0;

    ~Store() {
        quiet = true;
        Close();
    }

    void Error(const std::string& text) const {
        if (!quiet)
            Log::Error(text);
    }
    void ErrorAlways(const std::string& text) const {
        if (!quiet)
            Log::ErrorAlways(text);
    }

    std::string Path() const { return dir + "/" + PlayerPrefs::FileName; }

    void CloseDb() {
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    std::atomic<bool> checkpointPosted{false};

    // After every commit: a long log is copied into the database, on the disk thread when it runs.
    static int OnCommit(void* self, sqlite3* db, const char*, int logPages) {
        if (logPages < kCheckpointPages)
            return SQLITE_OK;
        auto* store = static_cast<Store*>(self);
        if (!DiskThread::Running()) {
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        }
        if (!store->checkpointPosted.exchange(true))
            DiskThread::Post([path = store->Path(), store] {
                CheckpointOnThisThread(path);
                store->checkpointPosted = false;
            });
        return SQLITE_OK;
    }

    void Close() {
        Save();
        CloseDb();
        values.clear();
        pending.clear();
        clearAll = false;
        damagedKept = false;
        opened = false;
    }

    void MoveAside() {
        CloseDb();
        DiskThread::Wait(); // a checkpoint of the file must not run while it is moved
        const std::string path = Path();
        if (Quarantine::MoveAside(path, "the preference database").empty() && AtomicFile::Exists(path)) {
            damagedKept = true;
            return;
        }
        // A journal left beside the damaged file belongs to it; it must not be replayed into the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            Quarantine::MoveAside(path + suffix, "the preference journal");
    }

    // Opens the file and reads every value; returns the SQLite code of the first failure.
    int TryOpen() {
        int rc = sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 1000);
        // Closing leaves the log as it is: copying it into the database at every quit cost two flushes
        // the player waited for. The next start reads it as SQLite always does; checkpoints come from
        // OnCommit.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_wal_hook(db, &Store::OnCommit, this);
        // Write-ahead mode commits with one append and no fsync at NORMAL: a killed game loses nothing
        // committed, and a power cut may lose the last commits but never damages the file. NORMAL comes
        // first so that turning a new, empty file to write-ahead mode flushes once less.
        if (int wal = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL", nullptr, nullptr,
                                   nullptr);
            wal != SQLITE_OK)
            return wal;
        {
            Statement create(db, "CREATE TABLE IF NOT EXISTS prefs ("
                                 "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
            if (!create.Run())
                return create.rc();
        }
        Statement select(db, "SELECT key, kind, value FROM prefs");
        while (select.Step()) {
            sqlite3_stmt* s = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            switch (sqlite3_column_int(s, 1)) {
            case KindInt:
                values[key] = static_cast<int32_t>(sqlite3_column_int64(s, 2));
                break;
            case KindFloat:
                values[key] = static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case KindText: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
                break;
            }
            default:
                break; // a kind this build does not know: leave the row alone
            }
        }
        return select.rc() == SQLITE_DONE ? SQLITE_OK : select.rc();
    }

    void Open(const std::string& newDir) {
        opened = true;
        dir = newDir;
        if (dir.empty()) {
            Error("preferences: no data directory is set; preferences are kept in memory only");
            return;
        }
        int rc = TryOpen();
        if (rc == SQLITE_OK)
            return;
        values.clear();
        if (IsDamage(rc)) {
            MoveAside();
            if (damagedKept)
                return;
            rc = TryOpen();
            if (rc == SQLITE_OK)
                return;
            values.clear();
        }
        ErrorAlways("preferences: " + Path() + " cannot be opened (" + sqlite3_errstr(rc) +
                    "); preferences are kept in memory only");
        CloseDb();
    }

    bool Write() {
        Statement begin(db, "BEGIN IMMEDIATE");
        if (!begin.Run())
            return Fail(begin.rc());
        if (clearAll) {
            Statement clear(db, "DELETE FROM prefs");
            if (!clear.Run())
                return Fail(clear.rc());
        }
        for (const auto& [key, value] : pending) {
            if (!value) {
                Statement del(db, "DELETE FROM prefs WHERE key = ?1");
                del.BindText(1, key);
                if (!del.Run())
                    return Fail(del.rc());
                continue;
            }
            Statement put(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
            put.BindText(1, key);
            put.BindInt(2, static_cast<int64_t>(value->index()));
            if (auto* i = std::get_if<int32_t>(&*value))
                put.BindInt(3, *i);
            else if (auto* f = std::get_if<float>(&*value))
                put.BindDouble(3, *f);
            else
                put.BindText(3, std::get<std::string>(*value));
            if (!put.Run())
                return Fail(put.rc());
        }
        Statement commit(db, "COMMIT");
        if (!commit.Run())
            return Fail(commit.rc());
        return true;
    }

    bool Fail(int rc) {
        ErrorAlways("preferences: saving " + Path() + " failed (" + sqlite3_errstr(rc) +
                    "); the changes are kept and saving is tried again");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        lastRc = rc;
        return false;
    }
    int lastRc = SQLITE_OK;

    bool Save() {
        if (pending.empty() && !clearAll)
            return true;
        if (damagedKept || !db) {
            if (!dir.empty())
                ErrorAlways("preferences: " + Path() +
                            " is not open; the changes are kept and saving is tried again");
            return false;
        }
        if (!Write()) {
            if (!IsDamage(lastRc))
                return false;
            // The file went bad under us: keep it aside and write everything we hold into a fresh one.
            MoveAside();
            if (damagedKept)
                return false;
            auto held = values;
            values.clear();
            if (TryOpen() != SQLITE_OK) {
                values = std::move(held);
                CloseDb();
                return false;
            }
            values = std::move(held);
            clearAll = true;
            pending.clear();
            for (const auto& [key, value] : values)
                pending[key] = value;
            if (!Write())
                return false;
        }
        pending.clear();
        clearAll = false;
        return true;
    }
};

Store& Instance() {
    static Store store;
    static const int saveId = SaveQueue::Register(
        {PlayerPrefs::FileName,
         // A store without a data directory keeps its values in memory by design: nothing to write.
         [] {
             const Store& s = store;
             return s.opened && !s.dir.empty() && (!s.pending.empty() || s.clearAll);
         },
         [] { return store.Save(); }});
    store.saveId = saveId;
    return store;
}

Store& Current() {
    Store& store = Instance();
    const std::string& dir = Application::persistentDataPath();
    if (!store.opened || store.dir != dir) {
        if (store.opened)
            store.Close();
        store.Open(dir);
    }
    return store;
}

template <typename T> std::optional<T> Get(const std::string& key) {
    Store& s = Current();
    auto it = s.values.find(key);
    if (it == s.values.end())
        return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second))
        return *v;
    return std::nullopt;
}

void Put(const std::string& key, Value value) {
    Store& s = Current();
    s.values[key] = value;
    s.pending[key] = std::move(value);
}

} // namespace

std::string PlayerPrefs::FilePath() {
    return Application::persistentDataPath() + "/" + FileName;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Current().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Current();
    if (s.values.erase(key) > 0 || s.pending.count(key))
        s.pending[key] = std::nullopt;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Current();
    s.values.clear();
    s.pending.clear();
    s.clearAll = true;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int32_t>(key).value_or(defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key).value_or(defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key).value_or(defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Put(key, static_cast<int32_t>(value));
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool PlayerPrefs::Save() {
    Store& s = Current();
    return SaveQueue::Save(s.saveId);
}

void PlayerPrefs::Close() {
    // Not through Current(): closing saves to the store that is open, whatever the data directory is now.
    Store& s = Instance();
    if (s.opened)
        s.Close();
}

} // namespace engine
