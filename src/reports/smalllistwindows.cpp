/*
 * Runs the two small list windows: each takes its fields from a field table, sets starting values
 * and turns the user's choices into a ReportRequest. The request goes either to openReport for the
 * printed list or to a spreadsheet function under guardAction, so both outputs work from the same
 * fields. Input checks come before either way is taken. The client window also keeps its typed box
 * and its client picker in step, with a flag that stops their change signals from feeding each
 * other.
 */
#include "reports/smalllistwindows.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/dberror.h"
#include "reports/listwindowdata.h"
#include "reports/reportrunner.h"
#include "reports/smalllists.h"
#include "reports/smalllistwindowfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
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

// Column 0 is the text shown and column 1 the key kept as item data, which request() later sends
// instead of the row number.
void fillCombo(QComboBox* combo, const db::ResultSet& rows) {
    combo->clear();
    for (int r = 0; r < rows.recordCount(); ++r) combo->addItem(rows.at(r, 0).toString(), rows.at(r, 1));
    // Qt selects the first item added to an empty combo, so without this the list would start out
    // filtered by the first row.
    combo->setCurrentIndex(-1);
}

}  // namespace

// ---- Contracts without commission ----

JutalekNelkuliSzerzodesek::JutalekNelkuliSzerzodesek(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutalekNelkuliSzerzodesek"));
    setWindowTitle(QStringLiteral("Jutalék nélküli szerződések"));
    // The form creates the controls from the table, so it must exist before the lookups by name
    // below. Those names have to match the table's letter for letter, accents included.
    mezok_ = std::make_unique<FieldForm>(this, noCommissionWindowFields());
    const FieldForm& m = *mezok_;
    auto* main = new QVBoxLayout(this);
    auto* sentence = new QHBoxLayout;
    txtNapok1 = m.as<QLineEdit>(QStringLiteral("txtNapok1"));
    txtNapok2 = m.as<QLineEdit>(QStringLiteral("txtNapok2"));
    // The starting limits satisfy the check made by both buttons, 400 being greater than 60, so a
    // list can be asked for at once.
    txtNapok1->setText(QStringLiteral("60"));
    txtNapok2->setText(QStringLiteral("400"));
    // room for four digits of days beside the sentence's words
    for (QLineEdit* n : {txtNapok1, txtNapok2}) setFieldSample(n, QStringLiteral("0000"));
    sentence->addWidget(m.caption(QStringLiteral("txtNapok1")));
    sentence->addWidget(txtNapok1);
    sentence->addWidget(m.caption(QStringLiteral("txtNapok2")));
    sentence->addWidget(txtNapok2);
    sentence->addWidget(m.suffix(QStringLiteral("txtNapok2")));
    main->addLayout(sentence);
    lblDatum2 = m.as<QLabel>(QStringLiteral("lblDatum2"));
    main->addWidget(lblDatum2);
    cmbCsoportositas = m.as<QComboBox>(QStringLiteral("cmbCsoportositas"));
    // A grouping is chosen from the start, so request() normally carries the field.
    cmbCsoportositas->setCurrentIndex(0);
    auto* form = new QGridLayout;
    // Lays out just the fields of the "csoportositas" group; the others are placed by hand because
    // they form a sentence.
    mezok_->layOut(form, 0, QStringLiteral("csoportositas"));
    main->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdListaKeszites = m.as<QPushButton>(QStringLiteral("cmdListaKészítés"));
    cmdListaKeszitesExcelbe = m.as<QPushButton>(QStringLiteral("cmdListaKészítésExcelbe"));
    buttons->addWidget(cmdListaKeszites);
    buttons->addWidget(cmdListaKeszitesExcelbe);
    buttons->addStretch(1);
    main->addLayout(buttons);
    // The range text follows when a limit box is left, not at each keystroke, so it can lag behind
    // the text while a number is being typed.
    for (QLineEdit* days : {txtNapok1, txtNapok2}) onLeave(days, [this] { showRange(); });
    // Fills the label for the starting limits, before a box has been left.
    showRange();
    connect(cmdListaKeszites, &QPushButton::clicked, this, [this] {
        // The check reads the boxes themselves, not the range label, and stops before a request is
        // built.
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
        // The spreadsheet is written right here instead of in the report window, so the action
        // carries its own failure text.
        guardAction(QStringLiteral("A lista nem készült el."), [this] {
            noCommissionSpreadsheet(munkamenet().fo(), ListWindowContext::munkamenetbol(), request());
        });
    });
}

// Defined here and not in the header, because unique_ptr needs the complete FieldForm to delete
// it.
JutalekNelkuliSzerzodesek::~JutalekNelkuliSzerzodesek() = default;

void JutalekNelkuliSzerzodesek::showRange() {
    lblDatum2->setText(noCommissionRangeText(txtNapok1->text(), txtNapok2->text()));
}

// Sends the limits as typed text; whoever reads the request turns them into numbers. The grouping
// goes as its row index, which noCommissionGroupingValue maps for the spreadsheet, row 3 becoming
// 1 for example.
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
    mezok_ = std::make_unique<FieldForm>(this, clientContractsWindowFields());
    const FieldForm& m = *mezok_;
    // Shortens the caption lookups. The names hold accented letters, so they are read as UTF-8.
    const auto cimke = [&m](const char* nev) { return m.caption(QString::fromUtf8(nev)); };
    Text3 = m.as<QLineEdit>(QStringLiteral("Text3"));
    Szerzodo = m.as<TobboszlopKombo>(QStringLiteral("Szerződő"));
    Label1 = cimke("Text1");
    Text1 = m.as<DatumMezo>(QStringLiteral("Text1"));
    Text1->setText(QStringLiteral("2000.01.01"));
    Text2 = m.as<DatumMezo>(QStringLiteral("Text2"));
    // The first ten characters hold the date alone, in the same form as the 2000.01.01 above.
    Text2->setText(legacy::dateText(clock::today()).left(10));
    Torolt = m.as<QCheckBox>(QStringLiteral("Törölt"));
    BiztositoCB = m.as<QComboBox>(QStringLiteral("BiztositoCB"));
    ModozatCB = m.as<QComboBox>(QStringLiteral("ModozatCB"));
    chkExcelbe = m.as<QCheckBox>(QStringLiteral("chkExcelbe"));
    JutListNyom = m.as<QPushButton>(QStringLiteral("JutListNyom"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Állománylista nyomtatása"), this);
    auto* form = new QFormLayout(frame);
    form->addRow(QString(), Text3);
    form->addRow(cimke("Szerződő"), Szerzodo);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Text1);
    dates->addWidget(m.suffix(QStringLiteral("Text1")));
    dates->addWidget(Text2);
    dates->addWidget(m.suffix(QStringLiteral("Text2")));
    form->addRow(Label1, dates);
    // the kind of the date is chosen after the range, before the deleted contracts
    auto* kind = new QGroupBox(QStringLiteral("Melyik adat szerint szűrje a listát"), frame);
    auto* kindLayout = new QVBoxLayout(kind);
    const char* kinds[] = {"Szerződés kezdete szerint", "Rögzítés dátuma szerint", "Lízinglejárat szerint"};
    const char* labels[] = {"Szerződés kezdete:", "Rögzítés dátuma:", "Lízing lejárata:"};
    // The option buttons are created after the table's fields, so by default Tab would reach them
    // last. The chain set here runs Text2, the three buttons in order, then Torolt.
    QWidget* previous = Text2;
    for (int i = 0; i < 3; ++i) {
        RDatra[i] = new QRadioButton(QString::fromUtf8(kinds[i]), kind);
        RDatra[i]->setObjectName(QStringLiteral("RDatra%1").arg(i));
        kindLayout->addWidget(RDatra[i]);
        setTabOrder(previous, RDatra[i]);
        previous = RDatra[i];
        const QString label = QString::fromUtf8(labels[i]);
        // Choosing another kind toggles two buttons, the old one off and the new one on; just the
        // one going on may set the caption. The label is captured by value because the arrays end
        // with the constructor.
        connect(RDatra[i], &QRadioButton::toggled, this, [this, label](bool on) {
            if (on) Label1->setText(label);
        });
    }
    setTabOrder(previous, Torolt);
    // Set after the connections, so the caption is written by the same handler as later choices.
    // The buttons share a parent and exclude each other, so from here on one is chosen.
    RDatra[0]->setChecked(true);
    form->addRow(kind);
    form->addRow(Torolt);
    form->addRow(cimke("BiztositoCB"), BiztositoCB);
    form->addRow(cimke("ModozatCB"), ModozatCB);
    form->addRow(chkExcelbe);
    main->addWidget(frame);
    main->addWidget(JutListNyom);

    // Typed text is passed on to the picker, except while the picker is itself writing into this
    // box.
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!echo_) Szerzodo->setText(t);
    });
    connect(Szerzodo, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        // The flag must be up before setText, which emits textChanged at once; otherwise the
        // handler above would write the text back into the picker in the middle of its own change.
        echo_ = true;
        Text3->setText(t);
        Text3->setCursorPosition(int(t.size()));
        echo_ = false;
    });
    // Text3 is a plain line edit without the picker's keyDown signal, so its Ctrl+Enter is caught
    // in eventFilter.
    Text3->installEventFilter(this);
    ctrlEnterKeresesJelol(*Szerzodo);
    ctrlEnterKeresesJelol(*Text3);
    connect(Szerzodo, &TobboszlopKombo::keyDown, this, [this](qint16& keyCode, qint16& shift) {
        guardAction(QStringLiteral("Az ügyfelek keresése nem sikerült."),
                    [&] { UgyfelValasztoTolt(*Szerzodo, keyCode, shift); });
    });
    connect(JutListNyom, &QPushButton::clicked, this, &frmUgyfelSzerzodesei::makeList);
    // Loaded last, so if a query fails the user gets a message and the window still stands with
    // its controls connected.
    guardAction(QStringLiteral("Az ablak betöltése nem sikerült."), [this] {
        fillCombo(BiztositoCB, mainInsurers(munkamenet().fo()));
        fillCombo(ModozatCB, mainModes(munkamenet().fo()));
    });
}

frmUgyfelSzerzodesei::~frmUgyfelSzerzodesei() = default;

// Gives the typed box the same client search as the picker: Ctrl with either Enter key fills
// Szerzodo through UgyfelValasztoTolt.
bool frmUgyfelSzerzodesei::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & Qt::ControlModifier)) {
            guardAction(QStringLiteral("Az ügyfelek keresése nem sikerült."),
                        [this] { UgyfelValasztoTolt(*Szerzodo, 13, 2); });
            // The key press is used up here and does not reach the line edit; other keys take the
            // normal way below.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An unchosen client, insurer or mode is left out of the request instead of being sent as an empty
// value, so a reader can tell it from a chosen one.
ReportRequest frmUgyfelSzerzodesei::request() const {
    ReportRequest r;
    r.code = 13;
    // Text typed without picking a row does not count as a client; makeList then refuses the
    // request.
    if (Szerzodo->listIndex() >= 0) r.fields.insert(QStringLiteral("Szerződő"), Szerzodo->value());
    r.fields.insert(QStringLiteral("Text1"), Text1->text());
    r.fields.insert(QStringLiteral("Text2"), Text2->text());
    // Sends the index of the chosen button, 0 to 2, in the order of the captions set in the
    // constructor.
    for (int i = 0; i < 3; ++i)
        if (RDatra[i]->isChecked()) r.fields.insert(QStringLiteral("RDatra"), i);
    r.fields.insert(QStringLiteral("Törölt"), Torolt->isChecked() ? 1 : 0);
    if (BiztositoCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("BiztositoCB"), BiztositoCB->currentData());
    if (ModozatCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("ModozatCB"), ModozatCB->currentData());
    return r;
}

// Builds the request once and uses it for the client check and for whichever output is chosen, so
// what was checked is what is listed.
void frmUgyfelSzerzodesei::makeList() {
    const ReportRequest r = request();
    if (isEmptyValue(r.value(QStringLiteral("Szerződő")))) {
        showMessage(kChooseClient);
        return;
    }
    // The printed list leaves here; what follows is the spreadsheet way.
    if (!chkExcelbe->isChecked()) {
        openReport(r);
        return;
    }
    guardAction(QStringLiteral("A lista nem készült el."),
                [&] { clientContractsSpreadsheet(munkamenet().fo(), r); });
}

// Has to run before the windows can be opened by name. The names equal the object names set in the
// constructors, and each call of a factory makes a new window without a parent.
void registerSmallListWindows() {
    WindowRegistry::registerForm(QStringLiteral("JutalekNelkuliSzerzodesek"),
                                 [] { return new JutalekNelkuliSzerzodesek(); });
    WindowRegistry::registerForm(QStringLiteral("frmUgyfelSzerzodesei"),
                                 [] { return new frmUgyfelSzerzodesei(); });
}

}  // namespace kelvora::reports
