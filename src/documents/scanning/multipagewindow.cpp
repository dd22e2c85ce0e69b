/*
 * Builds the multi-page scanning window and links it to a MultiPageRun. The constructor lays out
 * the controls, loads the document types and shows the presets; startRun then copies the fields
 * and the contract into run_, runs it on the window's scanner_ and shows the resulting rows. A
 * contract comes from the picker or from a search on the text typed there. Database and scanner
 * work goes through guardAction under the window's caption.
 */
#include "documents/scanning/multipagewindow.h"

#include "common/procedures/searchprocedures.h"
#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contractsearch.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "documents/scanning/documenttypes.h"
#include "documents/scanning/policyholderline.h"
#include "documents/scanning/scanfields.h"
#include "masterdata/insurercombos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kMultiPageCaption = QStringLiteral("Scannelés");
// The position of "Rendszám" in the list of search kinds given to ContractSearch below; it must
// follow any change in that list's order.
constexpr int kRendszam = 1;

QString rowCaption(int i) {
    // Hungarian writes "Az" before a vowel sound: 1 (egy) and 5 (öt). The array needs an entry for
    // each of the kDocumentRows rows.
    static const char* const articles[] = {"Az", "A", "A", "A", "Az", "A", "A", "A", "A", "A"};
    return QStringLiteral("%1 %2. dokumentum típusa:").arg(QString::fromUtf8(articles[i])).arg(i + 1);
}

bool installationIsBrisel() {
    return isInstallation(munkamenet().CegKulcs, QStringLiteral("brisel"));
}
}  // namespace

frmScanTobbOldal::frmScanTobbOldal(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kMultiPageCaption);
    auto* main = new QVBoxLayout(this);

    search = new ContractSearch(
        {QStringLiteral("Kötvényszám"), QStringLiteral("Rendszám"), QStringLiteral("Lízingazonosító"),
         QStringLiteral("Ajánlatszám"), QStringLiteral("Ügyfél"), QStringLiteral("Fájlazonosító"),
         QStringLiteral("Szerződés azonosító")},
        kMultiPageCaption, this);
    search->setTitle(QStringLiteral("Szerződés kiválasztása"));
    lblUgyfelNeve = new QLabel(search);
    setControlName(lblUgyfelNeve, QStringLiteral("lblUgyfelNeve"));
    lblUgyfelNeve->setWordWrap(true);
    if (auto* form = qobject_cast<QFormLayout*>(search->layout())) form->addRow(lblUgyfelNeve);
    main->addWidget(search);
    connect(search, &ContractSearch::clientChosen, search, &ContractSearch::offerClientContracts);
    connect(search, &ContractSearch::contractChosen, this, &frmScanTobbOldal::showPolicyholder);
    // leaving the contract picker without a chosen contract searches as Ctrl+Enter would
    onLeave(search->Keresendő->lineEdit(), [this] {
        // A contract already chosen is kept; searching again could lose the choice.
        if (search->Keresendő->listIndex() >= 0) return;
        guardAction(
            QStringLiteral("A szerződések keresése"),
            [this] {
                KotvenyszamValasztoTolt(*search->Keresendő, 13, 2, qint16(search->KerAdat->currentIndex()));
                // With no hit the line must not go on naming the policyholder of an earlier
                // contract.
                if (search->Keresendő->listCount() == 0) lblUgyfelNeve->clear();
            },
            kMultiPageCaption);
    });

    const OptionGroup source = makeOptionGroup(documentSourceField(), this, Qt::Horizontal);
    optClient = source.buttons[0];
    optContract = source.buttons[1];
    // the options are the elements 1 and 2 of their array
    setArrayIndex(optClient, 1);
    setArrayIndex(optContract, 2);
    main->addWidget(source.box);
    // A client's document has no contract to pick, so the picker is hidden while that option is
    // on.
    connect(optClient, &QRadioButton::toggled, this, [this](bool on) { search->Keresendő->setVisible(!on); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Oldalak száma"), this), 0, 2);
    for (int i = 0; i < kDocumentRows; ++i) {
        auto* label = new QLabel(rowCaption(i), this);
        nameControl(label, QStringLiteral("lblDokumentimTipus"), i);
        auto* combo = new QComboBox(this);
        nameControl(combo, QStringLiteral("cmbDokumentumTipus"), i);
        // Set after nameControl so that this name stands: each row's box has its own, from
        // cmbDokumentumTipus0 to cmbDokumentumTipus9.
        combo->setObjectName(QStringLiteral("cmbDokumentumTipus%1").arg(i));
        auto* pages = new QLineEdit(this);
        nameControl(pages, QStringLiteral("Oldalak"), i);
        pages->setObjectName(QStringLiteral("Oldalak%1").arg(i));
        pages->setMaximumWidth(pages->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(combo, i + 1, 1);
        grid->addWidget(pages, i + 1, 2);
        cmbDokumentumTipus << combo;
        Oldalak << pages;
    }
    grid->setColumnStretch(1, 1);
    main->addLayout(grid);

    mezok_ = std::make_unique<FieldForm>(this, multiPageWindowFields());
    const FieldForm& f = *mezok_;
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50);
    Command1 = f.as<QPushButton>(QStringLiteral("Command1"));
    Command2 = f.as<QPushButton>(QStringLiteral("Command2"));
    Command3 = f.as<QPushButton>(QStringLiteral("Command3"));
    Command4 = f.as<QPushButton>(QStringLiteral("Command4"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(mezok_->caption(QStringLiteral("Text1")));
    pathRow->addWidget(Text1, 1);
    main->addLayout(pathRow);

    auto* buttons = new QHBoxLayout;
    for (auto* b : {Command1, Command2, Command3, Command4}) buttons->addWidget(b);
    main->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmScanTobbOldal::startRun);
    connect(Command2, &QPushButton::clicked, this, [this] {
        // This acts on the scanner and not on the run, which ends when takePage reports the stop.
        guardAction(
            QStringLiteral("A szkennelés leállítása"), [this] { scanner_.cancel(); }, kMultiPageCaption);
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        // a file the shell cannot open is left to the shell
        QDesktopServices::openUrl(QUrl::fromLocalFile(Text1->text()));
    });
    // "Kilépés" closes the window with its frame in the main window
    connect(Command4, &QPushButton::clicked, this, [this] { masterdata::ablakBezar(this); });

    guardAction(
        QStringLiteral("A dokumentumtípusok betöltése"),
        [this] {
            auto rs = contractDocumentTypesByName(munkamenet().fo());
            // Kept in the order of the combo boxes, since the presets choose by position: row 0
            // takes typeList[1], the second type listed.
            for (int r = 0; r < rs.recordCount(); ++r) run_.typeList << rs.at(r, 0).toInt();
            for (QComboBox* c : cmbDokumentumTipus) {
                // All the boxes are filled from one result set, so it goes back to its first row
                // before each.
                rs.moveFirst();
                KomboToltesRekordbol(rs, c, QStringLiteral("TipusKod"), ElsoSorNincs,
                                     QStringLiteral("Leiras"));
                // Nothing is preselected: index -1 is what readRows turns into an invalid type.
                c->setCurrentIndex(-1);
            }
        },
        kMultiPageCaption);
    search->KerAdat->setCurrentIndex(kRendszam);
    optContract->setChecked(true);
    // Both brisel and typeList must be set before applyPresets, and showRows then brings the
    // result to the screen. The rights come last, when all the controls exist.
    run_.brisel = installationIsBrisel();
    run_.applyPresets();
    showRows();
    VezerloJogAlkalmaz(this, 0);
}

void frmScanTobbOldal::showRows() {
    for (int i = 0; i < kDocumentRows; ++i) {
        const DocumentRow& r = run_.rows[i];
        QComboBox* c = cmbDokumentumTipus[i];
        // findData gives -1 for a code that is not in the list, so such a row is shown without a
        // type.
        c->setCurrentIndex(r.typeCode.isValid() ? c->findData(r.typeCode) : -1);
        Oldalak[i]->setText(r.pages);
    }
    Text1->setText(run_.text1);
}

void frmScanTobbOldal::readRows() {
    for (int i = 0; i < kDocumentRows; ++i) {
        QComboBox* c = cmbDokumentumTipus[i];
        // A row with nothing selected gets an invalid type whatever its page count says, and the
        // run takes no pages for it.
        run_.rows[i] = {c->currentIndex() >= 0 ? c->currentData() : QVariant(), Oldalak[i]->text()};
    }
}

void frmScanTobbOldal::showPolicyholder() {
    guardAction(
        QStringLiteral("A szerződő adatainak lekérdezése"),
        [this] { lblUgyfelNeve->setText(policyholderLine(munkamenet().fo(), search->Keresendő->value())); },
        kMultiPageCaption);
}

void frmScanTobbOldal::startRun() {
    if (running_) return;  // no second start while a run goes on
    running_ = true;
    Command1->setEnabled(false);
    // The run works on its own copy of the fields, so edits made on screen while it goes on do not
    // reach it, and showRows overwrites them at the end.
    readRows();
    run_.mode = munkamenet().SzkennelesMod.toInt();
    run_.contract = heldContract();
    // The source lives for one run, so a device chosen in mode 3 or 4 is asked for again at the
    // next start.
    SanePageSource source(scanner_);
    // Stays false when the run throws as well as when it ends early.
    bool completed = false;
    guardAction(
        QStringLiteral("A szkennelés"), [&] { completed = run_.run(source); }, kMultiPageCaption);
    // Closed however the run ended; the next run opens the scanner again through its source.
    scanner_.close();
    // After an early end the search kind and the policyholder line stay, so the user can continue
    // with the same contract.
    if (completed) {
        search->KerAdat->setCurrentIndex(kRendszam);
        lblUgyfelNeve->clear();
    }
    // Also needed after an early end: finished rows appear reset, the others as typed, and Text1
    // shows the last path or failure status.
    showRows();
    Command1->setEnabled(true);
    running_ = false;
}

QVariant frmScanTobbOldal::heldContract() {
    TobboszlopKombo& picker = *search->Keresendő;
    // A chosen contract is taken as it is, without another search.
    if (picker.listIndex() >= 0) return picker.value();
    // A text typed and no contract chosen yet (the kind chosen after it was typed, or the text a
    // policy number under another kind): the text is looked for as leaving the picker does, by the
    // chosen kind, and then as a whole policy number, so that what the picker shows is what is
    // scanned for.
    const QString typed = picker.text();
    // An invalid value makes the run ask for a contract and end before any page is taken.
    if (typed.trimmed().isEmpty() || search->clientKind()) return {};
    const qint16 kind = qint16(search->KerAdat->currentIndex());
    guardAction(
        QStringLiteral("A szerződések keresése"),
        [&] {
            KotvenyszamValasztoTolt(picker, 13, 2, kind);
            // When the chosen kind is already the policy number, a second search would only repeat
            // the first.
            if (picker.listIndex() >= 0 || kind == KeresKotvenyszam) return;
            // The first search may have changed the text, so the second starts again from what was
            // typed.
            picker.setText(typed);
            KotvenyszamValasztoTolt(picker, 13, 2, KeresKotvenyszam);
            // a policy number only when the whole text is one: "ROAD-1  -  Casco" for "ROAD-1"
            const int whole = picker.findPrefix(typed.trimmed() + QStringLiteral("  -  "));
            // The separator is part of the prefix, so "ROAD-1" does not match an entry "ROAD-10  -
            // Casco".
            if (whole >= 0) {
                picker.setListIndex(whole);
                return;
            }
            // Entries that only resemble the text are dropped, so none can be scanned for by
            // mistake; the typed text stays for correction.
            picker.clear();
            picker.setText(typed);
            lblUgyfelNeve->clear();
        },
        kMultiPageCaption);
    return picker.listIndex() >= 0 ? picker.value() : QVariant();
}

// Defined here, where FieldForm is a complete type, as the unique_ptr holding it requires on
// destruction.
frmScanTobbOldal::~frmScanTobbOldal() = default;

void frmScanTobbOldal::closeEvent(QCloseEvent* event) {
    // The window is deleted on close and scanner_ goes with it, so a close during a read only
    // cancels the page. The window stays open and has to be closed again once the read has ended.
    if (scanner_.reading()) {
        scanner_.cancel();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace kelvora::documents
