// Two clerks' changes of one record merged right in every editor window, driven through the real
// widgets of two windows on two workstations (two sessions, two connections) on both backends.
// For each editor a row names the fields its store writes, one of each kind it has (text, amount or
// number, date, combo, check box), with two typed values each and the values they are stored as:
//   - A changes one field and B another: B's store is refused (she says Yes to reading it again),
//     nothing is offered, and both changes end stored by that one store command;
//   - both change one field: the choice offers that field alone, named by its caption, and each
//     answer stores what it says;
//   - A stores again while B chooses: B's store of what she kept is refused again and asked again;
//     Yes reads it again and stores (nothing offered twice), No leaves her in her change.
// Before each of her stores B clicks through every field of the row and leaves the focus in the
// first one, so that a field shown in its display form ("6 000,00", a date) and never changed is
// there in another form than it was loaded in: it is never offered and never written back.
// The table is checked against the program: every window that keeps what was typed through the
// record editor (storeKeepingTyping) has a row, none keeps it by hand, and every window's store
// over a row version goes through that turn unless it is named below as one no clerk types into.
#include "../clients/clientfixture.h"
#include "../commission/statementfixture.h"
#include "../contracts/contractfixture.h"
#include "../contracts/openfixture.h"
#include "../fleets/fleetsfixture.h"
#include "../insurerlists/insurerlistsfixture.h"
#include "../layering/sourcetext.h"
#include "../payments/bankfixture.h"
#include "admin/grantfields.h"
#include "admin/grantrules.h"
#include "admin/grantwindow.h"
#include "clients/clienteditor.h"
#include "commission/entry/entryfields.h"
#include "commission/entry/entrywindow.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "commission/structures/mlmwindow.h"
#include "commission/structures/salesgroups.h"
#include "commission/structures/salesgroupswindow.h"
#include "common/rules/recordeditor.h"
#include "common/rules/workstation.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowclose.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractstate.h"
#include "contracts/editor/contracteditor.h"
#include "db/clock.h"
#include "documents/attachments/attachmentcatalogue.h"
#include "documents/attachments/attachmentwindow.h"
#include "documents/types/documenttypes.h"
#include "documents/types/typeswindow.h"
#include "fleets/fleetgroups.h"
#include "fleets/fleetwindow.h"
#include "fleets/vehiclewindow.h"
#include "insurerlists/arrearswindow.h"
#include "invoicing/articlewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/notices/noticewindow.h"
#include "masterdata/agenteditor.h"
#include "masterdata/financierwindow.h"
#include "masterdata/insurerwindow.h"
#include "masterdata/modewindow.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/newerbankwindow.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/bank/statementpanel.h"
#include "payments/cheques/payerlist.h"
#include "payments/settlement/refundwindow.h"
#include "scriptedprompter.h"
#include "shell/registration.h"
#include "testpart.h"
#include "windowstores.h"
#include "windowwaits.h"
#include "workstation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kelvora;

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// One field of a row: what A and B type (a combo's entry text, a check box's "1" / "0") and what
// each is stored as in the column.
struct FieldCase {
    QString kind;  // the row's name of the kind: "text", "amount", "date", "combo", "check"
    QString key;
    QString column;
    QString a, b;
    QVariant storedA, storedB;
    // How the clerk changes it where that is not typing into its field (a picker searched by what
    // she types, a list whose rows she moves or marks): the window and A's or B's value.
    std::function<void(QWidget*, const QString&)> change = {};
};

// One editor window.
struct EditorRow {
    QString name;
    QStringList sources;  // the window's sources under src/ that keep what was typed
    // A fresh database holding the record (and the session's login as the windows need it).
    std::function<void()> prepare;
    // The window on the current workstation, showing the record.
    std::function<QWidget*()> open;
    std::function<FieldForm&(QWidget*)> form;
    // The change begun, as the clerk begins it.
    std::function<void(QWidget*)> begin;
    // Her store command, run as a keyboard command runs it (the focus stays in its field).
    std::function<void(QWidget*)> store;
    // The record's column as stored now.
    std::function<QVariant(const QString& column)> stored;
    // Whether the window is back out of its change (the store went through).
    std::function<bool(QWidget*)> stored_out;
    QVector<FieldCase> fields;
    // A field typed as the window takes it where typing into its control does not reach it (a
    // command before and after); none: typed into its control.
    std::function<void(QWidget*, const FieldCase&, const QString& text)> typeField = {};
    // false: each field is stored on its own and refused only over its own field (the invoice
    // header), so that another field's store meanwhile refuses nothing.
    bool claimsWholeRecord = true;
    // Why her change is never left unsaved in the window (stored as she leaves its field), so that
    // closing it has nothing to ask about; empty: closing during her change asks.
    QString nothingLeftUnsaved = {};
};

void settle() {
    QApplication::processEvents();
}

// The focus put into the field as a click would, its window the active one.
void focusInto(QWidget* c) {
    if (!c->window()->isActiveWindow()) {
        c->window()->activateWindow();
        QVERIFY(test::waitActive(c->window()));
    }
    c->setFocus(Qt::MouseFocusReason);
    settle();
}

// Types `text` into the field through its widget: a line edit is cleared and typed into, a combo
// gets the entry of that text, a check box is clicked to the state.
void typeInto(FieldForm& form, const QString& key, const QString& text) {
    QWidget* c = form.control(key);
    QVERIFY2(c, qPrintable(key));
    focusInto(c);
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        const int i = combo->findText(text);
        QVERIFY2(i >= 0, qPrintable(key + QStringLiteral(": ") + text));
        combo->setCurrentIndex(i);
    } else if (auto* box = qobject_cast<QCheckBox*>(c)) {
        if (box->isChecked() != (text == QLatin1String("1"))) box->click();
    } else if (auto* date = qobject_cast<QDateEdit*>(c)) {
        // a date picker: the date chosen on its calendar
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy.MM.dd"));
        QVERIFY2(d.isValid(), qPrintable(key + QStringLiteral(": ") + text));
        date->setDate(d);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        // what the field holds selected and typed over, as a clerk types over it
        e->selectAll();
        QTest::keyClicks(e, text);
        QVERIFY2(sameHeldValue(findField(form.table(), key), e->text(), text),
                 qPrintable(key + QStringLiteral(": ") + e->text()));
    } else {
        QFAIL(qPrintable(key + QStringLiteral(": no field to type into")));
    }
    settle();
}

// A field changed as the clerk changes it on workstation's window `w`: by the field's own way (a
// picker's search, a list's row), the row's way of typing, or typed into.
void changeField(const EditorRow& row, QWidget* w, const FieldCase& f, const QString& value) {
    if (f.change)
        f.change(w, value);
    else if (row.typeField)
        row.typeField(w, f, value);
    else
        typeInto(row.form(w), f.key, value);
    settle();
}

// In and out of every field of the row (a list's row has none), the focus left in the first.
void clickThrough(FieldForm& form, const EditorRow& row) {
    QWidget* first = nullptr;
    for (const FieldCase& f : row.fields)
        if (QWidget* c = form.control(f.key)) {
            focusInto(c);
            if (!first) first = c;
        }
    if (first) focusInto(first);
}

bool sameStored(const EditorRow& row, const FieldCase& f, const QVariant& expected) {
    const QVariant now = row.stored(f.column);
    if (expected.typeId() == QMetaType::QDate) return now.toDate() == expected.toDate();
    if (expected.typeId() == QMetaType::Double || expected.typeId() == QMetaType::Int)
        return !now.isNull() && std::abs(now.toDouble() - expected.toDouble()) < 0.005;
    return now.toString().trimmed() == expected.toString();
}

QString storedText(const EditorRow& row, const FieldCase& f) {
    return f.column + QStringLiteral(" = ") + row.stored(f.column).toString();
}

// ---- the rows ----

using payments::NewerBankWindow;

// The newer bank window's item: its value date, amount and legal title.
EditorRow bankItem() {
    EditorRow r;
    r.name = QStringLiteral("bank item");
    r.sources = {QStringLiteral("payments/bank/newerbankwindow.cpp")};
    r.prepare = [] {
        test::freshBankSession();
        test::bankBasics();
        test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (41, '8', 'EGY2', 'Más egyéb', 0)");
        const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3), 0, 5000);
        test::addItem(st, 1, 5000, 40, QDate(2014, 3, 4));
    };
    r.open = [] {
        auto* w = new NewerBankWindow;
        w->show();
        w->FGData_RowColChange(0);
        w->FGData_RowColChange(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return static_cast<NewerBankWindow*>(w)->form(); };
    r.begin = [](QWidget* w) { static_cast<NewerBankWindow*>(w)->button(6)->click(); };
    r.store = [](QWidget* w) { static_cast<NewerBankWindow*>(w)->button(8)->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<NewerBankWindow*>(w)->state() == 0; };
    r.stored = [](const QString& column) {
        return test::one(
            QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE Sorszam = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("amount"), QStringLiteral("txtOsszeg(1)"), QStringLiteral("Osszeg"),
         QStringLiteral("6000"), QStringLiteral("7000,5"), 6000.0, 7000.5},
        {QStringLiteral("date"), QStringLiteral("txtErteknap"), QStringLiteral("Erteknap"),
         QStringLiteral("2014.03.05"), QStringLiteral("2014.03.06"), QDate(2014, 3, 5), QDate(2014, 3, 6)},
        {QStringLiteral("combo"), QStringLiteral("CmbJogcím"), QStringLiteral("Jogcim"),
         QStringLiteral("Első díj"), QStringLiteral("Más egyéb"), 26, 41},
    };
    return r;
}

using clients::frmUjUgyfelModosito;

// The client editor: a street, a phone number, the mandate's date, the grading, the marketing box.
EditorRow client() {
    EditorRow r;
    r.name = QStringLiteral("client");
    r.sources = {QStringLiteral("clients/clienteditor.cpp")};
    r.prepare = [] {
        test::ugyfelMunkamenet();
        frmUjUgyfelModosito w;
        w.CmdB_Click(0);
        w.Név->setText(QStringLiteral("Eredeti Név"));
        w.CímIrSzám->setText(QStringLiteral("1111"));
        w.Üzletkötő[0]->setText(QStringLiteral("Kiss"));
        w.Üzletkötő_KeyDown(0, 17, 2);
        w.Üzletkötő_KeyDown(0, 13, 2);
        w.Rész[0]->setText(QStringLiteral("100"));
        w.Command1_Click();
    };
    r.open = [] {
        auto* w = new frmUjUgyfelModosito;
        w->show();
        w->ÜgyfKód->setText(QStringLiteral("1"));
        w->ÜgyfKód_KeyDown(13, 0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<frmUjUgyfelModosito*>(w)->mezok());
    };
    r.begin = [](QWidget* w) { static_cast<frmUjUgyfelModosito*>(w)->CmdB[1]->click(); };
    r.store = [](QWidget* w) { static_cast<frmUjUgyfelModosito*>(w)->Command1->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<frmUjUgyfelModosito*>(w)->Uzemmod == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("CímUtca"), QStringLiteral("UGUTCA"),
         QStringLiteral("Rozsa utca 1."), QStringLiteral("Kert utca 2."), QStringLiteral("Rozsa utca 1."),
         QStringLiteral("Kert utca 2.")},
        {QStringLiteral("text"), QStringLiteral("PrivátTel"), QStringLiteral("UGPRTEL"),
         QStringLiteral("06-1-111"), QStringLiteral("06-1-222"), QStringLiteral("06-1-111"),
         QStringLiteral("06-1-222")},
        {QStringLiteral("date"), QStringLiteral("Megbízási"), QStringLiteral("UGMBSZK"),
         QStringLiteral("2024.05.06"), QStringLiteral("2024.07.08"), QDate(2024, 5, 6), QDate(2024, 7, 8)},
        {QStringLiteral("check"), QStringLiteral("chkMarketing"), QStringLiteral("ugmarketing"),
         QStringLiteral("1"), QStringLiteral("1"), 1, 1},
    };
    return r;
}

using contracts::frmSzerzModosito;

// The contract editor: the plate number, the start, the yearly premium (a decimal comma), the
// payment schedule.
EditorRow contract() {
    EditorRow r;
    r.name = QStringLiteral("contract");
    r.sources = {QStringLiteral("contracts/editor/contracteditorsave.cpp")};
    static int key = 0;
    r.prepare = [] {
        key = test::nyitasMunkamenet().idegen;
        munkamenet().JogLista =
            db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                    {QVariant(QStringLiteral("100001"))},
                                                    {QVariant(QStringLiteral("100002"))}});
        munkamenet().SetErtek16 = 0;
        munkamenet().fo().execute(
            QStringLiteral("UPDATE szerzek SET EDIJ = 1200, KEZDET = ?, RENDSZAM = 'ABC-123', FIZUTEM = 12 "
                           "WHERE \"Szerződéssorszám\" = ?"),
            {QDate(2026, 2, 1), key});
    };
    r.open = [] {
        auto* w = new frmSzerzModosito;
        w->show();
        auto* k = w->v<TobboszlopKombo>(QStringLiteral("Keresendő"));
        k->setRows({{QString::number(key), key, QString(), QString(), QString()}});
        k->setListIndex(0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<frmSzerzModosito*>(w)->form());
    };
    r.begin = [](QWidget* w) {
        auto* c = static_cast<frmSzerzModosito*>(w);
        c->Cmm_Click(1);
        c->v<QLineEdit>(QStringLiteral("TxtModDat"))->setText(QStringLiteral("2026.03.05"));
    };
    r.store = [](QWidget* w) {
        static_cast<QAbstractButton*>(static_cast<frmSzerzModosito*>(w)->vezerlo(QStringLiteral("Rögzítés")))
            ->click();
    };
    r.stored_out = [](QWidget* w) { return static_cast<frmSzerzModosito*>(w)->allapot.mod() == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT %1 FROM szerzek WHERE \"Szerződéssorszám\" = ?").arg(column), {key});
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("Rendszám"), QStringLiteral("RENDSZAM"),
         QStringLiteral("NEW-111"), QStringLiteral("NEW-222"), QStringLiteral("NEW-111"),
         QStringLiteral("NEW-222")},
        {QStringLiteral("date"), QStringLiteral("Kezdete"), QStringLiteral("KEZDET"),
         QStringLiteral("2026.02.10"), QStringLiteral("2026.02.20"), QDate(2026, 2, 10), QDate(2026, 2, 20)},
        {QStringLiteral("amount"), QStringLiteral("ÉvesDíj"), QStringLiteral("EDIJ"),
         QStringLiteral("1300,5"), QStringLiteral("1400"), 1300.5, 1400.0},
        {QStringLiteral("combo"), QStringLiteral("cmbFizUtem"), QStringLiteral("FIZUTEM"),
         QStringLiteral("Negyedéves"), QStringLiteral("Éves"), 4, 1},
    };
    return r;
}

// ---- contract tabs, fleets, documents, insurer lists ----

// The contract window on the casco contract of the opening fixture, its two fleet lines and one
// commission-invoice row; the key.
int contractWithLines() {
    const int key = test::nyitasMunkamenet().biztositas;
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                                    {QVariant(QStringLiteral("100001"))},
                                                                    {QVariant(QStringLiteral("100002"))}});
    munkamenet().SetErtek16 = 0;
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("UPDATE d_gepj_szerz SET kezdet = ?, megj = 'Régi' WHERE id = 1"),
              {QDate(2026, 1, 15)});
    c.execute(QStringLiteral("INSERT INTO d_szerz_szlak (szerzid, szlaszam, idoszaktol, idoszakig, osszeg, "
                             "valuta, jutszaz, jutosszeg, jvaluta, arfolyam) VALUES (?, 'SZ-1', ?, ?, 1000, "
                             "1, 10, 100, 1, 1)"),
              {key, QDate(2026, 1, 1), QDate(2026, 12, 31)});
    c.execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (3, '5', 'USD', 'dollár')"));
    return key;
}

frmSzerzModosito* contractWindowOn(int key, int tab) {
    auto* w = new frmSzerzModosito;
    w->show();
    auto* k = w->v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    k->setRows({{QString::number(key), key, QString(), QString(), QString()}});
    k->setListIndex(0);
    w->SSTab1()->setCurrentIndex(tab);
    return w;
}

frmSzerzModosito* contractWindow(QWidget* w) {
    return static_cast<frmSzerzModosito*>(w);
}

// The plate typed into a vehicle picker and searched by Enter, as a clerk finds a vehicle.
void searchPlate(TobboszlopKombo* k, const QString& plate) {
    focusInto(k->lineEdit());
    k->lineEdit()->selectAll();
    QTest::keyClicks(k->lineEdit(), plate);
    QTest::keyClick(k->lineEdit(), Qt::Key_Return);
    QCOMPARE(k->text(), plate);
}

// A client or an agent found by the beginning of the name, by Ctrl+Enter.
void searchName(TobboszlopKombo* k, const QString& name) {
    focusInto(k->lineEdit());
    k->setText(name);
    QTest::keyClick(k->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY2(k->listIndex() >= 0 && k->text().startsWith(name),
             qPrintable(name + QStringLiteral(": ") + k->text()));
}

// The contract window's fleet line: its note, premium, start and vehicle.
EditorRow fleetLine() {
    EditorRow r;
    r.name = QStringLiteral("fleet line");
    r.sources = {QStringLiteral("contracts/editor/tabs/fleettab.cpp")};
    static int key = 0;
    r.prepare = [] { key = contractWithLines(); };
    r.open = [] {
        frmSzerzModosito* w = contractWindowOn(key, 4);
        w->v<Racs>(QStringLiteral("FGData(1)"))->setRow(1);  // ABC123's line, the first by plate
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(contractWindow(w)->form()); };
    r.begin = [](QWidget* w) { contractWindow(w)->v<QPushButton>(QStringLiteral("Cmm(8)"))->click(); };
    r.store = [](QWidget* w) { contractWindow(w)->v<QPushButton>(QStringLiteral("Cmm(9)"))->click(); };
    r.stored_out = [](QWidget* w) { return contractWindow(w)->allapot.mod() == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT %1 FROM d_gepj_szerz WHERE id = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtG_Megj"), QStringLiteral("megj"),
         QStringLiteral("Uj megjegyzes"), QStringLiteral("Masik megjegyzes"), QStringLiteral("Uj megjegyzes"),
         QStringLiteral("Masik megjegyzes")},
        {QStringLiteral("amount"), QStringLiteral("TxtG_Díj"), QStringLiteral("edij"), QStringLiteral("6000"),
         QStringLiteral("7000,5"), 6000.0, 7000.5},
        {QStringLiteral("date"), QStringLiteral("TxtG_Kezd"), QStringLiteral("kezdet"),
         QStringLiteral("2026.02.10"), QStringLiteral("2026.02.20"), QDate(2026, 2, 10), QDate(2026, 2, 20)},
        {QStringLiteral("combo"), QStringLiteral("CmbBoxRendszám"), QStringLiteral("d_gepj"),
         QStringLiteral("ABD456"), QStringLiteral("XYZ789"), 2, 3,
         [](QWidget* w, const QString& plate) {
             searchPlate(contractWindow(w)->v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám")), plate);
         }},
    };
    return r;
}

// The contract window's commission-invoice row: its number, period end, commission (typed as it
// is; the invoice's amount and percentage write it anew) and currency.
EditorRow invoiceRow() {
    EditorRow r;
    r.name = QStringLiteral("commission invoice row");
    r.sources = {QStringLiteral("contracts/editor/tabs/invoicestab.cpp")};
    r.prepare = [] { contractWithLines(); };
    r.open = [] {
        const int key = munkamenet().fo().scalar(QStringLiteral("SELECT szerzid FROM d_szerz_szlak")).toInt();
        frmSzerzModosito* w = contractWindowOn(key, 7);
        w->v<Racs>(QStringLiteral("FGData(4)"))->setRow(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(contractWindow(w)->form()); };
    r.begin = [](QWidget* w) { contractWindow(w)->v<QPushButton>(QStringLiteral("CmdB(2)"))->click(); };
    r.store = [](QWidget* w) { contractWindow(w)->v<QPushButton>(QStringLiteral("CmdB(5)"))->click(); };
    r.stored_out = [](QWidget* w) { return contractWindow(w)->allapot.mod() == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM d_szerz_szlak").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtSzlaszám"), QStringLiteral("szlaszam"),
         QStringLiteral("SZ-2"), QStringLiteral("SZ-3"), QStringLiteral("SZ-2"), QStringLiteral("SZ-3")},
        {QStringLiteral("date"), QStringLiteral("TxtIdőszakig"), QStringLiteral("idoszakig"),
         QStringLiteral("2026.06.30"), QStringLiteral("2026.09.30"), QDate(2026, 6, 30), QDate(2026, 9, 30)},
        {QStringLiteral("amount"), QStringLiteral("TxtSzlaJutalékösszeg"), QStringLiteral("jutosszeg"),
         QStringLiteral("6000"), QStringLiteral("7000,5"), 6000.0, 7000.5},
        {QStringLiteral("combo"), QStringLiteral("CmbSzValuta"), QStringLiteral("valuta"),
         QStringLiteral("EUR"), QStringLiteral("USD"), 2, 3},
    };
    return r;
}

// Client 1's fleet "Autók" of insurer 1 holding contract F-1 of the two; the fleet window on it.
void fleetWithContract() {
    db::Connection& c = test::fleetSession();
    const int f1 = test::addContract(c, QStringLiteral("F-1"), 1, 1);
    test::addContract(c, QStringLiteral("F-2"), 1, 1);
    const int id = fleets::createFleet(c, 1, QStringLiteral("Autók"), 1);
    fleets::saveFleetContracts(c, id, {{f1}, 0});
}

QWidget* fleetWindow() {
    auto* w = new fleets::FrmFlotta;
    w->show();
    searchName(w->mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜgyfél")), QString::fromUtf8("Ács"));
    return w;
}

fleets::FrmFlotta* fleetsOf(QWidget* w) {
    return static_cast<fleets::FrmFlotta*>(w);
}

// The fleet window's header: the fleet's name, the one field a rename stores.
EditorRow fleetHeader() {
    EditorRow r;
    r.name = QStringLiteral("fleet header");
    r.sources = {QStringLiteral("fleets/fleetwindow.cpp")};
    r.prepare = fleetWithContract;
    r.open = fleetWindow;
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(fleetsOf(w)->mezok()); };
    r.begin = [](QWidget* w) { fleetsOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 1))->click(); };
    r.store = [](QWidget* w) { fleetsOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 4))->click(); };
    r.stored_out = [](QWidget* w) { return fleetsOf(w)->SzerkesztesiAllapot == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM D_FLOTTA").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QString::fromUtf8("TxtNév"), QStringLiteral("NEV"), QStringLiteral("Kocsik"),
         QStringLiteral("Autopark"), QStringLiteral("Kocsik"), QStringLiteral("Autopark")},
    };
    return r;
}

// The fleet window's contract list, stored whole: each contract in the fleet (1) or not (0),
// moved by a double click from one list to the other.
EditorRow fleetContracts() {
    EditorRow r = fleetHeader();
    r.name = QStringLiteral("fleet contracts");
    r.begin = [](QWidget* w) { fleetsOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 5))->click(); };
    r.store = [](QWidget* w) { fleetsOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 6))->click(); };
    r.stored = [](const QString& policy) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT COUNT(*) FROM d_flotta_szerz D JOIN szerzek S ON S.\"Szerződéssorszám\" = "
                           "D.szerz WHERE S.KTVSZAM = ?"),
            {policy});
    };
    const auto move = [](const QString& policy) {
        return [policy](QWidget* w, const QString& in) {
            fleets::FrmFlotta* f = fleetsOf(w);
            const int from = in == QLatin1String("1") ? 2 : 1;
            auto* list = f->mezok().as<Racs>(fieldKey("FGData", from));
            for (int row = 1; row < list->rows(); ++row)
                if (list->textMatrix(row, 1) == policy) {
                    list->setRow(row);
                    f->FGData_DblClick(from);
                    return;
                }
            QFAIL(qPrintable(policy + QStringLiteral(": not in list ") + QString::number(from)));
        };
    };
    r.fields = {
        {QStringLiteral("check"), QStringLiteral("F-1 in the fleet"), QStringLiteral("F-1"),
         QStringLiteral("0"), QStringLiteral("0"), 0, 0, move(QStringLiteral("F-1"))},
        {QStringLiteral("check"), QStringLiteral("F-2 in the fleet"), QStringLiteral("F-2"),
         QStringLiteral("1"), QStringLiteral("1"), 1, 1, move(QStringLiteral("F-2"))},
    };
    return r;
}

fleets::FrmGepj* vehiclesOf(QWidget* w) {
    return static_cast<fleets::FrmGepj*>(w);
}

// The vehicle master: a vehicle's kind, its date in traffic, its operator.
EditorRow vehicle() {
    EditorRow r;
    r.name = QStringLiteral("vehicle");
    r.sources = {QStringLiteral("fleets/vehiclewindow.cpp")};
    r.prepare = [] {
        test::fleetSession().execute(QStringLiteral("UPDATE d_gepj SET forghely = ? WHERE id = 3"),
                                     {QDate(2019, 4, 1)});
    };
    r.open = [] {
        auto* w = new fleets::FrmGepj;
        w->show();
        searchPlate(w->mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxRendszám")),
                    QStringLiteral("XYZ789"));
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(vehiclesOf(w)->mezok()); };
    r.begin = [](QWidget* w) { vehiclesOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 1))->click(); };
    r.store = [](QWidget* w) { vehiclesOf(w)->mezok().as<QPushButton>(fieldKey("CmdB", 3))->click(); };
    r.stored_out = [](QWidget* w) { return vehiclesOf(w)->SzerkesztesiAllapot == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM d_gepj WHERE id = 3").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtFajta"), QStringLiteral("fajta"), QStringLiteral("busz"),
         QStringLiteral("kisbusz"), QStringLiteral("busz"), QStringLiteral("kisbusz")},
        {QStringLiteral("date"), QStringLiteral("TxtForgHely"), QStringLiteral("forghely"),
         QStringLiteral("2020.05.06"), QStringLiteral("2021.07.08"), QDate(2020, 5, 6), QDate(2021, 7, 8)},
        {QStringLiteral("combo"), QString::fromUtf8("CmbBoxÜT"), QStringLiteral("uzembentarto"),
         QString::fromUtf8("Ács"), QStringLiteral("Cseh"), 1, 3,
         [](QWidget* w, const QString& name) {
             searchName(vehiclesOf(w)->mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜT")), name);
         }},
    };
    return r;
}

documents::Melleklet* attachmentsOf(QWidget* w) {
    return static_cast<documents::Melleklet*>(w);
}

// The attachment catalogue's entry: its name, main insurer and whether it is mandatory.
EditorRow attachmentEntry() {
    EditorRow r;
    r.name = QStringLiteral("attachment entry");
    r.sources = {QStringLiteral("documents/attachments/attachmentwindow.cpp")};
    r.prepare = [] {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        documents::storeAttachmentEntry(
            munkamenet().fo(), {QStringLiteral("GAR"), QVariant(), QStringLiteral("Forgalmi"), false, false});
    };
    r.open = [] {
        auto* w = new documents::Melleklet;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(attachmentsOf(w)->mezok()); };
    r.begin = [](QWidget* w) {
        documents::Melleklet* m = attachmentsOf(w);
        m->Lista->setRow(1);
        QTest::keyClick(m->Lista->table(), Qt::Key_Return);
    };
    r.store = [](QWidget* w) { attachmentsOf(w)->Rögzít->click(); };
    r.stored_out = [](QWidget* w) { return attachmentsOf(w)->Bevitel->isHidden(); };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM D_Mellekletek").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtMellNeve"), QStringLiteral("Megnevezes"),
         QStringLiteral("Forgalmi masolat"), QStringLiteral("Forgalmi eredeti"),
         QStringLiteral("Forgalmi masolat"), QStringLiteral("Forgalmi eredeti")},
        {QStringLiteral("combo"), QString::fromUtf8("FőBizt"), QStringLiteral("FoBiztosito"),
         QStringLiteral("Allianz Hungária Biztosító Zrt."),
         QStringLiteral("Generali-Providencia Biztosító Zrt."), QStringLiteral("AHB"), QStringLiteral("GEN")},
        {QStringLiteral("check"), QStringLiteral("chkKotelezo"), QStringLiteral("Kotelezo"),
         QStringLiteral("1"), QStringLiteral("1"), 1, 1},
    };
    return r;
}

documents::frmDokumentumTipusok* typesOf(QWidget* w) {
    return static_cast<documents::frmDokumentumTipusok*>(w);
}

// The document types' active marks, stored whole: each type's mark (1 active, 0 not), changed by a
// double click on its row.
EditorRow documentTypes() {
    EditorRow r;
    r.name = QStringLiteral("document types");
    r.sources = {QStringLiteral("documents/types/typeswindow.cpp")};
    r.prepare = [] {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        db::Connection& c = munkamenet().fo();
        for (const char* d : {"Ajánlat", "Kötvény"}) documents::addDocumentType(c, 2, QString::fromUtf8(d));
        c.execute(
            QStringLiteral("UPDATE D_DokumentumTipusok SET Aktiv = CASE Leiras WHEN 'Ajánlat' THEN 1 "
                           "ELSE 0 END"));
    };
    r.open = [] {
        auto* w = new documents::frmDokumentumTipusok;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(typesOf(w)->mezok()); };
    r.begin = [](QWidget*) {};
    r.store = [](QWidget* w) { typesOf(w)->cmbTablaRogzit->click(); };
    r.stored_out = [](QWidget* w) { return !typesOf(w)->marksChanged(); };
    r.stored = [](const QString& description) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT COALESCE(Aktiv, 0) FROM D_DokumentumTipusok WHERE Leiras = ?"),
            {description});
    };
    const auto mark = [](const QString& description) {
        return [description](QWidget* w, const QString& active) {
            Racs* g = typesOf(w)->MSFlexGrid1;
            for (int row = 1; row < g->rows(); ++row)
                if (g->textMatrix(row, 1) == description) {
                    if ((g->textMatrix(row, 2) == QLatin1String("A")) == (active == QLatin1String("1")))
                        return;
                    g->setRow(row);
                    emit g->dblClick();
                    return;
                }
            QFAIL(qPrintable(description + QStringLiteral(": not listed")));
        };
    };
    r.fields = {
        {QStringLiteral("check"), QString::fromUtf8("Ajánlat's mark"), QString::fromUtf8("Ajánlat"),
         QStringLiteral("0"), QStringLiteral("0"), 0, 0, mark(QString::fromUtf8("Ajánlat"))},
        {QStringLiteral("check"), QString::fromUtf8("Kötvény's mark"), QString::fromUtf8("Kötvény"),
         QStringLiteral("1"), QStringLiteral("1"), 1, 1, mark(QString::fromUtf8("Kötvény"))},
    };
    return r;
}

insurerlists::FrmIntervencio* arrearsOf(QWidget* w) {
    return static_cast<insurerlists::FrmIntervencio*>(w);
}

// Insurer TA's arrears profile and one arrears item of it, handled by agent 5; agents 6 and 7.
void arrearsItem() {
    db::Connection& c = test::insurerListSession();
    munkamenet().Beallitas1 = 1;  // agents by name
    c.execute(
        QStringLiteral("INSERT INTO D_intervencio_param (KtvSzam, DijHatralek, SzerzNeve, FoBiztKod_rsz, "
                       "FajlTipus_rsz, Elvalaszto_rsz, elsosor_rsz) VALUES ('0', '1', '2', 'TA', 'txt', "
                       "';', '0')"));
    c.execute(
        QString::fromUtf8("INSERT INTO Uzkot (UKKOD, \"ÜkKódRégi\", UKNEV) VALUES (5, 'U5', 'Ügynök Öt'), "
                          "(6, 'U6', 'Ügynök Hat'), (7, 'U7', 'Ügynök Hét')"));
    c.execute(QStringLiteral("INSERT INTO d_intervencio (KtvSzam, FoBiztKod, Betoltve, ElintezesStatusz, "
                             "BeszamolasiHI, KiIntezte, ElintezesDatum) VALUES ('K-1', 'TA', ?, 1, ?, 5, ?)"),
              {clock::today(), clock::today().addDays(25), clock::today().addDays(-2)});
}

// The arrears window's handling of an item: its day, its status and who handled it. Every status
// listed, so that the item stays listed whatever its status becomes.
EditorRow arrearsHandling() {
    EditorRow r;
    r.name = QStringLiteral("arrears handling");
    r.sources = {QStringLiteral("insurerlists/arrearswindow.cpp")};
    r.prepare = arrearsItem;
    r.open = [] {
        auto* w = new insurerlists::FrmIntervencio;
        w->show();
        w->Chck->setChecked(true);
        w->CmbSzűrés->setCurrentIndex(0);
        Q_EMIT w->CmbSzűrés->activated(0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(arrearsOf(w)->mezok()); };
    r.begin = [](QWidget* w) { QCOMPARE(arrearsOf(w)->FGData->rows(), 2); };
    r.store = [](QWidget* w) { arrearsOf(w)->CmdModosit->click(); };
    r.stored_out = [](QWidget* w) { return !arrearsOf(w)->handlingChanged(); };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM d_intervencio").arg(column));
    };
    r.fields = {
        {QStringLiteral("date"), QString::fromUtf8("TxtEDátum"), QStringLiteral("ElintezesDatum"),
         QStringLiteral("2026.03.05"), QStringLiteral("2026.03.06"), QDate(2026, 3, 5), QDate(2026, 3, 6)},
        {QStringLiteral("combo"), QStringLiteral("CmbStatusz"), QStringLiteral("ElintezesStatusz"),
         QStringLiteral("Telefonon"), QStringLiteral("Személyesen"), 3, 2},
        {QStringLiteral("combo"), QString::fromUtf8("Kiválasztott"), QStringLiteral("KiIntezte"),
         QString::fromUtf8("Ügynök Ha"), QString::fromUtf8("Ügynök Hé"), 6, 7,
         [](QWidget* w, const QString& name) { searchName(arrearsOf(w)->Kiválasztott, name); }},
    };
    return r;
}

// The arrears window's file profile of an insurer: two of its fourteen boxes.
EditorRow arrearsProfile() {
    EditorRow r = arrearsHandling();
    r.name = QStringLiteral("arrears profile");
    r.open = [] {
        auto* w = new insurerlists::FrmIntervencio;
        w->show();
        w->FőBizt->setListIndex(0);
        return w;
    };
    // the profile's boxes opened by Ctrl and a right click on the insurer
    r.begin = [](QWidget* w) {
        insurerlists::FrmIntervencio* a = arrearsOf(w);
        QTest::mouseClick(a->FőBizt->lineEdit(), Qt::RightButton, Qt::ControlModifier);
        QVERIFY(!a->fraParameterek->isHidden());
    };
    r.store = [](QWidget* w) { arrearsOf(w)->Command1->click(); };
    r.stored_out = [](QWidget* w) { return arrearsOf(w)->fraParameterek->isHidden(); };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT %1 FROM D_intervencio_param WHERE FoBiztKod_rsz = 'TA'").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("Text1_0"), QStringLiteral("KtvSzam"), QStringLiteral("7"),
         QStringLiteral("8"), QStringLiteral("7"), QStringLiteral("8")},
        {QStringLiteral("text"), QStringLiteral("Text1_4"), QStringLiteral("DijHatralek"),
         QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("10")},
    };
    return r;
}

// ---- group 1: payments and invoicing ----

using payments::BankWindow;
using payments::OlderBankWindow;
using payments::RefundWindow;

// A bank statement's fields as both bank windows and the refund window store them: its number,
// its date, its closing balance (a text field holding an amount).
QVector<FieldCase> statementFieldCases() {
    return {
        {QStringLiteral("text"), QStringLiteral("TxtKivonat"), QStringLiteral("kivonat"),
         QStringLiteral("K1-A"), QStringLiteral("K1-B"), QStringLiteral("K1-A"), QStringLiteral("K1-B")},
        {QStringLiteral("date"), QStringLiteral("TxtKDátum"), QStringLiteral("datum"),
         QStringLiteral("2014.03.05"), QStringLiteral("2014.03.06"), QDate(2014, 3, 5), QDate(2014, 3, 6)},
        {QStringLiteral("amount"), QStringLiteral("TxtZáró"), QStringLiteral("zaro"), QStringLiteral("6000"),
         QStringLiteral("7000,5"), 6000.0, 7000.5},
    };
}

QVariant statementColumn(const QString& column) {
    return test::one(QStringLiteral("SELECT %1 FROM D_Bank_Kivonat").arg(column));
}

// One statement of account 1 with one item.
void prepareStatement() {
    test::freshBankSession();
    test::bankBasics();
    const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3), 0, 5000);
    test::addItem(st, 1, 5000, 40, QDate(2014, 3, 4));
}

// The newer bank window's statement: changed and stored through its panel.
EditorRow bankStatement() {
    EditorRow r;
    r.name = QStringLiteral("bank statement");
    r.sources = {QStringLiteral("payments/bank/bankwindowstatements.cpp")};
    r.prepare = prepareStatement;
    r.open = [] {
        auto* w = new NewerBankWindow;
        w->show();
        w->FGData_RowColChange(0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return static_cast<BankWindow*>(w)->statementPanel().form(); };
    r.begin = [](QWidget* w) { static_cast<BankWindow*>(w)->statementPanel().button(11)->click(); };
    r.store = [](QWidget* w) { static_cast<BankWindow*>(w)->statementPanel().button(14)->click(); };
    r.stored_out = [](QWidget* w) { return !static_cast<BankWindow*>(w)->statementPanel().isEditable(); };
    r.stored = statementColumn;
    r.fields = statementFieldCases();
    return r;
}

// The newer bank window's breakdown row: its holder, its amount, its date of payment.
EditorRow bankBreakdown() {
    EditorRow r;
    r.name = QStringLiteral("bank breakdown row");
    r.sources = {QStringLiteral("payments/bank/newerbankbreakdown.cpp")};
    static qint64 payment = 0;
    r.prepare = [] {
        test::freshBankSession();
        test::bankBasics();
        const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3), 0, 16000);
        const qint64 item = test::addItem(st, 1, 16000, 26, QDate(2014, 3, 4));
        payment = test::addPayment(item, QStringLiteral("C-1"), 10000, QStringLiteral("D"));
    };
    r.open = [] {
        auto* w = new NewerBankWindow;
        w->show();
        w->FGData_RowColChange(0);
        w->FGData_RowColChange(1);
        for (int i = 1; i < w->grid(4)->rows(); ++i)
            if (w->grid(4)->textMatrix(i, 8) == QString::number(payment)) w->grid(4)->setRow(i);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return static_cast<NewerBankWindow*>(w)->form(); };
    r.begin = [](QWidget* w) { static_cast<NewerBankWindow*>(w)->button(26)->click(); };
    r.store = [](QWidget* w) {
        static_cast<NewerBankWindow*>(w)->form().as<QPushButton>(QStringLiteral("cmbBankR_Rogzit"))->click();
    };
    r.stored_out = [](QWidget* w) { return static_cast<NewerBankWindow*>(w)->breakdownFrame()->isHidden(); };
    r.stored = [](const QString& column) {
        return test::one(QStringLiteral("SELECT %1 FROM d_befizetesek WHERE ID = ?").arg(column), {payment});
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("cmbBankR_szerzodo"), QStringLiteral("SzerzodoNeve"),
         QStringLiteral("Nagy Bela"), QStringLiteral("Toth Ede"), QStringLiteral("Nagy Bela"),
         QStringLiteral("Toth Ede")},
        {QStringLiteral("amount"), QStringLiteral("txtBankR_Osszeg"), QStringLiteral("Befizetett"),
         QStringLiteral("6000"), QStringLiteral("7000,5"), 6000.0, 7000.5},
        {QStringLiteral("date"), QStringLiteral("txtBankR_Datum"), QStringLiteral("BefizetesDatum"),
         QStringLiteral("2014.03.05"), QStringLiteral("2014.03.06"), QDate(2014, 3, 5), QDate(2014, 3, 6)},
    };
    return r;
}

// Two more legal titles of no class, for the item combos.
void otherLegalTitles() {
    test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (41, '8', 'EGY2', 'Más egyéb', 0)");
    test::ex(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (42, '8', 'EGY3', 'Harmadik egyéb', 0)");
}

// The older bank window's item: its number, value date, amount (a number field) and legal title.
EditorRow olderBankItem() {
    EditorRow r;
    r.name = QStringLiteral("older bank item");
    r.sources = {QStringLiteral("payments/bank/olderbankpayers.cpp")};
    r.prepare = [] {
        test::freshBankSession();
        test::bankBasics();
        otherLegalTitles();
        const qint64 st = test::addStatement(1, QStringLiteral("7"), QDate(2014, 4, 1));
        test::addItem(st, 1, 100, 40, QDate(2014, 4, 2));
    };
    r.open = [] {
        auto* w = new OlderBankWindow;
        w->show();
        w->grid(1)->setRow(1);
        w->FGData_RowColChange(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return static_cast<OlderBankWindow*>(w)->form(); };
    r.begin = [](QWidget* w) { static_cast<OlderBankWindow*>(w)->CmdB_Click(6); };
    r.store = [](QWidget* w) { static_cast<OlderBankWindow*>(w)->CmdB_Click(8); };
    r.stored_out = [](QWidget* w) { return static_cast<OlderBankWindow*>(w)->state() == 0; };
    r.stored = [](const QString& column) {
        return test::one(
            QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE Sorszam = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtKivonatszam"), QStringLiteral("KivonatSzam"),
         QStringLiteral("T-1"), QStringLiteral("T-2"), QStringLiteral("T-1"), QStringLiteral("T-2")},
        {QStringLiteral("amount"), QStringLiteral("txtOsszeg(1)"), QStringLiteral("Osszeg"),
         QStringLiteral("6000"), QStringLiteral("7000"), 6000.0, 7000.0},
        {QStringLiteral("date"), QStringLiteral("txtErteknap"), QStringLiteral("Erteknap"),
         QStringLiteral("2014.04.05"), QStringLiteral("2014.04.06"), QDate(2014, 4, 5), QDate(2014, 4, 6)},
        {QStringLiteral("combo"), QStringLiteral("CmbJogcím"), QStringLiteral("Jogcim"),
         QStringLiteral("Más egyéb"), QStringLiteral("Harmadik egyéb"), 41, 42},
    };
    return r;
}

// The refund window's statement, through the same panel.
EditorRow refundStatement() {
    EditorRow r;
    r.name = QStringLiteral("refund statement");
    r.sources = {QStringLiteral("payments/settlement/refundwindow.cpp")};
    r.prepare = prepareStatement;
    r.open = [] {
        auto* w = new RefundWindow;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return static_cast<RefundWindow*>(w)->statementPanel().form(); };
    r.begin = [](QWidget* w) { static_cast<RefundWindow*>(w)->statementPanel().button(11)->click(); };
    r.store = [](QWidget* w) { static_cast<RefundWindow*>(w)->statementPanel().button(14)->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<RefundWindow*>(w)->Allapot() == 0; };
    r.stored = statementColumn;
    r.fields = statementFieldCases();
    return r;
}

// The refund window's item, a payment out to a client: its number, value date (a text field
// holding a date), amount (stored as paid out) and legal title.
EditorRow refundItem() {
    EditorRow r;
    r.name = QStringLiteral("refund item");
    r.sources = {QStringLiteral("payments/settlement/refundwindow.cpp")};
    r.prepare = [] {
        test::freshBankSession();
        test::bankBasics();
        // the three titles the window offers, each paying out
        test::ex("UPDATE szotar SET ERTEK = 4 WHERE AZON = 32");
        test::ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (38, '8', 'KU', 'Kiutalás', 4)");
        test::ex(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (45, '8', 'VU', 'Visszautalás', 4)");
        const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2021, 3, 1));
        test::addItem(st, 1, -100, 38, QDate(2021, 3, 2));  // paid out, as the window stores it
    };
    r.open = [] {
        auto* w = new RefundWindow;
        w->show();
        w->grid(1)->setRow(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<RefundWindow*>(w)->mezok());
    };
    r.begin = [](QWidget* w) {
        auto* k = static_cast<RefundWindow*>(w);
        k->CmdB_Click(6);
        // the client a refund goes to
        auto* client = k->mezok().as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
        client->setRows({{QStringLiteral("Kiss Anna"), QStringLiteral("1111 Budapest"),
                          QStringLiteral("Fő u. 1"), QString(), QString()}});
        client->setListIndex(0);
    };
    r.store = [](QWidget* w) {
        static_cast<RefundWindow*>(w)->mezok().as<QPushButton>(QStringLiteral("CmdB(8)"))->click();
    };
    r.stored_out = [](QWidget* w) { return static_cast<RefundWindow*>(w)->Allapot() == 0; };
    r.stored = [](const QString& column) {
        return test::one(
            QStringLiteral("SELECT %1 FROM D_BankSzamlaDijszedeshez WHERE Sorszam = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtKivonatszam"), QStringLiteral("KivonatSzam"),
         QStringLiteral("T-1"), QStringLiteral("T-2"), QStringLiteral("T-1"), QStringLiteral("T-2")},
        {QStringLiteral("date"), QStringLiteral("txtErteknap"), QStringLiteral("Erteknap"),
         QStringLiteral("2021.03.05"), QStringLiteral("2021.03.06"), QDate(2021, 3, 5), QDate(2021, 3, 6)},
        {QStringLiteral("amount"), QStringLiteral("txtOsszeg(1)"), QStringLiteral("Osszeg"),
         QStringLiteral("6000"), QStringLiteral("7000,5"), -6000.0, -7000.5},
        {QStringLiteral("combo"), QStringLiteral("CmbJogcím"), QStringLiteral("Jogcim"),
         QStringLiteral("Visszautalás"), QStringLiteral("Díjtovábbítás"), 45, 32},
    };
    return r;
}

using invoicing::FrmCeg;

// The company data window on a fresh database holding three VAT rates and a bank with one account.
void prepareCompany() {
    resetMunkamenet();
    munkamenet().FoKapcsolat = test::openFresh();
    db::Connection& c = munkamenet().fo();
    for (const auto& [azon, nev] : {std::pair{10, "27%"}, std::pair{11, "5%"}, std::pair{12, "18%"}})
        c.execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (?, '1', ?, ?, ?)"),
                  {azon, QString::fromUtf8(nev), QString::fromUtf8(nev), QString::fromUtf8(nev).chopped(1)});
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, SZOVEG) VALUES (5, '3', 'K', 'K&H', 'OKHB')"));
    c.execute(QStringLiteral(
        "INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (1, 5, '10400000-00000001', 0)"));
    c.execute(
        QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM, FAFA, LEPORELLO, DEF_FIZHAT) VALUES "
                       "('Alkusz Kft.', '1111', 'Budapest', 'Fo utca 1.', '12345678-2-41', 10, 0, 8)"));
}

FrmCeg* openCompany(int tab) {
    auto* w = new FrmCeg;
    w->setAttribute(Qt::WA_DeleteOnClose, false);  // the test holds it
    w->show();
    w->Lapok->setCurrentIndex(tab);
    return w;
}

// The company data: the street, the default days to pay (a number kept as text), the VAT rate
// offered, the continuous-paper box.
EditorRow company() {
    EditorRow r;
    r.name = QStringLiteral("company");
    r.sources = {QStringLiteral("invoicing/companywindow.cpp")};
    r.prepare = prepareCompany;
    r.open = [] { return openCompany(0); };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<FrmCeg*>(w)->mezok());
    };
    r.begin = [](QWidget* w) { static_cast<FrmCeg*>(w)->CmdB[0]->click(); };
    r.store = [](QWidget* w) { static_cast<FrmCeg*>(w)->CmdB[1]->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<FrmCeg*>(w)->uzemmod() == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM CEG").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtCim"), QStringLiteral("CIM"),
         QStringLiteral("Kert utca 2."), QStringLiteral("Rozsa utca 3."), QStringLiteral("Kert utca 2."),
         QStringLiteral("Rozsa utca 3.")},
        {QStringLiteral("text"), QStringLiteral("TxtFizhat"), QStringLiteral("DEF_FIZHAT"),
         QStringLiteral("15"), QStringLiteral("30"), 15, 30},
        {QStringLiteral("combo"), QStringLiteral("CmbÁFA"), QStringLiteral("FAFA"), QStringLiteral("5%"),
         QStringLiteral("18%"), 11, 12},
        {QStringLiteral("check"), QStringLiteral("Chck(0)"), QStringLiteral("LEPORELLO"), QStringLiteral("1"),
         QStringLiteral("1"), 1, 1},
    };
    return r;
}

// A bank account of the company data window: its number and its credit line (an amount kept as
// text).
EditorRow bankAccount() {
    EditorRow r;
    r.name = QStringLiteral("bank account");
    r.sources = {QStringLiteral("invoicing/companywindow.cpp")};
    r.prepare = prepareCompany;
    r.open = [] { return openCompany(1); };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<FrmCeg*>(w)->mezok());
    };
    r.begin = [](QWidget* w) { static_cast<FrmCeg*>(w)->CmdB[4]->click(); };
    r.store = [](QWidget* w) { static_cast<FrmCeg*>(w)->CmdB[1]->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<FrmCeg*>(w)->uzemmod() == 0; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM bankszla WHERE AZON = 1").arg(column));
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtBszla"), QStringLiteral("BSZLASZ"),
         QStringLiteral("10400000-00000002"), QStringLiteral("10400000-00000003"),
         QStringLiteral("10400000-00000002"), QStringLiteral("10400000-00000003")},
        {QStringLiteral("amount"), QStringLiteral("TxtHitel"), QStringLiteral("HITEL"),
         QStringLiteral("6000"), QStringLiteral("7000,5"), 6000.0, 7000.5},
    };
    return r;
}

using invoicing::FrmInvoice;

// A fresh database with the company in forints, two more bank accounts, two units and an
// unfinished invoice of this workstation, which the invoice window takes up when it opens (Yes);
// the editor that made it is given back, for the invoice's lines.
std::unique_ptr<invoicing::InvoiceEditor> prepareUnfinishedInvoice() {
    prepareCompany();
    db::Connection& c = munkamenet().fo();
    c.execute(QStringLiteral("UPDATE CEG SET VALUTA = 50, PNZ = 'Ft', KEZDO = 0, SZLPLD = 0"));
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (50, '5', 'HUF', 'Forint', '0')"));
    for (const auto& [azon, kod] : {std::pair{20, "db"}, std::pair{21, "óra"}})
        c.execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, '2', ?, ?)"),
                  {azon, QString::fromUtf8(kod), QString::fromUtf8(kod)});
    c.execute(QStringLiteral(
        "INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (2, 5, '10400000-00000002', 0)"));
    c.execute(QStringLiteral(
        "INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (3, 5, '10400000-00000003', 0)"));
    auto e = std::make_unique<invoicing::InvoiceEditor>(
        c, QSysInfo::machineHostName() + QLatin1Char('/') + munkamenet().FelhasznaloNev);
    [&] { QVERIFY(e->newInvoice(QDate::currentDate()).ok()); }();
    return e;
}

FrmInvoice* openInvoice() {
    auto* w = new FrmInvoice;                      // takes up the unfinished invoice (Yes)
    w->setAttribute(Qt::WA_DeleteOnClose, false);  // the test holds it
    w->show();
    return w;
}

// The invoice window's header on an unfinished invoice of this workstation, which both windows take
// up when they open: the note (typed after "Módosítás", stored by its "OK"), the fulfilment date,
// the bank account; each is stored as the clerk leaves it.
EditorRow invoiceHeader() {
    EditorRow r;
    r.name = QStringLiteral("invoice header");
    r.sources = {QStringLiteral("invoicing/invoicewindow.cpp")};
    r.claimsWholeRecord = false;
    static int invoice = 0;
    r.prepare = [] { invoice = prepareUnfinishedInvoice()->SzamlaAzon; };
    r.open = [] { return openInvoice(); };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<FrmInvoice*>(w)->mezok());
    };
    r.begin = [](QWidget*) {};  // the header takes typing while the invoice is open
    r.store = [](QWidget*) {};  // each field was stored as it was left
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(QStringLiteral("SELECT %1 FROM SZLA WHERE AZON = ?").arg(column),
                                        {invoice});
    };
    r.typeField = [](QWidget* w, const FieldCase& f, const QString& text) {
        auto* i = static_cast<FrmInvoice*>(w);
        if (f.key != QLatin1String("TxtMegj"))
            return typeInto(const_cast<FieldForm&>(i->mezok()), f.key, text);
        i->CmdB[9]->click();
        focusInto(i->TxtMegj);
        i->TxtMegj->selectAll();
        QTest::keyClicks(i->TxtMegj, text);
        i->CmdB[8]->click();
        settle();
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtMegj"), QStringLiteral("MEGJ"),
         QStringLiteral("A jegyzete"), QStringLiteral("B jegyzete"), QStringLiteral("A jegyzete"),
         QStringLiteral("B jegyzete")},
        {QStringLiteral("date"), QStringLiteral("DTPTelj"), QStringLiteral("SZTELJ"),
         QStringLiteral("2014.03.05"), QStringLiteral("2014.03.06"), QDate(2014, 3, 5), QDate(2014, 3, 6)},
        {QStringLiteral("combo"), QStringLiteral("CmbBankSzla"), QStringLiteral("BANKSZLA"),
         QStringLiteral("10400000-00000002"), QStringLiteral("10400000-00000003"), 2, 3},
    };
    // nothing typed that is not stored: each field shows what is stored, or what the window read
    // or stored last
    const QVector<FieldCase> fields = r.fields;
    r.stored_out = [fields, stored = r.stored](QWidget* w) {
        auto* i = static_cast<FrmInvoice*>(w);
        const FieldForm& form = i->mezok();
        const EditValues shown = i->editor().shownHeader();
        for (const FieldCase& f : fields) {
            const FieldSpec* fieldEntry = findField(form.table(), f.key);
            const QVariant mine = form.value(f.key);
            if (!sameHeldValue(fieldEntry, mine, stored(f.column)) &&
                !sameHeldValue(fieldEntry, mine, shown.value(f.column)))
                return false;
        }
        return i->editor().SzerkesztesiMod == 1;
    };
    return r;
}

// A line of the invoice window on an unfinished invoice of this workstation, changed after
// "Módosít" and stored by its "OK" over the invoice's version: the item text, the quantity and the
// unit price (amounts, shown as the line holds them), the VAT rate.
EditorRow invoiceLine() {
    EditorRow r;
    r.name = QStringLiteral("invoice line");
    r.sources = {QStringLiteral("invoicing/invoicewindow.cpp")};
    static int invoice = 0, line = 0;
    r.prepare = [] {
        const std::unique_ptr<invoicing::InvoiceEditor> e = prepareUnfinishedInvoice();
        invoice = e->SzamlaAzon;
        e->UjTetel = true;
        const invoicing::LineInput l{QStringLiteral("Díjbeszedés"),
                                     20,
                                     QStringLiteral("1,5"),
                                     10,
                                     QStringLiteral("5000"),
                                     QString(),
                                     0};
        const invoicing::EditorCheck c = e->storeLine(l, 0, 50, QStringLiteral("1"));
        QVERIFY2(c.ok(), qPrintable(c.message));
        line = e->lines().at(0, QStringLiteral("AZON")).toInt();
    };
    r.open = [] { return openInvoice(); };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(static_cast<FrmInvoice*>(w)->mezok());
    };
    r.begin = [](QWidget* w) { static_cast<FrmInvoice*>(w)->CmdB[1]->click(); };
    r.store = [](QWidget* w) { static_cast<FrmInvoice*>(w)->CmdB[3]->click(); };
    r.stored_out = [](QWidget* w) { return static_cast<FrmInvoice*>(w)->editor().SzerkesztesiMod == 1; };
    r.stored = [](const QString& column) {
        return munkamenet().fo().scalar(
            QStringLiteral("SELECT %1 FROM SZLASOR WHERE SZLA = ? AND AZON = ?").arg(column),
            {invoice, line});
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtTétel"), QStringLiteral("MEGN"), QStringLiteral("A sora"),
         QStringLiteral("B sora"), QStringLiteral("A sora"), QStringLiteral("B sora")},
        {QStringLiteral("amount"), QStringLiteral("TxtMenny"), QStringLiteral("MENNY"), QStringLiteral("2"),
         QStringLiteral("3,5"), 2.0, 3.5},
        {QStringLiteral("combo"), QStringLiteral("CmbÁFA"), QStringLiteral("AFA"), QStringLiteral("5%"),
         QStringLiteral("18%"), 11, 12},
        {QStringLiteral("amount"), QStringLiteral("TxtÁr"), QStringLiteral("AR"), QStringLiteral("6000"),
         QStringLiteral("7000"), 6000.0, 7000.0},
    };
    return r;
}

QVector<EditorRow> groupOneRows() {
    // (the older bank window stores its statement through the same code as the newer one, and stays
    // in its statement fields after a store: the newer window's row stands for both)
    return {bankStatement(), bankBreakdown(), olderBankItem(), refundStatement(), refundItem(),
            company(),       bankAccount(),   invoiceHeader(), invoiceLine()};
}

// ---- end of group 1 ----

// ---- master data, administration, commission ----

// A session of its own on a copy of the state `name` (`seed` writes it once), with the rights given.
void storedStateSession(const QString& name, const std::function<void(db::Connection&)>& seed,
                        const QStringList& rights = {}) {
    resetMunkamenet();
    Munkamenet& m = munkamenet();
    m.FoKapcsolat = test::openPrepared(name, seed);
    QVector<QVector<QVariant>> rows;
    for (const QString& r : rights) rows.append({QVariant(r)});
    m.JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
    m.FelhasznaloKod = 7;
    m.Beallitas1 = 1;
    m.Beallitas4 = 2;
}

// The column `column` of the record `sql` selects ("SELECT %1 FROM ... WHERE ...").
QVariant storedColumn(const QString& sql, const QString& column) {
    return munkamenet().fo().scalar(sql.arg(column));
}

template <class W>
W* windowAs(QWidget* w) {
    return static_cast<W*>(w);
}

using masterdata::FinanszRogz;

// The financier register: the financier's name and address.
EditorRow financier() {
    EditorRow r;
    r.name = QStringLiteral("financier");
    r.sources = {QStringLiteral("masterdata/financierwindow.cpp")};
    r.prepare = [] {
        storedStateSession(QStringLiteral("financier"), [](db::Connection& c) {
            c.execute(QStringLiteral(
                "INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES ('Alfa Lízing', 'Pécs')"));
        });
    };
    r.open = [] {
        auto* w = new FinanszRogz;
        w->show();
        w->Lista->setRow(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FinanszRogz>(w)->mezok());
    };
    r.begin = [](QWidget* w) { QTest::keyClick(windowAs<FinanszRogz>(w)->Lista->table(), Qt::Key_Return); };
    r.store = [](QWidget* w) { windowAs<FinanszRogz>(w)->Rögzít->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FinanszRogz>(w)->Bevitel->isHidden(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM Finanszirozok"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("BNeve"), QStringLiteral("FinNeve"),
         QStringLiteral("Beta Lizing"), QStringLiteral("Gamma Lizing"), QStringLiteral("Beta Lizing"),
         QStringLiteral("Gamma Lizing")},
        {QStringLiteral("text"), QStringLiteral("BCíme"), QStringLiteral("FinCime"), QStringLiteral("Szeged"),
         QStringLiteral("Debrecen"), QStringLiteral("Szeged"), QStringLiteral("Debrecen")},
    };
    return r;
}

using masterdata::BiztRogz;

// The insurer register: the address, the agent code, the payment term (a number typed as text), and
// the payment method and the currency (shown by its code) of the codes a new database starts with.
EditorRow insurer() {
    EditorRow r;
    r.name = QStringLiteral("insurer");
    r.sources = {QStringLiteral("masterdata/insurerwindow.cpp")};
    r.prepare = [] {
        storedStateSession(QStringLiteral("insurer"), [](db::Connection& c) {
            c.execute(QStringLiteral("DELETE FROM \"főbiztosító\""));
            c.execute(
                QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                               "VALUES (1, 'AXA', 'AXA Biztosító', 0)"));
            c.execute(QStringLiteral(
                "INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, \"Főbiztosító\", FIDO, FMOD, CBSZLA, "
                "VALUTA, "
                "NYELV, UGYNOKKOD) VALUES (1, 'Alfa', 'Pécs', 'AXA', 15, -1, -1, -1, -1, 'U-1')"));
        });
    };
    r.open = [] {
        auto* w = new BiztRogz;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(windowAs<BiztRogz>(w)->mezok()); };
    r.begin = [](QWidget* w) { windowAs<BiztRogz>(w)->CmdB[BiztRogz::Modosit]->click(); };
    r.store = [](QWidget* w) { windowAs<BiztRogz>(w)->CmdB[BiztRogz::Rogzites]->click(); };
    r.stored_out = [](QWidget* w) { return !windowAs<BiztRogz>(w)->szerkeszt(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM Biztosit WHERE BiztKod = 1"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("BCíme"), QStringLiteral("LevCim"), QStringLiteral("Szeged"),
         QStringLiteral("Debrecen"), QStringLiteral("Szeged"), QStringLiteral("Debrecen")},
        {QStringLiteral("text"), QStringLiteral("TxtÜgynökkód"), QStringLiteral("UGYNOKKOD"),
         QStringLiteral("U-7"), QStringLiteral("U-8"), QStringLiteral("U-7"), QStringLiteral("U-8")},
        {QStringLiteral("text"), QStringLiteral("TxtFHat"), QStringLiteral("FIDO"), QStringLiteral("30"),
         QStringLiteral("45"), 30.0, 45.0},
        {QStringLiteral("combo"), QStringLiteral("CmbFizmód"), QStringLiteral("FMOD"),
         QStringLiteral("Készpénz"), QStringLiteral("Postai csekk"), 109, 110},
        {QStringLiteral("combo"), QStringLiteral("CmbValuta"), QStringLiteral("VALUTA"),
         QStringLiteral("HUF"), QStringLiteral("EUR"), 111, 112},
    };
    return r;
}

using masterdata::FrmModozatRogz;

// Insurer 1 and its mode 1 "Casco Extra" (year-dependent), its year row 5 (a term of 2 years) and its
// MLM band 1; the MLM tab's right.
void modeSession() {
    storedStateSession(
        QStringLiteral("mode"),
        [](db::Connection& c) {
            c.execute(QStringLiteral("DELETE FROM \"főbiztosító\""));
            c.execute(QStringLiteral("DELETE FROM \"Főmódozatok\""));
            c.execute(
                QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                               "VALUES (1, 'GEN', 'Generali', 0)"));
            c.execute(
                QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, "
                               "'Generali Budapest', 'GEN')"));
            c.execute(
                QStringLiteral("INSERT INTO \"Főmódozatok\" (\"FőModKod\", \"Megnevezés\", TIPUS) VALUES "
                               "(11, 'Lakás', 0), (12, 'Élet', 0)"));
            c.execute(QStringLiteral(
                "INSERT INTO Modozat (ModKod, MODBIZT, MODNEVE, MODROVNEV, MODTIP, EVFORD, MODEVFUGGO, "
                "MODEVF, "
                "MODJUTKPRI, MODFENPRI, MODJALPRI, ModKotUt, ModFentUt, LUHNkell, Sztornotartalek, RESP) "
                "VALUES (1, 1, 'Casco Extra', 'CE', 11, 1, 1, 1, 12.5, 5, 0, 1, 0, 0, 3, 0)"));
            c.execute(
                QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV, KOTES, FENNTART, KKOTES, KFENNTART) "
                               "VALUES (5, 1, 2, 10, 1, 8, 0.5)"));
            c.execute(QStringLiteral(
                "INSERT INTO d_mlm_modjutalek (id, ev, tartamtol, tartamig, evesdijtol, evesdijig, "
                "biztosszegtol, biztosszegig, gyakorisag, mod, faktor, faktorszaz, modozat) VALUES "
                "(1, 1, 0, 10, 0, 50000, 0, 0, 3, 1, 2, 50, 1)"));
        },
        {QStringLiteral("66")});
}

// The mode editor: the mode's name, its binding rate (a decimal comma), the rhythm of its binding
// commission and the LUHN box.
EditorRow mode() {
    EditorRow r;
    r.name = QStringLiteral("mode");
    r.sources = {QStringLiteral("masterdata/modewindowstate.cpp")};
    r.prepare = modeSession;
    r.open = [] {
        auto* w = new FrmModozatRogz;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FrmModozatRogz>(w)->mezok());
    };
    r.begin = [](QWidget* w) { windowAs<FrmModozatRogz>(w)->CmdB[FrmModozatRogz::Modosit]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmModozatRogz>(w)->CmdB[FrmModozatRogz::Rogzites]->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmModozatRogz>(w)->allapot() == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM Modozat WHERE ModKod = 1"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("Megnevezés"), QStringLiteral("MODNEVE"),
         QStringLiteral("Casco Plusz"), QStringLiteral("Casco Premium"), QStringLiteral("Casco Plusz"),
         QStringLiteral("Casco Premium")},
        {QStringLiteral("text"), QStringLiteral("Text1(0)"), QStringLiteral("MODJUTKPRI"),
         QStringLiteral("14"), QStringLiteral("15,5"), 14.0, 15.5},
        {QStringLiteral("combo"), QStringLiteral("cmbKotUtem"), QStringLiteral("ModKotUt"),
         QStringLiteral("egy évre előre"), QStringLiteral("törthónapos fiz ütem szerint"), 0, 3},
        {QStringLiteral("check"), QStringLiteral("chkLUHNkell"), QStringLiteral("LUHNkell"),
         QStringLiteral("1"), QStringLiteral("1"), 1, 1},
    };
    return r;
}

// The mode editor's year row: its term and its received and paid rates (a decimal point: the fields
// take a comma as one).
EditorRow modeYearRow() {
    EditorRow r = mode();
    r.name = QStringLiteral("mode's year row");
    r.begin = [](QWidget* w) { windowAs<FrmModozatRogz>(w)->CmdB[FrmModozatRogz::EvModosit]->click(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM D_MODJUT WHERE AZON = 5"), column);
    };
    r.fields = {
        {QStringLiteral("number"), QStringLiteral("TxtÉv"), QStringLiteral("EV"), QStringLiteral("4"),
         QStringLiteral("6"), 4.0, 6.0},
        {QStringLiteral("number"), QStringLiteral("TxtKjut"), QStringLiteral("KOTES"), QStringLiteral("12"),
         QStringLiteral("13.5"), 12.0, 13.5},
        {QStringLiteral("number"), QStringLiteral("TxtKKFenn"), QStringLiteral("KFENNTART"),
         QStringLiteral("1.5"), QStringLiteral("2"), 1.5, 2.0},
    };
    return r;
}

// The mode editor's MLM band, on its own tab: the end of its term, its frequency, its divisor and
// its method.
EditorRow modeMlmBand() {
    EditorRow r = mode();
    r.name = QStringLiteral("mode's MLM band");
    r.begin = [](QWidget* w) {
        auto* m = windowAs<FrmModozatRogz>(w);
        m->SSTab1->setCurrentIndex(1);
        m->CmdB[FrmModozatRogz::Modosit]->click();
    };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM d_mlm_modjutalek WHERE id = 1"), column);
    };
    r.fields = {
        {QStringLiteral("number"), QStringLiteral("TxtMLMTartam(1)"), QStringLiteral("tartamig"),
         QStringLiteral("12"), QStringLiteral("15"), 12.0, 15.0},
        {QStringLiteral("combo"), QStringLiteral("CmbMLMGyak"), QStringLiteral("gyakorisag"),
         QStringLiteral("Havi"), QStringLiteral("Féléves"), 0, 2},
        {QStringLiteral("number"), QStringLiteral("TxOFaktor"), QStringLiteral("faktor"), QStringLiteral("3"),
         QStringLiteral("4.5"), 3.0, 4.5},
        {QStringLiteral("combo"), QStringLiteral("CmbMLMMód"), QStringLiteral("mod"), QStringLiteral("Csekk"),
         QStringLiteral("Inkasszó"), 0, 2},
    };
    return r;
}

using masterdata::UkModosit;

// The agent editor: the phone number, the entry date, the grading and the VAT box.
EditorRow agent() {
    EditorRow r;
    r.name = QStringLiteral("agent");
    r.sources = {QStringLiteral("masterdata/agenteditorstate.cpp")};
    r.prepare = [] {
        storedStateSession(
            QStringLiteral("agent"),
            [](db::Connection& c) {
                c.execute(
                    QStringLiteral("INSERT INTO d_csoport (id, nev, tipus, aktiv, juttipus) VALUES "
                                   "(1, 'Alfa csoport', 2, 1, 0), (2, 'Béta csoport', 2, 1, 0)"));
                c.execute(
                    QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTTAB, UKTELSZAM, "
                                   "UKBELEP) VALUES (102, 'Nagy Éva', 'N3', 3, '06-1-000', ?)"),
                    {QDate(2020, 1, 2)});
            },
            {QStringLiteral("220001"), QStringLiteral("220003")});
    };
    r.open = [] {
        auto* w = new UkModosit;
        w->show();
        w->Kiválasztott->setText(QStringLiteral("Nagy"));
        QTest::keyClick(w->Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<UkModosit>(w)->adatMezok());
    };
    r.begin = [](QWidget* w) { windowAs<UkModosit>(w)->CmdB[2]->click(); };
    r.store = [](QWidget* w) { windowAs<UkModosit>(w)->Rögz->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<UkModosit>(w)->Allapot == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM Uzkot WHERE UKKOD = 102"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("Telefon"), QStringLiteral("UKTELSZAM"),
         QStringLiteral("06-1-111"), QStringLiteral("06-1-222"), QStringLiteral("06-1-111"),
         QStringLiteral("06-1-222")},
        {QStringLiteral("date"), QStringLiteral("Belépés"), QStringLiteral("UKBELEP"),
         QStringLiteral("2024.05.06"), QStringLiteral("2024.07.08"), QDate(2024, 5, 6), QDate(2024, 7, 8)},
        {QStringLiteral("combo"), QStringLiteral("cmbBesorol"), QStringLiteral("ukhiercim"),
         QStringLiteral("Alfa csoport"), QStringLiteral("Béta csoport"), 1, 2},
        {QStringLiteral("check"), QStringLiteral("chkAfa"), QStringLiteral("afaszoveg"), QStringLiteral("1"),
         QStringLiteral("1"), 1, 1},
    };
    return r;
}

using admin::FrmGrant;

// The rights window's user and groups as a test's two workstations find them: the user "anna" of
// agent 601 in the administrators' group, and two groups of its own.
void grantState(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (601, 'Bíró Anna', 'B1')"));
    c.execute(QStringLiteral(
        "INSERT INTO felhaszn (FKODJA, UKKOD, FNEVE, UkUserID, UkJogSzint, \"CsakSaját\", CTarifa, EMailNev, "
        "EmailCim) VALUES (601, 601, 'Bíró Anna', 'anna', 6, 0, 0, 'Anna', 'anna@regi.hu')"));
    c.execute(
        QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE, UkJogSzint) VALUES (-2, 'Gazdák', -2), "
                       "(-3, 'Ügyintézők', -3)"));
}

void grantSession() {
    storedStateSession(QStringLiteral("grant"), grantState,
                       {QStringLiteral("410101"), QStringLiteral("410102"), QStringLiteral("410103"),
                        QStringLiteral("410104"), QStringLiteral("410401"), QStringLiteral("410501"),
                        QStringLiteral("410601")});
}

// The rights window's user: the login name, the e-mail address, the rights group, the visibility and
// the tariff box.
EditorRow grantUser() {
    EditorRow r;
    r.name = QStringLiteral("user");
    r.sources = {QStringLiteral("admin/grantwindow.cpp")};
    r.prepare = grantSession;
    r.open = [] {
        auto* w = new FrmGrant;
        w->show();
        w->tabs()->setCurrentIndex(0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return windowAs<FrmGrant>(w)->form(); };
    r.begin = [](QWidget* w) { windowAs<FrmGrant>(w)->button(admin::kBtnChangeUser)->click(); };
    r.store = [](QWidget* w) { windowAs<FrmGrant>(w)->button(admin::kBtnOk)->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmGrant>(w)->state() == admin::kBrowsing; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM felhaszn WHERE UKKOD = 601"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtNév"), QStringLiteral("UkUserID"),
         QStringLiteral("anna2"), QStringLiteral("anna3"), QStringLiteral("anna2"), QStringLiteral("anna3")},
        {QStringLiteral("text"), QStringLiteral("TxtEmailcím"), QStringLiteral("EmailCim"),
         QStringLiteral("a@masik.hu"), QStringLiteral("b@masik.hu"), QStringLiteral("a@masik.hu"),
         QStringLiteral("b@masik.hu")},
        {QStringLiteral("combo"), QStringLiteral("CmbJogosultság"), QStringLiteral("UkJogSzint"),
         QStringLiteral("Gazdák"), QStringLiteral("Ügyintézők"), 2, 3},
        {QStringLiteral("combo"), QStringLiteral("cmbCsakSajat"), QStringLiteral("\"CsakSaját\""),
         admin::visibilityTexts().at(1), admin::visibilityTexts().at(2), 1, 2},
        {QStringLiteral("check"), QStringLiteral("CTarifa"), QStringLiteral("CTarifa"), QStringLiteral("1"),
         QStringLiteral("1"), 1, 1},
    };
    return r;
}

// The rights window's group: its name (the rights ticked beside it are kept as the window test of the
// rights window shows).
EditorRow grantGroup() {
    EditorRow r = grantUser();
    r.name = QStringLiteral("rights group");
    r.open = [] {
        auto* w = new FrmGrant;
        w->show();
        w->tabs()->setCurrentIndex(1);
        return w;
    };
    r.begin = [](QWidget* w) { windowAs<FrmGrant>(w)->button(admin::kBtnChangeGroup)->click(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM felhaszn WHERE UkJogSzint = -2"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtCsoportnév"), QStringLiteral("FNEVE"),
         QStringLiteral("Gazdak A"), QStringLiteral("Gazdak B"), QStringLiteral("Gazdak A"),
         QStringLiteral("Gazdak B")},
    };
    return r;
}

using commission::Jutalekrogzites;

// The paper commission entry: the key of the contract's mode, rewritten from the key field as it
// loses the focus (by a keeper of the modes), the one field it stores (its typing filter writes a
// decimal point).
EditorRow commissionKey() {
    EditorRow r;
    r.name = QStringLiteral("commission key");
    r.nothingLeftUnsaved = QStringLiteral("the key is stored as its field is left");
    r.sources = {QStringLiteral("commission/entry/entrywindow.cpp")};
    r.prepare = [] {
        storedStateSession(
            QStringLiteral("commission key"),
            [](db::Connection& c) {
                c.execute(
                    QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTTAB) VALUES "
                                   "(100, 'Kovács Ödön', 'K1', 0)"));
                c.execute(
                    QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, torolt) "
                                   "VALUES (50, 'Kiss Anna', '9021', 'Győr', 'Fő u. 1.', 0)"));
                c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (5, 'Allianz')"));
                c.execute(
                    QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODTIP, MODJUTKPRI, "
                                   "MODFENPRI, MODJALPRI, "
                                   "ModKotUt, ModFentUt) VALUES (10, 'Casco', 'Casc', 21, 10, 4, 0, 0, 0)"));
                c.execute(
                    QStringLiteral("INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, "
                                   "SZERZODO, BIZTOTT, KEZDET, EDIJ, BOSSZEG, FIZUTEM, UZKOTO1, ELETEVFU, "
                                   "AJSZAM, flotta, RENDSZAM, ROGZDAT) VALUES (1, 'KTV-1', 10, 5, 50, 50, "
                                   "?, 12000, 5000000, 4, 100, 'E1', 'AJ-1', 0, 'ABC-123', ?)"),
                    {QDate(2023, 3, 1), QDate(2023, 2, 20)});
            },
            {QStringLiteral("45")});
    };
    r.open = [] {
        auto* w = new Jutalekrogzites;
        w->show();
        w->Keresendő->setRows(
            {{QStringLiteral("KTV-1"), QStringLiteral("1"), QString(), QString(), QString()}});
        w->Keresendő->setListIndex(0);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<Jutalekrogzites>(w)->mezok());
    };
    // the binding commission's key
    r.begin = [](QWidget* w) {
        if (!windowAs<Jutalekrogzites>(w)->Kötési->isChecked()) windowAs<Jutalekrogzites>(w)->Kötési->click();
    };
    r.store = [](QWidget* w) { windowAs<Jutalekrogzites>(w)->Jutalekkulcs_LostFocus(); };
    r.stored_out = [](QWidget* w) {
        return sameHeldValue(&commission::modeKeyFields(true).first(),
                             windowAs<Jutalekrogzites>(w)->Jutalékkulcs->text(),
                             storedColumn(QStringLiteral("SELECT %1 FROM Modozat WHERE ModKod = 10"),
                                          QStringLiteral("MODJUTKPRI")));
    };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM Modozat WHERE ModKod = 10"), column);
    };
    r.fields = {
        {QStringLiteral("number"), QStringLiteral("Jutalékkulcs"), QStringLiteral("MODJUTKPRI"),
         QStringLiteral("12"), QStringLiteral("15.5"), 12.0, 15.5},
    };
    return r;
}

using commission::structures::FrmMLM;

// The multi-level structures window's structure: its name and its point value (a decimal point; a
// comma ends the number it stores).
EditorRow mlmStructure() {
    EditorRow r;
    r.name = QStringLiteral("MLM structure");
    r.sources = {QStringLiteral("commission/structures/mlmwindow.cpp")};
    r.prepare = [] {
        storedStateSession(QStringLiteral("MLM"), [](db::Connection& c) {
            const QVariant id =
                c.query(QStringLiteral("INSERT INTO mlm_alap (NEV, PONT) VALUES ('Alfa', 1) RETURNING ID"))
                    .at(0, 0);
            c.execute(
                QStringLiteral("INSERT INTO mlm_alap_sor (MLM_AZON, SZINT, SAJATPONT, TOTALPONT, EGYSEGAR) "
                               "VALUES (?, 1, 10, 20, 5)"),
                {id});
        });
    };
    r.open = [] {
        auto* w = new FrmMLM;
        w->show();
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(windowAs<FrmMLM>(w)->mezok()); };
    r.begin = [](QWidget* w) { windowAs<FrmMLM>(w)->CmdB[7]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmMLM>(w)->CmdB[4]->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmMLM>(w)->Allapot == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM mlm_alap"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtMLMNév"), QStringLiteral("NEV"), QStringLiteral("Beta"),
         QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Gamma")},
        {QStringLiteral("number"), QStringLiteral("TxtPont"), QStringLiteral("PONT"), QStringLiteral("3"),
         QStringLiteral("4.5"), 3.0, 4.5},
    };
    return r;
}

// The multi-level structures window's level: its number, its own points and its unit price.
EditorRow mlmLevel() {
    EditorRow r = mlmStructure();
    r.name = QStringLiteral("MLM level");
    r.begin = [](QWidget* w) { windowAs<FrmMLM>(w)->CmdB[2]->click(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM mlm_alap_sor"), column);
    };
    r.fields = {
        {QStringLiteral("number"), QStringLiteral("TxtSzint"), QStringLiteral("SZINT"), QStringLiteral("2"),
         QStringLiteral("3"), 2.0, 3.0},
        {QStringLiteral("number"), QStringLiteral("TxtSpont"), QStringLiteral("SAJATPONT"),
         QStringLiteral("11"), QStringLiteral("12.5"), 11.0, 12.5},
        {QStringLiteral("number"), QStringLiteral("TxtEAr"), QStringLiteral("EGYSEGAR"), QStringLiteral("6"),
         QStringLiteral("7"), 6.0, 7.0},
    };
    return r;
}

using commission::structures::FrmCsoportok;

// The sales groups window's group: its name and its active mark (the kind of calculation beside
// them is an option pair, no field of the table).
EditorRow salesGroup() {
    EditorRow r;
    r.name = QStringLiteral("sales group");
    r.sources = {QStringLiteral("commission/structures/salesgroupswindow.cpp")};
    r.prepare = [] {
        storedStateSession(QStringLiteral("sales group"), [](db::Connection& c) {
            c.execute(QStringLiteral(
                "INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES ('Dealer', 2, 1, 1)"));
            c.execute(QStringLiteral(
                "INSERT INTO d_csoport (nev, tipus, aktiv, juttipus) VALUES ('Egyes', 1, 1, 1)"));
        });
    };
    r.open = [] {
        auto* w = new FrmCsoportok;
        w->show();
        w->cmbCsoportok->setCurrentIndex(w->cmbCsoportok->findText(QStringLiteral("Dealer")));
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FrmCsoportok>(w)->mezok());
    };
    r.begin = [](QWidget* w) { windowAs<FrmCsoportok>(w)->CmdB[1]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmCsoportok>(w)->CmdB[2]->click(); };
    r.stored_out = [](QWidget* w) {
        return windowAs<FrmCsoportok>(w)->CsoportMuvelet == commission::structures::Mentve;
    };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM d_csoport WHERE juttipus = 1 AND tipus = 2"),
                            column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtCsopNev"), QStringLiteral("nev"),
         QStringLiteral("Kereskedok"), QStringLiteral("Dilerek"), QStringLiteral("Kereskedok"),
         QStringLiteral("Dilerek")},
        {QStringLiteral("check"), QStringLiteral("chkAktiv"), QStringLiteral("aktiv"), QStringLiteral("0"),
         QStringLiteral("0"), 0, 0},
    };
    return r;
}

// The sales groups window's payment parameters of a kind-1 group: its old binding and new
// maintenance rates (a decimal comma or point) and the new rates' first day (the table kind beside
// them is an option array, no field of the table: tst_salesgroups drives it).
EditorRow salesGroupParameters() {
    EditorRow r = salesGroup();
    r.name = QStringLiteral("sales group's parameters");
    r.prepare = [] {
        storedStateSession(QStringLiteral("sales group's parameters"), [](db::Connection& c) {
            c.execute(QStringLiteral(
                          "INSERT INTO d_csoport (nev, tipus, aktiv, juttipus, ErvTol, KotesiRegi, KotesiUj, "
                          "FenntRegi, FenntUj) VALUES ('Egyes', 1, 1, 2, ?, 10, 11, 5, 3)"),
                      {QDate(2024, 1, 1)});
        });
    };
    r.open = [] {
        auto* w = new FrmCsoportok;
        w->show();
        w->cmbCsoportok->setCurrentIndex(w->cmbCsoportok->findText(QStringLiteral("Egyes")));
        w->SSTab1->setCurrentIndex(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FrmCsoportok>(w)->parameterMezok());
    };
    r.begin = [](QWidget* w) { windowAs<FrmCsoportok>(w)->CmdB[4]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmCsoportok>(w)->CmdB[6]->click(); };
    r.stored_out = [](QWidget* w) { return !windowAs<FrmCsoportok>(w)->fraJutalek->isEnabled(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM d_csoport WHERE tipus = 1"), column);
    };
    r.fields = {
        {QStringLiteral("number"), QStringLiteral("txtKotesiRegi"), QStringLiteral("KotesiRegi"),
         QStringLiteral("12"), QStringLiteral("13,5"), 12.0, 13.5},
        {QStringLiteral("number"), QStringLiteral("txtFenntUj"), QStringLiteral("FenntUj"),
         QStringLiteral("4"), QStringLiteral("4.5"), 4.0, 4.5},
        {QStringLiteral("date"), QStringLiteral("txtUjErvTol"), QStringLiteral("ErvTol"),
         QStringLiteral("2024.03.01"), QStringLiteral("2024.04.01"), QDate(2024, 3, 1), QDate(2024, 4, 1)},
    };
    return r;
}

using invoicing::notices::FrmDijeloiras;

// The premium notice window's notice of a contract: its start and end (dates typed as text) and
// its amount.
EditorRow notice() {
    EditorRow r;
    r.name = QStringLiteral("premium notice");
    r.sources = {QStringLiteral("invoicing/notices/noticewindow.cpp")};
    r.prepare = [] {
        storedStateSession(
            QStringLiteral("notice"),
            [](db::Connection& c) {
                c.execute(
                    QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (7, 'Biztos Zrt.')"));
                c.execute(
                    QStringLiteral("INSERT INTO modozat (MODKOD, MODNEVE, MODROVNEV, MODBIZT) VALUES (1, "
                                   "'Lakás', 'LAK', 7)"));
                c.execute(QStringLiteral("INSERT INTO ugyfel (UGKOD, UGNEV) VALUES (5, 'Nagy Béla')"));
                c.execute(
                    QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, "
                                   "FIZUTEM, EDIJ, KEZDET, BIZTOSIT, MODOZAT, \"Díjatszedjük\") VALUES "
                                   "(100, 'K100', 5, 0, 4, 4000, ?, 7, 1, 1)"),
                    {QDate(2014, 1, 1)});
                c.execute(
                    QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) "
                                   "VALUES (1, 100, ?, ?, 1000)"),
                    {QDate(2014, 1, 1), QDate(2014, 4, 1)});
            },
            {QStringLiteral("56"), QStringLiteral("57")});
    };
    r.open = [] {
        auto* w = new FrmDijeloiras;
        w->show();
        w->FGData[0]->setRow(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FrmDijeloiras>(w)->mezok());
    };
    r.begin = [](QWidget* w) { windowAs<FrmDijeloiras>(w)->CmdB[5]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmDijeloiras>(w)->CmdB[3]->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmDijeloiras>(w)->allapot() == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM d_dijeloiras WHERE DE_ID = 1"), column);
    };
    r.fields = {
        {QStringLiteral("date"), QStringLiteral("TxtDKezd"), QStringLiteral("DE_KEZD"),
         QStringLiteral("2014.01.02"), QStringLiteral("2014.01.03"), QDate(2014, 1, 2), QDate(2014, 1, 3)},
        {QStringLiteral("date"), QStringLiteral("TxtVég"), QStringLiteral("DE_VEG"),
         QStringLiteral("2014.05.01"), QStringLiteral("2014.06.01"), QDate(2014, 5, 1), QDate(2014, 6, 1)},
        {QStringLiteral("amount"), QStringLiteral("TxtÖsszeg"), QStringLiteral("DE_OSSZEG"),
         QStringLiteral("2000"), QStringLiteral("2500,5"), 2000.0, 2500.5},
    };
    return r;
}

using invoicing::FrmCikkSzolg;

// The article master's article: its name, its price, its VAT key and unit (code-table entries,
// shown by their names) and its kind.
EditorRow article() {
    EditorRow r;
    r.name = QStringLiteral("article");
    r.sources = {QStringLiteral("invoicing/articlewindow.cpp")};
    r.prepare = [] {
        storedStateSession(
            QStringLiteral("article"),
            [](db::Connection& c) {
                for (const auto& [azon, tkod, kod, nev] : {std::tuple{10, "1", "27", "27%"},
                                                           {11, "1", "5", "5%"},
                                                           {12, "1", "18", "18%"},
                                                           {20, "2", "db", "darab"},
                                                           {21, "2", "kg", "kilogramm"},
                                                           {22, "2", "óra", "óra"}})
                    c.execute(
                        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, ?, ?, ?)"),
                        {azon, QString::fromUtf8(tkod), QString::fromUtf8(kod), QString::fromUtf8(nev)});
                c.execute(
                    QStringLiteral("INSERT INTO d_cikk (AZON, MEGN, SZJ, AFA, me, AR, tipus) VALUES (1, "
                                   "'Alfa', '1', 10, 20, 100, 1)"));
            },
            {QStringLiteral("130001"), QStringLiteral("130002")});
    };
    r.open = [] {
        auto* w = new FrmCikkSzolg;
        w->show();
        w->FGSped->setRow(w->FGSped->fixedRows());
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<FrmCikkSzolg>(w)->mezok());
    };
    r.begin = [](QWidget* w) { windowAs<FrmCikkSzolg>(w)->CmdB[4]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmCikkSzolg>(w)->CmdB[0]->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmCikkSzolg>(w)->uzemmod() == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM d_cikk WHERE AZON = 1"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtSzöveg(1)"), QStringLiteral("MEGN"),
         QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Gamma")},
        {QStringLiteral("amount"), QStringLiteral("TxtSzöveg(3)"), QStringLiteral("AR"),
         QStringLiteral("200"), QStringLiteral("250.5"), 200.0, 250.5},
        {QStringLiteral("combo"), QStringLiteral("CmbÁFA"), QStringLiteral("AFA"), QStringLiteral("5%"),
         QStringLiteral("18%"), 11, 12},
        {QStringLiteral("combo"), QStringLiteral("CmbME"), QStringLiteral("me"), QStringLiteral("kilogramm"),
         QStringLiteral("óra"), 21, 22},
        {QStringLiteral("combo"), QStringLiteral("CmbTípus"), QStringLiteral("tipus"),
         QStringLiteral("Biztosítási jutalék"), QStringLiteral("Ügyintézési díj"), 2, 3},
    };
    return r;
}

using invoicing::FrmSzotar;

// The code table window with the kind named `kind` current and, given an entry's name, that entry
// current in the active list of entries (else the list of kinds active).
QWidget* codeTableOn(const QString& kind, const QString& entry = QString()) {
    auto* w = new FrmSzotar;
    w->show();
    // opened in front (its focus in the kinds' list), then the list clicked, as the clerk does
    w->activateWindow();
    test::waitActive(w);
    const auto choose = [](Racs* g, const QString& name) {
        for (int r = g->fixedRows(); r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == name) g->setRow(r);
    };
    choose(w->FGAdat[0], kind);
    w->racsKattintas(entry.isEmpty() ? 0 : 1);
    if (!entry.isEmpty()) choose(w->FGAdat[1], entry);
    return w;
}

// The code table window: an entry of the VAT keys (its code, its name and its value), an entry of
// the bank legal titles (its detailing list and its two accounts) and a kind of its own (its name).
EditorRow codeEntry() {
    EditorRow r;
    r.name = QStringLiteral("code table entry");
    r.sources = {QStringLiteral("invoicing/codetablewindow.cpp")};
    r.prepare = [] {
        storedStateSession(QStringLiteral("code table"), [](db::Connection& c) {
            c.execute(
                QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (9001, '1', '27', "
                               "'Huszonhet', 27)"));
            c.execute(QStringLiteral(
                "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, TartozikSzamla, KovetelSzamla) VALUES "
                "(9002, '8', 'J1', 'Jogcim', 1, '381', '455')"));
            c.execute(QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (10, 'Sajat')"));
        });
    };
    r.open = [] { return codeTableOn(QStringLiteral("ÁFA kulcsok"), QStringLiteral("Huszonhet")); };
    r.form = [](QWidget* w) -> FieldForm& { return const_cast<FieldForm&>(windowAs<FrmSzotar>(w)->mezok()); };
    r.begin = [](QWidget* w) { windowAs<FrmSzotar>(w)->CmdB[1]->click(); };
    r.store = [](QWidget* w) { windowAs<FrmSzotar>(w)->CmdB[3]->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<FrmSzotar>(w)->uzemmod() == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM szotar WHERE AZON = 9001"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtKód"), QStringLiteral("KOD"), QStringLiteral("K1"),
         QStringLiteral("K2"), QStringLiteral("K1"), QStringLiteral("K2")},
        {QStringLiteral("text"), QStringLiteral("TxtNév"), QStringLiteral("NEV"), QStringLiteral("Negyven"),
         QStringLiteral("Otven"), QStringLiteral("Negyven"), QStringLiteral("Otven")},
        {QStringLiteral("number"), QStringLiteral("TxtÉrték"), QStringLiteral("ERTEK"), QStringLiteral("28"),
         QStringLiteral("30"), 28.0, 30.0},
    };
    return r;
}

EditorRow codeLegalTitle() {
    EditorRow r = codeEntry();
    r.name = QStringLiteral("code table legal title");
    r.open = [] { return codeTableOn(QStringLiteral("Banki tétel jogcímek"), QStringLiteral("Jogcim")); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM szotar WHERE AZON = 9002"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtTartozik"), QStringLiteral("TartozikSzamla"),
         QStringLiteral("382"), QStringLiteral("383"), QStringLiteral("382"), QStringLiteral("383")},
        {QStringLiteral("combo"), QStringLiteral("CmbTípus"), QStringLiteral("ERTEK"),
         QStringLiteral("Kimenő téves utalás"), QStringLiteral("Továbbutalás"), 2, 4},
        {QStringLiteral("text"), QStringLiteral("txtKovetel"), QStringLiteral("KovetelSzamla"),
         QStringLiteral("456"), QStringLiteral("457"), QStringLiteral("456"), QStringLiteral("457")},
    };
    return r;
}

EditorRow codeKind() {
    EditorRow r = codeEntry();
    r.name = QStringLiteral("code table kind");
    r.open = [] { return codeTableOn(QStringLiteral("Sajat")); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM szotartipus WHERE AZON = 10"), column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("TxtNév"), QStringLiteral("NEV"), QStringLiteral("Sajat2"),
         QStringLiteral("Sajat3"), QStringLiteral("Sajat2"), QStringLiteral("Sajat3")},
    };
    return r;
}

using commission::import::StatementWindow;

// The commission statement layout editor (opened by Ctrl and the right mouse button on the insurer
// box): an insurer's first line, separator and file kind.
EditorRow statementLayout() {
    EditorRow r;
    r.name = QStringLiteral("statement layout");
    r.sources = {QStringLiteral("commission/import/statementwindow.cpp")};
    r.prepare = [] {
        // no upload code: the save offers no upload to the central store
        Workstation::setValue(commission::import::kLayoutUploadCodeSetting, QString());
        storedStateSession(QStringLiteral("statement layout"), [](db::Connection& c) {
            c.execute(
                QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1 WHERE \"RövidNév\" = 'GEN'"));
            test::insertLayout(c, QStringLiteral("GEN"),
                               {{QStringLiteral("FajlTipus"), QStringLiteral("txt")},
                                {QStringLiteral("Elvalaszto"), QStringLiteral("tab")},
                                {QStringLiteral("Elsosor"), QStringLiteral("1")}});
        });
    };
    r.open = [] {
        auto* w = new StatementWindow(StatementWindow::Kind::Electronic);
        w->show();
        w->FőBizt->setCurrentIndex(w->FőBizt->findData(QStringLiteral("GEN")));
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& {
        return const_cast<FieldForm&>(windowAs<StatementWindow>(w)->layoutForm());
    };
    r.begin = [](QWidget* w) {
        windowAs<StatementWindow>(w)->FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
    };
    r.store = [](QWidget* w) { windowAs<StatementWindow>(w)->cmdRogzit->click(); };
    r.stored_out = [](QWidget* w) { return windowAs<StatementWindow>(w)->Frame1->isHidden(); };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM D_BiztJutalek_Param WHERE FoBiztKod = 'GEN'"),
                            column);
    };
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtAdat(15)"), QStringLiteral("Elsosor"),
         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("4")},
        {QStringLiteral("text"), QStringLiteral("txtAdat(14)"), QStringLiteral("Elvalaszto"),
         QStringLiteral(";"), QStringLiteral("|"), QStringLiteral(";"), QStringLiteral("|")},
        {QStringLiteral("text"), QStringLiteral("txtAdat(11)"), QStringLiteral("FajlTipus"),
         QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("xls"), QStringLiteral("csv")},
    };
    return r;
}

using payments::OlderBankWindow;

// The older bank window's payer-list tab: a listed payment without identifier of the chosen item,
// its plate, amount, payment day and mode (the insurer's modes by their short names).
EditorRow payerEntry() {
    EditorRow r;
    r.name = QStringLiteral("payer entry");
    r.sources = {QStringLiteral("payments/cheques/payerlisttab.cpp")};
    r.prepare = [] {
        test::freshBankSession();
        test::bankBasics();
        test::ex(
            "INSERT INTO biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (10, 'Allianz Zrt.', 'ALL')");
        test::ex(
            "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, ModBizt) VALUES (21, 'Kötelező', 'KGFB', 10), "
            "(22, 'Casco', 'CASCO', 10), (23, 'Lakás', 'LAK', 10)");
        test::ex(
            "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (50, 'Nagy Béla', '1011', "
            "'Budapest', 'Fő u. 2')");
        const QDate day = clock::today().addDays(-40);
        const qint64 item = test::addItem(test::addStatement(1, QStringLiteral("5"), day), 1, 10000, 26, day);
        payments::TypedPayment e;
        e.kind = payments::PayerEntryKind::WithoutIdentifier;
        e.amountText = QStringLiteral("5000");
        e.date = clock::today().addDays(-30);
        e.insurer = QStringLiteral("Allianz Zrt.");
        e.mode = QStringLiteral("KGFB");
        e.plate = QStringLiteral("ABC123");
        e.payerChosen = true;
        e.payerName = QStringLiteral("Nagy Béla");
        e.payerAddress = QStringLiteral("Budapest");
        e.payerCode = 50;
        e.item = item;
        QVERIFY(payments::recordTypedPayment(test::fo(), {e, -1}, {}).recorded);
    };
    r.open = [] {
        auto* w = new OlderBankWindow;
        w->show();
        w->grid(1)->setRow(1);
        w->FGData_RowColChange(1);
        w->tabs()->setCurrentIndex(1);
        w->grid(2)->setRow(1);
        return w;
    };
    r.form = [](QWidget* w) -> FieldForm& { return windowAs<OlderBankWindow>(w)->form(); };
    r.begin = [](QWidget* w) {
        windowAs<OlderBankWindow>(w)->form().as<QPushButton>(fieldKey("CmdB", 1))->click();
    };
    r.store = [](QWidget* w) {
        windowAs<OlderBankWindow>(w)->form().as<QPushButton>(fieldKey("CmdB", 9))->click();
    };
    r.stored_out = [](QWidget* w) { return windowAs<OlderBankWindow>(w)->payerMode() == 0; };
    r.stored = [](const QString& column) {
        return storedColumn(QStringLiteral("SELECT %1 FROM D_BefizetokOsszevontLista"), column);
    };
    const QDate a = clock::today().addDays(-10), b = clock::today().addDays(-20);
    const QString day = QStringLiteral("yyyy.MM.dd");
    r.fields = {
        {QStringLiteral("text"), QStringLiteral("txtRendszam"), QStringLiteral("rendszam"),
         QStringLiteral("XYZ111"), QStringLiteral("QWE222"), QStringLiteral("XYZ111"),
         QStringLiteral("QWE222")},
        {QStringLiteral("amount"), QStringLiteral("txtBefizOsszegAzonNelk"), QStringLiteral("dijeloleg"),
         QStringLiteral("6000"), QStringLiteral("7000"), 6000.0, 7000.0},
        {QStringLiteral("date"), QStringLiteral("txtBefizDat"), QStringLiteral("BankkivonatDatum"),
         a.toString(day), b.toString(day), a, b},
        {QStringLiteral("combo"), QStringLiteral("ModozatC"), QStringLiteral("modozat"),
         QStringLiteral("CASCO"), QStringLiteral("LAK"), QStringLiteral("CASCO"), QStringLiteral("LAK")},
    };
    return r;
}

QVector<EditorRow> editorRows() {
    return QVector<EditorRow>{bankItem(), client(), contract(),
                              // contract tabs, fleets, documents, insurer lists
                              fleetLine(), fleetContracts(), fleetHeader(), invoiceRow(), vehicle(),
                              attachmentEntry(), documentTypes(), arrearsHandling(), arrearsProfile(),
                              // master data, administration, commission
                              financier(), insurer(), mode(), modeYearRow(), modeMlmBand(), agent(),
                              grantUser(), grantGroup(), commissionKey(), mlmStructure(), mlmLevel(),
                              salesGroup(), salesGroupParameters(), notice(), article(), codeEntry(),
                              codeLegalTitle(), codeKind(),
                              // commission import, cheque payments
                              statementLayout(), payerEntry()} +
           groupOneRows();
}

// The editor rows dealt to the parts of the test (testpart.h): all cases of a window in one part, which
// makes its starting state once. A row weighs about what its cases take: for each field a case of
// another field beside it and two of the field chosen, and four more of the whole window.
const test::PartGroups& rowParts() {
    static const test::PartGroups parts = [] {
        QVector<int> weights;
        for (const EditorRow& r : editorRows()) weights << 3 * int(r.fields.size()) + 4;
        return test::PartGroups(weights);
    }();
    return parts;
}

// The stores over a row version that windows call outside the editor's turn, and why: no stored
// record a clerk types into (a new row over its owner's version, a link or a settlement of a listed
// row, a deletion), told and read again.
const QHash<QString, QString>& notTypedInto() {
    static const QString newRow = QStringLiteral(
        "a new row over its owner's version: nothing of hers to merge; read again, the boxes keep what she "
        "typed");
    static const QHash<QString, QString> s = {
        {QStringLiteral("csoportJutalekRogzites"), newRow},
        {QStringLiteral("biztJutRogzites"), newRow},
        {QStringLiteral("szamlaszamKapcsol"),
         QStringLiteral("a bank account linked to a listed insurer by a double-click")},
        {QStringLiteral("szotarTipusTorol"), QStringLiteral("a deletion of a listed kind")},
        {QStringLiteral("deleteLine"), QStringLiteral("a deletion of a listed line")},
        {QStringLiteral("storeSettlement"),
         QStringLiteral("a listed invoice's settlement, its date and amount asked in a dialog of their own")},
        {QStringLiteral("storeRate"),
         QStringLiteral("the invoice's exchange rate, stored as its box is left (and after a collective "
                        "invoice) over the invoice's version")},
    };
    return s;
}

}  // namespace

class TestEditorMerge : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;

    struct Desk {
        test::Workstation a, b;
        std::unique_ptr<QWidget> wa, wb;
    };

    // Both workstations' windows open on the record, B's change begun before A stores.
    // (The windows are laid out, shown and given the focus as ever, but not drawn: what is
    // checked here is what is stored, and the drawing of every window is the layout tests'.)
    void openBoth(const EditorRow& row, Desk& d) {
        d.b.at([&] {
            d.wb.reset(row.open());
            d.wb->window()->setUpdatesEnabled(false);
            row.begin(d.wb.get());
        });
        d.a.at([&] {
            d.wa.reset(row.open());
            d.wa->window()->setUpdatesEnabled(false);
            row.begin(d.wa.get());
        });
    }
    // A types the field's value and stores (`again`: A's change begun again after a store).
    void aStores(const EditorRow& row, Desk& d, const FieldCase& f, bool again = false) {
        d.a.at([&] {
            if (again) row.begin(d.wa.get());
            changeField(row, d.wa.get(), f, f.a);
            row.store(d.wa.get());
            QVERIFY2(row.stored_out(d.wa.get()), qPrintable(row.name + ": A's store of " + f.key));
        });
        QVERIFY2(sameStored(row, f, f.storedA), qPrintable(storedText(row, f)));
    }

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", QFile::encodeName(settings_.path() + QStringLiteral("/Kelvora.conf")));
        test::freshDataFolder();
        programRegisztracio();
    }
    void cleanup() { setModalHandler({}); }

    // A changes one field, B another: both end stored, nothing offered.
    void differentFieldsBothKept_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("theirs");
        QTest::addColumn<int>("hers");
        const QVector<EditorRow> rows = editorRows();
        for (int r = 0; r < rows.size(); ++r)
            for (int f = 0; f < rows[r].fields.size(); ++f) {
                const int g = (f + 1) % rows[r].fields.size();
                if (g == f) continue;  // a row of one field: no other to pair it with
                if (!rowParts().takes(r)) continue;
                QTest::addRow("%s: A %s, B %s", qPrintable(rows[r].name), qPrintable(rows[r].fields[f].key),
                              qPrintable(rows[r].fields[g].key))
                    << r << f << g;
            }
    }
    void differentFieldsBothKept() {
        QFETCH(int, row);
        QFETCH(int, theirs);
        QFETCH(int, hers);
        const EditorRow r = editorRows()[row];
        const FieldCase& ft = r.fields[theirs];
        const FieldCase& fh = r.fields[hers];
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        QStringList offered;
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg))
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->findChild<QLabel*>(QStringLiteral("field%1").arg(i))->text();
            dlg.accept();
        });
        Desk d;
        openBoth(r, d);
        aStores(r, d, ft);
        d.b.at([&] {
            FieldForm& form = r.form(d.wb.get());
            changeField(r, d.wb.get(), fh, fh.b);
            clickThrough(form, r);
            r.store(d.wb.get());  // refused: read again (Yes), hers put back and stored
            QVERIFY2(r.stored_out(d.wb.get()), qPrintable(prompts.texts().join(" | ")));
        });
        QCOMPARE(offered, QStringList());
        QVERIFY2(sameStored(r, ft, ft.storedA), qPrintable(storedText(r, ft)));
        QVERIFY2(sameStored(r, fh, fh.storedB), qPrintable(storedText(r, fh)));
    }

    // Both change one field to different values: that field alone is offered, by its caption, and
    // the answer is stored.
    void oneFieldChosen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("mine");
        const QVector<EditorRow> rows = editorRows();
        for (int r = 0; r < rows.size(); ++r)
            for (int f = 0; f < rows[r].fields.size(); ++f) {
                if (rows[r].fields[f].a == rows[r].fields[f].b) continue;  // a check box: one other state
                for (const bool mine : {true, false})
                    if (rowParts().takes(r))
                        QTest::addRow("%s: %s, %s", qPrintable(rows[r].name),
                                      qPrintable(rows[r].fields[f].key), mine ? "hers" : "the stored one")
                            << r << f << mine;
            }
    }
    void oneFieldChosen() {
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(bool, mine);
        const EditorRow r = editorRows()[row];
        const FieldCase& f = r.fields[field];
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        QStringList offered;
        QString intro;
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg)) {
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->findChild<QLabel*>(QStringLiteral("field%1").arg(i))->text();
                // the dialog says that the answer is stored
                intro = k->findChild<QLabel*>(QStringLiteral("intro"))->text();
                (mine ? k->mineButton(0) : k->storedButton(0))->setChecked(true);
            }
            dlg.accept();
        });
        Desk d;
        openBoth(r, d);
        aStores(r, d, f);
        d.b.at([&] {
            FieldForm& form = r.form(d.wb.get());
            changeField(r, d.wb.get(), f, f.b);
            clickThrough(form, r);
            r.store(d.wb.get());
            const FieldSpec* fieldEntry = findField(form.table(), f.key);
            QVERIFY(fieldEntry);
            QCOMPARE(offered, QStringList{fieldName(*fieldEntry)});
            QCOMPARE(intro, KeptValuesDialog::introText());
            QVERIFY2(r.stored_out(d.wb.get()), qPrintable(prompts.texts().join(" | ")));
        });
        QVERIFY2(sameStored(r, f, mine ? f.storedB : f.storedA), qPrintable(storedText(r, f)));
    }

    // Both change one field; while B chooses (hers), A stores another field: the store of what B
    // kept is refused again and asked again. Yes reads it again, offers nothing she has already
    // chosen and stores both; No leaves her in her change with her value, A's two changes stored.
    void refusedAgainAskedAgain_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("again");
        const QVector<EditorRow> rows = editorRows();
        for (int r = 0; r < rows.size(); ++r) {
            int f = 0;
            while (f < rows[r].fields.size() && rows[r].fields[f].a == rows[r].fields[f].b) ++f;
            if (f == rows[r].fields.size() || rows[r].fields.size() < 2 || !rows[r].claimsWholeRecord)
                continue;
            for (const bool again : {true, false})
                if (rowParts().takes(r))
                    QTest::addRow("%s: %s, %s", qPrintable(rows[r].name), qPrintable(rows[r].fields[f].key),
                                  again ? "Yes" : "No")
                        << r << f << again;
        }
    }
    void refusedAgainAskedAgain() {
        QFETCH(int, row);
        QFETCH(int, field);
        QFETCH(bool, again);
        const EditorRow r = editorRows()[row];
        const FieldCase& f = r.fields[field];
        const FieldCase& g = r.fields[(field + 1) % r.fields.size()];
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        QStringList offered;
        Desk d;
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg)) {
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->findChild<QLabel*>(QStringLiteral("field%1").arg(i))->text();
                k->mineButton(0)->setChecked(true);
                if (offered.size() == 1) {
                    // A's second store, made while B chooses
                    aStores(r, d, g, true);
                    if (!again) prompts.answer(Answer::No);
                }
            }
            dlg.accept();
        });
        openBoth(r, d);
        aStores(r, d, f);
        d.b.at([&] {
            FieldForm& form = r.form(d.wb.get());
            changeField(r, d.wb.get(), f, f.b);
            clickThrough(form, r);
            r.store(d.wb.get());
            const FieldSpec* fieldEntry = findField(form.table(), f.key);
            QVERIFY(fieldEntry);
            QCOMPARE(offered, QStringList{fieldName(*fieldEntry)});
            int asked = 0;
            for (const PromptRequest& q : prompts.requests())
                asked += q.text.contains(QStringLiteral("Betöltsem újra?"));
            QVERIFY2(asked == 2, qPrintable(prompts.texts().join(" | ")));
            QCOMPARE(r.stored_out(d.wb.get()), again);
            if (!again)
                QVERIFY2(sameHeldValue(fieldEntry, form.value(f.key), f.b),
                         qPrintable(form.value(f.key).toString()));
        });
        QVERIFY2(sameStored(r, f, again ? f.storedB : f.storedA), qPrintable(storedText(r, f)));
        QVERIFY2(sameStored(r, g, g.storedA), qPrintable(storedText(r, g)));
    }

    // No editor shows or stores a date the record does not hold. The clerk empties the record's
    // dates of the row, with a change of another field of it, and stores (a row whose store
    // requires a date keeps its dates as loaded); then twice she changes that field alone and
    // stores. She stores with the focus left in the field she changed, so that the fields the store
    // hides pass nothing on to the date fields after them. After each store every date field of
    // the window empty before it is still empty, and the record's dates among them empty.
    void emptyDatesStayEmpty_data() {
        QTest::addColumn<int>("row");
        const QVector<EditorRow> rows = editorRows();
        for (int r = 0; r < rows.size(); ++r)
            if (rowParts().takes(r)) QTest::addRow("%s", qPrintable(rows[r].name)) << r;
    }
    void emptyDatesStayEmpty() {
        QFETCH(int, row);
        const EditorRow r = editorRows()[row];
        // a field she changes, not a date, of two values where the row has one
        const FieldCase* changed = nullptr;
        for (const FieldCase& f : r.fields)
            if (f.kind != QLatin1String("date") && (!changed || (changed->a == changed->b && f.a != f.b)))
                changed = &f;
        if (!changed) QSKIP("the row changes dates only");
        const bool twoValues = changed->a != changed->b;
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        std::unique_ptr<QWidget> w;
        // the window opened in front, as the clerk has it when she begins
        const auto open = [&] {
            w.reset(r.open());
            w->window()->activateWindow();
            QVERIFY(test::waitActive(w->window()));
        };
        open();
        const auto dateFields = [&] {
            QList<QLineEdit*> out;
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                if (isDateField(e) && e != r.form(w.get()).control(changed->key)) out << e;
            return out;
        };
        // the record's dates: the row's date fields, with their columns
        const auto recordDates = [&] {
            QHash<QLineEdit*, QString> out;
            for (const FieldCase& f : r.fields)
                if (auto* e = qobject_cast<QLineEdit*>(r.form(w.get()).control(f.key));
                    e && f.kind == QLatin1String("date"))
                    out.insert(e, f.column);
            return out;
        };
        const auto name = [&](QLineEdit* e) {
            const QVariant i = e->property(kIndexProperty);
            return e->objectName() + (i.isValid() ? QStringLiteral("(%1)").arg(i.toInt()) : QString());
        };
        // store 0 empties the record's dates (where the row has two values to change the field by)
        for (int store = twoValues ? 0 : 1; store <= (twoValues ? 2 : 1); ++store) {
            r.begin(w.get());
            if (store == 0)
                for (QLineEdit* e : recordDates().keys()) e->clear();
            QList<QLineEdit*> emptyDates;
            for (QLineEdit* e : dateFields())
                if (e->text().isEmpty()) emptyDates << e;
            changeField(r, w.get(), *changed, store == 1 ? changed->a : changed->b);
            r.store(w.get());
            settle();
            if (store == 0 && !r.stored_out(w.get())) {
                // the store requires a date: the record keeps its dates as loaded
                w.reset();
                r.prepare();
                open();
                continue;
            }
            QVERIFY2(r.stored_out(w.get()), qPrintable(prompts.texts().join(" | ")));
            const QHash<QLineEdit*, QString> columns = recordDates();
            for (QLineEdit* e : emptyDates) {
                QVERIFY2(
                    e->text().isEmpty(),
                    qPrintable(QStringLiteral("store %1: %2 shows %3").arg(store).arg(name(e), e->text())));
                if (!columns.contains(e)) continue;
                const QVariant now = r.stored(columns.value(e));
                QVERIFY2(now.isNull() || now.toString().trimmed().isEmpty(),
                         qPrintable(QStringLiteral("store %1: %2 = %3")
                                        .arg(store)
                                        .arg(columns.value(e), now.toString())));
            }
        }
    }

    // A change begun and typed, not stored yet: closing the window asks before it is lost, and the
    // answer Enter gives (No) keeps the window open with what she typed; Yes closes it and stores
    // nothing. A window whose changes are stored as each field is left has nothing to ask about.
    void anUnsavedChangeIsNotLostUnasked_data() {
        QTest::addColumn<int>("row");
        const QVector<EditorRow> rows = editorRows();
        for (int r = 0; r < rows.size(); ++r)
            if (rowParts().takes(r)) QTest::addRow("%s", qPrintable(rows[r].name)) << r;
    }
    void anUnsavedChangeIsNotLostUnasked() {
        QFETCH(int, row);
        const EditorRow r = editorRows()[row];
        const FieldCase& f = r.fields.first();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        QPointer<QWidget> w = r.open();
        const auto closeWindow = [&] {
            settle();
            w->close();
            settle();
        };
        r.begin(w);
        changeField(r, w, f, f.a);
        if (!r.nothingLeftUnsaved.isEmpty()) {
            r.store(w);
            QVERIFY2(!kerdezBezaraskor(w) || r.stored_out(w), qPrintable(r.nothingLeftUnsaved));
            delete w.data();
            return;
        }
        const QStringList before = prompts.texts();
        prompts.answerAlways(Answer::No);
        closeWindow();
        QCOMPARE(prompts.texts().mid(before.size()), QStringList{elvetesKerdes()});
        QVERIFY2(w && w->isVisible(), qPrintable(r.name));
        if (r.claimsWholeRecord)
            QVERIFY2(!r.stored_out(w), qPrintable(r.name + QStringLiteral(": her change is still there")));
        if (!f.change) {
            const FieldForm& form = r.form(w);
            QVERIFY2(sameHeldValue(findField(form.table(), f.key), form.value(f.key), f.a),
                     qPrintable(f.key + QStringLiteral(": ") + form.value(f.key).toString()));
        }
        prompts.answerAlways(Answer::Yes);
        closeWindow();
        QVERIFY2(!w || !w->isVisible(), qPrintable(r.name));
        delete w.data();
        if (r.claimsWholeRecord) QVERIFY2(!sameStored(r, f, f.storedA), qPrintable(storedText(r, f)));
    }

    // The newer bank window's case: A stores the amount 6000 through its window, B (whose form had
    // shown the item before, and who went in and out of the amount field) changes only the value
    // date; B is refused, nothing is offered, and both changes are stored.
    void bankAmountShownOtherwiseIsNotHers() {
        if (!test::PartGroups::firstPart()) QSKIP("run by the first part");
        const EditorRow r = bankItem();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(Answer::Yes);
        r.prepare();
        QStringList offered;
        setModalHandler([&](QDialog& dlg) {
            if (auto* k = qobject_cast<KeptValuesDialog*>(&dlg))
                for (int i = 0; k->mineButton(i); ++i)
                    offered << k->mineButton(i)->text() + QStringLiteral(" / ") + k->storedButton(i)->text();
            dlg.accept();
        });
        Desk d;
        openBoth(r, d);
        d.b.at([&] {
            QCOMPARE(r.form(d.wb.get()).value(QStringLiteral("txtOsszeg(1)")).toString(),
                     QStringLiteral("5 000,00"));
        });
        aStores(r, d, r.fields[0]);
        d.b.at([&] {
            FieldForm& form = r.form(d.wb.get());
            typeInto(form, QStringLiteral("txtErteknap"), QStringLiteral("2014.03.05"));
            focusInto(form.control(QStringLiteral("txtOsszeg(1)")));
            QCOMPARE(form.value(QStringLiteral("txtOsszeg(1)")).toString(), QStringLiteral("5000"));
            r.store(d.wb.get());
            QCOMPARE(offered, QStringList());
            QVERIFY(r.stored_out(d.wb.get()));
            QCOMPARE(heldValue(*findField(form.table(), QStringLiteral("txtOsszeg(1)")),
                               form.value(QStringLiteral("txtOsszeg(1)"))),
                     QVariant(6000.0));
        });
        QCOMPARE(r.stored(QStringLiteral("Osszeg")).toDouble(), 6000.0);
        QCOMPARE(r.stored(QStringLiteral("Erteknap")).toDate(), QDate(2014, 3, 5));
    }

    // Every window that keeps what was typed through the record editor has a row, and every row's
    // source does; no window keeps what was typed by hand (the three-way comparison, the choice or
    // the question of the turn called outside it).
    void everyEditorWindowHasARow() {
        if (!test::PartGroups::firstPart()) QSKIP("run by the first part");
        QStringList rowSources;
        for (const EditorRow& r : editorRows()) rowSources << r.sources;
        const QStringList byHand = {QStringLiteral("keepTypedEdits"), QStringLiteral("chooseKeptValues"),
                                    QStringLiteral("askReloadKeepingEdits"), QStringLiteral("valuesToKeep")};
        QHash<QString, QString> texts;
        for (const auto& f : test::sourceFiles(sourceDir())) texts.insert(f.path, f.text);
        QStringList withoutRow, handMade;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const QString& path = it.key();
            if (!path.endsWith(QLatin1String(".cpp")) || path.startsWith(QLatin1String("common/"))) continue;
            if (!test::widgetCode(it.value(), test::headerOf(texts, path))) continue;
            const QString code = test::codeOnly(it.value());
            if (test::callsAny(code, {QStringLiteral("storeKeepingTyping")}) && !rowSources.contains(path))
                withoutRow << path;
            if (test::callsAny(code, byHand)) handMade << path;
        }
        for (const QString& p : rowSources)
            QVERIFY2(test::callsAny(test::codeOnly(texts.value(p)), {QStringLiteral("storeKeepingTyping")}),
                     qPrintable(p));
        QVERIFY2(withoutRow.isEmpty(),
                 qPrintable(QStringLiteral("an editor without a row: ") + withoutRow.join(", ")));
        QVERIFY2(handMade.isEmpty(),
                 qPrintable(QStringLiteral("kept typing by hand: ") + handMade.join(", ")));
    }

    // Every window function that calls a store over a row version (as tst_everystore finds the
    // stores windows call) does so through the editor's turn, storeKeepingTyping, unless the store
    // is listed above; and each listed store is still called so. (A function of the window's own
    // file by a store's name is the window's: only a qualified call of the name is the store's.)
    void everyVersionedStoreGoesThroughTheTurn() {
        if (!test::PartGroups::firstPart()) QSKIP("run by the first part");
        const test::WindowStores stores = test::windowStores(sourceDir());
        QVERIFY2(stores.overVersion.size() > 10, qPrintable(stores.overVersion.join(", ")));
        QHash<QString, QStringList> ownNames;
        for (const test::Function& w : stores.windowFunctions) ownNames[w.path] << w.name;
        const auto callsStore = [&](const test::Function& w, const QString& s) {
            if (!ownNames.value(w.path).contains(s)) return test::callsAny(w.code, {s});
            const QRegularExpression qualified(QStringLiteral("::\\s*") + QRegularExpression::escape(s) +
                                               QStringLiteral("\\s*\\("));
            return qualified.match(w.code).hasMatch();
        };
        QStringList wrong, outside;
        for (const test::Function& w : stores.windowFunctions) {
            if (w.path.startsWith(QLatin1String("common/"))) continue;
            if (test::callsAny(w.code, {QStringLiteral("storeKeepingTyping")})) continue;
            for (const QString& s : stores.overVersion) {
                if (!callsStore(w, s)) continue;
                if (!outside.contains(s)) outside << s;
                if (!notTypedInto().contains(s))
                    wrong << w.path + QLatin1Char(':') + w.name + QLatin1Char(' ') + s;
            }
        }
        QStringList gone;
        for (auto it = notTypedInto().cbegin(); it != notTypedInto().cend(); ++it)
            if (!outside.contains(it.key())) gone << it.key();
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("a store over a version outside the turn: ") + wrong.join(", ")));
        QVERIFY2(gone.isEmpty(),
                 qPrintable(QStringLiteral("listed, no longer called outside the turn: ") + gone.join(", ")));
    }
};

QTEST_MAIN(TestEditorMerge)
#include "tst_editormerge.moc"
