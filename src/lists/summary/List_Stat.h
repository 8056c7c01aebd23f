// "Munkaügyi adatok": the cells of the monthly labour statistics return,
// each a count or sum over the month's payroll rows of the employees in
// employment, in a one-row work table.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Kimaradasok.h"
#include "core/ListaKeret.h"

class TList_StatQRForm;

// The first and the last day of a month of the processing year.
std::pair<double, double> StatIdoszak(int year, int month);

// The work table's cells in order: "S11A" .. "S27A".
const std::vector<std::string>& StatMezok();
WorkTable StatTabla(std::optional<std::string> suffix = std::nullopt);

// The month's staff, the employees the staff rows count, one row each with
// the fields that place him in a group as the version of his record valid in
// the month holds them; the cells join it.
WorkTable StatAllomanyTabla(std::optional<std::string> suffix = std::nullopt);
struct StatAllomany {
    std::vector<db::Record> allomany;  // rows of StatAllomanyTabla
    // Those with rows in the month whom the staff rows leave out, or whose
    // record leaves them out of some, by reason.
    std::vector<Kimaradas> okok;
};
// The employees whose rows of month `honap` were computed for workplaces
// `mhTol`..`mhIg`, in employment on a day of the month and paid in it. Not
// staff: a legal status other than "N", a month of simplified employment
// alone, a commission fee ("130", at any amount) without earnings paid, a
// month of CSED, GYED or GYES rows (at any amount) and no other row that pays.
StatAllomany StatAllomanyGyujtes(int honap, const QString& mhTol, const QString& mhIg);

class TList_StatForm : public ListForm {
    Q_OBJECT
public:
    explicit TList_StatForm(QWidget* parent = nullptr);
    ~TList_StatForm() override;

    std::unique_ptr<TList_StatQRForm> List_StatQRForm;

    bool StatTablaLetrehoz();
    bool StatFeltolt();
    // One cell's statement; 0 after its error dialog.
    double StatLekerdez(const ListSql& sql);

protected:
    void BitBtn1Click() override;
    // Runs a cell's statement and reads EREDMENY (an empty sum is 0).
    virtual double Eredmeny(const ListSql& sql);
};
