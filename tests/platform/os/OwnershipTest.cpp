#include "platform/os/Ownership.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/os/AtomicFile.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "support/TestSupport.h"

using namespace os;
namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

bool Leftover(std::string_view name) {
    return name.starts_with("QJZ") || name.starts_with("snap-") || name.starts_with("mark-");
}

// Another process that holds a mark and makes an owned file and an owned
// folder in `dir`, holding all three until it is killed.
testsupport::OtherProcess::Work Owner(const std::string& dir) {
    return [dir](const std::function<void()>& ready) {
        if (HoldFile(dir + "/mark-" + std::to_string(getpid()), true) < 0) return;
        OwnedFile file(dir + "/QJZ");
        TempDir folder("snap", dir);
        std::ofstream(folder.File("Dolgozo_001.DB")) << "copy";
        ready();
    };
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
    testsupport::OtherProcess live(Owner(dir.Path())), killed(Owner(dir.Path()));
    ASSERT_TRUE(live.Ready() && killed.Ready());
    const std::set<std::string> withBoth = Names(dir.Path());
    ASSERT_EQ(withBoth.size(), 10u);
    killed.Kill();

    std::set<std::string> expected = withBoth;
    expected.erase("QJZ123456");
    const std::vector<std::string> removed = RemoveAbandoned(dir.Path(), Leftover);
    EXPECT_EQ(removed.size(), 4u);  // the hand-made file, the killed one's mark, file and folder
    for (const std::string& name : removed) expected.erase(name);
    EXPECT_EQ(Names(dir.Path()), expected);
    EXPECT_TRUE(fs::exists(mine.Path()));
    EXPECT_TRUE(fs::exists(myFolder.Path()));
    EXPECT_TRUE(fs::exists(dir.File("Cegek.DB")));
    EXPECT_TRUE(RemoveAbandoned(dir.Path(), Leftover).empty());

    live.Kill();
    EXPECT_EQ(RemoveAbandoned(dir.Path(), Leftover).size(), 3u);
    EXPECT_EQ(Names(dir.Path()),
              (std::set<std::string>{fs::path(mine.Path()).filename().string(),
                                     fs::path(myFolder.Path()).filename().string(), "Cegek.DB"}));
}

// One lock for every holder: what one holds (a mark, an owned file, an owned
// folder) every other taker is refused, in this process too, until it is let
// go; then the next taker gets it, or finds it gone.
TEST(Ownership, WhatOneHoldsEveryOtherTakerIsRefused) {
    TempDir dir;
    const std::string markPath = dir.File("mark-1");
    const int mark = HoldFile(markPath, true);
    ASSERT_GE(mark, 0);
    auto file = std::make_unique<OwnedFile>(dir.File("QJZ"));
    auto folder = std::make_unique<TempDir>("snap", dir.Path());
    const std::string filePath = file->Path(), folderPath = folder->Path();
    const auto everything = [](std::string_view) { return true; };

    EXPECT_EQ(HoldFile(markPath, false), kHeldElsewhere);
    EXPECT_EQ(HoldFile(markPath, true), kHeldElsewhere);
    EXPECT_EQ(HoldFile(filePath, false), kHeldElsewhere);
    EXPECT_EQ(HoldFolder(folderPath), kHeldElsewhere);
    EXPECT_TRUE(RemoveAbandoned(dir.Path(), everything).empty());

    // Let go: the mark and the kept file stay under their names, the folder
    // goes with its object.
    ::close(mark);
    file->Keep();
    file.reset();
    folder.reset();
    const int taken = HoldFile(markPath, false);
    EXPECT_GE(taken, 0);
    if (taken >= 0) ::close(taken);
    EXPECT_EQ(HoldFolder(folderPath), kNotThere);
    EXPECT_EQ(HoldFile(dir.File("none"), false), kNotThere);
    const std::vector<std::string> removed = RemoveAbandoned(dir.Path(), everything);
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
              (std::set<std::string>{"mark-1", fs::path(filePath).filename().string()}));
    EXPECT_TRUE(Names(dir.Path()).empty());
}
