#pragma once

#include "common/rules/rights.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kelvora {

// The main window's menu bar and toolbar as data: what each entry is called, which rights code its
// tag holds and which window it opens. The main window builds its menus and buttons from here.

enum class MenuMuvelet {
    Megnyit,              // opens its window (modal when the entry says so)
    AjanlatTovabbitolap,  // stores 3 into the proposal-forwarding choice, then acts on it
    Szkenneles,           // the scanning window chosen by the scanning choice
    Crm,                  // for the users with the bank item matching's right
    Kilepes,              // the logout line and the end of the program
};

struct MenuBejegyzes {
    QString felirat;  // caption; the character after "&" is the access key
    QString vezerlo;  // control name
    int jogKod = 0;   // rights code of the tag; 0: no tag
    QString urlap;    // form name of the window opened
    bool modalis = false;
    MenuMuvelet muvelet = MenuMuvelet::Megnyit;
    QString tag() const;
};

struct MenuDef {
    QString felirat;
    QString vezerlo;
    int jogKod = 0;
    QList<MenuBejegyzes> bejegyzesek;
    QString tag() const;
};

// The eight drop-down menus in menu-bar order.
const QList<MenuDef>& foMenuk();
// The three commands placed on the menu bar after the menus.
const QList<MenuBejegyzes>& savParancsok();
// Every entry of the menus and the bar commands, in menu-bar order.
QList<MenuBejegyzes> osszesMenuBejegyzes();

// The rights catalogue's entries of the menu bar: each coded menu an "A" entry, each coded entry an
// "M" entry under its menu (an "A" entry in a menu without a code), each coded bar command and
// toolbar button of its own; captions without their access-key marks are the labels.
QList<JogBejegyzes> menuJogBejegyzesek();

enum class GombMuvelet {
    Elvalaszto,          // even-numbered buttons: a separator that does nothing
    Megnyit,             // opens its window
    Ajanlattovabbitas,   // by the proposal-forwarding choice
    Szkenneles,          // by the scanning choice
    Kilepes,             // closes the main window
    DokumentumLetoltes,  // the company document download
};

struct EszkoztarGomb {
    int sorszam = 0;  // 1-based position on the toolbar
    QString szoveg;
    int jogKod = 0;
    QString urlap;
    GombMuvelet muvelet = GombMuvelet::Elvalaszto;
    QString tag() const;
};

// The twenty toolbar buttons, numbered from 1.
const QList<EszkoztarGomb>& eszkoztarGombok();

// "[n]" for a rights code, the empty text for 0 (no tag).
QString jogTag(int jogKod);

// Where a choice leads.
struct Cel {
    QString urlap;                 // the form to show; empty: nothing opens
    bool nyomtatasTipus7 = false;  // the report code 7 is set first
    bool eloterbe = true;          // brought to the front
};
// The proposal-forwarding menu entry acting on the choice (1 insurer picker, 2 the report,
// 3 the forwarding list; other values open nothing).
Cel ajanlatMenuCel(const QVariant& ajanlatTovabbitasMod);
// Toolbar button "Ajánlattovábbítás": the insurer picker with 1, else the report window with
// report code 7, shown without being brought to the front.
Cel ajanlatGombCel(const QVariant& ajanlatTovabbitasMod);
// The menu command "S&zkennelés": 1 single-page, 2 to 4 multi-page, anything else nothing.
QString szkennelesMenuUrlap(const QVariant& szkennelesMod);
// Toolbar button "Szkennelés": 1 single-page, anything else multi-page.
QString szkennelesGombUrlap(const QVariant& szkennelesMod);

namespace urlapok {
inline const QString AjanlatBiztositoValaszto = QStringLiteral("frmBiztValasztAjTovhoz");
inline const QString Nyomtat = QStringLiteral("Nyomtat");
inline const QString AjanlatTovabbitoLista = QStringLiteral("frmAjTovLista");
inline const QString Szkenneles = QStringLiteral("frmScan");
inline const QString SzkennelesTobbOldal = QStringLiteral("frmScanTobbOldal");
inline const QString Crm = QStringLiteral("frmCRM");
inline const QString Jog = QStringLiteral("FrmGrant");
inline const QString Mentes = QStringLiteral("frmBackup");
inline const QString FrissitoSzkript = QStringLiteral("frmDBUPDTsql");
}  // namespace urlapok

}  // namespace kelvora
