#include "platform/db/Locks.h"

#include <utility>
#include <vector>

namespace db {

namespace {
int held = 0;
std::vector<std::function<void()>> waiting;

void Tell(const std::function<void()>& tell) {
    try {
        tell();
    } catch (...) {
    }
}
}  // namespace

LockHold::LockHold() { ++held; }

LockHold::~LockHold() {
    if (--held > 0) return;
    // A message may itself read a table: what it adds waits for that read.
    while (held == 0 && !waiting.empty()) {
        std::vector<std::function<void()>> now;
        now.swap(waiting);
        for (const auto& tell : now) Tell(tell);
    }
}

int LocksHeld() { return held; }

void WhenUnlocked(std::function<void()> tell) {
    if (held == 0)
        Tell(tell);
    else
        waiting.push_back(std::move(tell));
}

}  // namespace db
