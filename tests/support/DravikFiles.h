// The other program's files a take-over reads: dBASE III tables and the
// rows of the conversion table that name them.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "platform/db/Table.h"
#include "support/TestSupport.h"

namespace testsupport {

struct DbfMezo {
    const char* name;
    char type;  // 'C' text, 'D' date, 'L' logical, 'N' number
    int len;
    int dec = 0;  // decimals of a number
};

// A dBASE III file; each record's values in field order, texts in CP852 bytes.
// The records numbered (from 1) in `deleted` are written marked deleted.
inline void WriteDbf(const std::string& path, const std::vector<DbfMezo>& fields,
                     const std::vector<std::vector<std::string>>& records,
                     const std::set<size_t>& deleted = {}) {
    size_t recordLength = 1;
    for (const DbfMezo& f : fields) recordLength += static_cast<size_t>(f.len);
    const size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string h(32, '\0');
    h[0] = 0x03;
    for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((records.size() >> (8 * i)) & 0xff);
    h[8] = static_cast<char>(headerLength & 0xff);
    h[9] = static_cast<char>(headerLength >> 8);
    h[10] = static_cast<char>(recordLength & 0xff);
    h[11] = static_cast<char>(recordLength >> 8);
    for (const DbfMezo& f : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = static_cast<char>(f.len);
        d[17] = static_cast<char>(f.dec);
        h += d;
    }
    h += "\r";
    for (size_t n = 0; n < records.size(); ++n) {
        const auto& r = records[n];
        h += deleted.count(n + 1) ? '*' : ' ';
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string v = i < r.size() ? r[i] : "";
            v.resize(static_cast<size_t>(fields[i].len), ' ');
            h += v;
        }
    }
    h += "\x1a";
    WriteBytes(path, h);
}

// A row of the conversion table: target table and field, source table and field, default.
struct Konv {
    std::string target, field, table, source, def;
};

// Writes the conversion table's rows, after the ones it holds or in their place.
inline void KonDVIr(const std::vector<Konv>& rows, bool replace = false) {
    db::Table kon;
    kon.DatabaseName = AktualisAlias;
    kon.TableName = "KonDV";
    kon.Open();
    if (replace) kon.EmptyTable();
    for (const Konv& r : rows) {
        kon.Append();
        kon.FieldByName("KON_VORNTABLA").SetAsString(r.target);
        kon.FieldByName("KON_VORNMEZO").SetAsString(r.field);
        kon.FieldByName("KON_DRAVTABLA").SetAsString(r.table);
        kon.FieldByName("KON_DRAVMEZO").SetAsString(r.source);
        kon.FieldByName("KON_VORNALAPERT").SetAsString(r.def);
        kon.Post();
    }
}

// Default rows for every required field of a target table the mapped ones
// leave out, so that each copied row can be saved: a date before any exit
// date the fixtures hold (an exit before the entry is refused).
inline std::vector<Konv> KonvAlapertekek(const std::string& target, const std::set<std::string>& mapped) {
    std::vector<Konv> rows;
    for (const FieldLayout& f : FindTableLayout(target)->fields)
        if (f.required && !mapped.count(f.name))
            rows.push_back({target, f.name, "", "", db::IsDateType(f.type) ? "2010.01.01" : "1"});
    return rows;
}

}  // namespace testsupport
