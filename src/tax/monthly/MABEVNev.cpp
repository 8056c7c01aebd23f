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

}  // namespace

NameParts EVNevCegnevbol(const std::string& cegNev) {
    QStringList szavak = QString::fromStdString(cegNev).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (bool levagott = true; levagott;) {
        levagott = false;
        for (const QStringList& forma : Formak()) {
            const qsizetype n = forma.size();
            // The name itself is never taken for its form.
            if (szavak.size() <= n) continue;
            bool egyezik = true;
            for (qsizetype i = 0; i < n && egyezik; ++i)
                egyezik = Hasonlito(szavak[szavak.size() - n + i]) == forma[i];
            if (!egyezik) continue;
            szavak.resize(szavak.size() - n);
            levagott = true;
        }
    }
    QString nev = szavak.join(QLatin1Char(' '));
    while (!nev.isEmpty() && QStringLiteral(",;-").contains(nev.back())) nev.chop(1);
    return SplitName(nev.toStdString());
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

NameParts EVTulajdonosNeve() {
    const db::Table& ceg = *DM1->TableCegek;
    const std::string adoaz = os::TrimWhitespace(ceg.FieldByName("CG_EVADOAZ").AsString());
    if (!adoaz.empty()) {
        db::Query q;
        EVTulajdonosRekordjai(q, adoaz, false);
        for (; !q.Eof(); q.Next())
            if (!os::TrimWhitespace(q.FieldByName("DG_NEV").AsString()).empty())
                return SplitName(q.FieldByName("DG_NEV").AsString());
    }
    return EVNevCegnevbol(ceg.FieldByName("CG_NEV").AsString());
}
