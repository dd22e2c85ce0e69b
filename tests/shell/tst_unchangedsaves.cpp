// Every registered editor that opens a stored record and saves it without a change stores exactly
// what it read, on both backends: each editor opens a record whose drop-downs hold values other than
// their first entries, as a user would, and saves it again; the row is the same but for the
// columns every save stamps (who, when) and its version, which moves on. A drop-down
// refilled after the record's fields were shown, falling back to its first entry, is caught here.
// Every registered window is either such an editor or named as one that stores no record it opened.
#include "../contracts/openfixture.h"
#include "admin/grantfields.h"
#include "admin/grantrules.h"
#include "admin/grantwindow.h"
#include "admin/userstore.h"
#include "clients/clienteditor.h"
#include "commission/checking/checkwindow.h"
#include "commission/import/statementlayout.h"
#include "commission/import/statementwindow.h"
#include "commission/structures/mlmwindow.h"
#include "commission/structures/salesgroupswindow.h"
#include "common/rules/documentnames.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "contracts/editor/contracteditor.h"
#include "db/dialect.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "documents/types/typeswindow.h"
#include "fleets/fleetgroups.h"
#include "fleets/fleetwindow.h"
#include "fleets/vehiclewindow.h"
#include "insurerlists/inforceprofile.h"
#include "insurerlists/inforcewindow.h"
#include "invoicing/articlewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/notices/noticewindow.h"
#include "masterdata/agenteditor.h"
#include "masterdata/financierwindow.h"
#include "masterdata/insurerwindow.h"
#include "masterdata/modewindow.h"
#include "scriptedprompter.h"
#include "shell/registration.h"
#include "testdb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace kelvora;

namespace {

// An editor of stored records, as the check drives it.
struct Editor {
    QString form;  // its registered form name
    QString table;
    QString where;  // the record's row, by the values of its key
    // Stores a record whose drop-downs show values other than their first entries; gives its key.
    std::function<QVariantList(db::Connection&)> seed;
    // Opens the record in the window and saves it without changing anything.
    std::function<void(QWidget&, const QVariantList&)> saveUnchanged;
    // The columns every save sets by its own rule.
    QStringList stamps;
    // The questions the window asks on the way, answered Yes.
    QStringList prompts = {};
};

// The main insurers an in-force profile or a statement layout is made for, by name: the first's key,
// the second's `column`.
QVariant mainInsurer(db::Connection& c, int index, const QString& column) {
    const db::ResultSet rs = c.query(
        QStringLiteral(
            "SELECT %1 FROM \"főbiztosító\" WHERE COALESCE(tipus, 0) = 0 AND COALESCE(\"RövidNév\", '') "
            "<> 'PRAE' ORDER BY ")
            .arg(column) +
        c.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
    return rs.at(index, 0);
}
int firstMainInsurer(db::Connection& c) {
    return mainInsurer(c, 0, QStringLiteral("ID")).toInt();
}
QString secondMainInsurer(db::Connection& c, const QString& column) {
    return mainInsurer(c, 1, column).toString();
}

// The code of the kind listed second by name, after two codes of the kind are added.
QVariant secondCode(db::Connection& c, const char* kind, int first) {
    const QString k = QString::fromLatin1(kind);
    c.execute(QStringLiteral(
                  "INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, ?, 'A', 'Aa'), (?, ?, 'B', 'Ab')"),
              {first, k, first + 1, k});
    return c
        .query(QStringLiteral("SELECT AZON FROM szotar WHERE TKOD = ? ORDER BY ") +
                   c.dialect().orderByText(QStringLiteral("NEV")),
               {k})
        .at(1, 0);
}

template <typename W>
W& as(QWidget& w) {
    auto* t = qobject_cast<W*>(&w);
    if (!t) qFatal("unexpected window class %s", w.metaObject()->className());
    return *t;
}

void press(QWidget* b) {
    QVERIFY(b);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

QVector<Editor> editors() {
    QVector<Editor> out;

    // The contract window: a change of the casco contract, whose term is the mode's second year
    // ("3"), its anniversary calendar-based, its payments half-yearly by transfer.
    out.append({contracts::frmSzerzModosito::formName(),
                QStringLiteral("szerzek"),
                QStringLiteral("\"Szerződéssorszám\" = ?"),
                [](db::Connection& c) {
                    const int k = test::nyitasAdatok(c).biztositas;
                    // without fleet premiums, whose sum the premium box shows in place of the premium
                    c.execute(QStringLiteral("DELETE FROM d_gepj_szerz WHERE szerz = ?"), {k});
                    c.execute(QStringLiteral(
                                  "UPDATE szerzek SET TARTAM = 2, SZ_EVFORD = 1, FIZMOD = 2, "
                                  "FIZUTEM = 2, \"Díjfizetéskezdete\" = ? WHERE \"Szerződéssorszám\" = ?"),
                              {QDate(2026, 1, 15), k});
                    return QVariantList{k};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& e = as<contracts::frmSzerzModosito>(w);
                    e.show();
                    auto* kk = e.v<TobboszlopKombo>(QStringLiteral("Keresendő"));
                    kk->setRows({{key.value(0).toString(), key.value(0), QString(), QString(), QString()}});
                    kk->setListIndex(0);
                    press(e.vezerlo(QStringLiteral("Cmm(1)")));
                    e.v<QLineEdit>(QStringLiteral("TxtModDat"))->setText(QStringLiteral("2026.03.05"));
                    press(e.vezerlo(QStringLiteral("Rögzítés")));
                },
                // who changed it, when, from when the change holds, and the changed state
                {QStringLiteral("UTMODUI"), QStringLiteral("UtModDat"), QStringLiteral("ChangeValidFrom"),
                 QStringLiteral("Állapot")}});

    // The rights window: a user of the group that sorts after the administrators', who sees only
    // her own contracts and loads the web shop's.
    out.append({QStringLiteral("FrmGrant"),
                QStringLiteral("felhaszn"),
                QStringLiteral("UKKOD = ?"),
                [](db::Connection& c) {
                    const int group = -admin::saveGroup(c, std::nullopt, QStringLiteral("Üzletkötők"), {});
                    admin::UserFields f;
                    f.login = QStringLiteral("kata");
                    f.group = group;
                    f.csakSajat = 2;
                    f.ctarifa = 1;
                    f.emailNev = QStringLiteral("Kata");
                    f.emailCim = QStringLiteral("kata@példa.hu");
                    admin::insertUser(c, 11, QStringLiteral("Kiss Anna "), f, QStringLiteral("x"));
                    return QVariantList{11};
                },
                [](QWidget& w, const QVariantList&) {
                    auto& g = as<admin::FrmGrant>(w);
                    g.show();
                    press(g.button(admin::kBtnChangeUser));
                    press(g.button(admin::kBtnOk));
                },
                {}});

    // The vehicle register: a vehicle with its operator.
    out.append({QStringLiteral("FrmGepj"),
                QStringLiteral("d_gepj"),
                QStringLiteral("id = ?"),
                [](db::Connection& c) {
                    c.execute(
                        QStringLiteral("UPDATE d_gepj SET uzembentarto = 2, ertek = 1500000, ccm = 1598, "
                                       "gyev = 2019, megj = 'bérelt' WHERE id = 3"));
                    return QVariantList{3};
                },
                [](QWidget& w, const QVariantList&) {
                    auto& v = as<fleets::FrmGepj>(w);
                    auto* plates = v.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxRendszám"));
                    plates->setText(QStringLiteral("XYZ"));
                    QTest::keyClick(plates->lineEdit(), Qt::Key_Return);
                    v.CmdB_Click(1);
                    v.CmdB_Click(3);
                },
                {}});

    // The fleet window: a client's fleet with the second insurer.
    out.append({QStringLiteral("FrmFlotta"),
                QStringLiteral("D_FLOTTA"),
                QStringLiteral("ID = ?"),
                [](db::Connection& c) {
                    return QVariantList{fleets::createFleet(c, 1, QStringLiteral("Autók"), 2)};
                },
                [](QWidget& w, const QVariantList&) {
                    auto& f = as<fleets::FrmFlotta>(w);
                    auto* client = f.mezok().as<TobboszlopKombo>(QString::fromUtf8("CmbBoxÜgyfél"));
                    client->setText(QString::fromUtf8("Ács"));
                    QTest::keyClick(client->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
                    f.CmdB_Click(1);
                    f.CmdB_Click(4);
                },
                {}});

    // The statement layout editor: the layout of the main insurer listed second.
    out.append({QStringLiteral("Floppysjutalékok"),
                QStringLiteral("D_BiztJutalek_Param"),
                QStringLiteral("FoBiztKod = ?"),
                [](db::Connection& c) {
                    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1"));
                    const QString code = secondMainInsurer(c, QStringLiteral("\"RövidNév\""));
                    std::array<QString, commission::import::kLayoutColumnCount> texts =
                        commission::import::newLayoutTexts(code);
                    texts[0] = QStringLiteral("0");
                    texts[1] = QStringLiteral("1");
                    texts[15] = QStringLiteral("-1");
                    commission::import::saveOrAddLayout(c, code, texts);
                    return QVariantList{code};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& s = as<commission::import::StatementWindow>(w);
                    s.show();
                    s.FőBizt->setCurrentIndex(s.FőBizt->findData(key.value(0)));
                    QCOMPARE(s.FőBizt->currentIndex(), 1);
                    s.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
                    press(s.cmdRogzit);
                },
                {}});

    // The commission load and check window: the same layout, edited in its load frame.
    out.append({QStringLiteral("frmJutEll"),
                QStringLiteral("D_BiztJutalek_Param"),
                QStringLiteral("FoBiztKod = ?"),
                [](db::Connection& c) {
                    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1"));
                    const QString code = secondMainInsurer(c, QStringLiteral("\"RövidNév\""));
                    std::array<QString, commission::import::kLayoutColumnCount> texts =
                        commission::import::newLayoutTexts(code);
                    texts[0] = QStringLiteral("0");
                    texts[1] = QStringLiteral("1");
                    texts[15] = QStringLiteral("-1");
                    commission::import::saveOrAddLayout(c, code, texts);
                    return QVariantList{code};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& j = as<commission::checking::LoadedCommissionCheckWindow>(w);
                    j.show();
                    commission::import::StatementWindow& s = *j.load;
                    s.FőBizt->setCurrentIndex(s.FőBizt->findData(key.value(0)));
                    QCOMPARE(s.FőBizt->currentIndex(), 1);
                    s.FőBizt_MouseUp(Qt::RightButton, Qt::ControlModifier);
                    press(s.cmdRogzit);
                },
                {}});

    // The in-force list window: the second type of the main insurer listed second.
    out.append({QStringLiteral("FrmAllomany"),
                QStringLiteral("allomany_param"),
                QStringLiteral("fobiztkod = ? AND fobiztkod_rsz = ?"),
                [](db::Connection& c) {
                    const int insurer = secondMainInsurer(c, QStringLiteral("ID")).toInt();
                    QStringList boxes = insurerlists::newProfileBoxes();
                    boxes[0] = QStringLiteral("2");
                    boxes[7] = QStringLiteral("0");
                    for (const char* type : {"Casco", "Lakás"})
                        insurerlists::saveInForceProfile(c, {insurer, true, QString::fromUtf8(type)}, boxes);
                    insurerlists::saveInForceProfile(c, {firstMainInsurer(c), false, QString()}, boxes);
                    return QVariantList{insurer, QString::fromUtf8("Lakás")};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& a = as<insurerlists::FrmAllomany>(w);
                    a.show();
                    a.BiztositoCB->setCurrentIndex(a.BiztositoCB->findData(key.value(0)));
                    QCOMPARE(a.BiztositoCB->currentIndex(), 1);
                    Q_EMIT a.BiztositoCB->activated(1);
                    a.Combo1->setCurrentIndex(a.Combo1->findText(key.value(1).toString()));
                    QCOMPARE(a.Combo1->currentIndex(), 1);
                    Q_EMIT a.Combo1->activated(1);
                    QTest::mouseClick(a.Command1, Qt::RightButton, Qt::ControlModifier);
                    press(a.cmbRogzit);
                },
                {}});

    // The client editor: a client with two agents, the second one's shares above the first's,
    // found by name.
    out.append({QStringLiteral("frmUjUgyfelModosito"),
                QStringLiteral("Ugyfel"),
                QStringLiteral("UGKOD = ?"),
                [](db::Connection&) {
                    // the installation keeps a client's agents in the three boxes
                    munkamenet().SetErtek16 = 1;
                    return QVariantList{1};
                },
                [](QWidget& w, const QVariantList&) {
                    auto& u = as<clients::frmUjUgyfelModosito>(w);
                    u.show();
                    u.Text2->setText(QString::fromUtf8("Ács"));
                    u.Text2_KeyDown(13, 2);
                    QCOMPARE(u.ÜgyfKód->text(), QStringLiteral("1"));
                    u.CmdB_Click(1);
                    u.Command1_Click();
                },
                // who changed it, and when
                {QStringLiteral("UGUTMOD"), QStringLiteral("UGUTMODDAT")}});
    // The agent editor: an agent with a commission table, a title and rates, found by name.
    out.append({QString::fromUtf8("ÜkMódosít"),
                QStringLiteral("Uzkot"),
                QStringLiteral("UKKOD = ?"),
                [](db::Connection& c) {
                    c.execute(
                        QStringLiteral("UPDATE Uzkot SET UKJUTTAB = 3, UKTITULUS = 'dr.' WHERE UKKOD = 13"));
                    return QVariantList{13};
                },
                [](QWidget& w, const QVariantList&) {
                    auto& a = as<masterdata::UkModosit>(w);
                    a.show();
                    a.Kiválasztott->setText(QString::fromUtf8("Szabó"));
                    QTest::keyClick(a.Kiválasztott->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
                    a.CmdB_Click(2);
                    QCOMPARE(a.Allapot, 1);
                    a.Rogz_Click();
                    QCOMPARE(a.Allapot, 0);
                    QVERIFY(!a.MentesSikertelen);
                },
                {}});
    // The insurer register: the insurer listed second, its payment mode and currency the second of
    // their lists, without a bank account and a language.
    out.append({QString::fromUtf8("BiztRögz"),
                QStringLiteral("Biztosit"),
                QStringLiteral("BiztKod = ?"),
                [](db::Connection& c) {
                    const auto second = [&](const char* kind) {
                        return c
                            .query(QStringLiteral("SELECT AZON FROM szotar WHERE TKOD = ? ORDER BY ") +
                                       c.dialect().orderByText(QStringLiteral("NEV")),
                                   {QString::fromLatin1(kind)})
                            .at(1, 0);
                    };
                    c.execute(
                        QStringLiteral(
                            "UPDATE Biztosit SET FMOD = ?, VALUTA = ?, LevCim = 'Győr' WHERE BiztKod = 2"),
                        {second("4"), second("5")});
                    return QVariantList{2};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& b = as<masterdata::BiztRogz>(w);
                    b.show();
                    for (int r = 1; r < b.Lista->rows(); ++r)
                        if (b.Lista->textMatrix(r, 0) == key.value(0).toString()) b.Lista->setRow(r);
                    QCOMPARE(b.Lista->row(), 2);
                    b.CmdB_Click(masterdata::BiztRogz::Modosit);
                    b.CmdB_Click(masterdata::BiztRogz::Rogzites);
                    QVERIFY(!b.szerkeszt());
                },
                {}});
    // The invoice editor: this workstation's unfinished invoice to an insurer, its bank account, payment
    // mode and currency not the first of their lists, taken up again; its note stored unchanged.
    out.append(
        {invoicing::FrmInvoice::formName(),
         QStringLiteral("SZLA"),
         QStringLiteral("AZON = ?"),
         [](db::Connection& c) {
             if (c.query(QStringLiteral("SELECT COUNT(*) FROM CEG")).at(0, 0).toInt() == 0)
                 c.execute(QStringLiteral("INSERT INTO CEG (NEV, VALUTA, PNZ) VALUES ('Iroda', 1, 'HUF')"));
             c.execute(
                 QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (7101, '6', 'B', "
                                "'Bank'), (7102, '4', 'A', 'Átutalás'), (7103, '4', 'K', 'Készpénz')"));
             c.execute(
                 QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (7201, 7101, '1111'), "
                                "(7202, 7101, '2222')"));
             const QString gep = QSysInfo::machineHostName() + QLatin1Char('/') + munkamenet().FelhasznaloNev;
             const int k = invoicing::createInvoice(c, QDate(2026, 3, 2), gep);
             const QVariant fizmod =
                 c.query(QStringLiteral("SELECT AZON FROM szotar WHERE TKOD = '4' ORDER BY ") +
                         c.dialect().orderByText(QStringLiteral("NEV")))
                     .at(1, 0);
             c.execute(QStringLiteral("UPDATE SZLA SET PARTNER = 2, BANKSZLA = 7202, FIZMOD = ?, VALUTA = 1, "
                                      "MEGJ = 'Köszönjük.' WHERE AZON = ?"),
                       {fizmod, k});
             return QVariantList{k};
         },
         [](QWidget& w, const QVariantList& key) {
             auto& f = as<invoicing::FrmInvoice>(w);
             f.show();
             QCOMPARE(f.editor().SzamlaAzon, key.value(0).toInt());
             QCOMPARE(f.CmbBankSzla->currentIndex(), 1);
             press(f.CmdB[9]);
             press(f.CmdB[8]);
             QCOMPARE(f.editor().SzerkesztesiMod, 1);
         },
         {},
         {QStringLiteral("Félbeszakadt számla van a rendszerben folytatni akarja a számlát?")}});
    // The mode window: the casco mode of the first insurer, its main mode the second of the list,
    // its anniversary calendar-based, its rhythms and commission base not the first entries.
    out.append({QString::fromUtf8("frmMódozatRögz"),
                QStringLiteral("Modozat"),
                QStringLiteral("ModKod = ?"),
                [](db::Connection& c) {
                    c.execute(
                        QString::fromUtf8("INSERT INTO \"Főmódozatok\" (\"FőModKod\", \"Megnevezés\", TIPUS) "
                                          "VALUES (7301, 'Első', 0), (7302, 'Második', 0)"));
                    c.execute(
                        QStringLiteral("UPDATE Modozat SET MODTIP = 7302, EVFORD = 1, MODFENPRI = 4, "
                                       "MODJALPRI = 6, ModKotUt = 1, ModFentUt = 1 WHERE ModKod = 501"));
                    return QVariantList{501};
                },
                [](QWidget& w, const QVariantList& key) {
                    using M = masterdata::FrmModozatRogz;
                    auto& m = as<M>(w);
                    m.show();
                    const db::ResultSet& modes = m.racsRekordok(M::ModozatRacs);
                    for (int r = 0; r < modes.recordCount(); ++r)
                        if (modes.at(r, QStringLiteral("ModKod")) == key.value(0))
                            m.FGData[M::ModozatRacs]->setRow(r + m.FGData[M::ModozatRacs]->fixedRows());
                    QCOMPARE(m.Megnevezés->text(), QStringLiteral("Casco"));
                    QVERIFY(m.CmbTípus->currentIndex() > 0);
                    QCOMPARE(m.CmbTípus->currentData().toInt(), 7302);
                    m.CmdB_Click(M::Modosit);
                    QCOMPARE(m.allapot(), qint16(1));
                    m.CmdB_Click(M::Rogzites);
                    QCOMPARE(m.allapot(), qint16(0));
                },
                {}});
    // The financier register: the financier listed second, changed from the list with Enter.
    out.append({QString::fromUtf8("FinanszRögz"),
                QStringLiteral("Finanszirozok"),
                QStringLiteral("ID = ?"),
                [](db::Connection& c) {
                    c.execute(QString::fromUtf8(
                        "INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES ('Alfa Lízing', 'Pécs')"));
                    return QVariantList{
                        c.query(QString::fromUtf8("INSERT INTO Finanszirozok (FinNeve, FinCime) "
                                                  "VALUES ('Béta Lízing', 'Győr') RETURNING ID"))
                            .at(0, 0)};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& f = as<masterdata::FinanszRogz>(w);
                    f.show();
                    for (int r = 1; r < f.Lista->rows(); ++r)
                        if (f.Lista->textMatrix(r, 2) == key.value(0).toString()) f.Lista->setRow(r);
                    QCOMPARE(f.Lista->row(), 2);
                    f.listaBillentyu(Qt::Key_Return);
                    QCOMPARE(f.modositott(), key.value(0).toInt());
                    press(f.Rögzít);
                    QVERIFY(f.Lista->isEnabled());
                },
                {}});
    // The company data: the company row, its VAT rate, unit, currency and default bank account the
    // second of their lists, no default language.
    out.append(
        {invoicing::FrmCeg::formName(),
         QStringLiteral("CEG"),
         QStringLiteral("1 = 1"),
         [](db::Connection& c) {
             c.execute(
                 QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (7101, '3', 'B', 'Bank')"));
             c.execute(
                 QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (7201, 7101, '1111'), "
                                "(7202, 7101, '2222')"));
             const QVariantList codes{secondCode(c, "1", 7401), secondCode(c, "2", 7403),
                                      secondCode(c, "5", 7405)};
             c.execute(QStringLiteral("DELETE FROM CEG"));
             c.execute(QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM, FAFA, FME, VALUTA, "
                                      "DEF_BANKSZLA, LEPORELLO, KEZDO, SZLPLD, PNZ, DEF_FIZHAT) VALUES "
                                      "('Iroda Kft.', '9021', 'Győr', 'Fő u. 1.', '12345678-2-08', ?, ?, ?, "
                                      "7202, 1, 5, 2, 'HUF', 8)"),
                       codes);
             return QVariantList{};
         },
         [](QWidget& w, const QVariantList&) {
             auto& f = as<invoicing::FrmCeg>(w);
             f.show();
             QCOMPARE(f.TxtNév->text(), QStringLiteral("Iroda Kft."));
             QCOMPARE(f.CmbBankszla->currentIndex(), 1);
             f.parancs(0);
             QCOMPARE(f.uzemmod(), 1);
             f.parancs(1);
             QCOMPARE(f.uzemmod(), 0);
         },
         {}});
    // The premium notices: the earlier of a collected contract's two notices, in fillér.
    out.append(
        {invoicing::notices::FrmDijeloiras::formName(),
         QStringLiteral("d_dijeloiras"),
         QStringLiteral("DE_ID = ?"),
         [](db::Connection& c) {
             const int k = test::nyitasAdatok(c).biztositas;
             c.execute(QString::fromUtf8("UPDATE szerzek SET \"Díjatszedjük\" = 1, KTVSZAM = 'K-77' WHERE "
                                         "\"Szerződéssorszám\" = ?"),
                       {k});
             const QString add = QStringLiteral(
                 "INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) VALUES (?, ?, ?, "
                 "?, ?)");
             c.execute(add, {7701, k, QDate(2026, 1, 1), QDate(2026, 6, 30), 12500.25});
             c.execute(add, {7702, k, QDate(2026, 7, 1), QDate(2026, 12, 31), 12500.255});
             return QVariantList{7701};
         },
         [](QWidget& w, const QVariantList&) {
             auto& d = as<invoicing::notices::FrmDijeloiras>(w);
             d.show();
             Racs* contracts = d.FGData[0];
             for (int r = contracts->fixedRows(); r < contracts->rows(); ++r)
                 if (contracts->textMatrix(r, 0) == QStringLiteral("K-77")) contracts->setRow(r);
             QCOMPARE(contracts->textMatrix(contracts->row(), 0), QStringLiteral("K-77"));
             d.FGData[1]->setRow(d.FGData[1]->fixedRows() + 1);
             QCOMPARE(d.TxtDKezd->text(), QStringLiteral("2026.01.01"));
             press(d.CmdB[5]);
             QCOMPARE(d.allapot(), 1);
             press(d.CmdB[3]);
             QCOMPARE(d.allapot(), 0);
         },
         {}});
    // The code table: a bank title entry whose detail kind is not the first of its list, with its
    // ledger accounts.
    out.append(
        {invoicing::FrmSzotar::formName(),
         QStringLiteral("szotar"),
         QStringLiteral("AZON = ?"),
         [](db::Connection& c) {
             c.execute(QString::fromUtf8(
                 "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, TartozikSzamla, KovetelSzamla) VALUES "
                 "(7501, '8', 'JA', 'Aa jogcím', '0', '384', '911'), "
                 "(7502, '8', 'JB', 'Ab jogcím', '2', '384', '911')"));
             return QVariantList{7502};
         },
         [](QWidget& w, const QVariantList&) {
             auto& s = as<invoicing::FrmSzotar>(w);
             s.show();
             const auto choose = [&s](int grid, int column, const QString& text) {
                 Racs* g = s.FGAdat[size_t(grid)];
                 for (int r = g->fixedRows(); r < g->rows(); ++r)
                     if (g->textMatrix(r, column) == text) g->setRow(r);
                 QCOMPARE(g->textMatrix(g->row(), column), text);
                 s.racsKattintas(grid);
             };
             choose(0, 0, QStringLiteral("8"));
             choose(1, 0, QStringLiteral("JB"));
             QCOMPARE(s.CmbTípus->currentIndex(), 2);
             press(s.CmdB[1]);
             press(s.CmdB[3]);
         },
         {}});
    // The article master: the article listed second, its group, unit, VAT rate and kind not the
    // first entries of their lists.
    out.append(
        {invoicing::FrmCikkSzolg::formName(),
         QStringLiteral("d_cikk"),
         QStringLiteral("AZON = ?"),
         [](db::Connection& c) {
             const QVariantList codes{secondCode(c, "6", 7601), secondCode(c, "2", 7603),
                                      secondCode(c, "1", 7605)};
             c.execute(QString::fromUtf8("INSERT INTO d_cikk (AZON, MEGN, CIKKCSOP, me, AFA, AR, SZJ, tipus) "
                                         "VALUES (1, 'Alapdíj', NULL, NULL, ?, 10, '1', 0), "
                                         "(2, 'Díjbeszedés', ?, ?, ?, 1500, '6601', 2)"),
                       QVariantList{codes[2]} + codes);
             return QVariantList{2};
         },
         [](QWidget& w, const QVariantList& key) {
             auto& a = as<invoicing::FrmCikkSzolg>(w);
             a.show();
             for (int r = a.FGSped->fixedRows(); r < a.FGSped->rows(); ++r)
                 if (a.FGSped->textMatrix(r, 1) == key.value(0).toString()) a.FGSped->setRow(r);
             QCOMPARE(a.TxtSzöveg[1]->text(), QString::fromUtf8("Díjbeszedés"));
             QCOMPARE(a.CmbTípus->currentIndex(), 2);
             press(a.CmdB[4]);
             QCOMPARE(a.uzemmod(), 1);
             press(a.CmdB[0]);
             QCOMPARE(a.uzemmod(), 0);
         },
         {}});
    // The document types: the contract types listed second, not active, beside an active one.
    out.append(
        {documents::frmDokumentumTipusok::formName(),
         QStringLiteral("D_DokumentumTipusok"),
         QStringLiteral("ID = ?"),
         [](db::Connection& c) {
             const QString add = QString::fromUtf8(
                 "INSERT INTO D_DokumentumTipusok (Tipus, TipusKod, Leiras, Aktiv) VALUES (?, ?, ?, ?) "
                 "RETURNING ID");
             c.query(add, {docstore::kContractDocument, 1, QString::fromUtf8("Ajánlat"), 1});
             return QVariantList{
                 c.query(add, {docstore::kContractDocument, 2, QString::fromUtf8("Kötvény"), 0}).at(0, 0)};
         },
         [](QWidget& w, const QVariantList&) {
             auto& d = as<documents::frmDokumentumTipusok>(w);
             d.show();
             QCOMPARE(d.MSFlexGrid1->rows(), 3);
             QCOMPARE(d.MSFlexGrid1->textMatrix(2, 1), QString::fromUtf8("Kötvény"));
             press(d.cmbTablaRogzit);
         },
         {}});
    // The multi-level structures: an agent's place in the structure listed second, under the
    // second of its superiors, on its second level.
    out.append({QStringLiteral("FrmMLM"),
                QStringLiteral("Uzkot"),
                QStringLiteral("UKKOD = ?"),
                [](db::Connection& c) {
                    const QString add =
                        QStringLiteral("INSERT INTO mlm_alap (NEV, PONT) VALUES (?, 100) RETURNING ID");
                    c.query(add, {QStringLiteral("Alfa")});
                    const int mlm = c.query(add, {QString::fromUtf8("Béta")}).at(0, 0).toInt();
                    c.execute(
                        QStringLiteral("INSERT INTO mlm_alap_sor (MLM_AZON, SZINT, SAJATPONT, TOTALPONT, "
                                       "EGYSEGAR) VALUES (?, 1, 10, 20, 5), (?, 2, 5, 10, 3)"),
                        {mlm, mlm});
                    const QString place = QStringLiteral(
                        "UPDATE Uzkot SET ukmlm = ?, ukmlm_szint = ?, ukmlm_tipus = ? WHERE UKKOD = ?");
                    c.execute(place, {0, 1, mlm, 11});
                    c.execute(place, {0, 1, mlm, 12});
                    c.execute(place, {12, 2, mlm, 14});
                    return QVariantList{14};
                },
                [](QWidget& w, const QVariantList& key) {
                    auto& m = as<commission::structures::FrmMLM>(w);
                    m.show();
                    Racs* structures = m.FGData[0];
                    structures->setRow(structures->fixedRows() + 1);
                    m.FGData_RowColChange(0);
                    QCOMPARE(m.TxtMLMNév->text(), QString::fromUtf8("Béta"));
                    m.SSTab->setCurrentIndex(2);
                    Racs* agents = m.FGData[2];
                    for (int r = agents->fixedRows(); r < agents->rows(); ++r)
                        if (agents->textMatrix(r, 0) == key.value(0).toString()) agents->setRow(r);
                    m.FGData_RowColChange(2);
                    QCOMPARE(m.CmbFelettes->currentText(), QString::fromUtf8("Nagy Béla"));
                    QCOMPARE(m.CmbSzint->currentIndex(), 1);
                    m.CmdB_Click(6);
                    QCOMPARE(m.Allapot, 3);
                    m.CmdB_Click(4);
                    QCOMPARE(m.Allapot, 0);
                },
                {}});
    // The sales groups: the group listed second, its rates by the table kind listed third, saved
    // unchanged with its name and then with its rates.
    out.append(
        {QStringLiteral("frmCsoportok"),
         QStringLiteral("d_csoport"),
         QStringLiteral("id = ?"),
         [](db::Connection& c) {
             const QString add = QString::fromUtf8(
                 "INSERT INTO d_csoport (nev, tipus, aktiv, juttipus, ErvTol, KotesiRegi, KotesiUj, "
                 "FenntRegi, FenntUj) VALUES (?, 1, 1, ?, ?, 10, 12, 3, 4) RETURNING id");
             c.query(add, {QStringLiteral("Alfa"), 1, QDate(2026, 1, 1)});
             return QVariantList{c.query(add, {QString::fromUtf8("Béta"), 2, QDate(2026, 2, 1)}).at(0, 0)};
         },
         [](QWidget& w, const QVariantList& key) {
             auto& g = as<commission::structures::FrmCsoportok>(w);
             g.show();
             g.cmbCsoportok->setCurrentIndex(g.cmbCsoportok->findData(key.value(0)));
             QCOMPARE(g.cmbCsoportok->currentIndex(), 1);
             QCOMPARE(g.txtCsopNev->text(), QString::fromUtf8("Béta"));
             g.CmdB_Click(1);
             g.CmdB_Click(2);
             QCOMPARE(g.cmbCsoportok->currentIndex(), 1);
             g.CmdB_Click(4);
             g.CmdB_Click(6);
         },
         {}});
    return out;
}

// The registered windows that never store back a record they opened: lists, reports, jobs, loads,
// pickers and the windows that only add new records; the personal switches, which open on fixed
// choices, never on the stored ones; the windows that only move records to another state (by a
// key on a transfer, over a range of serials), with no save of a record's fields; and the commission
// entry, which adds a received commission and rewrites the mode's key it shows only when another
// key is typed and the rewrite confirmed.
const QStringList kNoStoredRecord = {"Beállítások",
                                     "Folyószámlamegtekintő",
                                     "FrmBedolgozando",
                                     "FrmGyujto",
                                     "FrmIntervencio",
                                     "FrmKeziDijeloir",
                                     "FrmKiválaszt",
                                     "FrmNymtPar",
                                     "FrmSzla",
                                     "JelszoValtFrm",
                                     "JutKerKtv",
                                     "JutKerKtvUj",
                                     "JutKtvreTeljes",
                                     "JutalekNelkuliSzerzodesek",
                                     "Jutalékrögzítés",
                                     "Melleklet",
                                     "NyomtBevét",
                                     "NyomtKiad",
                                     "NyomtListázás",
                                     "NyomtAllModosit",
                                     "NyomtTip",
                                     "Nyomtat",
                                     "Zárás",
                                     "fraKotesiJutalekok",
                                     "frmAdatbazisExport",
                                     "frmAjTovLista",
                                     "frmAllListaParameterek_Uj",
                                     "frmAllaktualiz",
                                     "frmBackup",
                                     "frmBankiOsszevezetes",
                                     "frmBiztFeltetelek",
                                     "frmBiztJutRogz",
                                     "frmBiztValasztAjTovhoz",
                                     "frmBrokkaBetolt",
                                     "frmCRM",
                                     "frmCsekkKiadas",
                                     "frmDBUPDTsql",
                                     "frmElsodijakBankiKezelese",
                                     "frmEsedekessegiLista",
                                     "frmFelüljutalék",
                                     "frmFileKivalaszt",
                                     "frmHianyzoMellekletek",
                                     "frmJutEllTavrin",
                                     "frmJutalekEllenorzes",
                                     "frmOrokites",
                                     "frmPSZAFjelentes",
                                     "frmScan",
                                     "frmScanTobbOldal",
                                     "frmStatisztika",
                                     "frmSzamlaKiegy",
                                     "frmSzlaFeldolg",
                                     "frmUgyfelPartalanito",
                                     "frmUgyfelSzerzodesei",
                                     "frmUgyfellista_szurt",
                                     "frmUkLista",
                                     "frmUtalas",
                                     "frmVisszautalas",
                                     "frmZoldKartyaKiad",
                                     "Állománylista",
                                     "ÖrökLista",
                                     "ÖrökMódosít",
                                     "ÖrökRögz"};

// A value as a window shows it: a null shows as an empty text or a zero. A drop-down with nothing
// chosen reads -1, which is no stored value: a null it showed so is stored as a null again.
bool sameShown(const QVariant& a, const QVariant& b) {
    const auto blank = [](const QVariant& v) {
        const QString t = v.toString();
        return v.isNull() || t.isEmpty() || t == QLatin1String("0");
    };
    if (blank(a) || blank(b)) return blank(a) && blank(b);
    return a.toString() == b.toString();
}

QVariantList storedRow(db::Connection& c, const Editor& e, const QVariantList& key, QStringList* names) {
    const db::ResultSet rs = c.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(db::Schema::quoteIdent(e.table), e.where), key);
    if (names) *names = rs.fields();
    return rs.recordCount() ? QVariantList(rs.rows().first()) : QVariantList();
}

}  // namespace

class TestUnchangedSaves : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", QFile::encodeName(settings_.path() + QStringLiteral("/Kelvora.conf")));
        test::freshDataFolder();
        programRegisztracio();
    }

    void unchangedSaveStoresWhatItRead_data() {
        QTest::addColumn<int>("editor");
        const QVector<Editor> all = editors();
        for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all[i].form)) << i;
    }
    void unchangedSaveStoresWhatItRead() {
        QFETCH(int, editor);
        const Editor e = editors()[editor];
        db::Connection& c = test::szerzodesMunkamenet();
        munkamenet().SetErtek16 = 0;
        QVector<QVector<QVariant>> rights;
        for (const char* r : {"1", "10", "100001", "100002", "410601", "62", "64", "65", "640001", "220001",
                              "220003", "130002"})
            rights.append({QString::fromLatin1(r)});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rights);
        test::ScriptedPrompter p;
        for (qsizetype i = 0; i < e.prompts.size(); ++i) p.answer(Answer::Yes);  // each one the drive lists
        const QVariantList key = e.seed(c);
        QStringList names;
        const QVariantList before = storedRow(c, e, key, &names);
        QVERIFY2(!before.isEmpty(), qPrintable(e.form));
        std::unique_ptr<QWidget> w(WindowRegistry::create(e.form));
        QVERIFY2(w, qPrintable(e.form));
        e.saveUnchanged(*w, key);
        QVERIFY2(p.texts() == e.prompts, qPrintable(e.form + QStringLiteral(": ") + p.texts().join(" | ")));
        const QVariantList after = storedRow(c, e, key, nullptr);
        QStringList changed;
        bool saved = false;  // the version (or, on a table without one, a stamp) moved on
        for (int i = 0; i < names.size(); ++i) {
            const QVariant a = before.value(i), b = after.value(i);
            if (names[i].compare(db::rowVersionColumn(), Qt::CaseInsensitive) == 0) {
                QVERIFY2(b.toLongLong() > a.toLongLong(), qPrintable(e.form));
                saved = true;
                continue;
            }
            if (e.stamps.contains(names[i], Qt::CaseInsensitive)) {
                saved = saved || !sameShown(a, b);
                continue;
            }
            if (!sameShown(a, b))
                changed << QStringLiteral("%1: %2 -> %3").arg(names[i], a.toString(), b.toString());
        }
        QVERIFY2(changed.isEmpty(), qPrintable(e.form + QStringLiteral(": ") + changed.join(", ")));
        // (a table without either: the window's own state after the save tells, in its drive)
        if (db::isVersionedTable(e.table) || !e.stamps.isEmpty())
            QVERIFY2(saved, qPrintable(e.form + QStringLiteral(": nothing was saved")));
    }

    // A window registered later is driven here or named as one that stores no record it opened.
    void everyRegisteredWindowIsLookedAt() {
        QStringList driven;
        for (const Editor& e : editors()) driven << e.form;
        QStringList unknown;
        for (const QString& f : WindowRegistry::formNames())
            if (!driven.contains(f) && !kNoStoredRecord.contains(f)) unknown << f;
        for (const QString& f : unknown) qWarning("neither driven nor named: %s", qPrintable(f));
        QCOMPARE(unknown.size(), 0);
    }
};

QTEST_MAIN(TestUnchangedSaves)
#include "tst_unchangedsaves.moc"
