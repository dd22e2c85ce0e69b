// The fleet window under offscreen, on both backends: a fleet created (first ID 1), renamed with
// its insurer kept, contracts moved between the lists and saved, deleted; the header's messages;
// a failure in the middle of a save or a delete leaves the database as it was; two workstations
// creating fleets at once get different IDs.
#include "common/rules/changedrecord.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "fleets/fleetgroups.h"
#include "fleets/fleetwindow.h"
#include "fleets/windowfields.h"
#include "fleetsfixture.h"
#include "keptchoice.h"
#include "layoutcheck.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

using namespace kelvora;
using namespace kelvora::fleets;

namespace {
void ugyfel(FrmFlotta& w, const QString& nev) {
    auto* k = w.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜgyfél"));
    k->setText(nev);
    QTest::keyClick(k->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
}
void fejlec(FrmFlotta& w, const QString& nev, const QString& biztosito) {
    w.mezok().as<QLineEdit>(QString::fromUtf8("TxtNév"))->setText(nev);
    auto* c = w.mezok().as<QComboBox>(QString::fromUtf8("CmbBiztosító"));
    c->setCurrentIndex(c->findText(biztosito));
}
Racs* lista(FrmFlotta& w, int i) {
    return w.mezok().as<Racs>(fieldKey("FGData", i));
}
void dupla(FrmFlotta& w, int list, int row) {
    lista(w, list)->setRow(row);
    emit lista(w, list)->dblClick();
}
bool enabled(FrmFlotta& w, int gomb) {
    return w.mezok().control(fieldKey("CmdB", gomb))->isEnabled();
}
int links(const QString& where = {}) {
    return test::countRows(munkamenet().fo(), "d_flotta_szerz", where);
}
}  // namespace

class TestFleetGroups : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerFleetModules();
    }
    void init() {
        db::Connection& c = test::fleetSession();
        k1_ = test::addContract(c, "F-1", 1, 1);
        k2_ = test::addContract(c, "F-2", 1, 1);
        test::addContract(c, "F-3", 1, 2);  // another insurer
        test::addContract(c, "F-4", 2, 1);  // another client
    }
    void cleanup() { munkamenet().fo().setStatementObserver({}); }

    void fieldTableAndLayout() {
        QCOMPARE(test::fieldTableCheck(fleetWindowFields()), QStringList());
        FrmFlotta w;
        QCOMPARE(test::windowFieldProblems(&w, w.mezok()), QStringList());
        QCOMPARE(test::clippedTextsWhenShown(&w), QStringList());
        // no client: nothing but the lists
        QVERIFY(!enabled(w, 0) && !enabled(w, 1) && !enabled(w, 2) && !enabled(w, 5));
        ugyfel(w, QString::fromUtf8("Ács"));
        QVERIFY(enabled(w, 0) && !enabled(w, 1) && !enabled(w, 2) && !enabled(w, 5));
        QCOMPARE(lista(w, 1)->rows(), 1);
        QCOMPARE(lista(w, 2)->rows(), 1);
    }

    void createRenameMoveDelete() {
        db::Connection& c = munkamenet().fo();
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        FrmFlotta w;
        ugyfel(w, QString::fromUtf8("Ács"));
        w.CmdB_Click(0);
        fejlec(w, "Autók", QString::fromUtf8("Alfa Biztosító"));
        w.CmdB_Click(4);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(c.scalar("SELECT ID FROM D_FLOTTA WHERE NEV = 'Autók'").toInt(), 1);
        QCOMPARE(c.scalar("SELECT UGYFEL FROM D_FLOTTA").toInt(), 1);
        QCOMPARE(w.SzerkesztesiAllapot, 0);
        QCOMPARE(lista(w, 0)->textMatrix(1, 1), QString::fromUtf8("Alfa Biztosító"));
        // the client's contracts with the fleet's insurer wait outside it
        QCOMPARE(lista(w, 2)->rows(), 3);
        QCOMPARE(lista(w, 2)->textMatrix(1, 1), QStringLiteral("F-1"));
        // renamed with another insurer chosen: the insurer stays
        w.CmdB_Click(1);
        fejlec(w, "Autópark", QString::fromUtf8("Béta Biztosító"));
        w.CmdB_Click(4);
        QCOMPARE(c.scalar("SELECT NEV FROM D_FLOTTA WHERE ID = 1").toString(), QString::fromUtf8("Autópark"));
        QCOMPARE(c.scalar("SELECT BIZTOSITO FROM D_FLOTTA WHERE ID = 1").toInt(), 1);
        // a double click outside the contract edit moves nothing
        dupla(w, 2, 1);
        QCOMPARE(lista(w, 2)->rows(), 3);
        w.CmdB_Click(5);
        dupla(w, 2, 1);
        QCOMPARE(lista(w, 1)->rows(), 2);
        QCOMPARE(lista(w, 2)->rows(), 2);
        // moved in and back out: the same as before
        dupla(w, 2, 1);
        dupla(w, 1, 2);
        QCOMPARE(lista(w, 1)->rows(), 2);
        w.CmdB_Click(6);
        QCOMPARE(links(), 1);
        QCOMPARE(links(QStringLiteral("szerz = %1 AND flotta = 1").arg(k1_)), 1);
        // the attachment text of the chosen row
        lista(w, 1)->setRow(1);
        QCOMPARE(w.mezok().as<QPlainTextEdit>(QStringLiteral("TxtMegj"))->toPlainText(),
                 QString::fromUtf8("melléklet F-1"));
        // every contract moved out and saved: no link left
        w.CmdB_Click(5);
        dupla(w, 1, 1);
        w.CmdB_Click(6);
        QCOMPARE(links(), 0);
        // delete, after the question
        w.CmdB_Click(5);
        dupla(w, 2, 1);
        w.CmdB_Click(6);
        QCOMPARE(links(), 1);
        p.answer(Answer::No);
        w.CmdB_Click(2);
        QCOMPARE(test::countRows(c, "D_FLOTTA"), 1);
        w.CmdB_Click(2);
        QCOMPARE(p.lastText(), deleteFleetQuestion());
        QCOMPARE(test::countRows(c, "D_FLOTTA"), 0);
        QCOMPARE(links(), 0);
        QCOMPARE(test::countRows(c, "szerzek"), 4);
        QVERIFY(!enabled(w, 1));
    }

    void headerMessages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  " << QString::fromUtf8("Alfa Biztosító")
                                 << "Nincs megadva flotta megnevezése!";
        QTest::newRow("no insurer") << "Flotta" << QString() << QString::fromUtf8("Nincs megadva Biztosító!");
    }
    void headerMessages() {
        QFETCH(QString, name);
        QFETCH(QString, insurer);
        QFETCH(QString, message);
        test::ScriptedPrompter p;
        FrmFlotta w;
        ugyfel(w, QString::fromUtf8("Ács"));
        w.CmdB_Click(0);
        fejlec(w, name, insurer);
        w.CmdB_Click(4);
        QCOMPARE(p.lastText(), message);
        QCOMPARE(w.SzerkesztesiAllapot, 1);
        QCOMPARE(test::countRows(munkamenet().fo(), "D_FLOTTA"), 0);
    }

    // A failing statement in the middle of the contract-list save or of the delete.
    void failureLeavesTheDatabaseAsItWas() {
        db::Connection& c = munkamenet().fo();
        const int f = createFleet(c, 1, QStringLiteral("F"), 1);
        saveFleetContracts(c, f, {{k1_}, 0});
        c.setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QStringLiteral("INSERT INTO d_flotta_szerz")))
                throw db::DbError(QStringLiteral("hiba"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, saveFleetContracts(c, f, {{k2_}, 1}));
        c.setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QStringLiteral("DELETE FROM D_FLOTTA")))
                throw db::DbError(QStringLiteral("hiba"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, deleteFleet(c, f));
        c.setStatementObserver({});
        QCOMPARE(links(QStringLiteral("szerz = %1").arg(k1_)), 1);
        QCOMPARE(links(), 1);
        QCOMPARE(test::countRows(c, "D_FLOTTA"), 1);
    }

    void twoWorkstationsNumberTheirFleetsApart() {
        const QString text = test::lastConnectionText();
        int ids[2] = {};
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                ids[n] = createFleet(c, 1, QStringLiteral("W%1").arg(n), 1);
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(QSet<int>({ids[0], ids[1]}), QSet<int>({1, 2}));
    }

    // Two workstations on one fleet: this window read it before the other renamed it; the window's
    // rename is refused over the version it read and the other's name kept. No keeps the name typed
    // here in the change; Yes reads the fleets again, and as both renamed it both names are offered:
    // the one she keeps is stored by that store, the window out of its change. A rename over the
    // fleet as read again goes through unasked.
    void twoWorkstationsOnOneFleet_data() {
        QTest::addColumn<bool>("mine");
        QTest::newRow("hers kept") << true;
        QTest::newRow("the stored one kept") << false;
    }
    void twoWorkstationsOnOneFleet() {
        QFETCH(bool, mine);
        db::Connection& c = munkamenet().fo();
        const int id = createFleet(c, 1, QStringLiteral("Autók"), 1);
        test::ScriptedPrompter p;
        FrmFlotta w;
        ugyfel(w, QString::fromUtf8("Ács"));
        db::Connection masik;
        masik.open(c.connectionText());
        renameFleet(masik, id,
                    {QStringLiteral("Autópark"),
                     masik.scalar(QStringLiteral("SELECT row_version FROM D_FLOTTA WHERE ID = ?"), {id})
                         .toLongLong()},
                    QStringLiteral("Autók"));
        const auto name = [&] {
            return c.scalar(QStringLiteral("SELECT NEV FROM D_FLOTTA WHERE ID = ?"), {id}).toString();
        };
        auto* box = w.mezok().as<QLineEdit>(QString::fromUtf8("TxtNév"));
        const QStringList question{reloadKeepingEditsQuestion(QString::fromUtf8("„Autók” flotta"))};
        w.CmdB_Click(1);
        box->setText(QStringLiteral("Kocsik"));
        p.answer(Answer::No);
        w.CmdB_Click(4);
        QCOMPARE(p.texts(), question);
        QCOMPARE(name(), QString::fromUtf8("Autópark"));
        QCOMPARE(w.SzerkesztesiAllapot, 1);  // the name stays as typed
        QCOMPARE(box->text(), QStringLiteral("Kocsik"));

        QStringList choice;
        test::answerKeptValues(choice, mine);
        const auto noHandler = qScopeGuard([] { setModalHandler({}); });
        p.clear();
        p.answer(Answer::Yes);
        w.CmdB_Click(4);
        QCOMPARE(p.texts(), question);
        QCOMPARE(choice, QStringList{QString::fromUtf8("Kocsik / Autópark")});
        const QString kept = mine ? QStringLiteral("Kocsik") : QString::fromUtf8("Autópark");
        QCOMPARE(box->text(), kept);
        // what she kept is stored by that store: she is out of her change
        QCOMPARE(w.SzerkesztesiAllapot, 0);
        QCOMPARE(name(), kept);
        p.clear();
        w.CmdB_Click(1);
        box->setText(QStringLiteral("Flotta"));
        w.CmdB_Click(4);
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(name(), QStringLiteral("Flotta"));
    }

    // The fleet's contracts are stored whole, over the fleet's version the window loaded them with:
    // another workstation moved a contract in or out meanwhile, and this window's list is refused
    // with the shared question instead of undoing that; No keeps the moves made here, Yes reads the
    // list as stored with the moves made here made again over it (the other's move kept) and stores
    // both at once.
    void twoWorkstationsOnOneFleetsContracts_data() {
        QTest::addColumn<QStringList>("loaded");  // the fleet's contracts, by number
        QTest::addColumn<QStringList>("other");   // as the other workstation stores them
        QTest::addColumn<QString>("moved");       // the contract moved here, in or out
        QTest::addColumn<QStringList>("stored");  // in the end
        QTest::newRow("both take one out")
            << QStringList{"F-1", "F-2"} << QStringList{"F-2"} << "F-2" << QStringList{};
        QTest::newRow("out there, in here")
            << QStringList{"F-1"} << QStringList{} << "F-2" << QStringList{"F-2"};
        QTest::newRow("in there, out here")
            << QStringList{"F-1"} << QStringList{"F-1", "F-2"} << "F-1" << QStringList{"F-2"};
    }
    void twoWorkstationsOnOneFleetsContracts() {
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, other);
        QFETCH(QString, moved);
        QFETCH(QStringList, stored);
        db::Connection& c = munkamenet().fo();
        const QHash<QString, qint64> kulcs{{QStringLiteral("F-1"), k1_}, {QStringLiteral("F-2"), k2_}};
        const auto kulcsai = [&](const QStringList& szamok) {
            QVector<qint64> v;
            for (const QString& s : szamok) v << kulcs.value(s);
            return v;
        };
        const auto tarolt = [&] {
            QStringList s;
            for (const auto& [szam, k] : {std::pair{"F-1", k1_}, std::pair{"F-2", k2_}})
                if (links(QStringLiteral("szerz = %1").arg(k)) == 1) s << QString::fromUtf8(szam);
            return s;
        };
        const auto listaban = [&](FrmFlotta& w, int list) {
            QStringList s;
            for (int r = 1; r < lista(w, list)->rows(); ++r) s << lista(w, list)->textMatrix(r, 1);
            s.sort();
            return s;
        };
        const int id = createFleet(c, 1, QStringLiteral("Autók"), 1);
        saveFleetContracts(c, id, {kulcsai(loaded), 0});
        test::ScriptedPrompter p;
        FrmFlotta w;
        ugyfel(w, QString::fromUtf8("Ács"));
        QCOMPARE(listaban(w, 1), loaded);

        db::Connection masik;
        masik.open(c.connectionText());
        const db::Versioned<db::ResultSet> read = loadFleetContracts(masik, id);
        saveFleetContracts(masik, id, {kulcsai(other), read.version});

        w.CmdB_Click(5);
        const int honnan = loaded.contains(moved) ? 1 : 2;
        for (int r = 1; r < lista(w, honnan)->rows(); ++r)
            if (lista(w, honnan)->textMatrix(r, 1) == moved) dupla(w, honnan, r);
        const QStringList itt = listaban(w, 1);
        const QStringList question{reloadKeepingEditsQuestion(QStringLiteral("„Autók” flotta"))};
        p.answer(Answer::No);
        w.CmdB_Click(6);
        QCOMPARE(p.texts(), question);
        QCOMPARE(tarolt(), other);
        QCOMPARE(w.SzerkesztesiAllapot, 2);  // the moves made here stay
        QCOMPARE(listaban(w, 1), itt);

        p.clear();
        p.answer(Answer::Yes);
        w.CmdB_Click(6);
        QCOMPARE(p.texts(), question);
        // the list as stored with the move made here made again over it, stored by that store: the
        // window is out of its change
        QCOMPARE(listaban(w, 1), stored);
        QCOMPARE(w.SzerkesztesiAllapot, 0);
        QCOMPARE(tarolt(), stored);
        deleteFleet(c, id);
    }

  private:
    int k1_ = 0, k2_ = 0;
};

QTEST_MAIN(TestFleetGroups)
#include "tst_fleetgroups.moc"
