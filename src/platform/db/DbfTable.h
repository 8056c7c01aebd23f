// A read-only dataset over a dBASE III/IV file (.dbf), for the take-over
// import. Texts, memo texts among them (read from the .dbt file beside it),
// are converted from the file's code page; deleted records are skipped. A
// damaged or truncated file fails with an error naming it; the reader never
// reads past the file's end.
#pragma once

#include <string>
#include <vector>

#include "platform/db/ListDataset.h"

namespace db {

enum class DbfCodePage {
    Auto,    // from the file's language byte: CP1250 for its mark 0xC8, else CP852
    Cp852,   // DOS Central European
    Cp1250,  // Windows Central European
    Utf8,    // bytes kept as they are
};

class DbfTable : public ListDataset {
public:
    DbfTable() { ReadOnly = true; }
    std::string FileName;
    DbfCodePage CodePage = DbfCodePage::Auto;

    // The current record's number in the file, deleted records counted, as a
    // dBASE user counts them; 0 when there is none.
    int FileRecNo() const;

protected:
    void InternalOpen() override;
    bool InternalCanModify() const override { return false; }

private:
    std::vector<int> fileRecNos_;  // by stored position
};

}  // namespace db
