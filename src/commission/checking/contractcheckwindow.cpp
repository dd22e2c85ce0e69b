/*
 * Lays out the per-contract check and drives it from the search controls. Choosing a client fills
 * the contract picker; choosing a contract calculates the expected rows into the block's grid,
 * loads the received rows into FGData and then has the block add up both. The window and the block
 * share these two grids: the window owns the loading, while the block may replace the content of
 * FGData with the detail of one period. The block learns the chosen contract through the
 * contractsInView callback.
 */
#include "commission/checking/contractcheckwindow.h"

#include "commission/checking/contractcheck.h"
#include "commission/checking/expectedschedule.h"
#include "commission/checking/historyblock.h"
#include "common/rules/actionguard.h"
#include "common/rules/keycodes.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "db/clock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvora::commission::checking {

namespace {

const QStringList& searchKinds() {
    static const QStringList k{QStringLiteral("Kötvényszám/Hitelügyletszám"),
                               QStringLiteral("Rendszám"),
                               QStringLiteral("Lízingazonosító"),
                               QStringLiteral("Ajánlatszám"),
                               QStringLiteral("Ügyfél"),
                               QStringLiteral("Elsődíjas csekk száma"),
                               QStringLiteral("Szerződés azonosító"),
                               QStringLiteral("Nyugtaszám"),
                               QStringLiteral("Alvázszám")};
    return k;
}

// Both grids use these seven captions in this order; the received grid adds an eighth for the
// closing's name.
const QStringList& gridCaptions() {
    static const QStringList c{QStringLiteral("Időszak kezdete"), QStringLiteral("Időszak vége"),
                               QStringLiteral("Éves díj"),        QStringLiteral("Jutalék alap"),
                               QStringLiteral("Jutalék %"),       QStringLiteral("Jutalék összeg"),
                               QStringLiteral("Jutaléktípus")};
    return c;
}

}  // namespace

JutalekEllenorzes::JutalekEllenorzes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmJutalekEllenorzes"));
    setWindowTitle(caption());

    auto* kereses = new ContractSearch(searchKinds(), caption(), this);
    // Fills this window's own ContractSearchControls part from the search widget. Keresendő and
    // KeresettÜgyfél are used below as the window's members, so nothing may touch them before this
    // assignment.
    static_cast<ContractSearchControls&>(*this) = kereses->controls();
    Label28 = kereses->clientLabel;
    Label28->setObjectName(QStringLiteral("Label28"));
    Text1 = nevvel(new QLineEdit(this), "Text1");
    kereses->clientRow->insertWidget(0, Text1, 1);

    // With this host the block creates no received grid of its own, so the window must make FGData
    // and hand it over with setReceivedGrid before the block can show a period or a received
    // total.
    block = new CommissionHistoryBlock(CommissionHistoryBlock::Host::ContractCheck, this);
    // These are second pointers to widgets the block created, not copies; what the window writes
    // through them is what the block reads.
    grdJutEloiras = block->grdJutEloiras;
    lblKiadSzam = block->lblKiadSzam;
    lblBevSzam = block->lblBevSzam;
    FGData = nevvel(new Racs(this), "FGData");
    for (Racs* g : {grdJutEloiras, FGData}) g->setSelectionMode(Racs::SoronkentiKijeloles);
    block->setReceivedGrid(FGData);
    // Asked at the moment of an action, so the block does not keep a key that a later choice has
    // made stale. No chosen row or a key that is not a number gives an empty list, which the block
    // answers with a message.
    block->contractsInView = [this]() -> QList<QVariant> {
        if (Keresendő->listIndex() < 0) return {};
        bool ok = false;
        const qint64 kulcs = Keresendő->value().toLongLong(&ok);
        return ok ? QList<QVariant>{kulcs} : QList<QVariant>{};
    };

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereses);
    auto* racsok = new QHBoxLayout;
    racsok->addWidget(block, 1);
    racsok->addWidget(FGData, 1);
    fo->addLayout(racsok, 1);

    // The client name is typed here or in the client picker; each follows the other.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Setting one field signals back to the other. The comparison on both sides ends that
        // round as soon as the texts are equal.
        if (KeresettÜgyfél->text() != t) KeresettÜgyfél->setText(t);
    });
    connect(KeresettÜgyfél, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        if (Text1->text() == t) return;
        Text1->setText(t);
        Text1->setCursorPosition(int(t.size()));
    });
    connect(kereses, &ContractSearch::kindChanged, Text1, &QWidget::setVisible);
    connect(kereses, &ContractSearch::contractChosen, this, [this] { Keresendo_Click(); });
    connect(kereses, &ContractSearch::clientChosen, this, [this] { KeresettUgyfel_Click(); });
    // A signal sent while the search widget was being built came before the connection above, so
    // the starting visibility is set directly.
    Text1->setVisible(kereses->clientKind());
    Text1->installEventFilter(this);
    ctrlEnterKeresesJelol(*Text1);

    // The headings come first because the block creates its expected grid without captions.
    eloirasFejlec();
    bevetelFejlec();
    block->fillLists();
    // The opening's start values: the contract start range of the first list from five years back
    // to today, the three correction dates empty.
    const QDate ma = clock::today();
    block->txtSzerzKezdIg->setText(legacy::shortDateText(ma));
    // The first list's range starts on 1 January five years back: opened in 2024, it runs from
    // 2019.01.01 to today. The second list keeps the dates the block gave it.
    block->txtSzerzKezdTol->setText(QString::number(ma.year() - 5) + QStringLiteral(".01.01"));
    for (QLineEdit* d :
         {static_cast<QLineEdit*>(block->txtSztornoDatum), static_cast<QLineEdit*>(block->txtEvesDijErv),
          static_cast<QLineEdit*>(block->txtJutSzazErv)})
        d->clear();
}

bool JutalekEllenorzes::eventFilter(QObject* watched, QEvent* event) {
    // Key presses in Text1 are also handed to the client picker's search. The base class's answer
    // is returned, so Text1 still receives the key and the typed text changes as usual.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        qint16 kod = vbBillentyuKod(k->key());
        qint16 shift = vbShiftAllapot(k->modifiers());
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*KeresettÜgyfél, kod, shift); }, caption());
    }
    return QWidget::eventFilter(watched, event);
}

void JutalekEllenorzes::eloirasFejlec() {
    // Going back to one row leaves just the heading, which removes the previous contract's lines
    // before new ones are appended.
    grdJutEloiras->setRows(1);
    grdJutEloiras->setCols(7);
    grdJutEloiras->setHeadings(gridCaptions());
}

void JutalekEllenorzes::bevetelFejlec() {
    FGData->setRows(1);
    FGData->setCols(8);
    FGData->setHeadings(QStringList(gridCaptions()) << QStringLiteral("Időszak"));
}

void JutalekEllenorzes::eloirasSor(const ExpectedRow& s) {
    // The old row count is the index of the new row: with the heading alone it is 1, and the first
    // line goes to row 1. The row must exist before its cells are written.
    const int r = grdJutEloiras->rows();
    grdJutEloiras->setRows(r + 1);
    const auto szam = [](double v) { return legacy::generalText(v); };
    const QStringList cells{legacy::shortDateText(s.kezdete),
                            legacy::shortDateText(s.vege),
                            szam(s.evesDij),
                            szam(s.alap),
                            s.szazalek ? szam(*s.szazalek) : QStringLiteral("0"),
                            szam(s.osszeg),
                            expectedKindText(s.tipus)};
    for (int c = 0; c < cells.size(); ++c) grdJutEloiras->setTextMatrix(r, c, cells[c]);
}

void JutalekEllenorzes::KeresettUgyfel_Click() {
    const int sor = KeresettÜgyfél->listIndex();
    if (sor < 0) return;
    bool ok = false;
    // Column 3 of the client picker holds the client's key. If it is not a number, the method
    // leaves without touching the contract list.
    const qint64 kod = KeresettÜgyfél->listText(sor, 3).toLongLong(&ok);
    if (!ok) return;
    guardAction(
        QStringLiteral("Hiba történt a szerződések keresése közben."),
        [&] {
            const db::ResultSet rs = clientCheckContracts(munkamenet().fo(), kod, munkamenet().SetErtek26);
            Keresendő->setRows(clientContractPickerRows(rs));
        },
        caption());
}

void JutalekEllenorzes::Keresendo_Click() {
    if (Keresendő->listIndex() < 0) return;
    bool ok = false;
    const qint64 kulcs = Keresendő->value().toLongLong(&ok);
    if (!ok) return;
    guardAction(
        QStringLiteral("Hiba történt a szerződés jutalékainak betöltése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // Both reads come before a grid is cleared, so a query that throws leaves the rows of
            // the previous contract in place.
            const auto bemenet = contractScheduleInput(conn, kulcs, clock::today());
            db::ResultSet kapott = receivedByPeriod(conn, kulcs);
            {
                // The extra braces end the bulk update before the received grid is filled and the
                // totals are read.
                Racs::BulkUpdate bulk(*grdJutEloiras);
                eloirasFejlec();
                // Without an input, for instance for a contract without a start, the grid keeps
                // its heading alone and the received rows are still loaded.
                if (bemenet)
                    for (const ExpectedRow& s : expectedSchedule(*bemenet)) eloirasSor(s);
            }
            bevetelFejlec();
            // The fill starts from a heading and one data row. When there are no records that row
            // is taken away again, so no blank line remains under the heading.
            FGData->setRows(2);
            // The names follow the grid's column order, not the query's. Column 5 must stay the
            // amount, because the block totals that column.
            RacsToltesRekordbol(
                4, *FGData, kapott,
                {QStringLiteral("terhkezd"), QStringLiteral("terhvege"), QStringLiteral("evesdij"),
                 QStringLiteral("jutalap"), QStringLiteral("szazalek"), QStringLiteral("osszeg"),
                 QStringLiteral("juttipus"), QStringLiteral("IdoszakNev")});
            if (kapott.recordCount() == 0) FGData->setRows(1);
        },
        caption());
    // Stands after the guarded part, so the totals also follow the grids when the loading failed
    // halfway.
    block->JutalekOsszesitoFrissit();
}

}  // namespace kelvora::commission::checking
