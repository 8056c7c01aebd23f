/*
 * Checks that whole-forint amounts fit a 15-digit form cell, rounds forints to thousands, and
 * words the refusal. CellaTulcsordulas builds its what() from the cell's place and the amount
 * grouped by TagoltSzam. SorOszlop turns a field name into the form's row and column label.
 */
#include "core/helpers/NyomtatvanyCella.h"

#include <algorithm>
#include <cctype>

namespace {

__int128 Hatar() {
    __int128 h = 1;
    for (int i = 0; i < kCellaJegyek; ++i) h *= 10;
    return h;  // the first value with a digit too many
}

std::string Uzenet(const NyomtatvanyCella& h, __int128 forint) {
    std::string s = "A(z) " + h.nyomtatvany + " ";
    if (!h.lap.empty()) s += "\"" + h.lap + "\" lapjának ";
    s += h.cella + "ába kerülő " + TagoltSzam(forint) +
         " Ft nem fér el a nyomtatvány mezőjében (legfeljebb " + std::to_string(kCellaJegyek) + " számjegy).";
    if (!h.dolgozo.empty()) s += "\nDolgozó: " + h.dolgozo;
    s += "\n" + (h.teendo.empty() ? std::string("Keresse meg és javítsa az elírt összeget a számfejtésben, "
                                                "majd futtassa újra az összesítést!")
                                  : h.teendo);
    return s;
}

}  // namespace

CellaTulcsordulas::CellaTulcsordulas(const NyomtatvanyCella& hely, __int128 forint)
    : std::overflow_error(Uzenet(hely, forint)) {}

// Both bounds are strict: 999 999 999 999 999 and its negative fit, but 10^15 does not.
bool CellaElfer(__int128 ertek) { return ertek < Hatar() && ertek > -Hatar(); }

__int128 EzerForint(__int128 forint) {
    __int128 q = forint / 1000;
    // Division truncates toward zero, so 1500 gives q 1 and r 500, then 2; -1500 gives q -1 and r
    // -500, then -2.
    const __int128 r = forint % 1000;  // the sign of forint
    if (r >= 500) ++q;
    if (r <= -500) --q;
    return q;
}

std::string SorOszlop(const std::string& mezo) {
    const size_t s = mezo.rfind('S');
    // For "M30_S913A" the last S is at index 4, sor is "913" and oszlop is 'A', giving "913. sor a
    // oszlop"; stoi drops leading zeros, so "S030C" gives "30. sor c oszlop".
    if (s == std::string::npos || mezo.size() < s + 3) return mezo;
    const std::string sor = mezo.substr(s + 1, mezo.size() - s - 2);
    const char oszlop = mezo.back();
    if (!std::all_of(sor.begin(), sor.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        !std::isalpha(static_cast<unsigned char>(oszlop)))
        return mezo;
    return std::to_string(std::stoi(sor)) + ". sor " +
           static_cast<char>(std::tolower(static_cast<unsigned char>(oszlop))) + " oszlop";
}

std::string TagoltSzam(__int128 ertek) {
    const bool negativ = ertek < 0;
    // The magnitude is taken as -(ertek+1)+1 so that negating the most negative value does not
    // overflow.
    unsigned __int128 u = negativ ? static_cast<unsigned __int128>(-(ertek + 1)) + 1 : ertek;
    std::string jegyek;
    do {
        jegyek.push_back(static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    } while (u != 0);
    std::string out;
    for (size_t i = 0; i < jegyek.size(); ++i) {
        if (i > 0 && i % 3 == 0) out.push_back(' ');
        out.push_back(jegyek[i]);
    }
    if (negativ) out.push_back('-');
    std::reverse(out.begin(), out.end());
    return out;
}
