// "Kifizetési lista": for one payment date, the payable of every employee of
// each payment place with a line for the signature of receipt.
#pragma once

#include <memory>

#include "core/ListaKeret.h"
#include "platform/db/Query.h"

class TList_KifizQRForm;

// The parameters the payment list and the cash denomination list share: the
// payment date and the payment-place range.
ListDecl KifizetesiParameterek(const char* objectName, const QString& caption);
// Opens Query1 on the payment places of the form's range that have payroll
// rows on its payment date (parameter "datum"), in code order; `columns`
// are the selected ones.
void KifizetesiHelyekNyitas(const ListForm& form, const std::string& columns);
// Which payables a list takes: every one (the denomination list counts a
// negative one in its totals), or only those paid out, above 0 (a payment
// that gives back what an earlier one of the month paid has nothing to sign for).
enum class Kifizetendok { Mind, Kifizetettek };
// Opens `rows` on the rows of item "750" (the payable) of Query1's current
// payment place on its payment date (parameter "datum"), in the payroll
// table's order: what the place prints, sought through the payroll table's
// index of payment dates and items, not found among the year's rows.
void KifizetendoSorokNyitas(db::Query& rows, Kifizetendok melyek);

class TList_KifizForm : public ListForm {
    Q_OBJECT
public:
    explicit TList_KifizForm(QWidget* parent = nullptr);
    ~TList_KifizForm() override;

    std::unique_ptr<TList_KifizQRForm> List_KifizQRForm;

protected:
    void BitBtn1Click() override;
};
