/*
 * Collects serial ranges for agents in a working grid, then records them as one issue and prints
 * the issue sheet. A range is reserved in the register before it becomes a row, so the grid is the
 * window's only list of what it holds reserved. A row leaves the grid by being deleted, by the
 * release on closing, or by the reset after a confirmed print. Sor ties the steps together: it is
 * the next free row, one more than the number of ranges. The upload of proposal numbers at the
 * bottom uses its own fields and a second connection.
 */
#include "stationery/issuewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/keycodes.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "db/dberror.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"
#include "stationery/proposalupload.h"
#include "stationery/rangelisting.h"
#include "stationery/stationerycombos.h"
#include "stationery/stationeryfields.h"
#include "stationery/stationeryregister.h"
#include "stationery/windowhide.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::stationery {

namespace {
constexpr int kIssueColumns = 8;
// Widths in twips, 1440 to the inch. The three columns of width 0 are hidden and carry the
// agent's, insurer's and type's codes, which rangeOfRow() reads back. The column order here, in
// Rogzit_Click() and in rangeOfRow() must stay the same.
constexpr int kIssueWidths[kIssueColumns] = {1200, 1300, 1000, 1000, 1700, 0, 0, 0};
}  // namespace

NyomtKiad::NyomtKiad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NyomtKiad"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, issueFields());
    FieldForm& f = *form_;
    auto* fields = new QGridLayout;
    f.layOut(fields, 0, QString());
    auto* upload =
        new QGroupBox(QStringLiteral("Nyomtatvány sorszámok feltöltése az internetes programba"), this);
    upload->setObjectName(QStringLiteral("feltoltes"));
    auto* uploadGrid = new QGridLayout(upload);
    f.layOut(uploadGrid, 0, QStringLiteral("feltoltes"));
    // columnCount() is one past the last used column. Giving that empty column the stretch keeps
    // the fields together on the left when the window widens.
    uploadGrid->setColumnStretch(uploadGrid->columnCount(), 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(f.group(0, QStringLiteral("lista")), 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(f.group(0, QStringLiteral("kiadottak")), 1);
    main->addWidget(f.group(0, QStringLiteral("gombok")));
    main->addWidget(upload);

    FőBizt = f.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    NyomtTip = f.as<TobboszlopKombo>(QStringLiteral("NyomtTip"));
    Sorszám1 = f.as<QLineEdit>(QStringLiteral("Sorszám1"));
    Sorszám2 = f.as<QLineEdit>(QStringLiteral("Sorszám2"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    Nyomt = f.as<Racs>(QStringLiteral("Nyomt"));
    Kiadottak = f.as<Racs>(QStringLiteral("Kiadottak"));
    Rögzít = f.as<QPushButton>(QStringLiteral("Rögzít"));
    Nyomtatas = f.as<QPushButton>(QStringLiteral("Nyomtatas"));
    Kilep = f.as<QPushButton>(QStringLiteral("Kilep"));
    // laid out once, when it opens: a long type or agent name chosen moves no field
    openFieldsAtTheirLimit(this);
    cmbFobiztkodWEB = f.as<TobboszlopKombo>(QStringLiteral("cmbFobiztkodWEB"));
    txtWEBsorszamtol = f.as<QLineEdit>(QStringLiteral("txtWEBsorszamtol"));
    txtWEBsorszamIg = f.as<QLineEdit>(QStringLiteral("txtWEBsorszamIg"));
    chkCasco = f.as<QCheckBox>(QStringLiteral("chkCasco"));
    chkGFB = f.as<QCheckBox>(QStringLiteral("chkGFB"));
    cmdFeltolt = f.as<QPushButton>(QStringLiteral("cmdFeltolt"));

    Nyomt->setCols(3);
    Nyomt->setColWidthTwips(0, 1000);
    Nyomt->setColWidthTwips(1, 1500);
    Nyomt->setColWidthTwips(2, 2500);
    Kiadottak->setCols(kIssueColumns);
    for (int c = 0; c < kIssueColumns; ++c) Kiadottak->setColWidthTwips(c, kIssueWidths[c]);
    Kiadottak->setSelectionMode(Racs::SoronkentiKijeloles);
    resetWorkingGrid();
    NyomtTip->setListRows(8);

    // The types are reloaded before EnableAdd() runs, so the button is judged by the new list's
    // selection and not by the previous insurer's.
    connect(FőBizt, &TobboszlopKombo::listIndexChanged, this, [this](int) {
        FoBizt_Change();
        EnableAdd();
    });
    // A range starts out as a single form: typing 100 as the start makes the end 100 too. Each
    // later change of the start overwrites the end again, so with 100 to 150 entered, changing the
    // start to 120 gives 120 to 120.
    connect(Sorszám1, &QLineEdit::textChanged, this, [this](const QString& t) { Sorszám2->setText(t); });
    onLeave(Sorszám1, [this] { Sorszam1_LostFocus(); });
    onLeave(Sorszám2, [this] { Sorszam2_LostFocus(); });
    onLeave(NyomtTip->lineEdit(), [this] { EnableAdd(); });
    onLeave(ÜK1->lineEdit(), [this] { EnableAdd(); });
    // The keyboard focus sits in the grid's inner table, so the Delete key is caught there and not
    // in this window's own key events.
    Kiadottak->table()->installEventFilter(this);
    ctrlEnterKeresesJelol(*ÜK1);
    connect(ÜK1, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16& shift) {
        if (code == 13 && shift == 2) UK1_Kereses();  // Enter with Ctrl alone
        lastKey_ = code;
    });
    connect(Rögzít, &QPushButton::clicked, this, [this] { Rogzit_Click(); });
    connect(Nyomtatas, &QPushButton::clicked, this, [this] { Nyomtatas_Click(); });
    connect(Kilep, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(cmdFeltolt, &QPushButton::clicked, this, [this] { cmdFeltolt_Click(); });

    guardAction(
        QStringLiteral("A főbiztosítók betöltése nem sikerült."),
        [this] {
            const KomboSorok rows = mainInsurerRows(munkamenet().fo());
            // The broker joins the insurers here because its own forms, such as receipt books, are
            // issued too. The upload list below takes the insurers alone.
            FobiztositoKomboTolt(*FőBizt, rows + KomboSorok{{kBrokerName, kBrokerCode}});
            FobiztositoKomboTolt(*cmbFobiztkodWEB, rows);
        },
        caption());
    NyomtTip->setRows({});
    // Nothing is chosen yet; EnableAdd() turns the button on once the choices are complete.
    Rögzít->setEnabled(false);
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Placed here because deleting form_ needs the full definition of FieldForm, which the header does
// not have.
NyomtKiad::~NyomtKiad() = default;

bool NyomtKiad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == Kiadottak->table()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            Kiadottak_Delete();
            // Returning true keeps the key from the table, whether the row was deleted or the user
            // answered No.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Ranges still in the grid are given back before the window closes; otherwise their forms would
// stay reserved with no row left to release them from.
void NyomtKiad::closeEvent(QCloseEvent* event) {
    ReleaseAll();
    QWidget::closeEvent(event);
}

// Leaves only the heading row, row 0, so the next range goes to row 1. It does not touch the
// register: the callers first make sure that the rows are released or issued.
void NyomtKiad::resetWorkingGrid() {
    Kiadottak->setRows(1);
    Kiadottak->setHeadings({QStringLiteral("Biztosító"), QStringLiteral("Nyomt. megnev."),
                            QStringLiteral("-tól"), QStringLiteral("-ig"), QStringLiteral("Üzletkötő")});
    Sor = 1;
}

void NyomtKiad::FoBizt_Change() {
    const QString insurer = chosenValue(*FőBizt);
    guardAction(
        QStringLiteral("A nyomtatványtípusok betöltése nem sikerült."),
        [&] { NyomtatvanyFajtaKomboTolt(*NyomtTip, typeRows(munkamenet().fo(), insurer), insurer, true); },
        caption());
}

// An empty start, or one above the end, brings a message and the focus back to this field. The
// order is compared only when an end is present.
void NyomtKiad::Sorszam1_LostFocus() {
    if (Sorszám1->text().isEmpty()) {
        showMessage(kRequiredText, caption());
        focusField(Sorszám1);
    } else if (!Sorszám2->text().isEmpty() && serialOf(Sorszám2->text()) < serialOf(Sorszám1->text())) {
        showMessage(kRangeOrderText, caption());
        focusField(Sorszám1);
    }
    EnableAdd();
}

void NyomtKiad::Sorszam2_LostFocus() {
    // The listing is emptied first, so that a range that fails the checks does not stand beside
    // the forms of the one before.
    emptyGrid(*Nyomt);
    if (Sorszám2->text().isEmpty()) {
        showMessage(kRequiredText, caption());
        focusField(Sorszám2);
    } else if (serialOf(Sorszám2->text()) < serialOf(Sorszám1->text())) {
        // A reversed range sends the user back to the start. Correcting it there also rewrites the
        // end, through the connection made in the constructor.
        showMessage(kRangeOrderText, caption());
        focusField(Sorszám1);
    } else if (NyomtTip->listIndex() >= 0 && FőBizt->listIndex() >= 0) {
        const QString agent = ÜK1->text();
        guardAction(
            QStringLiteral("A nyomtatványok listázása nem sikerült."),
            [&] {
                const db::ResultSet rows =
                    rangeRows(munkamenet().fo(), chosenValue(*FőBizt), NyomtTip->value(),
                              serialOf(Sorszám1->text()), serialOf(Sorszám2->text()));
                // Forms in one of these three states are listed with the agent now chosen in ÜK1,
                // all others with the holder the register gives.
                fillRangeListing(*Nyomt, rows, StateWording::Issue, [&](int state, const QString& holder) {
                    return state == BeingIssued || state == FilledIn || state == Printing ? agent : holder;
                });
            },
            caption());
    }
    EnableAdd();
}

// Equal serials pass, since 500 to 500 is a range of one form. Two empty serials compare as equal
// as well, which is why Rogzit_Click() tests for empty fields itself.
void NyomtKiad::EnableAdd() {
    Rögzít->setEnabled(FőBizt->listIndex() >= 0 && NyomtTip->listIndex() >= 0 && ÜK1->listIndex() >= 0 &&
                       serialOf(Sorszám2->text()) >= serialOf(Sorszám1->text()));
}

// A search that gives no agent leaves the button as it was.
void NyomtKiad::UK1_Kereses() {
    if (!activeAgentSearch(*ÜK1, munkamenet().fo(), munkamenet().Beallitas1, caption())) return;
    EnableAdd();
}

// Reserves the range first and adds the row only after that succeeded, so the grid does not list a
// range the register refused. A refusal or an error leaves the fields as typed, for correction.
void NyomtKiad::Rogzit_Click() {
    if (Sorszám1->text().isEmpty() || Sorszám2->text().isEmpty() || FőBizt->listIndex() < 0 ||
        NyomtTip->listIndex() < 0 || ÜK1->listIndex() < 0)
        return;
    // wholeSerial() tells a text that is not a number from a serial, so a mistyped field is
    // refused before the register is asked.
    const auto from = wholeSerial(Sorszám1->text());
    const auto to = wholeSerial(Sorszám2->text());
    if (!from || !to) {
        showMessage(kNotANumberText, caption(), Icon::Warning);
        return;
    }
    if (*to < *from) {
        showMessage(kRangeOrderText, caption());
        return;
    }
    const QString insurer = chosenValue(*FőBizt);
    const QVariant kind = NyomtTip->value();
    Reservation outcome = Reservation::NotIssuable;
    if (!guardAction(
            QStringLiteral("A nyomtatványok foglalása nem sikerült."),
            [&] { outcome = reserve(munkamenet().fo(), insurer, kind, *from, *to); }, caption()))
        return;
    if (outcome == Reservation::NotIssuable) {
        showMessage(kNotIssuableText, caption());
        return;
    }
    if (outcome == Reservation::NotAllReceived) {
        showMessage(kNotAllReceivedText, caption());
        return;
    }
    // Row 0 holds the headings, so Sor is both the index to write and one less than the rows
    // needed. With an empty grid Sor is 1: the grid grows to 2 rows, row 1 is filled and Sor
    // becomes 2.
    Kiadottak->setRows(Sor + 1);
    const QStringList cells = {FőBizt->text(),
                               NyomtTip->text(),
                               Sorszám1->text(),
                               Sorszám2->text(),
                               ÜK1->listText(ÜK1->listIndex(), 3),
                               ÜK1->value().toString(),
                               insurer,
                               kind.toString()};
    for (int c = 0; c < kIssueColumns; ++c) Kiadottak->setTextMatrix(Sor, c, cells.at(c));
    ++Sor;
    // Only the insurer stays chosen, so further ranges of the same insurer can be added quickly.
    // With type and agent back at -1, the closing EnableAdd() disables the button.
    Sorszám1->clear();
    Sorszám2->clear();
    NyomtTip->setListIndex(-1);
    NyomtTip->setText(QString());
    ÜK1->setListIndex(-1);
    ÜK1->setText(QString());
    Nyomt->setRows(1);
    EnableAdd();
}

// Turns a grid row back into a range by position, in the order in which Rogzit_Click() wrote the
// cells. The serials are still the typed text, so callers convert them with serialOf().
IssueRange NyomtKiad::rangeOfRow(int row) const {
    auto cell = [&](int c) { return Kiadottak->textMatrix(row, c); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5).toInt(), cell(6), cell(7)};
}

void NyomtKiad::Kiadottak_Delete() {
    const int row = Kiadottak->row();
    // The heading row and anything at or past Sor are not ranges; with Sor at 1 there is nothing
    // to delete.
    if (Sor <= 1 || row < 1 || row >= Sor) return;
    if (!askYesNo(QStringLiteral("Valóban törölni kell ezt a sort?"), caption())) return;
    const IssueRange r = rangeOfRow(row);
    // The reservation is released before the row goes. If that fails, the row stays, and the range
    // can still be released later.
    if (!guardAction(
            QStringLiteral("A sor törlése nem sikerült."),
            [&] {
                release(munkamenet().fo(), r.insurerCode, r.kindCode.toInt(), serialOf(r.from),
                        serialOf(r.to));
            },
            caption()))
        return;
    // Moves the rows below up by one, then cuts the last. With three ranges Sor is 4: deleting row
    // 2 copies row 3 into it, Sor becomes 3 and rows 0 to 2 remain. For the last range the loop
    // does not run and the cut alone removes it.
    for (int i = row; i < Sor - 1; ++i)
        for (int c = 0; c < kIssueColumns; ++c)
            Kiadottak->setTextMatrix(i, c, Kiadottak->textMatrix(i + 1, c));
    --Sor;
    Kiadottak->setRows(Sor);
}

// Records all rows as one issue, then opens the report for it. The recording must come first,
// because the report finds the issue by the number kept in j. If it fails, no report is opened.
void NyomtKiad::Nyomtatas_Click() {
    QVector<IssueRange> ranges;
    for (int row = 1; row < Sor; ++row) ranges.append(rangeOfRow(row));
    if (!guardAction(
            QStringLiteral("A nyomtatványkiadás rögzítése nem sikerült."),
            [&] { j = recordIssue(munkamenet().fo(), ranges, munkamenet().FelhasznaloKod); }, caption()))
        return;
    reports::ReportRequest request;
    request.code = 6;
    request.fields.insert(QStringLiteral("j"), j);
    request.caller = this;
    // The print may be confirmed after the window has been destroyed. The QPointer is null by then
    // and the callback does nothing, where a plain this would dangle.
    QPointer<NyomtKiad> self(this);
    request.afterRecorded = [self] {
        if (self) self->IssuePrinted();
    };
    guardAction(
        QStringLiteral("A kiadási lap megnyitása nem sikerült."), [&] { reports::openReport(request); },
        caption());
}

// No release here: these ranges have been issued, and only the list of them is dropped.
void NyomtKiad::IssuePrinted() {
    resetWorkingGrid();
}

// Gives back every range in the grid. An empty grid returns early without a database call, and the
// rows are dropped only when all the releases went through.
void NyomtKiad::ReleaseAll() {
    QVector<IssueRange> ranges;
    for (int row = 1; row < Sor; ++row) ranges.append(rangeOfRow(row));
    if (ranges.isEmpty()) return;
    if (guardAction(
            QStringLiteral("A foglalt nyomtatványok felszabadítása nem sikerült."),
            [&] {
                for (const IssueRange& r : ranges)
                    release(munkamenet().fo(), r.insurerCode, r.kindCode.toInt(), serialOf(r.from),
                            serialOf(r.to));
            },
            caption()))
        resetWorkingGrid();
}

// Sends a range of proposal numbers to the internet database. It is independent of the working
// grid and reserves nothing in it.
void NyomtKiad::cmdFeltolt_Click() {
    Munkamenet& m = munkamenet();
    const ProposalUpload u{chosenValue(*cmbFobiztkodWEB), txtWEBsorszamtol->text(), txtWEBsorszamIg->text(),
                           chkCasco->isChecked(),         chkGFB->isChecked(),      m.CegKulcs};
    if (const auto refusal = uploadRefusal(u)) {
        showMessage(*refusal, caption(), Icon::Warning);
        return;
    }
    if (!guardAction(
            QStringLiteral("Az ajánlatszámok feltöltése nem sikerült."),
            [&] {
                // The second connection may be missing or closed. Throwing inside the guarded
                // action reports this the same way as a failed upload, and the null test must come
                // first because isOpen() needs an object.
                if (!m.MasodikKapcsolat || !m.MasodikKapcsolat->isOpen())
                    throw db::DbError(QStringLiteral("Nincs kapcsolat az internetes adatbázissal."));
                uploadProposalNumbers(*m.MasodikKapcsolat, u);
            },
            caption()))
        return;
    // Only the serials are cleared; the insurer and the two check boxes stay set for the next
    // range. After a refusal or a failure the serials stay too.
    txtWEBsorszamtol->clear();
    txtWEBsorszamIg->clear();
    showMessage(kUploadDoneText, caption());
}

}  // namespace kelvora::stationery
