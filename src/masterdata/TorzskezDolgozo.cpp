/*
 * Maintains the employee register on DM1->TableDolgozo: a header holding the register number,
 * validity start and name sits above twelve tabbed pages, each built from one of the static
 * ControlRow tables. When a record is entered, it gets its defaults. Leaving an edit derives
 * dependent values: weekly hours, contribution boxes, data-supply codes, family allowance, the
 * leave total and the allowance dates. An edit saves through ValtozasMentese together with the
 * history table and the months it touches, which ErintettHonapok computes against the state
 * ElozoAllapotMent captured when the edit began. Buttons below the pages open look-ups, sheets and
 * dependants while browsing, and the functions outside the anonymous namespace name the form's
 * fields for other code.
 */
#include "masterdata/TorzskezDolgozo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>

#include "controls/DBControls.h"
#include "controls/DBDateEdits.h"
#include "controls/DBKinds.h"
#include "core/DataModule1.h"
#include "core/FormTables.h"
#include "core/ListLayout.h"
#include "core/StartValues.h"
#include "core/SzamfejtettHonapok.h"
#include "core/TableLayouts.h"
#include "core/helpers/TypedDate.h"
#include "masterdata/DolgozoMezok.h"
#include "masterdata/List_EgysMunkugyNyilvQR.h"
#include "masterdata/List_NyilvTartVetQR.h"
#include "masterdata/List_TorzsDolgozo.h"
#include "masterdata/List_Torzslap.h"
#include "masterdata/TblSearch.h"
#include "masterdata/TorzskezDolgozoHozzatartozo.h"
#include "platform/db/Query.h"
#include "platform/os/Clock.h"
#include "platform/os/DayNumber.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/Text.h"
#include "platform/ui/ControlKinds.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TabRows.h"
#include "platform/ui/WindowSize.h"

namespace {

using F = TTorzskezDolgozoForm;
using ui::Label;

// Enter in a field of tag n (1 to 12) brings tab n to the front; tag 13 ends
// the record.
// clang-format off
const ui::ControlRow<F> kHead[] = {
//   member              kind                        name                    caption or field        cell      tag
    {&F::DG_TORZSSZAM,   DBEdit,                     "DG_TORZSSZAM",         "DG_TORZSSZAM",         {0, 1}},
    {&F::DG_ERVENYKEZD,  DBDateEdit,                 "DG_ERVENYKEZD",        "DG_ERVENYKEZD",        {0, 4}},
    {&F::DG_NEV,         DBEdit,                     "DG_NEV",               "DG_NEV",               {1, 1, 1, 4}, 1},
    {&F::PageControl1,   ui::PageControl,            "PageControl1",         "",                     {2, 0, 1, 6}},
    {&F::TabSheet1,      ui::TabPage,                "TabSheet1",            "Személyi adatok"},
    {&F::TabSheet2,      ui::TabPage,                "TabSheet2",            "Munkaszerződési adatok"},
    {&F::TabSheet3,      ui::TabPage,                "TabSheet3",            "Kötelezettségek"},
    {&F::TabSheet4,      ui::TabPage,                "TabSheet4",            "Elérhetőség"},
    {&F::TabSheet5,      ui::TabPage,                "TabSheet5",            "Bérezés"},
    {&F::TabSheet6,      ui::TabPage,                "TabSheet6",            "Bérfeladás"},
    {&F::TabSheet7,      ui::TabPage,                "TabSheet7",            "Szabadság keret"},
    {&F::TabSheet8,      ui::TabPage,                "TabSheet8",            "Tagságok"},
    {&F::TabSheet9,      ui::TabPage,                "TabSheet9",            "Nyilatkozatok"},
    {&F::TabSheet10,     ui::TabPage,                "TabSheet10",           "Kedvezmények"},
    {&F::TabSheet11,     ui::TabPage,                "TabSheet11",           "SZHA kedv."},
    {&F::TabSheet12,     ui::TabPage,                "TabSheet12",           "Kilépés"},
};

// First page (tab index 0). Cells are {row, column}: the edits sit in columns 1 and 4, with name
// labels in columns 2 and 5 beside coded edits. The last row's tag 2 sends Enter to the second
// tab. Rows with an empty member get no member pointer; the code finds the ones it needs by object
// name.
const ui::ControlRow<F> kSzemelyi[] = {
    {&F::DG_BELEPDAT,    DBDateEdit,                 "DG_BELEPDAT",          "DG_BELEPDAT",          {0, 1}},
    {&F::DG_ADOAZ,       DBEdit,                     "DG_ADOAZ",             "DG_ADOAZ",             {1, 1}},
    {&F::DG_TAJSZ,       DBEdit,                     "DG_TAJSZ",             "DG_TAJSZ",             {2, 1}},
    {&F::DG_UTLEVELSZ,   DBEdit,                     "DG_UTLEVELSZ",         "DG_UTLEVELSZ",         {3, 1}},
    {{},                 DBEdit.Coded("N"),          "DG_NEM",               "DG_NEM",               {4, 1}},
    {{},                 ui::Label,                  "LabelDG_NEM",          "",                     {4, 2}},
    {{},                 DBEdit,                     "DG_LEANYKNEV",         "DG_LEANYKNEV",         {5, 1}},
    {{},                 DBEdit,                     "DG_ANYJANEV",          "DG_ANYJANEV",          {6, 1}},
    {{},                 DBEdit,                     "DG_SZULHELY",          "DG_SZULHELY",          {7, 1}},
    {&F::DG_SZULDAT,     DBDateEdit,                 "DG_SZULDAT",           "DG_SZULDAT",           {8, 1}},
    {&F::DG_MHKOD,       DBEdit,                     "DG_MHKOD",             "DG_MHKOD",             {9, 1}},
    {{},                 ui::Label,                  "LabelDG_MHKOD",        "",                     {9, 2}},
    {{},                 DBEdit,                     "DG_TITULUS",           "DG_TITULUS",           {0, 4}},
    {{},                 DBEdit,                     "DG_ALLAMP",            "DG_ALLAMP",            {1, 4}},
    {&F::DG_NYUGDIJAS,   DBCheckBox,                 "DG_NYUGDIJAS",         "DG_NYUGDIJAS",         {2, 4}},
    {{},                 DBEdit.Hidden(),            "DG_EADOTERH",          "DG_EADOTERH",          {3, 4}},
    {&F::DG_NYUGTORZSSZ, DBEdit,                     "DG_NYUGTORZSSZ",       "DG_NYUGTORZSSZ",       {4, 4}},
    {{},                 DBCheckBox,                 "DG_JOGIALL",           "DG_JOGIALL",           {5, 4}},
    {{},                 DBEdit,                     "DG_OSTERMIGSZAM",      "DG_OSTERMIGSZAM",      {6, 4}},
    {{},                 DBEdit,                     "DG_CSALGAZDNYILVSZAM", "DG_CSALGAZDNYILVSZAM", {7, 4}},
    {{},                 DBEdit,                     "DG_MEZGAZDTERMSZAM",   "DG_MEZGAZDTERMSZAM",   {8, 4}, 2},
};

// The FEOR code's name label is copied into DG_MUNKAKOR by Frissit, and leaving DG_ALKMIN sets
// hours, contribution boxes and data-supply codes (DBEditExit). Tag 3 on the last row sends Enter
// to the third tab.
const ui::ControlRow<F> kMunkaszerzodes[] = {
    {&F::DG_FEOR,        DBEdit,                     "DG_FEOR",              "DG_FEOR",              {0, 1}},
    {{},                 ui::Label,                  "LabelDG_FEOR",         "",                     {0, 2}},
    {&F::DG_MUNKAKOR,    DBEdit,                     "DG_MUNKAKOR",          "DG_MUNKAKOR",          {1, 1, 1, 2}},
    {&F::DG_BERFORM,     DBEdit.Coded("1"),          "DG_BERFORM",           "DG_BERFORM",           {2, 1}},
    {{},                 ui::Label,                  "LabelDG_BERFORM",      "",                     {2, 2}},
    {&F::DG_ALKMIN,      DBEdit.Coded("2"),          "DG_ALKMIN",            "DG_ALKMIN",            {3, 1}},
    {{},                 ui::Label,                  "LabelDG_ALKMIN",       "",                     {3, 2}},
    {&F::DG_ALAPBER,     DBEdit,                     "DG_ALAPBER",           "DG_ALAPBER",           {4, 1}},
    {&F::DG_NAPIKOTORA,  DBEdit,                     "DG_NAPIKOTORA",        "DG_NAPIKOTORA",        {5, 1}},
    {&F::DG_HETIKOTORA,  DBEdit,                     "DG_HETIKOTORA",        "DG_HETIKOTORA",        {6, 1}},
    {{},                 DBDateEdit,                 "DG_MUNKAIDOKERKEZD",   "DG_MUNKAIDOKERKEZD",   {0, 4}},
    {&F::DG_MUNKAIDOKERHO, DBEdit,                     "DG_MUNKAIDOKERHO",     "DG_MUNKAIDOKERHO",     {1, 4}},
    {&F::DG_MUNKAREND,   DBEdit.Coded("S"),          "DG_MUNKAREND",         "DG_MUNKAREND",         {2, 4}},
    {{},                 ui::Label,                  "LabelDG_MUNKAREND",    "",                     {2, 5}},
    {{},                 DBEdit,                     "DG_KORKEDVMKORKOD",    "DG_KORKEDVMKORKOD",    {3, 4}},
    {{},                 DBDateEdit,                 "DG_KORKEDVMKORTOL",    "DG_KORKEDVMKORTOL",    {4, 4}},
    {{},                 DBDateEdit,                 "DG_KORKEDVMKORIG",     "DG_KORKEDVMKORIG",     {5, 4}},
    {{},                 DBEdit,                     "DG_BESOROL",           "DG_BESOROL",           {6, 4}, 3},
};

// The first rows hold the boxes in kJarulekok, which JarulekAlapertek and NyugdijasModositas
// write. Hidden rows are built but not shown: DolgozoMezoje refuses them, and DolgozoKodoltMezok
// names them without a tab.
const ui::ControlRow<F> kKotelezettsegek[] = {
    {&F::DG_NYUGJAR,     DBCheckBox,                 "DG_NYUGJAR",           "DG_NYUGJAR",           {0, 1}},
    {{},                 DBCheckBox,                 "DG_EGBIZJARTERM",      "DG_EGBIZJARTERM",      {1, 1}},
    {{},                 DBCheckBox,                 "DG_EGBIZJARPENZ",      "DG_EGBIZJARPENZ",      {2, 1}},
    {{},                 DBCheckBox,                 "DG_ERDEKTAGD",         "DG_ERDEKTAGD",         {3, 1}},
    {{},                 DBCheckBox,                 "DG_MPJDOLG",           "DG_MPJDOLG",           {4, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_VALLALKJAR",        "DG_VALLALKJAR",        {5, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_EHOTETELES",        "DG_EHOTETELES",        {6, 1}},
    {{},                 DBCheckBox,                 "DG_SZHA",              "DG_SZHA",              {7, 1}},
    {{},                 DBCheckBox,                 "DG_BALJAR",            "DG_BALJAR",            {8, 1}},
    {{},                 DBEdit.Coded("U"),          "DG_GYEDGYESMELLETTI",  "DG_GYEDGYESMELLETTI",  {0, 4}},
    {{},                 ui::Label,                  "LabelDG_GYEDGYESMELLETTI", "",                     {0, 5}},
    {{},                 DBEdit.Coded("G"),          "DG_ALKMINADATSZ",      "DG_ALKMINADATSZ",      {1, 4}},
    {{},                 ui::Label,                  "LabelDG_ALKMINADATSZ", "",                     {1, 5}},
    {{},                 DBEdit,                     "DG_FOGLJELL",          "DG_FOGLJELL",          {2, 4}},
    {{},                 DBEdit.Coded("H"),          "DG_NYUGALKMIN2",       "DG_NYUGALKMIN2",       {3, 4}},
    {{},                 ui::Label,                  "LabelDG_NYUGALKMIN2",  "",                     {3, 5}},
    {{},                 DBEdit,                     "DG_JSORSZADATSZ",      "DG_JSORSZADATSZ",      {4, 4}},
    {{},                 DBEdit.Coded("L"),          "DG_NYENYIJOGVKOD",     "DG_NYENYIJOGVKOD",     {5, 4}},
    {{},                 ui::Label,                  "LabelDG_NYENYIJOGVKOD", "",                     {5, 5}},
    {{},                 DBDateEdit,                 "DG_SZOCSZOVTAGSKEZD",  "DG_SZOCSZOVTAGSKEZD",  {6, 4}},
    {{},                 DBEdit,                     "DG_VALLALKMINBER",     "DG_VALLALKMINBER",     {7, 4}, 4},
};

// Address and phone; tag 5 on the phone number sends Enter to the fifth tab.
const ui::ControlRow<F> kElerhetoseg[] = {
    {&F::DG_VAROS,       DBEdit,                     "DG_VAROS",             "DG_VAROS",             {0, 1}},
    {{},                 DBEdit,                     "DG_KOZTER",            "DG_KOZTER",            {1, 1}},
    {{},                 DBEdit,                     "DG_KOZTERJEL",         "DG_KOZTERJEL",         {2, 1}},
    {{},                 DBEdit,                     "DG_HAZSZ",             "DG_HAZSZ",             {3, 1}},
    {{},                 DBEdit,                     "DG_EPULET",            "DG_EPULET",            {4, 1}},
    {{},                 DBEdit,                     "DG_LEPCSOHAZ",         "DG_LEPCSOHAZ",         {5, 1}},
    {{},                 DBEdit,                     "DG_EMELET",            "DG_EMELET",            {0, 4}},
    {{},                 DBEdit,                     "DG_AJTO",              "DG_AJTO",              {1, 4}},
    {{},                 DBEdit,                     "DG_HRSZ",              "DG_HRSZ",              {2, 4}},
    {{},                 DBEdit,                     "DG_IRSZ",              "DG_IRSZ",              {3, 4}},
    {{},                 DBEdit,                     "DG_KULFIRSZ",          "DG_KULFIRSZ",          {4, 4}},
    {{},                 DBEdit,                     "DG_TELSZ",             "DG_TELSZ",             {5, 4}, 5},
};

// Two fields only; the second carries tag 6.
const ui::ControlRow<F> kBerezes[] = {
    {&F::DG_NAPIATL,     DBEdit,                     "DG_NAPIATL",           "DG_NAPIATL",           {0, 1}},
    {{},                 DBEdit,                     "DG_TAVDIJKORR",        "DG_TAVDIJKORR",        {1, 1}, 6},
};

// Tag 7 on DG_GYUJTO sends Enter to the seventh tab.
const ui::ControlRow<F> kBerfeladas[] = {
    {&F::DG_MUNKSZAM,    DBEdit,                     "DG_MUNKSZAM",          "DG_MUNKSZAM",          {0, 1}},
    {{},                 DBEdit,                     "DG_GYUJTO",            "DG_GYUJTO",            {1, 1}, 7},
};

// DG_SZABKER is written by SzabadsagExit as the sum of the three rows above it, and DG_EVISZAB by
// SzabadsagSzam for a new record.
const ui::ControlRow<F> kSzabadsag[] = {
    {&F::DG_ELOSZAB,     DBEdit,                     "DG_ELOSZAB",           "DG_ELOSZAB",           {0, 1}},
    {&F::DG_EVISZAB,     DBEdit,                     "DG_EVISZAB",           "DG_EVISZAB",           {1, 1}},
    {&F::DG_POTSZAB,     DBEdit,                     "DG_POTSZAB",           "DG_POTSZAB",           {2, 1}},
    {{},                 DBEdit,                     "DG_SZABKER",           "DG_SZABKER",           {3, 1}},
    {{},                 DBEdit,                     "DG_BETEGSZABKER",      "DG_BETEGSZABKER",      {4, 1}, 8},
};

// Both fund codes are checked against TableNyugP by AddSqlRecordCode in the constructor. The two
// hidden supplement fields are held to a sum of at most 2 in DBEditExit2.
const ui::ControlRow<F> kTagsagok[] = {
    {&F::DG_MNYP,        DBEdit,                     "DG_MNYP",              "DG_MNYP",              {0, 1}},
    {{},                 ui::Label,                  "LabelDG_MNYP",         "",                     {0, 2}},
    {&F::DG_MNYPDOLKIEG, DBEdit.Hidden(),            "DG_MNYPDOLKIEG",       "DG_MNYPDOLKIEG",       {1, 1}},
    {&F::DG_MNYPVALKIEG, DBEdit.Hidden(),            "DG_MNYPVALKIEG",       "DG_MNYPVALKIEG",       {2, 1}},
    {{},                 DBEdit,                     "DG_MNYPAZON",          "DG_MNYPAZON",          {3, 1}},
    {{},                 DBDateEdit,                 "DG_MNYPBEDAT",         "DG_MNYPBEDAT",         {4, 1}},
    {&F::DG_ELOZOMNYP,   DBEdit,                     "DG_ELOZOMNYP",         "DG_ELOZOMNYP",         {5, 1}},
    {{},                 DBDateEdit,                 "DG_ELOZOMNYPBEDAT",    "DG_ELOZOMNYPBEDAT",    {6, 1}},
    {{},                 DBDateEdit,                 "DG_ELOZOMNYPKIDAT",    "DG_ELOZOMNYPKIDAT",    {7, 1}},
    {{},                 DBEdit.Coded("K"),          "DG_MNYPFORGKOD",       "DG_MNYPFORGKOD",       {0, 4}},
    {{},                 ui::Label,                  "LabelDG_MNYPFORGKOD",  "",                     {0, 5}},
    {{},                 DBEdit.Coded("L"),          "DG_MNYPJOGVKOD",       "DG_MNYPJOGVKOD",       {1, 4}},
    {{},                 ui::Label,                  "LabelDG_MNYPJOGVKOD",  "",                     {1, 5}},
    {{},                 DBEdit.Coded("8"),          "DG_TAJKIEGKOD",        "DG_TAJKIEGKOD",        {2, 4}},
    {{},                 ui::Label,                  "LabelDG_TAJKIEGKOD",   "",                     {2, 5}},
    {{},                 DBEdit,                     "DG_ERDKEPV",           "DG_ERDKEPV",           {3, 4}},
    {{},                 DBEdit,                     "DG_ONKEPTTAGS",        "DG_ONKEPTTAGS",        {4, 4}},
    {{},                 DBEdit,                     "DG_ONKPTTAGS",         "DG_ONKPTTAGS",         {5, 4}, 9},
};

// DG_KTGKULF and DG_EKHOERTHAT accept only blank or a whole 1 to 3 (DBEditExit2); tag 10 sits on
// the last row.
const ui::ControlRow<F> kNyilatkozatok[] = {
    {&F::DG_KTGHANYAD,   DBEdit,                     "DG_KTGHANYAD",         "DG_KTGHANYAD",         {0, 1}},
    {&F::DG_KTGKULF,     DBEdit,                     "DG_KTGKULF",           "DG_KTGKULF",           {1, 1}},
    {{},                 DBEdit,                     "DG_KTGNYIL",           "DG_KTGNYIL",           {2, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_MUNKADOIJAR",       "DG_MUNKADOIJAR",       {3, 1}},
    {{},                 DBCheckBox,                 "DG_EVA",               "DG_EVA",               {4, 1}},
    {{},                 DBEdit.Hidden(),            "DG_JARALAP",           "DG_JARALAP",           {5, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_KEZDOEV",           "DG_KEZDOEV",           {6, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_KULONADO",          "DG_KULONADO",          {7, 1}},
    {{},                 DBCheckBox.Hidden(),        "DG_VKMEGOSZT",         "DG_VKMEGOSZT",         {8, 1}},
    {{},                 DBCheckBox,                 "DG_OKPKIEG1",          "DG_OKPKIEG1",          {9, 1}},
    {{},                 DBEdit,                     "DG_PIACIERT",          "DG_PIACIERT",          {10, 1}},
    {{},                 DBEdit,                     "DG_TARSASZ",           "DG_TARSASZ",           {0, 4}},
    {{},                 DBEdit,                     "DG_TARSNEV",           "DG_TARSNEV",           {1, 4}},
    {{},                 DBEdit.Hidden(),            "DG_KEDVJAR",           "DG_KEDVJAR",           {2, 4}},
    {{},                 DBEdit.Hidden(),            "DG_MASJOV",            "DG_MASJOV",            {3, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_MADOMEGALL",        "DG_MADOMEGALL",        {4, 4}},
    {{},                 DBEdit.Coded("T").Hidden(), "DG_KORHATELOTTELLAT",  "DG_KORHATELOTTELLAT",  {5, 4}},
    {{},                 ui::Label,                  "LabelDG_KORHATELOTTELLAT", "",                     {5, 5}},
    {{},                 DBCheckBox,                 "DG_SZHALEV",           "DG_SZHALEV",           {6, 4}},
    {&F::DG_EKHOERTHAT,  DBEdit,                     "DG_EKHOERTHAT",        "DG_EKHOERTHAT",        {7, 4}},
    {{},                 DBCheckBox,                 "DG_EKHOVALTELJ",       "DG_EKHOVALTELJ",       {8, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_TV1",               "DG_TV1",               {9, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_TV2",               "DG_TV2",               {10, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_TV3",               "DG_TV3",               {11, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_TV4",               "DG_TV4",               {12, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_TV5",               "DG_TV5",               {13, 4}},
    {{},                 DBEdit,                     "DG_MEGJEGYZES",        "DG_MEGJEGYZES",        {14, 4}, 10},
};

// DG_CSALKEDVSZAM is disabled because DBEditExit2 alone writes it from CsalkedvSzam. AdozasModja
// is a plain unbound edit, so the bound-only walks of DolgozoMezoje and DolgozoKodoltMezok skip
// it. Two rows carry tag 11.
const ui::ControlRow<F> kKedvezmenyek[] = {
    {&F::DG_GYERMSZAM,   DBEdit,                     "DG_GYERMSZAM",         "DG_GYERMSZAM",         {0, 1}},
    {&F::DG_BESZAMGYERM, DBEdit,                     "DG_BESZAMGYERM",       "DG_BESZAMGYERM",       {1, 1}},
    {{},                 DBEdit,                     "DG_CSALKEDV",          "DG_CSALKEDV",          {2, 1}},
    {{},                 DBEdit.Disabled(),          "DG_CSALKEDVSZAM",      "DG_CSALKEDVSZAM",      {3, 1}},
    {{},                 DBCheckBox,                 "DG_CSJARKEDVERV",      "DG_CSJARKEDVERV",      {4, 1}},
    {&F::DG_ELSOHAZASOSSZ, DBEdit,                     "DG_ELSOHAZASOSSZ",     "DG_ELSOHAZASOSSZ",     {5, 1}},
    {{},                 DBDateEdit,                 "DG_ELSOHAZASVEGE",     "DG_ELSOHAZASVEGE",     {6, 1}},
    {{},                 DBCheckBox,                 "DG_FOGYKEDV",          "DG_FOGYKEDV",          {0, 4}},
    {{},                 DBDateEdit,                 "DG_FOGYKEZD",          "DG_FOGYKEZD",          {1, 4}},
    {{},                 DBDateEdit,                 "DG_FOGYVEG",           "DG_FOGYVEG",           {2, 4}},
    {{},                 DBCheckBox.Hidden(),        "DG_ADOJVI",            "DG_ADOJVI",            {3, 4}},
    {{},                 ui::Label.Hidden(),         "LabelAdozasModja",     "Adózás módja (F2) :",  {7, 3}},
    {&F::AdozasModja,    ui::Edit.Coded("M").Hidden(), "AdozasModja",        "",                     {7, 4}, 11},
    {{},                 DBCheckBox.Hidden(),        "DG_KIEGADOJVI",        "DG_KIEGADOJVI",        {4, 4}},
    {{},                 DBCheckBox,                 "DG_JOVNYIL",           "DG_JOVNYIL",           {5, 4}, 11},
};

// Leaving DG_SZHAKEDVKEZD fills the change and end dates from kSzhaKedvEvek for the listed codes
// (DatumKovetkezmenyei).
const ui::ControlRow<F> kSzhaKedv[] = {
    {&F::DG_SZHAKEDVKOD, DBEdit.Coded("9"),          "DG_SZHAKEDVKOD",       "DG_SZHAKEDVKOD",       {0, 1}},
    {{},                 ui::Label,                  "LabelDG_SZHAKEDVKOD",  "",                     {0, 2}},
    {&F::DG_SZHAKEDVKEZD, DBDateEdit,                 "DG_SZHAKEDVKEZD",      "DG_SZHAKEDVKEZD",      {1, 1}},
    {{},                 DBDateEdit,                 "DG_SZHAKEDVVALT",      "DG_SZHAKEDVVALT",      {2, 1}},
    {{},                 DBEdit.Hidden(),            "DG_SZHAKEDVMAX",       "DG_SZHAKEDVMAX",       {3, 1}},
    {{},                 DBDateEdit,                 "DG_SZHAKEDVVEG",       "DG_SZHAKEDVVEG",       {4, 1}, 12},
};

// Tag 13 on the last row is m.saveTag, so Enter there ends the record rather than changing tabs.
const ui::ControlRow<F> kKilepes[] = {
    {&F::DG_KILEPDAT,    DBDateEdit,                 "DG_KILEPDAT",          "DG_KILEPDAT",          {0, 1}},
    {{},                 DBEdit,                     "DG_MEGSZMOD",          "DG_MEGSZMOD",          {1, 1}},
    {{},                 DBEdit,                     "DG_ATLAGKER",          "DG_ATLAGKER",          {2, 1}},
    {{},                 DBDateEdit,                 "DG_ATLAGKEZD",         "DG_ATLAGKEZD",         {3, 1}},
    {{},                 DBEdit,                     "DG_ATLAGHONAP",        "DG_ATLAGHONAP",        {4, 1}},
    {{},                 DBEdit,                     "DG_UTMUNKAKOR",        "DG_UTMUNKAKOR",        {5, 1}},
    {{},                 DBEdit,                     "DG_VEGKIHOTV",         "DG_VEGKIHOTV",         {0, 4}},
    {{},                 DBEdit.Hidden(),            "DG_VEGKIHOTVFEL",      "DG_VEGKIHOTVFEL",      {1, 4}},
    {{},                 DBDateEdit,                 "DG_FELMIDOKEZD",       "DG_FELMIDOKEZD",       {2, 4}},
    {{},                 DBDateEdit,                 "DG_FELMIDOVEG",        "DG_FELMIDOVEG",        {3, 4}},
    {{},                 DBDateEdit,                 "DG_VEGKIKEZD",         "DG_VEGKIKEZD",         {4, 4}},
    {{},                 DBDateEdit,                 "DG_VEGKIVEG",          "DG_VEGKIVEG",          {5, 4}},
    {{},                 DBDateEdit,                 "DG_UTMUNKNAP",         "DG_UTMUNKNAP",         {6, 4}, 13},
};
// clang-format on

// The pages' tables in the order of their tabs in kHead.
const std::span<const ui::ControlRow<F>> kLapok[] = {
    kSzemelyi,  kMunkaszerzodes, kKotelezettsegek, kElerhetoseg,  kBerezes,  kBerfeladas,
    kSzabadsag, kTagsagok,       kNyilatkozatok,   kKedvezmenyek, kSzhaKedv, kKilepes,
};

// Flags of a new record that start as "I"; every other starts as "N".
bool IgenAlapertek(const QString& field) { return field == "DG_SZHALEV" || field == "DG_CSJARKEDVERV"; }

// The contribution boxes of a new record, set once its employment kind is
// known: left "N", they would give a payroll without them.
const char* const kJarulekok[] = {"DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG",
                                  "DG_SZHA"};
// Index of "DG_SZHA" in kJarulekok; it must follow that array's order, where the fifth element is
// DG_SZHA.
constexpr size_t kSzhaJarulek = 4;

// The boxes a kind ticks by the 2019 rules. The insured relations, the
// employments ("1", "2", "5") and the sole traders ("6" to "8"), pay every
// one. Another relation ("9", a commission contract) is insured only above an
// income limit, so its insurance is left to the user; but its payer owes the
// social contribution tax on the income part of the fee whether or not the
// person is insured. A working pensioner pays no contribution and his payer
// no social contribution tax.
std::array<bool, std::size(kJarulekok)> JarulekokAlapertek(const QString& alkmin, bool nyugdijas) {
    // Matched exactly by QStringList::contains, so the caller passes a trimmed kind.
    static const QStringList kBiztositott = {"1", "2", "5", "6", "7", "8"};
    // Value-initialised to all false: a pensioner and every kind not listed get all five boxes
    // "N". For example, kind "9" of a non-pensioner gives only index 4 (DG_SZHA) true, and kind
    // "3" gives none.
    std::array<bool, std::size(kJarulekok)> igen{};
    if (nyugdijas) return igen;
    if (kBiztositott.contains(alkmin)) igen.fill(true);
    if (alkmin == "9") igen[kSzhaJarulek] = true;
    return igen;
}

// The data-supply codes an employment kind decides, by the 2019 coding of
// the monthly declaration and the pension insurance records alike: an
// employment is "20", a member working in his partnership (the
// entrepreneur's kind) "30". A sole trader is not on the monthly
// declaration (his own return has the company's code), and the other kinds'
// code depends on more than the kind: those are left to the user.
struct AdatszKod {
    // Employment kind as stored in DG_ALKMIN.
    const char* alkmin;
    // Code written into both fields of kAdatszMezok.
    const char* kod;
};
// Linear table searched by AdatszKodja; kind "6" maps to "30" only when the company is not a sole
// trader.
constexpr AdatszKod kAdatszKodok[] = {{"1", "20"}, {"2", "20"}, {"5", "20"}, {"6", "30"}};
// Both fields get the same derived code; AdatszAlapertek guards each separately, so a hand-typed
// value in one does not block the other.
const char* const kAdatszMezok[] = {"DG_ALKMINADATSZ", "DG_NYENYIJOGVKOD"};
// A working pensioner is taken as one in his own right, as his contributions
// are (he is not insured from 2019); a widow's pensioner is chosen by hand.
const char* const kNyugdijasKod = "7";

// True when the current company's row (CegKod()) in the register has a non-blank CG_EVADOAZ; a
// missing row gives false. It runs its own query on AktualisAlias rather than moving
// DM1->TableCegek.
bool EgyeniVallalkozoCeg() {
    db::Query q;
    q.DatabaseName = AktualisAlias;
    q.SetSQL("SELECT CG_EVADOAZ FROM " + db::SqlName(DM1->TableCegek->TableName) + " WHERE CG_KOD = :kod");
    // The code goes in as a bound parameter, not spliced into the SQL text.
    q.ParamByName("kod").SetAsString(CegKod());
    q.Open();
    // Eof is tested first, so a company missing from the register reads as not a sole trader.
    return !q.Eof() && !os::TrimWhitespace(q.FieldByName("CG_EVADOAZ").AsString()).empty();
}

// The first row of kAdatszKodok whose kind matches decides. A kind missing from the table, or kind
// "6" at a sole-trader company, gives an empty string, which AdatszAlapertek treats as clearing
// the code it set before.
QString AdatszKodja(const QString& alkmin) {
    for (const AdatszKod& k : kAdatszKodok)
        if (alkmin == k.alkmin) {
            // Only kind "6" queries the company register; the other kinds return their code at
            // once.
            if (alkmin == "6" && EgyeniVallalkozoCeg()) return {};
            return k.kod;
        }
    return {};
}

// The leave days from the age reached: 20 below 25, then a day more at each step.
struct KorSzabadsag {
    // Minimum age reached and the leave days it gives.
    int age, days;
};
// Sorted by falling age, so SzabadsagNapok takes the first row the age reaches. For example, age
// 40 fails 45, 43 and 41, then meets 39 and gives 27.
constexpr KorSzabadsag kKorSzabadsag[] = {{45, 30}, {43, 29}, {41, 28}, {39, 27}, {37, 26},
                                          {35, 25}, {33, 24}, {31, 23}, {28, 22}, {25, 21}};

// The derived change and end dates of the social contribution tax allowance
// codes, in years after the start.
struct SzhaKedvEvek {
    // The allowance code as stored in DG_SZHAKEDVKOD, compared after trimming.
    const char* code;
    // Years added to the start for DG_SZHAKEDVVALT and DG_SZHAKEDVVEG respectively.
    int valtas, vege;
};
// For example, code "21" starting in year Y on a given day gives a change date on the same day in
// Y+3 and an end in Y+5; a code not listed gets no derived dates.
constexpr SzhaKedvEvek kSzhaKedvEvek[] = {{"06", 2, 3}, {"09", 2, 3}, {"10", 2, 3},
                                          {"11", 2, 3}, {"20", 2, 3}, {"21", 3, 5}};

// Any digit anywhere counts. RogzitesMehetVizs uses it so that an entry-date text made only of
// blanks and separators does not pass.
bool HasDigit(const QString& text) {
    for (QChar c : text)
        if (c.isDigit()) return true;
    return false;
}

// The side views' columns: field and title; a title left out is the
// field's caption on the form without "(F2)" and the closing colon.
struct KeresoOszlop {
    // Field name in TableDolgozo, TableSzamfejt or TableDolgRegi, depending on the view.
    const char* field;
    // Null means the title comes from CaptionTitle, which reads the Dolgozo layout, so it is left
    // null only for fields of that layout.
    const char* title = nullptr;
};

// F3: the employees.
const KeresoOszlop kDolgozoOszlopok[] = {
    {"DG_TORZSSZAM", "Törzsszám"},
    {"DG_ADOAZ", "Adóazonosító jel"},
    {"DG_NEV", "Dolgozó neve"},
    {"DG_LEANYKNEV", "Születési név"},
    {"DG_BELEPDAT", "Belépés dátuma"},
    {"DG_MHKOD", "Munkahely"},
    {"DG_FEOR", "FEOR"},
    {"DG_NAPIKOTORA", "Napi kötelező óra"},
    {"DG_MUNKAKOR", "Munkakör"},
    {"DG_SZULHELY", "Születési hely"},
    {"DG_SZULDAT", "Születési dátum"},
    {"DG_ANYJANEV", "Anyja neve"},
    {"DG_TAJSZ", "TAJ szám"},
    {"DG_BERFORM", "Bérforma"},
    {"DG_ALAPBER", "Alapbér"},
    {"DG_VAROS", "Város"},
    {"DG_KOZTER", "Közterület"},
    {"DG_KOZTERJEL", "Közterület jellege"},
    {"DG_HAZSZ", "Házszám"},
    {"DG_EPULET", "Épület"},
    {"DG_LEPCSOHAZ", "Lépcsőház"},
    {"DG_EMELET", "Emelet"},
    {"DG_AJTO", "Ajtó"},
    {"DG_HRSZ", "HRSZ"},
    {"DG_IRSZ", "Irányítószám"},
    {"DG_KULFIRSZ", "Külföldi irányítószám"},
    {"DG_GYERMSZAM", "Gyermekek száma"},
    {"DG_BESZAMGYERM", "Beszámító gyermekek"},
    {"DG_CSALKEDV", "Családi kedvezmény"},
    {"DG_CSJARKEDVERV", "Családi járulékkedv."},
    {"DG_ELOSZAB", "Előző évi szabadság"},
    {"DG_EVISZAB", "Tárgyévi szabadság"},
    {"DG_POTSZAB", "Pótszabadság"},
    {"DG_SZABKER", "Szabadság keret"},
    {"DG_BETEGSZABKER", "Betegszab. keret"},
    {"DG_SZHAKEDVKOD", "SZHA kedv. kód"},
    {"DG_SZHAKEDVKEZD", "SZHA kedv. kezdete"},
    {"DG_SZHAKEDVVALT", "SZHA kedv. váltás"},
    {"DG_SZHAKEDVVEG", "SZHA kedv. vége"},
};

// F4 and "Számfejtések lekérdezése": payroll rows.
const KeresoOszlop kSzamfejtOszlopok[] = {
    {"SF_DGTORZSSZAM", "Törzsszám"},
    {"SF_DGNEV", "Név"},
    {"SF_HONAP", "Hónap"},
    {"SF_KIFIZDAT", "Kifizetés dátuma"},
    {"SF_JCKOD", "Jogcím kód"},
    {"SF_JCNEV", "Jogcím név"},
    {"SF_OSSZEG", "Összeg"},
    {"SF_SZAZALEK", "Százalék"},
    {"SF_SZHASZAZLEV", "EHO száz. lev."},
    {"SF_ADOALAP", "Adóalap"},
    {"SF_JARALAP", "Járulékalap"},
    {"SF_NAP", "Nap"},
    {"SF_ORA", "Óra"},
    {"SF_TOL", "Tól"},
    {"SF_IG", "Ig"},
    {"SF_MHKOD", "Munkahely"},
    {"SF_MUNKSZAM", "Munkaszám"},
    {"SF_GYUJTO", "Gyűjtő"},
    {"SF_SZAMLA", "Számla"},
};

// "Előzmények": the history rows, every field the form shows; the filing
// number first, so the rows come in filing order.
const KeresoOszlop kElozmenyOszlopok[] = {
    {"DG_SORSZAM", "Sorszám"},
    {"DG_ERVENYKEZD"},
    {"DG_ERVENYVEG", "Rekord érvényesség vége"},
    {"DG_TORZSSZAM"},
    {"DG_NEV"},
    {"DG_BELEPDAT"},
    {"DG_ADOAZ"},
    {"DG_TAJSZ"},
    {"DG_UTLEVELSZ"},
    {"DG_NEM"},
    {"DG_LEANYKNEV"},
    {"DG_ANYJANEV"},
    {"DG_SZULHELY"},
    {"DG_ALLAMP"},
    {"DG_SZULDAT"},
    {"DG_MHKOD"},
    {"DG_TITULUS"},
    {"DG_NYUGDIJAS"},
    {"DG_NYUGTORZSSZ"},
    {"DG_JOGIALL"},
    {"DG_OSTERMIGSZAM"},
    {"DG_CSALGAZDNYILVSZAM"},
    {"DG_MEZGAZDTERMSZAM"},
    {"DG_FEOR"},
    {"DG_MUNKAKOR"},
    {"DG_BERFORM"},
    {"DG_ALKMIN"},
    {"DG_ALAPBER"},
    {"DG_NAPIKOTORA"},
    {"DG_HETIKOTORA"},
    {"DG_MUNKAIDOKERKEZD"},
    {"DG_MUNKAIDOKERHO", "Munkaidőker. hónap"},
    {"DG_MUNKAREND"},
    {"DG_GYEDGYESMELLETTI"},
    {"DG_ALKMINADATSZ", "Adatsz. Alk. min."},
    {"DG_FOGLJELL"},
    {"DG_NYUGALKMIN2", "Adatsz. Nyugdíjas"},
    {"DG_JSORSZADATSZ", "Adatsz. Jogv. sorsz."},
    {"DG_NYENYIJOGVKOD", "Adatsz. NYENYI jogv. kód."},
    {"DG_KORKEDVMKORKOD"},
    {"DG_KORKEDVMKORTOL", "Korkedv. munkakör -tól"},
    {"DG_KORKEDVMKORIG", "Korkedv. munkakör -ig"},
    {"DG_BESOROL"},
    {"DG_NYUGJAR"},
    {"DG_EGBIZJARTERM"},
    {"DG_EGBIZJARPENZ"},
    {"DG_ERDEKTAGD", "Erdekképvis. tagdíj"},
    {"DG_MPJDOLG"},
    {"DG_SZHA"},
    {"DG_BALJAR"},
    {"DG_SZOCSZOVTAGSKEZD"},
    {"DG_VALLALKMINBER"},
    {"DG_VAROS"},
    {"DG_KOZTER"},
    {"DG_KOZTERJEL"},
    {"DG_HAZSZ"},
    {"DG_EPULET"},
    {"DG_LEPCSOHAZ"},
    {"DG_EMELET"},
    {"DG_AJTO"},
    {"DG_HRSZ"},
    {"DG_IRSZ"},
    {"DG_KULFIRSZ"},
    {"DG_TELSZ"},
    {"DG_NAPIATL"},
    {"DG_TAVDIJKORR"},
    {"DG_MUNKSZAM"},
    {"DG_GYUJTO"},
    {"DG_ELOSZAB"},
    {"DG_EVISZAB"},
    {"DG_POTSZAB"},
    {"DG_SZABKER"},
    {"DG_BETEGSZABKER"},
    {"DG_MNYP"},
    {"DG_MNYPBEDAT", "MNYP belép. dát."},
    {"DG_ELOZOMNYP"},
    {"DG_ELOZOMNYPBEDAT", "Előző MNYP belépés dát."},
    {"DG_ELOZOMNYPKIDAT", "Előző MNYP kilép. dát."},
    {"DG_MNYPAZON"},
    {"DG_MNYPFORGKOD"},
    {"DG_MNYPJOGVKOD"},
    {"DG_TAJKIEGKOD"},
    {"DG_ERDKEPV"},
    {"DG_ONKEPTTAGS"},
    {"DG_ONKPTTAGS"},
    {"DG_KTGHANYAD", "Költséghányad"},
    {"DG_KTGNYIL"},
    {"DG_KTGKULF"},
    {"DG_EVA"},
    {"DG_OKPKIEG1"},
    {"DG_JARALAP", "Vállalt járulékalap"},
    {"DG_TARSASZ"},
    {"DG_TARSNEV"},
    {"DG_SZHALEV"},
    {"DG_EKHOERTHAT"},
    {"DG_EKHOVALTELJ"},
    {"DG_MEGJEGYZES"},
    {"DG_GYERMSZAM"},
    {"DG_BESZAMGYERM"},
    {"DG_CSALKEDV"},
    {"DG_CSJARKEDVERV"},
    {"DG_ELSOHAZASOSSZ"},
    {"DG_ELSOHAZASVEGE"},
    {"DG_FOGYKEDV"},
    {"DG_FOGYKEZD"},
    {"DG_FOGYVEG"},
    {"DG_JOVNYIL"},
    {"DG_SZHAKEDVKOD"},
    {"DG_SZHAKEDVKEZD", "SZHA kedv. kezdete"},
    {"DG_SZHAKEDVVALT", "SZHA kedv. váltás"},
    {"DG_SZHAKEDVVEG", "SZHA kedv. vége"},
    {"DG_KILEPDAT"},
    {"DG_MEGSZMOD"},
    {"DG_ATLAGKER", "Átlagkereset / MPJ alap összege"},
    {"DG_ATLAGKEZD", "Átlagkereset kezdete"},
    {"DG_ATLAGHONAP", "Átlagkereset hónapok"},
    {"DG_UTMUNKAKOR"},
    {"DG_VEGKIHOTV"},
    {"DG_FELMIDOKEZD"},
    {"DG_FELMIDOVEG"},
    {"DG_VEGKIKEZD"},
    {"DG_VEGKIVEG"},
    {"DG_UTMUNKNAP"},
};

// The caption comes from the employee table's layout, whichever table the view shows.
std::string CaptionTitle(const char* field) { return MezoCime("Dolgozo", field); }

// Shows a table search window over `table` with `columns`, each sized from
// its field. A look-up only: the chosen row is not used.
void SideView(const db::Table& table, std::span<const KeresoOszlop> columns, const std::string& options) {
    // Parallel vectors: entry i of titles names entry i of fields.
    std::vector<std::string> fields, titles;
    for (const KeresoOszlop& c : columns) {
        fields.push_back(c.field);
        // An explicit title wins; otherwise the form caption is cleaned by MezoCime.
        titles.push_back(c.title ? c.title : CaptionTitle(c.field));
    }
    // No bookmark and a null target are passed, so nothing is written back from the window.
    KeresoAblakMutat(fields, std::vector<std::int16_t>(fields.size(), 1), titles, table.DatabaseName,
                     table.TableName, nullptr, db::Bookmark(), options, QChar(u'H'));
}

}  // namespace

// Names an employee field with its place for messages. The place is empty when the field is in the
// header, or else the caption of the first tab whose page shows it. Only bound, visible rows
// count, so a hidden or unbound field throws std::out_of_range. For example, "DG_FEOR" is found in
// kLapok[1] and gets the second tab's caption, "Munkaszerződési adatok".
std::string DolgozoMezoje(const std::string& field, bool nevelo) {
    // Matches by the row's text, which for bound rows is the field name.
    const auto shown = [&field](const ui::ControlRow<F>& r) {
        return r.kind.bound && !r.kind.hidden && field == r.text;
    };
    // Tab captions in kHead order; index i must name the page whose table is kLapok[i], which both
    // arrays keep.
    std::vector<std::string> fulek;
    for (const ui::ControlRow<F>& r : kHead)
        if (r.kind.place == ui::ControlKind::Place::Tab) fulek.push_back(r.text);
    // Unset means not yet found; an empty string means found above the tabs.
    std::optional<std::string> ful;  // empty: above the tabs
    // The header is searched before the pages, so a field in the header never gets a tab name.
    if (std::ranges::any_of(kHead, shown)) ful = "";
    for (size_t i = 0; !ful && i < std::size(kLapok); ++i)
        if (std::ranges::any_of(kLapok[i], shown)) ful = fulek.at(i);
    if (!ful) throw std::out_of_range("The employee form shows no field " + field);
    // The tab's caption is quoted and followed by "fül"; with nevelo the article is added by
    // MezoMegnevezese.
    return MezoMegnevezese(CaptionTitle(field.c_str()), ful->empty() ? "" : "\"" + *ful + "\" fül", nevelo);
}

// Gathers the field names of the checkboxes in the header and on every page. The set keeps each
// name once, whichever table lists it.
std::set<std::string> DolgozoJeloloMezok() {
    std::set<std::string> fields;
    CheckBoxFields(std::span<const ui::ControlRow<F>>(kHead), fields);
    for (const auto& lap : kLapok) CheckBoxFields(lap, fields);
    return fields;
}

// Lists every bound coded field with its value set and display name. The last member is true only
// for the six fields in kFutasOlvassa.
std::vector<KodoltMezo> DolgozoKodoltMezok() {
    static const std::set<std::string> kFutasOlvassa = {
        "DG_BERFORM", "DG_ALKMIN", "DG_SZHAKEDVKOD", "DG_MUNKAREND", "DG_NYUGALKMIN2", "DG_GYEDGYESMELLETTI"};
    std::vector<KodoltMezo> mezok;
    const auto add = [&mezok](std::span<const ui::ControlRow<F>> rows) {
        for (const ui::ControlRow<F>& r : rows) {
            // Skips unbound rows (such as AdozasModja) and fields without a value set.
            if (!r.kind.bound || !r.kind.valueSet) continue;
            const std::string field = r.text;
            // A hidden field would make DolgozoMezoje throw, so it gets its caption with no place.
            mezok.push_back(
                {field, r.kind.valueSet,
                 r.kind.hidden ? MezoMegnevezese(CaptionTitle(r.text), "", false) : DolgozoMezoje(field),
                 kFutasOlvassa.count(field) > 0});
        }
    };
    // Header first, then the pages in tab order, so the list follows the form's layout.
    add(kHead);
    for (const auto& lap : kLapok) add(lap);
    return mezok;
}

// Takes the caption, or the label when no caption is set, removes "(F2)" and one trailing colon,
// and trims. For example, "Bérforma (F2) :" loses "(F2)", is trimmed to "Bérforma  :", loses the
// colon and is trimmed again to "Bérforma". The table layout and the field are expected to exist,
// since both pointers are used without a check.
std::string MezoCime(const char* table, const std::string& field) {
    const FieldLayout* f = FindTableLayout(table)->Field(field);
    QString title = QString::fromStdString(f->caption.empty() ? f->label : f->caption);
    title.remove(QStringLiteral("(F2)"));
    title = title.trimmed();
    if (title.endsWith(':')) title.chop(1);
    return title.trimmed().toStdString();
}

// Builds `"cim" mezője`, adds ` (hely)` when a place is given, and with nevelo prefixes the
// article. For example, "Alapbér" with no place and nevelo gives `az "Alapbér" mezője`.
std::string MezoMegnevezese(const std::string& cim, const std::string& hely, bool nevelo) {
    std::string nev = "\"" + cim + "\" mezője";
    if (!hely.empty()) nev += " (" + hely + ")";
    if (!nevelo) return nev;
    // "az" before a vowel; the titles begin with a letter read as written.
    static const QString kMaganhangzok = QStringLiteral("aáeéiíoóöőuúüű");
    // Only the first character decides, case-insensitively, so "Ügyintéző" also takes "az".
    const bool az = kMaganhangzok.contains(QString::fromStdString(cim).left(1), Qt::CaseInsensitive);
    return (az ? "az " : "a ") + nev;
}

// A birth year of 0 stands for an unknown birth date and gives the base 20. Otherwise the age is
// the difference of the years alone: for example, age 30 passes every row down to 28 and gives 22,
// while age 24 reaches no row and gives 20.
int SzabadsagNapok(int birthYear, int processingYear) {
    if (birthYear == 0) return 20;
    const int age = processingYear - birthYear;
    for (const KorSzabadsag& row : kKorSzabadsag)
        if (age >= row.age) return row.days;
    return 20;
}

// Shifts a day-number date by whole years, keeping month and day; 29 February becomes 28 February
// when the target year is not a leap year, so EncodeDate always gets a real day.
double EvekkelKesobb(double date, int years) {
    os::YMD d = os::DecodeDate(date);
    d.year += years;
    if (d.month == 2 && d.day == 29 && !os::IsLeapYear(d.year)) d.day = 28;
    return os::EncodeDate(d.year, d.month, d.day);
}

// Builds the controls from the tables, wires the coded and date edits and the buttons, then hands
// the Member setup to FormCreate; the Exited handlers are connected only after that.
TTorzskezDolgozoForm::TTorzskezDolgozoForm(QWidget* parent) : MaintenanceForm(DM1->TableDolgozo, parent) {
    setObjectName("TorzskezDolgozoForm");
    setWindowTitle(QStringLiteral("Törzskezelés/Dolgozó"));

    // The header rows go on the form's table page; the tab widget they create is PageControl1.
    QWidget* head = TablePage();
    ui::ControlBuilder b = FormBuilder(DM1->DataSourceDolgozo);
    b.Build(*this, head, kHead);
    // Page i gets kLapok[i]; both PageControl1 and kLapok have twelve entries, from kHead's twelve
    // tab rows.
    for (int i = 0; i < PageControl1->count(); ++i) b.Build(*this, PageControl1->widget(i), kLapok[i]);
    // The names beside the codes share what room the pages leave: the form
    // keeps its width whatever record it opens on.
    for (int i = 0; i < PageControl1->count(); ++i) {
        // Column 2 holds the name labels of the left edits.
        ui::PageGrid(PageControl1->widget(i))->setColumnStretch(2, 1);
        // Column 5 holds the name labels of the right edits.
        ui::PageGrid(PageControl1->widget(i))->setColumnStretch(5, 1);
    }
    // Every name label beside a coded edit, found by its "LabelDG_" object name.
    for (QLabel* name : findChildren<QLabel*>(QRegularExpression("^LabelDG_"))) ui::FitNameLabel(name, 16);
    // Twelve tabs do not fit one row on a 1024-pixel screen.
    ui::ShowTabsInRows(PageControl1);
    // Name labels filled while a record is typed.
    ui::KeepShownSize(this);

    // The side views and sheets: enabled while browsing (ModeButtons).
    auto* further = new QHBoxLayout;
    // Each button starts disabled; ModeButtons enables them once the form browses.
    auto button = [&](const char* name, const char* caption) {
        auto* btn = new QPushButton(QString::fromUtf8(caption), this);
        btn->setObjectName(name);
        btn->setEnabled(false);
        further->addWidget(btn);
        return btn;
    };
    BitBtn12 = button("BitBtn12", "Számfejtések lekérdezése");
    BitBtn13 = button("BitBtn13", "Előzmények");
    BitBtn14 = button("BitBtn14", "Nyilvántartásba vétel");
    BitBtn15 = button("BitBtn15", "Törzslap");
    BitBtn16 = button("BitBtn16", "Hozzátartozók");
    BitBtn17 = button("BitBtn17", "Egys. Munkaügyi Nyilvántart.");
    // Hidden but still connected and still enabled and disabled by ModeButtons along with the
    // sheet buttons.
    BitBtn17->setVisible(false);
    connect(BitBtn12, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn12Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn13Click);
    connect(BitBtn14, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn14Click);
    connect(BitBtn15, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn15Click);
    connect(BitBtn16, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn16Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TTorzskezDolgozoForm::BitBtn17Click);
    further->addStretch(1);
    // The button row goes under the pages, in row 1 across three columns of the page layout.
    Page()->addLayout(further, 1, 0, 1, 3);

    // The built controls are adopted before the date edits are added one by one with their
    // handlers.
    AdoptBuilt();
    for (TDBDateEdit* date : findChildren<TDBDateEdit*>()) {
        // Each date edit is checked on exit (DBDateEditExit), and any change of its text goes to
        // SzerkesztesChange.
        AddBuilt(date);
        date->OnExit = [this, date] { DBDateEditExit(date); };
        date->OnChange = [this] { SzerkesztesChange(); };
    }
    // The workplace code must exist, and its name fills LabelDG_MHKOD; TableMhely is borrowed
    // read-only in m.tables.
    AddRecordCode(DG_MHKOD, findChild<QLabel*>("LabelDG_MHKOD"), 3, DM1->TableMhely, "MH_KOD", 43, "MH_NEV",
                  226, QStringLiteral("Munkahely nem létezik!"), true);
    // An occupation code outside the table is not refused: its name, and so
    // the job title, stays empty.
    AddRecordCode(DG_FEOR, findChild<QLabel*>("LabelDG_FEOR"), 8, DM1->TableFEOR, "FE_KOD", 31, "FE_NEV", 446,
                  QString(), true);
    // The fund codes are looked up by SQL in TableNyugP; an unknown code gets the message.
    AddSqlRecordCode(DG_MNYP, findChild<QLabel*>("LabelDG_MNYP"), DM1->TableNyugP, "NP_KOD", 35, "NP_NEV",
                     226, QStringLiteral("Ez a kód nem létezik!"));
    // The previous fund has no name label, only the existence check.
    AddSqlRecordCode(DG_ELOZOMNYP, nullptr, DM1->TableNyugP, "NP_KOD", 35, "NP_NEV", 226,
                     QStringLiteral("Ez a kód nem létezik!"));
    // Every bound checkbox goes through DBCheckBoxClick, which marks an edit as changed and
    // handles the pensioner box.
    for (TDBCheckBox* box : findChildren<TDBCheckBox*>())
        connect(box, &QCheckBox::clicked, this, [this, box] { DBCheckBoxClick(box); });
    // Re-evaluated on each keystroke, so the other identifier disables as soon as one holds text.
    for (TDBEdit* e : {DG_TAJSZ, DG_UTLEVELSZ})
        connect(e, &QLineEdit::textChanged, this, &TTorzskezDolgozoForm::TajUtlevelAllit);

    // The configuration the base form works from: key, required fields, focus, references, save
    // tag, pick list, pages and borrowed tables.
    Member m;
    // The register number is the key and is compared after trimming.
    m.trimmedKey = "DG_TORZSSZAM";
    m.keyEdits = {DG_TORZSSZAM};
    m.required = {DG_TORZSSZAM, DG_NEV,     DG_ADOAZ,      DG_MHKOD,      DG_BERFORM,
                  DG_ALKMIN,    DG_ALAPBER, DG_NAPIKOTORA, DG_HETIKOTORA, DG_MUNKAREND};
    // An insert starts on the key, an edit on the name, because the key is not meant to change.
    m.insertFocus = DG_TORZSSZAM;
    m.editFocus = DG_NEV;
    // The dependants and the records of the annual papers stay as they are;
    // their saves look the employee up under their own locks.
    m.references = {{DM1->TableSzamfejt, "SF_DGTORZSSZAM"},
                    {DM1->TableHozzatartozo, "HT_DGTORZSSZAM", false},
                    {DM1->TableNyilat, "NY_DGTORZSSZAM", false},
                    {DM1->TableK30, "K30_DGTORZSSZAM", false},
                    {DM1->TableK32, "K32_DGTORZSSZAM", false}};
    // Shown when a referencing table blocks the delete.
    m.inUseMessage = QStringLiteral("A dolgozó nem törölhető! A számfejtett állományban szerepel!");
    // Matches the tag on DG_UTMUNKNAP, the last row of kKilepes.
    m.saveTag = 13;
    m.pickKind = 5;
    m.pickColumns = {{"DG_TORZSSZAM", 73}, {"DG_NEV", 336}, {"DG_MHKOD", 43}};
    m.pages = PageControl1;
    // Tables borrowed while the form is open; only the workplaces are read-only.
    m.tables = {
        {&TDM1::TableErtekkeszlet}, {&TDM1::TableNyugP},   {&TDM1::TableMhely, {LoanAccess::ReadOnly}},
        {&TDM1::TableFEOR},         {&TDM1::TableDolgozo}, {&TDM1::TableRJogcim},
        {&TDM1::TableDolgRegi}};
    // Member is moved in, so m is not used after this.
    FormCreate(std::move(m));
    // The form opens browsing, which enables the look-up buttons.
    ModeButtons(true);
    // With no record, DBCheckBoxBeallit's non-insert branch unticks every box, so none shows a
    // stale state.
    if (Table().IsEmpty()) DBCheckBoxBeallit();

    // After the coded edits' own exit checks, which empty an unknown code.
    for (TDBEdit* e : {DG_NAPIKOTORA, DG_HETIKOTORA, DG_ALKMIN})
        connect(e, &TDBEdit::Exited, this, [this, e] { DBEditExit(e); });
    // Range and sum checks (DBEditExit2); the last two edits recompute the family allowance.
    for (TDBEdit* e : {DG_MNYPDOLKIEG, DG_MNYPVALKIEG, DG_ELSOHAZASOSSZ, DG_MUNKAIDOKERHO, DG_EKHOERTHAT,
                       DG_KTGKULF, DG_GYERMSZAM, DG_BESZAMGYERM})
        connect(e, &TDBEdit::Exited, this, [this, e] { DBEditExit2(e); });
    // Any of the three leave edits recomputes the total.
    for (TDBEdit* e : {DG_ELOSZAB, DG_EVISZAB, DG_POTSZAB})
        connect(e, &TDBEdit::Exited, this, &TTorzskezDolgozoForm::SzabadsagExit);
}

// After the base refresh, outside browse mode, DG_MUNKAKOR is made equal to the FEOR name label.
// An empty name clears it, and an equal value is not written again. The TAJ and passport enabling
// is refreshed in every mode.
void TTorzskezDolgozoForm::Frissit() {
    MaintenanceForm::Frissit();
    if (Mode() != Browse) {
        // The saved job title is always the name of the occupation code.
        db::Field& munkakor = Table().FieldByName("DG_MUNKAKOR");
        const std::string name = findChild<QLabel*>("LabelDG_FEOR")->text().toStdString();
        if (munkakor.AsString() != name) {
            if (name.empty())
                munkakor.Clear();
            else
                munkakor.SetAsString(name);
        }
    }
    TajUtlevelAllit();
}

// Empties every name label before a new record, so no names from the previous record remain.
void TTorzskezDolgozoForm::LabelTorol() {
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith("LabelDG_")) l->clear();
}

// A null birth date reads as 0 and gives year 0, so SzabadsagNapok returns 20. FeldolgozasiEv must
// hold a number, since std::stoi throws otherwise.
int TTorzskezDolgozoForm::SzabadsagSzam() const {
    const double born = Table().FieldByName("DG_SZULDAT").AsDateTime();
    return SzabadsagNapok(born == 0 ? 0 : os::DecodeDate(born).year, std::stoi(FeldolgozasiEv));
}

// The count is own plus counted children. When it is 1, 2 or 3 and more, the value-set row of type
// 0 with value "33", "34" or "35" is located; the amount is that row's number times the own
// children only. For example, 2 own and 1 counted give "35" and 2 × EK_ERTEKNUM. No children
// returns the current DG_CSALKEDV, and a missing row returns nullopt after a message.
std::optional<double> TTorzskezDolgozoForm::CsalkedvSzam() {
    db::Table& t = Table();
    const long long children = t.FieldByName("DG_GYERMSZAM").AsInteger();
    const long long n = children + t.FieldByName("DG_BESZAMGYERM").AsInteger();
    if (n <= 0) return t.FieldByName("DG_CSALKEDV").AsFloat();
    const char* code = n == 1 ? "33" : n == 2 ? "34" : "35";
    db::Table& ek = *DM1->TableErtekkeszlet;
    // Unfiltered first, so Locate searches every row of the value set.
    Tables().Unfilter(ek);
    if (!ek.Locate("EK_TIPUS;EK_ERTEK", std::vector<db::Variant>{"0", code})) {
        ui::ShowMessage(QStringLiteral("Hiányzik az értékkészlet 0 típusú, %1 értékű sora, a családi "
                                       "kedvezmény nem számítható!")
                            .arg(code));
        return std::nullopt;
    }
    return static_cast<double>(children) * ek.FieldByName("EK_ERTEKNUM").AsFloat();
}

// Writes each default only into a null or blank field, so typed values stay. It runs for a new
// record and again before every post. For example, a blank DG_NAPIKOTORA becomes 8 and a blank
// DG_MUNKAREND becomes "1".
void TTorzskezDolgozoForm::DolgozoAlapertek() {
    struct Alapertek {
        const char* field;
        db::Variant value;
    };
    const Alapertek defaults[] = {{"DG_ALAPBER", 0},     {"DG_NAPIKOTORA", 8},    {"DG_HETIKOTORA", 40},
                                  {"DG_NAPIATL", 0},     {"DG_BETEGSZABKER", 15}, {"DG_MNYPDOLKIEG", 0},
                                  {"DG_MNYPVALKIEG", 0}, {"DG_MUNKAREND", "1"},   {"DG_JSORSZADATSZ", 1}};
    for (const Alapertek& d : defaults) {
        db::Field& f = Table().FieldByName(d.field);
        if (f.IsNull() || QString::fromStdString(f.AsString()).trimmed().isEmpty()) f.SetValue(d.value);
    }
}

// Snapshot of the record and its history rows, by register number. ErintettHonapok, PostRecord and
// DBEditExit2 compare the edited record against elozo_.
void TTorzskezDolgozoForm::ElozoAllapotMent() {
    elozo_ = RekordAllapot(Table());
    elozmenyek_ = ElozmenyAllapot(*DM1->TableDolgRegi, Table().FieldByName("DG_TORZSSZAM").AsString());
}

// A TAJ number disables the passport edit and its caption, and a passport number disables the TAJ
// edit. With both empty both are enabled; with both filled both are disabled.
void TTorzskezDolgozoForm::TajUtlevelAllit() {
    const bool taj = !DG_TAJSZ->Text().trimmed().isEmpty();
    const bool utlevel = !DG_UTLEVELSZ->Text().trimmed().isEmpty();
    DG_UTLEVELSZ->setEnabled(!taj);
    if (QLabel* l = ui::CaptionOf(DG_UTLEVELSZ)) l->setEnabled(!taj);
    DG_TAJSZ->setEnabled(!utlevel);
    if (QLabel* l = ui::CaptionOf(DG_TAJSZ)) l->setEnabled(!utlevel);
}

// In Insert it writes each bound box's field: the checked value for the two flags of
// IgenAlapertek, the unchecked value for every other. In any other mode it only unticks the boxes
// and leaves the fields as they are.
void TTorzskezDolgozoForm::DBCheckBoxBeallit() {
    for (TDBCheckBox* box : findChildren<TDBCheckBox*>()) {
        if (Mode() == Insert) {
            if (db::Field* f = box->Field())
                f->SetAsString(IgenAlapertek(box->DataField()) ? box->ValueChecked : box->ValueUnchecked);
        } else {
            box->setChecked(false);
        }
    }
}

// Any box click marks an edit as changed. Only the pensioner box outside browse goes further: the
// two default setters act only in Insert and NyugdijasModositas only in Edit, so one path runs per
// mode. Unticking also clears and disables the pension register number.
void TTorzskezDolgozoForm::DBCheckBoxClick(TDBCheckBox* box) {
    if (Mode() == Edit) SzerkesztesChange();
    if (box != DG_NYUGDIJAS || Mode() == Browse) return;
    JarulekAlapertek();
    AdatszAlapertek();
    NyugdijasModositas();
    if (box->isChecked()) {
        DG_NYUGTORZSSZ->setEnabled(true);
    } else {
        Table().FieldByName("DG_NYUGTORZSSZ").Clear();
        DG_NYUGTORZSSZ->setEnabled(false);
    }
}

// Besides the base checks, the entry date text must hold at least one digit.
bool TTorzskezDolgozoForm::RogzitesMehetVizs() const {
    return MaintenanceForm::RogzitesMehetVizs() && HasDigit(DG_BELEPDAT->Text());
}

// The order matters. Labels and boxes are reset first; then the remembered defaults are emptied,
// so the first kind typed writes every box it turns on. The leave days and their total come from
// the birth date (null at this point, so 20), and the other defaults follow. The opening time and
// the mode "M" are stamped.
void TTorzskezDolgozoForm::NewRecordDefaults() {
    LabelTorol();
    DBCheckBoxBeallit();
    // All false, matching the "N" DBCheckBoxBeallit just wrote into the contribution boxes.
    jarulekok_ = {};
    adatszKod_.clear();
    nyugKod_.clear();
    db::Table& t = Table();
    t.FieldByName("DG_EVISZAB").SetAsInteger(SzabadsagSzam());
    SzabadsagExit();
    DolgozoAlapertek();
    t.FieldByName("DG_NYITDAT").SetAsDateTime(os::Now());
    t.FieldByName("DG_NYITMOD").SetAsString("M");
    DG_NYUGTORZSSZ->setEnabled(false);
}

// Without any workplace no employee can pass the required, existing DG_MHKOD, so the insert is
// refused before it starts.
void TTorzskezDolgozoForm::Felvitel() {
    if (DM1->TableMhely->IsEmpty()) {
        ui::ShowMessage(
            QStringLiteral("Nincs Munkahely! Nem tud Dolgozót felvinni!\rVigyen fel Munkahely-et!"));
        return;
    }
    MaintenanceForm::Felvitel();
}

void TTorzskezDolgozoForm::Modositas() {
    if (Table().IsEmpty()) return;
    // Taken once the edit has read the record again: what the user changes
    // is what is stored now, not what the browse showed before.
    MaintenanceForm::Modositas();
    ElozoAllapotMent();
    // Forgets what an earlier pensioner tick took, so an untick in this edit restores only what a
    // tick in this edit took.
    levett_.fill(Qt::Unchecked);
    kodAjanlva_ = false;
    // The pension register number is editable only while the pensioner box is ticked.
    DG_NYUGTORZSSZ->setEnabled(DG_NYUGDIJAS->isChecked());
}

// Blank required numbers such as the hours get their defaults before the save checks them.
void TTorzskezDolgozoForm::BeforePost() { DolgozoAlapertek(); }

// A change is saved whole or not at all: the record, its history and the
// marks of the saved months it touches. A version it replaces is named
// first, and No leaves the record typed.
bool TTorzskezDolgozoForm::PostRecord() {
    // Both identifiers must be confirmed first; a refusal returns false with the record still in
    // edit.
    if (!AzonositokJovahagyva("DG_ADOAZ", "DG_TAJSZ")) return false;
    // Inserts take the base save; only edits go through the history save below.
    if (Mode() != Edit) return MaintenanceForm::PostRecord();
    db::Table& t = Table();
    // The versions the change would overwrite are asked about first, with No as the default; No
    // returns false and keeps the typed values.
    const ValtozatTerv terv = ValtozasTerve(t, *DM1->TableDolgRegi, elozo_);
    if (!terv.felulirt.empty() &&
        !Ask(QString::fromStdString(FelulirasKerdes(terv.felulirt)), ui::Icon::Warning, ui::No))
        return false;
    // Computed before the save, against the snapshot from Modositas.
    const std::vector<int> erintett = ErintettHonapok();
    const db::Variant kulcs = t.FieldByName("DG_TORZSSZAM").Value();
    // The key and the typed values are kept so that a failed save can find the record and put them
    // back.
    const DolgozoAllapot beirt = RekordAllapot(t);
    std::vector<int> jelolt;
    try {
        // Returns the saved months it marked, listed to the user below.
        jelolt = ValtozasMentese(t, *DM1->TableDolgRegi, elozo_, elozmenyek_, erintett);
    } catch (const std::exception& e) {
        // Nothing was saved: the record is typed again as it was.
        const bool told = dynamic_cast<const db::AbortError*>(&e) != nullptr;
        // Another workstation's save meanwhile: said as such, not as a failure.
        const bool kozben = dynamic_cast<const DolgozoValtozottKozben*>(&e) != nullptr;
        // A code deleted there meanwhile: said as leaving its edit says it.
        const auto* hianyzik = dynamic_cast<const CodeMissing*>(&e);
        const auto kozbenUzenet = [&e] {
            ui::MessageBox(QStringLiteral("Üzenet"), QString::fromStdString(e.what()), ui::Icon::Warning,
                           ui::Ok);
        };
        // If the failure left the table browsing, the record is found again by its key and
        // reopened for edit. If it is gone, the edit is cancelled; only a concurrent change gets
        // its message there.
        if (t.State() == db::DatasetState::Browse) {
            if (!t.Locate("DG_TORZSSZAM", kulcs)) {
                Megsem();
                if (kozben) kozbenUzenet();
                return false;
            }
            t.Edit();
        }
        // The typed values go back into the reopened record, so the user can retry without typing
        // again.
        for (const auto& [name, value] : beirt) t.FieldByName(name).SetValue(value);
        // One message at most: a concurrent change first, then a missing code, then the general
        // failure with the error's text. An AbortError gets none.
        if (kozben)
            kozbenUzenet();
        else if (hianyzik)
            TellMissingCode(*hianyzik);
        else if (!told)
            ui::MessageBox(
                QStringLiteral("Üzenetkezelő"),
                QStringLiteral("HIBA történt a dolgozó adatainak rögzítésekor, ezért semmi sem került "
                               "rögzítésre: a dolgozó adatai, előzményei és a számfejtett hónapok "
                               "jelölései a korábbi állapotukban vannak. Kérem, ismételje meg! ") +
                    "\r" + QString::fromStdString(e.what()),
                ui::Icon::Error, ui::Ok);
        return false;
    }
    // Only when some saved months were marked does the user see which.
    if (!jelolt.empty())
        ui::MessageBox(QStringLiteral("Üzenet"), QString::fromStdString(ErintettHonapokUzenet(jelolt)),
                       ui::Icon::Warning, ui::Ok);
    return true;
}

namespace {

// What the run pays a month from, beyond the dates of entry and leaving: the
// base-wage terms, and the flags and amounts of the contributions, taxes,
// allowances and the absence fee. A change of them touches the months the
// record's version is valid in.
// clang-format off
const char* const kFutasMezoi[] = {
    "DG_ALAPBER", "DG_NAPIKOTORA", "DG_BERFORM", "DG_ALKMIN", "DG_MUNKAREND",
    "DG_NYUGDIJAS", "DG_NYUGJAR", "DG_EGBIZJARTERM", "DG_EGBIZJARPENZ", "DG_MPJDOLG", "DG_ERDEKTAGD",
    "DG_SZHA", "DG_SZHALEV", "DG_BALJAR", "DG_EVA", "DG_MNYP", "DG_VALLALKMINBER", "DG_PIACIERT",
    "DG_CSALKEDV", "DG_CSJARKEDVERV", "DG_ELSOHAZASOSSZ", "DG_ELSOHAZASVEGE", "DG_FOGYKEDV",
    "DG_SZHAKEDVKOD", "DG_SZHAKEDVKEZD", "DG_SZHAKEDVVALT", "DG_SZHAKEDVVEG",
    "DG_NAPIATL", "DG_TAVDIJKORR", "DG_GYEDGYESMELLETTI",
};
// clang-format on

}  // namespace

// The months of the processing year whose pay the change touches: a version
// filed with a later start from that start on; a field changed in the
// version itself from the version's start (the whole year without one); a
// start moved earlier the days it now covers; a changed entry or leaving
// date the days between the old date and the new (on, without one of them).
std::vector<int> TTorzskezDolgozoForm::ErintettHonapok() const {
    // Collects month numbers in a set and the date ranges they came from; the ranges are then
    // widened by the absences reaching into other months.
    const db::Table& t = Table();
    // Old value of a field from the snapshot; a field the snapshot lacks gives a null Variant.
    const auto regi = [this](const char* name) {
        for (const auto& [field, value] : elozo_)
            if (field == name) return value;
        return db::Variant();
    };
    // Null dates count as 0, the "no date" that the rules below test for.
    const auto datum = [](const db::Variant& v) { return v.IsNull() ? 0.0 : v.ToDouble(); };
    // The old value is formatted by the field's type, so old and new compare as the same text.
    const auto valtozott = [&](const char* name) {
        const db::Field& f = t.FieldByName(name);
        return db::Field::Format(f.DataType(), regi(name)) != f.AsString();
    };
    std::set<int> honapok;
    std::vector<std::pair<double, double>> szakaszok;
    // The days from `tol` to `ig` (0: to the year's end).
    const double evEleje = os::EncodeDate(std::stoi(FeldolgozasiEv), 1, 1);
    // A range ending before the first of the processing year adds nothing. Otherwise months run
    // from HonapNapja(tol) to HonapNapja(ig), capped at 12, or to 12 without an end.
    const auto napok = [&honapok, &szakaszok, evEleje](double tol, double ig) {
        if (ig != 0 && ig < evEleje) return;
        szakaszok.emplace_back(tol, ig);
        const int utolso = ig == 0 ? 12 : std::min(HonapNapja(ig), 12);
        for (int h = HonapNapja(tol); h <= utolso; ++h) honapok.insert(h);
    };
    const double ujKezd = t.FieldByName("DG_ERVENYKEZD").AsDateTime();
    const double regiKezd = datum(regi("DG_ERVENYKEZD"));
    bool futasMezo = false;
    for (const char* name : kFutasMezoi) futasMezo = futasMezo || valtozott(name);
    // Any change to a field the run reads touches the months from the new start on to the year's
    // end.
    if (futasMezo) napok(ujKezd > regiKezd ? ujKezd : std::min(ujKezd, regiKezd), 0);
    // A start moved earlier adds the days from the new start to the day before the old one.
    if (ujKezd != 0 && ujKezd < regiKezd) napok(ujKezd, regiKezd - 1);
    // For example, a leaving date moved from month 5 to month 7 touches months 5 to 7; a date
    // added or removed touches from the remaining date to the year's end.
    for (const char* name : {"DG_BELEPDAT", "DG_KILEPDAT"}) {
        if (!valtozott(name)) continue;
        const double a = datum(regi(name)), b = t.FieldByName(name).AsDateTime();
        if (a == 0 || b == 0)
            napok(std::max(a, b), 0);
        else
            napok(std::min(a, b), std::max(a, b));
    }
    // A saved absence of another month is priced by the days it reaches
    // into: a raise from April touches March's leave into April.
    for (const auto& [tol, ig] : szakaszok)
        for (int h : TavolletHonapjai(t.FieldByName("DG_TORZSSZAM").AsString(), tol, ig)) honapok.insert(h);
    // The set gives each month once, in rising order.
    return {honapok.begin(), honapok.end()};
}

// If the delete left no employee, the boxes are unticked so none shows the deleted record's state.
void TTorzskezDolgozoForm::Torles() {
    MaintenanceForm::Torles();
    if (Table().IsEmpty()) DBCheckBoxBeallit();
}

// Deletes the TableRJogcim rows whose RJ_DGTORZSSZAM equals this employee's DG_TORZSSZAM together
// with the record.
void TTorzskezDolgozoForm::DeleteRecord() {
    // The standing items and the employee go together or not at all.
    DeleteWithRows(*DM1->TableRJogcim, "RJ_DGTORZSSZAM", "DG_TORZSSZAM");
}

// Tags 1 to 12 bring tab tag−1 forward and focus its first control; the first array follows
// kLapok's order. For example, tag 2 gives index 1 and DG_FEOR. Tag 13 and any other value are
// left to the base form.
void TTorzskezDolgozoForm::EnterTag(int tag) {
    QWidget* const first[] = {DG_BELEPDAT, DG_FEOR, DG_NYUGJAR,   DG_VAROS,     DG_NAPIATL,     DG_MUNKSZAM,
                              DG_ELOSZAB,  DG_MNYP, DG_KTGHANYAD, DG_GYERMSZAM, DG_SZHAKEDVKOD, DG_KILEPDAT};
    if (tag < 1 || tag > 12) return;
    PageControl1->setCurrentIndex(tag - 1);
    first[tag - 1]->setFocus();
}

// Brings forward the page that is the control's parent, then focuses the control, so a refused
// value is shown on its own tab.
void TTorzskezDolgozoForm::Fokusz(QWidget* control) {
    PageControl1->setCurrentWidget(control->parentWidget());
    control->setFocus(Qt::OtherFocusReason);
}

// Outside browse mode, a non-blank value is checked. Hours above the limit are refused and the
// focus returns, with no weekly hours derived. Valid daily hours set the weekly hours to five
// times as much: 8 gives 40.
void TTorzskezDolgozoForm::DBEditExit(TDBEdit* edit) {
    if (Mode() == Browse) return;
    const QString text = edit->Text().trimmed();
    if (text.isEmpty()) return;
    db::Table& t = Table();
    // No day holds more than 24 hours, no week more than 168: such a figure
    // is a code typed into the wrong field, and the weekly hours are not
    // made of it.
    if (edit == DG_NAPIKOTORA && t.FieldByName("DG_NAPIKOTORA").AsFloat() > 24) {
        ui::ShowMessage(QStringLiteral("A 'Napi kötelező óra' értéke legfeljebb 24 lehet!"));
        Fokusz(edit);
    } else if (edit == DG_HETIKOTORA && t.FieldByName("DG_HETIKOTORA").AsFloat() > 168) {
        ui::ShowMessage(QStringLiteral("A 'Heti kötelező óra' értéke legfeljebb 168 lehet!"));
        Fokusz(edit);
    } else if (edit == DG_NAPIKOTORA) {
        t.FieldByName("DG_HETIKOTORA").SetAsFloat(t.FieldByName("DG_NAPIKOTORA").AsFloat() * 5);
    } else if (edit == DG_ALKMIN) {
        // Compared as text: "1" to "5" keep the hours, while "6" to "9" or a letter zero both of
        // them.
        if (text > "5" || text < "1") {
            // Not an employment with working hours.
            t.FieldByName("DG_NAPIKOTORA").SetAsInteger(0);
            t.FieldByName("DG_HETIKOTORA").SetAsInteger(0);
        }
        // Then the box and code defaults, which act only in Insert.
        JarulekAlapertek();
        AdatszAlapertek();
    }
}

// The pensioner state is read from the box. jarulekok_ remembers the last defaults, and only boxes
// whose default changed are written. For example, kind "1" turns all five on; switching to "9"
// writes "N" into the first four, while DG_SZHA, still on by default, is not written, so a user's
// untick of it stays.
void TTorzskezDolgozoForm::JarulekAlapertek() {
    if (Mode() != Insert) return;
    db::Table& t = Table();
    const QString alkmin = QString::fromStdString(t.FieldByName("DG_ALKMIN").AsString()).trimmed();
    if (alkmin.isEmpty()) return;
    // The box, not the field: a click is written into the field only when the box is left.
    const auto alap = JarulekokAlapertek(alkmin, DG_NYUGDIJAS->isChecked());
    // Only a change of a box's default sets it, so a box the user set stays.
    for (size_t i = 0; i < alap.size(); ++i)
        if (alap[i] != jarulekok_[i]) t.FieldByName(kJarulekok[i]).SetAsString(alap[i] ? "I" : "N");
    jarulekok_ = alap;
}

// An empty kind keeps the last code, so nothing changes. For example, kind "1" writes "20" into
// both blank fields. If the user then types another DG_NYENYIJOGVKOD, kind "6" at a
// non-sole-trader company writes "30" only into DG_ALKMINADATSZ. The pensioner code "7" follows
// the box the same way; Frissit then refreshes the labels.
void TTorzskezDolgozoForm::AdatszAlapertek() {
    if (Mode() != Insert) return;
    db::Table& t = Table();
    // A code is set only where the field holds what was set before (or
    // nothing), so a code the user typed stays.
    const auto allit = [&t](const char* field, const QString& regi, const QString& uj) {
        db::Field& f = t.FieldByName(field);
        const QString most = QString::fromStdString(f.AsString()).trimmed();
        // A field holding neither the previous default nor blank was typed by the user and stays.
        if (most != regi && !most.isEmpty()) return;
        if (uj.isEmpty())
            f.Clear();
        else
            f.SetAsString(uj.toStdString());
    };
    const QString alkmin = QString::fromStdString(t.FieldByName("DG_ALKMIN").AsString()).trimmed();
    const QString kod = alkmin.isEmpty() ? adatszKod_ : AdatszKodja(alkmin);
    if (kod != adatszKod_)
        for (const char* field : kAdatszMezok) allit(field, adatszKod_, kod);
    adatszKod_ = kod;
    const QString nyug = DG_NYUGDIJAS->isChecked() ? QString(kNyugdijasKod) : QString();
    if (nyug != nyugKod_) allit("DG_NYUGALKMIN2", nyugKod_, nyug);
    nyugKod_ = nyug;
    Frissit();
}

// In Edit only. Ticking turns every box that is not unchecked to "N", remembering its state in
// levett_, and puts "7" into a blank pensioner code, marking it as proposed. Unticking restores
// each box the tick took that is still unchecked: a checked one to "I", any other state by
// clearing. The code is cleared only if it was proposed and still reads "7".
void TTorzskezDolgozoForm::NyugdijasModositas() {
    if (Mode() != Edit) return;
    db::Table& t = Table();
    db::Field& kod = t.FieldByName("DG_NYUGALKMIN2");
    const auto ures = [](const db::Field& f) {
        return QString::fromStdString(f.AsString()).trimmed().isEmpty();
    };
    // The boxes, not the fields: a click is written into the field only when its box is left.
    const auto doboz = [this](size_t i) { return findChild<TDBCheckBox*>(kJarulekok[i]); };
    if (DG_NYUGDIJAS->isChecked()) {
        for (size_t i = 0; i < std::size(kJarulekok); ++i) {
            if (doboz(i)->checkState() == Qt::Unchecked) continue;
            levett_[i] = doboz(i)->checkState();
            t.FieldByName(kJarulekok[i]).SetAsString("N");
        }
        if (ures(kod)) {
            kod.SetAsString(kNyugdijasKod);
            kodAjanlva_ = true;
        }
    } else {
        // Only what the tick took, and only where it was not set since.
        for (size_t i = 0; i < std::size(kJarulekok); ++i) {
            if (levett_[i] == Qt::Unchecked || doboz(i)->checkState() != Qt::Unchecked) continue;
            db::Field& f = t.FieldByName(kJarulekok[i]);
            if (levett_[i] == Qt::Checked)
                f.SetAsString("I");
            else
                f.Clear();
        }
        if (kodAjanlva_ && QString::fromStdString(kod.AsString()).trimmed() == kNyugdijasKod) kod.Clear();
        levett_.fill(Qt::Unchecked);
        kodAjanlva_ = false;
    }
    Frissit();
}

// Outside browse mode each edit gets its own check. A refusal shows a message and returns the
// focus but leaves the value in the field.
void TTorzskezDolgozoForm::DBEditExit2(TDBEdit* edit) {
    if (Mode() == Browse) return;
    db::Table& t = Table();
    auto refuse = [this, edit](const QString& message) {
        ui::ShowMessage(message);
        Fokusz(edit);
    };
    // Blank passes; a whole number within the bounds passes.
    auto within = [](const QString& text, long long low, long long high) {
        const QString s = text.trimmed();
        if (s.isEmpty()) return true;
        bool ok = false;
        const double v = s.toDouble(&ok);
        return ok && v == std::floor(v) && v >= low && v <= high;
    };
    if (edit == DG_MNYPDOLKIEG || edit == DG_MNYPVALKIEG) {
        // The "0" prefix turns a blank into 0 and "1.5" into "01.5", which is 1.5. For example,
        // 1.5 and 1 sum to 2.5 and are refused.
        const double sum = ("0" + DG_MNYPDOLKIEG->Text().trimmed()).toDouble() +
                           ("0" + DG_MNYPVALKIEG->Text().trimmed()).toDouble();
        if (sum > 2) refuse(QStringLiteral("MNYP dolg. kieg + MNYP váll. kieg. nem lehet nagyobb mint 2!"));
    } else if (edit == DG_ELSOHAZASOSSZ) {
        if (!within(edit->Text(), 0, 33335)) refuse(QStringLiteral("0 és 33335 közötti érték adható meg!"));
    } else if (edit == DG_MUNKAIDOKERHO) {
        if (!within(edit->Text(), 1, 12)) refuse(QStringLiteral("Üres, 1..12 érték adható meg!"));
    } else if (edit == DG_EKHOERTHAT || edit == DG_KTGKULF) {
        if (!within(edit->Text(), 1, 3)) refuse(QStringLiteral("Üres, 1..3 érték adható meg!"));
    } else if (edit == DG_GYERMSZAM || edit == DG_BESZAMGYERM) {
        // A missing value-set row leaves both allowance fields untouched.
        const std::optional<double> result = CsalkedvSzam();
        if (!result) return;
        bool keep = false;
        // In Insert the allowance is always overwritten. In Edit a nonzero amount stays when both
        // counts differ from the snapshot; a count missing from the snapshot counts as changed.
        if (Mode() == Edit) {
            // Both counts changed and an allowance was typed: the user's amount stays.
            auto changed = [&](const char* field) {
                for (const auto& [name, value] : elozo_)
                    if (name == field) return value.ToInt() != t.FieldByName(field).AsInteger();
                return true;
            };
            keep = changed("DG_GYERMSZAM") && changed("DG_BESZAMGYERM") &&
                   t.FieldByName("DG_CSALKEDV").AsFloat() != 0;
        }
        if (!keep) t.FieldByName("DG_CSALKEDV").SetAsFloat(*result);
        // The computed figure is always stored here, even when the typed allowance stays.
        t.FieldByName("DG_CSALKEDVSZAM").SetAsFloat(*result);
    }
}

// Outside browse mode the total is the sum of the three leave fields: 5, 22 and 2 give 29.
void TTorzskezDolgozoForm::SzabadsagExit() {
    if (Mode() == Browse) return;
    db::Table& t = Table();
    t.FieldByName("DG_SZABKER")
        .SetAsFloat(t.FieldByName("DG_ELOSZAB").AsFloat() + t.FieldByName("DG_EVISZAB").AsFloat() +
                    t.FieldByName("DG_POTSZAB").AsFloat());
}

// An impossible date is cleared in the field and in the edit, the focus returns, and nothing is
// derived. A date out of range is only warned about: its consequences still run, and the focus
// goes back once at the end.
void TTorzskezDolgozoForm::DBDateEditExit(TDBDateEdit* edit) {
    double date = 0;
    bool back = false;  // the focus goes back once, after every message
    switch (CheckTypedDate(edit->Text().toStdString(), date, 2030)) {
        case TypedDate::NoDate:
            ui::ShowMessage(QStringLiteral("Ilyen dátum nem létezik!"));
            if (db::Field* f = edit->Field()) f->Clear();
            edit->SetDateValue(0);
            Fokusz(edit);
            return;
        case TypedDate::OutOfRange:
            ui::ShowMessage(QStringLiteral("Ellenőrizze le helyesen írta-e be a dátumot!"));
            back = true;
            break;
        default:
            break;
    }
    // An empty date (0) derives nothing.
    if (date != 0) DatumKovetkezmenyei(edit, date, back);
    if (back) Fokusz(edit);
}

// A leaving date must fall within the processing year or the next; anything earlier or later is
// warned about and the focus returns. In Insert, a birth date recomputes the leave days and total.
// An allowance start fills the change and end dates for the listed codes, while other codes get
// none.
void TTorzskezDolgozoForm::DatumKovetkezmenyei(TDBDateEdit* edit, double date, bool& back) {
    if (edit == DG_KILEPDAT) {
        const int year = std::stoi(FeldolgozasiEv);
        if (date < os::EncodeDate(year, 1, 1) || date > os::EncodeDate(year + 1, 12, 31)) {
            ui::ShowMessage(QStringLiteral("Csak adott évi és az adott évet követő dátum adható meg!"));
            back = true;
        }
    } else if (edit == DG_SZULDAT && Mode() == Insert) {
        Table().FieldByName("DG_EVISZAB").SetAsInteger(SzabadsagSzam());
        SzabadsagExit();
    } else if (edit == DG_SZHAKEDVKEZD && Mode() != Browse) {
        db::Table& t = Table();
        const QString code = QString::fromStdString(t.FieldByName("DG_SZHAKEDVKOD").AsString()).trimmed();
        for (const SzhaKedvEvek& k : kSzhaKedvEvek) {
            if (code != k.code) continue;
            // Dates the user filled stay.
            if (t.FieldByName("DG_SZHAKEDVVALT").IsNull())
                t.FieldByName("DG_SZHAKEDVVALT").SetAsDateTime(EvekkelKesobb(date, k.valtas));
            if (t.FieldByName("DG_SZHAKEDVVEG").IsNull())
                t.FieldByName("DG_SZHAKEDVVEG").SetAsDateTime(EvekkelKesobb(date, k.vege));
        }
    }
}

// The list window opened for this form is the employee register listing.
std::unique_ptr<QDialog> TTorzskezDolgozoForm::CreateListForm() {
    return std::make_unique<TList_TorzsDolgozoForm>(this);
}

// F3 and F4 open look-ups over every employee and every payroll row; other keys go to the base
// form.
bool TTorzskezDolgozoForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F3) {
        SideView(*DM1->TableDolgozo, kDolgozoOszlopok, "#NoAbout#");
        return true;
    }
    if (key == Qt::Key_F4) {
        SideView(*DM1->TableSzamfejt, kSzamfejtOszlopok, "#NoAbout#");
        return true;
    }
    return MaintenanceForm::FormKeyDown(key, modifiers);
}

// The payroll and history look-ups need only browse mode; the sheets and dependants also need a
// current record.
void TTorzskezDolgozoForm::ModeButtons(bool browsing) {
    BitBtn12->setEnabled(browsing);
    BitBtn13->setEnabled(browsing);
    // The sheets and the dependants need a current employee.
    const bool employee = browsing && !Table().IsEmpty();
    for (QPushButton* b : {BitBtn14, BitBtn15, BitBtn16, BitBtn17}) b->setEnabled(employee);
}

// Only while browsing with a record. The button is disabled during the preview so it cannot start
// a second one, and the ScopeGuard re-enables it even if the preview throws. The company register
// is borrowed read-only for the preview.
void TTorzskezDolgozoForm::NyilvLapMutat(QPushButton* button, const std::function<void()>& preview) {
    if (Mode() != Browse || Table().IsEmpty()) return;
    button->setEnabled(false);
    os::ScopeGuard enable([button] { button->setEnabled(true); });
    TableLoan cegek;
    cegek.Borrow({{&TDM1::TableCegek, {LoanAccess::ReadOnly}}});
    preview();
}

// The preview runs inside NyilvLapMutat with the company register borrowed.
void TTorzskezDolgozoForm::BitBtn14Click() {
    NyilvLapMutat(BitBtn14, [] {
        TList_NyilvTartVetQRForm qr;
        qr.QuickRep1.Preview();
    });
}

// Same path as the record sheet, for the hidden button.
void TTorzskezDolgozoForm::BitBtn17Click() {
    NyilvLapMutat(BitBtn17, [] {
        TList_EgysMunkugyNyilvQRForm qr;
        qr.QuickRep1.Preview();
    });
}

// The sheet form is built by the factory passed to ShowWithTablesClosed.
void TTorzskezDolgozoForm::BitBtn15Click() {
    if (Mode() != Browse || Table().IsEmpty()) return;
    ShowWithTablesClosed([this] { return std::make_unique<TList_TorzslapForm>(this); });
}

// Only the payroll rows of the current employee, filtered by the register number.
void TTorzskezDolgozoForm::BitBtn12Click() {
    if (Mode() != Browse) return;
    SideView(*DM1->TableSzamfejt, kSzamfejtOszlopok,
             NoAboutWhereEquals("SF_DGTORZSSZAM", Table().FieldByName("DG_TORZSSZAM").AsString()));
}

// Only the history rows of the current register number, in the column order of kElozmenyOszlopok.
void TTorzskezDolgozoForm::BitBtn13Click() {
    if (Mode() != Browse) return;
    SideView(*DM1->TableDolgRegi, kElozmenyOszlopok,
             NoAboutWhereEquals("DG_TORZSSZAM", Table().FieldByName("DG_TORZSSZAM").AsString()));
}

// Needs browse mode, a table not in edit or insert, and a record. A failure in borrowing or in the
// form is reported. The give-back runs in its own try after either path, so it still happens after
// an error and its own failure is reported too.
void TTorzskezDolgozoForm::BitBtn16Click() {
    if (Mode() != Browse || Table().State() != db::DatasetState::Browse || Table().IsEmpty()) return;
    auto hiba = [](const std::exception& e) {
        ui::MessageBox(
            QStringLiteral("Üzenetkezelő"),
            QStringLiteral("HIBA történt a hozzátartozók megjelenítésekor! \r") + QString::fromUtf8(e.what()),
            ui::Icon::Error, ui::Ok);
    };
    TableLoan dependants;
    try {
        dependants.Borrow(
            {{&TDM1::TableHozzatartozo, {.onFilter = DM1->FilterHandler(&TDM1::List_HozzatartozoFilter)}}});
        // The form opens on the first dependant the filter lets through.
        DM1->TableHozzatartozo->First();
        TTorzskezDolgozoHozzatartozoForm form(this);
        ui::ShowModal(form);
    } catch (const std::exception& e) {
        hiba(e);
    }
    // Given back as it was (closed, unfiltered) however the form ended.
    try {
        dependants.GiveBack();
    } catch (const std::exception& e) {
        hiba(e);
    }
}
