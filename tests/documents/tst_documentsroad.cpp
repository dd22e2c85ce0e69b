// A new office's paper side through the real windows, offscreen, on a fresh database, as the
// administrator the first start creates: document types made in their window, a page scanned for
// contract 12345 from the main menu, a multi-page run from the toolbar, an attachment entry and
// the missing list, the terms catalogue downloaded and a term's PDF shown, and a mail queued from
// the contract window. Each step checks what was stored and what the window shows; every window
// shows its texts in full.
#include "../services/replyserver.h"
#include "../shell/logintestkit.h"
#include "common/rules/documentnames.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/contractsearch.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pageview.h"
#include "contracts/editor/contracteditor.h"
#include "db/paths.h"
#include "documents/attachments/attachmentwindow.h"
#include "documents/companions/emailqueue.h"
#include "documents/scanning/multipagewindow.h"
#include "documents/scanning/sanescanner.h"
#include "documents/scanning/scanwindow.h"
#include "documents/terms/termswindow.h"
#include "documents/types/typeswindow.h"
#include "layoutcheck.h"
#include "quickexit.h"
#include "saneconfig.h"
#include "scriptedprompter.h"
#include "services/servicesettings.h"
#include "shell/loginwindow.h"
#include "shell/mainwindow.h"
#include "shell/programexit.h"
#include "shell/registration.h"
#include "shell/secretstore.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tst_documentsroad {

using namespace kelvora;
using namespace kelvora::documents;

namespace {
// Looks through allWidgets() and not only the top-level ones, because a form opened in the MDI
// area is a child of its frame. The first match wins in an order Qt does not promise, and a closed
// form not yet deleted matches as well. A step that reopens a class therefore depends on the
// former instance being gone.
template <typename W>
W* findWindow() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<W*>(w)) return x;
    return nullptr;
}

// Climbs from the form, itself included, to the enclosing MDI frame and closes that, so the form
// does not leave an empty frame behind. A window outside the MDI area, having no frame, is closed
// directly.
void closeForm(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            sub->close();
            QApplication::processEvents();
            return;
        }
    w->close();
}

// insert() adds at the cursor and does not replace unselected text, so a caller using the same box
// again must clear it first. Return then makes the box look the text up.
void typeAndEnter(TobboszlopKombo* box, const QString& text) {
    box->lineEdit()->setFocus();
    box->lineEdit()->insert(text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

QByteArray onePagePdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and the writer after it, which finishes the PDF
        // in the buffer. Returned from inside the block, the bytes would still lack the document's
        // closing part.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(100, 100, QStringLiteral("Feltételek"));
    }
    return bytes;
}
}  // namespace

// One office day told in steps. The steps are private functions, not slots, so Qt Test does not
// run them by themselves; newOfficeFilesItsPapers() chains them over one database, one main window
// and one document store. Later steps lean on earlier ones: type code 3 comes from
// documentTypes(), and pages 01 and 02 from singlePageScan() decide the numbers multiPageScan()
// expects.
class TestDocumentsRoad : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Null until firstStartAndLogin() fills it, so scalar() and count() work only after that step.
    // Checks through it read what reached the database, not what a window holds in memory.
    std::unique_ptr<db::Connection> db_;

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db_->scalar(sql, values); }
    // The text is pasted in after FROM, so a caller can add a WHERE clause to the table name.
    int count(const QString& what) { return scalar("SELECT COUNT(*) FROM " + what).toInt(); }
    QString store(const QString& relative) { return docstore::storeRoot() + QLatin1Char('/') + relative; }
    FoAblak* main() { return FoAblak::instance(); }
    // QVERIFY2 here leaves only this helper. The calling step runs on, and the failure is noticed
    // when newOfficeFilesItsPapers() asks after the step.
    void noClippedTexts(QWidget* w) {
        const QStringList clipped = test::clippedTexts(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The first start, the installation's scanning mode 1, the terms button's installation key and
    // the administrator's document register switch; then the login.
    void firstStartAndLogin() {
        db_ = test::firstStartDatabase(QStringLiteral("Első jelszó"));
        // Rows 13 and 17 may already be there from the first start, so they are removed before
        // being inserted with known values. This happens before Main() runs, as the session values
        // checked at the end of this step have to be in place for the start and the login.
        db_->execute("DELETE FROM D_Set WHERE ID IN (13, 17)");
        db_->execute(
            "INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (17, '1', NULL), (13, '0', 'quorvant')");
        db_->execute("UPDATE felhaszn SET Dok_tarol = 1");
        // what the other windows of the office would have stored: an insurer, a mode, a client and
        // contract 12345 recorded today
        db_->execute(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (7, 'Allianz Budapest', "
            "'AHB')");
        // MODTIP 21 is the main mode attachments() stores for "Casco", while 70 is the mode the
        // contract itself carries.
        db_->execute("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP, ModBizt) VALUES (70, 'Casco', 21, 7)");
        db_->execute(
            "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, email) VALUES "
            "(5, 'Ács Ádám', 1066, 'Budapest', 'Teréz krt. 42.', 'acs@pelda.hu')");
        // ROAD-1 is what the scanning steps type and 12345 the key they expect back. Client 5 is
        // both SZERZODO and BIZTOTT, so the name and address shown later come from the one client
        // row.
        db_->execute(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, ROGZDAT, BIZTOSIT, MODOZAT, SZERZODO, "
            "BIZTOTT, \"FájlAzonosító\") VALUES (12345, 'ROAD-1', ?, 7, 70, 5, 5, 'ABCD123')",
            {QDate::currentDate()});
        QVERIFY(Main(QString()));
        frmLogin* login = nullptr;
        // Main() has returned with the login window open, so the window is picked from the visible
        // top-level widgets. The password typed below must be the one given to
        // firstStartDatabase().
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLogin*>(w); l && l->isVisible()) login = l;
        QVERIFY(login);
        login->txtPassword->setText("Első jelszó");
        QTest::mouseClick(login->cmdOK, Qt::LeftButton);
        QVERIFY(main() && main()->isVisible());
        QCOMPARE(munkamenet().DokTarolas, 1);
        QVERIFY(munkamenet().SzkennelesMod.toInt() == 1);
    }

    // Three contract types from "Dokumentumtípusok karbantartása": codes 1, 2, 3.
    void documentTypes() {
        // Collects the messages the windows raise during the step. An empty requests() after
        // storing shows that no warning came up, and joining the texts puts an unexpected one into
        // the failure report.
        test::ScriptedPrompter p;
        main()->entry(QStringLiteral("mnuDokTipus"))->trigger();
        auto* w = findWindow<frmDokumentumTipusok>();
        QVERIFY(w);
        // The choice decides the main type the new rows get, checked below as Tipus = 2. Codes are
        // given in order of entry, so the third text, "Forgalmi engedély", becomes 3, the code
        // seen in the scanned files' names.
        w->optDokuJelleg1->setChecked(true);
        for (const char* t : {"Ajánlat", "Kötvény", "Forgalmi engedély"}) {
            w->txtDokumentumTipusa->setText(QString::fromUtf8(t));
            QTest::mouseClick(w->cmbRogzites, Qt::LeftButton);
        }
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count("D_DokumentumTipusok WHERE Tipus = 2"), 3);
        QCOMPARE(
            scalar("SELECT TipusKod FROM D_DokumentumTipusok WHERE Leiras = 'Forgalmi engedély'").toInt(), 3);
        // Three types and the heading make four rows. The grid is sorted by text, not by code:
        // "Ajánlat" is row 1, "Forgalmi engedély" row 2 and "Kötvény" row 3, which is why row 3 is
        // selected below although "Kötvény" was entered second.
        QCOMPARE(w->MSFlexGrid1->rows(), 4);
        QCOMPARE(w->MSFlexGrid1->textMatrix(2, 1), QStringLiteral("Forgalmi engedély"));
        // "Kötvény" made inactive by a double click and the store button
        w->MSFlexGrid1->setRow(3);
        Q_EMIT w->MSFlexGrid1->dblClick();
        QTest::mouseClick(w->cmbTablaRogzit, Qt::LeftButton);
        QCOMPARE(scalar("SELECT Aktiv FROM D_DokumentumTipusok WHERE Leiras = 'Kötvény'").toInt(), 0);
        QCOMPARE(scalar("SELECT SUM(Aktiv) FROM D_DokumentumTipusok").toInt(), 2);
        noClippedTexts(w);
        closeForm(w);
    }

    // "Szkennelés" in mode 1: contract ROAD-1 (12345), type 3, two pages one after the other.
    void singlePageScan() {
        test::ScriptedPrompter p;
        main()->entry(QStringLiteral("DokuScan"))->trigger();
        auto* w = findWindow<frmScan>();
        QVERIFY(w);
        // The scan button needs both a contract and a type. It is checked with neither, with the
        // contract alone and with both.
        QVERIFY(!w->Command1->isEnabled());
        typeAndEnter(w->cmbKtvSzam, QStringLiteral("ROAD-1"));
        QCOMPARE(w->cmbKtvSzam->value().toInt(), 12345);
        QVERIFY(!w->Command1->isEnabled());  // no type yet
        w->cmbDokumentumTipus->setCurrentIndex(
            w->cmbDokumentumTipus->findText(QStringLiteral("Forgalmi engedély")));
        // The target is shown before anything is scanned. Contract 12345 falls in folder 0012, the
        // whole thousands of its number, and the name reads 2 for the main type, 003 for the type,
        // 0012345 for the contract and 01 for the page.
        QCOMPARE(w->Text1->text(), store("0012/2003001234501.jpg"));
        QVERIFY(w->Command1->isEnabled());
        noClippedTexts(w);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(QFileInfo::exists(store("0012/2003001234501.jpg")));
        // The reader looks at the content, so image data of another kind under a .jpg name would
        // not pass.
        QCOMPARE(QImageReader(store("0012/2003001234501.jpg")).format(), QByteArray("jpeg"));
        // Nothing is chosen again between the clicks: with page 01 on disk the same contract and
        // type lead to page 02. In this mode each page also gets its register row, hence two rows
        // and a highest OLDAL of 2.
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(store("0012/2003001234502.jpg")));
        QCOMPARE(count("D_IKTAT WHERE SZERZ = 12345 AND TIPUS = 3 AND DTIPUS = 2"), 2);
        QCOMPARE(scalar("SELECT MAX(OLDAL) FROM D_IKTAT").toInt(), 2);
        closeForm(w);
    }

    // The multi-page window as it opens: its path field names a file of the data folder, and the
    // policy number a newcomer types under the search kind it opens with ("Rendszám") is the
    // contract the run scans for; a text that names no contract, or only the start of one, still
    // asks for a contract and stays as typed.
    void multiPageScanAsItOpens() {
        test::ScriptedPrompter p;
        // The mode is changed in the session before the toolbar button is triggered, and the
        // multi-page window is what opens under it. The guard below puts mode 1 back and drops the
        // modal handler even when a failed check leaves the step early.
        munkamenet().SzkennelesMod = 3;
        setModalHandler([](QDialog& d) { d.accept(); });  // the device choice
        auto restore = qScopeGuard([] {
            munkamenet().SzkennelesMod = 1;
            setModalHandler(nullptr);
        });
        main()->toolbarButton(13)->trigger();
        auto* w = findWindow<frmScanTobbOldal>();
        QVERIFY(w);
        QCOMPARE(w->Text1->text(), QDir(dataFolder()).filePath(QStringLiteral("temp.bmp")));
        QCOMPARE(w->search->KerAdat->currentText(), QStringLiteral("Rendszám"));
        // The type and the page count are filled in first, so the contract is the one thing
        // missing and the message below can be about nothing else.
        w->cmbDokumentumTipus[0]->setCurrentIndex(
            w->cmbDokumentumTipus[0]->findText(QStringLiteral("Ajánlat")));
        w->Oldalak[0]->setText(QStringLiteral("1"));
        for (const char* text : {"ROAD-9", "ROAD"}) {
            // Emptied in each round, so texts() holds the message of this text alone.
            p.clear();
            typeAndEnter(w->search->Keresendő, QString::fromLatin1(text));
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            QCOMPARE(p.texts(), QStringList{QStringLiteral("Válasszon szerződést!")});
            QCOMPARE(w->search->Keresendő->text(), QString::fromLatin1(text));
            QCOMPARE(w->search->Keresendő->listIndex(), -1);
            QVERIFY(w->lblUgyfelNeve->text().isEmpty());
            // typeAndEnter() adds to what is in the box; without this the second round would look
            // up "ROAD-9ROAD".
            w->search->Keresendő->lineEdit()->clear();
        }
        p.clear();
        // "Ajánlat" has code 1, hence 2001 at the start of the name. The page must be absent
        // beforehand, or its presence after the run would prove nothing.
        const QString page = store(QStringLiteral("0012/2001001234501.jpg"));
        QVERIFY(!QFileInfo::exists(page));
        typeAndEnter(w->search->Keresendő, QStringLiteral("ROAD-1"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QVERIFY(QFileInfo::exists(page));
        QCOMPARE(w->search->Keresendő->value().toInt(), 12345);
        QCOMPARE(w->Text1->text(), page);
        // Frees page 01 of type 1 again, because multiPageScan() expects its own "Ajánlat" page to
        // get that number.
        QFile::remove(page);
        closeForm(w);
        // processEvents() in closeForm() does not carry out pending deleteLater() calls. With the
        // closed form still alive, findWindow() in multiPageScan() could return it in place of the
        // new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the next step opens its own
    }

    // The toolbar's scanning button in mode 4: the device chosen once, the sheet prompted before
    // every page but the first, no register rows.
    void multiPageScan() {
        test::ScriptedPrompter p;
        int choices = 0;
        setModalHandler([&](QDialog& d) {
            ++choices;
            d.accept();
        });
        munkamenet().SzkennelesMod = 4;
        main()->toolbarButton(13)->trigger();
        auto* w = findWindow<frmScanTobbOldal>();
        QVERIFY(w);
        // Moves away from "Rendszám", which sits at index 1, so that the check after the run can
        // see the window go back to it by itself.
        w->search->KerAdat->setCurrentIndex(0);
        typeAndEnter(w->search->Keresendő, QStringLiteral("ROAD-1"));
        QCOMPARE(w->search->Keresendő->value().toInt(), 12345);
        QVERIFY(w->lblUgyfelNeve->text().startsWith(QStringLiteral("Ács Ádám 1066 Budapest")));
        w->cmbDokumentumTipus[0]->setCurrentIndex(
            w->cmbDokumentumTipus[0]->findText(QStringLiteral("Forgalmi engedély")));
        // Two pages of type 3 and one of type 1 make three sheets, so two prompts to change the
        // sheet are expected and one device choice. Pages 01 and 02 of type 3 exist from
        // singlePageScan(), so this run continues with 03 and 04, while type 1 starts at 01.
        w->Oldalak[0]->setText(QStringLiteral("2"));
        w->cmbDokumentumTipus[1]->setCurrentIndex(
            w->cmbDokumentumTipus[1]->findText(QStringLiteral("Ajánlat")));
        w->Oldalak[1]->setText(QStringLiteral("1"));
        noClippedTexts(w);
        // Taken before the run, since singlePageScan() already left rows; an unchanged count shows
        // that this mode registers nothing.
        const int rows = count("D_IKTAT");
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // The handler counts in a local variable of this step, so it is dropped as soon as the run
        // is over.
        setModalHandler(nullptr);
        QCOMPARE(choices, 1);
        QCOMPARE(p.texts(), QStringList(2, QStringLiteral("Kérem cserélje ki a lapot a szkennerben")));
        for (const char* f : {"0012/2003001234503.jpg", "0012/2003001234504.jpg", "0012/2001001234501.jpg"})
            QVERIFY2(QFileInfo::exists(store(QString::fromLatin1(f))), f);
        QCOMPARE(count("D_IKTAT"), rows);
        QCOMPARE(w->Text1->text(), store("0012/2001001234501.jpg"));
        QCOMPARE(w->cmbDokumentumTipus[0]->currentIndex(), -1);  // rows reset
        QCOMPARE(w->search->KerAdat->currentIndex(), 1);         // back to "Rendszám"
        closeForm(w);
        munkamenet().SzkennelesMod = 1;
    }

    // "Kilépés" of the multi-page scanning window closes it with its frame: the main window keeps
    // no empty "Scannelés" frame.
    void exitClosesTheScanningFrame() {
        munkamenet().SzkennelesMod = 4;
        auto restore = qScopeGuard([] { munkamenet().SzkennelesMod = 1; });
        main()->toolbarButton(13)->trigger();
        auto* w = findWindow<frmScanTobbOldal>();
        QVERIFY(w);
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(frame);
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frame || !frame->isVisible());
        for (QMdiSubWindow* sub : main()->mdiArea()->subWindowList())
            QVERIFY2(!sub->isVisible() || sub->windowTitle() != QStringLiteral("Scannelés"),
                     qPrintable(sub->objectName()));
    }

    // A mandatory attachment for the main insurer and main mode; the missing list shows it.
    void attachments() {
        test::ScriptedPrompter p;
        main()->entry(QStringLiteral("MellKarbTart"))->trigger();
        auto* w = findWindow<Melleklet>();
        QVERIFY(w);
        QTest::keyClick(w->Lista->table(), Qt::Key_Insert);
        // The box lists the main insurer by its full name, but the row stores the short 'AHB'. In
        // the same way "Casco" is stored as main mode 21. Both are the values seeded for contract
        // 12345 through its insurer and mode.
        w->FőBizt->setCurrentIndex(w->FőBizt->findText(QStringLiteral("Allianz Hungária Biztosító Zrt.")));
        w->cmbFomodozat->setCurrentIndex(w->cmbFomodozat->findText(QStringLiteral("Casco")));
        w->txtMellNeve->setText(QStringLiteral("Forgalmi engedély másolata"));
        w->chkKotelezo->setChecked(true);
        noClippedTexts(w);
        QTest::mouseClick(w->Rögzít, Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join('|')));
        QCOMPARE(count("D_Mellekletek WHERE FoBiztosito = 'AHB' AND FoModozat = 21 AND Kotelezo = 1"), 1);
        QCOMPARE(w->Lista->textMatrix(1, 2), QStringLiteral("Forgalmi engedély másolata"));
        closeForm(w);

        main()->entry(QStringLiteral("HianyMellLista"))->trigger();
        auto* list = findWindow<frmHianyzoMellekletek>();
        QVERIFY(list);
        // The heading and one row, as 12345 is the only contract inserted. The address column is
        // put together from the client's postcode, town and street.
        QCOMPARE(list->grdHiany->rows(), 2);
        QCOMPARE(list->grdHiany->textMatrix(1, 0), QStringLiteral("ROAD-1"));
        QCOMPARE(list->grdHiany->textMatrix(1, 3), QStringLiteral("1066 Budapest, Teréz krt. 42."));
        noClippedTexts(list);
        closeForm(list);
    }

    // The terms catalogue downloaded twice, filtered and a term's PDF shown.
    void terms() {
        test::ScriptedPrompter p;
        test::ReplyServer server;
        // Both addresses lead to the local reply server and are set before the window is opened,
        // so the catalogue and the PDF come from the answers queued here.
        Workstation::setValue(services::settingKey::termsCatalogueAddress, server.url(QString()));
        Workstation::setValue(services::settingKey::termsDocumentBase, server.url(QStringLiteral("/docs/")));
        auto& m = munkamenet();
        // A second connection to the same database, which the test opens itself before the window.
        // The downloaded catalogue is counted through it below.
        m.MasodikKapcsolat = std::make_unique<db::Connection>();
        m.MasodikKapcsolat->open(m.FoKapcsolat->connectionText());
        main()->entry(QStringLiteral("BiztFelt"))->trigger();
        auto* w = findWindow<frmBiztFeltetelek>();
        QVERIFY(w);
        QVERIFY(w->Command1->isVisible());
        for (int run = 0; run < 2; ++run) {
            // The answers are queued in the order the download asks: insurers, modes, then the
            // terms. In the texts a bar ends a record and semicolons part its fields. The same
            // data is served in both runs, so a single row in T_Feltetelek shows that a second
            // download does not double the catalogue.
            server.answer("1;Allianz|", 200, "text/plain");
            server.answer("10;Casco|", 200, "text/plain");
            server.answer("-|100;Allianz;Casco;Casco feltételek;NY-1;2024.01.01;x;casco.pdf|", 200,
                          "text/plain");
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            QCOMPARE(p.lastText(), QStringLiteral("A lekérdezés lefutott"));
        }
        QCOMPARE(m.MasodikKapcsolat->scalar("SELECT COUNT(*) FROM T_Feltetelek").toInt(), 1);
        // Lower case on purpose: the stored "Casco" must still be found, giving the heading and
        // one row.
        w->txtKeress->setText(QStringLiteral("casco"));
        QTest::keyClick(w->txtKeress, Qt::Key_Return);
        QCOMPARE(w->FGData->rows(), 2);
        // Queued before the double click, which is what asks for the document. The two messages
        // counted afterwards are those of the two downloads, so showing the PDF raised none.
        server.answer(onePagePdf(), 200, "application/pdf");
        w->FGData->setRow(1);
        Q_EMIT w->FGData->dblClick();
        QCOMPARE(w->PDFview->pageCount(), 1);
        QCOMPARE(p.requests().size(), 2);
        noClippedTexts(w);
        closeForm(w);
    }

    // The contract window's documents page queues a mail to the policyholder.
    void mailFromTheContractWindow() {
        test::ScriptedPrompter p;
        main()->entry(QStringLiteral("Modosito"))->trigger();
        auto* editor = findWindow<contracts::frmSzerzModosito>();
        QVERIFY(editor);
        auto* button = editor->findChild<QPushButton*>(QStringLiteral("cmdEmailKuldes"));
        QVERIFY(button);
        QVERIFY(editor->findChild<QPushButton*>(QStringLiteral("cmdAjanlatPdf")));
        editor->v<QLineEdit>(QStringLiteral("FileName"))->setText(QStringLiteral("ABCD123"));
        // click() needs no mouse position, so the page holding the button does not have to be in
        // front. The call returns with the address prompt still open, and the prompt is then
        // filled in like any other window.
        button->click();
        auto* prompt = findWindow<frmEmailCim>();
        QVERIFY(prompt);
        noClippedTexts(prompt);
        prompt->txtEmailCim->setText(QStringLiteral("acs@pelda.hu"));
        QTest::mouseClick(prompt->cmdRogzit, Qt::LeftButton);
        // Elkuldve = 0 marks the mail as waiting: this step puts it in the queue and does not send
        // it. Fajlnev must be the identifier typed into the editor above.
        QCOMPARE(count("D_Emailezni WHERE Email = 'acs@pelda.hu' AND Fajlnev = 'ABCD123' AND Elkuldve = 0"),
                 1);
        closeForm(editor);
    }

  private slots:
    // Rows added here are global data to Qt Test, so the whole sequence is run once for each
    // database backend.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::useSaneTestBackend();
        // The settings and configuration paths are turned to the temporary folder before
        // programRegisztracio() and any window, which keeps the tester's own settings out of the
        // run. The secret store is replaced by one that finds nothing and refuses to keep
        // anything, and the empty exit hooks let the main window go without ending the test
        // process.
        qputenv("KELVORA_SETTINGS", (dir_.path() + "/ws.conf").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
        SecretStore::setBackend({[](const QString&) { return std::optional<QString>(); },
                                 [](const QString&, const QString&) { return false; }});
        programRegisztracio();
        FoAblak::setExitHook([] {});
        setEndProgramHook([] {});
    }
    void init() {
        resetMunkamenet();
        test::freshDataFolder();
    }
    // Also runs after a failed step, when forms may still be open. The main window goes first,
    // taking its child forms with it, and the remaining top-level windows are closed after it, so
    // the next backend starts without them.
    void cleanup() {
        delete FoAblak::instance();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
    }

    void newOfficeFilesItsPapers() {
        // The order matters, because the steps share stored types, page files and session values.
        for (auto step : {&TestDocumentsRoad::firstStartAndLogin, &TestDocumentsRoad::documentTypes,
                          &TestDocumentsRoad::singlePageScan, &TestDocumentsRoad::multiPageScanAsItOpens,
                          &TestDocumentsRoad::multiPageScan, &TestDocumentsRoad::attachments,
                          &TestDocumentsRoad::terms, &TestDocumentsRoad::mailFromTheContractWindow}) {
            (this->*step)();
            // A failed QVERIFY returns only from the step it stands in. Without this question the
            // following steps would run on data that was never stored and bury the first failure
            // under others.
            if (QTest::currentTestFailed()) return;
        }
    }
};

}  // namespace tst_documentsroad

KELVORA_QTEST_MAIN_QUICK_EXIT(tst_documentsroad::TestDocumentsRoad)
#include "tst_documentsroad.moc"
