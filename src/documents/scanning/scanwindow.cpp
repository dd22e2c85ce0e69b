/*
 * Runs the window that scans one page at a time, and registers both scanning windows by name. The
 * constructor builds the controls from the field tables and connects them. Choosing the source
 * reloads the document types; a change in a picker or in the type goes through selectionChanged(),
 * which copies the choices into scan_ and has the target file computed. scanOnePage() then hands
 * the scanner to scan_. The file name shown and the state of the start button are taken from scan_
 * by showTarget().
 */
#include "documents/scanning/scanwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "documents/scanning/documenttypes.h"
#include "documents/scanning/multipagewindow.h"
#include "documents/scanning/scanfields.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kScanCaption = QStringLiteral("Scannelés");
}

frmScan::frmScan(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kScanCaption);
    auto* main = new QVBoxLayout(this);

    const OptionGroup forras = makeOptionGroup(documentSourceField(), this);
    fraDokumetumFoTipus = forras.box;
    setControlName(fraDokumetumFoTipus, QStringLiteral("fraDokumetumFoTipus"));
    optClient = forras.buttons[0];
    optContract = forras.buttons[1];
    // the options are the elements 1 and 2 of their array
    setArrayIndex(optClient, 1);
    setArrayIndex(optContract, 2);
    main->addWidget(fraDokumetumFoTipus);

    mezok_ = std::make_unique<FieldForm>(this, scanWindowFields());
    const FieldForm& f = *mezok_;
    lblKtvSzam = f.caption(QStringLiteral("cmbKtvSzam"));
    cmbKtvSzam = f.as<TobboszlopKombo>(QStringLiteral("cmbKtvSzam"));
    cmbKtvSzam->setListWidth(kKotvenyListaSzelesseg);
    lblUgyfel = f.caption(QStringLiteral("cmbSzerzodo"));
    cmbSzerzodo = f.as<TobboszlopKombo>(QStringLiteral("cmbSzerzodo"));
    cmbSzerzodo->setListWidth(kUgyfelListaSzelesseg);
    lblDokumentimTipus = f.caption(QStringLiteral("cmbDokumentumTipus"));
    cmbDokumentumTipus = f.as<QComboBox>(QStringLiteral("cmbDokumentumTipus"));
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    // The name is computed by scan_, so the user can read and copy it but not change it.
    Text1->setReadOnly(true);
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50);
    Command1 = f.as<QPushButton>(QStringLiteral("Command1"));
    Command2 = f.as<QPushButton>(QStringLiteral("Command2"));
    auto* grid = new QGridLayout;
    mezok_->layOut(grid, 0, QStringLiteral("cel"));
    main->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);
    main->addStretch(1);

    // A switch makes both buttons emit toggled, one off and one on; testing on keeps it to a
    // single reload.
    connect(optClient, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseMainType(1);
    });
    connect(optContract, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseMainType(2);
    });
    connect(cmbKtvSzam, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        guardAction(
            QStringLiteral("A szerződések keresése"),
            [&] { KotvenyszamValasztoTolt(*cmbKtvSzam, key, shift, 0); }, kScanCaption);
    });
    ctrlEnterKeresesJelol(*cmbSzerzodo);
    connect(cmbSzerzodo, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        guardAction(
            QStringLiteral("Az ügyfelek keresése"), [&] { UgyfelValasztoTolt(*cmbSzerzodo, key, shift); },
            kScanCaption);
    });
    connect(cmbKtvSzam, &TobboszlopKombo::listIndexChanged, this, [this] { selectionChanged(); });
    connect(cmbSzerzodo, &TobboszlopKombo::listIndexChanged, this, [this] { selectionChanged(); });
    connect(cmbDokumentumTipus, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); });
    connect(Command1, &QPushButton::clicked, this, &frmScan::scanOnePage);
    connect(Command2, &QPushButton::clicked, this, [this] {
        guardAction(
            QStringLiteral("A szkennelés leállítása"), [this] { scanner_.cancel(); }, kScanCaption);
    });

    // Start stays off until showTarget() finds a target that may be scanned.
    Command1->setEnabled(false);
    // Checked only after the connections are made, so that toggled reaches chooseMainType(2),
    // which loads the contract's document types and hides the client picker.
    optContract->setChecked(true);
    VezerloJogAlkalmaz(this, 0);
}

// Defined here because the header only declares FieldForm, and unique_ptr needs the complete type
// to delete it.
frmScan::~frmScan() = default;

void frmScan::chooseMainType(int mainType) {
    guardAction(
        QStringLiteral("A dokumentumtípusok betöltése"),
        [&] {
            scan_.mainType = mainType;
            // Clearing and filling the list would otherwise set off selectionChanged() on the way,
            // and with no client chosen yet computeTarget() would put up its message.
            const QSignalBlocker block(cmbDokumentumTipus);
            auto rs = documentTypesOf(munkamenet().fo(), mainType);
            cmbDokumentumTipus->clear();
            KomboToltesRekordbol(rs, cmbDokumentumTipus, QStringLiteral("TipusKod"), ElsoSorNincs,
                                 QStringLiteral("Leiras"));
            // A combo box selects its first item as it is filled; -1 takes that back, so the user
            // has to choose a type.
            cmbDokumentumTipus->setCurrentIndex(-1);
            scan_.typeCode = QVariant();
        },
        kScanCaption);
    const bool client = mainType == 1;
    lblKtvSzam->setVisible(!client);
    cmbKtvSzam->setVisible(!client);
    lblUgyfel->setVisible(client);
    cmbSzerzodo->setVisible(client);
}

void frmScan::selectionChanged() {
    // Without a selected row an invalid QVariant is stored, whatever the picker's value() may
    // hold. Both pickers are read each time; scan_.mainType decides which of the two counts.
    scan_.contract = cmbKtvSzam->listIndex() >= 0 ? cmbKtvSzam->value() : QVariant();
    scan_.client = cmbSzerzodo->listIndex() >= 0 ? cmbSzerzodo->value() : QVariant();
    scan_.typeCode = cmbDokumentumTipus->currentIndex() >= 0 ? cmbDokumentumTipus->currentData() : QVariant();
    guardAction(
        QStringLiteral("A dokumentum nevének képzése"), [this] { scan_.computeTarget(); }, kScanCaption);
    showTarget();
}

void frmScan::showTarget() {
    Text1->setText(scan_.target);
    Command1->setEnabled(scan_.scanEnabled);
}

void frmScan::scanOnePage() {
    // readPage() runs a local event loop, so this can be entered again during a scan; going on
    // would reach the close() below and take the device away from the worker.
    if (scanner_.reading()) return;
    Command1->setEnabled(false);
    guardAction(
        [this] {
            Munkamenet& m = munkamenet();
            // Read anew for each scan; pages are recorded in the database only when DokTarolas is
            // 1.
            scan_.registersPages = m.DokTarolas == 1;
            scan_.scan(scanner_, m.fo());
        },
        [this](std::exception_ptr) {
            // step() is read when the failure is reported, so it tells how far scan() got: a
            // device error while the page is read gives "(20)".
            return QList<FailureMessage>{{unexpectedScanErrorText(scan_.step()), Icon::Critical}};
        },
        QStringLiteral("Error!"));
    // scan() leaves the device open on some early returns, such as a missing client. After a scan
    // that closed it, handle_ is null and sane_close is not called again.
    scanner_.close();
    showTarget();
}

void registerScanWindows() {
    // The window is created only when the registered function is called; having no parent, frmScan
    // is freed through WA_DeleteOnClose.
    WindowRegistry::registerForm(frmScan::formName(), [] { return new frmScan; });
    WindowRegistry::registerForm(frmScanTobbOldal::formName(), [] { return new frmScanTobbOldal; });
}

void frmScan::closeEvent(QCloseEvent* event) {
    // Closing would delete the window, and scanner_ with it, while readPage() is still running on
    // them. The close is refused and not repeated later, so the user has to close again once the
    // read has stopped.
    if (scanner_.reading()) {
        scanner_.cancel();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace kelvora::documents
