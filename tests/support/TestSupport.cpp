/*
 * Gives the tests process-wide scaffolding: a scoped home that sends HOME, XDG_CONFIG_HOME and
 * TMPDIR into a temporary folder and puts them back afterwards, byte-level file reading and
 * writing, a shell runner that captures output, and a scoped file-size limit that acts as a full
 * disk. OtherProcess and PausedProcess fork a child and talk to it over pipes. The child writes
 * one byte to announce a state, and the parent blocks reading that byte. PausedProcess adds a
 * second pipe so the parent can release the child and then read 'r' followed by the result text.
 * Children leave through _exit, so the test runner's exit handlers never run in them.
 */
#include "support/TestSupport.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/NoSyncVfs.h"

namespace testsupport {

TempHome::TempHome(Syncs syncs) : dir_("tavrina-home") {
    // What the test writes is thrown away with the folder.
    if (syncs == Syncs::Skip) SkipDatabaseSyncs();
    // Whether each variable existed is kept apart from its value, so the destructor can unset one
    // that was absent instead of setting it to an empty string.
    if (const char* h = std::getenv("HOME")) hadHome_ = true, oldHome_ = h;
    if (const char* x = std::getenv("XDG_CONFIG_HOME")) hadXdg_ = true, oldXdg_ = x;
    if (const char* t = std::getenv("TMPDIR")) hadTmp_ = true, oldTmp_ = t;
    setenv("HOME", dir_.Path().c_str(), 1);
    const std::string tmp = dir_.Path() + "/tmp";
    // The tmp folder is made before TMPDIR points at it, with mode 0700.
    mkdir(tmp.c_str(), 0700);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_.Path() + "/.config").c_str(), 1);
}

TempHome::~TempHome() {
    if (hadHome_)
        setenv("HOME", oldHome_.c_str(), 1);
    else
        unsetenv("HOME");
    if (hadXdg_)
        setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    if (hadTmp_)
        setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

std::vector<int> Bytes(const std::string& s) {
    std::vector<int> v;
    // Iterating as unsigned char makes bytes above 127 come out as 128..255 rather than negative,
    // e.g. 0xE1 gives 225.
    for (unsigned char c : s) v.push_back(c);
    return v;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an iterator already at its end, hence an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    const std::filesystem::path p(path);
    // Parent folders are made first, so "a/b/c.bin" can be written in a fresh home; a bare file
    // name has no parent and skips this.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed flush is a non-fatal gtest failure: the test goes on.
    if (!out.flush()) ADD_FAILURE() << "cannot write " << path;
}

std::string SourceDir() {
    const char* s = std::getenv("TAVRINA_SOURCE_DIR");
    return s ? s : ".";
}

int RunCommand(const std::string& command, std::string* output) {
    // stderr is merged into the pipe, so `output` holds both streams in the order they were
    // written.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = out;
    // A child ended by a signal gives -1, the same as a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

OtherProcess::OtherProcess(const Work& work) {
    int made[2];
    // On failure pid_ stays 0 and ready_ false, so Kill() does nothing.
    if (pipe(made) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(made[0]);
        try {
            // `ready` writes one byte and then sleeps forever, so whatever `work` holds stays held
            // until SIGKILL.
            work([&made] {
                (void)!write(made[1], "x", 1);
                for (;;) pause();
            });
        } catch (...) {
        }
        // Reached only when `work` returns or throws without calling `ready`; the write end
        // closes, so the parent's read sees end-of-file and ready_ stays false.
        _exit(1);  // never back into the test runner
    }
    // The parent must drop its own write end, or a child that dies early would leave read()
    // waiting forever.
    close(made[1]);
    char byte = 0;
    // A failed fork (-1) skips the read.
    ready_ = pid_ > 0 && read(made[0], &byte, 1) == 1;
    close(made[0]);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    oldCurrent_ = old.rlim_cur;
    oldMax_ = old.rlim_max;
    // The soft limit may not exceed the hard one: with bytes 4096 and an unlimited hard limit, the
    // soft limit becomes 4096.
    const rlimit small{std::min<rlim_t>(bytes, old.rlim_max), old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit old{oldCurrent_, oldMax_};
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler_);
}

// `go` carries the parent's release to the child, and `from` carries the child's 'p' and 'r' bytes
// and its result back.
PausedProcess::PausedProcess(const Work& work) {
    int go[2], from[2];
    if (pipe(go) != 0) return;
    if (pipe(from) != 0) {
        close(go[0]);
        close(go[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(go[1]);
        close(from[0]);
        std::string result;
        try {
            result = work([&go, &from] {
                (void)!write(from[1], "p", 1);
                char c;
                (void)!read(go[0], &c, 1);
            });
        } catch (const std::exception& e) {
            // A throw still produces a result, so the parent always reads 'r' followed by text.
            result = std::string("error: ") + e.what();
        } catch (...) {
            result = "error";
        }
        (void)!write(from[1], "r", 1);
        (void)!write(from[1], result.data(), result.size());
        _exit(0);  // never back into the test runner
    }
    close(go[0]);
    close(from[1]);
    go_ = go[1];
    from_ = from[0];
    char c = 0;
    // The first byte decides: 'p' means paused, 'r' means it finished before any pause, and
    // end-of-file leaves both false.
    if (pid_ > 0 && read(from_, &c, 1) == 1) {
        paused_ = c == 'p';
        ended_ = c == 'r';
    }
}

PausedProcess::~PausedProcess() {
    if (pid_ > 0) {
        // The child is killed even if it has already finished, and waitpid reaps it in both cases.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (go_ >= 0) close(go_);
    if (from_ >= 0) close(from_);
}

bool PausedProcess::GoOn() {
    if (pid_ <= 0 || ended_) return false;
    char c = 0;
    // If the write fails, c stays 0 and both flags end false; after 'r' the result stays in the
    // pipe for Go().
    paused_ = write(go_, "g", 1) == 1 && read(from_, &c, 1) == 1 && c == 'p';
    ended_ = c == 'r';
    return paused_;
}

std::string PausedProcess::Go() {
    if (pid_ <= 0) return "error: no process";
    if (!ended_) (void)!write(go_, "g", 1);
    // An 'r' already consumed by GoOn() is put back, so the check below sees the same stream
    // either way.
    std::string out = ended_ ? "r" : "";
    char buf[4096];
    // Reading stops at end-of-file, which comes when the child exits, because the parent closed
    // its copy of from[1].
    for (ssize_t n; (n = read(from_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
    // For example, "r" + "ok" returns "ok"; a child that was killed or wrote no 'r' gives the
    // error text.
    return !out.empty() && out[0] == 'r' ? out.substr(1) : "error: ended without a result";
}

void OtherProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Resetting pid_ makes the destructor's call a no-op after an explicit Kill().
    pid_ = 0;
}

}  // namespace testsupport
