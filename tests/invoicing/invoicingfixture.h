#pragma once

// The set-up the code-table and company-data tests share, and the steps that type into the two
// windows as a user would.

#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "db/coreschema.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/invoicingregistration.h"
#include "masterdata/masterdataregistration.h"
#include "testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kelvora::test {

inline db::Connection& conn() {
    return munkamenet().fo();
}

inline void invoicingRegisztral() {
    freshDataFolder();
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    invoicing::registerInvoicing();
}

// The code rows the invoice tests start from: VAT 27 %, the unit "db", transfer as payment mode,
// forints and euros.
inline constexpr int kHuf = 50, kEur = 51, kAfa27 = 10, kDb = 20, kUtalas = 30;

inline void szotarSor(int azon, int tkod, const char* kod, const char* nev, const QVariant& ertek) {
    conn().execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (?, ?, ?, ?, ?)"),
                   {azon, QString::number(tkod), QString::fromUtf8(kod), QString::fromUtf8(nev), ertek});
}

inline void invoicingCodeRows() {
    szotarSor(kAfa27, 1, "27", "27%", QStringLiteral("27"));
    szotarSor(kDb, 2, "db", "darab", QVariant());
    szotarSor(kUtalas, 4, "U", "Átutalás", QStringLiteral("0"));
    szotarSor(kHuf, 5, "HUF", "Forint", QStringLiteral("0"));
    szotarSor(kEur, 5, "EUR", "Euró", QStringLiteral("2"));
}

// The grid row whose column shows the text; -1 when none does.
inline int racsSor(Racs* racs, int oszlop, const QString& szoveg) {
    for (int r = racs->fixedRows(); r < racs->rows(); ++r)
        if (racs->textMatrix(r, oszlop) == szoveg) return r;
    return -1;
}

// Makes the kind current and the entry grid the active one.
inline bool tipusValaszt(invoicing::FrmSzotar& w, const QString& nev) {
    const int sor = racsSor(w.FGAdat[0], 1, nev);
    if (sor < 0) return false;
    w.FGAdat[0]->setRow(sor);
    w.racsKattintas(1);
    return true;
}

// "Új", the boxes typed, "OK".
inline void tetelFelvesz(invoicing::FrmSzotar& w, const QString& kod, const QString& nev,
                         const QString& ertek = QString(), int reszletezes = 0) {
    w.CmdB[0]->click();
    w.TxtKód->setText(kod);
    w.TxtNév->setText(nev);
    w.TxtÉrték->setText(ertek);
    w.CmbTípus->setCurrentIndex(reszletezes);
    w.CmdB[3]->click();
}

}  // namespace kelvora::test
