// Helpers shared by the test executables.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/TempDir.h"

namespace testsupport {

// Points HOME, XDG_CONFIG_HOME and TMPDIR at a fresh temporary folder for the
// scope, so the engine configuration, the base folder, the year folders and
// the temporary files of a test never meet the real ones or another test run's.
// Database files are not synced to the disk from the first one on
// (NoSyncVfs.h), unless the home keeps them: benchmarks measure real commits.
class TempHome {
public:
    enum class Syncs { Skip, Keep };
    explicit TempHome(Syncs syncs = Syncs::Skip);
    ~TempHome();
    const std::string& Path() const { return dir_.Path(); }

private:
    os::TempDir dir_;
    std::string oldHome_, oldXdg_, oldTmp_;
    bool hadHome_ = false, hadXdg_ = false, hadTmp_ = false;
};

// A gtest fixture with its own temporary HOME.
class HomeTest : public ::testing::Test {
protected:
    TempHome home;
};

// The bytes of a text as numbers 0..255, for comparing file contents.
std::vector<int> Bytes(const std::string& s);

// The bytes of a file, "" when it cannot be read: what the program wrote.
std::string ReadBytes(const std::string& path);
// Writes `bytes` as the whole file, making its folders: fixtures, damaged files.
void WriteBytes(const std::string& path, std::string_view bytes);

// The source tree (for fixtures kept beside the tests).
std::string SourceDir();

// Runs a shell command; returns its exit status and fills `output` with what
// it printed (stdout and stderr).
int RunCommand(const std::string& command, std::string* output = nullptr);

// A full disk for the scope: the process may not make any file larger than
// `bytes` (a write past it fails with "a fájl túl nagy", as one on a full
// disk fails), and the signal such a write raises is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long oldCurrent_ = 0, oldMax_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// Another process at work, as on another workstation: a child that runs
// `work`, which makes and holds what the test needs and then calls `ready`.
// That call returns no more, so all `work` holds stays held until Kill() or
// the object's end, when the child dies as a killed program does.
class OtherProcess {
public:
    using Work = std::function<void(const std::function<void()>& ready)>;
    explicit OtherProcess(const Work& work);
    ~OtherProcess() { Kill(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    // True once `work` called `ready`; false when it failed before.
    bool Ready() const { return ready_; }
    void Kill();

private:
    pid_t pid_ = 0;
    bool ready_ = false;
};

// Another process at work that stops part-way and goes on when told: a child
// that runs `work`, which calls `pause` at the moment the test needs; `pause`
// returns once Go() is called. Killed at the object's end if still at work.
class PausedProcess {
public:
    using Work = std::function<std::string(const std::function<void()>& pause)>;
    explicit PausedProcess(const Work& work);
    ~PausedProcess();
    PausedProcess(const PausedProcess&) = delete;
    PausedProcess& operator=(const PausedProcess&) = delete;
    // True once `work` called `pause`; false when it ended or failed before.
    bool Paused() const { return paused_; }
    // Lets it go on to its next call of `pause`: true once it paused there,
    // false when it ended first (Go gives what it returned).
    bool GoOn();
    // Lets it go on and waits for its end: what `work` returned, or
    // "error: " and the message of what it threw.
    std::string Go();

private:
    pid_t pid_ = 0;
    int go_ = -1, from_ = -1;
    bool paused_ = false, ended_ = false;
};

}  // namespace testsupport
