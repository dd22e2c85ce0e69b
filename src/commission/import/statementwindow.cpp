/*
 * Builds and drives the statement window in its two kinds: choosing an insurer, loading its
 * statement, listing and deleting items, editing the layout and starting the insurers' own
 * operations. The constructor takes the controls from two field forms and wires the buttons; the
 * slots pass the work to functions outside the class on the session's connection, then show the
 * outcome and refresh the lists. The layout editor holds state from opening to storing: the
 * insurer opened, its key and the version read, which showLayout sets and cmdRogzit_Click relies
 * on. A running load lets window events through, so loading_ keeps a second one from starting.
 */
#include "commission/import/statementwindow.h"
#include "commission/import/statementwindowfields.h"

#include "commission/import/europaload.h"
#include "commission/import/insureroperations.h"
#include "commission/import/itemdeletion.h"
#include "commission/import/itemlistpanel.h"
#include "commission/import/rowtablepanel.h"
#include "commission/import/statementinsurers.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementload.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/worksheetpicker.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::import {

namespace {

// The load's view of the window: its file dialog, the worksheet picker and the progress label,
// repainted at most every 50 ms so that a long file loads at full speed.
class WindowLoadUi final : public LoadUi {
  public:
    // The timer has to run before the first progress call, which asks for its elapsed time; counts
    // arriving in the first 50 ms are therefore not shown.
    WindowLoadUi(StatementWindow& w) : w_(w) { timer_.start(); }
    std::optional<QString> chooseFile(const QString& title) override { return w_.fileChooser(title); }
    QString chooseSheet(const QStringList& sheets) override { return munkalapotValaszt(sheets); }
    void progress(qint64 count) override {
        // The label may lag behind the true count, and the last count is not sure to appear.
        if (timer_.elapsed() < 50) return;
        timer_.restart();
        w_.LblFRec->setText(QString::number(count));
        // This delivers clicks as well as repaints, so slots of the window can run in the middle
        // of a load; JutalekfajlBetoltes guards itself with loading_ and the disabled button.
        QCoreApplication::processEvents();
    }
    void setProgressVisible(bool visible) override { w_.LblFRec->setVisible(visible); }

  private:
    StatementWindow& w_;
    QElapsedTimer timer_;
};

// The editor's five columns: the layout indexes from top to bottom, and the boxes' colour.
struct EditorColumn {
    // Together the columns hold the indexes 0 to 27 once each. An index is also the position of
    // the text in the layout arrays, and showLayout writes to the boxes by it, so one left out
    // here would have no box to write to. The order within a column is the order on screen and in
    // the tab sequence.
    std::vector<int> fields;
    const char* colour;
};
const std::array<EditorColumn, 5>& editorColumns() {
    static const std::array<EditorColumn, 5> cols{{
        {{10, 0, 1, 25, 16, 17}, "#E0E0E0"},
        {{12, 8, 9, 27}, "#FFE0C0"},
        {{7, 2, 3, 4, 5, 6, 20}, "#C0C0FF"},
        {{11, 14, 15, 18, 19, 13}, "#80FF80"},
        {{24, 21, 22, 23, 26}, "#FFFF80"},
    }};
    return cols;
}

}  // namespace

StatementWindow::StatementWindow(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    const bool check = kind == Kind::Check;
    // The file dialog is given this name too, as its last argument.
    setObjectName(check ? QStringLiteral("frmJutEll") : QStringLiteral("Floppysjutalékok"));
    setWindowTitle(check ? QStringLiteral("Jutalék betöltés és ellenőrzés")
                         : QStringLiteral("Floppys jutalékok"));
    // A replaceable function, which WindowLoadUi calls for the load's file dialogs. The dialog's
    // empty path becomes "nothing", the form in which LoadUi reports a cancel.
    fileChooser = [this](const QString& title) -> std::optional<QString> {
        const QString f = chooseFileToOpen(this, title, QString(), objectName());
        if (f.isEmpty()) return std::nullopt;
        return f;
    };
    insurerChooser = [this](const QList<StatementInsurer>& insurers) -> std::optional<QString> {
        QStringList names;
        for (const auto& i : insurers) names << i.name;
        bool ok = false;
        const QString name =
            QInputDialog::getItem(this, windowTitle(), QStringLiteral("Biztosító:"), names, 0, false, &ok);
        // The dialog returns a name, and its place in names leads to the code, so names must keep
        // the order of insurers.
        const int at = names.indexOf(name);
        if (!ok || at < 0) return std::nullopt;
        return insurers[at].code;
    };

    mezok_ = std::make_unique<FieldForm>(this, statementWindowFields());
    // The layout's boxes have a form of their own, so the search for unsaved changes looks at them
    // and not at the insurer box or the policy number.
    layoutForm_ = std::make_unique<FieldForm>(this, layoutEditorFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    FőBizt = m.as<QComboBox>(QStringLiteral("FőBizt"));
    // The right click that opens the layout is caught in eventFilter, as a combo box has no signal
    // for it.
    FőBizt->installEventFilter(this);
    Command4 = gomb("Command4");
    Command5 = gomb("Command5");
    cmdUjLeiras = gomb("cmdUjLeiras");
    LblFRec = m.as<QLabel>(QStringLiteral("LblFRec"));
    // Hidden until a load asks for it through setProgressVisible.
    LblFRec->hide();
    Text1 = m.as<QLineEdit>(QStringLiteral("Text1"));
    cmdRogzit = gomb("cmdRogzit");
    cmdBetoltCKbol = gomb("cmdBetoltCKbol");
    cmdMegsem = gomb("cmdMegsem");
    cmdAhbGenerali = gomb("cmdAhbGenerali");
    cmdAhbJutalek = gomb("cmdAhbJutalek");
    cmdJutaleklista = gomb("cmdJutaleklista");
    cmdHianyzoKotvenyek = gomb("cmdHianyzoKotvenyek");
    cmdEuropaJutalek = gomb("cmdEuropaJutalek");

    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m.caption(QStringLiteral("FőBizt")));
    bar->addWidget(FőBizt, 1);
    bar->addWidget(Command4);
    bar->addWidget(LblFRec);
    bar->addWidget(Command5);
    bar->addWidget(cmdUjLeiras);
    bar->addWidget(m.caption(QStringLiteral("Text1")));
    bar->addWidget(Text1);
    top->addLayout(bar);

    // The item lists and the layout editor's boxes follow the policy number in the tab order.
    lists = new ItemListPanel(Text1, this);
    // Carries the last control placed in the tab order, first through the lists, then through the
    // layout boxes.
    QWidget* previous = Text1;
    QList<QWidget*> listFields;
    // The panel's controls are collected before any is moved, because setTabOrder relinks the very
    // chain this loop walks. The walk stops at the first widget outside the panel; the chain is a
    // ring, so it needs such an end.
    for (QWidget* w = lists->nextInFocusChain(); w && lists->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) listFields << w;
    for (QWidget* w : listFields) {
        setTabOrder(previous, w);
        previous = w;
    }
    top->addWidget(lists, 1);

    // The layout editor.
    Frame1 = new QGroupBox(QStringLiteral("Paraméterek"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(Frame1);
    auto* columns = new QHBoxLayout;
    for (const auto& column : editorColumns()) {
        auto* box = new QFrame(Frame1);
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        // Both roles take the colour: Window paints the frame, Base the line edits inside it,
        // which inherit the palette.
        pal.setColor(QPalette::Window, QColor(QString::fromLatin1(column.colour)));
        pal.setColor(QPalette::Base, QColor(QString::fromLatin1(column.colour)));
        box->setPalette(pal);
        auto* form = new QFormLayout(box);
        for (int i : column.fields) {
            const QString key = fieldKey("txtAdat", i);
            Label2[i] = layoutForm_->caption(key);
            txtAdat[i] = layoutForm_->as<QLineEdit>(key);
            Label2[i]->setBuddy(txtAdat[i]);
            form->addRow(Label2[i], txtAdat[i]);
            setTabOrder(previous, txtAdat[i]);
            previous = txtAdat[i];
        }
        columns->addWidget(box, 0, Qt::AlignTop);
    }
    frameLayout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mezok_->group(0, QStringLiteral("leiras")));
    buttons->addStretch(1);
    frameLayout->addLayout(buttons);
    Frame1->hide();
    top->addWidget(Frame1);
    // a layout typed into and not stored is not lost unasked when the window is closed
    bezaraskorKerdez(this, [this] {
        // isHidden tells whether the frame itself was hidden; isVisible would also be false while
        // the window around it is not shown. After cmdMegsem_Click hides the frame, closing asks
        // nothing.
        return !Frame1->isHidden() &&
               !layoutEditor_.changedKeys(editorValues(layoutEditor_, *layoutForm_)).isEmpty();
    });

    // The insurers' own server operations.
    auto* ops = new QGroupBox(QStringLiteral("Biztosítói műveletek"), this);
    auto* opsLayout = new QHBoxLayout(ops);
    opsLayout->addWidget(mezok_->group(0, QStringLiteral("muveletek")));
    opsLayout->addStretch(1);
    top->addWidget(ops);

    rowTable = new RowTablePanel(this);
    top->addWidget(rowTable);
    // The rows are taken at the moment of the click, so the table follows whatever detail the
    // lists hold then.
    connect(rowTable->cmdSorTablaTolt, &QPushButton::clicked, this,
            [this] { rowTable->fill(lists->wholeDetail()); });

    connect(Command4, &QPushButton::clicked, this, &StatementWindow::JutalekfajlBetoltes);
    connect(Command5, &QPushButton::clicked, this, &StatementWindow::Command5_Click);
    connect(cmdUjLeiras, &QPushButton::clicked, this, &StatementWindow::cmdUjLeiras_Click);
    connect(cmdRogzit, &QPushButton::clicked, this, &StatementWindow::cmdRogzit_Click);
    connect(cmdMegsem, &QPushButton::clicked, this, &StatementWindow::cmdMegsem_Click);
    connect(cmdBetoltCKbol, &QPushButton::clicked, this, &StatementWindow::cmdBetoltCKbol_Click);
    connect(cmdAhbGenerali, &QPushButton::clicked, this, [this] {
        // Override cursors are stacked: each one set needs its own restore, done here before the
        // message so that it does not appear under the wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString error = runAhbGeneraliUpdate(munkamenet().fo());
        QApplication::restoreOverrideCursor();
        if (!error.isEmpty())
            showFailure(QStringLiteral("Az AHB és Generali aktualizálás nem sikerült."), error,
                        windowTitle());
    });
    connect(cmdAhbJutalek, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        runAhbCommissionUpdate(munkamenet().fo(), windowTitle());
        QApplication::restoreOverrideCursor();
    });
    connect(cmdHianyzoKotvenyek, &QPushButton::clicked, this, &StatementWindow::HianyzoKotvenyListaMutat);
    connect(cmdEuropaJutalek, &QPushButton::clicked, this, &StatementWindow::EuropaJutalekBetoltes);
    connect(cmdJutaleklista, &QPushButton::clicked, this, [this] {
        runInsurerListLoad(munkamenet().fo(), insurerCode(), FőBizt->currentText(), windowTitle());
    });

    // Has to come after the lists are created, since it refreshes them, and before the size below,
    // which depends on the number of insurers.
    fillInsurers();
    // The second window takes its working size at start-up once it has insurers (10000 by 16500
    // twips); a later refill of the box (a layout saved) keeps the size the user gave it.
    if (kind_ == Kind::Electronic && FőBizt->count() > 0) resize(1100, 667);
    // Applied at the end, when the controls it works on exist.
    VezerloJogAlkalmaz(this, 0);
}

StatementWindow::~StatementWindow() = default;

void StatementWindow::fillInsurers() {
    // Refilling drops the choice: the box ends with no insurer selected, and a caller that wants
    // one kept must select it again, as cmdRogzit_Click does.
    FőBizt->clear();
    guardAction(
        QStringLiteral("A biztosítók listája nem olvasható."),
        [&] {
            // The name is shown and the code travels as the item's data, which insurerCode and the
            // findData calls rely on.
            for (const auto& i : statementInsurers(munkamenet().fo())) FőBizt->addItem(i.name, i.code);
        },
        windowTitle());
    FőBizt->setCurrentIndex(-1);
    // With no insurers, or after a read that failed before the first one, the lists are left as
    // they are.
    if (FőBizt->count() == 0) return;
    refreshLists();
}

QString StatementWindow::insurerCode() const {
    // The empty text means that no insurer is chosen, the same meaning it has in LoadRequest.
    return FőBizt->currentIndex() < 0 ? QString() : FőBizt->currentData().toString();
}

void StatementWindow::refreshLists() {
    lists->JutTetelekOsszesito();
    lists->JutTetelekReszletes();
}

void StatementWindow::shownAgain() {
    lists->refreshKeepingChoice();
}

void StatementWindow::JutalekfajlBetoltes() {
    // The progress calls let events through during the load, so this slot could be entered again
    // before it has finished.
    if (loading_) return;
    loading_ = true;
    Command4->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadRequest req;
    req.insurerCode = insurerCode();
    req.secondWindow = kind_ == Kind::Electronic;
    req.databaseName = munkamenet().AktAdatbazis;
    req.caption = windowTitle();
    // The sheet name kept by an earlier load. For a layout whose JutTipus is -2, the reader looks
    // in the chosen name for "Szerzési" to pick the commission kind.
    req.lastChosenName = munkamenet().KivalasztottFajl;
    WindowLoadUi ui(*this);
    // If the load throws, this stays at its defaults: Cancelled, no sheet, no refresh. The steps
    // below then leave the session, the label and the lists alone.
    LoadOutcome outcome;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben!"),
        [&] { outcome = loadStatement(munkamenet().fo(), req, ui); }, windowTitle());
    QApplication::restoreOverrideCursor();
    // An empty text counts as a value: cancelling the sheet picker clears the name kept from
    // before, while a load that never reached the picker leaves it.
    if (outcome.chosenSheet) munkamenet().KivalasztottFajl = *outcome.chosenSheet;
    // After Cancelled, SheetCancelled and Failed the label is left as the load set it.
    if (outcome.result == LoadOutcome::Loaded || outcome.result == LoadOutcome::NoInsurer ||
        outcome.result == LoadOutcome::NoLayout || outcome.result == LoadOutcome::AlreadyLoaded)
        LblFRec->hide();
    if (outcome.refreshLists) refreshLists();
    if (outcome.result == LoadOutcome::Loaded) lists->itemsChangedHere();
    // Released at the end, after the lists have been refreshed, so a new load cannot start on
    // half-updated ones.
    Command4->setEnabled(true);
    loading_ = false;
}

void StatementWindow::Command5_Click() {
    // The deletion asks its questions through the callback, which gives the heading first and the
    // text second; KetGombosUzenetMutat wants them the other way round.
    const bool refresh =
        runItemDeletion(munkamenet().fo(), UserRights::munkamenetbol(), clock::today(), windowTitle(),
                        [](const QString& heading, const QString& text, const QString& a, const QString& b) {
                            return KetGombosUzenetMutat(text, false, heading, a, b);
                        });
    if (!refresh) return;
    refreshLists();
    lists->itemsChangedHere();
}

void StatementWindow::HianyzoKotvenyListaMutat() {
    reports::ReportRequest request;
    request.code = missingPoliciesReport();
    request.caller = this;
    // The stamp comes from the program's clock, as do the days used by the load and the deletion.
    const QDateTime now = clock::now();
    request.fields.insert(QStringLiteral("JelCím"), QStringLiteral("Lista a hiányzó kötvényekről"));
    request.fields.insert(QStringLiteral("JelCím2"), runStamp(now));
    reports::openReport(request);
}

void StatementWindow::EuropaJutalekBetoltes() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EuropaOutcome outcome = loadEuropaSheet(munkamenet().fo(), clock::today());
    // Restored before the message, so that it is not shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!outcome.error.isEmpty())
        showFailure(QStringLiteral("Az Europa jutaléklap betöltése nem sikerült."), outcome.error,
                    windowTitle());
}

bool StatementWindow::eventFilter(QObject* watched, QEvent* event) {
    // The release is only observed: the base class's answer is returned, so the box still handles
    // the click itself.
    if (watched == FőBizt && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        FőBizt_MouseUp(me->button(), me->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void StatementWindow::FőBizt_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (FőBizt->currentIndex() < 0 || button != Qt::RightButton) return;
    // Ctrl must be the one modifier held: Ctrl+Shift or Ctrl+Alt with the right button does
    // nothing. Other modifier bits, such as the keypad's, are masked out and do not matter.
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return;
    guardAction(
        QStringLiteral("A jutalékfájl leírása nem olvasható."),
        [&] {
            // An insurer without a layout opens nothing here; a new one is started from
            // cmdUjLeiras_Click.
            const auto layout = readLayout(munkamenet().fo(), insurerCode());
            if (!layout) return;
            showLayout(insurerCode(), layout);
        },
        windowTitle());
}

void StatementWindow::showLayout(const QString& insurer,
                                 const std::optional<db::Versioned<StatementLayout>>& layout) {
    // The boxes are filled first, because load takes their present values as the starting point
    // that later changes are measured against. Loaded the other way round, the editor would
    // compare with the previous insurer's texts.
    showLayout(layout ? layoutTexts(layout->record) : newLayoutTexts(insurer));
    openedInsurer_ = insurer;
    // For a new layout there is no version and no stored base; kNoLayoutRead records that none was
    // there when the editor opened.
    layoutEditor_.load(layout ? layout->version : kNoLayoutRead,
                       layout ? layoutBase(layout->record) : db::LoadedValues(),
                       editorValues(layoutEditor_, *layoutForm_));
}

void StatementWindow::showLayout(const std::array<QString, kLayoutColumnCount>& texts) {
    for (int i = 0; i < kLayoutColumnCount; ++i) txtAdat[i]->setText(texts[i]);
    // The key as opened is kept apart from its box, which the user may change; layoutTextsForSave
    // gets both.
    openedLayoutKey_ = texts[kLayoutKeyIndex];
    Frame1->show();
}

void StatementWindow::cmdUjLeiras_Click() {
    guardAction(
        QStringLiteral("A jutalékfájl leírása nem nyitható meg."),
        [this] {
            const auto insurers = registerInsurers(munkamenet().fo());
            if (insurers.isEmpty()) return;
            const auto code = insurerChooser(insurers);
            if (!code) return;
            // The chosen insurer may be missing from the box, for instance when it has no layout
            // yet. It is added so that it can be selected, because storing takes its code from the
            // box.
            if (FőBizt->findData(*code) < 0)
                for (const auto& i : insurers)
                    if (i.code == *code) FőBizt->addItem(i.name, i.code);
            FőBizt->setCurrentIndex(FőBizt->findData(*code));
            // Without a stored layout this opens the texts of a new one for that code; an existing
            // layout is opened for editing.
            showLayout(*code, readLayout(munkamenet().fo(), *code));
            txtAdat[0]->setFocus();
        },
        windowTitle());
}

void StatementWindow::cmdRogzit_Click() {
    // The insurer chosen in the box now, which may differ from the one the editor was opened for;
    // store compares the two.
    const QString code = insurerCode();
    db::Connection& conn = munkamenet().fo();
    std::array<QString, kLayoutColumnCount> texts;
    bool noKey = false;
    // the boxes as they stand at each store (her values put back after a refusal included)
    const auto store = [&] {
        // Can run a second time after a reload, so the boxes are read afresh. texts and noKey live
        // outside and keep the values of the last attempt, which the upload and the final
        // selection use.
        std::array<QString, kLayoutColumnCount> shown;
        for (int i = 0; i < kLayoutColumnCount; ++i) shown[i] = txtAdat[i]->text();
        texts = layoutTextsForSave(shown, openedLayoutKey_, code);
        // A blank key returns without storing or throwing. The message waits until the storing is
        // over.
        noKey = texts[kLayoutKeyIndex].trimmed().isEmpty();
        if (noKey) return;
        // over the version the editor read, when it still shows the insurer it opened
        if (code == openedInsurer_)
            saveOrAddLayout(conn, code, texts, layoutEditor_.version(), layoutEditor_.storedBase());
        else
            saveOrAddLayout(conn, code, texts);
    };
    // Stays Left if the guarded action fails, so the function ends below with the editor still
    // open and the typing intact.
    StoreOutcome out = StoreOutcome::Left;
    // another workstation's store of the layout since it was read: asked, and on Yes the layout as
    // it stored it, with the boxes she changed put back, stored at once
    guardAction(
        QStringLiteral("A jutalékfájl leírása nem menthető."),
        [&] {
            // The reload goes through showLayout, which also renews the version and base in the
            // editor, so the second attempt is made over the version just read and not refused
            // again for the old one.
            out = storeKeepingTyping(layoutEditor_, layoutForm_.get(),
                                     {.store = store,
                                      .reload =
                                          [&] {
                                              showLayout(code, readLayout(conn, code));
                                              return true;
                                          }},
                                     windowTitle(), this);
        },
        windowTitle());
    // Looked at before out: store came back normally without writing anything, so out alone cannot
    // tell this case from a real store.
    if (noKey) {
        showMessage(QStringLiteral("A főbiztosító kód nincs megadva!"), windowTitle());
        focusField(txtAdat[kLayoutKeyIndex]);
        return;
    }
    if (out != StoreOutcome::Stored) return;
    // The upload to the central store is offered to whoever typed the installation's upload code
    // into the window; an installation without one never offers it.
    if (layoutUploadUnlocked(Workstation::value(kLayoutUploadCodeSetting), Text1->text()) &&
        askYesNo(QStringLiteral("Feltölthetem a most beírt paramétereket?"), windowTitle())) {
        // The caught failure is replaced by one fixed message, and the result tells whether the
        // upload went through.
        const bool uploaded = guardAction(
            [&] {
                db::Connection central;
                central.open(munkamenet().MasodlagosKapcsolatiSzoveg);
                saveLayout(central, code, texts);
            },
            [](std::exception_ptr) -> QList<FailureMessage> {
                return {{QStringLiteral("Nem sikerült a szerverhez kapcsolódni!")}};
            },
            windowTitle());
        // The layout is already stored in the session's database here. A failed upload leaves the
        // editor open, so storing again offers the upload again.
        if (!uploaded) return;
    }
    Frame1->hide();
    // An insurer that has just got its layout is offered in the box from now on, and stays chosen.
    fillInsurers();
    // fillInsurers has cleared the choice, so it is made again by the key just stored. A key not
    // in the box gives index -1, which means none chosen.
    FőBizt->setCurrentIndex(FőBizt->findData(texts[kLayoutKeyIndex]));
}

void StatementWindow::cmdMegsem_Click() {
    // The texts stay in the hidden boxes until the next showLayout overwrites them; nothing is
    // stored.
    Frame1->hide();
}

void StatementWindow::cmdBetoltCKbol_Click() {
    guardAction(
        [&] {
            db::Connection central;
            central.open(munkamenet().MasodlagosKapcsolatiSzoveg);
            const auto texts = fetchLayout(central, insurerCode());
            if (!texts) return;
            // Changes the boxes alone. The editor's version and starting values stay, so the
            // fetched texts count as typed changes: closing the window asks about them, and they
            // are stored by cmdRogzit_Click. Boxes from kLayoutFetchedColumns on keep what they
            // show.
            for (int i = 0; i < kLayoutFetchedColumns; ++i) txtAdat[i]->setText((*texts)[i]);
        },
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            return {{QStringLiteral("Nem sikerült a szerverhez kapcsolódni!\n") + describeFailure(failure)}};
        },
        windowTitle());
}

}  // namespace kelvora::commission::import
