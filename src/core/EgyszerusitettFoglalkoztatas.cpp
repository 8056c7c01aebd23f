/*
 * Builds, by string concatenation, the SQL text of the condition declared in the header. The table
 * names come from the data module, and dolgozo, honap and feltetel are pasted in as given.
 */
#include "core/EgyszerusitettFoglalkoztatas.h"

#include "core/DataModule1.h"
#include "platform/db/Query.h"

std::string CsakEgyszerusitettTetelek(const std::string& dolgozo, const std::string& honap,
                                      const std::string& feltetel) {
    // NOT EXISTS holds when no counting row is left. Rows of 281A or 281B, rows with a zero amount
    // and rows whose item type is NULL or '0' never count.
    return "NOT EXISTS (SELECT 1 FROM " + db::SqlName(DM1->TableSzamfejt->TableName) + " tEgysz INNER JOIN " +
           db::SqlName(DM1->TableJogcim->TableName) + " tEgyszJc ON tEgyszJc.JC_KOD = tEgysz.SF_JCKOD" +
           " WHERE tEgysz.SF_DGTORZSSZAM = " + dolgozo + " AND tEgysz.SF_HONAP = " + honap +
           " AND tEgysz.SF_JCKOD NOT IN ('281A', '281B')"
           " AND tEgysz.SF_OSSZEG <> 0 AND NULLIF(tEgyszJc.JC_TIPUS, '0') IS NOT NULL" +
           (feltetel.empty() ? std::string() : " AND " + feltetel) + ")";
}
