// The employees' standing pay items, on DM1->TableRJogcim: employee number
// above three tabs of amounts and dates, the beneficiary and the ledger
// posting fields. The names beside the employee number and the code are the
// data module's looked-up names; the employee's name is stored on insert.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "masterdata/MaintenanceForm.h"

class QTabWidget;
class TDBDateEdit;

// What a change (or, `torles`, a delete) of a standing item the saved months
// `honapok` (RendszeresTetelHonapjai) used asks before it is saved: that computing them again takes the
// new terms, and that an order changing from a later day is ended ("Vége")
// and a new one made. Empty when no month used it.
std::string RendszeresTetelKerdes(const std::string& kod, const std::vector<int>& honapok, bool torles);

class TTorzskezRJogcimForm : public MaintenanceForm {
    Q_OBJECT
public:
    explicit TTorzskezRJogcimForm(QWidget* parent = nullptr);
    ~TTorzskezRJogcimForm() override { FormClose(); }

    // Start and end date: a date that is no date is emptied, one outside the
    // years the program takes is questioned and kept.
    void DBDateEditExit(TDBDateEdit* edit);
    // Sequence number, amount and percentage 0 where they are empty.
    void RJogcimAlapertek();
    // Keeps the item's terms as they stand before the change is typed.
    void Modositas() override;

    TDBEdit* RJ_DGTORZSSZAM = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // Általános
    QWidget* TabSheet2 = nullptr;  // Kedvezményezett
    QWidget* TabSheet3 = nullptr;  // Bérfeladás
    TDBEdit* RJ_JCKOD = nullptr;
    TDBEdit* RJ_SORSZAM = nullptr;
    TDBEdit* RJ_OSSZEG = nullptr;
    TDBEdit* RJ_SZAZ = nullptr;
    TDBDateEdit* RJ_KEZD = nullptr;
    TDBDateEdit* RJ_VEG = nullptr;
    TDBEdit* RJ_KEDVNEV = nullptr;
    TDBEdit* RJ_MUNKSZAM = nullptr;

protected:
    void NewRecordDefaults() override;
    void BeforePost() override;
    void EnterTag(int tag) override;
    // A change of the terms of an item saved months used is asked first
    // (RendszeresTetelKerdes, Nem by default): Nem leaves it typed.
    bool PostRecord() override;
    // After the delete question, an item saved months used is asked again.
    void DeleteRecord() override;

private:
    std::map<std::string, std::string> elozo_;  // kFeltetelek as the edit began
    long long elozoSorszam_ = 0;
};
