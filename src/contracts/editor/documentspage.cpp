/*
 * Runs the documents side of the contract window: it lists the faxes of a folder and the documents
 * filed for a contract, shows the chosen one in a viewer, and files, takes back, renames, deletes,
 * hands over, prints or mails it. Choosing a folder or an inner tab refills a list, the refill
 * chooses a row, and opening that row sets KijeloltDokumentumUtvonal and the viewer's page state,
 * which later commands work on. When filing, renaming, taking back or deleting goes through, the
 * list is refilled along the same path. busy_ holds back further button actions and list signals
 * while a button's action runs.
 */
#include "contracts/editor/documentspage.h"

#include "common/procedures/documentstore.h"
#include "common/rules/actionguard.h"
#include "common/rules/installationsettings.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/pageview.h"
#include "common/widgets/zoomstep.h"
#include "contracts/documents/contractdocuments.h"
#include "contracts/documents/filing.h"
#include "contracts/documents/mailmessage.h"
#include "contracts/documents/pagesetup.h"
#include "contracts/documents/pagestate.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/printfax.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"
#include "db/transaction.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <optional>

namespace kelvora::contracts {

namespace {
QString documentsTitle() {
    return frmSzerzModosito::caption();
}

// Runs a step whose refusal (E) the user is told about: its message, or nothing when it went through.
template <typename E, typename F>
std::optional<QString> refusalOf(F&& step) {
    // Catches E alone; another exception passes through to the guardAction that stands around the
    // calling action. So an expected refusal gets its own message box, and a real failure is
    // reported with the action's general text.
    try {
        step();
        return std::nullopt;
    } catch (const E& e) {
        return e.description();
    }
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    setControlName(b, name);
    return b;
}

// The page of a tab as a vertical box, made when the page has none yet.
QBoxLayout* boxOf(QWidget* page) {
    // A page that already has a box keeps it, so a second call for the same page returns the box
    // the first call made and adds no further wrapper.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) return box;
    if (page->layout()) {
        auto* outer = new QWidget;
        // A widget can have one layout at a time. Handing the page's layout to outer moves the
        // controls in it along and leaves the page free for the new box, in which the old content
        // becomes a single item that rows can be put above or below.
        outer->setLayout(page->layout());
        auto* box = new QVBoxLayout(page);
        box->addWidget(outer);
        return box;
    }
    return new QVBoxLayout(page);
}
}  // namespace

// As a child of the editor the page is destroyed with its window, so the reference editor_ stays
// valid. The order matters: controls first, then connections, then setUp, which shows, hides and
// fills what was built before it.
DocumentsPage::DocumentsPage(frmSzerzModosito& editor) : QObject(&editor), editor_(editor) {
    tabs_ = editor.findChild<QTabWidget*>(QStringLiteral("SSTab3"));
    grids_[0] = editor.v<Racs>(QStringLiteral("grdDokumentumok(0)"));
    grids_[1] = editor.v<Racs>(QStringLiteral("grdDokumentumok(1)"));
    // Without the tab set or either of the two lists nothing is built or connected, and setUp
    // doesn't run.
    if (!tabs_ || !grids_[0] || !grids_[1]) return;

    // the fax tab: folder, hand-over, type and the actions
    QWidget* faxPage = tabs_->widget(0);
    auto* faxBox = boxOf(faxPage);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("Dokumentum mappa"), faxPage));
    folders_ = new QComboBox(faxPage);
    setControlName(folders_, QStringLiteral("CmbMappa"));
    row1->addWidget(folders_, 1);
    auto* label44 = new QLabel(QStringLiteral("A dok.-ot kapja:"), faxPage);
    setControlName(label44, QStringLiteral("Label44"));
    row1->addWidget(label44);
    users_ = new QComboBox(faxPage);
    setControlName(users_, QStringLiteral("cmbFelhasznalok"));
    row1->addWidget(users_, 1);
    handOver_ = button(faxPage, QStringLiteral("cmbKioszt"), QStringLiteral("Kioszt"));
    row1->addWidget(handOver_);
    // Index 0 puts this row above the page's own content and the folder's place goes in at index
    // 1, while row2 and the progress bar are appended. From top to bottom: folder row, folder's
    // place, the page's former content, action row, bar.
    faxBox->insertLayout(0, row1);
    // where the folder in view lies, so that a clerk knows where a fax is put to be listed
    folderPlace_ = new QLabel(faxPage);
    setControlName(folderPlace_, QStringLiteral("lblFaxMappaHelye"));
    folderPlace_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    faxBox->insertWidget(1, folderPlace_);
    auto* row2 = new QHBoxLayout;
    types_ = new QComboBox(faxPage);
    setControlName(types_, QStringLiteral("cmbDokumentumTipus"));
    // the types are listed with the faxes of the folder (none listed: none to choose)
    types_->setPlaceholderText(QStringLiteral("(a típusok a mappa faxaival listázódnak)"));
    row2->addWidget(types_, 1);
    auto* store = button(faxPage, QStringLiteral("Cmm(4)"), QStringLiteral("Eltárolás"));
    row2->addWidget(store);
    newName_ = new QLineEdit(faxPage);
    setControlName(newName_, QStringLiteral("TxtUNev"));
    row2->addWidget(newName_, 1);
    auto* renameButton = button(faxPage, QStringLiteral("Cmm(6)"), QStringLiteral("OK"));
    row2->addWidget(renameButton);
    auto* del = button(faxPage, QStringLiteral("Cmm(12)"), QStringLiteral("Törlés"));
    row2->addWidget(del);
    auto* bulk = button(faxPage, QStringLiteral("Cmm(2)"), QStringLiteral("Dokumentum halmazolás"));
    row2->addWidget(bulk);
    faxBox->addLayout(row2);
    bulkProgress_ = new QProgressBar(faxPage);
    setControlName(bulkProgress_, QStringLiteral("prbJelzo"));
    bulkProgress_->hide();
    faxBox->addWidget(bulkProgress_);

    // the contract's documents: the take-back beside the delete
    QWidget* docPage = tabs_->widget(1);
    auto* back = button(docPage, QStringLiteral("Cmm(5)"), QStringLiteral("Dokumentum visszavétele"));
    boxOf(docPage)->addWidget(back);
    sourceNote_ = new QLabel(
        QStringLiteral("A faxkezelés ki van kapcsolva: a szerződés dokumentumai a „Szkennelés” paranccsal "
                       "kerülnek ide, a beolvasáskor választott szerződéshez. A faxmappából iktatáshoz a "
                       "telepítés állítja be a faxmappát (kelvora-setup --setting 20 --value 1 --note "
                       "<mappa>)."),
        docPage);
    setControlName(sourceNote_, QStringLiteral("lblDokumentumForras"));
    sourceNote_->setWordWrap(true);
    sourceNote_->hide();
    boxOf(docPage)->insertWidget(0, sourceNote_);

    // the viewer and its toolbar on the documents tab, beside the lists
    QWidget* docsTab = editor.SSTab1()->widget(2);
    // The cast gives null for a missing tab as well as for a layout that is no box; the toolbar
    // and the viewer are then made but not placed.
    auto* docsBox = qobject_cast<QBoxLayout*>(docsTab ? docsTab->layout() : nullptr);
    toolbar_ = new QWidget;
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QString>> tools{{"PREVPAGE", "Előző"},      {"NEXTPAGE", "Következő"},
                                                   {"ZOOMIN", "Nagyít"},       {"ZOOMOUT", "Kicsinyít"},
                                                   {"FITPAGE", "Egész oldal"}, {"FITSCREEN", "Szélesség"},
                                                   {"ROTATELEFT", "Balra"},    {"ROTATERIGHT", "Jobbra"},
                                                   {"PRINT", "Nyomtatás"},     {"E-MAIL", "E-mail"}};
    int index = 0;
    for (const auto& [tag, caption] : tools) {
        // The control number follows the position up to 7 and then skips 8: ROTATERIGHT at index 7
        // is cmdButton(7), PRINT at index 8 is cmdButton(9) and E-MAIL at index 9 is
        // cmdButton(10). A tool inserted in the middle of the list would shift the names of those
        // after it.
        auto* b = button(toolbar_,
                         QStringLiteral("cmdButton(%1)")
                             .arg(index == 8  ? 9
                                  : index > 8 ? 10
                                              : index),
                         caption);
        b->setProperty("Tag", tag);
        // The tag is copied into the handler, because the loop's own variable is gone by the time
        // of a click.
        connect(b, &QPushButton::clicked, this, [this, tag = tag] {
            guardAction(QStringLiteral("Hiba történt a dokumentum megjelenítésekor."), [&] { command(tag); });
        });
        bar->addWidget(b);
        ++index;
    }
    bar->addStretch(1);
    toolbar_->hide();
    view_ = new PageView;
    view_->setObjectName(QStringLiteral("imgPage"));
    view_->setMinimumHeight(200);
    if (docsBox) {
        docsBox->addWidget(toolbar_);
        docsBox->addWidget(view_, 2);
    }
    // The tab set is as tall as its tallest tab; while the documents are in front it takes only
    // their height, so the viewer grows and shrinks with the window (the window scrolls only below
    // what the documents tab itself needs).
    QTabWidget* mainTabs = editor.SSTab1();
    connect(mainTabs, &QTabWidget::currentChanged, this, [mainTabs, docsTab](int current) {
        const bool documents = mainTabs->widget(current) == docsTab;
        for (int t = 0; t < mainTabs->count(); ++t) {
            QWidget* page = mainTabs->widget(t);
            QSizePolicy policy = page->sizePolicy();
            policy.setVerticalPolicy(documents && page != docsTab ? QSizePolicy::Ignored
                                                                  : QSizePolicy::Preferred);
            page->setSizePolicy(policy);
        }
        mainTabs->updateGeometry();
    });

    // Makes a click handler from a member function. A click that arrives while another of these
    // actions is still running is dropped, so two of them can't work on the same files at once.
    // While busy_ is up the folder and row handlers do nothing either, which is why the refills
    // open their row themselves.
    auto guarded = [this](const QString& work, auto fn) {
        return [this, work, fn] {
            if (busy_) return;
            busy_ = true;
            guardAction(
                work, [&] { (this->*fn)(); }, documentsTitle());
            busy_ = false;
        };
    };
    connect(store, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a dokumentum eltárolásakor."), &DocumentsPage::file));
    connect(back, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a dokumentum visszavételekor."), &DocumentsPage::takeBack));
    connect(renameButton, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a fax átnevezésekor."), &DocumentsPage::rename));
    connect(del, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a fax törlésekor."), &DocumentsPage::deleteFax));
    connect(
        bulk, &QPushButton::clicked, this,
        guarded(QStringLiteral("Hiba történt a dokumentumok halmazolásakor."), &DocumentsPage::bulkRegister));
    connect(handOver_, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a fax kiosztásakor."), &DocumentsPage::handOver));
    // This button comes from the window's field table, not from the code above, so it is looked up
    // and connected if it is there.
    if (auto* cmdb = editor.v<QPushButton>(QStringLiteral("CmdB(0)")))
        connect(
            cmdb, &QPushButton::clicked, this,
            guarded(QStringLiteral("Hiba történt a dokumentum törlésekor."), &DocumentsPage::deleteFiled));
    connect(folders_, &QComboBox::currentIndexChanged, this, [this] {
        // no folder chosen (the list is being refilled): nothing is listed, not the common inbox
        if (busy_ || folders_->currentIndex() < 0) return;
        guardAction(
            QStringLiteral("Hiba történt a faxmappa megnyitásakor."),
            [&] {
                // AktualisFaxMappa is set here from the chosen entry, and listing, renaming and
                // deleting faxes all work in it. The folder is made before DokumentumTipusTolt
                // reads it, so a user's folder that doesn't exist yet is there to be listed.
                AktualisFaxMappa = folderOfEntry(faxFolder(), folders_->currentText());
                if (!AktualisFaxMappa.isEmpty()) makePrivateFolder(AktualisFaxMappa);
                folderPlace_->setText(
                    AktualisFaxMappa.isEmpty()
                        ? QString()
                        : QStringLiteral("A mappa helye: %1")
                              .arg(QDir::toNativeSeparators(QDir(AktualisFaxMappa).absolutePath())));
                // A user can be chosen at the first entry alone, since handOver sends a fax to a
                // user from there; from any other entry it moves the fax back to the common folder
                // and needs no user.
                users_->setEnabled(folders_->currentIndex() <= 0);
                DokumentumTipusTolt();
            },
            documentsTitle());
    });
    connect(users_, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing the choice leaves FelhasznaloFaxMappa as it was; handOver therefore checks the
        // index of users_ before it uses the folder.
        if (users_->currentIndex() < 0 || faxFolder().isEmpty()) return;
        FelhasznaloFaxMappa = folderOfEntry(faxFolder(), users_->currentText());
        makePrivateFolder(FelhasznaloFaxMappa);
    });
    for (int i = 0; i < 2; ++i)
        connect(grids_[i], &Racs::rowColChange, this, [this, i] {
            // A refill moves the grid's row as well. Opening a document at each such step would be
            // wasted work, so the handler waits for a row change outside a fill and outside a
            // running action.
            if (busy_ || editor_.allapot.racsToltes()) return;
            openRow(i);
        });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { listFrontTab(); });
    grids_[0]->table()->installEventFilter(this);
    setUp();
}

// Delete pressed in the fax list deletes the fax after a question. Returning true ends the event
// here, so the table itself doesn't see the key; all other events go on to the base class.
bool DocumentsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == grids_[0]->table()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Three modifiers are ruled out by name instead of asking for none at all, so the Delete
        // of the numeric keypad, which carries Qt's keypad modifier, still counts.
        if (key->key() == Qt::Key_Delete &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            guardAction(
                QStringLiteral("Hiba történt a fax törlésekor."), [&] { deleteFaxByKey(); },
                documentsTitle());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The storage mode decides which grid column holds a document's file name (1 in this mode, 4
// otherwise), how a row's name and path are formed, and whether filing asks for a register row.
bool DocumentsPage::registerMode() const {
    return munkamenet().DokTarolas == 1;
}

// Worked out from the session at each call, so the value setUp reads from the installation
// settings takes effect at once. Callers treat an empty result as no fax folder.
QString DocumentsPage::faxFolder() const {
    return faxFolderPath(munkamenet().FaxMappa);
}

QString DocumentsPage::selectedFax() const {
    Racs* g = grids_[0];
    // Empty when the list has no row below its heading or the heading is the current row. Callers
    // take an empty name as nothing selected and stop.
    if (g->row() < g->fixedRows() || g->rows() <= g->fixedRows()) return {};
    return g->textMatrix(g->row(), 4);
}

// Fits the page to the installation and to the user's rights. The fax folder setting is read
// first, because the visibility of the fax tab and the making of the folder below both depend on
// it.
void DocumentsPage::setUp() {
    if (munkamenet().FoKapcsolat) {
        newLoan_ = contracts::offersNewLoan(munkamenet().fo());
        if (const auto fax = faxFolderSetting(InstallationSettings(munkamenet().fo()).row(20)))
            munkamenet().FaxMappa = *fax;
    }
    const bool faxOn = !munkamenet().FaxMappa.trimmed().isEmpty();
    tabs_->setTabVisible(0, faxOn);
    // With faxes switched off the page must not stand on the hidden tab, so the contract's
    // documents come to the front.
    if (!faxOn && tabs_->currentIndex() == 0) tabs_->setCurrentIndex(1);
    sourceNote_->setVisible(!faxOn);
    // Levels 7 and 8 may hand faxes over; for other levels the user list, its label and the button
    // are hidden. FaxMappaLista applies the same test when it decides which folders to offer, so
    // the two must change together.
    const bool dispatcher = munkamenet().JogSzint == 7 || munkamenet().JogSzint == 8;
    for (QWidget* w : std::initializer_list<QWidget*>{users_, handOver_}) w->setVisible(dispatcher);
    if (auto* l = tabs_->widget(0)->findChild<QLabel*>(QStringLiteral("Label44"))) l->setVisible(dispatcher);
    if (dispatcher && munkamenet().FoKapcsolat) {
        const QList<FaxUser> users = faxUsers(munkamenet().fo());
        // filling chooses nobody: a user's folder is made only when the user is chosen
        const QSignalBlocker quiet(users_);
        users_->clear();
        for (const FaxUser& u : users) users_->addItem(u.name, u.code);
        users_->setCurrentIndex(-1);
    }
    // The common folder is made here unless it lies on a server that the workstation's
    // FaxSzerverKivetelek list exempts.
    const QString folder = faxFolder();
    if (!folder.isEmpty() &&
        !onExemptServer(folder, Workstation::list(QStringLiteral("FaxSzerverKivetelek"))))
        makePrivateFolder(folder);
}

// Refills the folder choice and, by choosing an entry, sets off the folder handler, which lists
// the faxes and opens one. A dispatcher gets the entries of the fax folder, anyone else a single
// entry with their own name. The entry chosen before is kept if it is still listed, otherwise the
// first is taken.
void DocumentsPage::FaxMappaLista() {
    const QString folder = faxFolder();
    const QString kept = folders_->currentText();
    busy_ = true;
    folders_->clear();
    if (!folder.isEmpty()) {
        const bool dispatcher = munkamenet().JogSzint == 7 || munkamenet().JogSzint == 8;
        folders_->addItems(dispatcher ? dispatcherEntries(folder) : QStringList{munkamenet().FelhasznaloNev});
    }
    // Lowered before an entry is chosen, also when handOver calls this with busy_ already up: the
    // folder handler returns at once while the flag is set, and the new list would stay unread.
    busy_ = false;
    const int i = folders_->findText(kept);
    // Filling an empty combo box already makes entry 0 current, while signals were being ignored.
    // Choosing 0 again would be no change and send no signal, so the choice first goes to -1,
    // which the handler ignores, and then to the wanted entry.
    folders_->setCurrentIndex(-1);
    if (folders_->count() > 0) folders_->setCurrentIndex(i >= 0 ? i : 0);
}

// Refills the fax list from AktualisFaxMappa and opens a row. The selected name is read before the
// grid changes, so the same fax is chosen again afterwards; if it is gone, as after a rename, a
// filing or a delete, the first one is opened.
void DocumentsPage::DokumentumTipusTolt() {
    const QString kept = selectedFax();
    if (faxFolder().isEmpty()) return;
    const QList<FaxRow> rows = faxRows(AktualisFaxMappa);
    Racs* g = grids_[0];
    int chosen = -1;
    {
        // The guards live in a block of their own, so both have ended before a row is chosen
        // below.
        GridFillGuard guard(editor_.allapot);
        Racs::BulkUpdate bulk(*g);
        g->setRows(1 + rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 5; ++c) g->setTextMatrix(r + 1, c, rows[r].columns[c]);
            if (rows[r].columns[4] == kept) chosen = r + 1;
        }
    }
    // An empty folder leaves nothing to open, and the type list isn't queried.
    if (rows.isEmpty()) return;
    // the type choice: "(Nincs)" and the active types, the chosen one kept while it is listed
    db::ResultSet types = documentTypeChoices(munkamenet().fo(), munkamenet().CegKulcs);
    KomboToltesRekordbol(types, types_, QStringLiteral("tipuskod"), ElsoSorSemmi, QStringLiteral("Leiras"));
    g->setRow(chosen > 0 ? chosen : 1);
    // Called directly, because after a button's action busy_ is still up and the grid's row signal
    // would be ignored.
    openRow(0);
}

void DocumentsPage::listFrontTab() {
    guardAction(
        QStringLiteral("Hiba történt a dokumentumok listázásakor."),
        [&] {
            if (tabs_->currentIndex() == 0)
                FaxMappaLista();
            else
                DokumentumListaTolt();
        },
        documentsTitle());
}

void DocumentsPage::contractShown() {
    const QVariant key = editor_.allapot.szerzodesKulcs;
    // The key is padded with zeros to seven digits, so 1234 becomes "0001234"; a longer key isn't
    // cut, and a contract without a key gives an empty text.
    DokSzerzodesAzon =
        key.isNull() ? QString() : QStringLiteral("%1").arg(key.toLongLong(), 7, 10, QLatin1Char('0'));
    const QVariant holder = editor_.form().value(QStringLiteral("Szerződő"));
    if (holder.isValid() && !holder.isNull() && !holder.toString().isEmpty()) DokUgyfelKod = holder;
    // The list is refilled at once if the contract's documents are in front, that is, the third
    // main tab and the second inner one. Otherwise listFrontTab reads it when the inner tab is
    // changed.
    if (editor_.SSTab1()->currentIndex() == 2 && tabs_->currentIndex() == 1) DokumentumListaTolt();
}

// Refills the list of the contract's documents and opens a row, keeping the file chosen before if
// it is still listed. The query takes the contract both as its plain key and as the padded digits
// from contractShown, which must therefore have run for the contract on view.
void DocumentsPage::DokumentumListaTolt() {
    Racs* g = grids_[1];
    const bool reg = registerMode();
    const QString kept =
        g->row() >= 1 && g->row() < g->rows() ? g->textMatrix(g->row(), reg ? 1 : 4) : QString();
    DocumentListQuery q;
    q.registerMode = reg;
    q.contractText = editor_.allapot.szerzodesKulcs.toString();
    q.contractDigits = DokSzerzodesAzon;
    q.clientCode = DokUgyfelKod;
    q.handlingMode = munkamenet().SzkennelesMod.toInt();
    // docRows_ and the grid are filled together in the same order: grid row n belongs to
    // docRows_[n - 1], as row 0 is the heading. Opening, taking back, deleting and mailing all
    // find their file by this rule, so sorting or filtering the grid alone would make them act on
    // another document.
    docRows_ = contractDocumentRows(munkamenet().fo(), q);
    int chosen = -1;
    {
        GridFillGuard guard(editor_.allapot);
        Racs::BulkUpdate bulk(*g);
        g->setRows(1 + docRows_.size());
        for (int r = 0; r < docRows_.size(); ++r) {
            for (int c = 0; c < 5; ++c) g->setTextMatrix(r + 1, c, docRows_[r].columns[c]);
            if (rowFileName(docRows_[r], reg) == kept) chosen = r + 1;
        }
    }
    // Hidden until showRow has opened something, so no viewer command is offered for a document
    // that is no longer listed.
    toolbar_->hide();
    if (docRows_.isEmpty()) {
        g->setEnabled(false);
        return;
    }
    g->setEnabled(true);
    g->setRow(chosen > 0 ? chosen : 1);
    openRow(1);
}

// A row that cannot be opened is told with the exclamation icon; the opening stops at the failing
// step, also when a list's refill opens its row.
void DocumentsPage::openRow(int index) {
    guardAction(
        QStringLiteral("Hiba történt a dokumentum megnyitásakor."), [&] { showRow(index); }, documentsTitle(),
        Icon::Warning);
}

// Opens the current row of the list given by index: 0 for faxes, 1 for the contract's documents.
// It sets the page state, from which LoadPage, paging and printing work afterwards. A list without
// rows leaves the state and the viewer as they are.
void DocumentsPage::showRow(int index) {
    Racs* g = grids_[index];
    if (g->rows() <= 1 || g->row() < 1) return;
    PageState& s = viewerPages();
    s.pageIndex = 1;
    QString path;
    if (index == 0) {
        path = QDir(AktualisFaxMappa.trimmed()).filePath(g->textMatrix(g->row(), 4));
        // For a fax this holds the full path, which filing, mailing and the filing of a recorded
        // fax use as their source.
        KijeloltDokumentumUtvonal = path;
    } else {
        const DocumentRow row = docRows_.value(g->row() - 1);
        path = rowFilePath(row, registerMode());
        // For a filed document this holds the file name as the storage mode gives it, or nothing
        // when the file isn't on disk; the full path is kept in s.pages. An empty value leads to
        // the branch below.
        KijeloltDokumentumUtvonal = QFileInfo::exists(path) ? rowFileName(row, registerMode()) : QString();
    }
    if (KijeloltDokumentumUtvonal.isEmpty()) {
        const QStringList pages = pageFiles();
        if (!pages.isEmpty()) {
            // the page files make a document of their own, paged one file a page
            s.pages = pages;
            s.oneFile = false;
            s.pageCount = pages.size();
            if (view_->open(pages.first())) toolbar_->show();
            return;
        }
        showMessage(QStringLiteral("Nem találom a megadott fájlt."), QStringLiteral("Fax Viewer"),
                    Icon::Warning);
        return;
    }
    s.oneFile = true;
    s.pages = {path};
    // Thrown after s has been set to this file; openRow's guardAction shows the text to the user.
    // The page count and the toolbar aren't reached.
    if (!view_->open(path)) throw Error(QStringLiteral("A fájl nem jeleníthető meg: %1").arg(path));
    s.pageCount = view_->pageCount();
    // A PDF is shown without this toolbar and isn't fitted to the width; images get both.
    toolbar_->setVisible(!view_->isPdf());
    if (!view_->isPdf()) view_->fit(PageView::Fit::Width);
}

// Shows the page the state points at. In a single file that is a page within the open document; in
// a document made of page files the file for that page is opened and its first page shown, so page
// 3 of such a document is page 0 of its third file.
void DocumentsPage::LoadPage() {
    PageState& s = viewerPages();
    if (s.oneFile) {
        view_->showPage(s.pageInFile());
    } else if (view_->open(s.currentFile())) {
        view_->showPage(0);
    }
}

void DocumentsPage::command(const QString& tag) {
    PageState& s = viewerPages();
    switch (viewerCommand(tag)) {
        case ViewerCommand::NextPage:
            // The state moves first and tells whether it could; at either end of the document it
            // stays and nothing is loaded again.
            if (s.next()) LoadPage();
            break;
        case ViewerCommand::PrevPage:
            if (s.previous()) LoadPage();
            break;
        case ViewerCommand::ZoomIn:
        case ViewerCommand::ZoomOut: {
            PageViewZoom zoom(*view_);
            NagyitasLeptet(zoom, viewerCommand(tag) == ViewerCommand::ZoomIn ? 5 : -5);
            break;
        }
        case ViewerCommand::FitPage:
            view_->fit(PageView::Fit::Page);
            break;
        case ViewerCommand::FitWidth:
            view_->fit(PageView::Fit::Width);
            break;
        case ViewerCommand::RotateLeft:
        case ViewerCommand::RotateRight:
            view_->rotate(viewerCommand(tag) == ViewerCommand::RotateLeft ? -1 : 1);
            view_->fit(PageView::Fit::Page);
            break;
        case ViewerCommand::Print: {
            PrintFax dialog(s, &editor_);
            if (dialog.hasPrinters()) dialog.exec();
            // Loads the state's current page again after the dialog, and also when there was no
            // printer and the dialog didn't open.
            LoadPage();
            break;
        }
        case ViewerCommand::Mail: {
            MailMessage m;
            // On the fax tab the full path is in KijeloltDokumentumUtvonal. On the documents tab
            // that field holds a file name, so the path is taken from the state's page list;
            // value(0) gives an empty text when the list is empty, and nothing is attached.
            const QString file = tabs_->currentIndex() == 0 ? KijeloltDokumentumUtvonal : s.pages.value(0);
            if (!file.isEmpty()) m.attachments << file;
            m.subject = EmailTargy;
            m.to = CimzettEmailCim;
            m.text = EmailSzoveg;
            m.readReceipt = true;
            m.cc = munkamenet().EmailCim;
            openDraft(m);
            break;
        }
        case ViewerCommand::Unknown:
            break;
    }
}

void DocumentsPage::askRecordFromFax() {
    // The question is put when the fax list is in front and has at least one row; otherwise both
    // flags keep their value.
    if (grids_[0]->rows() <= 1 || editor_.SSTab1()->currentIndex() != 2 || tabs_->currentIndex() != 0) return;
    const bool yes = askYesNo(QStringLiteral("A kiválasztott dokumentum alapján akar szerződést rögzíteni?"),
                              documentsTitle());
    editor_.allapot.DokumentumbolRogzites = yes;
    editor_.allapot.FaxbolRogzites = yes;
}

// Files the opened fax under the contract just recorded, whose key is passed in. A no leaves the
// fax where it is, with the viewer already emptied.
void DocumentsPage::fileRecordedFax(qint32 key) {
    view_->clear();
    if (!askYesNo(QStringLiteral("A kiválasztott dokumentum törölve lesz a faxok közül! Biztos vagy benne?"),
                  documentsTitle()))
        return;
    // The namespace must be written out: inside the class the plain name would find this member,
    // not the function that does the filing. The same holds for takeBack and deleteFax below.
    contracts::fileRecordedFax(KijeloltDokumentumUtvonal, key, munkamenet().CegKulcs);
    DokumentumTipusTolt();
}

void DocumentsPage::file() {
    const qint64 contract = editor_.allapot.szerzodesKulcs.toLongLong();
    // Entry 0 stands for no type, so it counts as 0 just as an empty choice (-1) does, and the
    // check below refuses both. A null contract key also turns into 0 and is refused.
    const int type = types_->currentIndex() > 0 ? types_->currentData().toInt() : 0;
    if (contract <= 0 || type <= 0) {
        showMessage(QString::fromUtf8(kNoContractOrType));
        return;
    }
    if (isPdfPath(KijeloltDokumentumUtvonal)) view_->clear();
    db::Connection& conn = munkamenet().fo();
    FilingMode mode = FilingMode::Move;
    // Where the installation asks, there are three outcomes: yes to the first question moves the
    // fax, no and then yes attaches a copy and keeps the fax, and no twice files nothing. Where it
    // doesn't ask, the fax is moved.
    if (filingAsks(conn)) {
        if (!askYesNo(
                QStringLiteral("A kiválasztott dokumentum törölve lesz a faxok közül! Biztos vagy benne?"))) {
            if (!askYesNo(QStringLiteral("Hozzácsatoljam a dokumentumot törlés nélkül?"))) return;
            mode = FilingMode::Copy;
        }
    }
    FilingRequest r;
    r.source = KijeloltDokumentumUtvonal;
    r.combinedType = type;
    r.typeText = types_->currentText();
    r.contractKey = contract;
    r.clientCode = editor_.form().value(QStringLiteral("Szerződő")).toLongLong();
    r.cegKulcs = munkamenet().CegKulcs;
    r.mode = mode;
    r.registerRow = registerMode();
    const UploadLogSetting log = uploadLogSetting(conn);
    r.uploadLog = log.on;
    r.uploadBase = log.base;
    if (const auto refused = refusalOf<FilingError>([&] { fileDocument(conn, r); })) {
        // The refusal is told apart by its text: an unreachable store gets the critical icon and
        // the window's title, any other the program's title without an icon. The constant and the
        // thrown text must stay the same.
        const bool critical = *refused == QString::fromUtf8(kStoreUnreachable);
        showMessage(*refused, critical ? documentsTitle() : programTitle(),
                    critical ? Icon::Critical : Icon::None);
        return;
    }
    DokumentumTipusTolt();
}

void DocumentsPage::takeBack() {
    Racs* g = grids_[1];
    if (g->rows() <= 1 || g->row() < 1) return;
    const QString path = rowFilePath(docRows_.value(g->row() - 1), registerMode());
    // A file of the same name in the fax folder stops the take-back before the question is asked,
    // so the waiting fax isn't put at risk of being replaced.
    if (QFileInfo::exists(QDir(faxFolder()).filePath(QFileInfo(path).fileName()))) {
        showMessage(QString::fromUtf8(kFaxNameTaken), documentsTitle(), Icon::Critical);
        return;
    }
    view_->clear();
    if (askYesNo(QStringLiteral("A kiválasztott dokumentum visszakrüljön a beérkezett faxok mappába?")))
        contracts::takeBack(munkamenet().fo(), path, faxFolder());
    // Runs after a no as well: the viewer was emptied before the question, and the refill opens
    // the document again.
    DokumentumListaTolt();
}

void DocumentsPage::rename() {
    const QString fax = selectedFax();
    // The new name is checked before the selection, so a bad name is reported even when no fax is
    // chosen. The text stays in the field after a refusal and is cleared once the rename has gone
    // through.
    if (const auto refused = refusalOf<FaxError>([&] { checkNewFaxName(newName_->text()); })) {
        showMessage(*refused, documentsTitle(), Icon::Critical);
        return;
    }
    if (fax.isEmpty()) return;
    if (const auto refused =
            refusalOf<FaxError>([&] { renameFax(AktualisFaxMappa, fax, newName_->text()); })) {
        showMessage(*refused, documentsTitle(), Icon::Critical);
        return;
    }
    newName_->clear();
    DokumentumTipusTolt();
}

void DocumentsPage::deleteFax() {
    const QString fax = selectedFax();
    if (fax.isEmpty()) return;
    if (isPdfPath(fax)) view_->clear();
    if (const auto refused = refusalOf<FaxError>([&] { contracts::deleteFax(AktualisFaxMappa, fax); })) {
        showMessage(failureText(QStringLiteral("Nem sikerül a dokumentumot törölni!"), *refused));
        return;
    }
    DokumentumTipusTolt();
}

void DocumentsPage::deleteFaxByKey() {
    const QString fax = selectedFax();
    if (fax.isEmpty()) return;
    if (!askYesNo(QStringLiteral("Valóban törölni szeretné a kijelölt (%1) faxot?").arg(fax),
                  documentsTitle()))
        return;
    if (const auto refused = refusalOf<FaxError>([&] { contracts::deleteFax(AktualisFaxMappa, fax); }))
        showMessage(*refused, documentsTitle(), Icon::Warning);
    // The list is read again after a refusal too, so it shows what the folder holds now.
    DokumentumTipusTolt();
}

void DocumentsPage::bulkRegister() {
    // the store is read first (the bar runs without an end), then each committed batch moves it
    bulkProgress_->setRange(0, 0);
    bulkProgress_->show();
    const auto hideBar = qScopeGuard([this] { bulkProgress_->hide(); });
    // Lets the bar be painted before the long run blocks the event loop. User input is left out,
    // so no click or key can start something else on the window in the middle of it; the progress
    // callback does the same at each report.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BulkRegistration how;
    how.progress = [this](int done, int total) {
        bulkProgress_->setRange(0, total);
        bulkProgress_->setValue(done);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (const auto refused = refusalOf<FilingError>([&] { registerStoreFiles(munkamenet().fo(), how); }))
        showMessage(*refused);
}

void DocumentsPage::deleteFiled() {
    Racs* g = grids_[1];
    if (g->rows() <= 1 || g->row() < 1) return;
    const QString name = rowFileName(docRows_.value(g->row() - 1), registerMode());
    // A document whose file isn't in the store ends here without a message, before the question is
    // asked.
    if (!QFileInfo::exists(storePathOf(name))) return;
    if (!askYesNo(QStringLiteral("Biztos hogy törölni akarja az állományt ?"), documentsTitle())) return;
    view_->clear();
    // This function hands its refusal back as a text instead of throwing, so it is shown without
    // refusalOf. The list is refilled after success alone.
    if (const auto refused = dokumentumTorles(munkamenet().fo(), dataFolder(), name)) {
        showMessage(*refused, documentsTitle(), Icon::Critical);
        return;
    }
    DokumentumListaTolt();
}

// Asks for recipient, subject and text, then sends the mail. The caller can give ask to fill in
// the hand-over structure in place of the dialog. Subject, recipient and text are kept in the page
// even when nothing is sent, and the toolbar's e-mail command puts them into its draft.
void DocumentsPage::SendEMail(const std::function<void(EmailAtadas&)>& ask) {
    EmailKuldheto = 0;
    Racs* g = grids_[1];
    const bool docsTab = tabs_->currentIndex() != 0;
    EmailAtadas a;
    a.EmailTargy = docsTab && g->row() >= 1 && g->row() < g->rows() ? g->textMatrix(g->row(), 0) : QString();
    if (ask) {
        ask(a);
    } else {
        frmEmailCimzettje dialog(a, &editor_);
        dialog.exec();
    }
    EmailTargy = a.EmailTargy;
    CimzettEmailCim = a.CimzettEmailCim;
    EmailSzoveg = a.EmailSzoveg;
    EmailKuldheto = a.EmailKuldheto;
    // The mark was set to 0 at the start, so sending needs a 1 from this very call; an earlier one
    // can't carry over. A sender who is no program user ends the call without a message.
    if (EmailKuldheto != 1) return;
    if (!isProgramUser(munkamenet().fo(), munkamenet().FelhasznaloKod)) return;
    MailMessage m;
    m.from = mailbox(munkamenet().EmailNev, munkamenet().EmailCim);
    m.cc = m.from;
    m.to = QStringLiteral("<%1>").arg(headerSafe(CimzettEmailCim));
    m.subject = EmailTargy;
    m.text = EmailSzoveg;
    m.html = true;
    if (g->row() >= 1 && g->row() < g->rows())
        m.attachments << rowFilePath(docRows_.value(g->row() - 1), registerMode());
    sendMail(m);
}

void DocumentsPage::handOver() {
    const QString fax = grids_[0]->rows() > 1 ? grids_[0]->textMatrix(grids_[0]->row(), 0) : QString();
    // The first folder entry, or none, means handing out: the fax goes from the common folder to
    // the chosen user's. Any other entry means the reverse, from the folder in view back to the
    // common one.
    if (folders_->currentIndex() <= 0) {
        if (users_->currentIndex() < 0) {
            showMessage(QStringLiteral("Felhasználó nincs megadva!"), documentsTitle(), Icon::Critical);
            return;
        }
        moveFax(faxFolder(), FelhasznaloFaxMappa, fax);
    } else {
        moveFax(AktualisFaxMappa, faxFolder(), fax);
    }
    // Reads the folder entries again too, not just the faxes, and through the folder handler opens
    // a row of what is left.
    FaxMappaLista();
}

}  // namespace kelvora::contracts
