// The folders the program writes its outside files into, below the base folder.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Creates `levels` below os::BaseFolder() one after the other and returns the
// last with a closing "/". Throws std::runtime_error "<path> mappa nem hozható
// létre." naming the first level that cannot be made (a file in its place, no
// permission).
std::string KimenetiMappa(std::initializer_list<std::string> levels);

// The data-supply folder of one kind of file: "<base>/ADATSZLG/<year>/<kind>/".
std::string AdatszolgMappa(const std::string& year, const std::string& kind);
// The same folder's path, made by nobody: for asking whether a file is there.
std::string AdatszolgMappaUtja(const std::string& year, const std::string& kind);

// At start-up: the temporaries that killed writes of outside files left
// beside their targets (an atomic file writer's, Ownership.h) in every
// output folder (every year and kind below "ADATSZLG" and "PDF"), unless a
// live process still writes them; only names with the program's mark, and
// an earlier version's beside their target (os::WriteSweep). A folder the
// user chose elsewhere is swept at its next write. Returns the paths removed.
std::vector<std::string> RemoveAbandonedOutputs();

// A set of files written together (os::FileSetWriter) that a killed program
// left, as the start-up finished or undid it, and what the user is told.
struct FelbeszakadtFajlIras {
    bool befejezve = false;  // finished: every file new; else every one as before
    std::string szoveg;
};
// At start-up, before the sweeps: finishes or undoes the sets of files that
// killed writes left (os::RecoverFileSets). Throws os::FileError when a file
// cannot be put in place; the set stays for the next start.
std::vector<FelbeszakadtFajlIras> FelbeszakadtFajlIrasok();
