// Opening a contract without a screen, on both backends: contracts of each mode-type family with
// their parties, agents, loan and administrative fields, statement and payments; the own-data
// restriction of the opening and of the client search; versions and change marking; the
// outside-data panel of each offer source, the tariff service's data from the loopback server.
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "contracts/opening/contractopen.h"
#include "db/procedures.h"
#include "openfixture.h"
#include "replyserver.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

// Builds a new OpeningContext from the session on each call, so a session value changed between
// two calls, such as CsakSajatAdat or Beallitas1, takes effect at the next opening. With archiv 0
// the live contract is opened; another number picks that archived version of the contract.
OpenedContract nyit(int kulcs, qint32 archiv = 0) {
    return szerzodesMegnyit(OpeningContext::munkamenetbol(), kulcs, archiv);
}

// A label without an entry reads as an empty string, so a comparison with QString() passes for a
// missing label as well as for an empty one.
QString labelValue(const OpenedContract& sz, int label) {
    return sz.panel.ertekek.value(label);
}

// Builds a complete service reply. The discount text is escaped, so tags such as <br/> travel as
// text inside kedvezmenyek and come out of the XML parser unchanged. With elozoKotveny false the
// element is left out altogether, not sent empty. Both texts go through one arg() call, so a
// percent sign in the discounts is not taken for the second marker.
QByteArray tarifaValasz(const QString& kedvezmenyek, bool elozoKotveny = true) {
    QString body =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
            "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><r><return>"
            "<Status_code>0</Status_code><jarmutipus>Személygépkocsi</jarmutipus><gyartmany>Opel</gyartmany>"
            "<jtipus>Astra</jtipus><teljesitmeny>90</teljesitmeny><bonusnev>B10</bonusnev>"
            "<evesdij>54321</evesdij><kedvezmenyek>%1</kedvezmenyek>%2</return></r></SOAP-ENV:Body>"
            "</SOAP-ENV:Envelope>")
            .arg(kedvezmenyek.toHtmlEscaped(),
                 elozoKotveny ? QStringLiteral("<elozokotveny>EK-9</elozokotveny>") : QString());
    return body.toUtf8();
}

}  // namespace

// Qt Test runs the private slots in the order of declaration and takes the rows of a test from the
// slot of the same name ending in _data. Because a Q_OBJECT class lives in a source file here, its
// generated moc code has to be included at the end of the file.
class TestContractOpen : public QObject {
    Q_OBJECT

  private slots:
    // Rows added here are global: every test function runs once for each backend row, and a test
    // with rows of its own runs once for each pairing of the two.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerContractModules();
    }
    // Runs before each test and each of its data rows. The tests update, delete and insert rows
    // without undoing it, and they count on starting from the fixture's state: tariffServiceStops,
    // for one, expects the BETOLT entry inserted by tariffServiceData to be gone.
    void init() { k_ = test::nyitasMunkamenet(); }

    void opensEachFamily_data();
    void opensEachFamily();
    void insuranceFields();
    void partiesAndAgents();
    void partiesAgentsAndUsersReadTogether_data();
    void partiesAgentsAndUsersReadTogether();
    void ownDataRestriction();
    void clientSearch();
    void versionsAndMarking();
    void statementAndPayments();
    void onlineSalesSources_data();
    void onlineSalesSources();
    void offerKeysAreDigitsOnly();
    void tariffServiceData();
    void tariffServiceStops();

  private:
    // Contract numbers of the current session. init() replaces them before every run, so they must
    // not be kept from one test to the next.
    test::NyitasKulcsok k_;
};

// One row for each family. feliratTipus is 0 for the mode types 22 and 99 and equals the mode type
// for 1000 and 1001. The empty lbl9 of the last two rows stands for a caption that does not exist,
// which the test checks separately.
void TestContractOpen::opensEachFamily_data() {
    QTest::addColumn<QString>("csalad");
    QTest::addColumn<int>("modTipus");
    QTest::addColumn<int>("feliratTipus");
    QTest::addColumn<bool>("racs");
    QTest::addColumn<int>("tartamok");
    QTest::addColumn<bool>("jarmuFulek");
    QTest::addColumn<QString>("lbl9");
    QTest::newRow("insurance") << "biztositas" << 22 << 0 << false << 3 << true << "Rendszám:";
    QTest::newRow("group") << "csoportos" << 99 << 0 << true << 1 << false << "Kockázatviselés helye:";
    QTest::newRow("loan") << "hitel" << 1000 << 1000 << false << 40 << false << "";
    QTest::newRow("account") << "szamla" << 1001 << 1001 << false << 40 << false << "";
}

void TestContractOpen::opensEachFamily() {
    QFETCH(QString, csalad);
    QFETCH(int, modTipus);
    QFETCH(int, feliratTipus);
    QFETCH(bool, racs);
    QFETCH(int, tartamok);
    QFETCH(bool, jarmuFulek);
    QFETCH(QString, lbl9);
    // A family name that matches none of the first three falls through to the account contract, so
    // a new data row needs its own branch here or it would open the wrong contract.
    const int kulcs = csalad == "biztositas"  ? k_.biztositas
                      : csalad == "csoportos" ? k_.csoportos
                      : csalad == "hitel"     ? k_.hitel
                                              : k_.szamla;
    const OpenedContract sz = nyit(kulcs);
    QVERIFY(sz.megtalalt);
    QCOMPARE(sz.vege, OpeningEnd::Teljes);
    QCOMPARE(sz.modTipus, modTipus);
    QCOMPARE(sz.feliratTipus, feliratTipus);
    QCOMPARE(sz.uzletkotoRacs, racs);
    QCOMPARE(int(sz.tartamLista.size()), tartamok);
    QCOMPARE(sz.jarmuFulek, jarmuFulek);
    QCOMPARE(sz.feliratok.value("Lbl(9)"), lbl9);
    // The comparison above can't tell a missing caption from an empty one, because value() returns
    // an empty string for both. This line does: the key must exist for mode types 22 and 99 and
    // must be absent for 1000 and 1001.
    QCOMPARE(sz.feliratok.contains("Lbl(9)"), modTipus < 1000);
    // The document name is the contract number padded with zeros to seven digits: 42 gives
    // 0000042. A longer number is not cut.
    QCOMPARE(sz.dokumentumNev, QString("%1").arg(kulcs, 7, 10, QChar('0')));
    QVERIFY(sz.figyelmeztetesek.isEmpty());
    // the agent set that is not shown stays empty
    if (racs) {
        for (const AgentSlot& h : sz.uzletkotoHelyek) QVERIFY(h.ukKod.isNull() && h.jut.isEmpty());
    } else {
        QVERIFY(sz.uzletkotoLista.sorok.isEmpty());
    }
    if (csalad == "hitel") {
        // the loan amounts in the expiry and settled-until boxes
        QCOMPARE(sz.rekord.szoveg("Lejár"), QString("150000"));
        QCOMPARE(sz.rekord.szoveg("DijRendezveIg"), QString("20000"));
        // The entries pair the shown text with its item data; for the loan family the last of the
        // 40 is the text 40 with the data 40.
        QCOMPARE(sz.tartamLista.last(), qMakePair(QString("40"), 40));
    }
}

void TestContractOpen::insuranceFields() {
    const OpenedContract sz = nyit(k_.biztositas);
    const ContractRecord& r = sz.rekord;
    QCOMPARE(r.szoveg("Kötvényszám"), QString("K-100"));
    QCOMPARE(r.szoveg("Kezdete"), QString("2026.01.15"));
    QCOMPARE(r.szoveg("Önrész"), QString("10"));
    // a fleet whose vehicles carry premiums shows their sum
    QCOMPARE(r.szoveg("ÉvesDíj"), QString("3500"));
    QCOMPARE(sz.feliratok.value("Lbl(12)"), QString("Flottadíj:"));
    QCOMPARE(r.index("cmbFizMod"), 1);
    QCOMPARE(r.index("cmbFizUtem"), 1);  // 4 a year
    QCOMPARE(r.index("CmbHitelCél"), 2);
    QCOMPARE(r.index("SajátDíj"), 1);
    QCOMPARE(r.index("Finansz"), 0);  // no financier: the entry with item data 0
    QCOMPARE(r.index("cmbTorlesOka"), 2);
    QCOMPARE(r.index("CmbÉvford"), -1);
    QCOMPARE(sz.feliratok.value("Rögzítő"), QString("Teszt Elek - 2026.01.10"));
    QCOMPARE(sz.feliratok.value("Módosító"), QString());
    // The default of true makes the check strict: a missing Label46 entry would fail it, so the
    // opening must have set the label to hidden explicitly.
    QVERIFY(!sz.lathato.value("Label46", true));
    // Text and item data differ in this list, and the comparison also fixes the order: the text 2
    // with data 1 comes first and the text 1 with data 0 last.
    QCOMPARE(sz.tartamLista, (QVector<QPair<QString, int>>{{"2", 1}, {"3", 2}, {"1", 0}}));
    QCOMPARE(sz.nyilatkozat, QString("Nyilatkozott"));

    // other payment frequencies; an unknown one is not in the record
    db::Connection& c = munkamenet().fo();
    c.execute(
        "UPDATE szerzek SET FIZUTEM = 3, Tarifaazonosito = 'zz1', EDIJ = 99 WHERE \"Szerződéssorszám\" = ?",
        {k_.biztositas});
    // Removing the vehicles takes away the premiums that were summed to 3500, so the annual
    // premium falls back to the contract's own EDIJ of 99 and the caption changes from the fleet
    // wording to the plain one.
    c.execute("DELETE FROM d_gepj_szerz");
    const OpenedContract masik = nyit(k_.biztositas);
    // With FIZUTEM 3 the key itself is left out of the record, so code that uses the record has to
    // ask van() before it relies on the index.
    QVERIFY(!masik.rekord.van("cmbFizUtem"));
    QCOMPARE(masik.rekord.szoveg("ÉvesDíj"), QString("99"));
    QCOMPARE(masik.feliratok.value("Lbl(12)"), QString("Éves díj:"));
    QCOMPARE(masik.feliratok.value("Label46"), QString("Tarifa sorszám: zz1"));

    // a mode of another insurer, and no mode: warnings, the rest still read
    c.execute("UPDATE szerzek SET biztosit = 2 WHERE \"Szerződéssorszám\" = ?", {k_.biztositas});
    QCOMPARE(nyit(k_.biztositas).figyelmeztetesek,
             QStringList{"A szerződéshez berögzített módozat nem a kiválasztott biztosító terméke."});
    c.execute("UPDATE szerzek SET modozat = NULL WHERE \"Szerződéssorszám\" = ?", {k_.biztositas});
    const OpenedContract nincs = nyit(k_.biztositas);
    // The insurer is still 2 from the step before, yet the list holds one warning: without a mode,
    // the message about another insurer's product is not added.
    QCOMPARE(nincs.figyelmeztetesek, QStringList{"Nincs módozat kiválasztva a szerződéshez! Pótold!!!"});
    QCOMPARE(nincs.rekord.szoveg("Kötvényszám"), QString("K-100"));
}

void TestContractOpen::partiesAndAgents() {
    const OpenedContract sz = nyit(k_.biztositas);
    // QCOMPARE leaves the test function when it fails, so the size check also protects the index
    // access on the next lines. The same pattern comes back wherever a list is indexed after its
    // size is compared.
    QCOMPARE(sz.szerzodoSorok.size(), 1);
    const auto& s = sz.szerzodoSorok[0];
    QCOMPARE(s[0].toString(), QString("Ács Ádám"));
    QCOMPARE(s[1].toString(), QString("1011 Budapest, Fő utca 1."));
    QCOMPARE(s[2].toString(), QString("2000 Szentendre, Kert u. 2."));
    QCOMPARE(s[3].toInt(), 1);
    QCOMPARE(s[5].toString(), QString("1975.03.09"));
    QCOMPARE(s[6].toString(), QString());
    QVERIFY(sz.vanBiztositott);
    QCOMPARE(sz.biztositottSorok[0][0].toString(), QString("Bőr Béla"));
    // slots: agent 11 by name first, slot 2 (agent 0) empty, slot 3 empty
    QCOMPARE(sz.uzletkotoHelyek[0].oszlop0, QString("Kiss Anna"));
    QCOMPARE(sz.uzletkotoHelyek[0].oszlop1, QString("K1"));
    QCOMPARE(sz.uzletkotoHelyek[0].jut, QString("70"));
    QCOMPARE(sz.uzletkotoHelyek[0].jutF, QString("60"));
    QVERIFY(sz.uzletkotoHelyek[1].ukKod.isNull());
    // An agent key of 0 means an unused slot, and its share is then shown as empty. A key above 0
    // whose agent can't be found behaves differently, as the end of this test shows.
    QCOMPARE(sz.uzletkotoHelyek[1].jut, QString());
    // This setting decides what the first column of a slot holds. Under the fixture's value it is
    // the agent's name, and with 0 it is the agent's code, so the same slot goes from Kiss Anna to
    // K1.
    munkamenet().Beallitas1 = 0;
    QCOMPARE(nyit(k_.biztositas).uzletkotoHelyek[0].oszlop0, QString("K1"));

    // the agents list: rows in force whose agent exists, the total
    const OpenedContract cs = nyit(k_.csoportos);
    QCOMPARE(cs.uzletkotoLista.sorok.size(), 2);
    QCOMPARE(cs.uzletkotoLista.sorok[0].nev, QString("Szabó Éva"));
    QCOMPARE(cs.uzletkotoLista.sorok[0].allapot, QString("Élő"));
    QCOMPARE(cs.uzletkotoLista.osszesenFelirat(), QString("A kiosztásra kerülő jutalék (alap): 100"));
    // a client without a town has no registered address; no insured
    QCOMPARE(cs.szerzodoSorok[0][1].toString(), QString());
    QVERIFY(!cs.vanBiztositott);
    QCOMPARE(cs.rekord.szoveg("Text3"), QString());

    // a missing client gives no row; a missing agent keeps the contract's own shares
    db::Connection& c = munkamenet().fo();
    c.execute("UPDATE szerzek SET SZERZODO = 999, UZKOTO1 = 98 WHERE \"Szerződéssorszám\" = ?",
              {k_.biztositas});
    const OpenedContract hianyos = nyit(k_.biztositas);
    QVERIFY(hianyos.szerzodoSorok.isEmpty());
    QVERIFY(hianyos.uzletkotoHelyek[0].ukKod.isNull());
    QCOMPARE(hianyos.uzletkotoHelyek[0].jut, QString("70"));
}

// The parties, the three agent slots and the two users are each read in one statement: a key given
// twice, a key missing beside a present one and a key of another type each land in their own place,
// as the reads one by one placed them.
void TestContractOpen::partiesAgentsAndUsersReadTogether_data() {
    QTest::addColumn<QVariantList>(
        "ertekek");                         // SZERZODO, BIZTOTT, UZKOTO1, UZKOTO2, UZKOTO3, ROGZUI, UTMODUI
    QTest::addColumn<QStringList>("vart");  // policyholder, insured, slot 1, 2, 3, recorder, modifier
    const QString a = QStringLiteral("Ács Ádám"), b = QStringLiteral("Bőr Béla");
    const QString rogz = QStringLiteral("Teszt Elek - 2026.01.10");
    // Both parties are client 1 and two slots hold agent 11, so one row that was read has to fill
    // two places. The modifier caption ends after the dash because the update sets UTMODUI but no
    // modification date.
    QTest::newRow("one client twice, one agent twice")
        << QVariantList{1, 1, 11, 11, 12, 77, 77}
        << QStringList{a, a, "Kiss Anna", "Kiss Anna", "Nagy Béla", rogz, "Teszt Elek - "};
    // Keys 999 and 98 have no row behind them. Their places must stay empty without shifting the
    // neighbours: agent 11 still belongs in slot 3, not in the gap at slot 2.
    QTest::newRow("the insured missing, the middle agent missing")
        << QVariantList{2, 999, 12, 98, 11, 77, QVariant()}
        << QStringList{b, "", "Nagy Béla", "", "Kiss Anna", rogz, ""};
    // Covers three ways to have no name: a missing row (999 and 78), a key of 0 and a null key. An
    // unknown recorder empties the whole caption, including the date that the other rows show
    // after the name.
    QTest::newRow("the policyholder missing, the user missing")
        << QVariantList{999, 2, 0, 13, QVariant(), 78, 77}
        << QStringList{"", b, "", "Szabó Éva", "", "", "Teszt Elek - "};
    // The keys are bound as floating-point values here, so a row has to be matched to its place by
    // the number and not by the type or text of the key: 11.0 must find agent 11.
    QTest::newRow("keys as decimal numbers")
        << QVariantList{1.0, 2.0, 11.0, 14.0, 12.0, 77, QVariant()}
        << QStringList{a, b, "Kiss Anna", "Tóth Tibor", "Nagy Béla", rogz, ""};
}

void TestContractOpen::partiesAgentsAndUsersReadTogether() {
    QFETCH(QVariantList, ertekek);
    QFETCH(QStringList, vart);
    // The contract number goes into a copy as the eighth and last parameter, matching the WHERE
    // clause, while ertekek keeps the seven keys that the checks below look up by position.
    QVariantList p = ertekek;
    p << k_.biztositas;
    munkamenet().fo().execute(
        "UPDATE szerzek SET SZERZODO = ?, BIZTOTT = ?, UZKOTO1 = ?, UZKOTO2 = ?, "
        "UZKOTO3 = ?, JUTSZAZ2 = 20, JUTSZAZ3 = 10, ROGZUI = ?, UTMODUI = ? "
        "WHERE \"Szerződéssorszám\" = ?",
        p);
    const OpenedContract sz = nyit(k_.biztositas);
    QVERIFY(sz.megtalalt);
    // A missing party yields no row at all, so an empty list is turned into an empty name before
    // the comparison. The same names must also appear in the record's Text2 and Text3.
    QCOMPARE(sz.szerzodoSorok.isEmpty() ? QString() : sz.szerzodoSorok[0][0].toString(), vart[0]);
    QCOMPARE(sz.biztositottSorok.isEmpty() ? QString() : sz.biztositottSorok[0][0].toString(), vart[1]);
    QCOMPARE(sz.rekord.szoveg("Text2"), vart[0]);
    QCOMPARE(sz.rekord.szoveg("Text3"), vart[1]);
    // The share of 70 comes from the fixture; the update above sets only the second and third
    // shares.
    const QStringList jut{"70", "20", "10"};
    for (int n = 0; n < 3; ++n) {
        const AgentSlot& h = sz.uzletkotoHelyek[n];
        // Positions 0 and 1 of both lists belong to the two parties, so slot n is found at 2 + n.
        QCOMPARE(h.oszlop0, vart[2 + n]);
        QCOMPARE(h.ukKod.isNull(), vart[2 + n].isEmpty());
        // a slot with an agent key above 0 keeps its own share, found or not
        const QVariant kod = ertekek[2 + n];
        // In the second data row agent 98 is not found, yet slot 2 keeps its share of 20. In the
        // third row slot 1 has key 0 and slot 3 a null key, so both show no share.
        QCOMPARE(h.jut, !kod.isNull() && kod.toDouble() > 0 ? jut[n] : QString());
    }
    QCOMPARE(sz.feliratok.value("Rögzítő"), vart[5]);
    QCOMPARE(sz.feliratok.value("Módosító"), vart[6]);
    // each one-row list as the single read gives it
    db::Connection& c = munkamenet().fo();
    // The functions that read one item at a time serve as the reference here: the combined read
    // must give the same rows and the same first column for identical keys.
    QCOMPARE(sz.szerzodoSorok, ugyfelValasztoSor(c, ertekek[0]));
    for (int n = 0; n < 3; ++n)
        QCOMPARE(sz.uzletkotoHelyek[n].oszlop0, UzletkotoKeres(c, sz.sor, n + 1, 1).oszlop0);
}

void TestContractOpen::ownDataRestriction() {
    Munkamenet& m = munkamenet();
    // CsakSajatAdat holds an agent key, and the opening then finds only contracts tied to that
    // agent. The value 0, set near the end of this test, lifts the restriction.
    m.CsakSajatAdat = 11;
    QVERIFY(nyit(k_.biztositas).megtalalt);
    QVERIFY(!nyit(k_.idegen).megtalalt);
    // A hidden contract also comes back without a record in sor, so a caller that looks past
    // megtalalt still gets none of its data.
    QVERIFY(nyit(k_.idegen).sor.recordCount() == 0);
    // an agent of the agents list sees the contract too
    m.CsakSajatAdat = 14;
    QVERIFY(nyit(k_.csoportos).megtalalt);
    QVERIFY(!nyit(k_.biztositas).megtalalt);
    // an archived version of a hidden contract stays hidden
    test::verziok(m.fo(), k_.biztositas);
    QVERIFY(!nyit(k_.biztositas, 1).megtalalt);
    // The same version opens once the restriction is lifted, which proves that the refusal just
    // before came from the restriction and not from a missing version.
    m.CsakSajatAdat = 0;
    QVERIFY(nyit(k_.biztositas, 1).megtalalt);
}

void TestContractOpen::clientSearch() {
    db::Connection& c = munkamenet().fo();
    c.execute("UPDATE szerzek SET RENDSZAM = 'ABC123' WHERE \"Szerződéssorszám\" = ?", {k_.biztositas});
    c.execute("UPDATE szerzek SET KTVSZAM = NULL WHERE \"Szerződéssorszám\" = ?", {k_.idegen});
    // A default-constructed restriction limits nothing; the later calls pass one whose first
    // member is an agent key.
    OwnDataRestriction mind;
    // client 1: policyholder of the casco contract, insured of the foreign one
    auto sorok = ugyfelSzerzodesei(c, 1, 1, mind);
    QCOMPARE(sorok.size(), 2);
    // Each row holds the display text, the contract number and the start date. The text joins
    // policy number, plate and mode name with dashes and ends in a space.
    QCOMPARE(sorok[0][0].toString(), QString("K-100 - ABC123 - CAS "));
    QCOMPARE(sorok[0][1].toInt(), k_.biztositas);
    QCOMPARE(sorok[0][2].toString(), QString("2026.01.15"));
    // With neither a policy number nor a plate the separators remain, so the text starts with a
    // space and has two spaces between the dashes.
    QCOMPARE(sorok[1][0].toString(), QString(" -  - LAK "));
    // The third argument picks the form of the mode name: 1 gives the short CAS and 0 the full
    // Casco.
    QCOMPARE(ugyfelSzerzodesei(c, 1, 0, mind)[0][0].toString(), QString("K-100 - ABC123 - Casco "));
    // the own-data restriction, as in the policy-number search
    QCOMPARE(ugyfelSzerzodesei(c, 1, 1, {11, QVariant()}).size(), 1);
    // value() is used in place of an index so that an empty result gives 0 and a failed
    // comparison, not an access beyond the end of the list.
    QCOMPARE(ugyfelSzerzodesei(c, 1, 1, {13, QVariant()}).value(0).value(1).toInt(), k_.idegen);
    QVERIFY(ugyfelSzerzodesei(c, 1, 1, {12, QVariant()}).isEmpty());
    QVERIFY(ugyfelSzerzodesei(c, 42, 1, mind).isEmpty());
}

void TestContractOpen::versionsAndMarking() {
    db::Connection& c = munkamenet().fo();
    test::verziok(c, k_.biztositas);
    const QVector<ContractVersion> v = verzioLista(c, k_.biztositas);
    QCOMPARE(v.size(), 3);
    // Versions 1 and 2 carry the same date, so only the leading number tells them apart in the
    // list.
    QCOMPARE(v[0].szoveg, QString("1 - 2025-06-01"));
    QCOMPARE(v[1].szoveg, QString("2 - 2025-06-01"));
    QCOMPARE(v[2].szoveg, QString("3 - 2024-01-01"));
    QVERIFY(verzioLista(c, k_.csoportos).isEmpty());

    // Each view is opened once and then compared in pairs. valtozottMezok returns the set of field
    // names whose values differ as text, so 10 against 10,0 counts as a change although the
    // numbers are equal. With its last argument false it returns an empty set even for two views
    // that do differ.
    const OpenedContract elo = nyit(k_.biztositas);
    const OpenedContract v1 = nyit(k_.biztositas, 1);
    const OpenedContract v2 = nyit(k_.biztositas, 2);
    const OpenedContract v3 = nyit(k_.biztositas, 3);
    QVERIFY(v1.megtalalt && v2.megtalalt && v3.megtalalt);
    QCOMPARE(v1.archivId, 1);
    QCOMPARE(v1.rekord.szoveg("Kötvényszám"), QString("K-099"));
    // A version is found only under its own contract: number 77 does not exist here, and version 1
    // exists but not for the group contract opened on the next line.
    QVERIFY(!nyit(k_.biztositas, 77).megtalalt);
    QVERIFY(!nyit(k_.csoportos, 1).megtalalt);
    // live -> version 1: exactly the fields that differ; empty in both is no change
    QCOMPARE(valtozottMezok(jeloltErtekek(elo), jeloltErtekek(v1), true),
             (QSet<QString>{"Kötvényszám", "EDCsekk"}));
    // version 1 -> version 2: another policyholder, "10" against "10,0"
    QCOMPARE(valtozottMezok(jeloltErtekek(v1), jeloltErtekek(v2), true),
             (QSet<QString>{"Kötvényszám", "Szerződő", "Önrész"}));
    // only the cancellation reason
    QCOMPARE(valtozottMezok(jeloltErtekek(v1), jeloltErtekek(v3), true),
             (QSet<QString>{"Kötvényszám", "cmbTorlesOka"}));
    // the live view marks nothing
    QVERIFY(valtozottMezok(jeloltErtekek(v1), jeloltErtekek(elo), false).isEmpty());
}

void TestContractOpen::statementAndPayments() {
    db::Connection& c = munkamenet().fo();
    QVERIFY(!nyit(k_.biztositas).befizetesek);
    // The payments are an optional part of the result. It has no value until CegKulcs is set to
    // this key, as the check just before shows.
    munkamenet().CegKulcs = "Brisel";
    // The user code 78 and the agent code 5 differ, so the transfer recorded by 5 below would show
    // this name only if it were matched on the wrong column.
    c.execute("INSERT INTO felhaszn (FKODJA, FNEVE, UKKOD) VALUES (78, 'Pénz Pál', 5)");
    c.execute("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (70, '9', 'BD', 'Banki díj')");
    c.execute("INSERT INTO D_Bank_Kivonat (ID, Kivonat, Datum) VALUES (1, 'K/7', ?)", {QDate(2026, 2, 1)});
    // Links the pieces: a payment's BankKivonatID 10 leads to this item, its szamlaszam 1 to the
    // statement K/7 and its jogcim 70 to the dictionary entry Banki díj.
    c.execute("INSERT INTO D_BankSzamlaDijszedeshez (id, Erteknap, szamlaszam, jogcim) VALUES (10, ?, 1, 70)",
              {QDate(2026, 2, 3)});
    // Of these four payments two are listed: the one without an amount is dropped, and the one on
    // CS-2 belongs to another cheque. The lower-case d is not accepted as type D and is shown as
    // Ismeretlen.
    c.execute(
        "INSERT INTO d_befizetesek (csekkazon, BefizetesDatum, Befizetett, Tipus, Rogzitette, BankKivonatID) "
        "VALUES "
        "('CS-1', ?, 1000.5, 'D', 78, 10), ('CS-1', NULL, 2000, 'd', 78, NULL), ('CS-1', ?, NULL, 'M', 78, "
        "10), "
        "('CS-2', ?, 7, 'D', 78, 10)",
        {QDate(2026, 2, 2), QDate(2026, 2, 2), QDate(2026, 2, 2)});
    c.execute(
        "INSERT INTO D_tovabbutalasok (CsekkAzon, ElutaltOsszeg, Biztosito, Tipus, Rogzitette, Felad) VALUES "
        "('CS-1', 1000, 'Alfa', 'J', 78, 10), ('CS-1', 2500, 'Alfa', 'T', 5, NULL)");
    const OpenedContract sz = nyit(k_.biztositas);
    QVERIFY(sz.befizetesek);
    const PaymentsView& b = *sz.befizetesek;
    QCOMPARE(b.befizetesek.fejlec.size(), 7);
    QCOMPARE(b.befizetesek.sorok.size(), 2);
    // the payment without a bank item first
    QCOMPARE(b.befizetesek.sorok[0],
             (QStringList{"ismeretlen", "Pénz Pál", "2000", "", "", "Ismeretlen", ""}));
    QCOMPARE(b.befizetesek.sorok[1], (QStringList{"2026.02.02", "Pénz Pál", "1000,5", "Banki díj",
                                                  "2026.02.03", "Biztosítási díj", "K/7"}));
    // The amounts add up to 3000.5, but the caption shows a whole number and the half is not
    // rounded up.
    QCOMPARE(b.befizetesFelirat, QString("Összes befizetés: 3000"));
    QCOMPARE(b.tovabbutalasok.sorok.size(), 2);
    // The transfer of 2500 was inserted second but comes first, since it has no bank item and
    // therefore no known date.
    QCOMPARE(b.tovabbutalasok.sorok[0][0], QString("ismeretlen"));
    QCOMPARE(b.tovabbutalasok.sorok[1][6], QString("Ügyintézési díj"));
    // the recorder is the user of that code (5 is only his agent code)
    QCOMPARE(b.tovabbutalasok.sorok[1][1], QString("Pénz Pál"));
    QCOMPARE(b.tovabbutalasok.sorok[0][1], QString());
    QCOMPARE(b.utalasFelirat, QString("Összes utalás: 3500"));
    QCOMPARE(tipusSzo(" "), QString("Ismeretlen"));
    // a contract without a cheque: the short layout and bare captions
    const OpenedContract nincs = nyit(k_.csoportos);
    QCOMPARE(nincs.befizetesek->befizetesek.fejlec.size(), 5);
    // Without a cheque the captions end after the colon, while a cheque with no transfers shows 0
    // further down, so the two cases can be told apart.
    QCOMPARE(nincs.befizetesek->befizetesFelirat, QString("Összes befizetés: "));
    QCOMPARE(nincs.befizetesek->utalasFelirat, QString("Összes utalás: "));
    QCOMPARE(nincs.nyilatkozat, QString());
    // a cheque with nothing recorded
    c.execute("UPDATE szerzek SET EDCsekk = 'CS-9' WHERE \"Szerződéssorszám\" = ?", {k_.csoportos});
    QCOMPARE(nyit(k_.csoportos).befizetesek->utalasFelirat, QString("Összes utalás: 0"));
    // a total beyond the 32-bit range ends the opening with the message
    c.execute("INSERT INTO D_tovabbutalasok (CsekkAzon, ElutaltOsszeg) VALUES ('CS-1', 3000000000)");
    // Adding 3000000000 to the 3500 already there exceeds 2147483647, the largest signed 32-bit
    // value. The error is caught and stored in hiba, and vege names the stage where the opening
    // ended.
    const OpenedContract hiba = nyit(k_.biztositas);
    QCOMPARE(hiba.vege, OpeningEnd::Befizetesek);
    QVERIFY(
        hiba.befizetesek->hiba->startsWith("Hiba történt a befizetések/továbbutalások megjelenítése közben!\n"
                                           "A hiba leírása: "));
    // The document name is still empty because the opening stopped at the payments; the completed
    // openings in opensEachFamily have it filled.
    QVERIFY(hiba.dokumentumNev.isEmpty());
}

// The start of the offer key selects the source and the rest is the row number. The rows differ in
// which bonus class, fee and previous insurer they expect, since casco and liability offers take
// them from different columns of the same record.
void TestContractOpen::onlineSalesSources_data() {
    QTest::addColumn<QString>("ajanlat");
    QTest::addColumn<QString>("bm");
    QTest::addColumn<QString>("mabisz");
    QTest::addColumn<QString>("elozo");
    QTest::newRow("casco") << "ce7"
                           << "C05"
                           << ""
                           << "Előző C";
    // The prefix is in capitals here and in lower case in the casco row; both must reach the
    // second database.
    QTest::newRow("liability") << "KE7"
                               << "B04"
                               << "1200"
                               << "Előző K";
    QTest::newRow("first database") << "k68"
                                    << "A01"
                                    << "900"
                                    << "Első";
    QTest::newRow("first database ca") << "ca8"
                                       << "A01"
                                       << "900"
                                       << "Első";
    QTest::newRow("procedure") << "kw8"
                               << "A01"
                               << "900"
                               << "Első";
}

void TestContractOpen::onlineSalesSources() {
    QFETCH(QString, ajanlat);
    QFETCH(QString, bm);
    QFETCH(QString, mabisz);
    QFETCH(QString, elozo);
    Munkamenet& m = munkamenet();
    m.MasodikKapcsolat = test::onlineAdatbazis("online1");
    m.HarmadikKapcsolat = test::onlineAdatbazis("online2");
    // The five markers stand for ID, FTLID, kszerzbm, elozobiztosito and MabiszDij. The type is
    // left NULL on purpose of the label check below, which expects only a trailing space in its
    // place.
    const QString ins =
        "INSERT INTO l_forg2 (ID, FTLID, txtjfajta, statusz, txtgyartmany, txtmodel, txttipus, "
        "teljesitmeny, kszerzbm, cszerzbm, elozobiztosito, txtelozocbiztkod, txtelozokbiztkod, Dij, "
        "cevesdij, kevesdij, MabiszDij, igenybkedv) VALUES (?, ?, 'személy', 'Élő', 'VW', 'Golf', NULL, "
        "'75', ?, 'C05', ?, 'Előző C', 'Előző K', '1000', '2000', '3000', ?, 'Hűség')";
    // The first database knows its offer by ID 8 and the second by FTLID 7. The other number
    // column holds 1 in both, so a lookup by the wrong column or in the wrong database finds
    // nothing.
    m.MasodikKapcsolat->execute(ins, {8, 1, QString("A01"), QString("Első"), QString("900")});
    m.HarmadikKapcsolat->execute(ins, {1, 7, QString("B04"), QString("x"), QString("1200")});
    // The session setting holds the name under which the procedure is called, so it has to match
    // the name defined on the next line.
    m.MasodlagosForras = "D_OnlineAjanlat";
    // Arguments arrive in the order of the name list, so a[0] is @Mod and a[1] is @Azon; the query
    // binds them the other way round. It returns a row only if the opening passes 1 as @Mod.
    db::Procedures::define("D_OnlineAjanlat", {"@Mod", "@Azon"}, [](db::Connection&, QVariantList& a) {
        // the installation's procedure reads the offer from the first database here
        return munkamenet().MasodikKapcsolat->query(
            "SELECT txtjfajta, statusz, txtgyartmany, txtmodel, txttipus, teljesitmeny, kszerzbm, "
            "elozobiztosito, "
            "Dij, MabiszDij, igenybkedv FROM l_forg2 WHERE ID = ? AND ? = '1'",
            {a.value(1), a.value(0)});
    });
    m.fo().execute("UPDATE szerzek SET Tarifaazonosito = ? WHERE \"Szerződéssorszám\" = ?",
                   {ajanlat, k_.biztositas});
    const OpenedContract sz = nyit(k_.biztositas);
    QCOMPARE(sz.vege, OpeningEnd::Teljes);
    QVERIFY(sz.panel.jarmuFul);
    QCOMPARE(labelValue(sz, 1), QString("személy"));
    QCOMPARE(labelValue(sz, 5), QString("VW Golf "));
    QCOMPARE(labelValue(sz, 20), QString("75 LE"));
    QCOMPARE(labelValue(sz, 11), bm);
    QCOMPARE(labelValue(sz, 37), mabisz);
    QCOMPARE(labelValue(sz, 34), elozo);
    QCOMPARE(labelValue(sz, 39), QString("Hűség"));
    QCOMPARE(labelValue(sz, 40), QString());
    QCOMPARE(sz.panel.feliratok.value(2), QString("Szerződés státusza:"));
    QVERIFY(!sz.panel.regiAdatokLathato);
    m.MasodikKapcsolat.reset();
    m.HarmadikKapcsolat.reset();
}

void TestContractOpen::offerKeysAreDigitsOnly() {
    Munkamenet& m = munkamenet();
    db::Connection& c = m.fo();
    m.HarmadikKapcsolat = test::onlineAdatbazis("online2");
    m.HarmadikKapcsolat->execute("INSERT INTO l_forg2 (FTLID, txtjfajta) VALUES (7, 'x')");
    auto panel = [&](const QString& ajanlat) {
        c.execute("UPDATE szerzek SET Tarifaazonosito = ? WHERE \"Szerződéssorszám\" = ?",
                  {ajanlat, k_.biztositas});
        return nyit(k_.biztositas);
    };
    // After the source prefix only digits are accepted, and at least one is needed. An offer with
    // FTLID 7 exists, so a lookup that merely picked the 7 out of the first keys would fill the
    // panel. A refused key is no error: the panel stays empty and the opening completes.
    for (const char* rossz : {"ke7 OR 1=1", "ke7'--", "ke 7", "ke-7", "gw45", "ke"}) {
        const OpenedContract sz = panel(rossz);
        QVERIFY2(!sz.panel.jarmuFul && labelValue(sz, 1).isEmpty(), rossz);
        QCOMPARE(sz.vege, OpeningEnd::Teljes);
    }
    // The counterpart to the loop: the plain key does find the row, so the empty panels above were
    // not caused by missing data.
    QCOMPARE(labelValue(panel("ke7"), 1), QString("x"));
    // no source, no offer number: the empty panel with its design captions
    const OpenedContract nincs = panel(QString());
    QCOMPARE(nincs.panel.feliratok.value(41), QString("Előző kötvényszám:"));
    QCOMPARE(nincs.panel.ertekek.size(), 21);
    // Brokka rows, compared as text
    c.execute(
        "INSERT INTO D_brokka (kajszam, ajanlatazon, jmarkaja, jtipusa, jtipusleir, jtelj, josszt, jsajatt, "
        "jalvsz) VALUES ('55', 'GL-1', 'Ford', 'Transit', NULL, '85', '3500', '1800', 'WF0')");
    const OpenedContract bk = panel("bk55");
    QCOMPARE(bk.panel.feliratok.value(2), QString("GL-Wimel ID:"));
    QCOMPARE(bk.panel.feliratok.value(32), QString("Motorszám:"));
    QCOMPARE(labelValue(bk, 3), QString("GL-1"));
    QCOMPARE(labelValue(bk, 5), QString("Ford Transit "));
    QCOMPARE(labelValue(bk, 20), QString("85 kW"));
    // The amount is calculated: josszt 3500 less jsajatt 1800 gives 1700.
    QCOMPARE(labelValue(bk, 31), QString("1700"));
    QCOMPARE(labelValue(bk, 40), QString("WF0"));
    // No row numbered 56 is inserted in this test; the caption depends on the source prefix and
    // replaces the default text checked earlier for label 41.
    QCOMPARE(panel("bc56").panel.feliratok.value(41), QString("Alvázszám:"));
    // the old system's record, field by field; only capital "GW" is removed
    c.execute("INSERT INTO a_szerzek (id, ktvszam, ugnev) VALUES (45, 'R-1', 'Régi Rita')");
    const OpenedContract gw = panel("GW45");
    QVERIFY(gw.panel.regiAdatokLathato);
    QCOMPARE(gw.panel.regiAdatok.size(), 7);
    // The list follows the column order of the table as name and value pairs. Names are compared
    // in lower case so that the letter case a backend reports does not matter.
    QCOMPARE(gw.panel.regiAdatok[1].first.toLower(), QString("ktvszam"));
    QCOMPARE(gw.panel.regiAdatok[2].second, QString("Régi Rita"));
    QVERIFY(!panel("GW46").panel.regiAdatokLathato);
    // the procedure source without its installation setting stops the opening
    m.MasodlagosForras.clear();
    const OpenedContract kw = panel("kw8");
    // Unlike a malformed key, a missing setting ends the opening at the outside data, and the
    // steps after it, such as the document name, are not reached.
    QCOMPARE(kw.vege, OpeningEnd::KulsoAdat);
    QVERIFY(kw.dokumentumNev.isEmpty());
    m.HarmadikKapcsolat.reset();
}

void TestContractOpen::tariffServiceData() {
    test::freshSettings();
    test::ReplyServer server;
    test::ScriptedPrompter prompter;
    Munkamenet& m = munkamenet();
    m.TarifaOldalUrl = server.url("/tarifa/index.php?");
    // The limit is generous while the server replies and is lowered to 0.5 for the silent server,
    // so that the test does not wait long for the failure.
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("10"));
    db::Connection& c = m.fo();
    c.execute(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (91, 'X', 'BETOLT', 'Kelvora Kft.'), "
        "(92, 'X', 'JELSZO', 'titok')");
    // Everything after the first slash is sent as the Id: k912/34/56 gives 34/56, and c9123/456
    // further down gives 456. The k9 prefix leads to the liability download with mode filter 22,
    // the c9 prefix to the casco one with 21.
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'k912/34/56' WHERE \"Szerződéssorszám\" = ?",
              {k_.biztositas});
    // The reply has to be set before the contract is opened, because the opening sends the request
    // and waits for the answer before it returns.
    server.answer(tarifaValasz("<b>Hűség</b><br />Kor<br/>Zóna"));
    OpenedContract sz = nyit(k_.biztositas);
    QCOMPARE(sz.vege, OpeningEnd::Teljes);
    QVERIFY(server.lastRequest().body.contains(">34/56</Id>"));
    QVERIFY(server.lastRequest().body.contains("Download_gfb_data"));
    QCOMPARE(labelValue(sz, 1), QString("Személygépkocsi"));
    QCOMPARE(labelValue(sz, 5), QString("Opel Astra"));
    QCOMPARE(labelValue(sz, 20), QString("90 LE"));
    QCOMPARE(labelValue(sz, 11), QString("B10"));
    QCOMPARE(labelValue(sz, 36), QString("54321"));
    QCOMPARE(labelValue(sz, 40), QString("EK-9"));
    QCOMPARE(labelValue(sz, 3), QString());
    // For liability the bold tags are removed and both spellings of the line break tag become a
    // new line with a dash.
    QCOMPARE(labelValue(sz, 39), QString("Hűség\r\n - Kor\r\n - Zóna"));
    QCOMPARE(sz.panel.modTipusSzuro, QString("22"));
    QVERIFY(prompter.requests().isEmpty());

    // casco keeps "<br/>"; a reply without the previous policy
    c.execute("UPDATE szerzek SET Tarifaazonosito = 'c9123/456' WHERE \"Szerződéssorszám\" = ?",
              {k_.biztositas});
    server.answer(tarifaValasz("A<br/>B", false));
    sz = nyit(k_.biztositas);
    QVERIFY(server.lastRequest().body.contains(">456</Id>"));
    QVERIFY(server.lastRequest().body.contains("Download_casco_data"));
    QCOMPARE(labelValue(sz, 39), QString("A<br/>B"));
    QCOMPARE(labelValue(sz, 40), QString());
    QCOMPARE(sz.panel.modTipusSzuro, QString("21"));

    // a server that does not answer: the retry question, then the failure message; the opening goes on
    Workstation::setValue(QStringLiteral("SzolgaltatasIdokorlat"), QStringLiteral("0.5"));
    server.silent();
    // The answer is queued before the opening, which asks its question while it runs. No ends the
    // attempts, so exactly one question is recorded.
    prompter.answer(Answer::No);
    sz = nyit(k_.biztositas);
    QCOMPARE(prompter.requests().size(), 1);
    QVERIFY(prompter.lastText().endsWith("Megpróbálja újból a letöltést?"));
    QCOMPARE(sz.panel.uzenetek, QStringList{"Az ajánlat adatainak letöltése nem sikerült!"});
    QCOMPARE(sz.vege, OpeningEnd::Teljes);
    QCOMPARE(labelValue(sz, 1), QString());
    // The statement is still read, so a failed download costs only the panel data. Compare
    // tariffServiceStops, where the opening ends early.
    QCOMPARE(sz.nyilatkozat, QString("Nyilatkozott"));
}

void TestContractOpen::tariffServiceStops() {
    db::Connection& c = munkamenet().fo();
    auto nyitAjanlat = [&](const QString& a) {
        c.execute("UPDATE szerzek SET Tarifaazonosito = ? WHERE \"Szerződéssorszám\" = ?",
                  {a, k_.biztositas});
        return nyit(k_.biztositas);
    };
    // These keys have a tariff service prefix but a malformed form number: the first has no slash,
    // the second nothing between prefix and slash, and the third a single digit there. Unlike the
    // bad keys in offerKeysAreDigitsOnly they stop the opening, give a message and ask for the
    // number to be selected.
    for (const char* rossz : {"k9123456", "k9/456", "c91/2"}) {
        const OpenedContract sz = nyitAjanlat(rossz);
        QCOMPARE(sz.vege, OpeningEnd::KulsoAdat);
        QCOMPARE(sz.panel.uzenetek, QStringList{"Hibás nyomtatványszám!"});
        QVERIFY(sz.panel.sorszamKijelol);
    }
    // no company user: a silent stop; no company password: its message
    OpenedContract sz = nyitAjanlat("c9123/456");
    QCOMPARE(sz.vege, OpeningEnd::KulsoAdat);
    QVERIFY(sz.panel.uzenetek.isEmpty());
    c.execute("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (91, 'X', 'BETOLT', 'Kelvora Kft.')");
    // With the user in place the check moves on to the password, so the two entries are tested in
    // that order. No reply server is set up in this test, as each opening ends before a reply is
    // needed.
    sz = nyitAjanlat("c9123/456");
    QCOMPARE(sz.vege, OpeningEnd::KulsoAdat);
    QCOMPARE(sz.panel.uzenetek, QStringList{"A cégjelszót meg kell adni!"});
    // The mode filter is already set although the opening stopped, so it follows from the c9
    // prefix and not from a reply.
    QCOMPARE(sz.panel.modTipusSzuro, QString("21"));
}

// Starts the tests with a core application only, so the opening must work without any GUI class
// that needs a running QGuiApplication.
QTEST_GUILESS_MAIN(TestContractOpen)
#include "tst_contractopen.moc"
