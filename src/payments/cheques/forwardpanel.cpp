/*
 * Builds the panel from its field table and connects the buttons to the list queries, the batch
 * numbering and the completion run. Both grids show what waitingPayments returns and are read
 * again after a batch is numbered or a completion run ends. The click handlers and the first fill
 * run inside guardAction, with a message text of their own. A forward button lists, writes the
 * file, asks and only then numbers, so a batch covers the rows that are in the file the user has
 * just confirmed.
 */
#include "payments/cheques/forwardpanel.h"

#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "db/connection.h"
#include "payments/cheques/completion.h"
#include "payments/cheques/forwardlists.h"
#include "payments/cheques/forwardpanelfields.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::payments {

namespace {
const QString kCaption = QStringLiteral("Első díjak banki kezelése");

// The names and their order follow the columns that waitingPayments selects, and their count is
// the 13 columns fillForwardGrid sets. A column added in one place has to be added in all of them,
// the headings included.
QStringList gridFields() {
    return {QStringLiteral("id"),           QStringLiteral("BefizetesDatum"), QStringLiteral("CsekkAzon"),
            QStringLiteral("Biztosito"),    QStringLiteral("Modozat"),        QStringLiteral("Rendszam"),
            QStringLiteral("SzerzodoNeve"), QStringLiteral("SzerzCimIrszam"), QStringLiteral("SzerzCimVaros"),
            QStringLiteral("SzerzCimUtca"), QStringLiteral("Befizetett"),     QStringLiteral("Ajanlatszam"),
            QStringLiteral("Feldolgozas")};
}

// Sets the grid back to one row before filling it, as the same grid is filled again on each
// refresh.
void fillForwardGrid(Racs& g, db::ResultSet rs, bool headings) {
    g.setRows(1);
    g.setCols(13);
    if (headings)
        g.setHeadings({QStringLiteral("Azonosító"), QStringLiteral("Befizetés napja"),
                       QStringLiteral("Csekkszám"), QStringLiteral("Biztosító"), QStringLiteral("Módozat"),
                       QStringLiteral("Rendszám"), QStringLiteral("Szerződő neve"),
                       QStringLiteral("Irányítószám"), QStringLiteral("Település"),
                       QStringLiteral("Utac, házszám"), QStringLiteral("Összeg"),
                       QStringLiteral("Ajánlatszám"), QString()});
    RacsToltesRekordbol(4, g, rs, gridFields());
}

// Passes the file name through the session's ExportFajlNev: it is set to the base name before the
// export and read again afterwards. If it is empty by then, no file is opened.
void writeList(const db::ResultSet& rs, const QString& baseName) {
    Munkamenet& m = munkamenet();
    m.ExportFajlNev = baseName;
    ListaExcelbeMent(ListRows(rs), m.ExportFajlNev);
    if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
}
}  // namespace

ForwardPanel::ForwardPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraUtalasraKesz"));
    // The form has to exist before the lookups below, which fetch the controls from it by their
    // field table names.
    mezok_ = std::make_unique<FieldForm>(this, forwardPanelFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    grdUtalando_ = m.as<Racs>(QStringLiteral("grdUtalando"));
    grdJutalek_ = m.as<Racs>(QStringLiteral("grdJutalek"));
    for (Racs* g : {grdUtalando_, grdJutalek_}) {
        g->setSelectionMode(Racs::SoronkentiKijeloles);
        g->setMinimumHeight(100);
    }
    QPushButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = m.as<QPushButton>(fieldKey("cmbFeldolgozasExcelbe", i));
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { cmbFeldolgozasExcelbe_Click(i); });
    }
    auto* frame = new QGroupBox(QStringLiteral("Utalásra kész tételek"), this);
    auto* g = new QGridLayout(frame);
    g->addWidget(m.caption(QStringLiteral("grdUtalando")), 0, 0);
    g->addWidget(grdUtalando_, 1, 0);
    auto* premiumButtons = new QHBoxLayout;
    premiumButtons->addWidget(buttons[0]);
    // Button 2 stands beside button 0 because its list is drawn from the premium rows as well;
    // button 1 belongs to the commission grid below.
    premiumButtons->addWidget(buttons[2]);
    premiumButtons->addStretch();
    g->addLayout(premiumButtons, 2, 0);
    g->addWidget(m.caption(QStringLiteral("grdJutalek")), 3, 0);
    g->addWidget(grdJutalek_, 4, 0);
    g->addWidget(buttons[1], 5, 0, Qt::AlignLeft);

    auto* past = new QGroupBox(QStringLiteral("Feldogozással kapcsolatos műveletek"), this);
    txtDatum_ = m.as<QLineEdit>(QStringLiteral("txtDatum"));
    auto* command1 = gomb("Command1");
    // two rows of commands: the query of a past forwarding, then the processing
    auto* pl = new QGridLayout(past);
    pl->addWidget(m.caption(QStringLiteral("txtDatum")), 0, 0);
    pl->addWidget(txtDatum_, 0, 1);
    pl->addWidget(command1, 0, 2);
    cmbFeldolgoz_ = gomb("cmbFeldolgoz");
    prbJelzo_ = nevvel(new QProgressBar(past), "prbFeldolgozas");
    // A range of 0 to 0 makes Qt show a busy indicator without a percentage, which suits a
    // progress callback that carries no counts.
    prbJelzo_->setRange(0, 0);
    prbJelzo_->setVisible(false);
    pl->addWidget(cmbFeldolgoz_, 1, 0, 1, 2);
    auto* withoutContract = gomb("cmdBeNemFizetettek");
    pl->addWidget(withoutContract, 1, 2);
    connect(withoutContract, &QPushButton::clicked, this, [this] { cmdBeNemFizetettek_Click(); });
    pl->addWidget(prbJelzo_, 2, 0, 1, 3);
    pl->setColumnStretch(3, 1);
    connect(cmbFeldolgoz_, &QPushButton::clicked, this, [this] { cmbFeldolgoz_Click(); });
    connect(command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame, 1);
    outer->addWidget(past);
    // The first fill is guarded like the clicks, so that a failed read is handled there while the
    // panel is being built.
    guardAction(
        QStringLiteral("Hiba történt az utalandó tételek olvasásakor."), [this] { UtalandoRacsTolt(); },
        kCaption);
}

// Defined here and not in the header, where FieldForm is only declared: the unique_ptr needs the
// complete type to delete it.
ForwardPanel::~ForwardPanel() = default;

void ForwardPanel::UtalandoRacsTolt() {
    db::Connection& conn = munkamenet().fo();
    fillForwardGrid(*grdUtalando_, waitingPayments(conn, false), true);
    fillForwardGrid(*grdJutalek_, waitingPayments(conn, true), false);
}

void ForwardPanel::cmbFeldolgozasExcelbe_Click(int index) {
    guardAction(
        QStringLiteral("Hiba történt az utalási lista készítése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // Runs before the list is read, so that the old payments closed by it cannot get into
            // the new list or batch.
            closeOldWaitingPayments(conn);
            const ForwardList list = index == 0   ? ForwardList::Premiums
                                     : index == 1 ? ForwardList::Commission
                                                  : ForwardList::WithoutProposal;
            const db::ResultSet rows = forwardList(conn, list);
            writeList(rows, forwardListBaseName(list));
            // This list has no key column and its rows go on waiting, so there is nothing to
            // confirm or number.
            if (list == ForwardList::WithoutProposal) return;
            // On "no" the file stays written but the rows keep waiting, and the next click lists
            // them again.
            if (!askYesNo(forwardConfirmQuestion(), kCaption)) return;
            // The keys come from the result that was written to the file, not from a new query: a
            // payment recorded while the question was open is left for the next batch.
            numberForwardBatch(conn, listKeys(rows));
            UtalandoRacsTolt();
        },
        kCaption);
}

void ForwardPanel::cmbFeldolgoz_Click() {
    // The progress callback below processes events during the run, so this handler could be
    // entered again before it has finished; the flag turns such a call away.
    if (running_) return;
    guardAction(
        QStringLiteral("Hiba történt a listák feldolgozása közben."),
        [&] {
            running_ = true;
            cmbFeldolgoz_->setEnabled(false);
            prbJelzo_->setVisible(true);
            // The destructor restores the button, the bar and the flag on every way out of the
            // lambda, an exception included. Without it a failed run would leave the button
            // disabled and running_ set.
            struct Done {
                ForwardPanel* p;
                ~Done() {
                    p->running_ = false;
                    p->cmbFeldolgoz_->setEnabled(true);
                    p->prbJelzo_->setVisible(false);
                }
            } done{this};
            db::Connection& conn = munkamenet().fo();
            const CompletionOutcome out = completeFirstPremiumPayments(
                conn, tariffServiceCheques(conn, munkamenet().TarifaOldalUrl),
                [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            // The text does not depend on the identifier, so three failed fetches show the same
            // message three times.
            for (int i = 0; i < out.failed.size(); ++i) showMessage(failedFetchText(), kCaption);
            UtalandoRacsTolt();
        },
        kCaption);
}

void ForwardPanel::cmdBeNemFizetettek_Click() {
    guardAction(
        QStringLiteral("Hiba történt a szerződés nélküli befizetések listázása közben."),
        [&] { writeList(paymentsWithoutContract(munkamenet().fo()), withoutContractBaseName()); }, kCaption);
}

void ForwardPanel::Command1_Click() {
    guardAction(
        QStringLiteral("Hiba történt a feladási lista lekérdezése közben."),
        [&] {
            bool ok = false;
            // The box holds a batch number, despite the name txtDatum. Empty text or "12a" leaves
            // ok false and is refused, while " 12 " is accepted as 12.
            const int batch = txtDatum_->text().trimmed().toInt(&ok);
            if (!ok) {
                showMessage(QStringLiteral("A feladás száma egész szám legyen!"), kCaption);
                return;
            }
            // The query takes the number but the file name takes the text as typed: "007" lists
            // batch 7 into a file ending in 007. Entering 0 lists the rows that are still waiting.
            writeList(batchList(munkamenet().fo(), batch), batchListBaseName(txtDatum_->text().trimmed()));
        },
        kCaption);
}

}  // namespace kelvora::payments
