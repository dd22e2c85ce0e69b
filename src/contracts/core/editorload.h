#pragma once

#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// What loading the contract window reads: installation settings and key, the lists of its
// combos, the client preload. Plain data; the window applies it.
struct EditorLoadData {
    qint32 JutalekmentesNapok = 0;     // setting 36 when exactly one row holds it, else 0
    bool dijeloirasFul = false;        // setting 29 at 1: tab 8 enabled and tab 3 disabled, else the opposite
    bool lizingEsFizetes = false;      // setting 1 at 1: leasing term and payment fields shown
    bool mellekletLista = false;       // setting 5 at 1: the attachment checklist works
    bool evforduloModozatbol = false;  // setting 24 at 1: the anniversary kind preset from the mode
    bool fenntartasiReszek = false;    // setting 25 at 1: maintenance shares shown
    bool csekkNyomtatas = false;       // setting 28 at 1: the cheque print shown
    bool uzletkotokFul = false;        // setting 16 at 2: the agents tab enabled
    bool erkezesiDatumokFul = false;   // an installation key: the arrival-dates tab enabled
    bool smsJutalek = false;           // installation "brisel" (any letter case)
    QString sajatDijFelirat;           // "Saját szerzés" for "Sardemiko" exactly, else "Saját díjszedés"
    db::ResultSet nyilatkozatok;       // at most four declaration types, by ID: ID, Leiras
    db::ResultSet torlesOkok;          // ID, Megnevezes
    db::ResultSet finanszirozok;       // ID, FinNeve
    bool ugyfelElotoltes = false;      // per-user setting 2 at 1
    QVector<QVector<QVariant>> ugyfelSorok;  // the preloaded policyholder/insured picker rows
};

// Reads everything the load needs. `cegKulcs`, `beallitas2`, `setErtek16/25/28` from the session.
EditorLoadData szerkesztoBetoltes(db::Connection& conn, const QString& cegKulcs, int beallitas2,
                                  int setErtek16, int setErtek25, int setErtek28,
                                  const QVariant& csakSajatAdat);

// The client preload: the live clients (merged ones left out), under the own-data restriction of
// the client pickers, in name order; clients without a name are skipped. Columns: 0 name,
// 1 "postcode town, street" (when the town is given), 2 mailing address (when the street is
// given), 3 client code, 4 running number, 5 birth date, 6 end of mandate.
QVector<QVector<QVariant>> ugyfelElotoltesSorok(db::Connection& conn, const QVariant& csakSajatAdat);
// One row of the party picker from a client row read as UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA,
// LevcIrsz, LevcVaros, LevcUtca, UgSzDat, MegbízásiMegszűnt (the running number left empty).
QVector<QVariant> ugyfelValasztoSorbol(const QVector<QVariant>& ugyfelSor);

// ---- The required-attachment checklist ----

struct AttachmentRow {
    QString megnevezes;
    int kotelezo = 0;
    int id = 0;
    QString allapot;       // "1" stored as arrived, "A" ticked here, empty missing, other stored states
    bool igenKep = false;  // the tick shows "yes"
};

// The attachment types that apply to insurer `biztKod` and mode `modKod` (-1 none chosen) with the
// state of contract `kulcs` (-1 or a new contract: no stored states); mandatory first.
QVector<AttachmentRow> mellekletLista(db::Connection& conn, int biztKod, int modKod, const QVariant& kulcs,
                                      bool ujSzerzodes);
// The same when the chosen insurer's main insurer (`fobiztosito`, "-1" none chosen) and the mode
// type it matches (`tipus`, -1 none) are known already: one statement.
QVector<AttachmentRow> mellekletListaFobiztositora(db::Connection& conn, const QString& fobiztosito,
                                                   int tipus, const QVariant& kulcs, bool ujSzerzodes);
// A double click on a row: an arrived row becomes missing, a missing one "A".
void mellekletValt(AttachmentRow& sor);

// ---- The window's size rule ----

// The scroll bars of a window W x H (twips) smaller than its content.
struct ScrollBarState {
    bool lathato = false;
    int hossz = 0;
    int maximum = 0;
};
ScrollBarState vizszintesGorgeto(int W, int fuggolegesSzelesseg);
ScrollBarState fuggolegesGorgeto(int H, int vizszintesMagassag);

// ---- Prints from the editor ----

// The cheque print: refused with "Szerződés nincs megadva!" when the contract picker's value is
// the empty text; otherwise the key for report 504. The first letter: refused with "Szerződés
// nincs kiválasztva!" when the text is empty or the value 0.
struct PrintRequest {
    QString hiba;
    int jelentes = 0;
    qint32 kulcs = 0;
};
PrintRequest csekkNyomtatas(const QVariant& keresendoErtek);
PrintRequest elsoLevelNyomtatas(const QString& keresendoSzoveg, const QVariant& keresendoErtek);

// ---- Interventions ----

// The arrears items of a contract through D_InterLista (-1, the key; the premium arrears follow-up
// owns it): bktv, betoltve, nemfiznapok, dijhatralek, elintezesstatusz, elintezesdatum.
db::ResultSet intervenciok(db::Connection& conn, const QVariant& kulcs);

}  // namespace kelvora::contracts
