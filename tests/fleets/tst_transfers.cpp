// Policy transfers under offscreen, on both backends: the entry window with its checks and both
// duplicate messages, one policy number from two workstations at once, the state keys on the
// state window, the transfer list printed as report 4 and confirmed, the two rules of a new
// contract, and the list file with the opening defaults.
#include "common/rules/listexport.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "contracts/saving/newcontractlookups.h"
#include "fieldtablecheck.h"
#include "fleets/fleetsschema.h"
#include "fleets/transferentrywindow.h"
#include "fleets/transferlistwindow.h"
#include "fleets/transfers.h"
#include "fleets/transferstatewindow.h"
#include "fleets/windowfields.h"
#include "fleetsfixture.h"
#include "layoutcheck.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tst_transfers {

using namespace kelvora;
using namespace kelvora::fleets;

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
template <typename W>
TobboszlopKombo* kombo(W& w, const char* nev) {
    return w.mezok().template as<TobboszlopKombo>(u(nev));
}
template <typename W>
QLineEdit* mezo(W& w, const char* nev) {
    return w.mezok().template as<QLineEdit>(u(nev));
}
void ugyfel(TobboszlopKombo* k, const char* nev) {
    k->setText(u(nev));
    QTest::keyClick(k->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}
// Read from the table when needed, because the key is stored data of insurer 1; the session has to
// be open, so nothing may call it before init().
QString fo() {
    return munkamenet().fo().scalar("SELECT \"Főbiztosító\" FROM Biztosit WHERE BiztKod = 1").toString();
}
// A transfer stored directly: client, main mode, policy, plate, state.
void transfer(int client, int mode, const QVariant& ktv, const QVariant& plate, int state,
              const QDate& handIn = {}) {
    // Writes past recordTransfer() and its checks, which lets a test set up what the entry would
    // refuse or not create, such as a policy number a contract already has, or state 7. The
    // insurer is fixed at 1, and without a valid hand-in date the row gets 1 June 2004, which lies
    // within the list window's opening range.
    munkamenet().fo().execute(
        u("INSERT INTO \"Örökítések\" (UgKod, \"FőModKód\", ktvszam, \"Rendszám\", \"Állapot\", "
          "\"Főbiztosító\", "
          "\"Biztosító\", \"LeadásDátum\") VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
        {client, mode, ktv, plate, state, fo(), handIn.isValid() ? handIn : QDate(2004, 6, 1)});
}
// The condition goes into the statement as text and scalar() gives one value, so it has to name a
// single row.
int state(const QString& where) {
    return munkamenet().fo().scalar(u("SELECT \"Állapot\" FROM \"Örökítések\" WHERE ") + where).toInt();
}
}  // namespace

class TestTransfers : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        dataFolder_ = test::freshDataFolder();
        test::registerFleetModules();
    }
    void init() {
        dataFolder_ = test::freshDataFolder();
        test::fleetSession();
        // Stands in for the real opening of the finished list: only the path is noted, so a test
        // can count the files and read them back. The function holds this object's address, so
        // cleanup() has to take it out before the object goes.
        setListaFajlMegnyito([this](const QString& p) { opened_ << p; });
        opened_.clear();
    }
    void cleanup() { setListaFajlMegnyito({}); }

    void fieldTablesAndLayout() {
        for (const FieldTable* t : {&transferEntryFields(), &transferStateFields(), &transferListFields()})
            QCOMPARE(test::fieldTableCheck(*t), QStringList());
        test::ScriptedPrompter p;
        OrokRogz e;
        OrokModosit s;
        OrokLista l;
        QCOMPARE(test::windowFieldProblems(&e, e.mezok()), QStringList());
        QCOMPARE(test::windowFieldProblems(&s, s.mezok()), QStringList());
        QCOMPARE(test::windowFieldProblems(&l, l.mezok()), QStringList());
        QCOMPARE(p.texts(), QStringList());  // every list filled
        for (QWidget* w : std::initializer_list<QWidget*>{&e, &s, &l})
            QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        // the entry's opening: today's hand-in date, the main modes in code order, the insurers by name
        QCOMPARE(mezo(e, "LeadásDátuma")->text(), QDate::currentDate().toString(u("yyyy.MM.dd")));
        QCOMPARE(kombo(e, "Főmódozat")->list(0, 1).toInt(), 11);
        QCOMPARE(kombo(e, "FőBizt")->list(0, 0).toString(), u("Alfa Biztosító"));
        QCOMPARE(kombo(e, "FőBizt")->list(0, 2).toString(), fo());
        // the list's opening defaults
        QCOMPARE(mezo(l, "Text1")->text(), u("1980.01.01"));
        QCOMPARE(mezo(l, "Text2")->text(), u("2005.12.31"));
        QVERIFY(l.ÁllListTul[0]->isChecked());
        QCOMPARE(l.mezok().as<QComboBox>(u("BiztositoCB"))->currentIndex(), -1);
    }

    void entryStoresAndPreparesTheNext() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter p;
        OrokRogz w;
        ugyfel(kombo(w, "Szerződő"), "Ács");
        kombo(w, "Főmódozat")->setListIndex(1);  // 21 Casco
        mezo(w, "KtvSzám")->setText("R-1");
        mezo(w, "Rendszám")->setText("ABC123");
        mezo(w, "LeadásDátuma")->setText("2004.05.06");
        kombo(w, "FőBizt")->setListIndex(0);
        w.Command1_Click();
        QCOMPARE(p.texts(), QStringList());
        const db::ResultSet rs = c.query(u(
            "SELECT UgKod, \"FőModKód\", ktvszam, \"Rendszám\", \"LeadásDátum\", \"ÖrökDátum\", \"Állapot\", "
            "\"Főbiztosító\", \"Biztosító\" FROM \"Örökítések\""));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 0).toInt(), 1);
        QCOMPARE(rs.at(0, 1).toInt(), 21);
        QCOMPARE(rs.at(0, 2).toString(), u("R-1"));
        QCOMPARE(rs.at(0, 4).toDate(), QDate(2004, 5, 6));
        // A new transfer starts in state 0 without an inheritance date; the state moves on later
        // through the keys of the state window, the confirmed printing or a new contract.
        QVERIFY(rs.at(0, 5).isNull());
        QCOMPARE(rs.at(0, 6).toInt(), 0);
        // One choice in the insurer picker fills two columns, the main insurer's key here and the
        // insurer's own number 1 below.
        QCOMPARE(rs.at(0, 7).toString(), fo());
        QCOMPARE(rs.at(0, 8).toInt(), 1);
        // the client and the date stay, the rest is emptied
        QCOMPARE(kombo(w, "Szerződő")->value().toInt(), 1);
        QCOMPARE(mezo(w, "LeadásDátuma")->text(), u("2004.05.06"));
        QCOMPARE(kombo(w, "Főmódozat")->listIndex(), -1);
        QCOMPARE(kombo(w, "FőBizt")->listIndex(), -1);
        QCOMPARE(mezo(w, "KtvSzám")->text(), QString());
        QCOMPARE(mezo(w, "Rendszám")->text(), QString());
    }

    void entryRefusals_data() {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("client");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("insurer");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("policy of a contract") << "K-1" << true << true << true << "2004.01.01"
                                              << u("Az szerződések között már szerepel a beírt kötvényszám!");
        // T-1 breaks two rules at once, which fixes the order: the contracts are looked at first
        // and their message wins.
        QTest::newRow("policy of a contract and a transfer")
            << "T-1" << true << true << true << "2004.01.01"
            << u("Az szerződések között már szerepel a beírt kötvényszám!");
        // Stored as T-2 and typed as t-2: the comparison ignores case.
        QTest::newRow("policy of a transfer, other case")
            << "t-2" << true << true << true << "2004.01.01"
            << u("Az örökítések között már szerepel a beírt kötvényszám!");
        // N-1 is in neither table, so from here on the policy check passes and the one missing or
        // wrong field of the row decides the message.
        QTest::newRow("no client") << "N-1" << false << true << true << "2004.01.01"
                                   << u("Nincs kiválasztva az ügyfél!");
        QTest::newRow("no main mode")
            << "N-1" << true << false << true << "2004.01.01" << u("Nincs kiválasztva a főmódozat!");
        QTest::newRow("no insurer") << "N-1" << true << true << false << "2004.01.01"
                                    << u("Nincs kiválasztva a biztosító!");
        QTest::newRow("bad date") << "N-1" << true << true << true << "2004.13.01"
                                  << u("A leadás dátuma nem dátum");
    }
    void entryRefusals() {
        QFETCH(QString, policy);
        QFETCH(bool, client);
        QFETCH(bool, mode);
        QFETCH(bool, insurer);
        QFETCH(QString, date);
        QFETCH(QString, message);
        db::Connection& c = munkamenet().fo();
        // After these four steps K-1 is in the contracts only, T-1 in both tables and T-2 in the
        // transfers only; the two transfers are also the 2 rows that must be left after the
        // refusal.
        test::addContract(c, "K-1", 1, 1);
        test::addContract(c, "T-1", 1, 1);
        transfer(2, 21, "T-1", {}, 0);
        transfer(2, 21, "T-2", {}, 0);
        test::ScriptedPrompter p;
        OrokRogz w;
        if (client) ugyfel(kombo(w, "Szerződő"), "Cseh");
        if (mode) kombo(w, "Főmódozat")->setListIndex(1);
        if (insurer) kombo(w, "FőBizt")->setListIndex(0);
        mezo(w, "KtvSzám")->setText(policy);
        mezo(w, "LeadásDátuma")->setText(date);
        w.Command1_Click();
        QVERIFY2(p.lastText().contains(message), qPrintable(p.lastText()));
        QCOMPARE(test::countRows(c, u("\"Örökítések\"")), 2);
        QCOMPARE(mezo(w, "KtvSzám")->text(), policy);  // the fields keep what was typed
    }

    void emptyPolicyNumber() {
        db::Connection& c = munkamenet().fo();
        TransferEntry e{1, 21, QString(), u("2004.01.01"), QString(), 1, fo()};
        // recordTransfer() gives back no value when it has stored the transfer and the refusal
        // text otherwise, so the negation means stored.
        QVERIFY(!recordTransfer(c, e));
        QVERIFY(!recordTransfer(c, e));  // any number of transfers without a policy number
        test::addContract(c, QStringLiteral(""), 1, 1);
        QCOMPARE(recordTransfer(c, e).value_or(QString()),
                 u("Az szerződések között már szerepel a beírt kötvényszám!"));
        QCOMPARE(test::countRows(c, u("\"Örökítések\"")), 2);
    }

    void twoWorkstationsRecordOnePolicyOnce() {
        const QString text = test::lastConnectionText();
        const QString mainInsurer = fo();
        std::optional<QString> out[2];
        auto workstation = [&](int n) {
            // n is copied because it is a parameter of the outer function and gone once that
            // returns; the rest is taken by reference, which holds as the test's locals outlive
            // runTogether(). Each side opens its own connection and writes only its own element of
            // out, so the two share nothing they change but the database.
            return [&, n] {
                db::Connection c;
                c.open(text);
                // n + 1 makes the clients 1 and 2, so the policy number is what the two entries
                // collide on.
                out[n] = recordTransfer(
                    c, TransferEntry{n + 1, 21, u("KÖZÖS"), u("2004.01.01"), QString(), 1, mainInsurer});
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        // A value in out is a refusal, so the sum 1 means one stored and one refused; 0 would be a
        // double entry, 2 a policy nobody got in.
        QCOMPARE(int(bool(out[0])) + int(bool(out[1])), 1);
        QCOMPARE(test::countRows(munkamenet().fo(), u("\"Örökítések\"")), 1);
    }

    void stateKeys() {
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        transfer(1, 21, "S-1", "ABC123", 0);
        transfer(1, 22, QVariant(), QVariant(), 3);  // without policy number and plate
        transfer(1, 22, QVariant(), QVariant(), 3);
        transfer(2, 21, "S-3", {}, 0);
        transfer(1, 21, "S-9", {}, 7);
        OrokModosit w;
        auto* racs = w.mezok().as<Racs>(u("Rekordok"));
        ugyfel(kombo(w, "Keresett"), "Cseh");
        // isHidden() tells whether the grid itself was hidden, and so works without the window
        // being shown; isVisible() would be false here in either case.
        QVERIFY(racs->isHidden());  // a client without transfers
        ugyfel(kombo(w, "Keresett"), "Ács");
        // Row 0 is the heading, so 5 rows are the client's 4 transfers: S-1, the two without a
        // number and S-9. S-3 belongs to client 2.
        QCOMPARE(racs->rows(), 5);
        QCOMPARE(racs->textMatrix(1, 0), u("Alfa Biztosító"));
        QStringList states;
        for (int r = 1; r < 5; ++r) states << racs->textMatrix(r, 4);
        QVERIFY(states.contains(u("Rögzített, még nem nyomtatott")));
        QVERIFY(states.contains(u("Nem fogadták el")));
        QVERIFY(states.contains(u("7")));
        // Finds a row by policy number and main mode code, in columns 2 and 7, and gives -1 when
        // none fits. The row is looked up again before a key, since the grid may be refilled after
        // a change and the old row number then proves nothing.
        auto sorAhol = [&](const QString& ktv, const QString& mod) {
            for (int r = 1; r < racs->rows(); ++r)
                if (racs->textMatrix(r, 2) == ktv && racs->textMatrix(r, 7) == mod) return r;
            return -1;
        };
        auto kulcs = [&](int r, int key, const QString& t) {
            racs->setRow(r);
            QTest::keyClick(racs->table(), Qt::Key(key), Qt::NoModifier);
            Q_UNUSED(t);
        };
        // T on the row of S-1 asks with the insurer's name; No changes nothing
        p.answer(Answer::No);
        kulcs(sorAhol(u("S-1"), u("21")), Qt::Key_T, u("t"));
        QCOMPARE(p.lastText(), u("Valóban elutasította a Alfa Biztosító ezt az örökítést?"));
        QCOMPARE(state(u("ktvszam = 'S-1'")), 0);
        kulcs(sorAhol(u("S-1"), u("21")), Qt::Key_T, u("t"));
        QCOMPARE(state(u("ktvszam = 'S-1'")), 3);
        // Ö and Ú by their text, either case
        racs->setRow(sorAhol(u("S-1"), u("21")));
        // Key code 0 leaves the text alone to decide. Ö gives state 2, Ú takes it back to 0, and N
        // below gives 1.
        w.Rekordok_KeyDown(0, u("ö"));
        QCOMPARE(state(u("ktvszam = 'S-1'")), 2);
        racs->setRow(sorAhol(u("S-1"), u("21")));
        w.Rekordok_KeyDown(0, u("Ú"));
        QCOMPARE(state(u("ktvszam = 'S-1'")), 0);
        racs->setRow(sorAhol(u("S-1"), u("21")));
        w.Rekordok_KeyDown(Qt::Key_N, u("N"));
        QCOMPARE(state(u("ktvszam = 'S-1'")), 1);
        // the two rows without number or plate change together, and are deleted together
        racs->setRow(sorAhol(QString(), u("22")));
        QVERIFY(racs->row() > 0);
        w.Rekordok_KeyDown(0, u("Ö"));
        // S-1 stands at 1, S-3 at 0 and S-9 at 7 by now, so exactly the two twin rows can make up
        // this 2.
        QCOMPARE(test::countRows(munkamenet().fo(), u("\"Örökítések\""), u("\"Állapot\" = 2")), 2);
        racs->setRow(sorAhol(QString(), u("22")));
        w.Rekordok_KeyDown(Qt::Key_Delete, QString());
        QCOMPARE(p.lastText(), u("Valóban rossz rögzítés miatt törölni kell ezt a rekordot?"));
        // 5 stored rows less the 2 twins leave S-1, S-3 and S-9; the grid shows the heading, S-1
        // and S-9, which is 3 as well.
        QCOMPARE(test::countRows(munkamenet().fo(), u("\"Örökítések\"")), 3);
        QCOMPARE(racs->rows(), 3);
        // another client's row and M stay untouched
        w.Rekordok_KeyDown(0, u("M"));
        QCOMPARE(state(u("ktvszam = 'S-3'")), 0);
    }

    void printedListAndConfirmation() {
        transfer(1, 21, "P-1", {}, 0);
        transfer(2, 22, "P-2", {}, 0);
        // In state 2 this one is no longer waiting, so confirming the list must leave it alone,
        // while P-1 and P-2 go from 0 to 1.
        transfer(2, 22, "P-3", {}, 2);
        test::ScriptedPrompter p;
        OrokModosit w;
        auto* fb = w.mezok().as<QComboBox>(u("FőBizt"));
        fb->setCurrentIndex(fb->findData(fo()));
        QVERIFY(fb->currentIndex() >= 0);
        w.Command1_Click();
        reports::Nyomtat* report = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* n = qobject_cast<reports::Nyomtat*>(t)) report = n;
        QVERIFY(report);
        QVERIFY(report->shown());
        QTemporaryDir dir;
        // Printing goes into a PDF file in a temporary folder, so the test needs no printer.
        report->printer()->setOutputFormat(QPrinter::PdfFormat);
        report->printer()->setOutputFileName(dir.filePath(u("t.pdf")));
        // Queued first, because the question comes up while printClicked() is still running.
        p.answer(Answer::Yes);
        report->printClicked();
        QVERIFY2(p.texts().contains(u("Sikeres volt a nyomtatás?")), qPrintable(p.texts().join('|')));
        QCOMPARE(state(u("ktvszam = 'P-1'")), 1);
        QCOMPARE(state(u("ktvszam = 'P-2'")), 1);
        QCOMPARE(state(u("ktvszam = 'P-3'")), 2);
        // cleanup() of this class does not close report windows, so the test does it; one left
        // open could be taken for the report of a later run.
        delete report;
    }

    void newContractRules() {
        db::Connection& c = munkamenet().fo();
        transfer(1, 21, "N-1", "AAA111", 1);
        transfer(1, 22, "N-2", "BBB222", 1);
        transfer(1, 22, "N-3", {}, 0);
        // rule 1: by policy number and main insurer; another main insurer finds nothing
        QVERIFY(contracts::fuggoOrokitesKotvenyre(c, u("N-1"), fo()));
        QVERIFY(!contracts::fuggoOrokitesKotvenyre(c, u("N-1"), u("MÁS")));
        QVERIFY(!contracts::fuggoOrokitesKotvenyre(c, u("N-3"), fo()));  // state 0 is never changed
        contracts::orokitettreAllit(c, u("N-1"), fo());
        QCOMPARE(state(u("ktvszam = 'N-1'")), 2);
        // This rule sets state 2 and leaves the inheritance date empty, unlike the second one,
        // which writes the current day.
        QVERIFY(c.scalar(u("SELECT \"ÖrökDátum\" FROM \"Örökítések\" WHERE ktvszam = 'N-1'")).isNull());
        // rule 2: by client, main mode and main insurer, with the day of the save
        contracts::orokitesAllapotModosit(c, 1, 22, fo());
        QCOMPARE(state(u("ktvszam = 'N-2'")), 2);
        QCOMPARE(c.scalar(u("SELECT \"ÖrökDátum\" FROM \"Örökítések\" WHERE ktvszam = 'N-2'")).toDate(),
                 QDate::currentDate());
        // N-3 agrees with N-2 in client, main mode and main insurer; its state 0 keeps it out.
        QCOMPARE(state(u("ktvszam = 'N-3'")), 0);
    }

    void listFile() {
        db::Connection& c = munkamenet().fo();
        transfer(1, 21, "L-1", "ABC123", 0, QDate(1999, 1, 2));  // client 1: agent 11, an agent
        transfer(1, 21, "L-2", {}, 0, QDate(2006, 1, 1));        // after the upper bound
        transfer(2, 21, "L-3", {}, 0, QDate(2000, 1, 1));        // client 2: agent 12, a dealer below
        c.execute("UPDATE Uzkot SET UKJUTTAB = 4 WHERE UKKOD = 12");
        c.execute("UPDATE Uzkot SET UKJUTTAB = 5 WHERE UKKOD = 13");
        transfer(3, 21, "L-4", {}, 0, QDate(2000, 1, 1));  // client 3: agent 13, kind 5
        test::ScriptedPrompter p;
        OrokLista w;
        w.JutListNyom_Click();
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(QFileInfo(opened_[0]).fileName(), u("KelvoraAdatok0.xls"));
        QFile f(opened_[0]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The list is written in the Central European code page, so it has to be decoded as such
        // for the accented names to match.
        QStringDecoder d("Windows-1250");
        const QStringList lines = QString(d(f.readAll())).split(u("\r\n"), Qt::SkipEmptyParts);
        // The opening range runs from 1980.01.01 to 2005.12.31 and the first option takes neither
        // kind 4 nor kind 5: L-2 is too late, L-3 and L-4 belong to such agents, so a heading and
        // L-1 remain.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].contains(u("Ács Ádám")) && lines[1].contains(u("L-1")) &&
                     lines[1].contains(u("Kiss Anna")),
                 qPrintable(lines[1]));
        // the dealers' option
        w.ÁllListTul[1]->setChecked(true);
        w.JutListNyom_Click();
        QCOMPARE(opened_.size(), 2);
        QCOMPARE(QFileInfo(opened_[1]).fileName(), u("KelvoraAdatok1.xls"));
        // an agent of kind 5 can be chosen and lists its clients
        w.ÁllListTul[0]->setChecked(true);
        auto* uk = kombo(w, "ÜK1");
        uk->setText(u("Sza"));
        QTest::keyClick(uk->lineEdit(), Qt::Key_Return);
        QCOMPARE(uk->listCount(), 0);  // Enter without Ctrl before it
        // Here Ctrl is pressed and released as a key of its own, and the plain Enter after it
        // still searches, so the picker goes by the key pressed before Enter.
        QTest::keyClick(uk->lineEdit(), Qt::Key_Control);
        QTest::keyClick(uk->lineEdit(), Qt::Key_Return);
        QCOMPARE(uk->value().toInt(), 13);
        w.JutListNyom_Click();
        QCOMPARE(opened_.size(), 3);
        // nothing fits: the message, no file
        w.mezok().as<QLineEdit>(u("Text2"))->setText(u("1980.01.02"));
        w.JutListNyom_Click();
        QCOMPARE(p.lastText(), u("Nincs átadandó adat."));
        QCOMPARE(opened_.size(), 3);
        // refused before the query: an agent text naming no row, a bad date
        uk->clear();
        uk->setText(u("Senki"));
        w.JutListNyom_Click();
        QCOMPARE(p.lastText(), unknownAgentText());
        uk->clear();
        uk->setText(QString());
        w.mezok().as<QLineEdit>(u("Text2"))->setText(u("2005.13.45"));
        w.JutListNyom_Click();
        QVERIFY2(p.lastText().contains(u("Hibás dátum")), qPrintable(p.texts().join('|')));
        QCOMPARE(opened_.size(), 3);
    }

    // The list window's agent picker lists by the settings the window handed in; the session is
    // set the other way to show that nothing is read from it.
    void agentPickerRows_data() {
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("by name") << QVariant(0) << true << false << u("Sz") << QStringList{u("Szabó Éva")};
        // The typed text is matched against the code alone: S finds S3, Sz in the next row finds
        // nothing although a name begins so.
        QTest::newRow("by code") << QVariant() << false << false << u("S") << QStringList{u("S3")};
        QTest::newRow("by code, a name typed") << QVariant() << false << false << u("Sz") << QStringList{};
        QTest::newRow("active only, the agent left")
            << QVariant() << true << true << u("Sz") << QStringList{};
        QTest::newRow("active only, by code")
            << QVariant() << false << true << u("K") << QStringList{u("K1")};
        // An own agent narrows the list to that one; the typed text, which fits another name, does
        // not count.
        QTest::newRow("own agent, whatever typed")
            << QVariant(12) << true << false << u("Sz") << QStringList{u("Nagy Béla")};
    }
    void agentPickerRows() {
        QFETCH(QVariant, own);
        QFETCH(bool, byName);
        QFETCH(bool, activeOnly);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        db::Connection& c = munkamenet().fo();
        // Agent 13 has left in every row, but only the active-only rows may drop it.
        c.execute(u("UPDATE Uzkot SET UKKILEP = ? WHERE UKKOD = 13"), {QDate(2003, 1, 1)});
        Munkamenet& m = munkamenet();
        const int beallitas1 = m.Beallitas1;
        const QVariant beallitas4 = m.Beallitas4, sajat = m.CsakSajatAdat;
        // In the session 0 means by code and 1 by name, so the setting is turned against what ctx
        // asks for.
        m.Beallitas1 = byName ? 0 : 1;
        m.Beallitas4 = activeOnly ? 0 : 1;
        m.CsakSajatAdat = own.toInt() == 12 ? 0 : 14;
        AgentPickContext ctx;
        ctx.ownAgent = own;
        ctx.byName = byName;
        ctx.activeOnly = activeOnly;
        QStringList got;
        for (const auto& row : listAgentRows(c, ctx, typed, false)) got << row.value(0).toString();
        // Put back before the comparison, because a failed QCOMPARE leaves the function at once
        // and would carry the turned settings along.
        m.Beallitas1 = beallitas1;
        m.Beallitas4 = beallitas4;
        m.CsakSajatAdat = sajat;
        QCOMPARE(got, shown);
    }

    void handInDateField() {
        OrokRogz w;
        auto* d = mezo(w, "LeadásDátuma");
        QTest::keyClick(d, Qt::Key_Delete);
        QCOMPARE(d->text(), QString());
        QTest::keyClick(d, Qt::Key_Right);  // a key in the empty field puts today in first
        QCOMPARE(d->text(), QDate::currentDate().toString(u("yyyy.MM.dd")));
        munkamenet().BetoltesFolyamatban = 3;  // a loan contract in the contract window: left alone
        d->clear();
        QTest::keyClick(d, Qt::Key_Right);
        QCOMPARE(d->text(), QString());
        munkamenet().BetoltesFolyamatban = 0;
    }

    void listWindowRestrictions() {
        Munkamenet& m = munkamenet();
        m.JogSzint = 4;
        {
            // The rights are set before the window is built, so another level is tried on a new
            // window; this block ends the first one before the second is set up.
            OrokLista w;
            QVERIFY(w.ÁllListTul[0]->isChecked() && !w.ÁllListTul[0]->isEnabled());
            QVERIFY(w.ÁllListTul[1]->isEnabled());
        }
        m.JogSzint = 3;
        m.CsakSajatAdat = 12;
        OrokLista w;
        auto* uk = kombo(w, "ÜK1");
        QCOMPARE(uk->listCount(), 1);
        QCOMPARE(uk->value().toInt(), 12);
        QVERIFY(!uk->isEnabled() && !w.ÁllListTul[1]->isEnabled());
        m.CsakSajatAdat = 0;
        QVERIFY(w.mezok().control(u("chkExcelbe"))->isHidden());  // no installation setting 4
    }

  private:
    QString dataFolder_;
    // Paths handed to the opener since init(), in order; the size tells whether a click wrote a
    // file.
    QStringList opened_;
};

}  // namespace tst_transfers

QTEST_MAIN(tst_transfers::TestTransfers)
#include "tst_transfers.moc"
