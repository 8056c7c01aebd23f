#include "core/Feltoltokod.h"

#include <unordered_set>

#include "core/TableLayouts.h"
#include "platform/os/Text.h"

std::string FeltoltoCella(const std::string& sor, const std::string& oszlop) {
    return os::UpperAscii("S" + os::TrimUpToBlank(sor) + os::TrimUpToBlank(oszlop));
}

const std::vector<std::string>& SzamitottCellak() {
    // Each group is written by the sheet step named, unconditionally, from
    // other cells or the employee's record.
    static const std::vector<std::string> cellak = {
        // 1908-04 (MABLap04): the consolidated base, the first-marriage
        // allowance of the record, the base after the allowances and the
        // total of rows 300-303, 310A and 311A.
        "S312D", "S313A", "S315D", "S316D",
        // 1908-06 (MABLap06): the tax on the bases of rows 363-368 and the
        // totals of row 369.
        "S363D", "S364D", "S365D", "S366D", "S367D", "S368D", "S363E", "S364E", "S365E", "S366E", "S367E",
        "S368E", "S369B", "S369C", "S369D", "S369E",
        // 1908-07 (MABLap06): the tax on row 397.
        "S398A",
        // 1908-08 (MABLap08): the exit date of the record.
        "S543B",
        // 1908-09 (MABLap09): the contributions set against the allowance
        // and their base.
        "S560C", "S561C", "S563C",
        // 1908-09-01 (MABLap09): the allowance's base, the contribution on
        // rows 600-601 and what is left of it.
        "S598C", "S599C", "S603C", "S605C",
        // 1908-10 (MABLap10): the base of the pensioner's charge, the
        // employee's charge and its base, beside any charge of theirs.
        "S622A", "S623A", "S623C",
        // 1908-13 (MABLap10): the totals of the casual employment rows.
        "S716E", "S716F"};
    return cellak;
}

bool SzamitottCella(const std::string& mezo) {
    // Asked of every row the 1908M places: looked up, not compared in turn.
    static const std::unordered_set<std::string> cellak(SzamitottCellak().begin(), SzamitottCellak().end());
    return cellak.count(os::UpperAscii(mezo)) > 0;
}

bool FeltoltokodRendelheto(const std::string& mezo) {
    if (mezo == "S") return true;
    if (SzamitottCella(mezo)) return false;
    for (const char* t : {"MAB04", "MAB05", "MAB06", "MAB07", "MAB08", "MAB09", "MAB09a", "MAB10", "MAB11",
                          "MAB12", "MAB13"}) {
        const TableLayout* layout = FindTableLayout(t);
        if (layout && layout->Field(mezo)) return true;
    }
    return false;
}

std::string FeltoltokodHiba(const std::string& jogcim, const std::string& mezo) {
    if (FeltoltokodRendelheto(mezo)) return {};
    const std::string nem =
        "A(z) " + jogcim + " számú jogcímhez nem rendelhető a(z) " + mezo + " számú feltöltőkód";
    return SzamitottCella(mezo) ? nem + ", mert ezt a cellát az összesítés számítja ki." : nem + ".";
}
