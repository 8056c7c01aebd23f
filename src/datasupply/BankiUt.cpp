/*
 * Builds a bank transfer file of fixed-width records. A header carries the payer account and two
 * dates, then comes one item per transfer, then a trailer with the account, the date, the item
 * count and the sum. Each RecordLayout gives every field's 1-based start, width, kind, pad and
 * alignment, and FormatRecord fills the fields by name. TBankiUtForm only supplies its parameter
 * declaration, the proposed file name and the file's bytes. The shared TBankiUtalasForm does the
 * company check, the query and the writing.
 */
#include "datasupply/BankiUt.h"

#include "core/helpers/SegedUnit.h"
#include "platform/os/DayNumber.h"

namespace {

constexpr auto C = FieldKind::Constant;
constexpr auto R = Align::Right;

ListDecl OtpDecl() {
    ParamField datum;
    datum.kind = ParamKind::Date;
    datum.from = "DateEdit1";
    datum.caption = QStringLiteral("Dátum :");
    // MaiNap gives a function evaluated when the form fills its defaults. MaiNap(1) is one day
    // later, for the transfer date.
    datum.fromDefault = MaiNap();
    // Copied so the transfer date keeps the kind and settings and changes only its edit, caption
    // and default.
    ParamField utalas = datum;
    utalas.from = "DateEdit2";
    utalas.caption = QStringLiteral("Utalás dátuma :");
    utalas.fromDefault = MaiNap(1);

    ListDecl s;
    s.objectName = "BankiUtForm";
    s.caption = QStringLiteral("Szerviz/Banki utalás - OTP");
    s.fields = UtalasMezok();
    s.fields.push_back(datum);
    s.fields.push_back(utalas);
    // TableCegek and TableRJogcim are among these because the shared code reads the company and
    // the standing items.
    s.tables = {&TDM1::TableKifhely,  &TDM1::TableMhely, &TDM1::TableJogcim, &TDM1::TableDolgozo,
                &TDM1::TableSzamfejt, &TDM1::TableCegek, &TDM1::TableRJogcim};
    s.lastEdit = "DateEdit2";
    s.progressBars = 1;
    return s;
}

}  // namespace

// clang-format off
const RecordLayout kOtpFej = {"OTP fej", 178, RecordCodePage::Cp852Hungarian, "", "", "\r\n", {
    {"rekordtipus", 1,   5,  C, ' ', Align::Left, "80201"},
    {"szamla",      6,   16, FieldKind::Account},
    {"datum",       22,  8,  FieldKind::Date},
    {"01",          30,  2,  C, ' ', Align::Left, "01"},
    {"ures1",       32,  10, C},
    {"ures2",       42,  8,  C},
    {"utalas",      50,  8,  FieldKind::Date},
    {"ures3",       58,  8,  C},
    {"ures4",       66,  26, C},
    {"ures5",       92,  1,  C},
    {"ures6",       93,  86, C},
}};
// Amounts are whole numbers right-aligned in 14 places and padded with '0'; the item number gets 7
// places.
const RecordLayout kOtpTetel = {"OTP tétel", 178, RecordCodePage::Cp852Hungarian, "", "", "\r\n", {
    {"rekordtipus", 1,   5,  C, ' ', Align::Left, "88000"},
    {"sorszam",     6,   7,  FieldKind::Whole, '0', R},
    {"osszeg",      13,  14, FieldKind::Whole, '0', R},
    {"000",         27,  3,  C, ' ', Align::Left, "000"},
    {"HUF",         30,  4,  C, ' ', Align::Left, "HUF "},
    {"ures1",       34,  9,  C},
    {"ures2",       43,  20, C},
    {"szamla",      63,  24, FieldKind::Account},
    {"nevcim",      87,  32, FieldKind::Text, ' ', Align::Left, "", kCut},
    {"ures3",       119, 8,  C},
    {"ures4",       127, 1,  C},
    {"ures5",       128, 2,  C},
    {"ures6",       130, 49, C},
}};
const RecordLayout kOtpZaro = {"OTP záró", 178, RecordCodePage::Cp852Hungarian, "", "", "\r\n", {
    {"rekordtipus", 1,   5,  C, ' ', Align::Left, "88888"},
    {"szamla",      6,   16, FieldKind::Account},
    {"datum",       22,  8,  FieldKind::Date},
    {"01",          30,  2,  C, ' ', Align::Left, "01"},
    {"ures1",       32,  42, C},
    {"darab",       74,  7,  FieldKind::Whole, '0', R},
    {"osszeg",      81,  14, FieldKind::Whole, '0', R},
    {"000",         95,  3,  C, ' ', Align::Left, "000"},
    {"ures2",       98,  81, C},
}};
// clang-format on

std::string OtpFajlNev(const std::string& cegBankszla, double datum) {
    // Only the digits are kept, so grouping dashes or blanks do not shift positions. Example:
    // "11111111-22222222-33333333" gives substr(8, 7) = "2222222". An account of eight or fewer
    // digits gives an empty middle part.
    const std::string jegyek = CsakSzamjegy(cegBankszla);
    const std::string hetJegy = jegyek.size() > 8 ? jegyek.substr(8, 7) : std::string();
    char nap[8];
    // The day comes from the day number, padded to two digits: the 5th gives "05", so the name is
    // "M2222222.051".
    std::snprintf(nap, sizeof nap, "%02d", os::DecodeDate(datum).day);
    return "M" + hetJegy + "." + nap + "1";
}

std::string WriteOtpTransferFile(const std::vector<UtalasTetel>& tetelek, const UtalasCeg& ceg, double datum,
                                 double utalasDatum) {
    // The payer's account in the header's and trailer's 16 digits: one with
    // a third group of its own does not fit (the form refuses it first).
    std::string out =
        FormatRecord(kOtpFej, {{"szamla", ceg.bankszla}, {"datum", datum}, {"utalas", utalasDatum}});
    long long sorszam = 1, osszeg = 0;  // the sum in 64 bits: no count of rows overflows it
    for (const UtalasTetel& t : tetelek) {
        // Each amount is rounded once, and that value is both printed and summed, so the trailer's
        // sum equals the sum of the printed items.
        const long long kerekitett = Kerekit(static_cast<long double>(t.osszeg));
        // The payee: a standing item's beneficiary, else the employee.
        const std::string nevcim = t.Kedvezmenyezettnek()
                                       ? NevCim({t.kedvezmenyezett, t.kedvVaros}) + ' ' + t.kedvUtcaHazsz
                                       : NevCim({t.nev, t.varos, t.kozter, t.hazsz});
        out += FormatRecord(kOtpTetel, {{"sorszam", static_cast<double>(sorszam)},
                                        {"osszeg", static_cast<double>(kerekitett)},
                                        {"szamla", t.szamla},
                                        {"nevcim", nevcim}});
        ++sorszam;
        osszeg += kerekitett;
    }
    out += FormatRecord(kOtpZaro, {{"szamla", ceg.bankszla},
                                   {"datum", datum},
                                   {"darab", static_cast<double>(sorszam - 1)},
                                   {"osszeg", static_cast<double>(osszeg)}});
    return out;
}

TBankiUtForm::TBankiUtForm(QWidget* parent) : TBankiUtalasForm(OtpDecl(), "BankiUtOTP", parent) {}

QString TBankiUtForm::FajlNev(const UtalasCeg& ceg) {
    // The file name takes its day from the date in DateEdit1, not from the transfer date.
    return QString::fromStdString(OtpFajlNev(ceg.bankszla, Date("DateEdit1")));
}

std::string TBankiUtForm::Fajl(const UtalasCeg& ceg, const std::vector<UtalasTetel>& tetelek) {
    return WriteOtpTransferFile(tetelek, ceg, Date("DateEdit1"), Date("DateEdit2"));
}
