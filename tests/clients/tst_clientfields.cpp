// The client editor's field table as data, and the editor built from it.

#include "clientfixture.h"
#include "clients/clienteditor.h"
#include "clients/clientfields.h"
#include "clients/clientprocedures.h"
#include "common/rules/rights.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/textroom.h"
#include "layoutcheck.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace kelvora;
using namespace kelvora::clients;

// Checks the table from ugyfelMezok() first as plain data, by its store positions and tags, and
// then against a real frmUjUgyfelModosito, whose controls are found by the key of their table
// entry. Each test starts from the session that init() opens.
class TestClientFields : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClientModules(); }
    void init() { test::ugyfelMunkamenet(); }

    void tableIsSound() {
        // The parameter count and the positions filled by code are asked for at run time, so the
        // table is held to the procedures as they stand.
        FieldTableRules rules{.storeCount = ugyfelRogzitesParameterSzam(),
                              .positionsFilledByCode = ugyfelKodbolToltottPoziciok(),
                              .tagAccepted = [](const QString& tag) {
                                  const QString code = jogKodTagbol(tag);
                                  // A tag that yields no right code passes; one that yields a code
                                  // must name a registered right.
                                  return code.isEmpty() || regisztraltJogKodok().contains(code);
                              }};
        const QStringList problems = fieldTableProblems(ugyfelMezok(), rules);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // every stored field is loaded from the column it is stored in
        for (const FieldSpec& f : ugyfelMezok())
            if (f.storePosition > 0) QVERIFY2(*f.column, f.control);
    }

    void modifyPositionsFollowTheNewClientOnes() {
        // Positions agree up to 48. The change procedure has one more at 49, so 49 moves to 50 and
        // the last, 69, to 70.
        QCOMPARE(modositasPozicio(48), 48);
        QCOMPARE(modositasPozicio(49), 50);
        QCOMPARE(modositasPozicio(ugyfelRogzitesParameterSzam()), ugyfelModositParameterSzam());
    }

    void everyFieldIsInTheWindowWithItsTagAndMirror() {
        frmUjUgyfelModosito w;
        for (const FieldSpec& f : ugyfelMezok()) {
            QWidget* c = w.mezok().control(fieldKey(f));
            QVERIFY2(c, f.control);
            QVERIFY(w.isAncestorOf(c));
            QCOMPARE(c->objectName(), QString::fromUtf8(f.control));
            QCOMPARE(tagOf(c), QString::fromUtf8(f.tag));
            // A negative mirror means that the field has no label to follow it.
            if (f.mirror >= 0) QCOMPARE(w.mezok().mirror(fieldKey(f)), labelArrayElement(&w, f.mirror));
        }
    }

    void editorShowsEveryTextInFull() {
        // Pass 0 takes the window as built, pass 1 a fresh one after CmdB_Click(0).
        for (int mod : {0, 1}) {
            frmUjUgyfelModosito w;
            giveTextsTheirRoom(&w);  // as the window registry opens it
            if (mod == 1) w.CmdB_Click(0);
            for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
                w.SSTab1->setCurrentIndex(tab);
                const QStringList clipped = test::clippedTextsWhenShown(&w);
                QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
            }
        }
    }
};

QTEST_MAIN(TestClientFields)
#include "tst_clientfields.moc"
