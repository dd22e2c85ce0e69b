#include "documents/scanning/scanwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "documents/scanning/documenttypes.h"
#include "documents/scanning/multipagewindow.h"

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
const QString kCaption = QStringLiteral("Scannelés");
}

frmScan::frmScan(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kCaption);
    auto* main = new QVBoxLayout(this);

    fraDokumetumFoTipus = new QGroupBox(QStringLiteral("A dokumentum forrása"), this);
    setControlName(fraDokumetumFoTipus, QStringLiteral("fraDokumetumFoTipus"));
    auto* options = new QVBoxLayout(fraDokumetumFoTipus);
    optClient = new QRadioButton(QStringLiteral("Ügyfélhez tartozó dokumentum"), fraDokumetumFoTipus);
    nameControl(optClient, QStringLiteral("optDokumentumFoTipus"), 1);
    optContract = new QRadioButton(QStringLiteral("Szerződéshez tartozó dokumentum"), fraDokumetumFoTipus);
    nameControl(optContract, QStringLiteral("optDokumentumFoTipus"), 2);
    options->addWidget(optClient);
    options->addWidget(optContract);
    main->addWidget(fraDokumetumFoTipus);

    auto* grid = new QGridLayout;
    lblKtvSzam = new QLabel(QStringLiteral("Kötvényszám:"), this);
    setControlName(lblKtvSzam, QStringLiteral("lblKtvSzam"));
    cmbKtvSzam = new TobboszlopKombo(this);
    setControlName(cmbKtvSzam, QStringLiteral("cmbKtvSzam"));
    cmbKtvSzam->setColumnCount(5);
    cmbKtvSzam->setColumnWidths(QString::fromLatin1(kKotvenyOszlopSzelessegek));
    cmbKtvSzam->setListWidth(kKotvenyListaSzelesseg);
    cmbKtvSzam->setBoundColumn(1);
    lblUgyfel = new QLabel(QStringLiteral("Ügyfél neve:"), this);
    setControlName(lblUgyfel, QStringLiteral("lblUgyfel"));
    cmbSzerzodo = new TobboszlopKombo(this);
    setControlName(cmbSzerzodo, QStringLiteral("cmbSzerzodo"));
    cmbSzerzodo->setColumnCount(7);
    cmbSzerzodo->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    cmbSzerzodo->setListWidth(kUgyfelListaSzelesseg);
    cmbSzerzodo->setBoundColumn(3);
    lblDokumentimTipus = new QLabel(QStringLiteral("A dokumentum típusa:"), this);
    setControlName(lblDokumentimTipus, QStringLiteral("lblDokumentimTipus"));
    cmbDokumentumTipus = new QComboBox(this);
    setControlName(cmbDokumentumTipus, QStringLiteral("cmbDokumentumTipus"));
    auto* label1 = new QLabel(QStringLiteral("Kép mentése:"), this);
    setControlName(label1, QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    setControlName(Text1, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 50);
    grid->addWidget(lblKtvSzam, 0, 0);
    grid->addWidget(cmbKtvSzam, 0, 1);
    grid->addWidget(lblUgyfel, 1, 0);
    grid->addWidget(cmbSzerzodo, 1, 1);
    grid->addWidget(lblDokumentimTipus, 2, 0);
    grid->addWidget(cmbDokumentumTipus, 2, 1);
    grid->addWidget(label1, 3, 0);
    grid->addWidget(Text1, 3, 1);
    grid->setColumnStretch(1, 1);
    main->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Scan - Start"), this);
    setControlName(Command1, QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Stop - Scan"), this);
    setControlName(Command2, QStringLiteral("Command2"));
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    main->addLayout(buttons);
    main->addStretch(1);

    connect(optClient, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseMainType(1);
    });
    connect(optContract, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseMainType(2);
    });
    connect(cmbKtvSzam, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        guardAction(
            QStringLiteral("A szerződések keresése"),
            [&] { KotvenyszamValasztoTolt(*cmbKtvSzam, key, shift, 0); }, kCaption);
    });
    connect(cmbSzerzodo, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        guardAction(
            QStringLiteral("Az ügyfelek keresése"), [&] { UgyfelValasztoTolt(*cmbSzerzodo, key, shift); },
            kCaption);
    });
    connect(cmbKtvSzam, &TobboszlopKombo::listIndexChanged, this, [this] { selectionChanged(); });
    connect(cmbSzerzodo, &TobboszlopKombo::listIndexChanged, this, [this] { selectionChanged(); });
    connect(cmbDokumentumTipus, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); });
    connect(Command1, &QPushButton::clicked, this, &frmScan::scanOnePage);
    connect(Command2, &QPushButton::clicked, this, [this] {
        guardAction(
            QStringLiteral("A szkennelés leállítása"), [this] { scanner_.cancel(); }, kCaption);
    });

    Command1->setEnabled(false);
    optContract->setChecked(true);
    VezerloJogAlkalmaz(this, 0);
}

void frmScan::chooseMainType(int mainType) {
    guardAction(
        QStringLiteral("A dokumentumtípusok betöltése"),
        [&] {
            scan_.mainType = mainType;
            const QSignalBlocker block(cmbDokumentumTipus);
            auto rs = documentTypesOf(munkamenet().fo(), mainType);
            cmbDokumentumTipus->clear();
            KomboToltesRekordbol(rs, cmbDokumentumTipus, QStringLiteral("TipusKod"), ElsoSorNincs,
                                 QStringLiteral("Leiras"));
            cmbDokumentumTipus->setCurrentIndex(-1);
            scan_.typeCode = QVariant();
        },
        kCaption);
    const bool client = mainType == 1;
    lblKtvSzam->setVisible(!client);
    cmbKtvSzam->setVisible(!client);
    lblUgyfel->setVisible(client);
    cmbSzerzodo->setVisible(client);
}

void frmScan::selectionChanged() {
    scan_.contract = cmbKtvSzam->listIndex() >= 0 ? cmbKtvSzam->value() : QVariant();
    scan_.client = cmbSzerzodo->listIndex() >= 0 ? cmbSzerzodo->value() : QVariant();
    scan_.typeCode = cmbDokumentumTipus->currentIndex() >= 0 ? cmbDokumentumTipus->currentData() : QVariant();
    guardAction(
        QStringLiteral("A dokumentum nevének képzése"), [this] { scan_.computeTarget(); }, kCaption);
    showTarget();
}

void frmScan::showTarget() {
    Text1->setText(scan_.target);
    Command1->setEnabled(scan_.scanEnabled);
}

void frmScan::scanOnePage() {
    if (scanner_.reading()) return;
    Command1->setEnabled(false);
    guardAction(
        [this] {
            Munkamenet& m = munkamenet();
            scan_.registersPages = m.DokTarolas == 1;
            scan_.scan(scanner_, m.fo());
        },
        [this](std::exception_ptr) {
            return QList<FailureMessage>{{unexpectedScanErrorText(scan_.step()), Icon::Critical}};
        },
        QStringLiteral("Error!"));
    scanner_.close();
    showTarget();
}

void registerScanWindows() {
    WindowRegistry::registerForm(frmScan::formName(), [] { return new frmScan; });
    WindowRegistry::registerForm(frmScanTobbOldal::formName(), [] { return new frmScanTobbOldal; });
}

void frmScan::closeEvent(QCloseEvent* event) {
    if (scanner_.reading()) {
        scanner_.cancel();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace kelvora::documents
