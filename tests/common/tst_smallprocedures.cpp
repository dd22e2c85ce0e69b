// The small shared procedures: the cheque check digit, the record searches, the zoom step, the
// window placement store and the downline listing of a multi-level structure.
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/procedures/mlmstructure.h"
#include "common/procedures/recordsearch.h"
#include "common/rules/checkdigit.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/windowplacement.h"
#include "common/widgets/zoomstep.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <stdexcept>

using namespace kelvora;

namespace {

// An image view that records what the step did with it.
class Nezet : public NagyithatoNezet {
  public:
    // The default view has an image at 100 percent and accepts sizes up to 1000, so a case changes
    // just the field it is about.
    double zoom = 100;
    bool vanKep = true;
    int maxElfogadott = 1000;
    int rajzolas = 0;
    double nagyitas() const override {
        if (!vanKep) throw std::runtime_error("no image");
        return zoom;
    }
    void setNagyitas(int szazalek) override {
        // The check comes before the assignment, so a refused size leaves zoom as it was;
        // zoomStepFailuresOnlyBeep counts on that when it expects 100 afterwards.
        if (szazalek > maxElfogadott) throw std::runtime_error("refused");
        zoom = szazalek;
    }
    void ujrarajzol() override { ++rajzolas; }
};

// Körte stands twice, in records 2 and 5, so the starting record decides which one a search finds.
// Record 3 has a null name that a text search must pass over, and ÁRPA tests case and accents
// separately.
db::ResultSet names() {
    return db::ResultSet({QStringLiteral("ID"), QStringLiteral("NEV")},
                         {{1, QStringLiteral("Alma")},
                          {2, QStringLiteral("Körte")},
                          {3, QVariant(QMetaType(QMetaType::QString))},
                          {4, QStringLiteral("ÁRPA")},
                          {5, QStringLiteral("Körte")}});
}

}  // namespace

// The test functions run once for each backend row, so state left by one run meets the next;
// init() therefore clears the session and the beep counter before each of them.
class TstSmallProcedures : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    int beeps_ = 0;

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }

    void initTestCase() {
        // QSettings takes its user folder on Unix from this variable, so it is set before a test
        // opens the settings; the placement test then writes into the temporary folder and not
        // into the user's own configuration.
        qputenv("XDG_CONFIG_HOME", (config_.path() + QStringLiteral("/config")).toUtf8());
        db::registerCoreSchema();
        registerCommon();
        invoicing::registerInvoicingRules();
        // The beep is replaced by a counter, which lets the zoom tests check for a sound without
        // playing one. The lambda holds this object's address.
        setRendszerHangjelzes([this] { ++beeps_; });
    }

    void init() {
        resetMunkamenet();
        beeps_ = 0;
    }

    // ---- check digit ----

    void checkDigit_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("check");
        // The digits are weighted from the right, the last one doubled and a two-digit product
        // reduced to its digit sum. For "18", 8 gives 16 and so 7, plus 1 makes 8, and 2 is
        // missing to the next ten.
        QTest::newRow("7992739871") << "7992739871"
                                    << "3";
        QTest::newRow("5") << "5"
                           << "9";
        QTest::newRow("18") << "18"
                            << "2";
        QTest::newRow("0") << "0"
                           << "0";
        // 9 doubled is 18, reduced to 9, and with the 1 the sum is 10: the digit must be 0 here,
        // not 10.
        QTest::newRow("sum a multiple of ten") << "19"
                                               << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("cheque identifier") << "12345678901234"
                                           << "7";
        // 5 is doubled to 10, reduced to 1, and the letter adds nothing, so 9 is missing to ten.
        QTest::newRow("letter in a plain position counts 0") << "A5"
                                                             << "9";
    }
    void checkDigit() {
        QFETCH(QString, digits);
        QFETCH(QString, check);
        QCOMPARE(EllenorzoSzamjegy(digits), check);
    }

    void checkDigitRefusesALetterInADoubledPosition() {
        // Counting from the right, the A of "12A" is in the first position and that of "A 5" in
        // the third, both doubled ones. The blank in the second position is a plain one.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, EllenorzoSzamjegy(QStringLiteral("12A")));
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, EllenorzoSzamjegy(QStringLiteral("A 5")));
    }

    // ---- record searches ----

    void recordSearches() {
        db::ResultSet empty({QStringLiteral("NEV")}, {});
        QCOMPARE(RekordKeresSzovegre(empty, QStringLiteral("x"), QStringLiteral("NEV")), -1);
        // This set has no ID column at all, yet the answer is -1 and not an error: emptiness is
        // settled before the column matters.
        QCOMPARE(RekordKeresSzamra(empty, 1, QStringLiteral("ID")), -1);

        db::ResultSet rs = names();
        // moveTo() and position() count from 0, while the searches return record numbers from 1,
        // so position 1 is record 2.
        rs.moveTo(1);  // already on the value: nothing moves
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("Körte"), QStringLiteral("NEV")), 2);
        rs.moveTo(2);  // forward from the current record: the later Körte
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("körte"), QStringLiteral("nev")), 5);
        // A failed search goes back to the first record and returns 1, the same number as a hit
        // there. It does not wrap around: ÁRPA is record 4, behind the start at 5, and the
        // repeated call finds it only because the failure moved to the top.
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("árpa"), QStringLiteral("NEV")),
                 1);  // not found after 5
        QCOMPARE(rs.position(), 0);
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("árpa"), QStringLiteral("NEV")), 4);
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("ARPA"), QStringLiteral("NEV")), 1);  // accents count
        rs.moveTo(rs.recordCount());  // after the end: searched from the first
        QCOMPARE(RekordKeresSzamra(rs, 3, QStringLiteral("ID")), 3);
        // The apostrophe must be taken as part of the text; the search simply fails and returns 1.
        QCOMPARE(RekordKeresSzovegre(rs, QStringLiteral("O'Brien"), QStringLiteral("NEV")), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, RekordKeresSzamra(rs, 1, QStringLiteral("nincs")));
    }

    // ---- zoom step ----

    void zoomStep_data() {
        QTest::addColumn<double>("before");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("beeps");
        // The sum -1 is below the lower limit, so 2 is set and a beep tells that the step was cut;
        // 498 + 5 = 503 is cut to 500 in the same way.
        QTest::newRow("4 - 5") << 4.0 << -5 << 2 << 1;
        QTest::newRow("498 + 5") << 498.0 << 5 << 500 << 1;
        QTest::newRow("100 + 5") << 100.0 << 5 << 105 << 0;
        // Rounding gives 95 whether it is done before the step (100 - 5) or after it (94.6);
        // cutting off the fraction would give 94.
        QTest::newRow("fraction rounded") << 99.6 << -5 << 95 << 0;
        // Landing exactly on the limit is a full step, so there is no beep.
        QTest::newRow("7 - 5 reaches the limit") << 7.0 << -5 << 2 << 0;
    }
    void zoomStep() {
        QFETCH(double, before);
        QFETCH(int, step);
        QFETCH(int, after);
        QFETCH(int, beeps);
        Nezet n;
        n.zoom = before;
        NagyitasLeptet(n, step);
        QCOMPARE(n.zoom, double(after));
        QCOMPARE(munkamenet().NagyitasErtek, after);
        QCOMPARE(n.rajzolas, 1);
        QCOMPARE(beeps_, beeps);
    }

    void zoomStepFailuresOnlyBeep() {
        Nezet n;
        n.vanKep = false;
        NagyitasLeptet(n, 5);
        QCOMPARE(beeps_, 1);
        QCOMPARE(n.rajzolas, 0);
        n.vanKep = true;
        n.maxElfogadott = 50;
        // Reading works this time and 105 is refused by the view, so the failure comes at the
        // second stage; the redraw must not follow it.
        NagyitasLeptet(n, 5);
        QCOMPARE(beeps_, 2);
        QCOMPARE(n.zoom, 100.0);
        QCOMPARE(n.rajzolas, 0);
    }

    // ---- window placement ----

    void placementSaveAndRestore() {
        QWidget w;
        setTag(&w, QStringLiteral("frmSzerzModosito"));
        w.setGeometry(40, 50, 300, 200);
        w.show();
        QSettings& s = userSettings();
        const auto key = [&](const char* k) { return ablakHelyzetKulcs(&w, QString::fromLatin1(k)); };
        QVERIFY(
            key("Top").startsWith(QStringLiteral("Szerződés és jutaléknyilvántartó rendszer/Window Startup/"
                                                 "frmSzerzModosito/")));
        // The test runs again for each backend row, and a Visible value left by an earlier run
        // would break the check below that none is stored.
        s.remove(QStringLiteral("Szerződés és jutaléknyilvántartó rendszer"));

        // The second argument chooses between saving (true) and restoring (false); the fifth
        // includes the visibility, which is why no Visible key appears here.
        AblakHelyzetKezel(&w, true, true, true, false, true);
        QCOMPARE(s.value(key("State")).toString(), QStringLiteral("0"));
        QCOMPARE(s.value(key("Top")).toString(), QString::number(w.geometry().top()));
        QCOMPARE(s.value(key("Left")).toString(), QString::number(w.geometry().left()));
        QCOMPARE(s.value(key("Width")).toString(), QStringLiteral("300"));
        QCOMPARE(s.value(key("Height")).toString(), QStringLiteral("200"));
        QVERIFY(!s.contains(key("Visible")));

        // minimised: only the state; position and size keep their earlier values
        w.setGeometry(10, 10, 120, 90);
        w.setWindowState(Qt::WindowMinimized);
        AblakHelyzetKezel(&w, true, true, true, true, true);
        QCOMPARE(s.value(key("State")).toString(), QStringLiteral("1"));
        QCOMPARE(s.value(key("Width")).toString(), QStringLiteral("300"));
        QCOMPARE(s.value(key("Visible")).toString(), QStringLiteral("True"));

        // restoring sets the state and the visibility, never the size
        w.setWindowState(Qt::WindowNoState);
        s.setValue(key("State"), QStringLiteral("2"));
        s.setValue(key("Visible"), QStringLiteral("False"));
        // Visibility is left out of this call, so the window stays visible although False is
        // stored; the next call includes it and hides the window.
        AblakHelyzetKezel(&w, false, true, true, false, true);
        QVERIFY(w.isMaximized());
        QVERIFY(w.isVisible());
        AblakHelyzetKezel(&w, false, true, true, true, false);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.geometry().size(), QSize(120, 90));

        // without a stored value the window keeps what it has
        QWidget other;
        other.setObjectName(QStringLiteral("uj"));
        other.show();
        AblakHelyzetKezel(&other, false, false, false, true, true);
        QVERIFY(other.isVisible());
        QVERIFY(!other.isMaximized());
    }

    // ---- multi-level structure ----

    void downline() {
        auto conn = test::openFresh();
        // closing 7, system 1: 10 -> 11 (-> 13), 10 -> 12; 20 alone; another system and closing too
        const QList<QVariantList> rows = {{7, 1, 10, 0}, {7, 1, 11, 10}, {7, 1, 13, 11}, {7, 1, 12, 10},
                                          {7, 1, 20, 0}, {7, 2, 30, 10}, {8, 1, 40, 10}};
        for (const QVariantList& r : rows)
            conn->execute(
                QStringLiteral("INSERT INTO mlm_zaras (zaras_id, mlm_rendszer, mlm_ukkod, felettes) "
                               "VALUES (?, ?, ?, ?)"),
                r);
        // The walk goes down before it goes sideways: 13, below 11, comes before 12, the sibling
        // of 11. Each code has a comma in front, and the starting code is not listed.
        QCOMPARE(MlmAlsoSzintekListaz(*conn, 10, 7, 1), QStringLiteral(",11,13,12"));
        QCOMPARE(MlmAlsoSzintekListaz(*conn, 13, 7, 1), QString());
        // 0 is the superior of the top members, so starting from it lists the whole structure of
        // this closing and system, 20 included.
        QCOMPARE(MlmAlsoSzintekListaz(*conn, 0, 7, 1), QStringLiteral(",10,11,13,12,20"));
        QCOMPARE(MlmAlsoSzintekListaz(*conn, 10, 7, 2), QStringLiteral(",30"));

        // a circle in the links ends instead of running forever
        conn->execute(
            QStringLiteral("INSERT INTO mlm_zaras (zaras_id, mlm_rendszer, mlm_ukkod, felettes) "
                           "VALUES (9, 1, 1, 2), (9, 1, 2, 1)"));
        // 1 leads to 2 and 2 back to 1; the starting code counts as visited, so only 2 is listed.
        QCOMPARE(MlmAlsoSzintekListaz(*conn, 1, 9, 1), QStringLiteral(",2"));

        // The session takes over the connection and conn is empty from here on, so the last check
        // reaches it through fo().
        munkamenet().FoKapcsolat = std::move(conn);
        QCOMPARE(MlmAlsoSzintekListaz(munkamenet().fo(), 11, 7, 1), QStringLiteral(",13"));
    }
};

// The placement test creates widgets, which need the full application object that this macro makes
// in a widgets build.
QTEST_MAIN(TstSmallProcedures)
#include "tst_smallprocedures.moc"
