/*
 * Shows the waiting and the processed invoice lines on two tabs, each with a grid of commission
 * items and a total under it. Selecting a waiting line runs the check and, on a match, stores the
 * line's keys and enables the load button; the load uses that stored check and then refills both
 * lists. Grid rows are tied to the result sets by position, row 1 being record 0, so a grid and
 * its result set must be replaced together. The database work runs inside guardAction with a
 * message for the failed step.
 */
#include "invoicing/register/commissionwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/windowkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {

const QString kSettlingCaption = QStringLiteral("Számlák kiegyenlítése, feldolgozása");

// The order must agree with the titles and widths in lineHeadings, since fields and headings are
// matched only by column position.
const QStringList kLineFields = {
    QStringLiteral("BiztositoNeve"), QStringLiteral("megn"),    QStringLiteral("SzlaSzam"),
    QStringLiteral("BErt"),          QStringLiteral("Allapot"), QStringLiteral("FeldolgozasDatuma"),
    QStringLiteral("Partner"),       QStringLiteral("Azon"),    QStringLiteral("Szla")};

// `widths` needs an entry for each title, as both are read with the same index. Row 0 is the
// heading row, so the grid must have at least one row.
void headings(Racs* g, const QStringList& texts, const QList<int>& widths) {
    g->setCols(int(texts.size()));
    for (int c = 0; c < texts.size(); ++c) {
        g->setColWidthTwips(c, widths[c]);
        g->setTextMatrix(0, c, texts[c]);
    }
}

// The last three columns, the partner code and the line and invoice keys, have width 0 and so take
// no room on screen.
void lineHeadings(Racs* g) {
    headings(g,
             {QStringLiteral("Biztosító neve"), QStringLiteral("Megnevezés"), QStringLiteral("Számlaszám"),
              QStringLiteral("Bruttó érték"), QStringLiteral("Állapot"), QStringLiteral("Feldolgozva"),
              QStringLiteral("Partnerkod"), QStringLiteral("SzámlasorAzonosító"),
              QStringLiteral("SzámlaAzonosító")},
             {4600, 3200, 1400, 1400, 1400, 1500, 0, 0, 0});
}

// "#,##0.00 Ft", green when it matches, red otherwise.
void showTotal(QLabel* l, double total, bool matches) {
    // The locale is fixed, so the total reads the same whatever the system's settings: 1234.5 is
    // shown with a decimal comma and two places.
    QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    l->setText(hu.toString(total, 'f', 2) + QStringLiteral(" Ft"));
    l->setStyleSheet(matches ? QStringLiteral("color: #008000") : QStringLiteral("color: #ff0000"));
}

}  // namespace

frmSzlaFeldolg::frmSzlaFeldolg(QWidget* parent) : QWidget(parent) {
    // Qt deletes the window when it is closed, so the pointer is not to be kept beyond that; the
    // registered factory makes a new one on each call.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kSettlingCaption);
    auto* fo = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    fo->addWidget(SSTab1);
    const auto grid = [](const char* name) {
        auto* g = new Racs;
        g->setObjectName(QString::fromLatin1(name));
        // One row is the heading row alone, the state of an empty grid throughout this window.
        g->setRows(1);
        return g;
    };
    grdSzamlak = grid("grdSzamlak");
    grdJutalekTetelek = grid("grdJutalekTetelek");
    grdRegiSzamlak = grid("grdRegiSzamlak");
    grdFeldolgozottJutalekTetelek = grid("grdFeldolgozottJutalekTetelek");
    lblOsszesenOsszeg = new QLabel;
    lblOsszesenOsszeg->setObjectName(QStringLiteral("lblOsszesenOsszeg"));
    lblOsszesenOsszegBetoltott = new QLabel;
    lblOsszesenOsszegBetoltott->setObjectName(QStringLiteral("lblOsszesenOsszegBetoltott"));
    cmdBetoltes = new QPushButton(QStringLiteral("Jutalékok betöltése"));
    cmdBetoltes->setObjectName(QStringLiteral("cmdBetoltes"));
    // Stays off until a selected line's check has matched.
    cmdBetoltes->setEnabled(false);

    // Adding the widgets to the page's layouts makes the page their parent, which is why they can
    // be created without one. The processed tab passes no button, as nothing is loaded from there.
    const auto page = [&](Racs* lines, Racs* items, QLabel* total, QPushButton* button,
                          const QString& title) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->addWidget(lines, 1);
        l->addWidget(items, 1);
        auto* sor = new QHBoxLayout;
        sor->addWidget(new QLabel(QStringLiteral("Összesen:")));
        sor->addWidget(total);
        sor->addStretch();
        if (button) sor->addWidget(button);
        l->addLayout(sor);
        SSTab1->addTab(w, title);
    };
    page(grdSzamlak, grdJutalekTetelek, lblOsszesenOsszeg, cmdBetoltes,
         QStringLiteral("Betöltésre váró tételek"));
    page(grdRegiSzamlak, grdFeldolgozottJutalekTetelek, lblOsszesenOsszegBetoltott, nullptr,
         QStringLiteral("Feldolgozott tételek"));
    lineHeadings(grdSzamlak);
    lineHeadings(grdRegiSzamlak);

    // The handlers hang on the change of selection, despite the _Click in their names, and get the
    // grid's current row.
    connect(grdSzamlak, &Racs::selChange, this, [this] { grdSzamlak_Click(grdSzamlak->row()); });
    connect(grdRegiSzamlak, &Racs::selChange, this, [this] { grdRegiSzamlak_Click(grdRegiSzamlak->row()); });
    connect(cmdBetoltes, &QPushButton::clicked, this, [this] { cmdBetoltes_Click(); });
    // Called last, when the grids it fills exist and have their headings.
    listakTolt();
}

void frmSzlaFeldolg::listakTolt() {
    guardAction(
        QStringLiteral("A számlasorok betöltése nem sikerült."),
        [this] {
            db::Connection& conn = munkamenet().fo();
            waiting_ = commissionInvoiceLines(conn, false);
            processed_ = commissionInvoiceLines(conn, true);
            // Filling moves rows about, and a selection signal sent meanwhile would start a check
            // or a query for a line the user did not choose. The blockers release the signals at
            // the end of the block.
            const QSignalBlocker a(grdSzamlak), b(grdRegiSzamlak);
            // Cut back to the heading row first, because the fill is left out for an empty result
            // and the old lines would otherwise stay on show.
            grdSzamlak->setRows(1);
            grdRegiSzamlak->setRows(1);
            if (waiting_.recordCount() > 0) RacsToltesRekordbol(3, *grdSzamlak, waiting_, kLineFields);
            if (processed_.recordCount() > 0)
                RacsToltesRekordbol(3, *grdRegiSzamlak, processed_, kLineFields);
            // Set again after the fill, so that titles, widths and column count hold whatever the
            // fill did to the columns.
            lineHeadings(grdSzamlak);
            lineHeadings(grdRegiSzamlak);
        },
        kSettlingCaption);
}

// The previous line's result is cleared before anything else. Should the row be invalid, the check
// stop early or a query fail, the button is already off and no keys of another line are left for
// it to use.
void frmSzlaFeldolg::grdSzamlak_Click(int row) {
    cmdBetoltes->setEnabled(false);
    checkedLine_ = checkedInvoice_ = 0;
    grdJutalekTetelek->setRows(1);
    lblOsszesenOsszeg->clear();
    // Row 0 is the heading; with 3 records the rows 1 to 3 are accepted.
    if (row < 1 || row > waiting_.recordCount()) return;
    guardAction(
        QStringLiteral("A jutalékok lekérdezése nem sikerült."),
        [&] {
            const int r = row - 1;
            check_ = checkCommissionLine(munkamenet().fo(), waiting_.at(r, QStringLiteral("Partner")),
                                         waiting_.at(r, QStringLiteral("BErt")).toDouble());
            // The message is set when the insurer's statements are not loaded electronically, and
            // there are then no items to show.
            if (!check_.message.isEmpty()) {
                showMessage(check_.message);
                return;
            }
            // No insurer or no waiting items: the item grid and the total stay empty, without a
            // message.
            if (!check_.insurer || check_.items.recordCount() == 0) return;
            grdJutalekTetelek->setCols(7);
            RacsToltesRekordbol(
                5, *grdJutalekTetelek, check_.items,
                {QStringLiteral("KtvSzam"), QStringLiteral("Beazon"), QStringLiteral("Feluljutalek"),
                 QStringLiteral("JutOsszeg"), QStringLiteral("SzerzodoNeve"), QStringLiteral("Ugynok_ID"),
                 QStringLiteral("KifizDat")});
            headings(grdJutalekTetelek,
                     {QStringLiteral("Kötvényszám"), QStringLiteral("Ismert/nem ismert"),
                      QStringLiteral("Felüljut"), QStringLiteral("Jut.összeg"), QStringLiteral("Szerződő"),
                      QStringLiteral("Ügynökkód"), QStringLiteral("Kifizetés d.")},
                     {1750, 1725, 650, 900, 2000, 1000, 1200});
            // The total is shown for a mismatch too, in red, so the user can compare it with the
            // line's gross value.
            showTotal(lblOsszesenOsszeg, check_.total, check_.matches);
            // The keys are stored only on a match; a checkedLine_ other than 0 is what
            // cmdBetoltes_Click takes as leave to load.
            if (check_.matches) {
                checkedLine_ = waiting_.at(r, QStringLiteral("Azon")).toInt();
                checkedInvoice_ = waiting_.at(r, QStringLiteral("Szla")).toInt();
                cmdBetoltes->setEnabled(true);
            }
        },
        kSettlingCaption);
}

// Choosing a processed line also drops a check made on the other tab, so the waiting line has to
// be selected again before it can be loaded.
void frmSzlaFeldolg::grdRegiSzamlak_Click(int row) {
    cmdBetoltes->setEnabled(false);
    checkedLine_ = checkedInvoice_ = 0;
    grdFeldolgozottJutalekTetelek->setRows(1);
    lblOsszesenOsszegBetoltott->clear();
    if (row < 1 || row > processed_.recordCount()) return;
    guardAction(
        QStringLiteral("A feldolgozott jutalékok lekérdezése nem sikerült."),
        [&] {
            const int r = row - 1;
            db::ResultSet rs =
                bookedCommission(munkamenet().fo(), processed_.at(r, QStringLiteral("Azon")).toInt());
            if (rs.recordCount() == 0) return;
            // Added up in doubles, which is enough here: sameInFiller rounds both sides before it
            // decides the colour.
            double sum = 0;
            for (int i = 0; i < rs.recordCount(); ++i) sum += rs.at(i, QStringLiteral("osszeg")).toDouble();
            grdFeldolgozottJutalekTetelek->setCols(7);
            RacsToltesRekordbol(
                4, *grdFeldolgozottJutalekTetelek, rs,
                {QStringLiteral("ktvszam"), QStringLiteral("modneve"), QStringLiteral("jutalap"),
                 QStringLiteral("szazalek"), QStringLiteral("osszeg"), QStringLiteral("kifizdat"),
                 QStringLiteral("ugnev")});
            headings(grdFeldolgozottJutalekTetelek,
                     {QStringLiteral("Kötvényszám"), QStringLiteral("Módozat"),
                      QStringLiteral("Jutalék alap"), QStringLiteral("Jut. %"), QStringLiteral("Jut. összeg"),
                      QStringLiteral("Kifizetés dátuma"), QStringLiteral("Szerződő")},
                     {1755, 1335, 645, 570, 960, 1300, 2800});
            showTotal(lblOsszesenOsszegBetoltott, sum,
                      sameInFiller(sum, processed_.at(r, QStringLiteral("BErt")).toDouble()));
        },
        kSettlingCaption);
}

void frmSzlaFeldolg::cmdBetoltes_Click() {
    // Zero means that no matching check is in force.
    if (checkedLine_ == 0) return;
    guardAction(
        QStringLiteral("A jutalékok betöltése nem sikerült."),
        [this] {
            // Switched off before the load starts and not switched on again here: after a success,
            // a refusal or an error a line must be checked anew.
            cmdBetoltes->setEnabled(false);
            const QString refused = loadCommissionLine(munkamenet().fo(), check_, checkedInvoice_,
                                                       checkedLine_, munkamenet().FelhasznaloKod);
            // The check is used up whether the items were booked or refused, so it cannot be
            // loaded a second time.
            checkedLine_ = checkedInvoice_ = 0;
            if (!refused.isEmpty()) {
                showMessage(refused, kSettlingCaption, Icon::Warning);
                return;
            }
            showMessage(QStringLiteral("A betöltés befejeződött."));
            // The booked line now has received commission, so the view reports Allapot 1 and the
            // refill moves it to the processed list.
            listakTolt();
        },
        kSettlingCaption);
}

// The view and procedures are registered along with the window, which queries them as soon as it
// is built.
void registerCommissionInvoiceWindow() {
    registerCommissionInvoiceProcessing();
    WindowRegistry::registerForm(frmSzlaFeldolg::formName(), [] { return new frmSzlaFeldolg; });
}

}  // namespace kelvora::invoicing
