/*
 * Writes a one-sheet xlsx workbook with libxlsxwriter. The workbook is written into a temporary
 * file held by an AtomicFileWriter and takes the target's place only after the library closed it
 * without error. The sheet holds a bold, centred title row, the data rows typed by column, then a
 * blank row, the filter caption and lines, another blank row, and the totals caption and lines.
 * File and library errors both surface as WorkbookError.
 */
#include "masterdata/TblSearchWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

#include "platform/os/AtomicFile.h"
#include "platform/os/Clock.h"

namespace {

// Columns beyond the 256th are neither titled nor filled.
constexpr int kMaxColumns = 256;

// The file the workbook is written into before it takes the target's place,
// dropped on every other path; its errors as the workbook's.
std::unique_ptr<os::AtomicFileWriter> WorkbookFile(const std::string& target) {
    // File errors become WorkbookError, so callers catch one type.
    try {
        return std::make_unique<os::AtomicFileWriter>(target);
    } catch (const os::FileError& e) {
        throw WorkbookError(e.what());
    }
}

void Check(lxw_error e) {
    if (e != LXW_NO_ERROR) throw WorkbookError(lxw_strerror(e));
}

}  // namespace

// Zero-based column index to sheet letters in bijective base 26: 0 gives "A", 25 "Z", 26 "AA", 701
// "ZZ".
std::string ColumnLetters(int column) {
    std::string letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

void WriteWorkbook(const std::string& path, const WorkbookContent& content) {
    const auto file = WorkbookFile(path);
    // Written by name, in place: the file stays the one held.
    lxw_workbook* book = workbook_new(file->TempPath().c_str());
    if (!book) throw WorkbookError(path + ": the workbook cannot be created");
    // Set just before workbook_close, so a close that fails is not closed a second time in the
    // catch.
    bool closed = false;
    try {
        lxw_doc_properties props{};
        props.created = static_cast<time_t>(os::ToUnixTime(content.created));
        Check(workbook_set_properties(book, &props));
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        if (!sheet) throw WorkbookError("worksheet");
        lxw_format* caption = workbook_add_format(book);
        format_set_bold(caption);
        format_set_align(caption, LXW_ALIGN_CENTER);
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "yyyy.mm.dd");
        lxw_format* time = workbook_add_format(book);
        format_set_num_format(time, "hh:mm:ss");
        lxw_format* dateTime = workbook_add_format(book);
        format_set_num_format(dateTime, "yyyy.mm.dd hh:mm:ss");

        // Row values past this count are ignored as well.
        const int columns = std::min<int>(static_cast<int>(content.columns.size()), kMaxColumns);
        for (int c = 0; c < columns; ++c) {
            const WorkbookColumn& col = content.columns[c];
            Check(worksheet_set_column(sheet, c, c, col.width, nullptr));
            Check(worksheet_write_string(sheet, 0, c, col.title.c_str(), caption));
        }
        // Row 0 holds the titles, so data starts at row 1.
        lxw_row_t row = 1;
        for (const std::vector<db::Variant>& values : content.rows) {
            // A row shorter than the column list leaves its last cells empty.
            for (int c = 0; c < columns && c < static_cast<int>(values.size()); ++c) {
                const db::Variant& v = values[c];
                // Null values leave the cell empty.
                if (v.IsNull()) continue;
                const db::FieldType type = content.columns[c].type;
                // Date, time and date-time values are written as numbers and shown through the
                // matching number format.
                if (db::IsDateType(type)) {
                    lxw_format* f = type == db::FieldType::Date   ? date
                                    : type == db::FieldType::Time ? time
                                                                  : dateTime;
                    Check(worksheet_write_number(sheet, row, c, v.ToDouble(), f));
                } else if (type == db::FieldType::Boolean) {
                    Check(worksheet_write_boolean(sheet, row, c, v.ToBool(), nullptr));
                } else if (v.kind() == db::Variant::Kind::Int || v.kind() == db::Variant::Kind::Float) {
                    Check(worksheet_write_number(sheet, row, c, v.ToDouble(), nullptr));
                } else {
                    Check(worksheet_write_string(sheet, row, c, v.ToString().c_str(), nullptr));
                }
            }
            ++row;
        }
        // One empty row separates the data from the filter block, and another separates the filter
        // block from the totals.
        ++row;
        Check(worksheet_write_string(sheet, row++, 0, content.filterCaption.c_str(), caption));
        for (const std::string& line : content.filterLines)
            Check(worksheet_write_string(sheet, row++, 0, line.c_str(), nullptr));
        ++row;
        Check(worksheet_write_string(sheet, row++, 0, content.totalsCaption.c_str(), caption));
        for (const std::string& line : content.totalLines)
            Check(worksheet_write_string(sheet, row++, 0, line.c_str(), nullptr));
        closed = true;
        Check(workbook_close(book));
    } catch (...) {
        if (!closed) workbook_close(book);
        throw;
    }
    try {
        // The target is replaced only here, after a successful close; any earlier throw leaves it
        // as it was.
        file->Commit();
    } catch (const os::FileError& e) {
        throw WorkbookError(e.what());
    }
}
