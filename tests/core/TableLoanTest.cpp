/*
 * Tests that a TableLoan gives the data module back as it found it. Each test records the module's
 * state with StateOf, borrows tables under some terms until the loan leaves scope or GiveBack
 * runs, and expects StateChanges against the record to be empty. The cases cover terms on closed
 * and open tables, ranges, rows written elsewhere, nested loans, a declaration that fails partway,
 * and tables opened by lookups.
 */
#include "core/TableLoan.h"

#include <gtest/gtest.h>

#include "support/CompanyFixture.h"
#include "support/DataModuleState.h"
#include "support/ListFixture.h"

namespace {

using testsupport::StateChanges;
using testsupport::StateOf;
using Access = TableLoan::Access;
using Changes = std::vector<std::string>;

class TableLoanTest : public testsupport::CompanyTest {
protected:
    // The standard pay-item codes are seeded: a table of several rows.
    db::Table& Jogcim() { return *dm->TableJogcim; }
};

TEST_F(TableLoanTest, EachTermIsGivenBackWhetherTheTableWasOpenOrNot) {
    struct Case {
        const char* what;
        // A member pointer into TDM1, so each case picks its table from the fixture's own data
        // module.
        db::Table* TDM1::*table;
        TableLoan::Terms terms;
        // Switching a filter off goes to the first record, as it always did.
        bool samePlace = true;
    };
    const Case cases[] = {
        {"read-only", &TDM1::TableJogcim, {Access::ReadOnly}},
        {"writable where read-only at design", &TDM1::TableErtekkeszlet, {Access::Writable}},
        {"another order", &TDM1::TableJogcim, {.order = "JC_NEV"}},
        {"a filter text", &TDM1::TableJogcim, {.filter = "JC_KOD >= '3'"}, false},
        {"a filter handler",
         &TDM1::TableJogcim,
         {.onFilter = [](db::Dataset& ds,
                         bool& accept) { accept = ds.FieldByName("JC_KOD").AsString() < "3"; }},
         false},
        {"a work table", &TDM1::Table1, {.tableName = "Jogcim_001", .databaseName = AktualisAlias}},
    };
    for (const Case& c : cases) {
        // Each case runs twice: once on a closed table and once on a table standing on its second
        // record.
        for (bool open : {false, true}) {
            db::Table& t = *(dm.get()->*c.table);
            db::Bookmark second;
            // A table with no name of its own can't be opened before the loan, so its open pass
            // runs as a closed one and `second` stays empty.
            if (open && !t.TableName.empty()) {
                t.Open();
                t.Next();
                second = t.GetBookmark();
            }
            const auto before = StateOf(*dm);
            {
                TableLoan loan;
                loan.Borrow(t, c.terms);
                EXPECT_TRUE(t.Active()) << c.what;
                // Guards against a loan that changes nothing, which would make the check after the
                // block pass for no reason.
                EXPECT_NE(StateChanges(before, StateOf(*dm)), Changes{}) << c.what << " changes nothing";
            }
            // The loan's destructor at the block's end must undo every term.
            EXPECT_EQ(StateChanges(before, StateOf(*dm)), Changes{}) << c.what << (open ? ", open" : "");
            if (second && c.samePlace) {
                EXPECT_EQ(t.GetBookmark(), second) << c.what << ": the record it stood on";
            }
            // Closes the table so the next pass starts closed whatever the loan gave back.
            t.Close();
        }
    }
}

// A range set through the loan, with its terms (taken at the opening of a
// table the loan reopens in another order) or by its borrower (a layout
// showing one employee's rows after another's) is given back with the rest,
// also the range the table had before the loan.
TEST_F(TableLoanTest, ARangeIsGivenBackWithTheRest) {
    db::Table& t = Jogcim();
    for (bool terms : {false, true}) {
        for (const char* before : {"closed", "open", "open in a range"}) {
            const std::string was = before;
            if (was.starts_with("open")) t.Open();
            if (was == "open in a range") t.SetRange({db::Variant("100")});
            const auto state = StateOf(*dm);
            {
                TableLoan loan;
                if (terms) {
                    loan.Borrow(t, {.access = Access::ReadOnly,
                                    .order = "JC_NEV",
                                    .range = std::vector{db::Variant("Munkanapok bére (havibér)")}});
                } else {
                    loan.Borrow(t, {Access::ReadOnly});
                    loan.Range(t, {db::Variant("100")});
                }
                // Either way exactly one row shows: reopened in JC_NEV order, the range on the
                // name finds the row whose code is "100".
                EXPECT_EQ(t.RecordCount(), 1) << before;
                EXPECT_EQ(t.FieldByName("JC_KOD").AsString(), "100") << before;
                // A range the borrower sets directly on the table must be undone as well.
                t.SetRange({db::Variant("300")});
            }
            EXPECT_EQ(StateChanges(state, StateOf(*dm)), Changes{}) << (terms ? "terms, " : "") << before;
            // The range from before the loan comes back, or none when there was none.
            EXPECT_EQ(t.Range(), was == "open in a range" ? std::vector{db::Variant("100")}
                                                          : std::vector<db::Variant>{});
            t.Close();
            // Closing alone doesn't drop the range, so it is cleared here for the next pass.
            t.CancelRange();
        }
    }
}

TEST_F(TableLoanTest, ATableFoundOpenShowsWhatWasWrittenSince) {
    Jogcim().Open();
    const int rows = Jogcim().RecordCount();
    // Another workstation adds a pay item while the table stands open here.
    testsupport::AddRows(Jogcim().TableName, {"JC_KOD", "JC_NEV"}, {{"999", "Utólag felvett"}});
    {
        TableLoan loan;
        // A plain borrow of a table already open must reread it: the count rises to rows + 1.
        loan.Borrow(Jogcim());
        EXPECT_EQ(Jogcim().RecordCount(), rows + 1);
        EXPECT_TRUE(Jogcim().Locate("JC_KOD", db::Variant("999")));
    }
    Jogcim().Close();
}

TEST_F(TableLoanTest, ALoanInsideAnotherGivesBackToTheOuterOnesState) {
    const auto before = StateOf(*dm);
    TableLoan form;
    form.Borrow({{&TDM1::TableMhely, {Access::ReadOnly}}, {&TDM1::TableJogcim}});
    // The inner loan must give back to this state, not to `before`.
    const auto borrowed = StateOf(*dm);
    {
        TableLoan operation;
        operation.Filter(Jogcim(), "JC_KOD = '999'");
        operation.FieldsReadOnly(Jogcim(), {"JC_NEV"}, true);
        // Borrowing the query returns a handle whose SQL change is given back with the rest.
        operation.Borrow(*dm->Query1).SetSQL("Select 1 AS X");
        dm->Query1->Open();
        // No pay item has the code "999", so the inner filter leaves no rows.
        EXPECT_TRUE(Jogcim().IsEmpty());
    }
    EXPECT_EQ(StateChanges(borrowed, StateOf(*dm)), Changes{});
    EXPECT_FALSE(Jogcim().IsEmpty());
    // Changes through the form's own loan go back with the rest.
    form.Filter(Jogcim(), [](db::Dataset&, bool& accept) { accept = false; });
    form.GiveBack();
    EXPECT_EQ(StateChanges(before, StateOf(*dm)), Changes{});
}

TEST_F(TableLoanTest, AFailedOpeningGivesBackWhatTheDeclarationBorrowed) {
    const auto before = StateOf(*dm);
    TableLoan loan;
    // A loan already held, which the failed declaration must leave in place.
    loan.Borrow(*dm->TableKifhely, {Access::ReadOnly});
    const auto kifhely = StateOf(*dm);
    // The third entry names a table that doesn't exist, so opening it throws after the first two
    // have been borrowed.
    EXPECT_THROW(loan.Borrow({{&TDM1::TableMhely, {Access::ReadOnly}},
                              {&TDM1::TableJogcim, {.filter = "JC_KOD > '1'"}},
                              {&TDM1::Table1, {.tableName = "Nincs_ilyen_tabla"}}}),
                 db::DatabaseError);
    // What the failed call borrowed is given back at once, while Kifhely stays borrowed.
    EXPECT_EQ(StateChanges(kifhely, StateOf(*dm)), Changes{});
    loan.GiveBack();
    EXPECT_EQ(StateChanges(before, StateOf(*dm)), Changes{});
}

TEST_F(TableLoanTest, TheTablesItsLookupsOpenedAreGivenBackToo) {
    // Closed before: closed after. Open read-only before: so after.
    for (bool employeesOpen : {false, true}) {
        if (employeesOpen) {
            // Open and read-only before the loan, and it must stay so after it.
            dm->TableDolgozo->ReadOnly = true;
            dm->TableDolgozo->Open();
        }
        const auto before = StateOf(*dm);
        {
            TableLoan loan;
            // Borrowing RJogcim leaves Dolgozo and Jogcim active too, as the checks below show;
            // the loan's end must restore both.
            loan.Borrow(*dm->TableRJogcim);
            EXPECT_TRUE(dm->TableDolgozo->Active());
            EXPECT_TRUE(Jogcim().Active());
        }
        EXPECT_EQ(StateChanges(before, StateOf(*dm)), Changes{}) << employeesOpen;
    }
}

}  // namespace
