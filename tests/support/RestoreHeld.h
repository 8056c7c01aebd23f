// A restore of the data folder in another process, held where it has taken
// the folder's gate for its swap (its "recorded" checkpoint) until the first
// wait for the gate in this process lets it go on. For tests that link the
// backup library.
#pragma once

#include <string>
#include <vector>

#include "backup/DataFolderBackup.h"
#include "backup/zip/Zipper.h"
#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

namespace testsupport {

class RestoreHeldAtItsSwap {
public:
    RestoreHeldAtItsSwap(const std::string& data, const std::string& archive, RestoreScope scope)
        : process_([&data, &archive, scope](const std::function<void()>& pause) -> std::string {
              RestoreCheckpoint = [&pause](const char* step) {
                  if (std::string(step) == "recorded") pause();
              };
              TUnZipper u;
              return std::to_string(RestoreDataFolder(u, data, archive, scope).files);
          }) {
        waiter_ = db::FolderGate::SetWaiter([this](const std::string& holder, db::FolderGate::Kind, int ms) {
            if (ms < 0) return true;
            told.push_back(holder);
            if (restored.empty()) restored = process_.Go();
            return true;
        });
    }
    ~RestoreHeldAtItsSwap() { db::FolderGate::SetWaiter(waiter_); }
    RestoreHeldAtItsSwap(const RestoreHeldAtItsSwap&) = delete;
    RestoreHeldAtItsSwap& operator=(const RestoreHeldAtItsSwap&) = delete;

    // True once it holds the gate at its swap.
    bool Paused() const { return process_.Paused(); }

    std::vector<std::string> told;  // who holds the folder, as each wait was told it
    std::string restored;           // the number of tables it swapped in, or "error: ..."

private:
    PausedProcess process_;
    db::FolderGate::Waiter waiter_;
};

}  // namespace testsupport
