// "Havi adó/Havi adóbevallás adatszolgáltatás": a month's declaration of one
// nature as one form-import file: the 1908A summary form, then a 1908M form
// per employee header with its sheets' page heads, page fields and cells.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tax/monthly/MABKeret.h"
#include "tax/monthly/MABOSZosszesites.h"
#include "tax/monthly/MABOsszesit.h"
#include "tax/monthly/MABXml.h"

#include "platform/db/Dataset.h"

class FormXmlWriter;
namespace db {
class Table;
}

struct MABadatszKellekek {
    int honap = 0;
    std::string jelleg;
    std::string fajl;  // the whole path
    // Forms written so far (and their number when max >= 0).
    std::function<void(int pos, int max)> halad;
    // When given: the 1908A totals that are not what the month's 1908M
    // sheets give, as the writing found them.
    std::vector<MABOSZElteres>* elteresek = nullptr;
    // An employee paid in the month who is not in a written original
    // ("E") declaration: with the master field the 1908M run lacked, or
    // without one (the run left him out of its range, or his header was
    // deleted). Called once for each missing field.
    std::function<void(std::optional<MABHiany>, const std::string& torzsszam)> kimaradt;
    // An employee whose 1908M in the file claims an allowance without the
    // master records it rests on (MABIgazolasHianyok), once for each kind.
    std::function<void(MABHiany, const std::string& torzsszam)> hianyos;
    // When given: the 1908M forms of the file the month's payroll has left
    // since they were built (a hand edit of the sheets is none), asked
    // after the 1908A check and before `irhato` whether the file may be
    // written all the same: `sorNelkul` the employees whose headers have no
    // payroll row of the month left, `ujraszamolando` those declared whose
    // month is marked to compute again (SzamfejtettHonapok.h). A no writes
    // nothing (Megtartva). Not asked when both are empty.
    std::function<bool(const std::vector<std::string>& sorNelkul,
                       const std::vector<std::string>& ujraszamolando)>
        elavult;
    // When given: asked after the checks, before the file is opened, whether
    // it may be written (a file already there is replaced only on a yes).
    std::function<bool()> irhato;
};

// "<company>_<mm>_<nature>.xml".
std::string MABadatszFajlNev(const std::string& cegKod, const std::string& honap, const std::string& jelleg);

// The month's declaration of the nature already written out: the file the
// file form proposes (its folder and name for the current company) when it
// is there, else empty. A correction of a filed declaration goes under "O" or
// "H"; building the filed nature again is asked (MABUjraOsszesitheto).
std::string MABadatszMeglevoFajl(int honap, const std::string& jelleg);
// True when the month's nature has no written file, or the user agreed to
// build its declarations again ("Igen"; "Nem" is the default).
bool MABUjraOsszesitheto(int honap, const std::string& jelleg);

// Writes the cells of a sheet table's pages (the records at `lapok`) field by
// field, each field page by page with its copy number: the dates of the
// simplified employment rows as "MMDD", the cells the form always shows also
// at 0 (not when empty), the special items under their own identifiers.
void LapMezoiIr(FormXmlWriter& xml, db::Table& lap, const std::vector<db::Bookmark>& lapok, MABCsalad csalad);

enum class MABadatszEredmeny { Kesz, NincsOsszesites, ElteroOsszesites, Megtartva, KozbenValtozott };
// Writes the file whole, or raises and leaves the target as it was; the
// tables must be open (MABOSZTablakNyitasa). Writes nothing without the
// month's 1908A, or when a total of it is not what the 1908M sheets being
// written give (MABOSZElteresek: the sheets changed since the summary, by a
// 1908M run or in the editor, or the summary was edited), or when `elavult`
// or `irhato` says no (Megtartva). After the questions it holds the 1908M
// and 1908A files and the payroll (writing none of them) while it checks
// again and writes: headers, totals or forms to name that changed since the
// questions write nothing (KozbenValtozott).
MABadatszEredmeny AdatszolgaltatasIras(const MABadatszKellekek& k);

class TMABadatszForm : public TMABKeretForm {
    Q_OBJECT
public:
    explicit TMABadatszForm(QWidget* parent = nullptr);
    ~TMABadatszForm() override;

protected:
    std::string FajlNev(const std::string& cegKod) override;
    void Inditas() override;
};
