/*
 * Derives a sole trader owner's name for the 1908 headers, either from the owner's employee record
 * or by parsing the company name. EVTulajdonosNeve looks the owner up through
 * EVTulajdonosRekordjai and falls back to EVNevCegnevbol. That function cuts off the legal-form
 * words and everything after them, removes leading titles and splits the rest. EVNevUzenet turns a
 * name marked for checking into the message a run shows.
 */
#include "tax/monthly/MABEVNev.h"

#include <QString>
#include <QStringList>
#include <vector>

#include "core/DataModule1.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/os/Text.h"

namespace {

// A word as the forms are compared: lower case, without accents and without
// the punctuation around it ("Vállalkozó," -> "vallalkozo", "E.V." -> "e.v").
QString Hasonlito(const QString& szo) {
    QString s;
    // The decomposed form splits an accented letter into its base letter and a non-spacing mark,
    // so dropping the marks turns "á" into "a".
    for (const QChar c : szo.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) s += c.toLower();
    while (!s.isEmpty() && QStringLiteral(",.;-").contains(s.back())) s.chop(1);
    while (!s.isEmpty() && QStringLiteral(",;-").contains(s.front())) s.remove(0, 1);
    return s;
}

// The legal form of a sole trader as the words that end a business name.
const std::vector<QStringList>& Formak() {
    static const std::vector<QStringList> formak = {
        {QStringLiteral("egyeni"), QStringLiteral("vallalkozo")},
        {QStringLiteral("e.v")},
        {QStringLiteral("ev")},
        {QStringLiteral("e"), QStringLiteral("v")},
    };
    return formak;
}

// The titles that may lead a name, as Hasonlito compares them ("Dr.",
// "dr.", "Ifj.", "id.", "özv.").
const QStringList& Titulusok() {
    static const QStringList titulusok = {QStringLiteral("dr"), QStringLiteral("ifj"), QStringLiteral("id"),
                                          QStringLiteral("ozv")};
    return titulusok;
}

}  // namespace

EVNev EVNevCegnevbol(const std::string& cegNev) {
    QStringList szavak = QString::fromStdString(cegNev).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The first form after the name's first word ends the name: the words
    // after it name the business, not the person.
    const auto formaKezdete = [&szavak](qsizetype i) {
        for (const QStringList& forma : Formak()) {
            const qsizetype n = forma.size();
            // A form that would run past the last word does not match.
            if (i + n > szavak.size()) continue;
            bool egyezik = true;
            for (qsizetype j = 0; j < n && egyezik; ++j) egyezik = Hasonlito(szavak[i + j]) == forma[j];
            if (egyezik) return true;
        }
        return false;
    };
    // The search starts at the second word, so a first word that looks like a form stays as the
    // name; the first match cuts it and every word after: "Kiss János e.v. Autójavító" keeps "Kiss
    // János".
    for (qsizetype i = 1; i < szavak.size(); ++i)
        if (formaKezdete(i)) {
            szavak.resize(i);
            break;
        }
    EVNev nev;
    QStringList titulus;
    // Titles come off only while more than one word remains, so the name is never left empty.
    while (szavak.size() > 1 && Titulusok().contains(Hasonlito(szavak.front())))
        titulus << szavak.takeFirst();
    nev.titulus = titulus.join(QLatin1Char(' ')).toStdString();
    // Three or more words left, such as a double family name or an activity named without form
    // words, cannot be split with certainty.
    nev.ellenorzendo = szavak.size() > 2;
    QString maradek = szavak.join(QLatin1Char(' '));
    while (!maradek.isEmpty() && QStringLiteral(",;-").contains(maradek.back())) maradek.chop(1);
    static_cast<NameParts&>(nev) = SplitName(maradek.toStdString());
    return nev;
}

void EVTulajdonosRekordjai(db::Query& q, const std::string& evAdoaz, bool szamfejtett) {
    q.Close();
    q.DatabaseName = DM1->TableDolgozo->DatabaseName;
    q.SetSQL("SELECT DG_TORZSSZAM, DG_NEV FROM " + db::SqlName(DM1->TableDolgozo->TableName) +
             (szamfejtett ? " INNER JOIN " + db::SqlName(DM1->TableSzamfejt->TableName) +
                                " ON SF_DGTORZSSZAM = DG_TORZSSZAM"
                          : std::string()) +
             " WHERE TRIM(DG_ADOAZ, ' ' || char(9) || char(13) || char(10)) = :adoaz ORDER BY DG_TORZSSZAM");
    q.ParamByName("adoaz").SetAsString(evAdoaz);
    q.Open();
}

EVNev EVTulajdonosNeve() {
    const db::Table& ceg = *DM1->TableCegek;
    const std::string adoaz = os::TrimWhitespace(ceg.FieldByName("CG_EVADOAZ").AsString());
    if (!adoaz.empty()) {
        db::Query q;
        EVTulajdonosRekordjai(q, adoaz, false);
        // The first record in number order with a non-blank name wins; its titulus stays empty and
        // ellenorzendo false.
        for (; !q.Eof(); q.Next())
            if (!os::TrimWhitespace(q.FieldByName("DG_NEV").AsString()).empty()) {
                EVNev nev;
                static_cast<NameParts&>(nev) = SplitName(q.FieldByName("DG_NEV").AsString());
                return nev;
            }
    }
    return EVNevCegnevbol(ceg.FieldByName("CG_NEV").AsString());
}

std::string EVNevUzenet(const EVNev& nev) {
    if (!nev.ellenorzendo) return {};
    return "A vállalkozó nevét a cég nevéből vettük: " + nev.family + " / " + nev.given + " – ellenőrizze!";
}
