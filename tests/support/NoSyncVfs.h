// A SQLite file system for the tests' throwaway folders: everything as the
// default one does it, but no file or folder is synced to the disk. The
// database layer asks for a sync at every commit; on a shared disk those
// syncs were most of a test run's time, and a folder deleted after the test
// needs none. Only test executables link it: the program keeps its syncs.
#pragma once

#include <functional>

namespace testsupport {

// Makes the no-sync file system SQLite's default for this process (once;
// connections opened before keep theirs).
void SkipDatabaseSyncs();

// The name under which it is registered.
inline constexpr const char* kNoSyncVfs = "tavrina-test-nosync";

// Runs `then` once, the next time a connection of this process sleeps while
// it waits for another's lock (the engine's wait between its tries), before
// that sleep: a test so acts while it knows a save or a delete is waiting.
// Empty: none.
void WhenWaitingForALock(std::function<void()> then);

}  // namespace testsupport
