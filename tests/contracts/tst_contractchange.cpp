// Saving a changed contract, on both backends: every position of the change procedure lands in
// the column the opening reads back; the reading rules of the positions; each check's message for
// its bad input with nothing stored; the agents list of the modes that keep one; the required
// attachments; a fault in the middle of a save leaves nothing changed; a contract changed in the
// window under the offscreen platform is opened again as typed, with its archived version.
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowclose.h"
#include "contracts/core/contractfields.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/opening/contractopen.h"
#include "contracts/saving/contractchange.h"
#include "contracts/saving/contractchangeprocedure.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "openfixture.h"
#include "procedurerecorder.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

OpenedContract nyit(const QVariant& kulcs, qint32 archiv = 0) {
    return szerzodesMegnyit(OpeningContext::munkamenetbol(), kulcs, archiv);
}

// The whole stored row, for "nothing changed" comparisons.
QVariantList sor(db::Connection& c, int kulcs) {
    const db::ResultSet rs =
        c.query(QStringLiteral("SELECT * FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {kulcs});
    return rs.recordCount() ? rs.rows().first() : QVariantList();
}
int archivDb(db::Connection& c, int kulcs) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" = ?"),
                {kulcs})
        .toInt();
}
QVariant oszlop(db::Connection& c, int kulcs, const QString& nev) {
    const db::ResultSet rs = c.query(QStringLiteral("SELECT %1 FROM szerzek WHERE \"Szerződéssorszám\" = ?")
                                         .arg(db::Schema::quoteIdent(nev)),
                                     {kulcs});
    return rs.at(0, 0);
}
QDate datum(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.isNull()) return {};
    return legacy::parseDate(v.toString()).value_or(QDate());
}

// A valid change of contract `kulcs` (casco 501, insurer 1, policyholder 1, first agent 11).
ChangeInput alapValtozas(const QVariant& kulcs, const QString& kotvenyszam = QStringLiteral("K-777")) {
    ChangeInput be;
    ContractRecord& r = be.rekord;
    r.beallit("Keresendő", kulcs);
    r.beallit("TxtModDat", QStringLiteral("2026.03.05"));
    r.beallit("cmbFizUtem", 1);
    r.beallit("ÜK1", 11);
    r.beallit("Jut1", QStringLiteral("100"));
    r.beallit("JutF1", QStringLiteral("100"));
    r.beallit("ModozatC", 501);
    r.beallit("Kötvényszám", kotvenyszam);
    r.beallit("Kezdete", QStringLiteral("2026.02.01"));
    r.beallit("ÉvesDíj", QStringLiteral("120000"));
    r.beallit("BiztositoCB", 1);
    r.beallit("Szerződő", 1);
    r.beallit("SajátDíj", 0);
    be.modozatTipus = 22;
    be.munkaMod = 1;
    return be;
}

ChangeSettings beallitasok(int setErtek16 = 0) {
    ChangeSettings b;
    b.SetErtek16 = setErtek16;
    b.felhasznaloKod = 77;
    b.ma = QDate(2026, 3, 6);
    return b;
}

// The value the opening shows for the field of a position, as the editor would hold it.
QVariant nyitottErtek(const OpenedContract& sz, const QString& mezo) {
    if (mezo == "ModozatC") return sz.modozat;
    if (mezo == "BiztositoCB") return sz.biztosito;
    if (mezo == "Szerződő") return sz.szerzodoKod;
    if (mezo == "Biztosított") return sz.sor.at(0, QStringLiteral("BIZTOTT"));
    for (int i = 1; i <= 3; ++i) {
        const AgentSlot& h = sz.uzletkotoHelyek[i - 1];
        if (mezo == QStringLiteral("ÜK%1").arg(i)) return h.ukKod;
        if (mezo == QStringLiteral("Jut%1").arg(i)) return h.jut;
        if (mezo == QStringLiteral("JutF%1").arg(i)) return h.jutF;
    }
    return sz.rekord.ertek(mezo);
}

bool azonos(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The session's rights for changing contracts in the window.
void allowChanges() {
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("10"))},
                                                                    {QVariant(QStringLiteral("100001"))},
                                                                    {QVariant(QStringLiteral("100002"))}});
    munkamenet().SetErtek16 = 0;
}

// A change window, shown, with contract `k` chosen in its picker as a search would offer it.
std::unique_ptr<frmSzerzModosito> windowOn(int k) {
    auto w = std::make_unique<frmSzerzModosito>();
    w->show();
    auto* kk = w->v<TobboszlopKombo>("Keresendő");
    kk->setRows({{QString::number(k), k, QString(), QString(), QString()}});
    kk->setListIndex(0);
    return w;
}

}  // namespace

class TestContractChange : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        // a settings file of the run's own
        qputenv("KELVORA_SETTINGS", QFile::encodeName(settings_.path() + QStringLiteral("/Kelvora.conf")));
        test::freshDataFolder();
        test::registerContractModules();
    }
    void init() {
        k_ = test::nyitasMunkamenet();
        kulcs_ = test::taroltSzerzodes(munkamenet().fo(), QStringLiteral("K-700"));
    }

    void procedureDeclaresEveryPosition();
    void everyPositionLandsInItsColumn();
    void positionReadings();
    void loanAmountsAreStored();
    void storedKindDecides_data();
    void storedKindDecides();
    void checks_data();
    void checks();
    void ownFleetVehicleAndFleetShares();
    void listAgentsAreWrittenBeforeTheContract();
    void requiredAttachments();
    void faultMidSaveLeavesNothing_data();
    void faultMidSaveLeavesNothing();
    void changedInTheWindow();
    void changeDateShownInChangeMode();
    void aChangeStartsOnItsFirstFieldUnderTheSearch();
    void aRefusedChangeShowsItsField_data();
    void aRefusedChangeShowsItsField();
    void leavingAChange();
    void changeKeepsToTheOpenedContract();
    void archivedVersionIsOnlyLookedAt();
    void termSurvivesAChange_data();
    void termSurvivesAChange();
    void twoWorkstationsOnOneContract();
    void bothChangeOneField_data();
    void bothChangeOneField();
    void jobBetweenOpeningAndSave_data();
    void jobBetweenOpeningAndSave();

  private:
    db::Connection& c() { return munkamenet().fo(); }
    // the save of an editor that has the contract as it is stored now
    ChangeOutcome ment(ChangeInput be, int setErtek16 = 0) {
        be.rowVersion = db::readRowVersion(c(), contractRow(be.rekord.ertek("Keresendő"), QString()));
        return SzerzodesModositasRogzit(c(), be, p_, beallitasok(setErtek16));
    }
    test::NyitasKulcsok k_;
    int kulcs_ = 0;
    test::ScriptedPrompter p_;
    QTemporaryDir settings_;
};

void TestContractChange::procedureDeclaresEveryPosition() {
    QCOMPARE(db::Procedures::parameters(modositasEljarasNev()).size(), qsizetype(modositasPoziciokSzama()));
    QCOMPARE(int(modositasPoziciok().size()), modositasPoziciokSzama());
    for (int p = 1; p <= modositasPoziciokSzama(); ++p) QCOMPARE(modositasPozicio(p).pozicio, p);
    // a column lands once, from one position
    QStringList oszlopok;
    for (const ChangePosition& m : modositasPoziciok())
        if (!m.oszlop.isEmpty()) {
            QVERIFY2(!oszlopok.contains(m.oszlop), qPrintable(m.oszlop));
            oszlopok << m.oszlop;
            QVERIFY2(c().hasColumn("szerzek", m.oszlop), qPrintable(m.oszlop));
        }
}

// Every position with a column: a distinct value typed into its field is stored in its column and
// shown again by the opening in the same field.
void TestContractChange::everyPositionLandsInItsColumn() {
    ChangeInput be = alapValtozas(kulcs_);
    ContractRecord& r = be.rekord;
    const std::pair<const char*, QVariant> tipus[] = {
        {"ModozatC", 502},
        {"Ajánlatszám", "AJ-1"},
        {"EDCsekk", "CS-9"},
        {"Kezdete", "2026.02.01"},
        {"ÉvesDíj", "1234,5"},
        {"BefDíj", "5000"},
        {"BiztositoCB", 2},
        {"BiztÖsszeg", "9000000"},
        {"Szerződő", 2},
        {"Biztosított", 3},
        {"cmbFizMod", 2},
        {"cmbFizUtem", 2},
        {"ÜK1", 12},
        {"Jut1", "60"},
        {"ÜK2", 13},
        {"Jut2", "25,5"},
        {"ÜK3", 14},
        {"Jut3", "14"},
        {"Rendszám", "ABC-123"},
        {"Tartam", 2},
        {"Melléklet", "jegyzet 'idézet'"},
        {"SajátDíj", 1},
        {"DíjszKezd", "2026.04.01"},
        {"LízingAz", "LZ-1"},
        {"Alvázszám", "WVW999"},
        {"JutJog", "2026.02.15"},
        {"Lejár", "2031.01.31"},
        {"TörlésDátuma", "2027.01.01"},
        {"Kötvényszám", "K-701"},
        {"Önrész", "10"},
        {"ÖnrészFt", "50000"},
        {"Finansz", 3},
        {"FileName", "ajanlat.pdf"},
        {"txtLizingFIkezd", "2026.01.01"},
        {"txtLizingFIvege", "2029.12.31"},
        {"txtNyugtaSzam", "NY-5"},
        {"cmbTorlesOka", 3},
        {"txtSorszam", "zz123"},
        {"JutF1", "50"},
        {"JutF2", "30"},
        {"JutF3", "20"},
        {"CmbÉvford", 1},
        {"MABISZdij", "1500"},
        {"DijRendezveIg", "2026.06.30"},
        {"AktualisFizUtemSzDij", "30000"},
        {"BMbesorolas", "B10"},
        {"TxtModDat", "2026.03.05"},
        {"CmbJutTípus", 1},
        {"Chck", 1},
        {"CmbHitelCél", 4},
        {"CmbKamatPer", 1},
        {"CmbKamatTípus", 1},
        {"CmbLTPTípus", 1},
        {"CmbBiztTípus", 1},
        {"CmbValuta", 1},
        {"CmbHitelValuta", 0},
        {"txtKockVisHelye", "Budapest"},
        {"ChkJutment", 1},
        {"txtKarPerEv", "2"},
        {"txtUgyintezesiDij", "2500"},
        {"AlairasDatum", "2026.01.20"},
        {"LeadasDatum", "2026.01.21"},
        {"txtEvfordulo", "2026.02.01"},
        {"txtEBekuldes", "2026.01.22"},
        {"txtPapirErkezett", "2026.01.23"},
        {"txtFenykepErkezett", "2026.01.24"},
        {"chkSMSjut", 0},
    };
    for (const auto& [m, v] : tipus) r.beallit(QString::fromUtf8(m), v);
    c().execute("UPDATE szerzek SET \"Állapot\" = 5, ROGZDAT = ? WHERE \"Szerződéssorszám\" = ?",
                {QDate(2026, 1, 2), kulcs_});

    const ChangeOutcome e = ment(be, 1);
    QVERIFY2(!e.RogzitesHibas, qPrintable(e.uzenetek.join(" | ")));
    const OpenedContract sz = nyit(kulcs_);
    QVERIFY(sz.megtalalt);

    for (const ChangePosition& m : modositasPoziciok()) {
        if (m.oszlop.isEmpty() || m.pozicio == 65 || m.pozicio == 66) continue;  // loan amounts: below
        const QString hol = QStringLiteral("position %1 (%2 -> %3)").arg(m.pozicio).arg(m.mezo, m.oszlop);
        const QVariant tarolt = oszlop(c(), kulcs_, m.oszlop);
        if (m.pozicio == 1) {
            QVERIFY2(datum(tarolt) == QDate(2026, 3, 6), qPrintable(hol));
            continue;
        }
        if (m.pozicio == 2) {
            QVERIFY2(tarolt.toInt() == 77, qPrintable(hol));
            continue;
        }
        if (m.pozicio == 15) {
            QVERIFY2(tarolt.toInt() == 2, qPrintable(hol));  // "Féléves"
        }
        const QVariant beirt = r.ertek(m.mezo);
        switch (m.tarolas) {
            case ChangeStorage::Datum:
                QVERIFY2(datum(tarolt) == legacy::parseDate(beirt.toString()).value(), qPrintable(hol));
                break;
            case ChangeStorage::Szam:
                QVERIFY2(qFuzzyCompare(tarolt.toDouble(), legacy::valDecimalComma(beirt.toString())),
                         qPrintable(hol + " " + tarolt.toString()));
                break;
            case ChangeStorage::Egesz:
            case ChangeStorage::Kod:
                if (m.pozicio != 15) QVERIFY2(tarolt.toInt() == beirt.toInt(), qPrintable(hol));
                break;
            default:
                QVERIFY2(tarolt.toString() == beirt.toString(), qPrintable(hol));
        }
        if (m.pozicio == 53) continue;  // the validity of the change: kept for its archived version
        QVERIFY2(azonos(nyitottErtek(sz, m.mezo), beirt),
                 qPrintable(hol + ": " + nyitottErtek(sz, m.mezo).toString() + " / " + beirt.toString()));
    }
    // a contract handed over stays handed over; the old row is archived, valid from its recording
    QCOMPARE(oszlop(c(), kulcs_, "Állapot").toInt(), 5);
    QCOMPARE(archivDb(c(), kulcs_), 1);
    const QVector<ContractVersion> v = verzioLista(c(), kulcs_);
    QCOMPARE(v.size(), 1);
    QCOMPARE(v[0].szoveg, QString("%1 - 2026-01-02").arg(v[0].id));
    const OpenedContract regi = nyit(kulcs_, v[0].id);
    QCOMPARE(regi.rekord.szoveg("Kötvényszám"), QString("K-700"));
    // a second change archives the first one, valid from its modification date
    be.rekord.beallit("Kötvényszám", QStringLiteral("K-702"));
    QVERIFY(!ment(be, 1).RogzitesHibas);
    const QVector<ContractVersion> v2 = verzioLista(c(), kulcs_);
    QCOMPARE(v2.size(), 2);
    QCOMPARE(v2[0].szoveg, QString("%1 - 2026-03-05").arg(v2[0].id));
    QCOMPARE(nyit(kulcs_, v2[0].id).rekord.szoveg("Kötvényszám"), QString("K-701"));
}

void TestContractChange::positionReadings() {
    ContractRecord r = alapValtozas(kulcs_).rekord;
    ChangeContext k;
    k.munkaMod = 1;
    k.modozatTipus = 22;
    auto at = [&](int p) { return modositasErtek(p, r, k); };
    // empty optional dates are NULL, never an empty text; the fillers are fixed
    for (int p : {26, 30, 31, 32, 39, 40, 50, 71, 72, 73, 74, 75, 76}) {
        QVERIFY2(at(p).isValid() && at(p).isNull(), qPrintable(QString::number(p)));
    }
    QCOMPARE(at(29), QVariant(QString()));
    QVERIFY(!at(29).isNull());
    QCOMPARE(at(44), QVariant(QString()));
    QCOMPARE(at(55).toInt(), 0);
    QVERIFY(at(66).isNull());
    QCOMPARE(at(4), at(38));
    // amounts: empty is 0, blanks are skipped, a decimal comma is a decimal separator
    QCOMPARE(at(9).toDouble(), 0.0);
    QVERIFY(!at(9).isNull());
    r.beallit("ÉvesDíj", QStringLiteral("120 000"));
    QCOMPARE(at(8).toDouble(), 120000.0);
    r.beallit("ÉvesDíj", QStringLiteral("1 234,50"));
    QCOMPARE(at(8).toDouble(), 1234.5);
    // payment rhythm
    r.beallit("cmbFizUtem", 1);
    QCOMPARE(at(15).toInt(), 4);
    r.beallit("cmbFizUtem", 0);
    QCOMPARE(at(15).toInt(), 12);
    r.beallit("cmbFizUtem", -1);
    QVERIFY(isEmptyValue(at(15)));
    // agents: the first absent at 0, the second when empty; mode type 99 hands over none
    r.beallit("ÜK1", 0);
    QVERIFY(at(16).isNull() && at(17).isNull() && !isEmptyValue(at(16)));
    r.beallit("ÜK1", QVariant());
    QVERIFY(at(16).isNull() && at(17).isNull());
    r.beallit("ÜK2", QString());
    r.beallit("Jut2", QStringLiteral("40"));
    QVERIFY(at(18).isNull() && at(19).isNull());
    r.beallit("ÜK2", 13);
    QCOMPARE(at(18).toInt(), 13);
    QCOMPARE(at(19).toDouble(), 40.0);
    k.modozatTipus = 99;
    for (int p = 16; p <= 21; ++p) QVERIFY(isEmptyValue(at(p)));
    k.modozatTipus = 22;
    // an expiry date: its text, and the number it begins with
    r.beallit("Lejár", QStringLiteral("2015.08.05"));
    QCOMPARE(at(31).toString(), QString("2015.08.05"));
    QCOMPARE(at(65).toDouble(), 2015.08);
    // a loan contract: no dates, the amounts
    k.munkaMod = 3;
    r.beallit("Lejár", QStringLiteral("150 000"));
    r.beallit("DijRendezveIg", QStringLiteral("20000,5"));
    QVERIFY(at(31).isNull() && at(50).isNull());
    QCOMPARE(at(65).toDouble(), 150000.0);
    QCOMPARE(at(66).toString(), QString("20000,5"));
    // an archived version shown
    k.munkaMod = 12;
    r.beallit("DijRendezveIg", QStringLiteral("2026.06.30"));
    QCOMPARE(at(66).toString(), QString("2026.06.30"));
    QCOMPARE(at(64).toInt(), 12);
    // the financier: NULL when none, the other coded lists -1
    r.beallit("Finansz", -1);
    QVERIFY(at(36).isNull());
    QCOMPARE(at(42).toInt(), -1);
    // a procedure that declares fewer positions gets only its own; more get no value
    QCOMPARE(modositasParameterek(r, k, 42).size(), 42);
    const QVariantList tobb = modositasParameterek(r, k, 80);
    QCOMPARE(tobb.size(), 80);
    QVERIFY(isEmptyValue(tobb[78]));
}

// The procedure reads the contract's stored kind from the row it archives: a contract stored as a
// loan keeps its amounts in the loan columns whatever mode the change comes in, another contract
// gets the dates; a contract that is not there is named and nothing is archived.
void TestContractChange::storedKindDecides_data() {
    QTest::addColumn<QString>("contract");
    QTest::newRow("stored as a loan") << "loan";
    QTest::newRow("insurance") << "insurance";
    QTest::newRow("no such contract") << "missing";
}
void TestContractChange::storedKindDecides() {
    QFETCH(QString, contract);
    const int kulcs = contract == "loan" ? k_.hitel : contract == "insurance" ? k_.biztositas : 987654;
    QVariantList p(db::Procedures::parameters(modositasEljarasNev()).size());
    p[3] = kulcs;
    p[30] = QStringLiteral("2031.05.05");  // the expiry
    p[63] = 1;                             // changed in the insurance mode
    p[64] = 175000.0;                      // a loan's first amount
    const QVariant ltpElotte = contract == "missing" ? QVariant() : oszlop(c(), kulcs, "HITEL_LTP_OSSZEG");
    QString hiba;
    try {
        db::Procedures::call(c(), modositasEljarasNev(), p);
    } catch (const db::DbError& e) {
        hiba = e.description();
    }
    const int archivalt =
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" = ?"),
                   {kulcs})
            .toInt();
    if (contract == "missing") {
        QVERIFY2(hiba.contains(QStringLiteral("A szerződés nem található: 987654")), qPrintable(hiba));
        QCOMPARE(archivalt, 0);
        return;
    }
    QVERIFY2(hiba.isEmpty(), qPrintable(hiba));
    QCOMPARE(archivalt, 1);
    if (contract == "loan") {
        QCOMPARE(oszlop(c(), kulcs, "HITEL_LTP_OSSZEG").toDouble(), 175000.0);
        QCOMPARE(datum(oszlop(c(), kulcs, "Lejár")), QDate(2030, 1, 1));
    } else {
        QCOMPARE(datum(oszlop(c(), kulcs, "Lejár")), QDate(2031, 5, 5));
        QCOMPARE(oszlop(c(), kulcs, "HITEL_LTP_OSSZEG"), ltpElotte);
    }
}

void TestContractChange::loanAmountsAreStored() {
    const OpenedContract sz = nyit(k_.hitel);
    ChangeInput be;
    be.rekord = sz.rekord;
    be.rekord.beallit("Keresendő", k_.hitel);
    be.rekord.beallit("TxtModDat", QStringLiteral("2026.03.05"));
    be.rekord.beallit("cmbFizUtem", 3);
    be.rekord.beallit("ÜK1", 11);
    be.rekord.beallit("Jut1", QStringLiteral("100"));
    be.rekord.beallit("ModozatC", 601);
    be.rekord.beallit("BiztositoCB", 3);
    be.rekord.beallit("Szerződő", 2);
    be.rekord.beallit("Kezdete", QStringLiteral("2026.01.01"));
    be.rekord.beallit("ÉvesDíj", QStringLiteral("5000000"));
    be.rekord.beallit("Lejár", QStringLiteral("175 000"));
    be.rekord.beallit("DijRendezveIg", QStringLiteral("25000,5"));
    be.modozatTipus = 1000;
    be.munkaMod = 3;
    const ChangeOutcome e = ment(be);
    QVERIFY2(!e.RogzitesHibas, qPrintable(e.uzenetek.join(" | ")));
    QCOMPARE(oszlop(c(), k_.hitel, "HITEL_LTP_OSSZEG").toDouble(), 175000.0);
    QCOMPARE(oszlop(c(), k_.hitel, "HITEL_ELET_OSSZEG").toDouble(), 25000.5);
    // the expiry date the loan had is kept
    QCOMPARE(datum(oszlop(c(), k_.hitel, "Lejár")), QDate(2030, 1, 1));
    const OpenedContract ujra = nyit(k_.hitel);
    QCOMPARE(ujra.rekord.szoveg("Lejár"), QString("175000"));
    QCOMPARE(ujra.rekord.szoveg("DijRendezveIg"), QString("25000,5"));
}

void TestContractChange::checks_data() {
    QTest::addColumn<QString>("eset");
    QTest::addColumn<QStringList>("uzenetek");
    QTest::addColumn<bool>("stop");
    // the field the clerk finds the focus on: the first agent's when its check failed, else the
    // field of the first failing check
    QTest::addColumn<QString>("fokusz");
    QTest::newRow("all at once") << "mind"
                                 << QStringList{"Módosítás dátuma nincs megadva!",
                                                "Fizetési ütem nincs megadva!",
                                                "Nincs megadva az első üzletkötő! A rögzítés nem sikerült!",
                                                "A módozatot meg kell adni!!!",
                                                "A kötvényszám mező kitöltése kötelező!!!",
                                                "A szerződés kezdete mező kitöltése kötelező!",
                                                "Az éves díj mező kitöltése kötelező!",
                                                "A biztosító kiválasztása kötelező!",
                                                "A szerződő kiválasztása kötelező!"}
                                 << true << QString("ÜK1");
    QTest::newRow("no change date") << "modDat" << QStringList{"Módosítás dátuma nincs megadva!"} << true
                                    << QString("TxtModDat");
    QTest::newRow("no contract") << "nincsSzerzodes" << QStringList{"Szerződés nincs kiválasztva!"} << true
                                 << QString("");
    QTest::newRow("only removed agents")
        << "toroltUzletkoto" << QStringList{"Nincs megadva az első üzletkötő! A rögzítés nem sikerült!"}
        << false << QString("ÜK1");
    QTest::newRow("policy number of another contract")
        << "masKotveny" << QStringList{"A kötvényszám már szerepel az adatbázisban!!!"} << false
        << QString("Kötvényszám");
    QTest::newRow("inner policy number of another fleet")
        << "flottaJarmu" << QStringList{"A kötvényszám már szerepel az adatbázisban!!!"} << false
        << QString("Kötvényszám");
    QTest::newRow("annual premium 0")
        << "dij0" << QStringList{"Az éves díj mező kitöltése kötelező!"} << false << QString("ÉvesDíj");
    QTest::newRow("own collection without start")
        << "sajatDij" << QStringList{"Díjfizetés kezdetének megadása kötelező!"} << false
        << QString("DíjszKezd");
    QTest::newRow("fleet insurer")
        << "flottaBiztosito"
        << QStringList{"Flottába rendelt szerződés biztosítóját nem lehet megváltoztatni!"} << false
        << QString("BiztositoCB");
    QTest::newRow("fleet policyholder")
        << "flottaSzerzodo" << QStringList{"Flottába rendelt szerződés szerződőjét nem lehet megváltoztatni!"}
        << false << QString("Szerződő");
    QTest::newRow("binding 101") << "kotes101"
                                 << QStringList{"A kötési jutalék megosztásának összege maximum 100 lehet!"}
                                 << false << QString("Jut1");
    QTest::newRow("binding 80+40, agents on the page")
        << "kotes120" << QStringList{"A kötési jutalék megosztásának összege maximum 100 lehet!"} << false
        << QString("Jut1");
    QTest::newRow("maintenance 101")
        << "fenntartas101" << QStringList{"A fenntartási jutalék megosztásának összege maximum 100 lehet!"}
        << false << QString("JutF1");
    QTest::newRow("split binding 31")
        << "sms31"
        << QStringList{"A jutalékmegosztás összege (kötési jutalék) meghaladja a 30-at. Kérem javítsa!"}
        << false << QString("Jut1");
    QTest::newRow("split maintenance 31")
        << "smsF31"
        << QStringList{"A jutalékmegosztás összege (fenntartási jutalék) meghaladja a 30-at. Kérem javítsa!"}
        << false << QString("JutF1");
}

void TestContractChange::checks() {
    QFETCH(QString, eset);
    QFETCH(QStringList, uzenetek);
    QFETCH(bool, stop);
    ChangeInput be = alapValtozas(kulcs_);
    ContractRecord& r = be.rekord;
    if (eset == "mind") {
        for (const char* m : {"TxtModDat", "Kötvényszám", "Kezdete", "ÉvesDíj"}) r.beallit(m, QString());
        for (const char* m : {"cmbFizUtem", "ModozatC", "BiztositoCB"}) r.beallit(m, -1);
        r.beallit("ÜK1", QVariant());
        r.beallit("Szerződő", QVariant());
    } else if (eset == "modDat") {
        r.beallit("TxtModDat", QString());
    } else if (eset == "nincsSzerzodes") {
        // the policy number of a stored contract: with no contract chosen none counts as another
        r.beallit("Keresendő", QVariant());
        r.beallit("Kötvényszám", QStringLiteral("K-700"));
    } else if (eset == "toroltUzletkoto") {
        r.beallit("ÜK1", 0);
        AgentRow s;
        s.nev = "Szabó Éva";
        s.resz = "50";
        s.allapot = QString::fromUtf8(kAllapotTorolt);
        s.ukKod = 13;
        be.uzletkotok.sorok.append(s);
    } else if (eset == "masKotveny") {
        r.beallit("Kötvényszám", QStringLiteral("k-100"));  // letter case does not matter
    } else if (eset == "flottaJarmu") {
        c().execute("UPDATE szerzek SET flotta = 1 WHERE \"Szerződéssorszám\" = ?", {k_.biztositas});
        c().execute("UPDATE d_gepj_szerz SET b_ktvszam = 'B-1' WHERE id = 2");
        r.beallit("Kötvényszám", QStringLiteral("b-1"));
    } else if (eset == "dij0") {
        r.beallit("ÉvesDíj", QStringLiteral("0,0"));
    } else if (eset == "sajatDij") {
        r.beallit("SajátDíj", 1);
        r.beallit("DíjszKezd", QString());
    } else if (eset.startsWith("flotta")) {
        c().execute("INSERT INTO d_flotta_szerz (szerz) VALUES (?)", {kulcs_});
        if (eset == "flottaBiztosito") r.beallit("BiztositoCB", 2);
        if (eset == "flottaSzerzodo") r.beallit("Szerződő", 2);
    } else if (eset == "kotes101") {
        r.beallit("ÜK2", 12);
        r.beallit("Jut1", QStringLiteral("50,5"));
        r.beallit("Jut2", QStringLiteral("50,5"));
    } else if (eset == "kotes120") {
        r.beallit("ÜK2", 12);
        r.beallit("Jut1", QStringLiteral("80"));
        r.beallit("Jut2", QStringLiteral("40"));
    } else if (eset == "fenntartas101") {
        r.beallit("ÜK3", 12);
        r.beallit("JutF3", QStringLiteral("1"));
    } else if (eset == "sms31") {
        r.beallit("chkSMSjut", 1);
        r.beallit("JutF1", QStringLiteral("30"));
        r.beallit("Jut1", QStringLiteral("31"));
    } else if (eset == "smsF31") {
        r.beallit("chkSMSjut", 1);
        r.beallit("Jut1", QStringLiteral("30"));
        r.beallit("JutF1", QStringLiteral("31"));
    }
    const QVariantList elotte = sor(c(), kulcs_);
    test::ProcedureRecorder rec(modositasEljarasNev());
    p_.clear();
    // installation setting 16 at 1 keeps the agents on the contract's page: their sums are checked too
    const ChangeOutcome e = ment(be, eset == "kotes120" ? 1 : 0);
    QVERIFY(e.RogzitesHibas);
    QCOMPARE(e.uzenetek, uzenetek);
    QCOMPARE(p_.texts(), uzenetek);
    QCOMPARE(p_.requests().first().icon == Icon::Critical, stop);
    QCOMPARE(p_.requests().first().title, stop ? QString("Szerződés módosítás") : programTitle());
    QTEST(e.fokusz, "fokusz");
    // nothing stored
    QVERIFY(rec.calls().isEmpty());
    QCOMPARE(sor(c(), kulcs_), elotte);
    QCOMPARE(archivDb(c(), kulcs_), 0);
}

void TestContractChange::ownFleetVehicleAndFleetShares() {
    // a vehicle of the contract itself carrying its own policy number is no other contract's
    c().execute("UPDATE szerzek SET flotta = 1 WHERE \"Szerződéssorszám\" = ?", {kulcs_});
    c().execute("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, edij, b_ktvszam) VALUES (9, ?, 3, 0, 'K-777')",
                {kulcs_});
    ChangeInput be = alapValtozas(kulcs_);
    be.rekord.beallit("Chck", 1);
    QVERIFY(!ment(be).RogzitesHibas);
    // the shares: exactly 100 passes; 101 fails, also where installation setting 16 is 1; an agent
    // slot that is empty does not count its share
    be.rekord.beallit("Jut2", QStringLiteral("50"));
    QVERIFY(!ment(be).RogzitesHibas);
    be.rekord.beallit("ÜK2", 12);
    QVERIFY(ment(be).RogzitesHibas);
    QVERIFY(ment(be, 1).RogzitesHibas);
    be.rekord.beallit("chkSMSjut", 1);
    be.rekord.beallit("Jut1", QStringLiteral("15"));
    be.rekord.beallit("Jut2", QStringLiteral("15"));
    be.rekord.beallit("JutF1", QStringLiteral("30"));
    QVERIFY(!ment(be).RogzitesHibas);
}

void TestContractChange::listAgentsAreWrittenBeforeTheContract() {
    const int k = k_.csoportos;
    ChangeInput be = alapValtozas(k, QStringLiteral("CS-200"));
    be.rekord.beallit("ModozatC", 503);
    be.rekord.beallit("ÜK1", QVariant());
    be.rekord.beallit("Szerződő", 3);
    be.modozatTipus = 99;
    // no agent row: no agent statement, the slots keep their agents
    {
        test::ProcedureRecorder uk("D_SzerzUzkotRogzit");
        be.rekord.beallit("ÜK1", 12);
        const ChangeOutcome e = ment(be);
        QVERIFY2(!e.RogzitesHibas, qPrintable(e.uzenetek.join(" | ")));
        QVERIFY(uk.calls().isEmpty());
        QCOMPARE(oszlop(c(), k, "UZKOTO1").toInt(), 12);
    }
    be.rekord.beallit("ÜK1", QVariant());
    OpenedContract sz = nyit(k);
    QVERIFY(sz.uzletkotoRacs);
    be.uzletkotok = sz.uzletkotoLista;  // 13 and 14 live (99 is no agent of the register)
    QVERIFY(!be.uzletkotok.modosit("Szabó Éva", 13, "40", {}).has_value());
    QVERIFY(!be.uzletkotok.eltavolit("Tóth Tibor", 14, false).has_value());
    QVERIFY(!be.uzletkotok.hozzaad("Nagy Béla", 12, "20,5").has_value());
    QStringList sorrend;
    c().setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.contains("d_szerzuzkot", Qt::CaseInsensitive)) sorrend << sql.section(' ', 0, 0);
        // the claim of the version opened comes before all of them
        if (sql.startsWith("UPDATE szerzek SET " + db::rowVersionBump() + " WHERE"))
            sorrend << "claim";
        else if (sql.startsWith("UPDATE szerzek SET"))
            sorrend << "contract";
    });
    test::ProcedureRecorder uk("D_SzerzUzkotRogzit");
    const ChangeOutcome e = ment(be);
    c().setStatementObserver({});
    QVERIFY2(!e.RogzitesHibas, qPrintable(e.uzenetek.join(" | ")));
    QCOMPARE(sorrend, (QStringList{"claim", "UPDATE", "DELETE", "INSERT", "contract"}));
    QCOMPARE(uk.calls().size(), 1);
    QCOMPARE(uk.lastCall().value(1).toString(), QString("12"));
    QCOMPARE(uk.lastCall().value(2).toDouble(), 20.5);
    QCOMPARE(uk.lastCall().value(3).toInt(), 1);
    const db::ResultSet rs = c().query(
        "SELECT UkKod, UkResz, Allapot FROM d_szerzuzkot WHERE SzerzID = ? AND Allapot > 0 ORDER BY UkKod",
        {k});
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.at(0, 0).toInt(), 12);
    QCOMPARE(rs.at(0, 1).toDouble(), 20.5);
    QCOMPARE(rs.at(1, 0).toInt(), 13);
    QCOMPARE(rs.at(1, 1).toDouble(), 40.0);
    QCOMPARE(rs.at(2, 0).toInt(), 99);
    // the slots are the list's now
    for (const char* o : {"UZKOTO1", "JUTSZAZ1", "UZKOTO2", "JUTSZAZ2", "UZKOTO3", "JUTSZAZ3"})
        QVERIFY2(oszlop(c(), k, o).isNull(), o);
}

void TestContractChange::requiredAttachments() {
    c().execute("DELETE FROM D_Set WHERE ID = 5");
    c().execute("INSERT INTO D_Set (ID, Ertek) VALUES (5, '1')");
    c().execute(
        "INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) VALUES (?, 1, 1), (?, 2, 1)",
        {kulcs_, kulcs_});
    ChangeInput be = alapValtozas(kulcs_);
    be.mellekletek = {
        {"Ajánlat", 1, 1, "1", true}, {"Forgalmi", 0, 2, "", false}, {"Fénykép's", 0, 3, "A", true}};
    QVERIFY(!ment(be).RogzitesHibas);
    const db::ResultSet rs = c().query(
        "SELECT MellekletID, Allapot FROM D_SzerzMellekletek WHERE Azonosito = ? ORDER BY MellekletID",
        {kulcs_});
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.at(0, 0).toInt(), 1);
    QCOMPARE(rs.at(1, 0).toInt(), 3);
    QCOMPARE(rs.at(1, 1).toInt(), 1);
    QCOMPARE(oszlop(c(), kulcs_, "melleklet_old").toString(), QString("; Ajánlat; Fénykép's"));
    // every attachment unticked: the rows go, the list text is empty
    for (AttachmentRow& s : be.mellekletek) s.allapot.clear();
    QVERIFY(!ment(be).RogzitesHibas);
    QCOMPARE(c().scalar("SELECT COUNT(*) FROM D_SzerzMellekletek WHERE Azonosito = ?", {kulcs_}).toInt(), 0);
    QCOMPARE(oszlop(c(), kulcs_, "melleklet_old").toString(), QString());
    // no checklist rows, or the checklist off: nothing is touched
    c().execute("INSERT INTO D_SzerzMellekletek (Azonosito, MellekletID, Allapot) VALUES (?, 1, 1)",
                {kulcs_});
    be.mellekletek.clear();
    QVERIFY(!ment(be).RogzitesHibas);
    be.mellekletek = {{"Ajánlat", 1, 1, "", false}};
    c().execute("UPDATE D_Set SET Ertek = '0' WHERE ID = 5");
    QVERIFY(!ment(be).RogzitesHibas);
    QCOMPARE(c().scalar("SELECT COUNT(*) FROM D_SzerzMellekletek WHERE Azonosito = ?", {kulcs_}).toInt(), 1);
}

void TestContractChange::faultMidSaveLeavesNothing_data() {
    QTest::addColumn<QString>("hol");
    QTest::newRow("contract row") << "UPDATE szerzek SET UtModDat";
    QTest::newRow("attachments") << "INSERT INTO D_SzerzMellekletek";
    QTest::newRow("archive") << "INSERT INTO d_szerzek_archiv";
    QTest::newRow("bad date") << "";
    QTest::newRow("text too long") << "-";
}

void TestContractChange::faultMidSaveLeavesNothing() {
    QFETCH(QString, hol);
    const int k = k_.csoportos;
    c().execute("DELETE FROM D_Set WHERE ID = 5");
    c().execute("INSERT INTO D_Set (ID, Ertek) VALUES (5, '1')");
    ChangeInput be = alapValtozas(k, QStringLiteral("CS-201"));
    be.rekord.beallit("ModozatC", 503);
    be.rekord.beallit("Szerződő", 3);
    be.modozatTipus = 99;
    be.uzletkotok = nyit(k).uzletkotoLista;
    QVERIFY(!be.uzletkotok.eltavolit("Tóth Tibor", 14, false).has_value());
    QVERIFY(!be.uzletkotok.hozzaad("Nagy Béla", 12, "20").has_value());
    be.mellekletek = {{"Ajánlat", 1, 1, "A", true}};
    if (hol.isEmpty()) be.rekord.beallit("txtEBekuldes", QStringLiteral("2026.02.30"));
    if (hol == "-") be.rekord.beallit("Alvázszám", QString(51, QLatin1Char('V')));
    const QVariantList elotte = sor(c(), k);
    const db::ResultSet ukElotte =
        c().query("SELECT * FROM d_szerzuzkot WHERE SzerzID = ? ORDER BY Sorszam", {k});
    if (hol.size() > 1)
        c().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(hol)) throw db::DbError(QStringLiteral("A kapcsolat megszakadt."));
        });
    p_.clear();
    const ChangeOutcome e = ment(be);
    c().setStatementObserver({});
    QVERIFY(e.RogzitesHibas);
    QCOMPARE(p_.requests().size(), 1);
    QCOMPARE(p_.requests().first().icon, Icon::Warning);
    QCOMPARE(p_.requests().first().title, QString("Szerződés módosítás"));
    const QString uzenet = hol.isEmpty() ? QString("Nem jó dátumot adott meg: 2026.02.30")
                           : hol == "-"  ? tooLongFieldText(*fieldSpec("Alvázszám"), 50)
                                         : QString("A kapcsolat megszakadt.");
    QCOMPARE(p_.lastText(), uzenet);
    QCOMPARE(sor(c(), k), elotte);
    QCOMPARE(archivDb(c(), k), 0);
    QCOMPARE(c().query("SELECT * FROM d_szerzuzkot WHERE SzerzID = ? ORDER BY Sorszam", {k}).rows(),
             ukElotte.rows());
    QCOMPARE(c().scalar("SELECT COUNT(*) FROM D_SzerzMellekletek WHERE Azonosito = ?", {k}).toInt(), 0);
    QVERIFY(!c().inTransaction());
}

void TestContractChange::changedInTheWindow() {
    allowChanges();
    const int k = k_.idegen;
    auto w = windowOn(k);
    QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QString("ID-500"));
    QCOMPARE(w->allapot.ModozatTipus, 32);
    w->Cmm_Click(1);
    // entering the change refills the insurer and mode lists: the contract's own stay chosen
    QCOMPARE(w->v<QComboBox>("ModozatC")->currentData().toInt(), 502);
    QCOMPARE(w->allapot.ModozatTipus, 32);
    auto gepel = [&](const char* mezo, const QString& s) {
        auto* e = w->v<QLineEdit>(QString::fromUtf8(mezo));
        QVERIFY2(e, mezo);
        e->clear();
        QTest::keyClicks(e, s);
    };
    gepel("Kötvényszám", "ID-501");
    gepel("Kezdete", "2026.03.01");
    gepel("ÉvesDíj", "1234,5");
    gepel("TxtModDat", "2026.03.05");
    gepel("Rendszám", "QWE-321");
    gepel("Jut1", "80");
    w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    auto* gomb = w->vezerlo("Rögzítés");
    QVERIFY(gomb->isEnabled());
    p_.clear();
    QTest::mouseClick(gomb, Qt::LeftButton);
    // the save button runs the change save: nothing to tell, the contract stored
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    QCOMPARE(c().scalar("SELECT KTVSZAM FROM szerzek WHERE \"Szerződéssorszám\" = ?", {k}).toString(),
             QString("ID-501"));
    // opened again: as typed, with the version before the change
    w = windowOn(k);
    QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QString("ID-501"));
    QCOMPARE(w->v<QLineEdit>("Kezdete")->text(), QString("2026.03.01"));
    QCOMPARE(w->v<QLineEdit>("ÉvesDíj")->text(), QString("1234,5"));
    QCOMPARE(w->v<QLineEdit>("Rendszám")->text(), QString("QWE-321"));
    QCOMPARE(w->v<QLineEdit>("Jut1")->text(), QString("80"));
    QCOMPARE(w->v<QComboBox>("cmbFizUtem")->currentIndex(), 1);
    QCOMPARE(w->v<QComboBox>("ModozatC")->currentData().toInt(), 502);
    const QVector<ContractVersion> v = verzioLista(c(), k);
    QCOMPARE(v.size(), 1);
    QCOMPARE(nyit(k, v[0].id).rekord.szoveg("Kötvényszám"), QString("ID-500"));
}

void TestContractChange::changeDateShownInChangeMode() {
    allowChanges();
    const int k = k_.idegen;
    auto w = windowOn(k);
    auto* datum = w->v<QLineEdit>("TxtModDat");
    QVERIFY(!datum->isVisible());
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    // the change shows its date with its caption, and the field offers today when entered
    QVERIFY(datum->isVisible());
    QVERIFY(datum->isEnabled());
    QVERIFY(w->cimke("Label16")->isVisible());
    datum->clear();
    QFocusEvent be(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(datum, &be);
    QCOMPARE(datum->text(), QDate::currentDate().toString("yyyy.MM.dd"));
    w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    w->v<QLineEdit>("Kötvényszám")->setText("ID-502");
    w->v<QLineEdit>("Kezdete")->setText("2026.03.01");
    w->v<QLineEdit>("ÉvesDíj")->setText("120000");
    p_.clear();
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    QCOMPARE(c().scalar("SELECT KTVSZAM FROM szerzek WHERE \"Szerződéssorszám\" = ?", {k}).toString(),
             QString("ID-502"));
    // back at rest the field is hidden again, and a new contract never shows it
    QVERIFY(!datum->isVisible());
    QTest::mouseClick(w->vezerlo("Cmm(0)"), Qt::LeftButton);
    QVERIFY(!datum->isVisible());
}

// "Módosít" in a window scrolled down to its lower tabs: the change starts on the contract's first
// field, and the search row the contract was found by stays shown above it, in view.
void TestContractChange::aChangeStartsOnItsFirstFieldUnderTheSearch() {
    allowChanges();
    auto w = windowOn(k_.idegen);
    w->resize(1000, 500);
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* area = w->findChild<QScrollArea*>(QStringLiteral("gorgeto"));
    QVERIFY(area);
    QApplication::processEvents();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QVERIFY(area->verticalScrollBar()->value() > 0);
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(w->allapot.mod(), 1);
    const auto inView = [](QWidget* c) { return c->visibleRegion().boundingRect().size() == c->size(); };
    QWidget* first = w->vezerlo("BiztositoCB");
    QCOMPARE(w->focusWidget(), first);
    QVERIFY(inView(first));
    QWidget* search = w->findChild<QWidget*>(QStringLiteral("Frame3"));
    QVERIFY(search && search->isVisible());
    QVERIFY(inView(search));
    QVERIFY(!w->v<TobboszlopKombo>("Keresendő")->isEnabled());  // it waits until the change ends
}

void TestContractChange::aRefusedChangeShowsItsField_data() {
    QTest::addColumn<QString>("mezo");
    QTest::addColumn<QString>("uzenet");
    QTest::newRow("change date") << "TxtModDat"
                                 << "Módosítás dátuma nincs megadva!";
    QTest::newRow("policy number") << "Kötvényszám"
                                   << "A kötvényszám mező kitöltése kötelező!!!";
    QTest::newRow("start") << "Kezdete"
                           << "A szerződés kezdete mező kitöltése kötelező!";
    QTest::newRow("annual premium") << "ÉvesDíj"
                                    << "Az éves díj mező kitöltése kötelező!";
    QTest::newRow("payment frequency") << "cmbFizUtem"
                                       << "Fizetési ütem nincs megadva!";
}

// A change the checks refuse, saved from the window scrolled away from the field: the message
// names the field, and the clerk finds the focus on it, in view.
void TestContractChange::aRefusedChangeShowsItsField() {
    QFETCH(QString, mezo);
    QFETCH(QString, uzenet);
    allowChanges();
    auto w = windowOn(k_.idegen);
    w->resize(900, 360);  // smaller than its content: the window scrolls
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    // a change the checks let through, but for the field of the row
    w->v<QLineEdit>("TxtModDat")->setText(QStringLiteral("2026.03.05"));
    w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    w->v<QLineEdit>("Kötvényszám")->setText(QStringLiteral("ID-502"));
    w->v<QLineEdit>("Kezdete")->setText(QStringLiteral("2026.03.01"));
    w->v<QLineEdit>("ÉvesDíj")->setText(QStringLiteral("120000"));
    QWidget* field = w->vezerlo(mezo);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setCurrentIndex(-1);
    else
        w->v<QLineEdit>(mezo)->clear();
    w->v<QLineEdit>("Kötvényszám")->setFocus();
    // scrolled to the end of the window's content, or to its start when the field stands at the end
    auto* area = w->findChild<QScrollArea*>(QStringLiteral("gorgeto"));
    QVERIFY(area && area->verticalScrollBar()->maximum() > 0);
    QApplication::processEvents();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    if (field->visibleRegion().boundingRect().size() == field->size()) {
        area->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
    }
    QVERIFY(field->visibleRegion().boundingRect().size() != field->size());
    p_.clear();
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(p_.texts(), QStringList{uzenet});
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused && (focused == field || field->isAncestorOf(focused)),
             qPrintable(focused ? focused->objectName() : QStringLiteral("nothing")));
    QCOMPARE(field->visibleRegion().boundingRect().size(), field->size());
    QCOMPARE(w->allapot.mod(), 1);  // still in the change
}

void TestContractChange::leavingAChange() {
    allowChanges();
    const int k = k_.idegen;
    c().execute("UPDATE szerzek SET EDIJ = 120000 WHERE \"Szerződéssorszám\" = ?", {k});
    auto w = windowOn(k);
    auto* dij = w->v<QLineEdit>("ÉvesDíj");
    const QString tarolt = dij->text();
    QVERIFY(!tarolt.isEmpty());
    auto* kilep = w->vezerlo("Kilép");
    // a change without edits is left without a word
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    p_.clear();
    QTest::mouseClick(kilep, Qt::LeftButton);
    QCOMPARE(p_.texts(), QStringList());
    QCOMPARE(w->allapot.mod(), 0);
    // an edit not stored: No keeps the change on screen, Yes leaves it and shows what is stored
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    dij->clear();
    QTest::keyClicks(dij, "132000");
    p_.clear();
    p_.answer(Answer::No);
    QTest::mouseClick(kilep, Qt::LeftButton);
    QCOMPARE(p_.texts(), QStringList{frmSzerzModosito::rogzitetlenKerdes()});
    QCOMPARE(w->allapot.mod(), 1);
    QCOMPARE(dij->text(), QString("132000"));
    p_.clear();
    p_.answer(Answer::Yes);
    QTest::mouseClick(kilep, Qt::LeftButton);
    QCOMPARE(p_.texts(), QStringList{frmSzerzModosito::rogzitetlenKerdes()});
    QCOMPARE(w->allapot.mod(), 0);
    QCOMPARE(dij->text(), tarolt);
    QCOMPARE(c().scalar("SELECT EDIJ FROM szerzek WHERE \"Szerződéssorszám\" = ?", {k}).toDouble(), 120000.0);
    // closing the window with a new contract half typed asks too
    QTest::mouseClick(w->vezerlo("Cmm(0)"), Qt::LeftButton);
    QTest::keyClicks(w->v<QLineEdit>("Kötvényszám"), "UJ-1");
    p_.clear();
    p_.answer(Answer::No);
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(p_.texts(), QStringList{elvetesKerdes()});
    p_.answer(Answer::Yes);
    QVERIFY(w->close());
}

// A search that found nothing after the contract was opened leaves the picker holding its text:
// the change, its checks, its leaving and its save still belong to the opened contract, which never
// duplicates its own policy number.
void TestContractChange::changeKeepsToTheOpenedContract() {
    allowChanges();
    const int k = k_.idegen;
    c().execute("UPDATE szerzek SET EDIJ = 120000, FIZUTEM = 1, KEZDET = ? WHERE \"Szerződéssorszám\" = ?",
                {QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    auto* kk = w->v<TobboszlopKombo>("Keresendő");
    QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QString("ID-500"));
    // a new search that finds nothing: the picker is emptied, the window keeps the opened contract
    kk->lineEdit()->setText("NINCS-1");
    QTest::keyClick(kk->lineEdit(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(kk->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(kk->listCount(), 0);
    QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QString("ID-500"));
    auto* dij = w->v<QLineEdit>("ÉvesDíj");
    auto* kilep = w->vezerlo("Kilép");
    const auto valtoztat = [&] {
        QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
        QCOMPARE(w->allapot.mod(), 1);
        dij->clear();
        QTest::keyClicks(dij, "132000");
    };
    // leaving asks about the edit alone: No keeps it, Yes shows the stored contract again
    valtoztat();
    for (const Answer a : {Answer::No, Answer::Yes}) {
        p_.clear();
        p_.answer(a);
        QTest::mouseClick(kilep, Qt::LeftButton);
        QCOMPARE(p_.texts(), QStringList{frmSzerzModosito::rogzitetlenKerdes()});
    }
    QCOMPARE(w->allapot.mod(), 0);
    QCOMPARE(w->allapot.szerzodesKulcs.toInt(), k);
    QCOMPARE(w->v<QLineEdit>("Kötvényszám")->text(), QString("ID-500"));
    QCOMPARE(legacy::valDecimalComma(dij->text()), 120000.0);
    // the save checks the number against the other contracts and stores the opened one
    valtoztat();
    w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
    p_.clear();
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    QCOMPARE(w->allapot.mod(), 0);
    QCOMPARE(oszlop(c(), k, "EDIJ").toDouble(), 132000.0);
    QCOMPARE(oszlop(c(), k, "KTVSZAM").toString(), QString("ID-500"));
    QCOMPARE(archivDb(c(), k), 1);
    QCOMPARE(legacy::valDecimalComma(dij->text()), 132000.0);
}

// A change that keeps the earlier version lists it at once; the version chosen there is shown only to
// be looked at: the save is disabled, and the save itself refuses it, so the stored premium stays
// 150000 and no further version is made; a change started from it starts from the stored contract.
void TestContractChange::archivedVersionIsOnlyLookedAt() {
    allowChanges();
    const int k = k_.idegen;
    c().execute("UPDATE szerzek SET EDIJ = 120000, FIZUTEM = 1, KEZDET = ? WHERE \"Szerződéssorszám\" = ?",
                {QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    auto* dij = w->v<QLineEdit>("ÉvesDíj");
    const QString regi = dij->text();
    auto* verziok = w->v<QComboBox>("CmbPrev");
    QCOMPARE(verziok->count(), 1);
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    dij->setText("150000");
    w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
    w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    p_.clear();
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    auto edij = [&] {
        return c().scalar("SELECT EDIJ FROM szerzek WHERE \"Szerződéssorszám\" = ?", {k}).toDouble();
    };
    QCOMPARE(edij(), 150000.0);
    QCOMPARE(archivDb(c(), k), 1);
    const QString uj = dij->text();
    // the version the save kept is listed without opening the contract again
    QCOMPARE(verziok->count(), 2);
    QCOMPARE(verziok->currentIndex(), 0);
    verziok->setCurrentIndex(1);
    QCOMPARE(w->allapot.mod(), mod::Archiv);
    QCOMPARE(dij->text(), regi);
    QVERIFY(!w->vezerlo("Rögzítés")->isEnabled());
    // the save run anyway refuses, and stores nothing
    p_.clear();
    w->Rögzítés_Click();
    QCOMPARE(p_.texts(), QStringList{archivedVersionNotStoredText()});
    QCOMPARE(edij(), 150000.0);
    QCOMPARE(archivDb(c(), k), 1);
    QCOMPARE(w->allapot.mod(), mod::Archiv);
    // the save without a window refuses the archived version's values the same way
    ChangeInput be = alapValtozas(k, QStringLiteral("ID-500"));
    be.munkaMod = mod::Archiv;
    const QVariantList elotte = sor(c(), k);
    p_.clear();
    QVERIFY(ment(be).RogzitesHibas);
    QCOMPARE(p_.texts(), QStringList{archivedVersionNotStoredText()});
    QCOMPARE(sor(c(), k), elotte);
    QCOMPARE(archivDb(c(), k), 1);
    // a change asked for while the version is shown starts from the stored contract
    w->Cmm_Click(1);
    QCOMPARE(w->allapot.mod(), 1);
    QCOMPARE(dij->text(), uj);
    QCOMPARE(verziok->currentIndex(), 0);
}

void TestContractChange::termSurvivesAChange_data() {
    QTest::addColumn<QString>("contract");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("shown");
    // a mode's commission year (item data 2 shows "3"), the entry "1" added to them (item data 0),
    // and a loan's year out of "1" to "40"
    QTest::newRow("mode year") << "casco" << 2 << "3";
    QTest::newRow("one year") << "casco" << 0 << "1";
    QTest::newRow("loan") << "loan" << 12 << "12";
}

// A change of the premium alone keeps the term the contract was opened with, through the refill of
// the insurer, mode and term lists that the change starts with.
void TestContractChange::termSurvivesAChange() {
    QFETCH(QString, contract);
    QFETCH(int, term);
    QFETCH(QString, shown);
    allowChanges();
    const int k = contract == "loan" ? k_.hitel : k_.biztositas;
    c().execute(
        "UPDATE szerzek SET TARTAM = ?, KEZDET = ?, \"Díjfizetéskezdete\" = ? WHERE "
        "\"Szerződéssorszám\" = ?",
        {term, QDate(2026, 2, 1), QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    auto* tartam = w->v<QComboBox>("Tartam");
    QCOMPARE(tartam->currentText(), shown);
    const QVariantList elotte = sor(c(), k);
    QTest::mouseClick(w->vezerlo("Cmm(1)"), Qt::LeftButton);
    QCOMPARE(w->allapot.mod(), contract == "loan" ? int(mod::Hitel) : int(mod::Biztositas));
    QCOMPARE(tartam->currentText(), shown);
    auto* dij = w->v<QLineEdit>("ÉvesDíj");
    dij->clear();
    QTest::keyClicks(dij, "140000");
    w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
    p_.clear();
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    QVERIFY(sor(c(), k) != elotte);
    QCOMPARE(oszlop(c(), k, "TARTAM").isNull(), false);
    QCOMPARE(oszlop(c(), k, "TARTAM").toInt(), term);
    // and the contract opened again shows it
    w = windowOn(k);
    QCOMPARE(w->v<QComboBox>("Tartam")->currentText(), shown);
}

namespace {

// The other workstation opened the contract too and stores a change of one field over what it read.
void otherWorkstationStores(db::Connection& setup, frmSzerzModosito& w, int k, const QString& field,
                            const QVariant& value, test::ScriptedPrompter& p) {
    db::Connection masik;
    masik.open(setup.connectionText());
    ChangeInput be;
    be.rekord = w.rekord();
    be.rekord.beallit("Keresendő", k);
    be.rekord.beallit("TxtModDat", QStringLiteral("2026.03.05"));
    be.rekord.beallit("cmbFizUtem", 1);
    be.rekord.beallit(field, value);
    be.modozatTipus = w.allapot.ModozatTipus;
    be.munkaMod = 1;
    const db::VersionedRow sor = contractRow(k, QString());
    be.rowVersion = db::readRowVersion(masik, sor);
    be.alap = db::readLoadedValues(masik, sor, modositasMezoOszlopok());
    const ChangeOutcome tarolt = SzerzodesModositasRogzit(masik, be, p, beallitasok());
    QVERIFY2(!tarolt.RogzitesHibas, qPrintable(tarolt.uzenetek.join(" | ")));
}

// The modal dialogs the window shows, answered by `choose` (none expected when it is empty).
struct ChoiceDialogs {
    explicit ChoiceDialogs(std::function<void(KeptValuesDialog&)> choose) {
        setModalHandler([this, choose](QDialog& d) {
            auto* k = dynamic_cast<KeptValuesDialog*>(&d);
            QVERIFY2(k && choose, "an unexpected dialog");
            ++shown;
            choose(*k);
            k->accept();
        });
    }
    ~ChoiceDialogs() { setModalHandler(nullptr); }
    int shown = 0;
};

}  // namespace

// Two clerks change different fields of one contract: the window opened it before another
// workstation raised the premium; the window's save of the plate number is refused over the
// version it opened (the premium is a field it stores), and the premium and its archive stay as
// the other workstation left them. No keeps the change as typed; Yes reads the contract again,
// keeps the typed plate number over it, no choice asked, and stores both changes; the next change
// stores over its own.
void TestContractChange::twoWorkstationsOnOneContract() {
    allowChanges();
    const int k = k_.idegen;
    c().execute(
        "UPDATE szerzek SET EDIJ = 120000, KEZDET = ?, RENDSZAM = 'ABC-123' WHERE "
        "\"Szerződéssorszám\" = ?",
        {QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    auto modosit = [&] {
        w->Cmm_Click(1);
        w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
        w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    };
    modosit();
    otherWorkstationStores(c(), *w, k, "ÉvesDíj", QStringLiteral("140000"), p_);
    QCOMPARE(archivDb(c(), k), 1);

    // this window, opened before, changes the plate number
    auto* rendszam = w->v<QLineEdit>("Rendszám");
    rendszam->clear();
    QTest::keyClicks(rendszam, "NEW-111");
    auto* gomb = w->vezerlo("Rögzítés");
    ChoiceDialogs none({});
    p_.clear();
    p_.answer(Answer::No);
    QTest::mouseClick(gomb, Qt::LeftButton);
    QCOMPARE(p_.texts().join(" | "),
             reloadKeepingEditsQuestion(QString::fromUtf8("„ID-500” kötvényszámú szerződés")));
    QCOMPARE(oszlop(c(), k, "EDIJ").toDouble(), 140000.0);
    QCOMPARE(oszlop(c(), k, "RENDSZAM").toString(), QString("ABC-123"));
    QCOMPARE(archivDb(c(), k), 1);
    // No: the window keeps the change as typed
    QCOMPARE(w->allapot.mod(), int(mod::Biztositas));
    QCOMPARE(rendszam->text(), QString("NEW-111"));

    // Yes: the contract as the other workstation left it, with the typed plate kept over it, stored
    p_.clear();
    p_.answer(Answer::Yes);
    QTest::mouseClick(gomb, Qt::LeftButton);
    QCOMPARE(p_.texts().size(), 1);
    QCOMPARE(none.shown, 0);
    QCOMPARE(w->allapot.mod(), int(mod::Nyugalom));
    QCOMPARE(legacy::valDecimalComma(w->v<QLineEdit>("ÉvesDíj")->text()), 140000.0);
    QCOMPARE(rendszam->text(), QString("NEW-111"));
    QCOMPARE(oszlop(c(), k, "RENDSZAM").toString(), QString("NEW-111"));
    QCOMPARE(oszlop(c(), k, "EDIJ").toDouble(), 140000.0);

    // the next change stores over its own
    p_.clear();
    modosit();
    rendszam->clear();
    QTest::keyClicks(rendszam, "NEW-222");
    QTest::mouseClick(gomb, Qt::LeftButton);
    QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
    QCOMPARE(oszlop(c(), k, "RENDSZAM").toString(), QString("NEW-222"));
    QCOMPARE(oszlop(c(), k, "EDIJ").toDouble(), 140000.0);
    QCOMPARE(archivDb(c(), k), 3);
}

void TestContractChange::bothChangeOneField_data() {
    QTest::addColumn<bool>("mine");
    QTest::newRow("her value") << true;
    QTest::newRow("the stored value") << false;
}

// Both change the premium (she the plate number too): read again, the dialog shows the premium
// alone, with her value and the stored one; what she ticks is shown and stored at once, and her
// plate number goes with it.
void TestContractChange::bothChangeOneField() {
    QFETCH(bool, mine);
    allowChanges();
    const int k = k_.idegen;
    c().execute(
        "UPDATE szerzek SET EDIJ = 120000, KEZDET = ?, RENDSZAM = 'ABC-123' WHERE "
        "\"Szerződéssorszám\" = ?",
        {QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    w->Cmm_Click(1);
    w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
    w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
    otherWorkstationStores(c(), *w, k, "ÉvesDíj", QStringLiteral("140000"), p_);
    auto* dij = w->v<QLineEdit>("ÉvesDíj");
    dij->clear();
    QTest::keyClicks(dij, "150000");
    auto* rendszam = w->v<QLineEdit>("Rendszám");
    rendszam->clear();
    QTest::keyClicks(rendszam, "NEW-111");

    QStringList rows;
    ChoiceDialogs dialogs([&](KeptValuesDialog& d) {
        for (int i = 0; d.mineButton(i); ++i)
            rows << d.mineButton(i)->text() + " / " + d.storedButton(i)->text();
        QCOMPARE(d.windowTitle(), frmSzerzModosito::caption());
        (mine ? d.mineButton(0) : d.storedButton(0))->setChecked(true);
    });
    p_.clear();
    p_.answer(Answer::Yes);
    QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
    QCOMPARE(p_.texts().size(), 1);
    QCOMPARE(dialogs.shown, 1);
    QCOMPARE(rows, QStringList{"150000 / 140000"});
    QCOMPARE(w->allapot.mod(), int(mod::Nyugalom));
    QCOMPARE(legacy::valDecimalComma(dij->text()), mine ? 150000.0 : 140000.0);
    QCOMPARE(rendszam->text(), QString("NEW-111"));
    QCOMPARE(oszlop(c(), k, "EDIJ").toDouble(), mine ? 150000.0 : 140000.0);
    QCOMPARE(oszlop(c(), k, "RENDSZAM").toString(), QString("NEW-111"));
    QCOMPARE(dialogs.shown, 1);
}

void TestContractChange::jobBetweenOpeningAndSave_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("refused");
    // the checklist's stamp of the attachments, a column no field of the change writes
    QTest::newRow("a stamp of the row") << "melleklet_old = 'x'" << false;
    // a history correction cancels the contract: a field the change writes
    QTest::newRow("a field of the editor") << "storno = '2026-03-01'" << true;
}

// A job changes the contract's row (and moves its version) while the window holds a change of it:
// one that changed none of the fields the change writes refuses nothing, also after a save of the
// window's own, and its stamp stays; one that changed such a field refuses the save as another
// clerk's change would.
void TestContractChange::jobBetweenOpeningAndSave() {
    QFETCH(QString, job);
    QFETCH(bool, refused);
    allowChanges();
    const int k = k_.idegen;
    c().execute("UPDATE szerzek SET EDIJ = 120000, KEZDET = ? WHERE \"Szerződéssorszám\" = ?",
                {QDate(2026, 2, 1), k});
    auto w = windowOn(k);
    auto* rendszam = w->v<QLineEdit>("Rendszám");
    auto modosit = [&](const char* rsz) {
        w->Cmm_Click(1);
        w->v<QLineEdit>("TxtModDat")->setText("2026.03.05");
        w->v<QComboBox>("cmbFizUtem")->setCurrentIndex(1);
        rendszam->clear();
        QTest::keyClicks(rendszam, rsz);
    };
    auto munka = [&] {
        db::Connection masik;
        masik.open(c().connectionText());
        masik.execute(QStringLiteral("UPDATE szerzek SET %1, %2 WHERE \"Szerződéssorszám\" = ?")
                          .arg(job, db::rowVersionBump()),
                      {k});
    };
    ChoiceDialogs none({});
    for (const char* rsz : {"NEW-111", "NEW-222"}) {
        modosit(rsz);
        munka();
        p_.clear();
        if (refused) p_.answer(Answer::No);  // not read again
        QTest::mouseClick(w->vezerlo("Rögzítés"), Qt::LeftButton);
        if (refused) {
            QCOMPARE(p_.texts().size(), 1);
            QCOMPARE(oszlop(c(), k, "RENDSZAM").isNull(), true);
            QVERIFY(!oszlop(c(), k, "storno").isNull());
            break;
        }
        QVERIFY2(p_.texts().isEmpty(), qPrintable(p_.texts().join(" | ")));
        QCOMPARE(oszlop(c(), k, "RENDSZAM").toString(), QString(rsz));
        QCOMPARE(oszlop(c(), k, "melleklet_old").toString(), QString("x"));
        QCOMPARE(w->allapot.szerkeszto.version(), db::readRowVersion(c(), contractRow(k, QString())));
    }
    QCOMPARE(none.shown, 0);
}

QTEST_MAIN(TestContractChange)
#include "tst_contractchange.moc"
