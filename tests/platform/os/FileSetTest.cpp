#include "platform/os/FileSet.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/os/AtomicFile.h"
#include "platform/os/TempDir.h"
#include "support/TestSupport.h"

using namespace os;
namespace fs = std::filesystem;

namespace {

// Three files over two folders, the last without an old file.
class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(out.File("F00001"));
        WriteFileAtomic(targets[0], "old 0");
        WriteFileAtomic(targets[1], "old 1");
    }
    // Every file's content, "(none)" for a missing one, and everything else
    // found beside them.
    std::map<std::string, std::string> State() const {
        std::map<std::string, std::string> state;
        for (const std::string& t : targets) state[t] = fs::exists(t) ? ReadFile(t) : "(none)";
        for (const auto& e : fs::recursive_directory_iterator(out.Path()))
            if (e.is_regular_file() && !state.count(e.path().string()))
                state[e.path().string()] = "left over";
        for (const auto& e : fs::directory_iterator(records.Path())) state[e.path().string()] = "record left";
        return state;
    }
    std::map<std::string, std::string> Expected(bool renewed) const {
        return {{targets[0], renewed ? "new 0" : "old 0"},
                {targets[1], renewed ? "new 1" : "old 1"},
                {targets[2], renewed ? "new 2" : "(none)"}};
    }
    void WriteSet() const {
        FileSetWriter set(targets, records.Path());
        for (size_t i = 0; i < targets.size(); ++i) set.Write(i, "new " + std::to_string(i));
        set.Commit();
    }

    TempDir out, records;
    std::vector<std::string> targets = {out.File("F00001/F0.txt"), out.File("F00001/F1.txt"),
                                        out.File("F2.txt")};
};

int failAt = 0;

// A failure at any step, a kill at any step (up to the last, while its record
// goes) and the next start's recovery: every file old (a file that was not
// there still absent) or every one new, nothing left beside them, and what
// the recovery says is what they are.
TEST_F(FileSetTest, EveryStepFailedOrKilledLeavesTheSetAllOldOrAllNew) {
    int step = 1, unsaid = 0;
    for (;; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        failAt = step;
        FileSetWriter::SetStepCheckpoint([](int at) {
            if (at == failAt) throw FileError("A fájl írása nem sikerült: lemez megtelt");
        });
        bool failed = false;
        try {
            WriteSet();
        } catch (const FileError& e) {
            failed = true;
            EXPECT_STREQ(e.what(), "A fájl írása nem sikerült: lemez megtelt");
        }
        FileSetWriter::SetStepCheckpoint(nullptr);
        EXPECT_EQ(State(), Expected(!failed));
        SetUp();
        fs::remove(targets[2]);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileSetWriter::SetStepCheckpoint([](int at) {
                if (at == failAt) raise(SIGKILL);
            });
            WriteSet();
            _exit(0);  // never back into the test runner
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            // Past the last step: the set ran to its end.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(State(), Expected(true));
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const std::vector<RecoveredFileSet> recovered = RecoverFileSets(records.Path());
        if (recovered.empty()) {
            // Killed while its record went: finished, with nothing to say.
            ++unsaid;
            EXPECT_EQ(State(), Expected(true));
        } else {
            ASSERT_EQ(recovered.size(), 1u);
            EXPECT_EQ(recovered[0].targets, targets);
            EXPECT_EQ(State(), Expected(recovered[0].completed));
            // Once every new file is whole the set is finished, never before.
            EXPECT_EQ(recovered[0].completed, step > 4);
        }
        SetUp();
        fs::remove(targets[2]);
    }
    EXPECT_GT(step, 10);   // every file's move and landing was a step
    EXPECT_GT(unsaid, 0);  // and so was the removal of the record
    EXPECT_TRUE(RecoverFileSets(records.Path()).empty());
}

// A set at work is no one's to recover or sweep; a folder in a target's
// place fails the set before any file moves.
TEST_F(FileSetTest, ALiveSetIsLeftAloneAndAFolderInATargetsPlaceFailsIt) {
    {
        FileSetWriter live(targets, records.Path());
        live.Write(0, "new 0");
        live.Write(1, "new 1");
        EXPECT_TRUE(RecoverFileSets(records.Path()).empty());
        EXPECT_TRUE(RemoveAbandonedWrites(out.Path(), {.tree = true, .ownFolder = true}).empty());
        size_t parts = 0;
        for (const auto& e : fs::recursive_directory_iterator(out.Path()))
            parts += IsFileSetPart(e.path().filename().string());
        EXPECT_EQ(parts, 2u);
    }
    EXPECT_EQ(State(), Expected(false));

    fs::create_directories(targets[2]);
    FileSetWriter set(targets, records.Path());
    for (size_t i = 0; i < targets.size(); ++i) set.Write(i, "new");
    EXPECT_THROW(set.Commit(), FileError);
    EXPECT_EQ(set.FailedTarget(), targets[2]);
    fs::remove(targets[2]);
    EXPECT_EQ(State(), Expected(false));
}

}  // namespace
