#pragma once
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/prefs/EncryptedStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/prefs/StoreKey.h"

namespace testutil {

// Gives each test a fresh, empty data directory and leaves no store open on it afterwards.
class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cd-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::Application::SetPersistentDataPath(dir);
        engine::Settings::Reload();
        engine::StoreKey::Reload();
    }

    void TearDown() override {
        CloseStores();
        engine::Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }

    // What a restart of the game does to the stores: everything is read again from disk.
    static void CloseStores() {
        engine::PlayerPrefs::Close();
        engine::EncryptedStore::Close();
        engine::Settings::Reload();
        engine::StoreKey::Reload();
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static unsigned Mode(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return 0;
        return st.st_mode & 0777;
    }

    // Every file in the data directory whose name contains `part`.
    std::vector<std::string> FilesWith(const std::string& part) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().find(part) != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }

    // The value another reader of the preference database sees under `key` (committed values only), as text.
    static std::optional<std::string> Committed(const std::string& key) {
        std::optional<std::string> value;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(engine::PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW)
                    value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return value;
    }

    std::string dir;
};

// Makes every write past `bytes` fail with EFBIG while it lives: a real write failure that even root meets.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace testutil
