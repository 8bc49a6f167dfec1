/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its two
 * output streams and the files it leaves behind. Tests go through RunGame and pass a data
 * directory that the fixture names by process id and clears before and after. In the cases here 0
 * means success, 2 a command line that was refused, and 1 a run that could not start, finish or
 * save. Several tests first prepare the directory, the environment or a shell limit; folders they
 * make beside the data directory they remove themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit code is -1 when the game could not be launched or the process ended by a signal. A run
// cut off by the time limit gives 124, the code of the timeout command.
struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the built game with the given arguments, capturing both streams. `shell` runs before it in the same
// shell (a umask, a file-size limit); `env` sets its environment. A run is cut off after 60 s.
RunResult RunGame(const std::string& args, const std::string& shell = "",
                  const std::string& env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
    // The process id keeps test programs running side by side out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("cd-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string errFile = (dir / "stderr.txt").string();
    // With "umask 0" as the shell part, the command reads "umask 0; exec timeout 60 env ...", so
    // the setting is inherited by the game. The exec replaces the shell, which makes the status
    // that of timeout itself. The arguments go in as they are, so callers must quote their own
    // paths. Standard error goes to a file because popen carries only one stream.
    std::string cmd = shell + (shell.empty() ? "" : "; ") + "exec timeout 60 env " + env + " '" + CD_BINARY +
                      "' " + args + " 2>'" + errFile + "'";
    RunResult result{-1, {}, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n;
    // The output is read to its end before pclose, so the game can neither block on a full pipe
    // nor lose its reader early.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.out.append(buffer.data(), n);
    // pclose returns a wait status, which holds an exit code only if the process exited by itself.
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            result.err.append(buffer.data(), n);
        std::fclose(f);
    }
    std::filesystem::remove_all(dir);
    return result;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the name is prepared and the folder is left absent, so a test can see that the game
        // creates it.
        dataDir = std::filesystem::temp_directory_path() / ("cd-cli-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

} // namespace

TEST_F(CommandLine, HeadlessRunOfTheStartUpExitsCleanly) {
    auto r = RunGame("--headless --seconds 2 --seed 3 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dataDir)) << "the data directory is made on first run";
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.sqlite"));
}

TEST_F(CommandLine, HelpListsEveryFlag) {
    auto r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--data-dir", "--headless", "--seconds", "--seed", "--dev"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST_F(CommandLine, BadFlagsGiveOneErrorLineAndTheUsage) {
    // Numbers are tried just past their limits: level 151 where 150 is the last, and 1000000001
    // frames where 1000000000 is. A flag that follows --data-dir must count as a missing folder,
    // not as the folder's name.
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--bogus", ""},
        {"--seconds -1", ""},
        {"--seed banana", ""},
        {"--seconds", ""},
        {"--seconds nan --headless", "0 or more, got nan"},
        {"--seconds=-1 --headless", "0 or more, got -1"},
        {"--at inf --screenshot x.png", "0 or more, got inf"},
        {"--level 0x10 --headless", "not a number: 0x10"},
        {"--level abc --headless", "not a number: abc"},
        {"--level 151 --headless", "151 is not in range 1 to 150"},
        {"--data-dir '' --headless", "expects a folder"},
        {"--data-dir --headless --seconds 0", "expects a folder, got --headless"},
        {"--frames 1", "--frames requires --headless"},
        {"--frames -1 --headless", "not a number of frames: -1"},
        {"--frames 1.5 --headless", "not a number of frames: 1.5"},
        {"--frames 1000000001 --headless", "not in range 0 to 1000000000"},
        {"--frames 1 --headless --level 1", "--frames excludes --level"},
    };
    for (const Case& c : cases) {
        auto r = RunGame(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        ASSERT_FALSE(r.err.empty()) << c.args;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the error line comes first.
        EXPECT_EQ(r.err.rfind("castle-defence: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << c.args;
    }
    // The game inherits the test's working directory, so a folder made by mistake would appear
    // here.
    EXPECT_FALSE(std::filesystem::exists("--headless")) << "no folder is named after a flag";
}

TEST_F(CommandLine, AWindowedRunWithoutADisplayStopsWithAClearError) {
    // SDL_VIDEODRIVER is removed along with the display variables, so that an offscreen driver set
    // for the test run cannot take the place of a window.
    auto r = RunGame("--seconds 1 --data-dir '" + dataDir.string() + "'", "",
                     "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("there is no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ADataDirectoryThatCannotBeMadeIsReported) {
    // The proc file system refuses new folders even to root, so this fails for whichever user runs
    // the tests.
    auto r = RunGame("--headless --seconds 1 --data-dir /proc/cd-cannot-exist");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ABattleCutShortBySecondsIsReportedAsUnfinished) {
    auto r = RunGame("--headless --level 1 --seconds 3 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty()) << "no summary for a battle that did not end: " << r.out;
    EXPECT_NE(r.err.find("did not end within 3 game seconds"), std::string::npos) << r.err;
}

namespace {

// Quotes the path for the shell, since RunGame passes arguments on untouched. The path must not
// contain a single quote itself.
std::string Dir(const std::filesystem::path& p) {
    return "--data-dir '" + p.string() + "'";
}

// Reads the bytes unchanged, line ends included, so two files can be compared exactly. A file that
// cannot be opened reads as empty.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// The window, sound and network libraries are opened when something needs them: a headless start to its
// first frame binds none of them, and a picture still draws with SDL.
TEST_F(CommandLine, AHeadlessStartLoadsNeitherSdlNorLibcurl) {
    const auto trace = std::filesystem::temp_directory_path() / ("cd-cli-ld-" + std::to_string(::getpid()));
    // The loader adds a dot and the process id to the trace's name, so the files are found by
    // their prefix. They are deleted once read, which keeps the first run's libraries out of the
    // second run's answer.
    auto loaded = [&trace] {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(trace.parent_path()))
            if (entry.path().filename().string().rfind(trace.filename().string(), 0) == 0) {
                all += Slurp(entry.path());
                std::filesystem::remove(entry.path());
            }
        return all;
    };
    // LD_DEBUG=files makes the dynamic loader record each library it opens, including those opened
    // later at run time.
    const std::string env = "SDL_AUDIODRIVER=dummy LD_DEBUG=files LD_DEBUG_OUTPUT='" + trace.string() + "'";
    auto r = RunGame("--headless --frames 1 " + Dir(dataDir), "", env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string libraries = loaded();
    // Guards the two checks below, which would pass on an empty trace. SQLite is loaded even by
    // this short run, so its name shows that tracing worked.
    ASSERT_NE(libraries.find("libsqlite3"), std::string::npos) << "the loader's trace was not written";
    EXPECT_EQ(libraries.find("libSDL2"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libcurl"), std::string::npos) << libraries;

    const auto picture = dataDir / "camp.png";
    r = RunGame("--screenshot '" + picture.string() + "' --at 0.1 " + Dir(dataDir), "",
                "SDL_VIDEODRIVER=offscreen " + env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    libraries = loaded();
    // The counterpart of the first run: once a picture is drawn, the same trace does name the SDL
    // libraries.
    for (const char* lib : {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_image-2.0.so.0"})
        EXPECT_NE(libraries.find(lib), std::string::npos) << lib;
}

TEST_F(CommandLine, APictureWithoutItsFontLibrarySaysWhichIsMissing) {
    // A text file under the library's name, in a folder the loader searches first, makes loading
    // fail even on a machine where the real library is installed.
    const auto libs = dataDir.string() + "-libs";
    std::filesystem::create_directories(libs);
    std::ofstream(libs + "/libSDL2_ttf-2.0.so.0") << "not a library";
    auto r = RunGame("--screenshot '" + (dataDir / "x.png").string() + "' " + Dir(dataDir), "",
                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LD_LIBRARY_PATH='" + libs + "'");
    std::filesystem::remove_all(libs);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot draw the screenshot: cannot load libSDL2_ttf-2.0.so.0"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "x.png"));
}

TEST_F(CommandLine, TheDataDirectoryIsPrivateWhateverTheUmask) {
    // With no umask a plainly created folder would be open to everyone. Only the owner's
    // permissions may remain, so the game has to restrict the mode itself.
    auto r = RunGame("--headless --seconds 0.1 " + Dir(dataDir / "deeper"), "umask 0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::filesystem::status(dataDir / "deeper").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

// Three copies started together once kept 10 of 30 wins between them.
TEST_F(CommandLine, OneGameAtATimePerDataDirectory) {
    std::filesystem::create_directories(dataDir);
    // The test plays the part of the other game by holding the lock. A flock belongs to one
    // opening of the file, so the game's own opening of it conflicts with this one.
    int fd = ::open((dataDir / "game.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Without LOCK_NB a lock held elsewhere would hang the test instead of failing it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    auto r = RunGame("--headless --seconds 0.1 " + Dir(dataDir));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("another game is already running"), std::string::npos) << r.err;
    ::close(fd);
    // The lock file is still there but no longer locked, so its mere presence must not stop a
    // start.
    r = RunGame("--headless --seconds 0.1 " + Dir(dataDir));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A FIFO used to hang start-up, a link to /dev/zero to abort it, and an unreadable file was moved aside as
// if damaged: each now stops the run, names the file and leaves it as it was.
TEST_F(CommandLine, AFileThatCannotBeReadStopsTheRunAndIsLeftAlone) {
    // Each case names a file the game reads at start, a function that puts something unusable in
    // its place, and the reason the error must give.
    struct Case {
        const char* file;
        void (*make)(const std::filesystem::path&);
        const char* why;
    } cases[] = {
        {"PlayerData.json", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); },
         "not a regular file"},
        {"settings.json",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"kvstorage.dat", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "not a regular file"},
        {"desktop_host.json",
         [](const std::filesystem::path& p) {
             // Seeking to 17 MiB and writing one byte gives a file of 17825793 bytes, over the 16
             // MiB limit, without writing out the gap.
             std::ofstream big(p, std::ios::binary);
             big.seekp(17 << 20);
             big.put('x');
         },
         "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from an empty directory, so the checks for moved or newly written files
        // concern this case alone.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        c.make(dataDir / c.file);
        auto r = RunGame("--headless --level 1 " + Dir(dataDir));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find((dataDir / c.file).string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
        EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.sqlite")) << "nothing was written";
    }
}

TEST_F(CommandLine, StaleTemporaryFilesAreRemovedAtStart) {
    std::filesystem::create_directories(dataDir);
    // Half an object under a temporary name, as a save interrupted in the middle would leave it.
    std::ofstream(dataDir / "PlayerData.json.tmp.Ab12Cd") << "{\"buildings\":[";
    auto r = RunGame("--headless --seconds 0.1 " + Dir(dataDir));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "PlayerData.json.tmp.Ab12Cd"));
}

// The summary once reported coins that were never written, with exit 0.
TEST_F(CommandLine, ABattleWhoseResultCouldNotBeSavedSaysSoAndFails) {
    // Past 12 KiB every write fails (the write-ahead log cannot grow): a disk that is full.
    auto r = RunGame("--headless --level 1 " + Dir(dataDir), "ulimit -f 12");
    // The battle itself still runs to a win, so the summary is printed. The failed save shows in
    // its "saved" field, in the error text and in the exit code.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("\"result\":\"win\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"saved\":false"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find((dataDir / "prefs.sqlite").string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;

    // The same battle without the limit, in a fresh directory, shows that the limit caused the
    // failure.
    std::filesystem::remove_all(dataDir);
    r = RunGame("--headless --level 1 " + Dir(dataDir));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("\"saved\""), std::string::npos) << "a saved result prints as it always did";
}

TEST_F(CommandLine, LogFlagKeepsTheFullLogInAFileAndOffStdout) {
    // The log lies beside the data directory, outside what TearDown removes, so the test deletes
    // it after reading.
    const auto log = dataDir.string() + ".log";
    auto r = RunGame("--headless --level 1 --log '" + log + "' " + Dir(dataDir));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string text = Slurp(log);
    std::filesystem::remove(log);
    EXPECT_NE(text.find("start-up: "), std::string::npos) << text.substr(0, 400);
    // stdout holds the summary line alone.
    EXPECT_EQ(r.out.rfind("{\"level\":1,", 0), 0u) << r.out;
    // The first line break is also the last character, so there is exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

// The battle and the camp load their navigation meshes from content/NavMeshes; a changed ground or mesh
// setting needs them baked again, or every start builds its mesh as before (correct, but slower).
TEST_F(CommandLine, TheShippedNavigationMeshesAreTheOnesTheBattleAndTheCampBuild) {
    const std::filesystem::path baked = dataDir.string() + "-navmeshes";
    std::filesystem::remove_all(baked);
    // Both runs bake into the same folder: the battle run adds its mesh and the plain start below
    // adds the camp's.
    const std::string bake = " --bake-navmeshes '" + baked.string() + "' " + Dir(dataDir);
    auto r = RunGame("--headless --level 1 --auto" + bake);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunGame("--headless --seconds 0.5" + bake);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A set puts the names in order, because a directory is listed in no particular order.
    auto names = [](const std::filesystem::path& dir) {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.insert(e.path().filename().string());
        return out;
    };
    const std::filesystem::path shipped = std::filesystem::path(CD_CONTENT_DIR) / "NavMeshes";
    const std::set<std::string> made = names(baked);
    EXPECT_EQ(made.size(), 2u) << "one mesh for the battle, one for the camp";
    // The names are compared before the contents, so a mesh that was added, dropped or renamed is
    // reported even when the others still match.
    EXPECT_EQ(made, names(shipped)) << "content/NavMeshes is out of date: run `make navmeshes`";
    // The comparison is byte for byte, so baking the same ground with the same settings must give
    // identical files each time.
    for (const std::string& name : made)
        EXPECT_EQ(Slurp((baked / name).string()), Slurp((shipped / name).string()))
            << name << " differs: run `make navmeshes`";
    std::filesystem::remove_all(baked);
}
