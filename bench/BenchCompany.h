// The benchmarks' company: a year folder under a temporary home holding
// company 001 ("Őrség Tűzifa Kft."), the data module pointed at the year;
// tables filled in one transaction each, employees numbered on 11 digits.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/SegedUnitDb.h"
#include "platform/db/Transaction.h"
#include "platform/os/DayNumber.h"
#include "support/CompanyFixture.h"

namespace bench {

inline std::string Kod(int e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%011d", e);
    return buf;
}

using testsupport::WriteTable;

// Files every employee's record of the company, as it stood in each of the
// `years` years before 2019, into its history: a real company's five years
// give each employee several versions, and a reading of the history per
// employee that walks the file shows in every benchmark. Year by year, so an
// employee's versions lie apart in the file, numbered on from the last one
// there; each year's wage 5 % below the next. Returns the last number.
inline long long FileEarlierYears(const std::string& databaseName, const std::string& company,
                                  int years = 4) {
    db::Table dg, regi;
    dg.DatabaseName = regi.DatabaseName = databaseName;
    dg.TableName = "Dolgozo_" + company;
    regi.TableName = "DolgRegi_" + company;
    dg.ReadOnly = true;
    dg.Open();
    db::Transaction tx{&regi};
    regi.Open();
    long long sorszam = 0;
    for (regi.First(); !regi.Eof(); regi.Next())
        sorszam = std::max(sorszam, regi.FieldByName("DG_SORSZAM").AsInteger());
    for (int y = 2019 - years; y < 2019; ++y)
        for (dg.First(); !dg.Eof(); dg.Next()) {
            regi.Append();
            for (int i = 0; i < dg.FieldCount(); ++i)
                if (db::Field* f = regi.FindField(dg.Fields(i).FieldName()))
                    f->SetValue(dg.Fields(i).Value());
            regi.FieldByName("DG_SORSZAM").SetAsInteger(++sorszam);
            regi.FieldByName("DG_ERVENYKEZD").SetAsDateTime(os::EncodeDate(y, 1, 1));
            regi.FieldByName("DG_ERVENYVEG").SetAsDateTime(os::EncodeDate(y, 12, 31));
            const double wage = dg.FieldByName("DG_ALAPBER").AsFloat();
            if (wage > 0)
                regi.FieldByName("DG_ALAPBER")
                    .SetAsFloat(std::round(wage * std::pow(0.95, 2019 - y) / 100) * 100);
            regi.Post();
        }
    tx.Commit();
    return sorszam;
}

struct CompanyBase {
    testsupport::TempHome home{testsupport::TempHome::Syncs::Keep};
    std::unique_ptr<TDM1> dm;

    CompanyBase() {
        AliasLetrehoz(AktualisAlias, EvKonyvtar());
        PrepareYearFolder(AktualisAlias);
        dm = std::make_unique<TDM1>();
        DM1 = dm.get();
        dm->SetDatabaseName(AktualisAlias);
        testsupport::MakeCompany("001", "Őrség Tűzifa Kft.", "Őrség");
    }
    ~CompanyBase() { DM1 = nullptr; }
};

}  // namespace bench
