// The table set of a new company: the core tables copied from their templates
// (the employee history created empty from the employee template) under the
// company's code. Made whole or not at all, also across a killed program: a
// mark in the year folder names the company while it is being made, and the
// next start-up removes a company whose mark is still there and held by no
// live process.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Table;
}

// A table of the set could not be made; every table the call had made is
// deleted again. `table` is the file name ("DolgRegi_002.DB"); `history`
// tells the history table from a template copy.
struct CegTablaHiba : std::runtime_error {
    CegTablaHiba(const std::string& what, std::string table, bool history)
        : std::runtime_error(what), table(std::move(table)), history(history) {}
    std::string table;
    bool history;
};

// Makes the core tables of company `code` in the year's alias, in the
// catalogue's order, once its row is saved. Table files of the code that are
// there already (a gone company's) are overwritten, or removed when the set
// has no such table; returns their file names.
std::vector<std::string> CegTablakLetrehozasa(const std::string& code);

// True when the year folder holds a table file of some company
// ("<name>_<three digits>.DB").
bool CegTablakVannak(const std::string& folder);

// Deletes every table file of the company that exists.
void CegTablakTorlese(const std::string& code);

// The mark of a company being made, written before its row is saved and
// removed once its tables are complete (and filled, for a company carried
// over with its data). This process holds it while the company is being
// made, so a start-up on another workstation leaves that company alone.
// Writing a mark this process holds already does nothing; writing one
// another live process holds throws CegLetrehozasFolyamatban. Removing one
// another live process holds leaves it.
struct CegLetrehozasFolyamatban : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void CegLetrehozasJelIr(const std::string& code);
void CegLetrehozasJelTorol(const std::string& code);
bool CegLetrehozasJelVan(const std::string& code);
// Notes in the mark this process holds that the creation stopped on an error
// the program could not clean up after (a full disk): the next start-up,
// which removes the rest, then names the error, not a stopped program.
void CegLetrehozasJelHiba(const std::string& code);
// Lets go of the mark this process holds, and of its gate, without removing
// it: a creation that took over the mark a killed program left and then
// stopped before its row was saved leaves that company as it found it, for
// the next start-up to remove.
void CegLetrehozasJelElenged(const std::string& code);
// While this process holds a mark it holds the data folder's gate for
// commits (db::FolderGate), taken before the mark is written and let go
// with it (or once an error is noted), so a backup waits for the company
// being made, here or on another workstation.

// The creation marks in `folder`: the company's code, and whether a live
// process (this one, or another on any workstation) holds it; one that
// none holds is a company a killed program left half made.
struct CegLetrehozasJel {
    std::string code;
    bool el = false;
};
std::vector<CegLetrehozasJel> CegLetrehozasJelek(const std::string& folder);

// Removes company `code` as its mark says: its table files with whatever
// temporary copy or journal of them was left, its row of `cegek` (open),
// and last the mark, so that a removal cut short is done again.
void FelbeszakadtCegTorlese(const std::string& code, db::Table& cegek);

// A company removed because its creation was cut short, as its row read
// (name, tax number and how it was opened, CG_NYITMOD, empty without a row);
// `hiba`: cut short by an error the program noted, not by its stopping.
struct FelbeszakadtCeg {
    std::string code, name, taxNumber, openedAs;
    bool hiba = false;
};

// Removes every company whose creation was cut short: its mark is still
// there and no live process holds it. Runs before any table of the year
// folder opens.
std::vector<FelbeszakadtCeg> FelbeszakadtCegekTorlese();
