/*
 * Implements the table search entry routine. KeresoAblakMutat checks the arguments and builds
 * TfrmTblSearch. When no table name is given, it lets the user pick a Paradox or dBASE file,
 * copying a dBASE file into a table in a fresh temporary folder first. It then sets up the window
 * in a fixed order (open the table, choose the session, copy the labels, set the columns, check
 * field types, build the SQL, set the widths, open the query, optionally seek the start row),
 * shows it modally, and turns an accepted choice back into a table bookmark. Any std::exception
 * ends in one error box and an empty bookmark.
 */
#include "masterdata/TblSearch.h"

#include <QDialog>
#include <QFileInfo>
#include <memory>

#include "masterdata/uTblSearchLanguage.h"
#include "platform/db/DbfTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/System.h"
#include "platform/os/TempDir.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"

namespace {

// The options prefix that hides the about item; it is tested and stripped as a prefix only.
const std::string kNoAbout = "#NoAbout#";

// The folder a chosen dBASE file is searched in, in the temporary folder:
// "tblsearch-" + six characters.
constexpr char kDbfFolderPrefix[] = "tblsearch";

// A dBASE file as a table in `folder`, under the file's base name.
std::string CopyDbf(const QString& file, const std::string& folder) {
    // The new table takes the dBASE file's field definitions and base name, and is filled field by
    // field by position inside one transaction that is committed only after the last row.
    db::DbfTable dbf;
    dbf.FileName = file.toStdString();
    dbf.Open();
    const std::string name = QFileInfo(file).completeBaseName().toStdString();
    db::CreateTable(folder, name, dbf.GetFieldDefs(), "");
    db::Table table;
    table.DatabaseName = folder;
    table.TableName = name;
    db::Transaction transaction{&table};
    table.Open();
    for (dbf.First(); !dbf.Eof(); dbf.Next()) {
        table.Append();
        for (int i = 0; i < dbf.FieldCount(); ++i) table.Fields(i).SetValue(dbf.Fields(i).Value());
        table.Post();
    }
    transaction.Commit();
    return name;
}

// The windows' queries, one after another, through one connection: the
// pages of a large table read for one window serve the next while the file
// is unchanged (SQLite sees another workstation's change, the session a
// table made anew).
db::Session& SearchSession() {
    // Created on the first call and shared by every later search that does not use a temporary
    // copy.
    static db::Session session;
    return session;
}

}  // namespace

std::vector<std::string> RemoveAbandonedSearchFolders() {
    return os::RemoveAbandonedTempDirs(kDbfFolderPrefix);
}

db::Bookmark KeresoAblakMutat(const std::vector<std::string>& fieldNames,
                              const std::vector<std::int16_t>& widths, const std::vector<std::string>& titles,
                              const std::string& databaseName, const std::string& tableName,
                              const db::Dataset* fields, const db::Bookmark& startBookmark,
                              const std::string& options, QChar language) {
    std::unique_ptr<os::TempDir> dbfFolder;  // goes after the window
    std::unique_ptr<TfrmTblSearch> form;
    db::Bookmark result;
    try {
        // Thrown inside the try, so a size mismatch ends in the error box with no row.
        if (widths.size() != fieldNames.size()) throw TblSearchError("Count of array not identical. (001)");
        form = std::make_unique<TfrmTblSearch>();
        form->NyelvBeallit(language);

        std::string database = databaseName, table = tableName, where = options;
        db::Bookmark start = startBookmark;
        // A name of spaces only counts as blank.
        if (QString::fromStdString(table).trimmed().isEmpty()) {
            const QString filter = "paradox (*.db)|*.db|dbase (*.dbf)|*.dbf|" +
                                   TblSearchCaption("AllFiles", language) + " (*.*)|*.*";
            const QString file =
                ui::OpenFileName(TblSearchCaption("SelectFile", language),
                                 QString::fromStdString(os::BaseFolder()), DialogFilter(filter));
            // A cancelled file dialog returns an empty bookmark before any window is shown.
            if (file.isEmpty()) return {};
            const QFileInfo info(file);
            database = info.absolutePath().toStdString();
            table = info.fileName().toStdString();
            where.clear();
            start.reset();
            fields = nullptr;
            if (info.suffix().compare("dbf", Qt::CaseInsensitive) == 0) {
                // Old abandoned folders go first, then this search makes its own, which is removed
                // when dbfFolder is destroyed.
                RemoveAbandonedSearchFolders();
                dbfFolder = std::make_unique<os::TempDir>(kDbfFolderPrefix);
                table = CopyDbf(file, dbfFolder->Path());
                database = dbfFolder->Path();
            }
        }
        {
            ui::Hourglass hourglass;
            // A prefix test: "#NoAbout#Where X = '1'" hides the about item and leaves "Where X =
            // '1'" as the clause.
            if (where.rfind(kNoAbout, 0) == 0) {
                form->HideAbout();
                where.erase(0, kNoAbout.size());
            }
            form->TablaMegnyit(database, table);
            // A temporary copy goes with the window: no connection keeps it.
            if (!dbfFolder) form->Query1->SetSession(&SearchSession());
            if (fields) {
                for (int i = 0; i < fields->FieldCount(); ++i) {
                    const db::Field& source = fields->Fields(i);
                    // Labels are copied only for fields found by name in the window's table;
                    // others keep their own labels.
                    if (db::Field* target = form->Table1->FindField(source.FieldName()))
                        target->DisplayLabel = source.DisplayLabel;
                }
            }
            // The 16-bit widths are widened to int for the window.
            form->OszlopokBeallit(fieldNames, std::vector<int>(widths.begin(), widths.end()), titles);
            form->MezoTipusEllenoriz();
            form->KezdetiSQLosszeallit(where);
            form->SzelessegBeallit();
            form->QueryNyit();
            // The table is moved to the start row first, and then the same row is found in the
            // query list.
            if (start) {
                form->OpenTable();
                form->Table1->GotoBookmark(start);
                form->MegkeresQueryben();
            }
        }
        if (ui::ShowModal(*form) == QDialog::Accepted && form->Chosen()) {
            ui::Hourglass hourglass;
            // A list row the table no longer holds gives no row rather than
            // whichever row the table stood on.
            if (form->MegkeresTableban()) result = form->Table1->GetBookmark();
        }
    } catch (const std::exception& e) {
        result.reset();
        // The window is destroyed before the error box is shown.
        form.reset();
        ui::MessageBox(ui::ApplicationTitle(), "TblSearch Error\r" + QString::fromStdString(e.what()),
                       ui::Icon::Error, ui::Ok);
    }
    return result;
}

std::string NoAboutWhereEquals(const std::string& field, const std::string& value) {
    // Each quote is doubled: for the value a'b and field NEV the result is "#NoAbout#Where NEV =
    // 'a''b'".
    std::string quoted;
    for (char c : value) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return kNoAbout + "Where " + field + " = '" + quoted + "'";
}
