// The contract window's paper side: the attachment catalogue (its window and procedures), the
// missing-attachment list, and the two companions of the documents page (the proposal PDF chooser
// and the mail queue prompt).
#include "common/rules/changedrecord.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/grid.h"
#include "contracts/core/contractschema.h"
#include "db/connection.h"
#include "documents/attachments/attachmentcatalogue.h"
#include "documents/attachments/attachmentfields.h"
#include "documents/attachments/attachmentwindow.h"
#include "documents/companions/companions.h"
#include "documents/companions/emailqueue.h"
#include "documents/companions/proposalchooser.h"
#include "documents/companions/proposalfiles.h"
#include "documents/types/documenttypes.h"
#include "documents/types/typesfields.h"
#include "documents/types/typeswindow.h"
#include "documentsfixture.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tst_attachments {

using namespace kelvora;
using namespace kelvora::documents;

namespace {
db::Connection& conn() {
    return munkamenet().fo();
}

// Contracts 1..n of insurer 10 (main insurer AHB) in mode 100 (main mode 21, casco) unless told.
void contract(int key, const QString& policy, int daysAgo, int insurer = 10, int mode = 100, int client = 1,
              int agent = 0) {
    conn().execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, ROGZDAT, BIZTOSIT, MODOZAT, "
                       "SZERZODO, UZKOTO1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {key, policy, QDate::currentDate().addDays(-daysAgo), insurer, mode, client, agent});
}

int entry(const QVariant& insurer, const QVariant& mode, const QString& name, bool mandatory = true,
          bool every = false) {
    storeAttachmentEntry(conn(), {insurer, mode, name, mandatory, every});
    return conn().scalar(QStringLiteral("SELECT MAX(ID) FROM D_Mellekletek")).toInt();
}

QStringList missing(const QVariant& own = {}) {
    const auto rs = missingAttachments(conn(), own, QVariant());
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << QStringLiteral("%1/%2/%3")
                   .arg(rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 3).toString());
    return out;
}

void key(QWidget* w, Qt::Key k) {
    QTest::keyClick(w, k);
}
}  // namespace

class TestAttachments : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerDocumentModules();
    }
    void init() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        db::Connection& c = conn();
        c.execute(QStringLiteral(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (10, 'Allianz', 'AHB'), "
            "(20, 'Generali', 'GEN')"));
        c.execute(QStringLiteral(
            "INSERT INTO Modozat (ModKod, MODNEVE, MODTIP, ModBizt) VALUES (100, 'Casco', 21, 10), "
            "(200, 'Lakás', 32, 20)"));
        c.execute(
            QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES "
                           "(1, 'Kiss Anna', 1111, 'Budapest', 'Fő utca 1.'), (2, 'Nagy Béla', NULL, 'Győr', "
                           "'Kert u. 2.')"));
    }
    void cleanup() { resetMunkamenet(); }

    void missingListCases();
    void missingListOwnData();
    void missingListByRecordingTime();
    void missingListReadsTheWeeksContractsByTheirDay();
    void catalogueOrderAndProcedures();
    void catalogueWindowKeys();
    void twoWorkstationsOnTheCatalogueAndTheMarks();
    void catalogueWindowBuiltFromItsFieldTable();
    void typesWindowBuiltFromItsFieldTable();
    void typesWindowTakesOneDescriptionAtATime();
    void olderCatalogueGetsNumbered();
    void proposalChooserCases();
    void mailPromptQueues();
};

void TestAttachments::missingListCases() {
    const int both = entry(QStringLiteral("AHB"), 21, QStringLiteral("Forgalmi"));
    entry(QVariant(), 21, QStringLiteral("Casco fotók"));
    entry(QStringLiteral("AHB"), QVariant(), QStringLiteral("Ajánlat"));
    entry(QVariant(), QVariant(), QStringLiteral("Mindenhez"), true, true);
    entry(QStringLiteral("AHB"), 21, QStringLiteral("Opcionális"), false);
    entry(QVariant(), QVariant(), QStringLiteral("Sehová"));  // neither insurer nor mode: belongs nowhere
    entry(QStringLiteral("GEN"), 32, QStringLiteral("Lakásfotó"));
    contract(1, QStringLiteral("K-1"), 0);
    contract(2, QStringLiteral("K-2"), 6, 20, 200, 2);
    contract(3, QStringLiteral("K-3"), 8);      // older than a week
    contract(4, QStringLiteral("K-4"), 0, 99);  // no such insurer
    contract(5, QStringLiteral("K-5"), 7);      // seven days ago
    conn().execute(
        QStringLiteral("INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) VALUES (1, ?, 1)"),
        {both});
    const QString addr = QStringLiteral("1111 Budapest, Fő utca 1.");
    QCOMPARE(missing(),
             (QStringList{QStringLiteral("K-1/Ajánlat/") + addr, QStringLiteral("K-1/Casco fotók/") + addr,
                          QStringLiteral("K-1/Mindenhez/") + addr, QStringLiteral("K-2/Lakásfotó/"),
                          QStringLiteral("K-2/Mindenhez/")}));
    // a handed-in state of 0 is still missing
    conn().execute(QStringLiteral("UPDATE D_SzerzMellekletek SET Allapot = 0"));
    QCOMPARE(missing().size(), 6);
}

// The week is counted from the recording time: a contract recorded 6 days and 23 hours ago is
// listed, one recorded 7 days and an hour ago is not.
void TestAttachments::missingListByRecordingTime() {
    entry(QVariant(), QVariant(), QStringLiteral("Mindenhez"), true, true);
    const QDateTime now = conn().scalar(QStringLiteral("SELECT ") + conn().dialect().now()).toDateTime();
    const auto recorded = [](int key, const QString& policy, const QDateTime& at) {
        conn().execute(
            QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, ROGZDAT, BIZTOSIT, MODOZAT, "
                           "SZERZODO) VALUES (?, ?, ?, 10, 100, 1)"),
            {key, policy, at});
    };
    recorded(1, QStringLiteral("K-1"), now.addDays(-7).addSecs(3600));
    recorded(2, QStringLiteral("K-2"), now.addDays(-7).addSecs(-3600));
    QCOMPARE(missing(), QStringList{QStringLiteral("K-1/Mindenhez/1111 Budapest, Fő utca 1.")});
}

// Among many older contracts the week's few are read by their recording day, not found by walking
// every contract in policy-number order (which spares the list's sort on the embedded database).
void TestAttachments::missingListReadsTheWeeksContractsByTheirDay() {
    entry(QVariant(), QVariant(), QStringLiteral("Mindenhez"), true, true);
    db::Connection& c = conn();
    c.execute(
        QStringLiteral("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, ROGZDAT, BIZTOSIT, MODOZAT, "
                       "SZERZODO) SELECT 100 + i, 'R-' || CAST(i AS VARCHAR(10)), ?, 10, 100, 1 FROM (") +
            (c.backend() == db::Backend::PostgreSQL
                 ? QStringLiteral("SELECT generate_series(1, 20000) AS i")
                 : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                  "i < 20000) SELECT i FROM n")) +
            QStringLiteral(") n"),
        {QDate::currentDate().addYears(-2)});
    contract(1, QStringLiteral("K-1"), 0);
    contract(2, QStringLiteral("K-2"), 3, 20, 200, 2);
    c.refreshStatistics(QStringLiteral("szerzek"));
    QCOMPARE(missing(), (QStringList{QStringLiteral("K-1/Mindenhez/1111 Budapest, Fő utca 1."),
                                     QStringLiteral("K-2/Mindenhez/")}));
    if (c.backend() != db::Backend::SQLite) return;
    QVariantList values;
    const QString statement = missingAttachmentsStatement(c, QVariant(), QVariant(), values);
    const QString text = test::embeddedPlan(c, statement, values);
    QVERIFY2(text.contains(QLatin1String("SEARCH s USING INDEX ix_szerzek_rogzdat")), qPrintable(text));
}

void TestAttachments::missingListOwnData() {
    entry(QVariant(), QVariant(), QStringLiteral("Mindenhez"), true, true);
    contract(1, QStringLiteral("K-1"), 0, 10, 100, 1, 501);
    contract(2, QStringLiteral("K-2"), 0, 10, 100, 1, 502);
    QCOMPARE(missing().size(), 2);
    QCOMPARE(missing(501), QStringList{QStringLiteral("K-1/Mindenhez/1111 Budapest, Fő utca 1.")});

    // the window shows the rows; with nothing missing only its empty heading row
    frmHianyzoMellekletek w;
    QCOMPARE(w.grdHiany->rows(), 3);
    QCOMPARE(w.grdHiany->textMatrix(1, 0), QStringLiteral("K-1"));
    QCOMPARE(w.grdHiany->textMatrix(2, 4), QStringLiteral("Allianz"));
    conn().execute(QStringLiteral("DELETE FROM szerzek"));
    frmHianyzoMellekletek empty;
    QCOMPARE(empty.grdHiany->rows(), 1);
    QVERIFY(empty.grdHiany->textMatrix(0, 0).isEmpty());
}

void TestAttachments::catalogueOrderAndProcedures() {
    entry(QStringLiteral("GEN"), 21, QStringLiteral("B"));
    entry(QVariant(), 32, QStringLiteral("A"));
    // an entry for every mode keeps no insurer and no mode, whatever was chosen
    const int every = entry(QStringLiteral("AHB"), 21, QStringLiteral("O'Brien nyilatkozat"), false, true);
    QVERIFY(conn()
                .scalar(QStringLiteral("SELECT FoBiztosito FROM D_Mellekletek WHERE ID = ?"), {every})
                .isNull());
    QVERIFY(
        conn().scalar(QStringLiteral("SELECT FoModozat FROM D_Mellekletek WHERE ID = ?"), {every}).isNull());
    auto rs = attachmentCatalogue(conn());
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("O'Brien nyilatkozat"));  // no insurer, no mode: first
    QCOMPARE(rs.at(1, 2).toString(), QStringLiteral("A"));
    QCOMPARE(rs.at(2, 0).toString(), QStringLiteral("Generali-Providencia Biztosító Zrt."));
    // over the version it was stored with
    changeAttachmentEntry(conn(), every, {{QStringLiteral("AHB"), 11, QStringLiteral("C"), true, false}, 0});
    rs = attachmentCatalogue(conn());
    QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("A"));
    QCOMPARE(rs.at(1, 1).toString(), QStringLiteral("Élet"));
    // the database numbers new entries
    const int a = entry(QVariant(), 11, QStringLiteral("x"));
    const int b = entry(QVariant(), 11, QStringLiteral("x"));
    QVERIFY(a > 0 && b > a);
}

// The catalogue window is built from its field table: every field made, named and tagged inside
// the window, the entry's fields in the entry panel, and Tab going through them in the table's order.
void TestAttachments::catalogueWindowBuiltFromItsFieldTable() {
    const QStringList table = test::fieldTableCheck(attachmentWindowFields());
    QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    Melleklet w;
    const QStringList window = test::windowFieldProblems(&w, w.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    QCOMPARE(test::inFocusOrder(&w, test::controlsInTableOrder(w.mezok())),
             test::controlsInTableOrder(w.mezok()));
    for (const FieldSpec& f : attachmentWindowFields())
        if (QString::fromUtf8(f.control) != QLatin1String("Lista"))
            QVERIFY2(w.Bevitel->isAncestorOf(w.mezok().control(fieldKey(f))), f.control);
    QCOMPARE(w.lblFoBizt->objectName(), QStringLiteral("lblFoBizt"));
    QCOMPARE(w.txtMellNeve->maxLength(), 255);
}

// The types window is built from its field table and the main type's option group: every field
// made, named and tagged inside the window, the options first in the tab order, then the list, the
// new type's name and the two commands.
void TestAttachments::typesWindowBuiltFromItsFieldTable() {
    const QStringList table = test::fieldTableCheck(typesWindowFields());
    QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
    frmDokumentumTipusok w;
    const QStringList window = test::windowFieldProblems(&w, w.mezok());
    QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
    const QList<QWidget*> order = {w.optDokuJelleg0,      w.optDokuJelleg1, w.MSFlexGrid1,
                                   w.txtDokumentumTipusa, w.cmbRogzites,    w.cmbTablaRogzit};
    QCOMPARE(test::inFocusOrder(&w, order), order);
    QCOMPARE(w.fraJelleg->objectName(), QStringLiteral("fraJelleg"));
    QCOMPARE(w.fraJelleg->title(), QStringLiteral("Dokumentum jellege"));
    QCOMPARE(w.optDokuJelleg1->objectName(), QStringLiteral("optDokuJelleg"));
    QCOMPARE(w.optDokuJelleg1->property("index").toInt(), 1);
    QVERIFY(w.optDokuJelleg0->isChecked());
    QCOMPARE(w.txtDokumentumTipusa->maxLength(), 255);
}

// The clerk types a description, presses "Rögzítés" and types the next one: the description stays
// in view, chosen, so the next one takes its place instead of being added to its end.
void TestAttachments::typesWindowTakesOneDescriptionAtATime() {
    test::ScriptedPrompter prompts;
    frmDokumentumTipusok w;
    w.show();
    QTest::mouseClick(w.txtDokumentumTipusa, Qt::LeftButton);
    test::typeText(w.txtDokumentumTipusa, QStringLiteral("Kötvény"));
    QTest::mouseClick(w.cmbRogzites, Qt::LeftButton);
    QCOMPARE(w.txtDokumentumTipusa->text(), QStringLiteral("Kötvény"));
    QCOMPARE(w.focusWidget(), w.txtDokumentumTipusa);
    test::typeText(w.focusWidget(), QStringLiteral("Ajánlat"));
    QTest::mouseClick(w.cmbRogzites, Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList());
    const auto rs = conn().query(QStringLiteral("SELECT Leiras FROM D_DokumentumTipusok ORDER BY TipusKod"));
    QStringList stored;
    for (int r = 0; r < rs.recordCount(); ++r) stored << rs.at(r, 0).toString();
    QCOMPARE(stored, (QStringList{QStringLiteral("Kötvény"), QStringLiteral("Ajánlat")}));
    QCOMPARE(w.MSFlexGrid1->rows(), 3);
}

void TestAttachments::catalogueWindowKeys() {
    test::ScriptedPrompter prompts;
    Melleklet w;
    w.show();
    QCOMPARE(w.Lista->rows(), 2);  // an empty catalogue: the heading and one empty row
    QVERIFY(w.Bevitel->isHidden());
    QWidget* grid = w.Lista->table();
    key(grid, Qt::Key_Return);  // the empty row has nothing to change
    QVERIFY(w.Bevitel->isHidden());
    key(grid, Qt::Key_Insert);
    QVERIFY(w.Bevitel->isVisible());
    QVERIFY(!w.Lista->isEnabled());
    w.FőBizt->setCurrentIndex(w.FőBizt->findText(QStringLiteral("Allianz Hungária Biztosító Zrt.")));
    w.cmbFomodozat->setCurrentIndex(w.cmbFomodozat->findText(QStringLiteral("Casco")));
    w.txtMellNeve->setText(QStringLiteral("Forgalmi"));
    w.chkKotelezo->setChecked(true);
    w.Rögzít->click();
    QVERIFY(w.Bevitel->isHidden());
    QCOMPARE(w.Lista->textMatrix(1, 2), QStringLiteral("Forgalmi"));
    QCOMPARE(w.Lista->textMatrix(1, 3), QStringLiteral("Igen"));
    QCOMPARE(conn().scalar(QStringLiteral("SELECT FoBiztosito FROM D_Mellekletek")).toString(),
             QStringLiteral("AHB"));
    // a second new entry starts with an empty name and the first one's choices
    key(grid, Qt::Key_Insert);
    QVERIFY(w.txtMellNeve->text().isEmpty());
    w.txtMellNeve->setText(QStringLiteral("Minden"));
    w.chkMindenMódozat->setChecked(true);
    QVERIFY(w.FőBizt->isHidden());
    w.Rögzít->click();
    QCOMPARE(w.Lista->rows(), 3);
    QCOMPARE(w.Lista->textMatrix(1, 2), QStringLiteral("Minden"));
    QVERIFY(w.Lista->textMatrix(1, 0).isEmpty());
    QCOMPARE(w.Lista->textMatrix(1, 4), QStringLiteral("Igen"));
    // Enter on it ticks the box and empties the hidden choices
    w.chkMindenMódozat->setChecked(false);
    key(grid, Qt::Key_Return);
    QVERIFY(w.chkMindenMódozat->isChecked());
    QCOMPARE(w.FőBizt->currentIndex(), -1);
    w.txtMellNeve->setText(QStringLiteral("Minden mód"));
    w.Rögzít->click();
    QCOMPARE(conn()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM D_Mellekletek WHERE Megnevezes = 'Minden mód'"))
                 .toInt(),
             1);
    // Delete asks; No keeps the entry, Yes removes it
    w.Lista->setRow(2);
    prompts.answer(Answer::No);
    key(grid, Qt::Key_Delete);
    QCOMPARE(prompts.lastText(), QStringLiteral("Valóban törölni kell a Forgalmi-t?"));
    QCOMPARE(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM D_Mellekletek")).toInt(), 2);
    w.Lista->setRow(2);
    prompts.answer(Answer::Yes);
    key(grid, Qt::Key_Delete);
    QCOMPARE(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM D_Mellekletek")).toInt(), 1);
    QCOMPARE(w.Lista->rows(), 2);
}

// Another workstation stores an entry, and the types' marks, after this window read them: the
// window's store is refused instead of storing over it; No keeps what was typed here. For the
// entry Yes reads it as stored with the name typed here kept over it and stores both changes at
// once; for the marks Yes reads them as stored with the mark taken off here kept, and stores both.
void TestAttachments::twoWorkstationsOnTheCatalogueAndTheMarks() {
    test::ScriptedPrompter prompts;
    const int id = entry(QVariant(), QVariant(), QStringLiteral("Forgalmi"), false, true);
    db::Connection other;
    other.open(conn().connectionText());
    const auto stored = [&](const char* column) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM D_Mellekletek WHERE ID = ?").arg(QLatin1String(column)),
                    {id})
            .toString();
    };
    {
        Melleklet w;
        w.show();
        key(w.Lista->table(), Qt::Key_Return);
        // the other workstation makes it mandatory; the name is changed here
        changeAttachmentEntry(other, id,
                              {{{}, {}, QStringLiteral("Forgalmi"), true, true},
                               db::rowVersionOf(attachmentCatalogue(other), 0)});
        w.txtMellNeve->setText(QStringLiteral("Forgalmi másolat"));
        const QStringList question{
            reloadKeepingEditsQuestion(QStringLiteral("„Forgalmi másolat” melléklet"))};
        prompts.answer(Answer::No);
        w.Rögzít->click();
        QCOMPARE(prompts.texts(), question);
        QCOMPARE(stored("Megnevezes"), QStringLiteral("Forgalmi"));
        QVERIFY(w.Bevitel->isVisible());  // the entry stays as typed
        QCOMPARE(w.txtMellNeve->text(), QStringLiteral("Forgalmi másolat"));
        QVERIFY(!w.chkKotelezo->isChecked());
        prompts.clear();
        prompts.answer(Answer::Yes);
        w.Rögzít->click();
        QCOMPARE(prompts.texts(), question);
        // the entry as stored with the name typed here kept, stored by that store: the window is out
        // of its change
        QCOMPARE(w.Lista->textMatrix(1, 3), QStringLiteral("Igen"));
        QVERIFY(w.Bevitel->isHidden());
        QCOMPARE(stored("Megnevezes"), QStringLiteral("Forgalmi másolat"));
        QCOMPARE(stored("Kotelezo").toInt(), 1);
        prompts.clear();
    }

    for (const char* d : {"Kötvény", "Ajánlat"}) addDocumentType(conn(), 2, QString::fromUtf8(d));
    const auto active = [&] {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM D_DokumentumTipusok WHERE Aktiv = 1"))
            .toInt();
    };
    frmDokumentumTipusok w;
    w.show();
    QCOMPARE(w.MSFlexGrid1->rows(), 3);
    // the other workstation takes the second one's mark off
    db::Versioned<QVector<DocumentType>> read = loadDocumentTypes(other, 2);
    read.record[1].active = false;
    storeActiveMarks(other, 2, read);
    w.MSFlexGrid1->setRow(1);
    emit w.MSFlexGrid1->dblClick();  // the mark of the first one taken off here
    const QStringList question{
        reloadKeepingEditsQuestion(QStringLiteral("szerződés-dokumentumtípusok listája"))};
    prompts.answer(Answer::No);
    w.cmbTablaRogzit->click();
    QCOMPARE(prompts.texts(), question);
    QCOMPARE(active(), 1);
    QVERIFY(w.MSFlexGrid1->textMatrix(1, 2).isEmpty());  // as marked here
    QCOMPARE(w.MSFlexGrid1->textMatrix(2, 2), QStringLiteral("A"));
    prompts.clear();
    prompts.answer(Answer::Yes);
    w.cmbTablaRogzit->click();
    QCOMPARE(prompts.texts(), question);
    // the list as stored, with the first one's mark taken off here kept: both off, stored by that
    // store
    QVERIFY(w.MSFlexGrid1->textMatrix(1, 2).isEmpty() && w.MSFlexGrid1->textMatrix(2, 2).isEmpty());
    prompts.clear();
    QVERIFY(!w.marksChanged());
    QCOMPARE(active(), 0);
    w.MSFlexGrid1->setRow(2);
    emit w.MSFlexGrid1->dblClick();
    w.cmbTablaRogzit->click();
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(active(), 1);
}

void TestAttachments::olderCatalogueGetsNumbered() {
    db::Connection& c = conn();
    c.execute(QStringLiteral("DROP TABLE D_Mellekletek"));
    c.execute(QStringLiteral(
        "CREATE TABLE D_Mellekletek (ID INTEGER, Megnevezes VARCHAR(255), FoBiztosito VARCHAR(20), "
        "FoModozat INTEGER, Kotelezo SMALLINT, MindenModozat SMALLINT)"));
    c.execute(
        QStringLiteral("INSERT INTO D_Mellekletek (ID, Megnevezes, Kotelezo, MindenModozat) VALUES "
                       "(4, 'négy', 1, 1), (9, 'kilenc', 1, 0), (NULL, 'semmi', 0, 0)"));
    contracts::mellekletAzonositoJavitas(c);
    contracts::mellekletAzonositoJavitas(c);  // a second run changes nothing
    QCOMPARE(c.scalar(QStringLiteral("SELECT ID FROM D_Mellekletek WHERE Megnevezes = 'kilenc'")).toInt(), 9);
    QVERIFY(c.scalar(QStringLiteral("SELECT ID FROM D_Mellekletek WHERE Megnevezes = 'semmi'")).toInt() > 9);
    const int added = entry(QVariant(), 21, QStringLiteral("új"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM D_Mellekletek")).toInt(), 4);
    QVERIFY(added > 9);
}

void TestAttachments::proposalChooserCases() {
    test::ScriptedPrompter prompts;
    QStringList opened;
    setPdfOpener([&](const QString& p) { opened << QFileInfo(p).fileName(); });
    QTemporaryDir own, fallback;
    Workstation::setValue(kProposalFolderSetting, fallback.path());
    conn().execute(
        QStringLiteral("INSERT INTO D_FajlMappak (FajlnevEleje, Mappa) VALUES ('ABCD', ?), ('WXYZ', ?), "
                       "('WXYZ', ?)"),
        {own.path(), own.path(), own.path()});
    const auto put = [](const QString& folder, const QString& name) {
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    for (const char* n : {"ABCD123.pdf", "ABCD123-1.pdf", "ABCD123-2.pdf", "ABCD999-1.pdf", "ABCD555.pdf"})
        put(own.path(), QString::fromLatin1(n));
    put(fallback.path(), QStringLiteral("WXYZ1.pdf"));
    put(fallback.path(), QStringLiteral("ABCD777.pdf"));

    QCOMPARE(proposalFolder(conn(), QStringLiteral("ABCD123")), own.path());
    QCOMPARE(proposalFolder(conn(), QStringLiteral("WXYZ1")), fallback.path());  // two rows: the default
    QCOMPARE(proposalFolder(conn(), QStringLiteral("QQQQ1")), fallback.path());  // none: the default

    FileKivalaszt three(QStringLiteral("ABCD123"));
    three.load();
    QCOMPARE(three.FájlNevek->count(), 3);
    QCOMPARE(three.FájlNevek->currentText(), QStringLiteral("ABCD123"));
    QVERIFY(opened.isEmpty());
    three.FájlNevek->setCurrentIndex(2);
    three.OKButton->click();
    QCOMPARE(opened, QStringList{QStringLiteral("ABCD123-2.pdf")});
    three.FájlNevek->setCurrentIndex(-1);
    three.OKButton->click();
    QCOMPARE(prompts.lastText(), QStringLiteral("Ki kell választani egy fájlt!"));

    opened.clear();
    FileKivalaszt one(QStringLiteral("ABCD555"));
    one.load();
    QCOMPARE(opened, QStringList{QStringLiteral("ABCD555.pdf")});
    QCOMPARE(one.FájlNevek->count(), 1);
    FileKivalaszt byDefault(QStringLiteral("WXYZ1"));
    byDefault.load();
    QCOMPARE(byDefault.FájlNevek->count(), 1);
    // a gap ends the search; a name or a folder leading out of its folder finds nothing
    for (const QString& id :
         {QStringLiteral("ABCD999"), QStringLiteral("ABCD/../ABCD123"), QStringLiteral("..")}) {
        prompts.clear();
        FileKivalaszt none(id);
        none.load();
        QCOMPARE(none.FájlNevek->count(), 0);
        QCOMPARE(prompts.lastText(), QStringLiteral("Nem található a megadott fájl!"));
    }
    QVERIFY(proposalCandidates(own.path() + QStringLiteral("/../") + QFileInfo(own.path()).fileName(),
                               QStringLiteral("ABCD123"))
                .isEmpty());
    setPdfOpener(nullptr);
}

void TestAttachments::mailPromptQueues() {
    conn().execute(QStringLiteral("UPDATE Ugyfel SET email = ? WHERE UGKOD = 1"),
                   {QStringLiteral("o'brien@pelda.hu")});
    for (int i = 0; i < 2; ++i) {
        QPointer<QWidget> w = openMailPrompt(conn(), QStringLiteral("ABCD123"), 1);
        auto* prompt = qobject_cast<frmEmailCim*>(w.data());
        QVERIFY(prompt);
        QCOMPARE(prompt->txtEmailCim->text(), QStringLiteral("o'brien@pelda.hu"));
        prompt->cmdRogzit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }
    QCOMPARE(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM D_Emailezni WHERE Email = ? AND Fajlnev = 'ABCD123' "
                                   "AND Elkuldve = 0"),
                    {QStringLiteral("o'brien@pelda.hu")})
            .toInt(),
        2);
    // "Mégsem" writes nothing; an address typed over the proposed one is queued as typed
    frmEmailCim cancel(QString(), QStringLiteral("X1"));
    cancel.cmdMegsem->click();
    auto* typed = new frmEmailCim(QString(), QStringLiteral("X2"));
    typed->txtEmailCim->setText(QString());
    typed->cmdRogzit->click();
    QCOMPARE(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM D_Emailezni")).toInt(), 3);
    QCOMPARE(conn().scalar(QStringLiteral("SELECT Email FROM D_Emailezni WHERE Fajlnev = 'X2'")).toString(),
             QString());
}

}  // namespace tst_attachments

QTEST_MAIN(tst_attachments::TestAttachments)
#include "tst_attachments.moc"
