/*
 * Checks the check digit of the tax identifier and of the TAJ number, and turns a wrong check
 * digit into a question or an error text. The Hibas functions are true only for the right number
 * of digits with a wrong check digit, so blanks, wrong lengths or letters give an empty message.
 */
#include "core/helpers/Azonositok.h"

#include "platform/os/Text.h"

namespace {

// The digits of `s` without its blanks when they are `n` digits and nothing else.
bool Jegyek(const std::string& s, size_t n, std::string& out) {
    out = os::TrimWhitespace(s);
    if (out.size() != n) return false;
    for (char c : out)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool AdoazonositoJelRendben(const std::string& jel) {
    std::string j;
    // Weights 1 to 9: "8000000008" sums to 8, and 8 mod 11 is 8, matching its last digit; a
    // remainder of 10 never matches.
    if (!Jegyek(jel, 10, j) || j[0] != '8') return false;
    int osszeg = 0;
    for (int i = 0; i < 9; ++i) osszeg += (j[i] - '0') * (i + 1);
    return osszeg % 11 == j[9] - '0';
}

bool TajSzamRendben(const std::string& szam) {
    std::string j;
    if (!Jegyek(szam, 9, j)) return false;
    int osszeg = 0;
    // Weights alternate 3 and 7: "100000003" sums to 3, matching its last digit.
    for (int i = 0; i < 8; ++i) osszeg += (j[i] - '0') * (i % 2 == 0 ? 3 : 7);
    return osszeg % 10 == j[8] - '0';
}

bool HibasAdoazonositoJel(const std::string& jel) {
    std::string j;
    return Jegyek(jel, 10, j) && !AdoazonositoJelRendben(j);
}

bool HibasTajSzam(const std::string& szam) {
    std::string j;
    return Jegyek(szam, 9, j) && !TajSzamRendben(j);
}

std::string AdoazonositoKerdes(const std::string& jel) {
    return HibasAdoazonositoJel(jel) ? "Az adóazonosító jel ellenőrző számjegye hibás. Így rögzíti?" : "";
}

std::string TajKerdes(const std::string& szam) {
    return HibasTajSzam(szam) ? "A TAJ szám ellenőrző számjegye hibás. Így rögzíti?" : "";
}

std::string EVAdoazonositoHiba(const std::string& jel) {
    if (!HibasAdoazonositoJel(jel)) return "";
    return "A cég „EV adóazon.” mezőjében az egyéni vállalkozó adóazonosító jele (" +
           os::TrimWhitespace(jel) +
           ") hibás (nem egyezik az ellenőrző számjegye): javítsa a cégadatok között!";
}
