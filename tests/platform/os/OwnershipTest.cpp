#include "platform/os/Ownership.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/os/AtomicFile.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"

using namespace os;
namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

bool Leftover(std::string_view name) { return name.starts_with("QJZ") || name.starts_with("snap-"); }

// A child process that makes an owned file and an owned folder in `dir`
// and lives until killed; returns its id once both are there.
pid_t Owner(const std::string& dir) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        try {
            OwnedFile file(dir + "/QJZ");
            TempDir folder("snap", dir);
            std::ofstream(folder.File("Dolgozo_001.DB")) << "copy";
            (void)!write(ready[1], "x", 1);
            for (;;) pause();
        } catch (...) {
        }
        _exit(1);  // never back into the test runner
    }
    close(ready[1]);
    char c;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    return child;
}

}  // namespace

TEST(OwnedFile, NewFilesAreUniqueWithTheUsersModeAndGoUnlessKept) {
    TempDir dir;
    std::string kept;
    {
        OwnedFile first(dir.File("QJZ"));
        OwnedFile second(dir.File("QJZ"));
        OwnedFile numbered(dir.File("Dolgozo_001.DB.tmp"), OwnedFile::Naming::Digits);
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_TRUE(HasUniqueSuffix(fs::path(first.Path()).filename().string(), "QJZ")) << first.Path();
        const std::string digits = numbered.Path().substr(dir.File("Dolgozo_001.DB.tmp").size());
        EXPECT_FALSE(digits.empty());
        EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << numbered.Path();
        EXPECT_EQ(static_cast<unsigned>(fs::status(first.Path()).permissions()), DefaultFileMode());
        EXPECT_EQ(static_cast<unsigned>(fs::status(numbered.Path()).permissions()), DefaultFileMode());
        kept = second.Path();
        second.Keep();
    }
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{fs::path(kept).filename().string()});
    try {
        OwnedFile missing(dir.File("missing/QJZ"));
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Nem hozható létre ideiglenes fájl a(z) " + dir.File("missing") +
                                             " mappában: a fájl vagy a mappa nem létezik");
    }
}

// What this process, or another living one, owns stays; what a killed one
// left goes, and so does a file nobody holds; other names are not looked at.
TEST(Ownership, TheSweepRemovesOnlyWhatNoLiveProcessOwns) {
    TempDir dir;
    OwnedFile mine(dir.File("QJZ"));
    TempDir myFolder("snap", dir.Path());
    std::ofstream(dir.File("QJZ123456")) << "left by hand";
    std::ofstream(dir.File("Cegek.DB")) << "a table";
    pid_t live = Owner(dir.Path());
    pid_t killed = Owner(dir.Path());
    // Each child is ended here, once, however the test ends.
    const auto stop = [](pid_t& child) {
        if (child <= 0) return;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        child = 0;
    };
    const auto end = [&] {
        stop(live);
        stop(killed);
    };
    const ScopeGuard<decltype(end)> ended(end);
    const std::set<std::string> withBoth = Names(dir.Path());
    ASSERT_EQ(withBoth.size(), 8u);
    stop(killed);

    std::set<std::string> expected = withBoth;
    expected.erase("QJZ123456");
    const std::vector<std::string> removed = RemoveAbandoned(dir.Path(), Leftover);
    EXPECT_EQ(removed.size(), 3u);  // the hand-made file, the killed one's file and folder
    for (const std::string& name : removed) expected.erase(name);
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_TRUE(fs::exists(mine.Path()));
    EXPECT_TRUE(fs::exists(myFolder.Path()));
    EXPECT_TRUE(fs::exists(dir.File("Cegek.DB")));
    EXPECT_TRUE(RemoveAbandoned(dir.Path(), Leftover).empty());

    stop(live);
    EXPECT_EQ(RemoveAbandoned(dir.Path(), Leftover).size(), 2u);
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{fs::path(mine.Path()).filename().string(),
                                     fs::path(myFolder.Path()).filename().string(), "Cegek.DB"}));
}
