// The road of a new office through the offer imports: the contract window opened from
// "&Szerződés kezelés", a "k9" offer loaded from the loopback tariff service into the window,
// saved, and its status reported; the list of in-force rows without a contract on tab 9.

#include "../contractfixture.h"
#include "../editorwindowfixture.h"
#include "common/rules/workstation.h"
#include "common/widgets/agentpickerwindow.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "layoutcheck.h"
#include "replyserver.h"
#include "scriptedprompter.h"
#include "services/servicesettings.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

// Builds the SOAP reply in which the loopback server hands over one offer. Each pair becomes a
// child element of "return", so the pair with "123456" is sent as <tarifa_id>123456</tarifa_id>.
// Values go in unescaped, so a new pair must not contain & or <.
QByteArray offerReply() {
    // The first test checks the window against these values: insurer "4" is the Signal row that
    // init() inserts, and "ajanlatszam" 777001 becomes the policy number of the stored contract.
    // Change a value here and its checks must follow.
    const QList<QPair<const char*, const char*>> v{{"tarifa_id", "123456"},
                                                   {"felhasznalo", "K1"},
                                                   {"biztosito", "4"},
                                                   {"fizm", "2"},
                                                   {"fizu", "4"},
                                                   {"ajanl_kock_kezd", "2026.12.01"},
                                                   {"dijr", "2026.12.01"},
                                                   {"ajanlatszam", "777001"},
                                                   {"evesdij", "48000"},
                                                   {"rendszam", "TAR123"},
                                                   {"elozobiztosito_txt", "Előző Zrt."},
                                                   {"kiaszerzodo", "2"},
                                                   {"vanuzembentarto", "Y"},
                                                   {"tulajnev", "Tulaj Tamás"},
                                                   {"tulajirszam", "1111"},
                                                   {"tulajvaros", "Budapest"},
                                                   {"uzembnev", "Üzemben Tartó Kft."},
                                                   {"uzembnem", "3"}};
    QByteArray b =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:r "
        "xmlns:ns1=\"urn:QVTarifa_Doc_DownloadControllerwsdl\"><return><Status_code>0</Status_code>";
    for (const auto& p : v) b += QByteArray("<") + p.first + ">" + p.second + "</" + p.first + ">";
    return b + "</return></ns1:r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

}  // namespace

class TestTariffWindow : public QObject {
    Q_OBJECT

  private slots:
    // As the global data of the test class, these rows make Qt Test run each test function once
    // for every backend row.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // The settings go to a file in the run's own temporary folder, so the values init() writes
        // do not reach the user's settings.
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        test::registerContractModules();
    }
    // Runs before each test function and each data row. The session comes first because its
    // connection takes the inserts below, and the server must be up before its addresses can be
    // handed out.
    void init() {
        db::Connection& c = test::szerzodesMunkamenet();
        test::szerzodesAblakJogok(c);
        munkamenet().TarifaSzorzo = 1;
        server_ = std::make_unique<test::ReplyServer>();
        munkamenet().TarifaOldalUrl = server_->url(QStringLiteral("/tarifa/index.php?"));
        Workstation::setValue(services::settingKey::timeoutSeconds, QStringLiteral("10"));
        // Both the tariff page and the data service point at the same loopback server, so their
        // requests draw on one set of prepared replies.
        Workstation::setValue(services::settingKey::dataServiceAddress,
                              server_->url(QStringLiteral("/ws_adat/HelloServer.php")));
        Workstation::setValue(services::settingKey::dataServiceNamespace, QStringLiteral("urn:kelvora:adat"));
        Workstation::setValue(services::settingKey::dataServiceAccessWord, QStringLiteral("abcdef"));
        c.execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (20, 'X', 'BETOLT', 'ceg'), "
                           "(21, 'X', 'JELSZO', 'titok')"));
        // Code 4 ties the insurer to "biztosito" in offerReply(). The short name SIG is what the
        // second test uses to find the main insurer's ID.
        c.execute(
            QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (4, 'Signal', "
                           "'SIG')"));
        // Mode 510 belongs to insurer 4 through MODBIZT, so it can be looked up in the mode list
        // once that insurer is chosen.
        c.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, EVFORD) VALUES "
                           "(510, 'KGFB', 'KGFB', 4, 22, 0)"));
    }
    // The window goes first, while the server it may call still exists. The session's pointer is
    // then cleared, because it would otherwise dangle into the next test.
    void cleanup() {
        delete FoAblak::instance();
        munkamenet().FoAblakPeldany = nullptr;
        server_.reset();
    }

    void offerLoadedSavedAndReported();
    void missingContractsTab();

  private:
    // Opens the window by way of the menu instead of constructing it. Callers check the result for
    // null before they use it.
    frmSzerzModosito* megnyit() { return test::szerzodesAblakMenubol(); }

    QTemporaryDir settings_;
    // Made anew by init() and dropped by cleanup(), so replies and recorded requests do not carry
    // over from one test to the next.
    std::unique_ptr<test::ReplyServer> server_;
};

// Follows one offer from loading to a refused second load. Replies are prepared before the action
// that asks for them, and the checks come straight after it without waiting, so every request has
// to finish within the click or call that starts it.
void TestTariffWindow::offerLoadedSavedAndReported() {
    test::ScriptedPrompter p;
    frmSzerzModosito* w = megnyit();
    QVERIFY(w);
    // Starts a new contract; the offer number field is checked as visible only after this.
    w->Cmm_Click(0);
    auto* sorszam = w->v<QLineEdit>(QStringLiteral("txtSorszam"));
    QVERIFY(sorszam->isVisibleTo(w));
    QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
    sorszam->setText(QStringLiteral("K9123456/123"));
    // The capital K has turned into a small k although the text was set by code, so the conversion
    // does not depend on key presses. The stored identifier below has the small letter too.
    QCOMPARE(sorszam->text(), QStringLiteral("k9123456/123"));
    server_->answer(offerReply());
    w->v<QPushButton>(QStringLiteral("cmbMegmutat"))->click();
    // Loading must raise no message at all. If one appears, its text is printed as the reason of
    // the failure.
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    QVERIFY(!sorszam->isEnabled());
    // the window's own handlers ran: the insurer's modes, the agent, the parties' pickers
    QCOMPARE(w->v<QComboBox>(QStringLiteral("BiztositoCB"))->currentText(), QStringLiteral("Signal"));
    // The list only has to offer mode 510 here; the test chooses it itself further down.
    QVERIFY(w->v<QComboBox>(QStringLiteral("ModozatC"))->findData(510) >= 0);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("ÜK1"))->value().toInt(), 11);
    // Payment codes arrive as numbers and show as list texts: "fizm" 2 is Átutalás and "fizu" 4 is
    // Éves.
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFizMod"))->currentText(), QStringLiteral("Átutalás"));
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFizUtem"))->currentText(), QStringLiteral("Éves"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Kezdete"))->text(), QStringLiteral("2026.12.01"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Rendszám"))->text(), QStringLiteral("TAR123"));
    QCOMPARE(w->cimke(QStringLiteral("Label15(34)"))->text(), QStringLiteral("Előző Zrt."));
    // owner (4) the insured, operator (5) the policyholder
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("Szerződő"))->value().toInt(), 5);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("Biztosított"))->value().toInt(), 4);
    QCOMPARE(w->allapot.AjanlatBetoltes, 0);
    // completed and saved commission-free: the tariff service hears "01", "2" and the key 123
    w->v<QComboBox>(QStringLiteral("ModozatC"))
        ->setCurrentIndex(w->v<QComboBox>(QStringLiteral("ModozatC"))->findData(510));
    // The offer brings no expiry date and no commission share, so both are typed in before the
    // save.
    w->v<QLineEdit>(QStringLiteral("Lejár"))->setText(QStringLiteral("2027.11.30"));
    w->v<QLineEdit>(QStringLiteral("Jut1"))->setText(QStringLiteral("100"));
    w->v<QCheckBox>(QStringLiteral("ChkJutment"))->setChecked(true);
    // Four replies are lined up before the save, in the order they are needed: the status report,
    // the hand-over to the data service, and two readings of the offer.
    server_->answer("<?xml version=\"1.0\"?><e><Status>Rendben</Status><Status_code>0</Status_code></e>");
    // the data service hears of the "k9" offer's hand-over too
    server_->answer(
        "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/"
        "envelope/\"><SOAP-ENV:Body><r><return>sikeres</return></r></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    // the stored contract opens again, and its outside-data panel reads the offer once more
    server_->answer(offerReply());
    server_->answer(offerReply());
    w->Rögzítés_Click();
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    db::Connection& c = munkamenet().fo();
    // The row is found by 777001, the offer's "ajanlatszam", and must keep the whole number as
    // typed, with the part after the slash.
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT Tarifaazonosito FROM szerzek WHERE KTVSZAM = '777001'")).toString(),
        QStringLiteral("k9123456/123"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT SZERZODO FROM szerzek WHERE KTVSZAM = '777001'")).toInt(), 5);
    // The save sends several requests, so all of them are searched for the status call. If none
    // was sent, the text stays empty and the check below fails.
    QByteArray status;
    for (const auto& r : server_->requests())
        if (r.body.contains("setKelvora_Status")) status = r.body;
    // The bracket before and the closing tag after each value pin it down whole: ">123</Id>"
    // matches the part after the slash in "k9123456/123", but not 123456.
    QVERIFY2(
        status.contains(">01</Modozat>") && status.contains(">2</Status>") && status.contains(">123</Id>"),
        status.constData());
    // the stored contract on screen: "Tarifa státusz" sends the report again and shows the answer
    server_->reset();
    server_->answer("<?xml version=\"1.0\"?><e><Status>Megkaptuk</Status><Status_code>0</Status_code></e>");
    w->v<QPushButton>(QStringLiteral("Command2"))->click();
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Tarifa státusz: Megkaptuk")});
    QVERIFY(server_->lastRequest().body.contains(">123</Id>"));
    // Without this the status message would still be in the list, and the exact comparison below
    // would fail.
    p.clear();
    // the same number again is refused with the stored contract's policy number
    w->Cmm_Click(0);
    sorszam->setText(QStringLiteral("k9123456/123"));
    w->cmbMegmutat_Click();
    QCOMPARE(p.texts(),
             QStringList{QStringLiteral("A kért szerződés már rögzítve van. Kötvényszám: 777001")});
    w->close();
}

// Lists the in-force rows that have no contract, then turns one of them into a stored contract.
// The steps build on each other: the grid filled by the filter is the one double-clicked later.
void TestTariffWindow::missingContractsTab() {
    test::ScriptedPrompter p;
    db::Connection& c = munkamenet().fo();
    // Gives AL-1 a contract, so of the two rows inserted next only AL-2 may be listed.
    c.execute(
        QStringLiteral("INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS) VALUES "
                       "('AL-1', 501, 1, 1, 1)"));
    c.execute(
        QStringLiteral("INSERT INTO allomany (ktvszam, szerzodoneve, fobiztkod, modozatkod, modozatneve, "
                       "szerzirszam, szerzvaros, szerzutca) VALUES ('AL-1', 'Van Valaki', 4, 'M', 'Mód', "
                       "'1', 'V', 'U'), ('AL-2', 'Nincs Senki', 4, 'M', 'Mód', '7621', 'Pécs', 'Fő u. 1.')"));
    frmSzerzModosito* w = megnyit();
    QVERIFY(w);
    w->SSTab1()->setCurrentIndex(9);
    QVERIFY(w->v<QComboBox>(QStringLiteral("cmbFobiztosito"))->count() > 0);
    // The insurers are loaded but none is chosen, and the filter still finds AL-2: it works
    // without a main insurer.
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFobiztosito"))->currentIndex(), -1);
    QVERIFY(w->vezerlo(QStringLiteral("cmdSzures"))->isEnabled());
    w->v<QPushButton>(QStringLiteral("cmdSzures"))->click();
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    auto* g = w->v<Racs>(QStringLiteral("grdHianyzoSzerzodesek"));
    // The heading counts as a row: 2 means the heading and AL-2.
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->textMatrix(0, 7), QStringLiteral("Szerződő címe"));
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("AL-2"));
    // The address is put together from three columns: '7621', 'Pécs' and 'Fő u. 1.' give "7621
    // Pécs, Fő u. 1.".
    QCOMPARE(g->textMatrix(1, 7), QStringLiteral("7621 Pécs, Fő u. 1."));
    QCOMPARE(g->textMatrix(1, 8), QStringLiteral("M(Mód)"));
    QCOMPARE(w->allapot.HianyListaMod, 1);
    QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
    // a click on the switch's label lists the cancelled rows too, rebuilt once
    c.execute(
        QStringLiteral("INSERT INTO allomany (ktvszam, szerzodoneve, torlesdatum) VALUES ('AL-3', 'Zárt', "
                       "'2026-01-01')"));
    // The click lands on the label, not on the box, and must both tick the box and run the query
    // again. The three rows are then the heading, AL-2 and the cancelled AL-3; a list filled twice
    // would have more.
    QTest::mouseClick(w->cimke(QStringLiteral("Label52")), Qt::LeftButton);
    QVERIFY(w->v<QCheckBox>(QStringLiteral("chkTorolt"))->isChecked());
    QCOMPARE(g->rows(), 3);
    // copying needs a contract on screen
    w->v<QPushButton>(QStringLiteral("cmbKotvenyszammasolo"))->click();
    QCOMPARE(p.texts(), QStringList{QStringLiteral("Először ki kell választani a szerződést!")});
    // a double click starts a new contract and hands "al" and the policy number over: the row
    // fills the window (the insurer by its main insurer, its mode by the insurer's code "M", the
    // agent from the picker), its holder is stored, and the contract is saved
    c.execute(QStringLiteral("UPDATE allomany SET fobiztkod = (SELECT ID FROM \"főbiztosító\" WHERE "
                             "\"RövidNév\" = 'SIG'), evesdij = 36000, fizutem = 'Féléves', fizmod = "
                             "'Csekk', szerzkezdet = ?, lejar = ? WHERE ktvszam = 'AL-2'"),
              {QDate(2026, 12, 1), QDate(2027, 11, 30)});
    // The insurer's codes stand in one text, separated by semicolons. The row's code "M" is the
    // second entry, so matching the whole text would not find mode 510.
    c.execute(QStringLiteral("UPDATE Modozat SET BiztositoKod = 'X;M;' WHERE ModKod = 510"));
    // A second mode of the same insurer without the code "M". It shows the difference between the
    // list narrowed by the load (1 entry) and the full one (2 entries).
    c.execute(
        QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, EVFORD) "
                       "VALUES (511, 'Másik', 'MAS', 4, 22, 0)"));
    // The code the new customer is expected to get, one above the highest. It has to be read
    // before the double click, which stores that customer.
    const int code = c.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel")).toInt() + 1;
    p.clear();
    // Set before the double click, because the agent picker opens as a modal dialog while the
    // signal is still being handled. The handler searches, then chooses; a dialog of another type
    // fails the test.
    setModalHandler([](QDialog& d) {
        auto* picker = qobject_cast<frmUzletkotoValaszt*>(&d);
        QVERIFY(picker);
        picker->UK1->setText(QStringLiteral("Kiss"));
        picker->Kereses();
        QTest::mouseClick(picker->cmbKivalaszt, Qt::LeftButton);
    });
    // The signal is emitted directly, without a mouse event, and the load has run by the time the
    // next line is reached.
    emit g->dblClick();
    // Removed at once, so that a later dialog is not handled as if it were the agent picker.
    setModalHandler({});
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    // The prefix "al" and the policy number "AL-2" in small letters give "alal-2". The policy
    // number field itself keeps its capitals.
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("txtSorszam"))->text(), QStringLiteral("alal-2"));
    QCOMPARE(w->SSTab1()->currentIndex(), 0);
    QVERIFY(w->allapot.UjSzerzodes);
    QCOMPARE(w->v<QComboBox>(QStringLiteral("BiztositoCB"))->currentText(), QStringLiteral("Signal"));
    auto* mode = w->v<QComboBox>(QStringLiteral("ModozatC"));
    QCOMPARE(mode->count(), 1);
    QCOMPARE(mode->currentData().toInt(), 510);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("ÜK1"))->value().toInt(), 11);
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Kötvényszám"))->text(), QStringLiteral("AL-2"));
    QCOMPARE(w->v<QLineEdit>(QStringLiteral("Kezdete"))->text(), QStringLiteral("2026.12.01"));
    QCOMPARE(w->v<QComboBox>(QStringLiteral("cmbFizUtem"))->currentText(), QStringLiteral("Féléves"));
    // Policyholder and insured are both the customer just stored from the row's holder.
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("Szerződő"))->value().toInt(), code);
    QCOMPARE(w->v<TobboszlopKombo>(QStringLiteral("Biztosított"))->value().toInt(), code);
    QCOMPARE(c.scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = ?"), {code}).toString(),
             QStringLiteral("Nincs Senki"));
    // the insurer chosen again after the load lists all its modes
    w->v<QComboBox>(QStringLiteral("BiztositoCB"))->setCurrentIndex(-1);
    // Going through -1 makes the index really change; QComboBox does not signal a change when the
    // current index is set again.
    w->v<QComboBox>(QStringLiteral("BiztositoCB"))->setCurrentIndex(0);
    QCOMPARE(mode->count(), 2);
    // The list has been refilled, so the mode is chosen again by its code and not by its position.
    mode->setCurrentIndex(mode->findData(510));
    w->v<QLineEdit>(QStringLiteral("Jut1"))->setText(QStringLiteral("100"));
    w->Rögzítés_Click();
    QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(" | ")));
    const db::ResultSet stored = c.query(
        QStringLiteral("SELECT Tarifaazonosito, SZERZODO, modozat FROM szerzek WHERE KTVSZAM = 'AL-2'"));
    // Exactly one contract may carry AL-2: the save adds the row once.
    QCOMPARE(stored.recordCount(), 1);
    QCOMPARE(stored.at(0, 0).toString(), QStringLiteral("alal-2"));
    QCOMPARE(stored.at(0, 1).toInt(), code);
    QCOMPARE(stored.at(0, 2).toInt(), 510);
    w->close();
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTariffWindow)
#include "tst_tariffwindow.moc"
