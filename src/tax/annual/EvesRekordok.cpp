#include "tax/annual/EvesRekordok.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/ListaKeret.h"
#include "payroll/engine/ResultRow.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Table.h"

namespace {

std::set<std::string> Employees(const ListSql& sql) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(q);
    q.Open();
    std::set<std::string> out;
    for (; !q.Eof(); q.Next()) out.insert(q.Fields(0).AsString());
    return out;
}

long long Count(const ListSql& sql) {
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    sql.Apply(q);
    q.Open();
    return q.Fields(0).AsInteger();
}

// Whether every payroll row names a workplace of the range (the range's
// own comparison, in the Hungarian order): then nobody is paid only outside
// it. The table's few workplaces are walked on their index, not its
// employees; a row naming none lies outside.
bool MindenMunkahelyATartomanyban(const std::string& szamfejt, const QString& mhTol, const QString& mhIg) {
    const std::string kovetkezo = "(Select Min(SF_DGMHKOD Collate Binary) From " + szamfejt;
    const std::string munkahelyek = "With Recursive w(v) As (Select " + kovetkezo +
                                    ") Collate HU Union All Select " + kovetkezo +
                                    " Where SF_DGMHKOD Collate Binary > w.v) Collate HU From w Where w.v "
                                    "Is Not Null)";
    ListSql mind;
    mind.Line(munkahelyek)
        .Line("Select Count(*) + Exists (Select 1 From " + szamfejt + " Where SF_DGMHKOD Is Null) From w")
        .Condition("v Is Not Null");
    ListSql bent;
    bent.Line(munkahelyek).Line("Select Count(*) From w").Condition("v Is Not Null").Range("v", mhTol, mhIg);
    return Count(mind) == Count(bent);
}

}  // namespace

void TartomanyRekordjaiTorol(db::Table& table, const std::string& codeField, const QString& dgTol,
                             const QString& dgIg, const QString& mhTol, const QString& mhIg,
                             const std::set<std::string>& megtart) {
    // The employees of the range with rows, none of them in the workplace
    // range (none where every row's workplace is in it): each employee is
    // sought by the key (not each of his rows) and asked for one row in
    // it, his first as a rule, so the year's rows are not read.
    const std::string szamfejt = ListSql::Table(*DM1->TableSzamfejt);
    const std::string from = dgTol.trimmed().toStdString(), to = dgIg.trimmed().toStdString();
    std::set<std::string> csakKivul;
    if (!MindenMunkahelyATartomanyban(szamfejt, mhTol, mhIg)) {
        ListSql kivul;
        kivul
            .Line("With Recursive d(k) As (Select (Select Min(SF_DGTORZSSZAM) From " + szamfejt +
                  " Where SF_DGTORZSSZAM >= :tol) Union All Select (Select Min(SF_DGTORZSSZAM) From " +
                  szamfejt + " Where SF_DGTORZSSZAM > d.k) From d Where d.k < :ig)")
            .Bind("tol", from, db::FieldType::String)
            .Bind("ig", to, db::FieldType::String)
            .Line("Select k As SF_DGTORZSSZAM From d Where k <= :ig And Not Exists (Select 1 From " +
                  szamfejt + " As s")
            .Condition("s.SF_DGTORZSSZAM = d.k")
            .Range("s.SF_DGMHKOD", mhTol, mhIg)
            .Line(")");
        csakKivul = Employees(kivul);
    }

    for (table.First(); !table.Eof();) {
        const std::string code = table.FieldByName(codeField).AsString();
        const bool kept = csakKivul.count(code) || megtart.count(code);
        if (code >= from && code <= to && !kept)
            table.Delete();
        else
            table.Next();
    }
}

void DolgozonkentSorok(
    const std::function<ListSql(const std::string& select)>& sql, const std::string& oszlopok,
    const std::string& sorrend,
    const std::function<void(const std::string& kod, std::span<const payroll::SzamfejtRow> sorok)>& dolgozo) {
    // One pass over the rows in key order, an employee's handed over when
    // the next one's begin: each page is read about once, so SQLite's own
    // cache will do. A row is read straight into its members, in a row an
    // earlier employee left (its columns cleared): the year's rows make no
    // record of values, nor a row, each.
    db::Session session(2048);
    db::Query q;
    q.DatabaseName = DM1->TableSzamfejt->DatabaseName;
    q.SetSession(&session);
    sql("Select " + oszlopok).Line(sorrend).Apply(q);
    std::optional<payroll::RowReader> olvaso;
    std::vector<payroll::SzamfejtRow> sorok;
    size_t n = 0;  // the employee's rows, the first n of sorok
    q.EachStatementRow([&](const db::sql::Statement& st) {
        if (!olvaso) olvaso.emplace(q.Columns());
        if (n == sorok.size())
            sorok.emplace_back();
        else
            olvaso->Clear(sorok[n]);
        olvaso->ReadInto(st, sorok[n]);
        if (n > 0 && sorok[n].SF_DGTORZSSZAM != sorok.front().SF_DGTORZSSZAM) {
            dolgozo(sorok.front().SF_DGTORZSSZAM, std::span(sorok.data(), n));
            std::swap(sorok.front(), sorok[n]);
            n = 0;
        }
        ++n;
    });
    if (n > 0) dolgozo(sorok.front().SF_DGTORZSSZAM, std::span(sorok.data(), n));
}

EvesJogcimek::EvesJogcimek() {
    db::Query q;
    q.DatabaseName = DM1->TableJogcim->DatabaseName;
    q.SetSQL("Select JC_KOD, JC_ADOELSOR, JC_ADOELOSZ, JC_ADOELKTG, JC_NYJKOT, JC_JARULKOD, JC_EBJKOT From " +
             ListSql::Table(*DM1->TableJogcim));
    for (q.Open(); !q.Eof(); q.Next()) {
        const auto f = [&q](const char* name) { return q.FieldByName(name).AsString(); };
        jogcimek_[f("JC_KOD")] = {f("JC_ADOELSOR"), f("JC_ADOELOSZ"), f("JC_ADOELKTG"),
                                  f("JC_NYJKOT"),   f("JC_JARULKOD"), f("JC_EBJKOT")};
    }
}

const EvesJogcim& EvesJogcimek::operator()(const std::string& kod) const {
    const auto it = jogcimek_.find(kod);
    if (it == jogcimek_.end())
        throw std::runtime_error("A(z) " + kod +
                                 " kódú jogcím közben törlődött, futtassa újra az összesítést!");
    return it->second;
}

std::string JogcimFeltetel(const std::string& feltetel) {
    return "SF_JCKOD In (Select JC_KOD From " + ListSql::Table(*DM1->TableJogcim) + " Where " + feltetel +
           ")";
}

std::string DolgozoFeltetel(const std::string& feltetel) {
    return "SF_DGTORZSSZAM In (Select DG_TORZSSZAM From " + ListSql::Table(*DM1->TableDolgozo) +
           (feltetel.empty() ? "" : " Where " + feltetel) + ")";
}

void DolgozoraAll(db::Table& dolgozok, const std::string& kod) {
    if (!dolgozok.Locate("DG_TORZSSZAM", db::Variant(kod)))
        throw std::runtime_error(
            "A(z) " + kod + " törzsszámú dolgozó adatai közben törlődtek, futtassa újra az összesítést!");
}

namespace {

// The K32 amounts that are no row-and-column cell, as the printout labels them.
std::string K32Cimke(const std::string& mezo) {
    // clang-format off
    static const std::map<std::string, std::string> cimkek = {
        {"JARKOTJOV",  "I. rész 1. sor"},
        {"FELSOHATAR", "I. rész 2. sor"},
        {"NYJALAP1",   "II. rész 1. sor NYJ alap oszlop"},
        {"NYJ1",       "II. rész 1. sor NYJ oszlop"},
        {"EBJALAP1",   "II. rész 1. sor EBJ alap oszlop"},
        {"EBJ1",       "II. rész 1. sor EBJ oszlop"},
        {"GYNYALAP1",  "IV. rész 1. sor NYJ alap oszlop"},
        {"GYNYJ1",     "IV. rész 1. sor NYJ oszlop"},
    };
    // clang-format on
    const auto it = cimkek.find(mezo);
    return it == cimkek.end() ? mezo : it->second;
}

}  // namespace

NyomtatvanyCella EvesCellaHelye(const db::Field& cell, const std::string& teendo) {
    const std::string& nev = cell.FieldName();
    const std::string elotag = nev.substr(0, nev.find('_'));
    NyomtatvanyCella h;
    h.teendo = teendo;
    h.nyomtatvany = elotag == "M30"   ? "M30 igazolás"
                    : elotag == "M29" ? "M29 bevallás"
                                      : elotag + " adatszolgáltatás";
    h.cella = elotag == "K32" ? K32Cimke(nev.substr(4)) : SorOszlop(nev);
    if (const db::Field* t = cell.DataSet()->FindField(elotag + "_DGTORZSSZAM")) {
        h.dolgozo = t->AsString();
        db::Table& dg = *DM1->TableDolgozo;
        const db::Variant dgNev =
            dg.Active() ? dg.Lookup("DG_TORZSSZAM", db::Variant(h.dolgozo), "DG_NEV") : db::Variant();
        if (!dgNev.IsBlank()) h.dolgozo += " " + dgNev.ToString();
    }
    return h;
}

std::string EvesFutasTeendo(const std::string& futas) {
    return "Keresse meg és javítsa az elírt összeget a dolgozó számfejtésében, majd futtassa újra a(z) " +
           futas + "!";
}

long long EvesCellaErtek(const db::Field& cell, __int128 v, const std::string& teendo) {
    return CellaErtek(v, [&] { return EvesCellaHelye(cell, teendo); });
}

EvesCellak::EvesCellak(db::Dataset& rekord, std::string elotag, std::string teendo)
    : rekord_(rekord), elotag_(std::move(elotag) + "_S"), teendo_(std::move(teendo)) {}

long long EvesCellak::operator()(const std::string& cell) const {
    return rekord_.FieldByName(elotag_ + cell).AsInteger();
}

void EvesCellak::Set(const std::string& cell, __int128 v) {
    db::Field& f = rekord_.FieldByName(elotag_ + cell);
    f.SetAsInteger(EvesCellaErtek(f, v, teendo_));
}
