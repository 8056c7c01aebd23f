// Marks that say a process is at work on something: the process holds a lock
// on its open mark file for as long as the work lasts, and the system drops
// the lock when the process dies, so a mark nobody holds was left by a dead
// process and its work can be finished or undone. The lock belongs to the
// opening, not to the process: a second opening in the same process is
// refused as well, so a recovery never takes the work of its own process.
#pragma once

#include <string>

namespace os {

// Takes the lock on the open file `fd`; false when another opening holds it
// (or the file system keeps no locks).
bool HoldFile(int fd);

// HoldMark's answers besides a descriptor.
constexpr int kNoMark = -1;
constexpr int kMarkHeldElsewhere = -2;

// Opens the mark `path` and holds it; returns the descriptor (read-write,
// closed on exec), which the caller closes to let the mark go.
// kMarkHeldElsewhere: a live opening holds it. kNoMark: there is no mark,
// also when its holder removed it while it was being opened. With `create` a
// missing mark is made, empty. Throws FileError when the file cannot be
// opened for another reason.
int HoldMark(const std::string& path, bool create);

}  // namespace os
