// What this process holds of the table files while it works: a transaction
// from its start to the end of its commit or rollback, a statement while its
// rows are read one at a time. Another workstation's save waits for them, so
// nothing of it may wait for the user: a message is told once none is held.
#pragma once

#include <functional>

namespace db {

// Held for its scope; the last one let go tells what waited for it.
class LockHold {
public:
    LockHold();
    ~LockHold();
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
};

// How many holds of this process are alive.
int LocksHeld();

// Runs `tell` (a message for the user) once this process holds no
// transaction and reads no statement, at once when it holds none; those
// waiting run in the order they came. What `tell` throws is dropped.
void WhenUnlocked(std::function<void()> tell);

}  // namespace db
