// The check digits of a person's identifiers. A number that fails is named
// and asked about, never refused: the authority decides, and a bookkeeper
// may have to store what the papers say.
#pragma once

#include <string>

// A tax identification number: ten digits, the first "8", the tenth the sum
// of the first nine times 1 to 9, modulo 11 (a remainder of 10 is never
// issued, so such a number fails). Blanks around it are ignored.
bool AdoazonositoJelRendben(const std::string& jel);

// A TAJ number: nine digits, the ninth the sum of the first eight times 3
// and 7 in turn, modulo 10. Blanks around it are ignored.
bool TajSzamRendben(const std::string& szam);

// A number of the identifier's length (ten digits, nine for the TAJ number)
// that fails its check. Another text is no slip of a digit: an empty one is
// decided by whether the field is required, and eleven digits in the tax id's
// place are a tax number the declaration carries as such.
bool HibasAdoazonositoJel(const std::string& jel);
bool HibasTajSzam(const std::string& szam);

// The questions before saving a person's numbers, empty when the number is
// not Hibas...
std::string AdoazonositoKerdes(const std::string& jel);
std::string TajKerdes(const std::string& szam);

// The words of a paper that carries the sole trader's own tax id ("EV
// adóazon." of the company register) when it fails its check: the whole
// return goes back for it. Empty when it does not fail.
std::string EVAdoazonositoHiba(const std::string& jel);
