// The documents page walked from the main menu on a fresh database: a fax handed to a colleague
// and back, viewed, filed under a contract, listed, mailed, printed and taken back.
#include "../documents/documentsfixture.h"
#include "common/procedures/documentstore.h"
#include "common/rules/installationsettings.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pageview.h"
#include "common/widgets/zoomstep.h"
#include "contractfixture.h"
#include "contracts/documents/mailmessage.h"
#include "contracts/documents/pagestate.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/documentspage.h"
#include "contracts/editor/printfax.h"
#include "db/paths.h"
#include "layoutcheck.h"
#include "mailreader.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "tifffixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using kelvora::test::tiffBytes;
using namespace kelvora::contracts;

namespace {

// A QPdfWriter starts with its first page open, so newPage is called only from the second turn on:
// pdfBytes(2) draws "Oldal 1", adds one page and draws "Oldal 2". The painter must be ended before
// the buffer is read, because the closing part of a PDF is written only then.
QByteArray pdfBytes(int pages) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
        if (i) w.newPage();
        p.drawText(100, 100, QStringLiteral("Oldal %1").arg(i + 1));
    }
    p.end();
    return buf.data();
}

// Makes the folders on the way, so a test can put a fax into a folder that does not exist yet. The
// QFile closes as the function returns, which puts the bytes on the disk before the page under
// test lists the folder. It returns void because QVERIFY leaves its function with a bare return.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Filled by keepDraft. The opener is passed as a plain function that can capture nothing, so the
// list stands at namespace level, and a test clears it before it sets the opener.
QStringList drafts;
// Stands in for the program that would show the draft: it notes the path and answers true, as if
// the draft had been opened, so that no mail program starts during a test run.
bool keepDraft(const QString& path) {
    drafts << path;
    return true;
}
// A fresh data folder and contracts session with rights 1 and 10 and no fax folder yet: its connection.
db::Connection& sessionWithoutFaxes() {
    test::freshDataFolder();
    db::Connection& c = test::szerzodesMunkamenet();
    Munkamenet& m = munkamenet();
    // With level 7 the page lists the common fax folder first. The clerk test lowers the level to
    // 3 after this call and gets the user's own folder instead.
    m.JogSzint = 7;
    // Emptied so that a folder found in the session later can only have come from setting 20, read
    // while the contract window opened.
    m.FaxMappa.clear();
    m.JogLista = db::ResultSet({QStringLiteral("JOG")},
                               {{QVariant(QStringLiteral("1"))}, {QVariant(QStringLiteral("10"))}});
    return c;
}

}  // namespace

// The slots share the session from munkamenet(), which outlives each window, so every test starts
// from a fresh data folder and sets the session's level, rights and fax folder again. The
// temporary folder lives as long as the test object and holds the workstation settings for the
// whole run.
class TestContractDocsRoad : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

  private slots:
    // Global test data: Qt Test runs every slot once for each row added here, so a slot must not
    // rely on anything an earlier run of it left behind.
    void initTestCase_data() { test::addBackendRows(); }
    // The settings path is put into the environment before any test stores a workstation value, so
    // that what the walk writes under "Sendmail" goes into the temporary folder and not into the
    // settings of whoever runs the tests.
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        test::registerDocumentModules();
    }
    // Qt Test runs this after a failed test too. The main window is deleted first and the
    // session's pointer cleared after it, since the session lives on and would otherwise hand the
    // next test a window that is gone.
    void cleanup() {
        delete FoAblak::instance();
        munkamenet().FoAblakPeldany = nullptr;
    }

    // A fresh database has no installation setting 20: fax handling is off, the fax tab is hidden
    // and the documents page says where documents come from. The set-up's setting switches it on
    // (value 1 and the folder) and, with the value 0, off again.
    void documentsWithoutAndWithFaxHandling() {
        db::Connection& c = sessionWithoutFaxes();
        Munkamenet& m = munkamenet();
        // Throws the main window away and walks in from the menu again, because the installation
        // setting is taken over while the contract window opens. The pointers taken from the
        // earlier window are dead after each call, which is why w and sstab3 are fetched anew
        // below.
        const auto open = [&] {
            delete FoAblak::instance();
            FoAblak& f = FoAblak::peldany();
            f.show();
            f.entry("Modosito")->trigger();
            return qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        };
        frmSzerzModosito* w = open();
        QVERIFY(w);
        auto* sstab3 = w->findChild<QTabWidget*>("SSTab3");
        w->SSTab1()->setCurrentIndex(2);
        // Tab 0 of SSTab3 holds the faxes and tab 1 the filed documents. Only tab 0 depends on
        // setting 20.
        QVERIFY(!sstab3->isTabVisible(0));
        QLabel* note = w->documentsPage()->sourceNote();
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("„Szkennelés”")));
        QVERIFY(note->text().contains(QStringLiteral("kelvora-setup --setting 20")));
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());

        InstallationSettings::store(c, 20, QStringLiteral("1"), QStringLiteral("faxok"));
        w = open();
        QVERIFY(w);
        w->SSTab1()->setCurrentIndex(2);
        sstab3 = w->findChild<QTabWidget*>("SSTab3");
        QVERIFY(sstab3->isTabVisible(0));
        QVERIFY(!w->documentsPage()->sourceNote()->isVisible());
        // The setting holds "faxok", and the window closes it with a backslash on opening, so file
        // names can be appended to it. The next check shows that opening also made the folder,
        // which no line of this test did.
        QCOMPARE(m.FaxMappa, QStringLiteral("faxok\\"));
        QVERIFY(QDir(dataPath("faxok")).exists());

        InstallationSettings::store(c, 20, QStringLiteral("0"), QStringLiteral("faxok"));
        // Storing setting 20 a second time changes its row and adds none, so the count stays 1.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_Set WHERE ID = 20").toInt(), 1);
        w = open();
        QVERIFY(w);
        QVERIFY(!w->findChild<QTabWidget*>("SSTab3")->isTabVisible(0));
        QVERIFY(m.FaxMappa.isEmpty());
    }

    // The documents page opened with the fax tab already in front lists the fax folders and the
    // faxes at once, as the tab coming to the front does.
    void faxTabInFrontListsItsFaxes() {
        db::Connection& c = sessionWithoutFaxes();
        InstallationSettings::store(c, 20, QStringLiteral("1"), QStringLiteral("faxok"));
        writeFile(dataPath("faxok") + "/bejovo.pdf", pdfBytes(1));
        FoAblak& f = FoAblak::peldany();
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        // The fax tab is already the current one, so the tab set sends no change signal when the
        // page is shown. The list has to be filled by the outer tab set's change alone, which the
        // checks below depend on.
        QCOMPARE(w->findChild<QTabWidget*>("SSTab3")->currentIndex(), 0);
        w->SSTab1()->setCurrentIndex(2);
        QCOMPARE(w->findChild<QComboBox*>("CmbMappa")->currentText(), QStringLiteral("FAXOK"));
        // rows() counts the heading as row 0: one fax gives 2 rows, and the fax itself stands in
        // row 1. The other grid checks count in the same way.
        QCOMPARE(w->documentsPage()->grid(0)->rows(), 2);
        QCOMPARE(w->documentsPage()->grid(0)->textMatrix(1, 0), QStringLiteral("bejovo.pdf"));
    }

    // A clerk (not a dispatcher) sees the own fax folder, named after the user, and the page says
    // where it lies; a fax of the common inbox is the dispatchers' to hand over. The document types
    // are listed with the folder's faxes: none while the folder is empty, both once a fax is there.
    void clerkSeesTheOwnFaxFolderAndWhereItLies() {
        db::Connection& c = sessionWithoutFaxes();
        Munkamenet& m = munkamenet();
        m.JogSzint = 3;
        m.FelhasznaloNev = QStringLiteral("Kiss Anna");
        InstallationSettings::store(c, 20, QStringLiteral("1"), QStringLiteral("faxok"));
        // The rows a fresh database may bring are removed, so that the combo's count below can be
        // exact.
        c.execute("DELETE FROM D_DokumentumTipusok");
        c.execute(
            "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras) VALUES (2, 1, 'Ajánlat'), "
            "(2, 2, 'Kötvény')");
        // This fax lies in the common folder and must stay out of the clerk's list, so the grid
        // further down has its heading row only.
        writeFile(dataPath("faxok") + "/kozos.pdf", pdfBytes(1));
        FoAblak& f = FoAblak::peldany();
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        w->SSTab1()->setCurrentIndex(2);
        const QString own = dataPath("faxok") + "/Kiss Anna";
        QCOMPARE(w->findChild<QComboBox*>("CmbMappa")->currentText(), QStringLiteral("Kiss Anna"));
        QCOMPARE(w->findChild<QLabel*>("lblFaxMappaHelye")->text(),
                 QStringLiteral("A mappa helye: ") + QDir::toNativeSeparators(own));
        auto* types = w->findChild<QComboBox*>("cmbDokumentumTipus");
        QCOMPARE(w->documentsPage()->grid(0)->rows(), 1);
        QCOMPARE(types->count(), 0);
        QVERIFY(!types->placeholderText().isEmpty());

        // a fax put into the own folder is listed when the page comes to the front again
        writeFile(own + "/sajat.pdf", pdfBytes(1));
        // Selecting the tab that is already current sends no signal, so the test leaves the page
        // and comes back to make it read the folder again.
        w->SSTab1()->setCurrentIndex(0);
        w->SSTab1()->setCurrentIndex(2);
        QCOMPARE(w->documentsPage()->grid(0)->rows(), 2);
        QCOMPARE(w->documentsPage()->grid(0)->textMatrix(1, 0), QStringLiteral("sajat.pdf"));
        // The two types plus the "(Nincs)" entry in front of them.
        QCOMPARE(types->count(), 3);
        QCOMPARE(types->itemText(0), QStringLiteral("(Nincs)"));
        QCOMPARE(types->itemText(1), QStringLiteral("Ajánlat"));
        QCOMPARE(types->itemText(2), QStringLiteral("Kötvény"));
    }

    // A fax that cannot be shown is told with the exclamation icon under the editor's caption.
    void faxThatCannotBeShownWarns() {
        db::Connection& c = sessionWithoutFaxes();
        InstallationSettings::store(c, 20, QStringLiteral("1"), QStringLiteral("faxok"));
        // The list goes by the ending, so this file gets a row although its content is no PDF.
        // Only the viewer finds that out, when the page opens the fax.
        writeFile(dataPath("faxok") + "/serult.pdf", QByteArrayLiteral("nem pdf"));
        // The prompter must be in place before the page comes to the front, because the warning is
        // raised while setCurrentIndex is still running.
        test::ScriptedPrompter p;
        FoAblak& f = FoAblak::peldany();
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        w->SSTab1()->setCurrentIndex(2);
        QCOMPARE(w->documentsPage()->grid(0)->rows(), 2);
        QVERIFY(!p.requests().isEmpty());
        const PromptRequest& shown = p.requests().last();
        QCOMPARE(shown.icon, Icon::Warning);
        QCOMPARE(shown.title, w->caption());
        QVERIFY(shown.text.startsWith(QStringLiteral("Hiba történt a dokumentum megnyitásakor.")));
    }

    // One long walk in which each step builds on the state the last one left: the fax comes back
    // from the colleague before it is filed, the filed document is the one listed, mailed and
    // printed, and taking it back frees its page number for the second filing. Moving a step means
    // checking the counts after it.
    void faxFiledListedMailedPrintedAndTakenBack() {
        test::freshDataFolder();
        db::Connection& c = test::szerzodesMunkamenet();
        Munkamenet& m = munkamenet();
        m.JogSzint = 7;
        // With 1 the documents are listed from the register in the database, with 0 from the files
        // in the store's folders. The walk switches between the two further down.
        m.DokTarolas = 1;
        // The folder is set straight into the session and setting 20 gets no row, so opening the
        // window leaves this folder as it is.
        m.FaxMappa = QStringLiteral("faxok");
        m.EmailCim = QStringLiteral("teszt@iroda.hu");
        m.JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("1"))},
                                                             {QVariant(QStringLiteral("10"))},
                                                             {QVariant(QStringLiteral("100001"))}});
        c.execute("INSERT INTO D_Set (ID, Ertek) VALUES (1, '1')");
        c.execute("INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (78, 'Kiss Anna')");
        c.execute(
            "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (2, 25, 'Ajánlat', 1)");
        c.execute("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO) VALUES (1234, 'K-1234', 1)");
        // Setting 40 turns on the upload log, and its note is the base address. The store's folder
        // and file name are appended to it, which gives the address checked after the filing.
        c.execute("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (40, '1', 'https://dok.example/')");
        docstore::ensureStoreRoot();
        const QString fax = dataPath("faxok");
        writeFile(fax + "/ajanlat.pdf", pdfBytes(2));
        writeFile(fax + "/bejovo.tif", tiffBytes(3));

        FoAblak& f = FoAblak::peldany();
        f.show();
        QVERIFY(f.isReachable("Modosito"));
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        DocumentsPage* page = w->documentsPage();
        QVERIFY(page);
        auto* sstab3 = w->findChild<QTabWidget*>("SSTab3");
        w->SSTab1()->setCurrentIndex(2);
        // Going to the second tab and back makes the tab set send its change signal for the fax
        // tab, which selecting the current tab 0 would not do.
        sstab3->setCurrentIndex(1);
        sstab3->setCurrentIndex(0);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        // without installation setting 33 no new-loan button; "Módosít" needs its right
        QVERIFY(w->vezerlo("Cmm(17)")->isHidden());
        QVERIFY(!w->vezerlo("Cmm(0)")->isHidden());
        QVERIFY(!w->vezerlo("Cmm(1)")->isEnabled());
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        Racs* faxes = page->grid(0);
        QCOMPARE(faxes->rows(), 3);

        // the TIFF viewed: paged, zoomed to its limit, fitted, turned
        faxes->setRow(2);
        QCOMPARE(page->view()->pageCount(), 3);
        // Three steps from page 1 of 3: to 2, to 3, and a third that changes nothing. The page
        // state counts from 1 and the view from 0, so the same page is 3 in one check and 2 in the
        // next.
        page->command("NEXTPAGE");
        page->command("NEXTPAGE");
        page->command("NEXTPAGE");
        QCOMPARE(viewerPages().pageIndex, 3);
        QCOMPARE(page->view()->page(), 2);
        // the beep only when the zoom had to be kept at its limit
        int beeps = 0;
        setRendszerHangjelzes([&] { ++beeps; });
        // One step adds 5. From 495 it lands exactly on 500, silently. At 500 the step is refused
        // with a beep, and from 498 it would give 503, so it is kept at 500 and beeps as well.
        page->view()->setZoom(495);
        page->command("ZOOMIN");
        QCOMPARE(page->view()->zoom(), 500);
        QCOMPARE(beeps, 0);
        page->command("ZOOMIN");
        QCOMPARE(page->view()->zoom(), 500);
        QCOMPARE(beeps, 1);
        page->view()->setZoom(498);
        page->command("ZOOMIN");
        QCOMPARE(page->view()->zoom(), 500);
        QCOMPARE(beeps, 2);
        // The callback counts into a local variable, so it is taken out before the function can
        // end.
        setRendszerHangjelzes(nullptr);
        page->command("ROTATERIGHT");
        QCOMPARE(page->view()->rotation(), 1);

        // handed to a colleague and back
        auto* users = w->findChild<QComboBox*>("cmbFelhasznalok");
        auto* folders = w->findChild<QComboBox*>("CmbMappa");
        QPushButton* kioszt = w->findChild<QPushButton*>("cmbKioszt");
        // With no user chosen the button must refuse and move nothing. The TIFF is still in the
        // common folder when the real hand-over follows.
        users->setCurrentIndex(-1);
        QTest::mouseClick(kioszt, Qt::LeftButton);
        QCOMPARE(p.lastText(), QString("Felhasználó nincs megadva!"));
        users->setCurrentIndex(users->findText("Kiss Anna"));
        faxes->setRow(2);
        QTest::mouseClick(kioszt, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(fax + "/Kiss Anna/bejovo.tif"));
        folders->setCurrentIndex(folders->findText("Kiss Anna"));
        QCOMPARE(faxes->rows(), 2);
        // The same button works both ways: with the colleague's folder shown in CmbMappa it moves
        // the fax back into the common folder.
        QTest::mouseClick(kioszt, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(fax + "/bejovo.tif"));
        folders->setCurrentIndex(0);
        // a new contract started on the fax tab asks whether it is recorded from the fax
        w->Cmm_Click(0);
        QCOMPARE(p.lastText(), QString("A kiválasztott dokumentum alapján akar szerződést rögzíteni?"));
        // The prompter's standing Yes starts the recording from the fax and sets both flags.
        // Leaving the recording with Kilép_Click must clear them, or the next contract would still
        // count as recorded from this fax.
        QVERIFY(w->allapot.FaxbolRogzites && w->allapot.DokumentumbolRogzites);
        w->Kilép_Click();
        QVERIFY(!w->allapot.FaxbolRogzites);
        w->SSTab1()->setCurrentIndex(2);
        // Delete with Shift does nothing; Delete asks and deletes the fax of the row
        writeFile(fax + "/torlendo.jpg", tiffBytes(1));
        // The page does not notice a file written behind its back, so the list is filled again by
        // hand: the heading, the two faxes and the new picture give 4 rows.
        page->DokumentumTipusTolt();
        QCOMPARE(faxes->rows(), 4);
        faxes->setRow(3);
        QTest::keyClick(faxes->table(), Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(QFileInfo::exists(fax + "/torlendo.jpg"));
        QTest::keyClick(faxes->table(), Qt::Key_Delete);
        QCOMPARE(p.lastText(), QString("Valóban törölni szeretné a kijelölt (torlendo.jpg) faxot?"));
        QVERIFY(!QFileInfo::exists(fax + "/torlendo.jpg"));
        QCOMPARE(faxes->rows(), 3);

        // filing refused without a contract, then under contract 1234 as type 2025
        auto* types = w->findChild<QComboBox*>("cmbDokumentumTipus");
        faxes->setRow(1);
        types->setCurrentIndex(types->findText("Ajánlat"));
        QPushButton* store = w->findChild<QPushButton*>("Cmm(4)");
        QTest::mouseClick(store, Qt::LeftButton);
        QCOMPARE(p.lastText(),
                 QString("Ehhez a művelethez először ki kell választani a szerződést és a dokumentum "
                         "típusát!"));
        QVERIFY(QFileInfo::exists(fax + "/ajanlat.pdf"));
        // The key is set directly instead of through a search, so contractShown must be called to
        // let the page take up the contract. The fax and the type are chosen again after it, so
        // that the filing does not depend on what the refresh left selected.
        w->allapot.szerzodesKulcs = 1234;
        page->contractShown();
        faxes->setRow(1);
        types->setCurrentIndex(types->findText("Ajánlat"));
        QTest::mouseClick(store, Qt::LeftButton);
        // The name is built from type 2025, the contract in seven digits (0001234) and the page in
        // two (01). The folder is the contract's thousand: 1234 / 1000 gives 0001.
        const QString filed = dataPath("Dokumentumok/0001/2025000123401.pdf");
        QVERIFY(QFileInfo::exists(filed));
        QVERIFY(!QFileInfo::exists(fax + "/ajanlat.pdf"));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_IKTAT WHERE SZERZ = 1234").toInt(), 1);
        QCOMPARE(c.scalar("SELECT new_file_url FROM kelvora_feltolt").toString(),
                 QString("https://dok.example/0001/2025000123401.pdf"));
        QCOMPARE(faxes->rows(), 2);

        // listed in register mode and in folder mode
        sstab3->setCurrentIndex(1);
        Racs* docs = page->grid(1);
        QCOMPARE(docs->rows(), 2);
        QCOMPARE(docs->textMatrix(1, 0), QString("Ajánlat (1. oldal)"));
        // Bringing the document tab to the front also opened the document in the viewer. The
        // mailing and the printing below work on it.
        QVERIFY(page->view()->isPdf());
        m.DokTarolas = 0;
        page->DokumentumListaTolt();
        QCOMPARE(docs->textMatrix(1, 4), QString("2025000123401.pdf"));
        m.DokTarolas = 1;
        page->DokumentumListaTolt();

        // mailed as a draft, printed whole and page 2
        drafts.clear();
        setDraftOpener(&keepDraft);
        page->command("E-MAIL");
        // Put back before the first check, because a failing QCOMPARE leaves the function at once
        // and would hand the opener on to later tests.
        setDraftOpener(nullptr);
        QCOMPARE(drafts.size(), 1);
        QFile draft(drafts[0]);
        QVERIFY(draft.open(QIODevice::ReadOnly));
        const QByteArray mail = draft.readAll();
        const test::ReadMail drafted = test::readMail(mail);
        QVERIFY2(drafted.read, qPrintable(drafted.error));
        // The reader gives a mailbox as name, bar, address. No sender name is in the session yet,
        // so nothing stands before the bar. It is set further down, and the sent mail then shows
        // "Teszt Elek" there.
        QCOMPARE(drafted.cc, QStringList{QStringLiteral("|teszt@iroda.hu")});
        QCOMPARE(drafted.attachmentNames, QStringList{QStringLiteral("2025000123401.pdf")});
        // sent at once through the workstation's sendmail
        const QString sink = dataPath("elkuldott.eml");
        const QString script = dataPath("sendmail.sh");
        writeFile(script, QStringLiteral("#!/bin/sh\ncat > '%1'\n").arg(sink).toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Workstation::setValue("Sendmail", script);
        m.EmailNev = QStringLiteral("Teszt Elek");
        // The callback plays the user in the mail window: it finds the subject filled in from the
        // document's row, adds the recipient and the text, and releases the mail by setting
        // EmailKuldheto to 1.
        page->SendEMail([](EmailAtadas& a) {
            QCOMPARE(a.EmailTargy, QString("Ajánlat (1. oldal)"));
            a.CimzettEmailCim = "ugyfel@pelda.hu";
            a.EmailSzoveg = "Tisztelt Ügyfelünk!";
            a.EmailKuldheto = 1;
        });
        QFile sent(sink);
        QVERIFY(sent.open(QIODevice::ReadOnly));
        const QByteArray direct = sent.readAll();
        const test::ReadMail read = test::readMail(direct);
        QVERIFY2(read.read, qPrintable(read.error));
        QCOMPARE(read.from, QStringList{QStringLiteral("Teszt Elek|teszt@iroda.hu")});
        QCOMPARE(read.to, QStringList{QStringLiteral("|ugyfel@pelda.hu")});
        QCOMPARE(read.cc, read.from);
        QCOMPARE(read.attachmentNames, QStringList{QStringLiteral("2025000123401.pdf")});
        // The settings file serves the whole run, so the script is taken out again once the mail
        // has been checked.
        Workstation::setValue("Sendmail", QString());

        // Each pair says whether all pages are printed and how many pages the output must have: 2
        // for the whole document, 1 for page 2 alone.
        for (const auto& [all, pages] : {std::pair{true, 2}, std::pair{false, 1}}) {
            PrintFax dialog(viewerPages(), w, {"Rendering Subsystem", "Irodai nyomtató"});
            QVERIFY(dialog.hasPrinters());
            QCOMPARE(dialog.coPrinter->count(), 1);
            const QString out = dataPath("nyomtatas.pdf");
            // Removed before each turn, so that the page count cannot come from the previous
            // turn's file.
            QFile::remove(out);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out);
            dialog.setTarget(&printer);
            if (!all) {
                dialog.optIndividualPage->setChecked(true);
                dialog.txtPage->setText("2");
            }
            QCOMPARE(test::clippedTextsWhenShown(&dialog), QStringList());
            dialog.print();
            QCOMPARE(dialog.lblStatus->text(), QString("Document Printed"));
            QPdfDocument doc;
            QCOMPARE(doc.load(out), QPdfDocument::Error::None);
            QCOMPARE(doc.pageCount(), pages);
        }
        {
            // The only printer named here is one the dialog leaves out, so its list stays empty
            // and it reports that while it is being built.
            PrintFax none(viewerPages(), w, {"Rendering Subsystem"});
            QVERIFY(!none.hasPrinters());
            QCOMPARE(p.lastText(), QString("No Printers Found"));
        }

        // a small window scrolls its panels together
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        frame->resize(500, 400);
        auto* scroll = w->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 50);
        scroll->verticalScrollBar()->setValue(0);
        // Both positions are measured in the scroll area's own coordinates, so scrolling down by
        // 50 must lift each by exactly 50. A panel left outside the scrolled content would stay
        // where it was.
        const QPoint tab = w->SSTab1()->mapTo(scroll, QPoint());
        const QPoint search = w->vezerlo("Keresendő")->mapTo(scroll, QPoint());
        scroll->verticalScrollBar()->setValue(50);
        QCOMPARE(w->SSTab1()->mapTo(scroll, QPoint()), tab - QPoint(0, 50));
        QCOMPARE(w->vezerlo("Keresendő")->mapTo(scroll, QPoint()), search - QPoint(0, 50));
        scroll->verticalScrollBar()->setValue(0);

        // taken back to the inbox
        QTest::mouseClick(w->findChild<QPushButton*>("Cmm(5)"), Qt::LeftButton);
        // The file returns under its name from the store. The original name ajanlat.pdf is not
        // restored, and the fax list below shows the store name.
        QVERIFY(QFileInfo::exists(fax + "/2025000123401.pdf"));
        QVERIFY(!QFileInfo::exists(filed));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_IKTAT").toInt(), 0);
        QCOMPARE(docs->rows(), 1);

        // filed again and deleted by "Törlés" after its question
        sstab3->setCurrentIndex(0);
        faxes->setRow(1);
        QCOMPARE(faxes->textMatrix(1, 4), QString("2025000123401.pdf"));
        types->setCurrentIndex(types->findText("Ajánlat"));
        QTest::mouseClick(store, Qt::LeftButton);
        // Taking the document back freed page 01, so the second filing ends up on the same path as
        // the first.
        QVERIFY(QFileInfo::exists(filed));
        sstab3->setCurrentIndex(1);
        QCOMPARE(docs->rows(), 2);
        QTest::mouseClick(w->v<QPushButton>("CmdB(0)"), Qt::LeftButton);
        QCOMPARE(p.lastText(), QString("Biztos hogy törölni akarja az állományt ?"));
        QVERIFY(!QFileInfo::exists(filed));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM D_IKTAT").toInt(), 0);
        QCOMPARE(docs->rows(), 1);
    }

    // A row whose value is NULL means switched off, even though its note names a folder. That
    // differs from having no row, where the folder read at login stays. The session's folder must
    // be emptied and none made on the disk.
    void faxHandlingSwitchedOffBySetting20() {
        test::freshDataFolder();
        db::Connection& c = test::szerzodesMunkamenet();
        Munkamenet& m = munkamenet();
        m.JogSzint = 7;
        m.FaxMappa = QStringLiteral("faxok");  // as the login read the setting's note
        m.JogLista = db::ResultSet({QStringLiteral("JOG")},
                                   {{QVariant(QStringLiteral("10"))}, {QVariant(QStringLiteral("100001"))}});
        c.execute("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (20, NULL, 'faxok')");
        FoAblak& f = FoAblak::peldany();
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        auto* sstab3 = w->findChild<QTabWidget*>("SSTab3");
        QVERIFY(!sstab3->isTabVisible(0));
        QVERIFY(sstab3->isTabVisible(1));
        QCOMPARE(m.FaxMappa, QString());
        QVERIFY(!QFileInfo::exists(dataPath("faxok")));
    }

    // Where the viewer stands as the window takes another size is the layout's alone, the same on
    // either backend: looked at on one.
    void viewerFollowsTheWindowSize() {
        if (test::currentBackend() == QLatin1String("postgresql"))
            QSKIP("the viewer's place does not depend on the backend");
        test::freshDataFolder();
        test::szerzodesMunkamenet();
        munkamenet().JogSzint = 7;
        munkamenet().JogLista =
            db::ResultSet({QStringLiteral("JOG")},
                          {{QVariant(QStringLiteral("10"))}, {QVariant(QStringLiteral("100001"))}});
        FoAblak& f = FoAblak::peldany();
        f.resize(1280, 800);
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        w->SSTab1()->setCurrentIndex(2);
        PageView* view = w->documentsPage()->view();
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        // the viewer's place in the tab set after the window took the size
        auto sizeTo = [&](int width, int height) {
            frame->resize(width, height);
            // A resize only posts layout requests. They are delivered here and the remaining
            // events processed, so that the rectangle returned is the settled one.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
            return QRect(view->mapTo(w->SSTab1(), QPoint()), view->size());
        };
        auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const QRect large = sizeTo(1260, 780);
        QVERIFY2(w->SSTab1()->rect().contains(large), qPrintable(text(large)));
        // The window gives up 1260 - 1100 = 160 in width and 780 - 700 = 80 in height. The checks
        // below want at least 120 and 40 of that to come off the viewer.
        const QRect smaller = sizeTo(1100, 700);
        QVERIFY2(w->SSTab1()->rect().contains(smaller), qPrintable(text(smaller)));
        QVERIFY2(smaller.width() < large.width() && smaller.height() < large.height(),
                 qPrintable(text(large) + QStringLiteral(" then ") + text(smaller)));
        // most of what the window gives up comes off the viewer (the panel above it keeps its
        // minimum; a lower window scrolls)
        QVERIFY2(large.width() - smaller.width() >= 120 && large.height() - smaller.height() >= 40,
                 qPrintable(text(large) + QStringLiteral(" then ") + text(smaller)));
        // The first size must give exactly the first rectangle again, so the layout keeps nothing
        // from the smaller size in between.
        QCOMPARE(sizeTo(1260, 780), large);
        // the contract's own tab in front takes its full height again (the window scrolls)
        w->SSTab1()->setCurrentIndex(0);
        sizeTo(1100, 700);
        QVERIFY(w->SSTab1()->widget(0)->height() >= w->SSTab1()->widget(0)->minimumSizeHint().height());
        w->SSTab1()->setCurrentIndex(2);
        QCOMPARE(sizeTo(1260, 780), large);
    }

    // The fax is chosen first, then a new contract is started from it, and saving the contract
    // files the fax under the new key and removes it from the inbox. The key is not known
    // beforehand, so it is read back from the database and used to find the folder in the store.
    void contractRecordedFromAFaxFilesIt() {
        test::freshDataFolder();
        db::Connection& c = test::szerzodesMunkamenet();
        Munkamenet& m = munkamenet();
        m.JogSzint = 7;
        m.FaxMappa = QStringLiteral("faxok");
        m.JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                             {QVariant(QStringLiteral("100001"))},
                                                             {QVariant(QStringLiteral("100002"))}});
        docstore::ensureStoreRoot();
        const QString fax = dataPath("faxok/ajanlat.pdf");
        const QByteArray content = pdfBytes(1);
        writeFile(fax, content);

        FoAblak& f = FoAblak::peldany();
        f.show();
        f.entry("Modosito")->trigger();
        auto* w = qobject_cast<frmSzerzModosito*>(f.openWindow(frmSzerzModosito::formName()));
        QVERIFY(w);
        DocumentsPage* page = w->documentsPage();
        auto* sstab3 = w->findChild<QTabWidget*>("SSTab3");
        w->SSTab1()->setCurrentIndex(2);
        sstab3->setCurrentIndex(1);
        sstab3->setCurrentIndex(0);
        QCOMPARE(page->grid(0)->rows(), 2);
        page->grid(0)->setRow(1);
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        w->Cmm_Click(0);                       // the fax question answered Yes
        QVERIFY(w->allapot.FaxbolRogzites);
        // Picks the first entry that begins with the text, so the test need not know the whole
        // entry. When none matches, the message names the text that was looked for.
        auto choose = [](QComboBox* box, const QString& text) {
            const int i = box->findText(text, Qt::MatchStartsWith);
            QVERIFY2(i >= 0, qPrintable(text));
            box->setCurrentIndex(i);
        };
        choose(w->v<QComboBox>("BiztositoCB"), "Alfa");
        choose(w->v<QComboBox>("ModozatC"), "Casco");
        w->v<QLineEdit>("Kezdete")->setText("2026.12.01");
        auto* holder = w->v<TobboszlopKombo>("Szerződő");
        // The choices are put into the combo directly instead of being searched for, so this test
        // needs no client record for the policyholder and no agent record below.
        holder->setRows({{QStringLiteral("Ács Ádám"), QString(), QString(), 1, 0, QString(), QString()}});
        holder->setListIndex(0);
        auto* agent = w->v<TobboszlopKombo>("ÜK1");
        agent->setRows({{QStringLiteral("Kiss Anna"), QStringLiteral("K1"), 11}});
        agent->setListIndex(0);
        w->v<QLineEdit>("Jut1")->setText("100");
        w->v<QLineEdit>("Jut2")->setText("0");
        w->v<QLineEdit>("Ajánlatszám")->setText("4321");
        w->v<QLineEdit>("ÉvesDíj")->setText("1 234,50");
        w->v<QLineEdit>("Rendszám")->setText("NEW001");
        // Drops the questions asked so far, so the text looked for below must come from the saving
        // itself.
        p.clear();
        QTest::mouseClick(w->v<QPushButton>("Rögzítés"), Qt::LeftButton);
        QVERIFY2(
            p.texts().contains("A kiválasztott dokumentum törölve lesz a faxok közül! Biztos vagy benne?"),
            qPrintable(p.texts().join("|")));
        // The number typed into Ajánlatszám is stored in KTVSZAM, which is how the new contract is
        // found.
        const QVariant key = c.scalar("SELECT \"Szerződéssorszám\" FROM szerzek WHERE KTVSZAM = '4321'");
        QVERIFY(key.isValid() && key.toLongLong() > 0);
        QVERIFY(!QFileInfo::exists(fax));
        const QStringList filed = QDir(docstore::bucketFolder(key.toLongLong())).entryList(QDir::Files);
        QCOMPARE(filed.size(), 1);
        // The parsed name must carry the new contract's key as its owner, and the bytes compared
        // after it must be those of the fax.
        const auto name = docstore::parseStoreName(filed[0]);
        QVERIFY(name);
        QCOMPARE(name->owner, key.toLongLong());
        QFile stored(QDir(docstore::bucketFolder(key.toLongLong())).filePath(filed[0]));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), content);
        QCOMPARE(page->grid(0)->rows(), 1);
    }
};

QTEST_MAIN(TestContractDocsRoad)
#include "tst_contractdocsroad.moc"
