// Asking before a file the program writes takes the place of one already
// there: the user agrees, or every file stays as it was and he is told so.
#pragma once

#include <string>
#include <vector>

// True when none of `paths` is there yet, or the user agreed to replace those
// that are ("A(z) <file> fájl már létezik. Felülírja?", Yes/No, No the
// default). After a No it has said that nothing was written, and the caller
// writes nothing. A folder of that name is no file to replace: the write
// itself fails on it.
bool FelulirasJovahagyva(const std::vector<std::string>& paths);
