// Where a restore stages its tables in the data folder, and whether one is at
// work there: the company switch tells a user who opens a company meanwhile
// to wait, the restore itself finds other restores by it.
#pragma once

#include <string>

// ".visszatoltes-<computer>-" + six characters: hidden, so neither a backup
// nor a listing takes it.
extern const char kRestoreStagingPrefix[];

// Whether a live process (on this workstation or another) holds a restore's
// staging folder in `dataFolder`.
bool RestoreAtWork(const std::string& dataFolder);
