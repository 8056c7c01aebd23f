#include <gtest/gtest.h>

#include <algorithm>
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
// next write into that folder removes it, whichever file it writes (a 1908
// file killed, a bank file written next). A live writer's stays, and so do
// files of the user's that only look alike (an earlier version's names among
// them: in a folder the user chose, no such name is provably the program's),
// and a folder of such a name.
TEST(AtomicFile, TheNextWriteIntoTheFolderRemovesWhatKilledWritesLeft) {
    TempDir dir;
    const std::string target = dir.File("bérlap.PDF");
    const std::vector<std::string> killed = {target + ".~tavrina-Ab12Cd",
                                             dir.File("MAB_1903.xml.~tavrina-Ef34Gh"),
                                             dir.File("Ut190410.txt.~tavrina-012345")};
    for (const std::string& f : killed) testsupport::WriteBytes(f, "half");
    const std::vector<std::string> others = {target + ".backup",           target + ".~tavrina-",
                                             target + ".~tavrina-Ab12C",   target + ".~tavrina-Ab12Cde",
                                             dir.File(".~tavrina-Ab12Cd"), target + ".~tavrina-Ab12Cd-uj",
                                             target + ".tmpAb12Cd",        dir.File("jelentes.tmpABCDEF"),
                                             dir.File("sajat.tmp123456"),  dir.File("berlista.tmp2019AB")};
    for (const std::string& f : others) testsupport::WriteBytes(f, "keep");
    testsupport::WriteBytes(dir.File("berlista"), "the user's list");
    const std::string folderAlike = dir.File("mappa.~tavrina-Qw12Er");
    fs::create_directories(folderAlike);
    AtomicFileWriter live(dir.File("M30.xml"));
    ASSERT_TRUE(fs::exists(live.TempPath()));
    EXPECT_TRUE(IsWriteTemporary(fs::path(live.TempPath()).filename().string())) << live.TempPath();

    WriteFileAtomic(target, "whole");
    EXPECT_EQ(ReadFile(target), "whole");
    for (const std::string& f : killed) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(live.TempPath()));
    for (const std::string& f : others) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::is_directory(folderAlike));
}

// At start-up the folders the program writes into are swept with every
// folder below them: a killed write's temporary goes, a live one's stays. An
// earlier version's temporary goes only beside its target; without one the
// name may be the user's, and it stays.
TEST(AtomicFile, TheSweepOfAFolderTreeTakesOnlyWhatKilledWritesLeft) {
    TempDir dir;
    const std::vector<std::string> killed = {dir.File("ADATSZLG/2019/MAB/MAB_1903.xml.~tavrina-Ab12Cd"),
                                             dir.File("ADATSZLG/2019/MNYP_0001/03/Tetel.txt.~tavrina-Ef34Gh"),
                                             dir.File("PDF/2019/001/Berlap.PDF.tmpIj56Kl")};
    for (const std::string& f : killed) testsupport::WriteBytes(f, "half");
    testsupport::WriteBytes(dir.File("PDF/2019/001/Berlap.PDF"), "the list");
    const std::vector<std::string> users = {dir.File("PDF/2019/jelentes.tmpABCDEF"),
                                            dir.File("ADATSZLG/2019/UTAL/sajat.tmp123456")};
    for (const std::string& f : users) testsupport::WriteBytes(f, "the user's");
    testsupport::WriteBytes(dir.File("ADATSZLG/2019/BankiUtOTP/Ut190410.txt"), "sent");
    AtomicFileWriter live(dir.File("ADATSZLG/2019/BankiUtOTP/Ut190411.txt"));
    // A link out of the tree is not followed.
    TempDir elsewhere;
    testsupport::WriteBytes(elsewhere.File("x.txt.~tavrina-Mn78Op"), "not ours to sweep");
    fs::create_directory_symlink(elsewhere.Path(), dir.File("ADATSZLG/link"));

    std::vector<std::string> removed = RemoveAbandonedWrites(dir.Path(), {.tree = true, .ownFolder = true});
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = killed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(fs::exists(live.TempPath()));
    EXPECT_TRUE(fs::exists(dir.File("ADATSZLG/2019/BankiUtOTP/Ut190410.txt")));
    EXPECT_TRUE(fs::exists(dir.File("PDF/2019/001/Berlap.PDF")));
    for (const std::string& f : users) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(elsewhere.File("x.txt.~tavrina-Mn78Op")));
}

TEST(System, FoldersFollowHome) {
    testsupport::TempHome home;
    EXPECT_EQ(BaseFolder(), home.Path() + "/Tavrina");
    EXPECT_EQ(ConfigFolder(), home.Path() + "/.config/tavrina");
    EXPECT_TRUE(ForceDirectories(BaseFolder() + "/2019/Ment"));
    EXPECT_TRUE(fs::is_directory(BaseFolder() + "/2019/Ment"));
    EXPECT_FALSE(ComputerName().empty());
}
