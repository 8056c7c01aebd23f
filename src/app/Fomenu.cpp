/*
 * Builds the program's main window and runs its start-up. Two static tables become the menu bar's
 * titles and items, six drawn speed buttons sit under a scaled picture, and a status line shows
 * the chosen company. Each title and item gets an ItemState in items_, and its action is enabled
 * only while two flags both hold: wanted (set at design, by the company's tables or by reduced
 * mode) and available (whether the form or handler it reaches exists). Apply keeps the action in
 * step with those flags. Item, button and F1 clicks run through Guarded. FormShow repairs
 * interrupted work, prepares the tables, checks the user name and chooses a company, falling back
 * to reduced mode when preparation fails.
 */
#include "app/Fomenu.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPen>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/FormList.h"
#include "app/Sugo.h"
#include "backup/DataFolderBackup.h"
#include "core/CegKival.h"
#include "core/CegTablak.h"
#include "core/DataModule1.h"
#include "core/Naplo.h"
#include "core/PrintPDF.h"
#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableLayouts.h"
#include "core/TableLoan.h"
#include "core/helpers/KimenetiMappa.h"
#include "core/helpers/ParameterCodes.h"
#include "core/helpers/SegedUnit.h"
#include "masterdata/TblSearch.h"
#include "payroll/Szamfejt.h"
#include "platform/db/Engine.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

// The main menu as the designer laid it out. Items whose caption depends on
// the processing year get it in FormCreate.
struct MenuTitle {
    // BuildMenus uses this name as the QMenu's object name and as the key in menus_ and items_.
    // Rows of kItems find their menu through it, so the two tables must agree.
    const char* name;
    const char* caption;
    // Becomes the title's wanted flag. A title is always available, so this flag alone decides
    // whether the title starts enabled.
    bool enabled;  // at design
    // EnableCompanyItems and DisableCompanyItems leave Fixed titles alone. Other rules let the
    // company's tables switch the whole menu, as HaviAdo does for MNU_MAdo.
    SwitchRule rule;
};

// Each title's access letter ("&") is its own on the bar: Alt and the letter
// open the menu.
const MenuTitle kMenus[] = {
    {"MNU_Torzsk", "&Törzskezelés", true, SwitchRule::Fixed},
    {"MNU_Szamf", "&Számfejtés", true, SwitchRule::Fixed},
    {"MNU_LIST_Kifiz", "&Kifizetési listák", true, SwitchRule::Fixed},
    {"MNU_LIST_Ossz", "Összesítő &listák", true, SwitchRule::Fixed},
    {"MNU_LIST_Eseti", "&Eseti listák", true, SwitchRule::Fixed},
    {"MNU_Szerviz", "S&zerviz", true, SwitchRule::Fixed},
    {"MNU_Ado", "&Adó", true, SwitchRule::Company},
    {"MNU_MAdo", "&Havi adó", false, SwitchRule::HaviAdo},
    {"MNU_Segitseg", "Se&gítség", true, SwitchRule::Fixed},
};

using Handler = void (TFomenuForm::*)();

// One row for each action or separator, in the order its menu shows them. BuildMenus looks the
// menu up with menus_.at, so the menu field must name a title in kMenus.
struct MenuItem {
    const char* menu;
    const char* name;  // nullptr: a separator
    // The caption with its access letter ("&"), one of its own among the
    // items its menu shows: typed in the open menu, it chooses the item.
    const char* caption;
    // When there is no handler, a click opens this class through OpenForm, and the item counts as
    // available only when FindForm knows the class.
    const char* opens;  // the form class; nullptr when the handler does the work
    // Hidden items still get an ItemState and take part in enabling. Only their display is off.
    bool visible;
    // Becomes the item's wanted flag until a company, reduced mode or SetWanted changes it.
    bool enabled;  // at design
    // Chooses how EnableCompanyItems sets wanted once a company is chosen. Fixed keeps the design
    // value through company changes.
    SwitchRule rule;
    // A member function run on click. Its item is marked available, except the five that
    // BuildMenus rechecks with FormHivAvailable.
    Handler handler = nullptr;
};

// Plain true and false under names that keep each row of kItems readable: the first pair is
// visibility, the second is the design enabled state.
constexpr bool Shown = true, Hidden = false, On = true, Dis = false;
using R = SwitchRule;
using F = TFomenuForm;

// The order here sets each menu's order and the order of order_. An empty caption is filled in by
// FormCreate from the processing year. A nullptr name makes a separator, which gets no ItemState.
const MenuItem kItems[] = {
    // Törzskezelés
    {"MNU_Torzsk", "MNU_Torzsk_CegKival", "&Cég kiválasztása", nullptr, Shown, On, R::Fixed,
     &F::MNU_Torzsk_CegKivalClick},
    {"MNU_Torzsk", "MNU_Torzsk_CG", "Cégek &karbantartása", "TTorzskezCegekForm", Shown, On, R::Fixed},
    {"MNU_Torzsk", "MNU_Torzsk_KH", "K&ifizetőhely", "TTorzskezKifhelyForm", Shown, Dis, R::Company},
    {"MNU_Torzsk", "MNU_Torzsk_MH", "&Munkahely", "TTorzskezMhelyForm", Shown, Dis, R::Company},
    {"MNU_Torzsk", "MNU_Torzsk_DG", "&Dolgozó", nullptr, Shown, Dis, R::Company, &F::MNU_Torzsk_DGClick},
    {"MNU_Torzsk", "MNU_Torzsk_JC", "&Jogcím", "TTorzskezJogcimForm", Shown, Dis, R::Company},
    {"MNU_Torzsk", "MNU_Torzsk_RJ", "&Rendszeres jogcím", "TTorzskezRJogcimForm", Shown, Dis, R::Company},
    {"MNU_Torzsk", "MNU_Torzskez_HozottAdatok", "&Hozott Adatok", "THozottAdatokForm", Shown, Dis,
     R::Company},
    {"MNU_Torzsk", "MNU_Torzsk_Kilep", "Ki&lépés", nullptr, Shown, On, R::Fixed, &F::MNU_Torzsk_KilepClick},
    // Számfejtés
    {"MNU_Szamf", "MNU_Szamf_Egyedi", "&Egyedi", nullptr, Shown, Dis, R::Company, &F::MNU_Szamf_EgyediClick},
    {"MNU_Szamf", "MNU_Szamf_Csop", "&Csoportos", nullptr, Shown, Dis, R::Company, &F::MNU_Szamf_CsopClick},
    // Kifizetési listák
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_Berlap", "&Bérlap", "TList_BerlapForm", Shown, Dis, R::Company},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_Jogcimenkent", "&Listázás jogcímenként", "TList_JogcimForm", Shown,
     Dis, R::Company},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_MNYP", "&Magán-nyugdíjpénztári lista", "TList_MNYPForm", Hidden, Dis,
     R::Off},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_Cimletjegyz", "&Címletjegyzék", "TList_CimletjegyzForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_MNYPbevall", "Magán-nyugdíjpénztári &tagdíjbevallás",
     "TList_MNYPbevallForm", Hidden, Dis, R::Off},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_EVMNYPbevall", "&EV Magán-nyugdíjpénztári tagdíjbevallás",
     "TList_EVMNYPbevallForm", Hidden, Dis, R::Off},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_Kifiz", "&Kifizetési lista", "TList_KifizForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Kifiz", "MNU_LIST_Kifiz_KifizJarul", "Kifizetési lista le&vonásokkal", "TList_KifizJarulForm",
     Shown, Dis, R::Company},
    // Összesítő listák
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_Jogc", "&Jogcím összesítő", "TList_JogcimOsszForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_Jarul", "Já&rulék összesítő", "TList_JarulOsszForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_SZHAkedv", "&SZHA kedvezmény", "TList_SZHAkedvForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_KoltsFel", "&Költségfelosztás", "TList_KoltsFelosztForm", Hidden, Dis,
     R::Off},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_BevalSeg", "", "TList_BevalSegForm", Shown, Dis, R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_BevEll", "Bevallás &ellenőrző - Utalandó tételek", "TList_BevEllForm",
     Shown, Dis, R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_FokFel", "&Főkönyvi feladás", "TList_FokfelForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_UtalTetel", "&Utalandó tételek", "TList_UtalTetelForm", Hidden, Dis,
     R::Off},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_MunkidoKedvOssz", "&Munkaidő kedvezmény összesítő",
     "TList_MunkidoKedvOsszForm", Shown, Dis, R::Company},
    {"MNU_LIST_Ossz", "MNU_LIST_Ossz_Stat", "Munkaügyi &adatok", "TList_StatForm", Shown, Dis, R::Company},
    // Eseti listák
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_Adatlap", "&Adatlap", "TList_AdatlapForm", Shown, Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_Berkart", "&Bérkarton", "TList_BerkartonForm", Shown, Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_Foglig", "&Foglalkoztatói igazolás", "TList_FogligForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_Szab", "&Szabadság lista", "TList_SzabForm", Shown, Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_SzabKeretFelh", "Szabadság &keret felhasználás",
     "TList_SzabKerFelhForm", Shown, Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_NYENYI", "", "TList_NYENYIForm", Shown, Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_Munkig", "Munkáltatói &igazolás", "TList_MunkigForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_MunkidoKedv", "&Munkaidő kedvezmény", "TList_MunkidoKedvForm", Shown,
     Dis, R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_PenztarVal", "Adatszolgáltatás a &pénztártagok pénztárválasztásáról",
     "TList_PenztarAdatszForm", Hidden, Dis, R::Off},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_EKHO", "&EKHO igazolás", "TList_EKHOigazolasForm", Shown, Dis,
     R::Company},
    {"MNU_LIST_Eseti", "MNU_LIST_Eseti_EFO", "EF&O igazolás", "TList_EFOigazolasForm", Shown, Dis,
     R::Company},
    // Szerviz
    {"MNU_Szerviz", "MNU_Szerviz_Naptar", "&Naptár", "TSzervizNaptarForm", Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_EK", "Értékkészlet &karbantartás", "TSzervizErtekkeszletForm", Shown, Dis,
     R::Company},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_ProgParam", "&Program paraméterek", nullptr, Shown, On, R::Fixed,
     &F::MNU_ProgParamClick},
    {"MNU_Szerviz", "MNU_ProgNaploz", "Program állapotának nap&lózása", nullptr, Shown, On, R::Fixed,
     &F::MNU_ProgNaplozClick},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_CsalkedvNyil", "&Családi kedvezmény nyilatkozat", "TList_CsalkedvNyilForm",
     Shown, Dis, R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_AdoelolegElsoHazasNyil", "Első &házas kedvezmény nyilatkozat",
     "TList_AdoelolegElsoHazasNyilForm", Shown, Dis, R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_AdoelolegSzamNyil", "&Adóelőleg számítás nyilatkozat",
     "TList_AdoelolegSzamNyilForm", Shown, Dis, R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_AdoelolegKedvNyil", "Adóelőleg ke&dvezmény nyilatkozat",
     "TList_AdoelolegKedvNyilForm", Shown, Dis, R::Company},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_UtTetKarb", "&Utalandó tételek karbantartása", "TUtalModForm", Shown, Dis,
     R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_NyugPKarb", "N&yugdíjpénztárak karbantartása", "TNyugPModForm", Hidden, Dis,
     R::Off},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_BankiUt", "&Banki utalás - OTP", "TBankiUtForm", Shown, Dis, R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_BankiUtMKB", "Munkabér á&tutalás - MKB", "TBankiUtMKBForm", Shown, Dis,
     R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_BankiUtBPB", "Munkabé&r utalás - BPB", "TBankiUtBPBForm", Shown, Dis,
     R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_EvgyONYPadatsz", "Év&gyűrűk ÖNYP adatszolgáltatás", "TEvgyONYPadatszolgForm",
     Shown, Dis, R::Company},
    {"MNU_Szerviz", "MNU_Szerviz_MNYPadatszolg", "MNYP adat&szolgáltatás", "TMNYPadatszolgForm", Hidden, Dis,
     R::Off},
    {"MNU_Szerviz", "MNU_Szerviz_NYENYIadatszolg", "NY&ENYI adatszolgáltatás", "TNYENYIadatszolgForm", Hidden,
     Dis, R::Off},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_Jav", "&Javítás", "TSzervizJavForm", Hidden, On, R::Fixed},
    {"MNU_Szerviz", nullptr, nullptr, nullptr, Shown, On, R::Fixed},
    {"MNU_Szerviz", "MNU_Szerviz_Ment", "&Mentés", nullptr, Shown, On, R::Fixed, &F::MNU_Szerviz_MentClick},
    // Adó
    {"MNU_Ado", "MNU_Ado_Nyil", "&Nyilatkozat", "TList_NyilatForm", Hidden, Dis, R::Off},
    {"MNU_Ado", "MNU_Ado_M30ossz", "M30 ö&sszesítés", "TAdo_M30osszForm", Shown, Dis, R::M30},
    {"MNU_Ado", "MNU_Ado_M30mod", "M30 mó&dosítás", "TAdo_M30modForm", Shown, Dis, R::M30},
    {"MNU_Ado", nullptr, nullptr, nullptr, Hidden, On, R::Fixed},
    {"MNU_Ado", "MNU_Ado_K30ossz", "&K30,32 összesítés", "TAdo_K30osszForm", Hidden, Dis, R::K30K32},
    {"MNU_Ado", "MNU_Ado_K30mod", "K30 mód&osítás", "TAdo_K30modForm", Hidden, Dis, R::K30K32},
    {"MNU_Ado", "MNU_Ado_K32mod", "K32 módosí&tás", "TAdo_K32modForm", Hidden, Dis, R::K30K32},
    {"MNU_Ado", "MNU_Ado_LIST_M30", "M30 &lista", "TList_M30Form", Shown, Dis, R::M30},
    {"MNU_Ado", "MNU_Ado_LIST_K30", "K30,32 l&ista", "TList_K30Form", Hidden, Dis, R::K30K32},
    {"MNU_Ado", "MNU_Ado_AdatszolgK", "&Adatszolgáltatás K30,32", "TAdo_AdatszolgForm", Hidden, Dis, R::Off},
    {"MNU_Ado", nullptr, nullptr, nullptr, Hidden, On, R::Fixed},
    {"MNU_Ado", "MNU_Ado_NyilRog", "Nyilatkozat &rögzítése", "TAdo_NyilatRogForm", Hidden, Dis, R::Nyilat},
    {"MNU_Ado", "MNU_Ado_Gyerm", "&Gyermekek", "TAdo_M292modForm", Hidden, Dis, R::M292},
    {"MNU_Ado", "MNU_Ado_Adost", "&Adóstárs", "TAdo_M294modForm", Hidden, Dis, R::M294},
    {"MNU_Ado", "MNU_Ado_M29ossz", "M29 öss&zesítés", "TAdo_M29osszForm", Hidden, Dis, R::M29},
    {"MNU_Ado", "MNU_Ado_M29mod", "&M29 módosítás", "TAdo_M29modForm", Hidden, Dis, R::M29},
    {"MNU_Ado", "MNU_Ado_LIST_M29", "M2&9 lista", "TList_M29Form", Hidden, Dis, R::M29},
    {"MNU_Ado", "MNU_Ado_AdatszolgM", "&Adatszolgáltatás M29", "TAdo_AdatszolgForm", Hidden, Dis, R::Off},
    // Havi adó: the menu title carries the rule, its items are enabled at design
    {"MNU_MAdo", "MNU_MAdo_MABosszesites", "", "TMABosszesitesForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABmod", "", "TMABForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABOSZosszesites", "", "TMABOSZosszesitesForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABOSZmod", "", "TMABOSZForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABadatsz", "Adat&szolgáltatás", "TMABadatszForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABEVadatsz", "&EV adatszolgáltatás", "TMABEVadatszForm", Shown, On, R::Fixed},
    {"MNU_MAdo", "MNU_MAdo_MABadatszSzakkepzesi", "Szakképzési &hozzájárulás", "TMABadatszSzakkepzesiForm",
     Hidden, On, R::Fixed},
    // Segítség
    {"MNU_Segitseg", "MNU_Segits_Sugo", "&Súgó", nullptr, Shown, On, R::Fixed, &F::MNU_Segits_SugoClick},
};

// The pictures of the speed buttons, drawn rather than shipped.
QIcon ButtonPicture(int tag) {
    // A 64 by 64 pixmap on a transparent fill, so the button's own background shows around the
    // shape. It matches the icon size BuildPanels sets.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x1f, 0x4e, 0x79), paper(0xf4, 0xf7, 0xfb), accent(0xd9, 0x8c, 0x1f);
    p.setPen(QPen(ink, 2.5));
    // Draws one paper rectangle with a centred "Ft". The group picture draws three, and each later
    // sheet is painted over the earlier ones, so the lowest-left sheet is in front.
    auto sheet = [&](QRectF r) {
        p.setBrush(paper);
        p.drawRect(r);
        p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Ft"));
    };
    // The tag is the button's 1-based position. Tags 1 to 5 have their own pictures, and any other
    // value, including 6, gets the door.
    switch (tag) {
        case 1:  // a company: an office building
            p.setBrush(paper);
            p.drawRect(QRectF(14, 8, 36, 50));
            p.setBrush(ink);
            // Three columns by four rows of 5-pixel windows at 10-pixel steps. The columns start
            // at x 19, 29 and 39, all inside the wall that runs from 14 to 50.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col) p.drawRect(QRectF(19 + col * 10, 13 + row * 10, 5, 5));
            p.setBrush(accent);
            p.drawRect(QRectF(28, 48, 8, 10));
            break;
        case 2:  // an employee
            p.setBrush(accent);
            p.drawEllipse(QRectF(22, 6, 20, 20));
            p.setBrush(paper);
            p.drawRoundedRect(QRectF(12, 30, 40, 28), 12, 12);
            break;
        case 3:  // one payslip
            sheet(QRectF(16, 8, 32, 48));
            break;
        case 4:  // a group of payslips
            sheet(QRectF(26, 4, 30, 42));
            sheet(QRectF(18, 12, 30, 42));
            sheet(QRectF(10, 20, 30, 42));
            break;
        case 5:  // backup: a disk
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
            p.setBrush(paper);
            p.drawRect(QRectF(18, 10, 28, 16));
            p.setBrush(accent);
            p.drawRect(QRectF(16, 36, 32, 18));
            break;
        default:  // exit: a door and an arrow out of it
            p.setBrush(paper);
            p.drawRect(QRectF(10, 6, 28, 52));
            // A wider round-capped pen for the arrow. Nothing is drawn after this case, so the pen
            // is not set back.
            p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(26, 32), QPointF(56, 32));
            p.drawLine(QPointF(46, 22), QPointF(56, 32));
            p.drawLine(QPointF(46, 42), QPointF(56, 32));
            break;
    }
    return QIcon(pixmap);
}

// Tooltips indexed by button position 0 to 5, in the same order as ButtonPicture's tags and
// BitBtnClick's actions.
const char* const kButtonHints[6] = {"Cég kiválasztás",      "Dolgozó", "Egyedi számfejtés",
                                     "Csoportos számfejtés", "Mentés",  "Kilépés"};

// Gives the wanted state of a company-dependent title or item once a company's tables are known.
// Company is always usable, Off never, and the rest follow the matching table flag. Fixed falls
// through to false, but EnableCompanyItems skips Fixed entries before asking.
bool Usable(SwitchRule rule, const CompanyTables& t) {
    switch (rule) {
        case SwitchRule::Company:
            return true;
        case SwitchRule::Off:
            return false;
        case SwitchRule::Nyilat:
            return t.Nyilat;
        case SwitchRule::M30:
            return t.M30;
        case SwitchRule::M29:
            return t.M29;
        case SwitchRule::K30K32:
            return t.K30K32;
        case SwitchRule::M292:
            return t.M292;
        case SwitchRule::M294:
            return t.M294;
        case SwitchRule::HaviAdo:
            return t.HaviAdo;
        case SwitchRule::Fixed:
            break;
    }
    return false;
}

// The picture of the empty main window: a square the window scales.
QPixmap MainPicture() {
    // A 600 pixel square. FormResize shows it at no more than 600 pixels a side, so it is only
    // ever shown at full size or scaled down.
    QPixmap pixmap(600, 600);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally across the whole pixmap, from its top-left corner to its
    // bottom-right corner.
    QLinearGradient gradient(0, 0, 600, 600);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.setBrush(gradient);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(60, 60, 480, 480), 40, 40);
    p.setPen(Qt::white);
    QFont font("DejaVu Sans", 56, QFont::Bold);
    p.setFont(font);
    p.drawText(QRectF(60, 150, 480, 150), Qt::AlignCenter, QStringLiteral("Tavrina"));
    font.setPointSize(40);
    font.setBold(false);
    p.setFont(font);
    // The processing year from the start-up values, drawn under the title in a smaller, non-bold
    // face.
    p.drawText(QRectF(60, 300, 480, 120), Qt::AlignCenter, Q(FeldolgozasiEv));
    return pixmap;
}

}  // namespace

namespace {

// F1 in any window of the program, the main window or a form over it: the
// manual, beside the form.
class HelpKey : public QObject {
public:
    // Parented to the main window, so it is deleted with it. The filter sits on qApp, so it sees
    // key presses for every widget of every window, including modal dialogs.
    explicit HelpKey(TFomenuForm* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Skipping non-widget receivers keeps the static_cast to QWidget below valid, since only
        // widgets get through.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain F1 is taken. F1 with Shift, Ctrl or another modifier goes on to the widget as
        // usual.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // Guarded reports a failure in opening the manual the same way a menu click would. The
        // widget that got the key is passed on so the manual can be placed beside its window.
        main_->Guarded(main_, [&] { main_->Sugo(static_cast<QWidget*>(watched)); });
        // Returning true consumes the key, so the focused widget does not also handle this F1.
        return true;
    }

private:
    TFomenuForm* main_;
};

}  // namespace

// Returns a rectangle at the origin with the work area's width and height. When the work area is
// as tall as the screen, the height is one pixel less. For example, a 1920x1080 work area on a
// 1920x1080 screen gives 1920x1079, while a 1920x1040 work area keeps 1040.
QRect MaximizedGeometry(const QRect& workArea, const QRect& screen) {
    const int height = workArea.height() == screen.height() ? workArea.height() - 1 : workArea.height();
    return QRect(0, 0, workArea.width(), height);
}

// The order matters. FormCreate writes to the status labels from BuildPanels and to the items from
// BuildMenus, so it runs after both. BuildPanels already calls FormHivAvailable, which needs only
// FindForm.
TFomenuForm::TFomenuForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("FomenuForm");
    BuildMenus();
    BuildPanels();
    FormCreate();
    setMinimumSize(640, 480);  // the smallest size the window may be given
    // Registers this window as the program's main window. The destructor clears the registration
    // only while it still points here.
    SetMainWindow(this);
    // Owned through its QObject parent, this window, so it needs no delete of its own.
    new HelpKey(this);
}

TFomenuForm::~TFomenuForm() {
    // help_ is created without a parent in Sugo, so it is deleted here explicitly.
    delete help_;
    // The check keeps this from clearing a main window registered after this one.
    if (MainWindow() == this) SetMainWindow(nullptr);
}

// Titles are built first, so each row of kItems can find its menu in menus_.
void TFomenuForm::BuildMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    for (const MenuTitle& m : kMenus) {
        QMenu* menu = MainMenu1->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.name);
        menu->menuAction()->setObjectName(m.name);
        menus_[m.name] = menu;
        // Titles get an ItemState too, so SetWanted, CsokkentettMod and the company switching
        // reach them the same way as items.
        ItemState& state = items_[m.name];
        state.action = menu->menuAction();
        state.rule = m.rule;
        state.wanted = m.enabled;
        state.available = true;
        state.title = true;
        // Available is already true, so this first Apply enables the title from its design flag
        // alone.
        Apply(state);
    }
    for (const MenuItem& it : kItems) {
        QMenu* menu = menus_.at(it.menu);
        // A separator only has its visibility set. It never enters items_ or order_, so no
        // enabling step touches it.
        if (!it.name) {
            menu->addSeparator()->setVisible(it.visible);
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(it.caption));
        action->setObjectName(it.name);
        action->setVisible(it.visible);
        ItemState& state = items_[it.name];
        state.action = action;
        state.rule = it.rule;
        state.wanted = it.enabled;
        if (it.handler) {
            connect(action, &QAction::triggered, this,
                    [this, action, h = it.handler] { Guarded(action, [this, h] { (this->*h)(); }); });
            state.available = true;
        } else {
            connect(action, &QAction::triggered, this,
                    [this, action, form = it.opens] { Guarded(action, [this, form] { OpenForm(form); }); });
            // An item whose form class is not registered stays disabled whatever its wanted flag
            // says.
            state.available = FindForm(it.opens) != nullptr;
        }
        // Holds item names only, not titles, in table order. CsokkentettMod walks this list to
        // switch every item off.
        order_.push_back(it.name);
        Apply(state);
    }
    // Items that reach their form through FormHiv are usable once it is built.
    items_.at("MNU_Torzsk_CegKival").available = FormHivAvailable(0);
    items_.at("MNU_Torzsk_DG").available = FormHivAvailable(1);
    items_.at("MNU_Szamf_Egyedi").available = FormHivAvailable(2);
    items_.at("MNU_Szamf_Csop").available = FormHivAvailable(3);
    items_.at("MNU_Szerviz_Ment").available = FormHivAvailable(4);
    // Each state is applied again, because the Apply calls above ran before these five available
    // flags changed.
    for (auto& [name, state] : items_) Apply(state);
    // F10 does what Alt pressed alone does: the bar takes the keys with its
    // first title marked, and Enter or the arrows open the menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName("MenuKey");
    // Sends the two event types a real Alt press produces, ShortcutOverride and KeyPress, then a
    // release with no modifiers. This is the sequence of Alt pressed and released alone, which the
    // menu bar answers by taking the keys.
    connect(f10, &QShortcut::activated, this, [this] {
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent pressed(type, Qt::Key_Alt, Qt::AltModifier);
            QCoreApplication::sendEvent(this, &pressed);
        }
        QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &released);
    });
}

// Panel2 takes all spare height above the Panel1 status line. Inside Panel2, Panel4 takes the
// spare height and Panel3 keeps a fixed 132 pixels.
void TFomenuForm::BuildPanels() {
    auto* central = new QWidget(this);
    central->setObjectName("FomenuClient");
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Panel2 fills the window: the picture above, the speed buttons below.
    Panel2 = new QWidget(central);
    Panel2->setObjectName("Panel2");
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(0);

    Panel4 = new QWidget(Panel2);
    Panel4->setObjectName("Panel4");
    // The white background fills the room beside the square picture, so its edges do not show.
    Panel4->setAutoFillBackground(true);
    QPalette white = Panel4->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel4->setPalette(white);
    // Image3 is in no layout. FormResize places it by hand, and scaled contents let it take any
    // side.
    Image3 = new QLabel(Panel4);
    Image3->setObjectName("Image3");
    Image3->setPixmap(MainPicture());
    Image3->setScaledContents(true);
    // Resize events of Panel4 and of Panel3 reach eventFilter, which calls FormResize.
    Panel4->installEventFilter(this);

    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName("Panel3");
    Panel3->setFixedHeight(132);
    // Pointers to the member fields let the loop fill BitBtn1 to BitBtn6 by index.
    QToolButton** buttons[6] = {&BitBtn1, &BitBtn2, &BitBtn3, &BitBtn4, &BitBtn5, &BitBtn6};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(Panel3);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        // The Tag, 1 to 6, is how BitBtnClick and EnableCompanyItems tell the buttons apart.
        b->setProperty("Tag", i + 1);
        b->setToolTip(QString::fromUtf8(kButtonHints[i]));
        b->setIcon(ButtonPicture(i + 1));
        b->setIconSize(QSize(64, 64));
        // Placed by hand: 100 pixels wide at 112-pixel steps from x 8, so button 6 sits at 568
        // until FormResize moves it.
        b->setGeometry(8 + 112 * i, 8, 100, 100);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, b] { Guarded(b, [this, b] { BitBtnClick(b); }); });
        // All six are enabled at design; a form not built yet keeps its button disabled.
        b->setEnabled(i == 5 || FormHivAvailable(i));
        *buttons[i] = b;
    }
    // Its visibility is the reduced-mode flag that IsReduced reads. CsokkentettMod shows it.
    Label16 = new QLabel(QStringLiteral("Csökkentett mód"), Panel3);
    Label16->setObjectName("Label16");
    Label16->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont bold = Label16->font();
    bold.setBold(true);
    Label16->setFont(bold);
    Label16->hide();
    Panel3->installEventFilter(this);

    panel2Layout->addWidget(Panel4, 1);
    panel2Layout->addWidget(Panel3);

    // Panel1: the company status line.
    Panel1 = new QWidget(central);
    Panel1->setObjectName("Panel1");
    Panel1->setAutoFillBackground(true);
    QPalette info = Panel1->palette();
    // The status line takes the palette's tooltip colours, so it follows the platform's colour
    // scheme.
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
    Panel1->setPalette(info);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(8, 4, 8, 4);
    // Builds one status-line label. Value labels are bold, caption labels keep the plain font.
    auto label = [this, status](const char* name, const QString& text, bool value) {
        auto* l = new QLabel(text, Panel1);
        l->setObjectName(name);
        if (value) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        status->addWidget(l);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Cég kódja :"), false);
    // Label2, Label4 and Label6 hold the company's code, name and short name. CompanyCode reads
    // Label2 back, so the chosen company is kept in this label.
    Label2 = label("Label2", QString(), true);
    status->addSpacing(24);
    Label3 = label("Label3", QStringLiteral("Cég neve :"), false);
    Label4 = label("Label4", QString(), true);
    status->addSpacing(24);
    Label5 = label("Label5", QStringLiteral("Cég rövid neve :"), false);
    Label6 = label("Label6", QString(), true);
    status->addStretch(1);

    outer->addWidget(Panel2, 1);
    outer->addWidget(Panel1);
    setCentralWidget(central);
}

void TFomenuForm::FormCreate() {
    // The start-up values are the constants of core/StartValues.
    setWindowTitle(Q(ProgramCim) + "     " + Q(KeszitoSor) + "     " + Q(VerzioSzoveg));
    // With these cleared, CompanyCode is empty until ShowCompany fills it.
    Label2->clear();
    Label4->clear();
    Label6->clear();
    const QString ev = Q(FeldolgozasiEv);
    // mid(2, 2) takes the last two digits of a four-digit year, which open the captions of the
    // four MNU_MAdo items below.
    const QString yy = ev.mid(2, 2);
    // These six items have empty captions in kItems. Each "&" here marks the access letter typed
    // in the open menu.
    Item("MNU_LIST_Ossz_BevalSeg")->setText("&Bevallás " + ev + ". segédlet");
    Item("MNU_LIST_Eseti_NYENYI")->setText("&NYENYI " + ev);
    Item("MNU_MAdo_MABosszesites")->setText(yy + "08&M összesítés");
    Item("MNU_MAdo_MABmod")->setText(yy + "08M mó&dosítás");
    Item("MNU_MAdo_MABOSZosszesites")->setText(yy + "08&A összesítés");
    Item("MNU_MAdo_MABOSZmod")->setText(yy + "08A módosí&tás");
}

// Returns nullptr for an unknown name rather than throwing. FormCreate calls through the result
// directly, so it relies on the names existing.
QAction* TFomenuForm::Item(const QString& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second.action;
}

// Reports the wanted flag, not the action's enabled state. An item that is wanted but unavailable
// still answers true, and an unknown name answers false.
bool TFomenuForm::ItemWanted(const QString& name) const {
    auto it = items_.find(name);
    return it != items_.end() && it->second.wanted;
}

// The only place in this code where an action's enabled state is set from the two flags.
void TFomenuForm::Apply(ItemState& item) { item.action->setEnabled(item.wanted && item.available); }

void TFomenuForm::SetWanted(const QString& name, bool enabled) {
    // Looked up with at(), so the name must be a title or item in items_. Separators cannot be
    // named here.
    ItemState& item = items_.at(name);
    item.wanted = enabled;
    Apply(item);
}

// The number is FormHiv's case. Cases 0, 2 and 3 open forms built in this file and are always
// true. Cases 1 and 4 depend on a registered form, and any other number is false.
bool TFomenuForm::FormHivAvailable(int number) const {
    switch (number) {
        case 0:
            return true;
        case 1:
            return FindForm("TTorzskezDolgozoForm") != nullptr;
        case 2:
        case 3:
            return true;
        case 4:
            return FindForm("TMentesZipForm") != nullptr;
        default:
            return false;
    }
}

// Shared by the speed buttons, which pass their tag minus one, and by the five menu handlers.
void TFomenuForm::FormHiv(int number) {
    switch (number) {
        case 0:
            SelectCompany();
            break;
        case 1:
            OpenForm("TTorzskezDolgozoForm");
            break;
        case 2:
        case 3: {
            // The form lives on the stack for the length of the modal run.
            TSzamfejtForm form;
            // Case 2, the Egyedi item, sets mode 0. Case 3, Csoportos, sets mode 1.
            form.SzamfejtBeallit(number == 2 ? 0 : 1);
            ui::ShowModal(form);
            break;
        }
        case 4:
            OpenForm("TMentesZipForm");
            break;
        default:
            break;
    }
}

void TFomenuForm::OpenForm(const char* formName) {
    const FormFactory* create = FindForm(formName);
    // An unregistered class name does nothing and shows nothing.
    if (!create) return;
    // The factory makes a fresh dialog on each call. The unique_ptr deletes it once the modal run
    // returns.
    std::unique_ptr<QDialog> form = (*create)();
    ui::ShowModal(*form);
}

void TFomenuForm::BitBtnClick(QToolButton* sender) {
    // Without a sender the tag is 0 and nothing happens. Tags 1 to 5 run FormHiv 0 to 4, and tag 6
    // closes the window.
    const int tag = sender ? sender->property("Tag").toInt() : 0;
    if (tag >= 1 && tag <= 5) {
        FormHiv(tag - 1);
    } else if (tag == 6) {
        close();
    }
}

void TFomenuForm::MNU_Torzsk_CegKivalClick() { FormHiv(0); }
void TFomenuForm::MNU_Torzsk_DGClick() { FormHiv(1); }
void TFomenuForm::MNU_Szamf_EgyediClick() { FormHiv(2); }
void TFomenuForm::MNU_Szamf_CsopClick() { FormHiv(3); }
void TFomenuForm::MNU_Szerviz_MentClick() { FormHiv(4); }
void TFomenuForm::MNU_Torzsk_KilepClick() { close(); }

// Passes whichever window has focus, so the manual is placed beside it.
void TFomenuForm::MNU_Segits_SugoClick() { Sugo(QApplication::activeWindow()); }

void TFomenuForm::Sugo(QWidget* from) {
    // One manual: a second call brings it forward where it was left.
    if (!help_) help_ = new TSugoForm();
    help_->Bring(from);
}

// The AbortError clause comes first, so it is tried before the std::exception clause. Exceptions
// of other types leave Guarded unhandled.
void TFomenuForm::Guarded(QObject* sender, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::AbortError&) {
        // A silent abort: nothing shown, nothing logged.
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(sender, e);
    }
}

void TFomenuForm::ApplicationEvents1Exception(QObject* sender, const std::exception& error) {
    // The sender's class name, such as QAction or QToolButton, is added to the log line after
    // "-->". It is empty when there is no sender.
    const std::string where = sender ? sender->metaObject()->className() : "";
    try {
        Naplozas(std::string(error.what()) + "-->" + where);
    } catch (...) {
        // The log cannot be written: the original error is still shown below.
    }
    // The box is shown whether or not the log line was written.
    ui::MessageBox(ui::ApplicationTitle(), QString::fromStdString(error.what()), ui::Icon::Error, ui::Ok);
}

void TFomenuForm::MNU_ProgNaplozClick() {
    QString note;
    // A cancelled query logs with an empty note, so the log line below is written either way.
    if (!ui::InputQuery(QStringLiteral("Adatbekérő"), QStringLiteral("Megjegyzés: "), note)) note.clear();
    Naplozas("Felhasználó által kért naplózás. " + note.toStdString());
}

void TFomenuForm::MNU_ProgParamClick() { ui::ShowMessage(QString::fromStdString(ProgramParameterek())); }

void TFomenuForm::CsokkentettMod() {
    // Reduced mode: the speed buttons are hidden, every item in order_ is switched off, and then a
    // short list of titles and items is switched back on.
    for (QToolButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) b->hide();
    for (const QString& name : order_) SetWanted(name, false);
    // Titles missing from this list, such as MNU_Szamf, keep their earlier wanted flag, so they
    // may still open with all their items disabled.
    for (const char* name : {"MNU_Torzsk", "MNU_Szerviz", "MNU_Segitseg", "MNU_Torzsk_Kilep",
                             "MNU_Szerviz_Ment", "MNU_Segits_Sugo", "MNU_ProgParam"})
        SetWanted(name, true);
    // Showing this label is what makes IsReduced answer true from here on.
    Label16->show();
}

// Uses isHidden, not isVisible, so the answer is right even before the window is first shown.
bool TFomenuForm::IsReduced() const { return !Label16->isHidden(); }

QString TFomenuForm::CompanyCode() const { return Label2->text(); }

void TFomenuForm::ShowCompany(const QString& code, const QString& name, const QString& shortName) {
    Label2->setText(code);
    Label4->setText(name);
    Label6->setText(shortName);
}

// Titles and items with a Fixed rule are left alone. All others, including the Adó and Havi adó
// titles, take Usable's answer for the company's tables.
void TFomenuForm::EnableCompanyItems(const CompanyTables& tables) {
    for (auto& [name, item] : items_) {
        if (item.rule == SwitchRule::Fixed) continue;
        item.wanted = Usable(item.rule, tables);
        Apply(item);
    }
    // Buttons 2 to 5 become their FormHiv numbers 1 to 4. Button 1 (choosing a company) and button
    // 6 (exit) keep their state.
    for (QToolButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        b->setEnabled(FormHivAvailable(b->property("Tag").toInt() - 1));
}

void TFomenuForm::DisableCompanyItems() {
    // Every non-Fixed title and item is switched off, including the titles Usable would otherwise
    // switch on.
    for (auto& [name, item] : items_) {
        if (item.rule == SwitchRule::Fixed) continue;
        item.wanted = false;
        Apply(item);
    }
    // Buttons 1 and 6 stay usable without a company.
    for (QToolButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(false);
}

bool TFomenuForm::eventFilter(QObject* watched, QEvent* event) {
    // Only observes resizes of the two panels. The event is always passed on to the base filter.
    if (event->type() == QEvent::Resize && (watched == Panel3 || watched == Panel4)) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TFomenuForm::FormResize() {
    Panel4->update();
    // The exit button keeps to the right edge once the panel is wide enough.
    const int width = Panel3->width();
    // The exit button moves right once the panel is wider than 676 pixels. At 800 it sits at 692,
    // and at 600 it keeps 568, beside button 5, which ends at 556. Since 676 minus 108 is 568, the
    // position does not jump at the threshold.
    BitBtn6->move(width > 676 ? width - 108 : 568, BitBtn6->y());
    Label16->setGeometry(0, 0, width, Panel3->height() - 4);
    // The picture is a square as high as the panel, at most 600 pixels, centred.
    const int side = std::min(Panel4->height(), 600);
    Image3->setGeometry((Panel4->width() - side) / 2, (Panel4->height() - side) / 2, side, side);
}

namespace {

// The tables the start-up opens once under their template or global names.
void OpenTemplatesOnce() {
    // Each of DM1's template and global tables goes through TestOpen. An exception from any of
    // them reaches FormShow's catch and switches the program to reduced mode.
    for (db::Table* table :
         {DM1->TableErtekkeszlet, DM1->TableNyugP, DM1->TableKifhely, DM1->TableMhely, DM1->TableDolgozo,
          DM1->TableJogcim, DM1->TableRJogcim, DM1->TableSzamfejt, DM1->TableCegek, DM1->TableNaptar,
          DM1->TableFokFel, DM1->TableFEOR, DM1->TableUtal, DM1->TableHozzatartozo})
        DM1->TestOpen(*table);
}

// Added to both start-up errors that switch to reduced mode.
const QString kReducedMode = QStringLiteral("A program csökkentett módban fog elindulni!");

// What the start-up says of a company it removed because its creation was
// cut short: which one, as far as its row told, how it was being made, and
// whether an error or the program's stopping cut it short.
QString FelbeszakadtCegSzoveg(const FelbeszakadtCeg& c) {
    // The name and tax number are added only when at least one of them is known. The tax number is
    // shown through the CG_ADOSZAM mask of the Cegek layout.
    QString ceg = QStringLiteral("A(z) %1 kódú cég").arg(Q(c.code));
    if (!c.name.empty() || !c.taxNumber.empty()) {
        const std::string mask = FindTableLayout("Cegek")->Field("CG_ADOSZAM")->mask;
        ceg += QStringLiteral(" (%1, adószám: %2)").arg(Q(c.name), Q(MaszkKitolt(mask, c.taxNumber)));
    }
    // "E" means carrying over last year's data, "D" means taking it over from another program, and
    // any other value means plain creation.
    const QString munka = c.openedAs == "E"   ? QStringLiteral("előző évi adatainak átvétele")
                          : c.openedAs == "D" ? QStringLiteral("átvétele a Dravik programból")
                                              : QStringLiteral("létrehozása");
    // hiba tells whether an error or the program's stopping cut the work short.
    const QString ok = c.hiba ? QStringLiteral(" hiba miatt") : QStringLiteral(" a program leállása miatt");
    return ceg + " " + munka + ok +
           QStringLiteral(" nem fejeződött be, ezért a cég törlésre került. Kérem, ismételje meg!");
}

}  // namespace

// A restore broken off by a killed or failed program is finished before any
// table opens, so the tables are the old set or the new one, never a mix. A
// restore still at work (another copy of the program) is left alone.
void TFomenuForm::VisszatoltesBefejezese() {
    try {
        // For each restore, each undeletable file gets its own message first, then one summary
        // follows.
        for (const InterruptedRestore& r : CompleteInterruptedRestore(AliasUtvonal(AktualisAlias))) {
            for (const std::string& name : r.undeletable)
                ui::ShowMessage(QStringLiteral("Nem törölhető: ") + QString::fromStdString(name));
            // The Information icon is shown only when the restore completed with nothing skipped.
            // Otherwise the Warning icon is shown.
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), QString::fromStdString(InterruptedRestoreText(r)),
                           r.completed && r.skipped.empty() ? ui::Icon::Information : ui::Icon::Warning,
                           ui::Ok);
        }
    } catch (const std::exception& e) {
        // An exception ends the whole loop with one error box, and the start-up goes on.
        ui::MessageBox(
            QStringLiteral("Üzenetkezelő"),
            QStringLiteral("Hiba történt a kicsomagoláskor!") + "\r" + QString::fromStdString(e.what()),
            ui::Icon::Error, ui::Ok);
    }
}

// A save over more tables than one connection commits at once, broken off by
// a killed program between its commits, is made whole or undone before any
// table opens, and the user is told which.
void TFomenuForm::FelbeszakadtMentesek() {
    try {
        for (const db::RecoveredTransaction& t : db::RecoverTransactions(AliasUtvonal(AktualisAlias))) {
            // When no description of the work was recorded, one is built from the table names. For
            // tables A and B it reads "A(z) A, B táblák mentése".
            std::string munka = t.work;
            if (munka.empty()) {
                munka = "A(z) ";
                for (size_t i = 0; i < t.tables.size(); ++i) munka += (i ? ", " : "") + t.tables[i];
                munka += " táblák mentése";
            }
            ui::MessageBox(
                QStringLiteral("Üzenetkezelő"),
                Q(munka) + (t.completed
                                ? QStringLiteral(" a program leállása előtt befejeződött.")
                                : QStringLiteral(" a program leállása miatt nem fejeződött be, ezért "
                                                 "visszavonásra került: a táblák a korábbi állapotukban "
                                                 "vannak. Kérem, ismételje meg!")),
                t.completed ? ui::Icon::Information : ui::Icon::Warning, ui::Ok);
        }
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                       QStringLiteral("Hiba történt a félbeszakadt mentés helyreállításakor!") + "\r" +
                           QString::fromStdString(e.what()),
                       ui::Icon::Error, ui::Ok);
    }
}

// Returns Ended when the window was closed, Reduced in reduced mode, and otherwise whether a
// company ended up chosen. The recoveries and leftover removal all run before the tables are
// prepared.
StartState TFomenuForm::FormShow() {
    // Shared tables: several workstations may work on one data folder.
    if (!LocalShareEllenoriz()) {
        // The setting is written and checked again. A second failure only warns, and the start-up
        // goes on.
        BdeKonfigBeallit("\\SYSTEM\\INIT\\;LOCAL SHARE", "TRUE");
        if (!LocalShareEllenoriz())
            ui::MessageBox(
                ui::ApplicationTitle(),
                QStringLiteral("A BDE CONFIGURATION\\SYSTEM\\INIT\\LOCAL SHARE paraméter értéke nem TRUE!") +
                    "\r\r" + QStringLiteral("Ezt az értéket manuálisan kell beállítani!"),
                ui::Icon::Warning, ui::Ok);
    }

    // A missing alias is created once and checked again. If it is still missing, the start-up ends
    // and the window closes.
    if (!db::Engine::IsAlias(AktualisAlias)) AliasLetrehoz(AktualisAlias, EvKonyvtar());
    if (!db::Engine::IsAlias(AktualisAlias)) {
        ui::ShowMessage(QStringLiteral("Nem létező Alias!"));
        close();
        return StartState::Ended;
    }
    // Last year's folder, when there is one, is where companies are carried over from.
    const std::string elozoEv = AdatKonyvtar() + "/" + std::to_string(std::stoi(FeldolgozasiEv) - 1);
    if (!db::Engine::IsAlias(ElozoEviAlias) && std::filesystem::is_directory(elozoEv))
        AliasLetrehoz(ElozoEviAlias, elozoEv);
    // Table1 is pointed at the alias before the recovery steps below run.
    DM1->Table1->DatabaseName = AktualisAlias;
    FelbeszakadtMentesek();
    VisszatoltesBefejezese();
    try {
        // Removes companies whose creation was cut short and reports each one. An exception shows
        // only its text, and the start-up goes on.
        for (const FelbeszakadtCeg& c : FelbeszakadtCegekTorlese())
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), FelbeszakadtCegSzoveg(c), ui::Icon::Warning,
                           ui::Ok);
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromStdString(e.what()));
    }

    // Files written together that a killed program left halfway land
    // whole or go back, whatever folder they were written into.
    try {
        for (const FelbeszakadtFajlIras& f : FelbeszakadtFajlIrasok())
            ui::MessageBox(QStringLiteral("Üzenetkezelő"), Q(f.szoveg),
                           f.befejezve ? ui::Icon::Information : ui::Icon::Warning, ui::Ok);
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenetkezelő"),
                       QStringLiteral("Hiba történt a félbeszakadt fájlírás helyreállításakor!") + "\r" +
                           QString::fromStdString(e.what()),
                       ui::Icon::Error, ui::Ok);
    }

    // What killed backups, table copies, file writes, PDF exports and
    // searches left, unless a live process (another workstation's) still
    // owns it.
    RemoveLeftovers(AliasUtvonal(AktualisAlias));
    RemoveAbandonedOutputs();
    os::RemoveAbandonedWrites(os::ConfigFolder(), {.ownFolder = true});
    RemoveAbandonedPdfSpill();
    RemoveAbandonedSearchFolders();

    try {
        // Any failure from here to the end of this block switches to reduced mode, but the
        // user-name check below still runs.
        DM1->SetDatabaseName(AktualisAlias);
        // A new machine gets its templates and global tables made here.
        PrepareYearFolder(AktualisAlias);
        AddNewerSheetFields(AktualisAlias, "MAB04");
        AddNewerSheetFields(AktualisAlias, "MAB12");
        // Each table with a newer key, and then each table layout's indexes, are brought up to
        // date under the current alias.
        for (const std::string& table : TablesWithNewerKeys()) AddNewerTableKey(AktualisAlias, table);
        for (const TableLayout& layout : TableLayouts()) AddTableIndexes(AktualisAlias, layout.name);
        OpenTemplatesOnce();
        AlapertekFeltolt();
        // No company's tables stay bound until a company is chosen below.
        DM1->ClearCompanyTableNames();
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenet"),
                       QStringLiteral("Hiba az adatállományban!") + "\r" + kReducedMode + "\r" + e.what(),
                       ui::Icon::Error, ui::Ok);
        CsokkentettMod();
    }

    // Checked in reduced mode too. Ended closes the window, and Failed turns on reduced mode if it
    // is not on already.
    switch (FelhasznaloNevEllenoriz()) {
        case UserName::Ended:
            close();
            return StartState::Ended;
        case UserName::Failed:
            CsokkentettMod();
            break;
        case UserName::Ok:
            break;
    }
    // Reduced mode stops before choosing a company, so the items keep the state CsokkentettMod
    // gave them.
    if (IsReduced()) return StartState::Reduced;

    db::Table& cegek = *DM1->TableCegek;
    cegek.Open();
    const int companies = cegek.RecordCount();
    // With no companies, the companies form is opened so one can be created. The table is then
    // reopened to count again, and exactly one new company is selected at once. Otherwise no
    // company is chosen.
    if (companies == 0) {
        OpenForm("TTorzskezCegekForm");
        cegek.Close();
        cegek.Open();
        if (cegek.RecordCount() == 1) {
            cegek.First();
            CegAtallas(cegek.FieldByName("CG_KOD").AsString());
        }
    } else if (companies == 1) {
        cegek.First();
        CegAtallas(cegek.FieldByName("CG_KOD").AsString());
    } else {
        // With several companies, the user picks one in the selection dialog.
        TCegKivalForm form;
        ui::ShowModal(form);
    }
    cegek.Close();
    // Read back from the status line's code label. A non-empty code means some step above showed a
    // company.
    return CompanyCode().isEmpty() ? StartState::NoCompany : StartState::CompanySelected;
}

TFomenuForm::UserName TFomenuForm::FelhasznaloNevEllenoriz() {
    // The template's value set, writable for the name; given back unnamed
    // and read-only, as the start-up left it.
    TableLoan loan;
    db::Table& ek = *DM1->TableErtekkeszlet;
    try {
        // Failing to borrow the table means Failed and reduced mode, not the end of the program.
        loan.Borrow(ek, {.access = LoanAccess::Writable, .tableName = "Ertekkeszlet"});
    } catch (const std::exception& e) {
        ui::MessageBox(QStringLiteral("Üzenet"),
                       QStringLiteral("Hiba az Ertekkeszlet-ben!") + "\r" + kReducedMode + "\r" + e.what(),
                       ui::Icon::Error, ui::Ok);
        return UserName::Failed;
    }
    UserName result = UserName::Ok;
    // Finds the user-name row by its type "0" and the parameter code. A missing row ends the
    // program.
    if (!ek.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", param::kUserName})) {
        ui::ShowMessage(QStringLiteral("Ertekkeszlet -ből hiányzik a felhsználó!"));
        result = UserName::Ended;
    } else if (QString::fromStdString(ek.FieldByName("EK_ERTEKCHAR").AsString()).trimmed().isEmpty()) {
        QString name;
        // Cancelling the query, or entering only blanks, ends the program.
        if (ui::InputQuery(QStringLiteral("Felhasználó"), QStringLiteral("Felhasználó neve :"), name) &&
            !name.trimmed().isEmpty()) {
            // Stored as typed, blanks and all.
            ek.Edit();
            ek.FieldByName("EK_ERTEKCHAR").SetAsString(name.toStdString());
            ek.Post();
        } else {
            result = UserName::Ended;
        }
    }
    return result;
}

void TFomenuForm::SelectCompany() {
    // Cegek stays open for the whole modal run of the selection dialog.
    db::Table& cegek = *DM1->TableCegek;
    cegek.Open();
    {
        TCegKivalForm form;
        ui::ShowModal(form);
    }
    cegek.Close();
}
