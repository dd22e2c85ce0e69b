/*
 * Connects two windows to the cheque modules: one picks a payment file and loads it, the other
 * gathers the details of a form issue and opens the report for the issued range. In the picker,
 * the button and the embedded list's own Open both end in load(), which asks the user, looks for
 * an existing list and then calls loadPekFile(). In the issue window, Form_Load() fills the
 * insurer and mode lists, agentSearch() fills the agents on request, and cmbNyomtat_Click() turns
 * the selections into a request. Each window has a `running_` flag that keeps its long action from
 * starting twice.
 */
#include "payments/cheques/chequewindows.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "payments/cheques/chequeissue.h"
#include "payments/cheques/chequewindowfields.h"
#include "payments/cheques/paymentsearchtab.h"
#include "payments/cheques/pekload.h"
#include "payments/cheques/pendinglistpanel.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace kelvora::payments {

void registerChequeWindows() {
    // Only factories are handed over here; a window is built when its lambda is called.
    WindowRegistry::registerForm(
        PekFilePicker::formName(), [] { return new PekFilePicker; }, true);
    WindowRegistry::registerForm(ChequeFormIssue::formName(), [] { return new ChequeFormIssue; });
    registerPendingListPanels();
    registerPaymentSearchTab();
}

// ---- The postal payment file picker ----

PekFilePicker::PekFilePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    files_ = nevvel(
        new QFileDialog(this, caption(), startFolderOf(formName()), QStringLiteral("PEK (*.pek)")), "File1");
    // A file dialog is a top-level window by default; the plain widget flag lets it sit in this
    // window's layout.
    files_->setWindowFlags(Qt::Widget);
    prepareFileDialog(*files_);
    files_->setFileMode(QFileDialog::ExistingFile);
    files_->setViewMode(QFileDialog::List);
    files_->setNameFilter(QStringLiteral("*.pek"));
    cmdKivalaszt_ =
        nevvel(new QPushButton(QStringLiteral("A kijelölt fájl kiválasztása"), this), "cmdKivalaszt");
    prbJelzo_ = nevvel(new QProgressBar(this), "prbJelzo");
    // A range of 0 to 0 makes the bar a busy indicator, as the number of lines is not known
    // beforehand.
    prbJelzo_->setRange(0, 0);
    prbJelzo_->setVisible(false);
    auto* l = new QVBoxLayout(this);
    l->addWidget(files_, 1);
    l->addWidget(prbJelzo_);
    l->addWidget(cmdKivalaszt_, 0, Qt::AlignLeft);
    connect(cmdKivalaszt_, &QPushButton::clicked, this, [this] { cmdKivalaszt_Click(); });
    // Kept as a fallback for the button, for when the dialog's own selection names no file.
    connect(files_, &QFileDialog::currentChanged, this, [this](const QString& path) { chosen_ = path; });
    // "Cancel" of the file list (or Esc) closes the picker, not the list alone
    connect(files_, &QFileDialog::rejected, this, [this] {
        // Rejecting has hidden the embedded dialog, so it is shown again first; otherwise a picker
        // that is reopened would have no list. A surrounding dialog is rejected so that its caller
        // gets a cancel result, and any other window is simply closed.
        files_->setVisible(true);
        if (auto* frame = qobject_cast<QDialog*>(window()); frame && frame != files_)
            frame->reject();
        else
            window()->close();
    });
    // The list's own Open (a double click on a file, Enter) accepts the embedded dialog, which
    // hides it once it has named the file: shown again, it loads the file and stays on screen.
    connect(files_, &QFileDialog::fileSelected, this, [this](const QString& path) { accepted_ = path; });
    // Relies on fileSelected having stored the path before this signal arrives.
    connect(files_, &QFileDialog::accepted, this, [this] {
        files_->setVisible(true);
        // Taking the path empties the member, so a later accept that names no file cannot load the
        // previous one again.
        const QString path = std::exchange(accepted_, QString());
        if (path.isEmpty()) return;
        guardAction(
            QStringLiteral("Hiba történt a fájl betöltése közben."), [&] { load(path); }, caption());
    });
}

// The folder is set before the name so that the list shows the right place. `chosen_` is set
// directly as well, so the button works even if the list has not taken over the selection; the
// absolute path keeps it independent of the working folder.
void PekFilePicker::selectFile(const QString& path) {
    files_->setDirectory(QFileInfo(path).absolutePath());
    files_->selectFile(path);
    chosen_ = QFileInfo(path).absoluteFilePath();
}

void PekFilePicker::cmdKivalaszt_Click() {
    guardAction(
        QStringLiteral("Hiba történt a fájl betöltése közben."),
        [&] {
            QStringList chosen = files_->selectedFiles();
            // The folder is remembered before the file is checked or the user asked, so it is kept
            // even when the load is declined.
            if (!chosen.isEmpty()) rememberFolderOf(formName(), chosen.first());
            // The selection can be empty or a folder; the file last highlighted is then used. If
            // there was none, the empty path is not a file and the next check ends the action
            // quietly.
            if (chosen.isEmpty() || !QFileInfo(chosen.first()).isFile()) chosen = QStringList{chosen_};
            if (!QFileInfo(chosen.first()).isFile()) return;
            load(chosen.first());
        },
        caption());
}

// A list is known by its file name without the folder, so files of the same name from two folders
// count as the same list. If it already has rows, the file is not read again: the user may only
// make that list the current one.
void PekFilePicker::load(const QString& path) {
    // Events are processed during the load, so a second call could arrive before the first has
    // ended.
    if (running_) return;
    const QString name = QFileInfo(path).fileName();
    if (!askYesNo(pekCopyQuestion(name), caption())) return;
    db::Connection& conn = munkamenet().fo();
    if (pekListRows(conn, name) > 0) {
        if (askYesNo(pekAlreadyLoadedQuestion(), caption())) makeCurrentPekList(conn, name);
        return;
    }
    running_ = true;
    cmdKivalaszt_->setEnabled(false);
    prbJelzo_->setVisible(true);
    // The destructor restores the button, the bar and the flag on every return below and also when
    // the load throws. It runs at the end of the method, so the bar stays visible behind the
    // closing message.
    struct Done {
        PekFilePicker* w;
        ~Done() {
            w->running_ = false;
            w->cmdKivalaszt_->setEnabled(true);
            w->prbJelzo_->setVisible(false);
        }
    } done{this};
    // The window is refreshed at every 2000th line, such as 2000 and 4000 but not 2001, to keep
    // the cost low. User input is held back so that no click can close the window or start
    // something else while the file is being read.
    const PekLoadOutcome out = loadPekFile(conn, path, [this](qint64 line) {
        if (line % 2000 == 0) {
            prbJelzo_->setValue(int(line % 100));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    switch (out.kind) {
        case PekLoadOutcome::Kind::Missing:
            return;
        // The rows were counted before the load began, so the loader can still find the list
        // present; the user gets the same choice as above.
        case PekLoadOutcome::Kind::AlreadyLoaded:
            if (askYesNo(pekAlreadyLoadedQuestion(), caption())) makeCurrentPekList(conn, name);
            return;
        case PekLoadOutcome::Kind::Refused:
            showMessage(out.issue ? out.issue->text() : QString(), caption(), Icon::Warning);
            return;
        case PekLoadOutcome::Kind::Loaded:
            showMessage(pekLoadedText(), caption());
            return;
    }
}

// ---- The cheque-form issue ----

ChequeFormIssue::ChequeFormIssue(QWidget* parent) : QWidget(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    // The controls are created from the field table and fetched by name, so these texts must match
    // the `control` entries of chequeIssueFields().
    mezok_ = std::make_unique<FieldForm>(this, chequeIssueFields());
    const FieldForm& m = *mezok_;
    cmbBiztosito_ = m.as<QComboBox>(QStringLiteral("cmbBiztosito"));
    modozat_ = m.as<QComboBox>(QStringLiteral("Módozat"));
    kivalasztott_ = m.as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
    ctrlEnterKeresesJelol(*kivalasztott_);
    txtDarab_ = m.as<QLineEdit>(QStringLiteral("txtDarab"));
    cmbNyomtat_ = m.as<QPushButton>(QStringLiteral("cmbNyomtat"));
    auto* f = new QGridLayout;
    mezok_->layOut(f, 0, QString());
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(cmbNyomtat_, 0, Qt::AlignRight);
    l->addStretch();
    // Ctrl+Enter starts the agent search; Enter alone is left to the default button set below.
    connect(kivalasztott_, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        if (key == 13 && shift == 2) agentSearch();
    });
    connect(cmbNyomtat_, &QPushButton::clicked, this, [this] { cmbNyomtat_Click(); });
    setDialogCommands(this, cmbNyomtat_, nullptr);  // Enter in a field issues the forms
    // Runs last because it fills the combos fetched above.
    guardAction(
        QStringLiteral("Hiba történt a csekk kiadás megnyitása közben."), [this] { Form_Load(); }, caption());
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// full type to delete it.
ChequeFormIssue::~ChequeFormIssue() = default;

// Clears before filling, so it can be run again without doubling entries. The agent picker is not
// touched here.
void ChequeFormIssue::Form_Load() {
    db::Connection& conn = munkamenet().fo();
    cmbBiztosito_->clear();
    const db::ResultSet insurers = chequeInsurers(conn);
    // Each item carries a pair, the short code first and the insurer's key second;
    // cmbNyomtat_Click() reads them by these positions.
    for (const auto& r : insurers.rows())
        cmbBiztosito_->addItem(r[1].toString() + QStringLiteral("  ") + r[2].toString(),
                               QVariantList{r[2], r[0]});
    // A combo selects its first item when filled; -1 undoes this, so no insurer is issued for by
    // default.
    cmbBiztosito_->setCurrentIndex(-1);
    modozat_->clear();
    const db::ResultSet modes = chequeMainModes(conn);
    for (const auto& r : modes.rows())
        modozat_->addItem(r[0].toString() + QStringLiteral("  ") + r[1].toString(), r[1]);
    modozat_->setCurrentIndex(-1);
}

void ChequeFormIssue::agentSearch() {
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [this] { UzletkotoValasztoTolt(*kivalasztott_, true, 0, 0, true); }, caption());
}

void ChequeFormIssue::cmbNyomtat_Click() {
    // Covers a second click while the first is still at work, for instance with a message open; it
    // would otherwise issue a second range of forms.
    if (running_) return;
    guardAction(
        QStringLiteral("Hiba történt a csekkek kiállítása közben."),
        [this] {
            running_ = true;
            struct Done {
                bool& f;
                ~Done() { f = false; }
            } done{running_};
            ChequeIssueRequest r;
            // With nothing selected the data is an empty list, so the size test fails and the
            // request keeps its initial insurer values.
            const QVariantList insurer = cmbBiztosito_->currentData().toList();
            if (insurer.size() == 2) {
                r.shortCode = insurer[0].toString();
                r.insurerKey = insurer[1];
            }
            if (modozat_->currentIndex() >= 0) r.mainMode = modozat_->currentData().toInt();
            // Text typed without matching a row has no list index, so the agent is passed as null
            // instead of as that text.
            r.agent = kivalasztott_->listIndex() >= 0 ? kivalasztott_->value() : QVariant();
            // Passed on as typed; this window does not check that it is a number.
            r.count = txtDarab_->text();
            r.user = munkamenet().FelhasznaloKod.toInt();
            const ChequeIssueResult out = issueChequeForms(munkamenet().fo(), r);
            if (!out) {
                showMessage(out.refusal, caption());
                return;
            }
            reports::ReportRequest rq;
            rq.code = 16;
            // The report is limited to the range just issued: first 1001 and last 1010 are passed
            // as "1001" and "1010". The issue has already returned by now, so a report that fails
            // to open does not take the numbers back.
            rq.NyomtSzamaTol = QString::number(out.first);
            rq.NyomtSzamaIg = QString::number(out.last);
            rq.printedInsurer = r.shortCode;
            rq.caller = this;
            reports::openReport(rq);
        },
        caption());
}

}  // namespace kelvora::payments
