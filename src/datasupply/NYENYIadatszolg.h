// "NYENYI adatszolgáltatás": the pension insurance records of the selected
// company built for the workplace and employee ranges, reviewed and corrected
// record by record in a grid, and written as the authority's XML file.
// Nothing entered here is stored in a table.
#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "controls/MemDataSet.h"
#include "core/Kimaradasok.h"
#include "core/ListaKeret.h"
#include "core/RecordForm.h"
#include "platform/db/Dataset.h"

class QPushButton;
namespace ui {
class DatasetGrid;
}

// A list form whose records are edited in the grid: its record buttons, keys
// and close question are the record frame's.
class TNYENYIadatszolgForm : public ListForm, public RecordFrame {
    Q_OBJECT
public:
    explicit TNYENYIadatszolgForm(QWidget* parent = nullptr);
    ~TNYENYIadatszolgForm() override;

    // The form's own tags beside the frame's.
    static constexpr int kTagLekerdezes = 1;
    static constexpr int kTagAdatszolg = 2;

    TMemoryData RX_TableNYENYIadatsz;
    db::DataSource DataSource1;
    ui::DatasetGrid* DBGrid1 = nullptr;
    // Buttons by tag: Felvitel, Módosít, Rögzítés, Törlés, Lekérdezés
    // (BitBtn1), Adatszolg., Mégsem, Kilépés (BitBtn2, TagClose).
    QPushButton* BitBtn3 = nullptr;   // Adatszolg.
    QPushButton* BitBtn5 = nullptr;   // Felvitel
    QPushButton* BitBtn6 = nullptr;   // Módosít
    QPushButton* BitBtn7 = nullptr;   // Törlés
    QPushButton* BitBtn9 = nullptr;   // Mégsem
    QPushButton* BitBtn11 = nullptr;  // Rögzítés

    bool TbKifHely() const { return tbKifHely_; }

    void BitBtnClick(QPushButton* sender);
    void Felvitel() override;
    void Modositas() override;
    void Torles() override;
    void Megsem() override;
    void Postazas() override;
    void NyenyiRekordokFeltolt();
    void NyenyiXmlIras();
    // The folder chosen below the NYENYI folder, ending in "/"; empty when
    // cancelled or when the folder cannot be made (its error shown).
    QString NyenyiMappaValaszt();
    void NyomtatasMehet() override;

protected:
    void BitBtn1Click() override { NyenyiRekordokFeltolt(); }
    bool Typing() const override { return Szerkeszt(); }
    bool Browsing() const override { return RX_TableNYENYIadatsz.State() == db::DatasetState::Browse; }
    void CloseForm() override { close(); }
    bool OwnTag(int tag) override;
    QString CloseQuestion() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool FormKeyDown(int key);
    void DataSource1StateChange();
    void DataSource1UpdateData();
    void RacsCsatol();
    void FormClose();
    bool Szerkeszt() const;
    // Whom the last build left out, or left without an occupation code, and
    // whose TAJ number fails its check, as the set now stands (a record
    // typed into the grid counts).
    std::vector<Kimaradas> Hianyok();

    bool tbKifHely_ = false;
    bool kesz_ = false;                              // a build completed: the set may be written
    std::set<std::string> kimaradtak_, feorNelkul_;  // by the last build
    bool zarva_ = false;
};
