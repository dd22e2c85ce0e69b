#include "reports/smalllistwindows.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/dberror.h"
#include "reports/listwindowdata.h"
#include "reports/reportrunner.h"
#include "reports/smalllists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::reports {

namespace {

void fillCombo(QComboBox* combo, const db::ResultSet& rows) {
    combo->clear();
    for (int r = 0; r < rows.recordCount(); ++r) combo->addItem(rows.at(r, 0).toString(), rows.at(r, 1));
    combo->setCurrentIndex(-1);
}

template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

}  // namespace

// ---- Contracts without commission ----

JutalekNelkuliSzerzodesek::JutalekNelkuliSzerzodesek(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutalekNelkuliSzerzodesek"));
    setWindowTitle(QStringLiteral("Jutalék nélküli szerződések"));
    auto* main = new QVBoxLayout(this);
    auto* sentence = new QHBoxLayout;
    txtNapok1 = named(new QLineEdit(QStringLiteral("60"), this), "txtNapok1");
    txtNapok2 = named(new QLineEdit(QStringLiteral("400"), this), "txtNapok2");
    // room for four digits of days beside the sentence's words
    for (QLineEdit* n : {txtNapok1, txtNapok2}) setFieldSample(n, QStringLiteral("0000"));
    sentence->addWidget(new QLabel(QStringLiteral("A lekérdezésben a"), this));
    sentence->addWidget(txtNapok1);
    sentence->addWidget(new QLabel(QStringLiteral("napnál régebbi, de"), this));
    sentence->addWidget(txtNapok2);
    sentence->addWidget(
        new QLabel(QStringLiteral("napnál nem régebbi kezdetű szerződések szerepeljenek."), this));
    main->addLayout(sentence);
    lblDatum2 = named(new QLabel(this), "lblDatum2");
    main->addWidget(lblDatum2);
    auto* form = new QFormLayout;
    cmbCsoportositas = named(new QComboBox(this), "cmbCsoportositas");
    cmbCsoportositas->addItems(
        {QStringLiteral("Biztosítónként"),
         QStringLiteral("Üzletkötőnként (minden partner szerepeljen benne)"),
         QStringLiteral("Üzletkötőnként (csak az alkuszok szerepeljenek benne)"),
         QStringLiteral("Üzletkötőnként (csak a márkakereskedők szerepeljenek benne)")});
    cmbCsoportositas->setCurrentIndex(0);
    form->addRow(QStringLiteral("A lekérdezés csoportosítása:"), cmbCsoportositas);
    main->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdListaKeszites = named(new QPushButton(QStringLiteral("Lista készítése"), this), "cmdListaKészítés");
    cmdListaKeszitesExcelbe =
        named(new QPushButton(QStringLiteral("Lista készítése excelbe"), this), "cmdListaKészítésExcelbe");
    buttons->addWidget(cmdListaKeszites);
    buttons->addWidget(cmdListaKeszitesExcelbe);
    buttons->addStretch(1);
    main->addLayout(buttons);
    txtNapok1->installEventFilter(this);
    txtNapok2->installEventFilter(this);
    showRange();
    connect(cmdListaKeszites, &QPushButton::clicked, this, [this] {
        if (!noCommissionLimitsValid(txtNapok1->text(), txtNapok2->text())) {
            showMessage(kWrongLimits);
            return;
        }
        openReport(request());
    });
    connect(cmdListaKeszitesExcelbe, &QPushButton::clicked, this, [this] {
        if (!noCommissionLimitsValid(txtNapok1->text(), txtNapok2->text())) {
            showMessage(kWrongLimits);
            return;
        }
        guardAction(QStringLiteral("A lista nem készült el."), [this] {
            noCommissionSpreadsheet(munkamenet().fo(), ListWindowContext::munkamenetbol(), request());
        });
    });
}

bool JutalekNelkuliSzerzodesek::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtNapok1 || watched == txtNapok2) && event->type() == QEvent::FocusOut) showRange();
    return QWidget::eventFilter(watched, event);
}

void JutalekNelkuliSzerzodesek::showRange() {
    lblDatum2->setText(noCommissionRangeText(txtNapok1->text(), txtNapok2->text()));
}

ReportRequest JutalekNelkuliSzerzodesek::request() const {
    ReportRequest r;
    r.code = 9;
    r.fields.insert(QStringLiteral("txtNapok1"), txtNapok1->text());
    r.fields.insert(QStringLiteral("txtNapok2"), txtNapok2->text());
    if (cmbCsoportositas->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("cmbCsoportositas"), cmbCsoportositas->currentIndex());
    return r;
}

// ---- A client's contracts ----

frmUgyfelSzerzodesei::frmUgyfelSzerzodesei(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUgyfelSzerzodesei"));
    setWindowTitle(QStringLiteral("Ügyfél szerződései"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Állománylista nyomtatása"), this);
    auto* form = new QFormLayout(frame);
    Text3 = named(new QLineEdit(frame), "Text3");
    form->addRow(QString(), Text3);
    Szerzodo = named(new TobboszlopKombo(frame), "Szerződő");
    Szerzodo->setColumnCount(7);
    Szerzodo->setBoundColumn(4);
    form->addRow(QStringLiteral("Ügyfél:"), Szerzodo);
    auto* dates = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Szerződés kezdete:"), frame), "Label1");
    Text1 = named(new DatumMezo(frame), "Text1");
    Text1->setText(QStringLiteral("2000.01.01"));
    Text2 = named(new DatumMezo(frame), "Text2");
    Text2->setText(legacy::dateText(clock::today()).left(10));
    dates->addWidget(Text1);
    dates->addWidget(new QLabel(QStringLiteral("-tól"), frame));
    dates->addWidget(Text2);
    dates->addWidget(new QLabel(QStringLiteral("-ig"), frame));
    form->addRow(Label1, dates);
    auto* kind = new QGroupBox(QStringLiteral("Melyik adat szerint szűrje a listát"), frame);
    auto* kindLayout = new QVBoxLayout(kind);
    const char* kinds[] = {"Szerződés kezdete szerint", "Rögzítés dátuma szerint", "Lízinglejárat szerint"};
    const char* labels[] = {"Szerződés kezdete:", "Rögzítés dátuma:", "Lízing lejárata:"};
    for (int i = 0; i < 3; ++i) {
        RDatra[i] = new QRadioButton(QString::fromUtf8(kinds[i]), kind);
        RDatra[i]->setObjectName(QStringLiteral("RDatra%1").arg(i));
        kindLayout->addWidget(RDatra[i]);
        const QString label = QString::fromUtf8(labels[i]);
        connect(RDatra[i], &QRadioButton::toggled, this, [this, label](bool on) {
            if (on) Label1->setText(label);
        });
    }
    RDatra[0]->setChecked(true);
    form->addRow(kind);
    Torolt = named(new QCheckBox(QStringLiteral("Törölt szerződéseket is"), frame), "Törölt");
    form->addRow(Torolt);
    BiztositoCB = named(new QComboBox(frame), "BiztositoCB");
    form->addRow(QStringLiteral("Főbiztosító:"), BiztositoCB);
    ModozatCB = named(new QComboBox(frame), "ModozatCB");
    form->addRow(QStringLiteral("Főmódozat:"), ModozatCB);
    chkExcelbe =
        named(new QCheckBox(QStringLiteral("A listák Excelben jelenjenek meg"), frame), "chkExcelbe");
    form->addRow(chkExcelbe);
    main->addWidget(frame);
    JutListNyom = named(new QPushButton(QStringLiteral("Lista &nyomtatása"), this), "JutListNyom");
    main->addWidget(JutListNyom);

    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!echo_) Szerzodo->setText(t);
    });
    connect(Szerzodo, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        echo_ = true;
        Text3->setText(t);
        Text3->setCursorPosition(int(t.size()));
        echo_ = false;
    });
    Text3->installEventFilter(this);
    connect(Szerzodo, &TobboszlopKombo::keyDown, this, [this](qint16& keyCode, qint16& shift) {
        guardAction(QStringLiteral("Az ügyfelek keresése nem sikerült."),
                    [&] { UgyfelValasztoTolt(*Szerzodo, keyCode, shift); });
    });
    connect(JutListNyom, &QPushButton::clicked, this, &frmUgyfelSzerzodesei::makeList);
    guardAction(QStringLiteral("Az ablak betöltése nem sikerült."), [this] {
        fillCombo(BiztositoCB, mainInsurers(munkamenet().fo()));
        fillCombo(ModozatCB, mainModes(munkamenet().fo()));
    });
}

bool frmUgyfelSzerzodesei::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & Qt::ControlModifier)) {
            guardAction(QStringLiteral("Az ügyfelek keresése nem sikerült."),
                        [this] { UgyfelValasztoTolt(*Szerzodo, 13, 2); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ReportRequest frmUgyfelSzerzodesei::request() const {
    ReportRequest r;
    r.code = 13;
    if (Szerzodo->listIndex() >= 0) r.fields.insert(QStringLiteral("Szerződő"), Szerzodo->value());
    r.fields.insert(QStringLiteral("Text1"), Text1->text());
    r.fields.insert(QStringLiteral("Text2"), Text2->text());
    for (int i = 0; i < 3; ++i)
        if (RDatra[i]->isChecked()) r.fields.insert(QStringLiteral("RDatra"), i);
    r.fields.insert(QStringLiteral("Törölt"), Torolt->isChecked() ? 1 : 0);
    if (BiztositoCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("BiztositoCB"), BiztositoCB->currentData());
    if (ModozatCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("ModozatCB"), ModozatCB->currentData());
    return r;
}

void frmUgyfelSzerzodesei::makeList() {
    const ReportRequest r = request();
    if (isEmptyValue(r.value(QStringLiteral("Szerződő")))) {
        showMessage(kChooseClient);
        return;
    }
    if (!chkExcelbe->isChecked()) {
        openReport(r);
        return;
    }
    guardAction(QStringLiteral("A lista nem készült el."),
                [&] { clientContractsSpreadsheet(munkamenet().fo(), r); });
}

void registerSmallListWindows() {
    WindowRegistry::registerForm(QStringLiteral("JutalekNelkuliSzerzodesek"),
                                 [] { return new JutalekNelkuliSzerzodesek(); });
    WindowRegistry::registerForm(QStringLiteral("frmUgyfelSzerzodesei"),
                                 [] { return new frmUgyfelSzerzodesei(); });
}

}  // namespace kelvora::reports
