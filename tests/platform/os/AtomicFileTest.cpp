#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/AtomicFile.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "support/TestSupport.h"

using namespace os;
namespace fs = std::filesystem;

namespace {

size_t FilesIn(const std::string& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(AtomicFile, CommitReplacesTheFileWhole) {
    TempDir dir;
    const std::string path = dir.File("Cegek.DB");
    WriteFileAtomic(path, "old contents");
    WriteFileAtomic(path, "new");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(AtomicFile, WriteInterruptedBeforeRenameLeavesOldFile) {
    TempDir dir;
    const std::string path = dir.File("Cegek.DB");
    WriteFileAtomic(path, "old contents");
    try {
        AtomicFileWriter w(path);
        w.Write("half of the new ");
        EXPECT_EQ(FilesIn(dir.Path()), 2u);  // the temporary sits beside the target
        throw std::runtime_error("power cut");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ReadFile(path), "old contents");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// The reason is the system's, in Hungarian.
TEST(AtomicFile, FailuresAreReportedWithTheirReasonAndLeaveNothing) {
    TempDir dir;
    for (auto failing : {+[](const TempDir& d) { WriteFileAtomic(d.File("missing/x.txt"), "x"); },
                         +[](const TempDir& d) { ReadFile(d.File("nothing")); }}) {
        try {
            failing(dir);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find("(a fájl vagy a mappa nem létezik)"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(FilesIn(dir.Path()), 0u);
}

// A write killed before its rename leaves its temporary, held by nobody: the
// next write of the same file removes it. A live writer's stays, and so do
// another file's and a file of the user's named like one.
TEST(AtomicFile, TheNextWriteRemovesTheTemporaryAKilledOneLeft) {
    TempDir dir;
    const std::string target = dir.File("bérlap.PDF");
    const std::string killed = target + ".tmpAb12Cd";
    testsupport::WriteBytes(killed, "half");
    const std::vector<std::string> others = {target + ".backup", dir.File("más.PDF.tmpEf34Gh")};
    for (const std::string& f : others) testsupport::WriteBytes(f, "keep");
    AtomicFileWriter live(target);
    ASSERT_TRUE(fs::exists(live.TempPath()));

    WriteFileAtomic(target, "whole");
    EXPECT_EQ(ReadFile(target), "whole");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(live.TempPath()));
    for (const std::string& f : others) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST(System, FoldersFollowHome) {
    testsupport::TempHome home;
    EXPECT_EQ(BaseFolder(), home.Path() + "/Tavrina");
    EXPECT_EQ(ConfigFolder(), home.Path() + "/.config/tavrina");
    EXPECT_TRUE(ForceDirectories(BaseFolder() + "/2019/Ment"));
    EXPECT_TRUE(fs::is_directory(BaseFolder() + "/2019/Ment"));
    EXPECT_FALSE(ComputerName().empty());
}
