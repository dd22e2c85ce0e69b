/*
 * Looks up the existing clients for a name and lets the user say whether the one being entered is
 * among them. LetezoUgyfel queries first and opens the modal dialog only when rows came back. The
 * chosen client's code travels through a zero-width grid column into Kivalasztott, where -1 means
 * that none was chosen.
 */
#include "clients/duplicatecheck.h"

#include "common/grid.h"
#include "common/gridfill.h"
#include "common/legacy.h"
#include "common/modal.h"
#include "common/rights.h"
#include "common/session.h"
#include "db/procedures.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::clients {

db::ResultSet letezoUgyfelek(const QString& nev) {
    Munkamenet& m = munkamenet();
    return db::Procedures::call(m.fo(), QStringLiteral("D_UgyfelTallozo_csoport"),
                                QVariantList{m.JogSzint, m.CsakSajatAdat, nev, m.SajatUkKod});
}

LetezoUgyfelDialog::LetezoUgyfelDialog(const db::ResultSet& ugyfelek, QWidget* parent)
    : QDialog(parent), ugyfelek_(ugyfelek) {
    setControlName(this, QStringLiteral("LétezőÜgyfél"));
    setWindowTitle(QStringLiteral("Létező ügyfelek"));
    auto* v = new QVBoxLayout(this);
    lista = new Racs;
    setControlName(lista, QStringLiteral("lista"));
    lista->setCols(7);
    lista->setHeadings({QStringLiteral("Ügyfél neve"), QStringLiteral("Irányítószám"), QStringLiteral("Város"),
                        QStringLiteral("Utca, házszám"), QStringLiteral("Szül. dátum"), QStringLiteral("Sorszáma"),
                        QString()});
    // The last column has no width and no heading: it carries the client code that the button
    // handler reads back.
    const int szelessegek[7] = {3000, 1000, 1800, 2500, 1200, 800, 0};
    for (int c = 0; c < 7; ++c) lista->setColWidthTwips(c, szelessegek[c]);
    // Row 0 holds the headings, so record r stands in grid row r + 1.
    lista->setRows(1 + ugyfelek_.recordCount());
    for (int r = 0; r < ugyfelek_.recordCount(); ++r) {
        const auto cella = [&](const char* mezo) {
            return RacsCellaFormaz(ugyfelek_.at(r, QString::fromUtf8(mezo))).szoveg;
        };
        lista->setTextMatrix(r + 1, 0, cella("UgNev"));
        lista->setTextMatrix(r + 1, 1, cella("UgIszam"));
        lista->setTextMatrix(r + 1, 2, cella("UgVaros"));
        lista->setTextMatrix(r + 1, 3, cella("UgUtca"));
        lista->setTextMatrix(r + 1, 4, cella("UgSzDat"));
        // A running number within this list, not a value of the client.
        lista->setTextMatrix(r + 1, 5, QString::number(r + 1));
        lista->setTextMatrix(r + 1, 6, cella("UgKod"));
    }
    lista->setSelectionMode(Racs::SoronkentiKijeloles);
    // With the first client selected, the &Szerepel button has a row to read even if the user
    // clicked none.
    if (ugyfelek_.recordCount() > 0) lista->setRow(1);
    v->addWidget(lista, 1);
    auto* h = new QHBoxLayout;
    auto* szerepel = new QPushButton(QStringLiteral("&Szerepel a listán, nem rögzítem"));
    setControlName(szerepel, QStringLiteral("cmdSzerepel"));
    auto* nincs = new QPushButton(QStringLiteral("&Nincs a listában"));
    setControlName(nincs, QStringLiteral("cmdNincs"));
    h->addWidget(szerepel);
    h->addWidget(nincs);
    v->addLayout(h);
    connect(szerepel, &QPushButton::clicked, this, [this] {
        const QString kod = lista->textMatrix(lista->row(), 6);
        // A row without a code gives -1, the same answer as the other button.
        Kivalasztott = kod.isEmpty() ? -1 : kod.toInt();
        accept();
    });
    connect(nincs, &QPushButton::clicked, this, [this] {
        Kivalasztott = -1;
        reject();
    });
    resize(800, 360);
}

int LetezoUgyfel(const QString& nev) {
    const db::ResultSet ugyfelek = letezoUgyfelek(nev);
    // The caller gets the same -1 when nothing was found and when the user finds no match in the
    // list.
    if (ugyfelek.recordCount() == 0) return -1;
    LetezoUgyfelDialog dialog(ugyfelek, munkamenet().FoAblakPeldany);
    execModal(dialog);
    return dialog.Kivalasztott;
}

}  // namespace kelvora::clients
