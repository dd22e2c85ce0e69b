/*
 * Drives a window that selects due instalments into a candidate list, lets rows move between it
 * and a chosen list, and saves and prints the chosen ones. Button clicks go through parancs, which
 * changes the lists or the state and then refreshes grids, editor boxes and buttons. The state is
 * 0 while criteria are entered, 1 while the lists are worked on and 2 while one chosen row is
 * edited. The data lives in listak_ and the grids are filled from it, so a change goes into a list
 * first and is shown by racsTolt afterwards.
 */
#include "invoicing/notices/batchwindow.h"
#include "invoicing/notices/batchfields.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "invoicing/notices/enterwatch.h"
#include "invoicing/notices/listsearch.h"
#include "invoicing/notices/noticeprint.h"
#include "invoicing/notices/noticestore.h"
#include "invoicing/windowkit.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::invoicing::notices {

namespace {
const QColor kAktivFejlec(255, 128, 0);
const QString kTulSok = QStringLiteral("Túl sok adatot válogatott le, nem sikerült betölteni a táblázatba!");

}  // namespace

FrmKeziDijeloir::FrmKeziDijeloir(QWidget* parent) : QWidget(parent) {
    // Closing deletes the object, so the window has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(caption());
    // The widgets are fetched from this form by key, so the names used below have to match those
    // in batchWindowFields().
    mezok_ = std::make_unique<FieldForm>(this, batchWindowFields());
    const FieldForm& m = *mezok_;
    const auto kombo = [&m](const char* nev) { return m.as<QComboBox>(QString::fromUtf8(nev)); };
    TxtDVizsg[0] = m.as<DatumMezo>(fieldKey("TxtDVizsg", 0));
    CmbBiztosító = kombo("CmbBiztosító");
    CmbMódozat = kombo("CmbMódozat");
    CmbFizM = kombo("CmbFizM");
    CmbKeres = kombo("CmbKeres");
    TxtKeres = m.as<QLineEdit>(QStringLiteral("TxtKeres"));
    TxtFizhat = m.as<DatumMezo>(QStringLiteral("TxtFizhat"));
    TxtIdVég = m.as<QLineEdit>(QStringLiteral("TxtIdVég"));
    TxtDíj = m.as<QLineEdit>(QStringLiteral("TxtDíj"));
    // room for what they show before they show it: a policy number, a date, an amount
    setFieldSample(TxtKeres, QStringLiteral("0000000000000"));
    setFieldSample(TxtIdVég, QString::fromLatin1(kDateSample));
    setFieldSample(TxtDíj, QString::fromLatin1(kAmountSample));
    // The position in CmdB is also the command number that parancs switches on.
    for (int i = 0; i < int(CmdB.size()); ++i) CmdB[size_t(i)] = m.as<QPushButton>(fieldKey("CmdB", i));
    auto* fo = new QVBoxLayout(this);

    // the criteria
    auto* felt = new QHBoxLayout;
    const QString tipp = QStringLiteral(
        "Azon szerződésekre lesz előírva a díj, melyek előző díjelőírása a megadott dátum előtti");
    TxtDVizsg[0]->setToolTip(tipp);
    m.caption(fieldKey("TxtDVizsg", 0))->setToolTip(tipp);
    CmbBiztosító->setMinimumContentsLength(20);
    CmbMódozat->setMinimumContentsLength(20);
    felt->addWidget(mezok_->group(0, QStringLiteral("feltetelek")));
    felt->addWidget(CmdB[0]);
    felt->addStretch(1);
    fo->addLayout(felt);

    // the two lists with the move buttons between them
    auto* listak = new QHBoxLayout;
    const char* const fejlec[] = {"Kötvényszám", "Ügyfél",   "Kezdő dátum", "Vég dátum",
                                  "Díjelőírás",  "Éves díj", "Módozat"};
    const int szelesseg[] = {1100, 2000, 1100, 1100, 1100, 1100, 900};
    for (int i = 0; i < 2; ++i) {
        Racs* r = m.as<Racs>(fieldKey("FGData", i));
        r->setCols(kBatchColumns);
        r->setRows(1);
        for (int c = 0; c < kBatchColumns; ++c) {
            // Seven columns are shown; from index 7 on a column gets zero width and no heading, so
            // its values sit in the grid without being visible.
            r->setColWidthTwips(c, c < 7 ? szelesseg[c] : 0);
            if (c < 7) r->setTextMatrix(0, c, QString::fromUtf8(fejlec[c]));
        }
        FGData[size_t(i)] = r;
        // Row changes matter for the chosen list alone, because the editor boxes show its current
        // row.
        connect(r, &Racs::rowColChange, this, [this, i] {
            if (i == 1) kivalasztottValtas();
        });
        connect(r, &Racs::dblClick, this, [this, i] { duplaKattintas(i); });
        // Qt delivers mouse presses in a table to its viewport, so the filter sits there and not
        // on the table itself.
        r->table()->viewport()->installEventFilter(this);
    }
    // Read before a header is recoloured, since aktivValt paints the inactive grid's header back
    // to this colour.
    eredetiFejlecSzin_ = FGData[0]->cellBackColor(0, 0);
    auto* mozgat = new QVBoxLayout;
    mozgat->addWidget(mezok_->group(0, QStringLiteral("mozgat")));
    mozgat->addStretch(1);
    listak->addWidget(FGData[0], 1);
    listak->addLayout(mozgat);
    listak->addWidget(FGData[1], 1);
    fo->addLayout(listak, 1);

    // search, deadline, commands, the row editor and the statistics
    auto* also = new QHBoxLayout;
    auto* parancsok = new QFormLayout;
    auto* keresSor = new QHBoxLayout;
    keresSor->addWidget(CmbKeres);
    keresSor->addWidget(TxtKeres, 1);
    parancsok->addRow(m.caption(QStringLiteral("CmbKeres")), keresSor);
    parancsok->addRow(m.caption(QStringLiteral("TxtFizhat")), TxtFizhat);
    parancsok->addRow(mezok_->group(0, QStringLiteral("parancsok")));
    also->addLayout(parancsok);

    auto* keret = new QGroupBox(QStringLiteral("Díjelőírás adatai"), this);
    auto* keretUrlap = new QVBoxLayout(keret);
    keretUrlap->addWidget(mezok_->group(0, QStringLiteral("eloiras")));
    keretUrlap->addWidget(mezok_->group(0, QStringLiteral("eloirasgombok")), 0, Qt::AlignLeft);
    also->addWidget(keret);

    auto* stat = new QGroupBox(QStringLiteral("Statisztika"), this);
    auto* statUrlap = new QFormLayout(stat);
    const auto ertek = [&](QLabel*& l, const char* nev, const char* cimke) {
        l = new QLabel(QStringLiteral("0"), stat);
        l->setObjectName(QString::fromUtf8(nev));
        statUrlap->addRow(QString::fromUtf8(cimke), l);
    };
    ertek(LblOsszesDb, "LblOsszesDb", "Összes díj előírás:");
    ertek(LblEloirhato, "LblEloirhato", "Előírható összeg:");
    ertek(LblKivalasztottDb, "LblKivalasztottDb", "Kiválasztott díjelőírások:");
    ertek(LblEloirt, "LblEloirt", "Előírt összeg:");
    Folyamat = new QProgressBar(stat);
    Folyamat->setObjectName(QStringLiteral("Folyamat"));
    Folyamat->setVisible(false);
    statUrlap->addRow(Folyamat);
    also->addWidget(stat);
    fo->addLayout(also);
    escBezarja(this);

    for (int i = 0; i < int(CmdB.size()); ++i)
        connect(CmdB[size_t(i)], &QPushButton::clicked, this, [this, i] { parancs(i); });
    connect(CmbBiztosító, &QComboBox::currentIndexChanged, this, [this] {
        guardAction(
            QStringLiteral("A módozatok betöltése közben hiba történt."),
            [this] {
                CmbMódozat->clear();
                ModozatKomboTolt(CmbBiztosító->currentIndex() > 0 ? KomboItemDataOlvas(CmbBiztosító) : 0,
                                 CmbMódozat, ElsoSorMind, true, 0, true, QString());
                // Position 0 has to exist and stand for no mode filter, since levalogat reads a
                // mode from position 1 up.
                if (CmbMódozat->count() == 0) CmbMódozat->addItem(QStringLiteral("(Mind)"), 0);
                CmbMódozat->setCurrentIndex(0);
            },
            caption());
    });
    // The sort order follows the same combo as the search column, because the search in kereses
    // relies on the list being sorted by the column it looks at.
    connect(CmbKeres, &QComboBox::currentIndexChanged, this, [this] {
        listak_.sortBy(CmbKeres->currentIndex() == 1 ? kColClientName : kColPolicy);
        racsTolt(0);
        racsTolt(1);
    });
    connect(TxtKeres, &QLineEdit::textChanged, this, [this] { kereses(); });
    // Enter runs the same search without a change of text, for instance after the other list
    // became active.
    TxtKeres->installEventFilter(new EnterWatch(TxtKeres, [this] { kereses(); }));

    // Adding the first item already fires the handler connected above, which refills both grids;
    // they have to be in FGData by then.
    CmbKeres->addItems({QStringLiteral("Kötvényszám"), QStringLiteral("Szerződő")});
    CmbKeres->setCurrentIndex(0);
    CmbFizM->addItems({QStringLiteral("Csekk"), QStringLiteral("Átutalás")});
    CmbFizM->setCurrentIndex(0);
    guardAction(
        QStringLiteral("A biztosítók betöltése közben hiba történt."),
        [this] {
            db::ResultSet rs = noticeInsurers(munkamenet().fo());
            KomboToltesRekordbol(rs, CmbBiztosító, QStringLiteral("BiztKod"), ElsoSorMind,
                                 QStringLiteral("BiztNeve"));
            CmbBiztosító->setCurrentIndex(0);
        },
        caption());
    allapotAlkalmaz();
}

FrmKeziDijeloir::~FrmKeziDijeloir() = default;

// Turns the grid's current row into a list index by taking off the fixed rows: with one fixed row,
// grid row 3 is index 2. A header row or a row past the end of the list gives -1, so callers test
// for a negative result before indexing.
int FrmKeziDijeloir::sor(int index) const {
    const Racs& r = *FGData[size_t(index)];
    const int s = r.row() - r.fixedRows();
    return s >= 0 && s < listak_.lists[index].size() ? s : -1;
}

// Rewrites one grid from its list and keeps the current position if the list still has it.
void FrmKeziDijeloir::racsTolt(int index) {
    Racs& r = *FGData[size_t(index)];
    const QList<BatchCells>& l = listak_.lists[index];
    // Read before the grid is resized, but checked against the list as it is now: a position past
    // the end of a shortened list comes back as -1, and the first row is selected below.
    const int jelen = sor(index);
    // Makes the state negative during the refill, 1 becoming -99, so that kivalasztottValtas
    // ignores row changes raised meanwhile. A caller that needs the editor boxes updated calls it
    // afterwards.
    allapot_ -= 100;
    {
        Racs::BulkUpdate bulk(r);
        r.setRows(r.fixedRows() + int(l.size()));
        for (int i = 0; i < l.size(); ++i)
            for (int c = 0; c < kBatchColumns; ++c) r.setTextMatrix(i + r.fixedRows(), c, l[i].value(c));
    }
    if (!l.isEmpty()) r.setRow(r.fixedRows() + qBound(0, jelen, int(l.size()) - 1));
    allapot_ += 100;
}

// Sums the lists and not the grid cells, so the totals do not depend on a refill having run.
void FrmKeziDijeloir::osszegekFrissit() {
    LblEloirhato->setText(legacy::generalText(amountSum(listak_.lists[0])));
    LblEloirt->setText(legacy::generalText(amountSum(listak_.lists[1])));
}

// Brings buttons, counters and totals in line with the state; code that changes the state or moves
// rows has to end with it.
void FrmKeziDijeloir::allapotAlkalmaz() {
    // The lines below can only disable buttons, so enabling them again, for instance once a list
    // has rows, is left to this call. It therefore has to come first.
    VezerloJogAlkalmaz(this, allapot_);
    if (allapot_ == 1) {
        // With nothing chosen there is nothing to save (1), move back (5, 6) or edit (8); without
        // candidates there is nothing to move over (3, 4).
        if (listak_.lists[1].isEmpty())
            for (int i : {1, 5, 6, 8}) CmdB[size_t(i)]->setEnabled(false);
        if (listak_.lists[0].isEmpty())
            for (int i : {3, 4}) CmdB[size_t(i)]->setEnabled(false);
        // The size of the last selection, which stays the same while rows move between the lists.
        LblOsszesDb->setText(QString::number(levalogatott_));
        LblKivalasztottDb->setText(QString::number(listak_.lists[1].size()));
    } else {
        LblOsszesDb->setText(QStringLiteral("0"));
        LblKivalasztottDb->setText(QStringLiteral("0"));
    }
    // Comes after the state's own rules so that a running save overrides whatever they allowed.
    if (fut_)
        for (QPushButton* b : CmdB) b->setEnabled(false);
    osszegekFrissit();
}

// Makes one grid the target of kereses and shows it by the header colour. The index is 0 or 1, so
// 1 - index is the other grid.
void FrmKeziDijeloir::aktivValt(int index) {
    aktivRacs_ = index;
    FGData[size_t(index)]->setCellBackColor(0, 0, kAktivFejlec);
    for (int c = 0; c < kBatchColumns; ++c) {
        FGData[size_t(index)]->setCellBackColor(0, c, kAktivFejlec);
        FGData[size_t(1 - index)]->setCellBackColor(0, c, eredetiFejlecSzin_);
    }
}

// A click on an empty list leaves the active one as it was.
void FrmKeziDijeloir::kattintas(int index) {
    if (!listak_.lists[index].isEmpty()) aktivValt(index);
}

bool FrmKeziDijeloir::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 2; ++i)
            if (watched == FGData[size_t(i)]->table()->viewport())
                guardAction(
                    QStringLiteral("A lista kiválasztása közben hiba történt."), [this, i] { kattintas(i); },
                    caption());
    // The press is passed on after the list was activated, so the grid still handles it as a
    // normal click.
    return QWidget::eventFilter(watched, event);
}

// Copies the current row of the chosen list into the editor boxes, or empties them when there is
// none.
void FrmKeziDijeloir::kivalasztottValtas() {
    if (allapot_ < 0) return;
    const int s = sor(1);
    TxtIdVég->setText(s < 0 ? QString() : listak_.lists[1][s].value(kColEnd));
    TxtDíj->setText(s < 0 ? QString() : listak_.lists[1][s].value(kColAmount));
}

// Moves the current row of one list to the other; the double click and the single-move buttons
// share it. Outside state 1, or without a current data row, nothing happens.
void FrmKeziDijeloir::duplaKattintas(int index) {
    if (allapot_ != 1) return;
    const int s = sor(index);
    if (s < 0) return;
    const int hova = listak_.moveSorted(index, s);
    racsTolt(index);
    racsTolt(1 - index);
    // Selects the moved row in its new place. This has to follow the refills, because the target
    // grid gains the row there.
    if (hova >= 0) FGData[size_t(1 - index)]->setRow(hova + FGData[size_t(1 - index)]->fixedRows());
    // Called directly because row changes during the refills were ignored.
    kivalasztottValtas();
    allapotAlkalmaz();
}

// Moves the active grid to the row that fits the typed text; an empty text or list leaves the
// selection alone.
void FrmKeziDijeloir::kereses() {
    if (allapot_ != 1 || CmbKeres->currentIndex() < 0) return;
    const QList<BatchCells>& l = listak_.lists[aktivRacs_];
    const QString s = TxtKeres->text().trimmed();
    if (l.isEmpty() || s.isEmpty()) return;
    QStringList cellak;
    const int oszlop = CmbKeres->currentIndex() == 1 ? kColClientName : kColPolicy;
    for (const BatchCells& c : l) cellak << c.value(oszlop);
    // Without a current row the search begins at index 0. The result counts list rows, so the
    // fixed rows are added back for the grid.
    const int talalt = sortedPrefixSearch(cellak, qMax(0, sor(aktivRacs_)), s, true);
    if (talalt >= 0) FGData[size_t(aktivRacs_)]->setRow(talalt + FGData[size_t(aktivRacs_)]->fixedRows());
}

// Runs the selection from the criteria and opens the lists. The chosen list is emptied first, so
// an earlier choice does not survive a new selection.
void FrmKeziDijeloir::levalogat() {
    allapot_ = 1;
    // Proposes a deadline eight days from today, replacing what the box held before.
    TxtFizhat->setText(legacy::dateText(clock::today().addDays(8)));
    listak_.lists[1].clear();
    racsTolt(1);
    const auto hatarnap = legacy::parseDate(TxtDVizsg[0]->text().trimmed());
    if (!hatarnap) {
        // Takes back the state set above, since parancs starts a selection in state 0 only and the
        // user has to be able to try again.
        allapot_ = 0;
        showMessage(QStringLiteral("Nem jó dátumot adott meg"), QStringLiteral("Hibás adatbevitel"),
                    Icon::Critical);
        focusField(TxtDVizsg[0]);
        return;
    }
    DueCriteria k;
    k.cutoff = *hatarnap;
    // Position 0 in either combo means no restriction, so the criteria keep their 0 defaults.
    if (CmbBiztosító->currentIndex() > 0) {
        k.insurer = KomboItemDataOlvas(CmbBiztosító);
        if (CmbMódozat->currentIndex() > 0) k.mode = KomboItemDataOlvas(CmbMódozat);
    }
    k.payMethod = CmbFizM->currentIndex() == 1 ? 1 : 0;
    const QList<DueRow> sorok = selectDueInstalments(munkamenet().fo(), k);
    // Takes the full count even when the rows are too many to show, so the statistics still tell
    // the size of the selection.
    levalogatott_ = int(sorok.size());
    listak_.lists[0].clear();
    // Over the limit the candidate list stays empty while the state remains 1.
    if (sorok.size() > kRacsMaxRekord) {
        showMessage(kTulSok);
    } else {
        for (const DueRow& r : sorok) listak_.lists[0] << batchCells(r);
    }
    racsTolt(0);
    aktivValt(0);
    // an empty list because no contract's premium is collected by the brokerage says so
    if (sorok.isEmpty() && !anyCollectedContract(munkamenet().fo()))
        showMessage(noCollectedContractText(), caption(), Icon::Information);
}

// Saves the chosen rows as one batch, prints the resulting documents and returns to the criteria.
// The fut_ flag stops a second save from starting while this one runs.
void FrmKeziDijeloir::ment() {
    if (fut_ || listak_.lists[1].isEmpty()) return;
    fut_ = true;
    Folyamat->setVisible(true);
    allapotAlkalmaz();
    // Resets the flag on each way out, including a refusal or an exception. That happens before
    // parancs calls allapotAlkalmaz, which would otherwise keep the buttons disabled.
    const auto vege = qScopeGuard([this] {
        fut_ = false;
        Folyamat->setVisible(false);
    });
    QList<BatchRow> sorok;
    for (const BatchCells& c : listak_.lists[1]) sorok << batchRowOf(c);
    // Read once for both saving and printing, so the two cannot disagree about the kind of
    // document.
    const bool csekk = CmbFizM->currentIndex() == 0;
    const BatchOutcome o = saveBatch(munkamenet().fo(), sorok, csekk, TxtFizhat->text(), clock::today(),
                                     [this](int kesz, int osszes) {
                                         Folyamat->setMaximum(osszes);
                                         Folyamat->setValue(kesz);
                                     });
    // A refusal leaves the lists and state 1 untouched, so the user can correct the named field
    // and save again.
    if (o.refusal) {
        showMessage(o.refusal->message, caption(), Icon::Critical);
        focusField(this, o.refusal->focus);
        return;
    }
    if (!o.documents.isEmpty()) printDocuments(o.documents, csekk, this);
    listak_.clear();
    racsTolt(0);
    racsTolt(1);
    allapot_ = 0;
}

// Runs the command of one button. Cases that break share the refresh at the end, and cases that
// return have done their own or changed nothing.
void FrmKeziDijeloir::parancs(int index) {
    guardAction(
        QStringLiteral("A díjelőírás műveletének végrehajtása közben hiba történt."),
        [this, index] {
            switch (index) {
                case 0:
                    if (allapot_ == 0) levalogat();
                    break;
                case 1:
                    if (allapot_ == 1) ment();
                    break;
                case 2:
                    listak_.swap();
                    break;
                case 3:
                    // duplaKattintas refills the grids itself and selects the moved row, so the
                    // shared refresh is skipped.
                    duplaKattintas(0);
                    return;
                case 4:
                    listak_.moveAll(0);
                    break;
                case 5:
                    listak_.moveAll(1);
                    break;
                case 6:
                    duplaKattintas(1);
                    return;
                case 7:
                    listak_.clear();
                    levalogatott_ = 0;
                    allapot_ = 0;
                    break;
                case 8:
                    if (sor(1) < 0) return;
                    allapot_ = 2;
                    kivalasztottValtas();
                    allapotAlkalmaz();
                    TxtIdVég->setFocus();
                    return;
                case 9: {
                    const int s = sor(1);
                    if (s < 0) return;
                    // The two dates are compared as text. An equal end passes, and a refusal
                    // returns before the state changes, so editing goes on.
                    if (QString::compare(TxtIdVég->text(), listak_.lists[1][s].value(kColStart)) < 0) {
                        showMessage(QStringLiteral("Időszak vége nem lehet kisebb időszak kezdeténél!"),
                                    caption(), Icon::Critical);
                        return;
                    }
                    // Goes into the list; the grid and the totals pick it up in the refresh that
                    // follows.
                    listak_.lists[1][s][kColEnd] = TxtIdVég->text();
                    listak_.lists[1][s][kColAmount] = TxtDíj->text();
                    allapot_ = 1;
                    break;
                }
                case 10:
                    // Nothing is written back: kivalasztottValtas below puts the list's values
                    // over what was typed.
                    allapot_ = 1;
                    break;
                default:
                    return;
            }
            // After a successful save ment has already refilled both grids, which command 1 ending
            // in state 0 tells.
            if (index != 1 || allapot_ != 0) {
                racsTolt(0);
                racsTolt(1);
            }
            kivalasztottValtas();
        },
        caption());
    // A return inside the lambda leaves just the lambda, so this runs after those cases as well.
    allapotAlkalmaz();
}

// Registers a factory under the form's name; a window made by it has no parent and frees itself on
// closing.
void registerBatchWindow() {
    WindowRegistry::registerForm(FrmKeziDijeloir::formName(), [] { return new FrmKeziDijeloir; });
}

}  // namespace kelvora::invoicing::notices
