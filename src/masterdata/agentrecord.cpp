/*
 * Turns the agent editor's field texts into stored agents and back. On the way in, a save checks
 * the text lengths, converts the fields into the positional parameters of a stored procedure and
 * calls it inside a transaction; on the way out, a row of Uzkot becomes the texts the editor
 * shows. The two directions depend on each other: what a save passes for an empty field must be
 * read back as an empty field. Conversion and database failures come back in a MentesEredmeny,
 * while a row changed meanwhile is thrown to the caller.
 */
#include "masterdata/agentrecord.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "common/rules/prompt.h"
#include "common/rules/storedtexts.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/agenteditorfields.h"
#include "masterdata/agentvalidity.h"

#include <cmath>

namespace kelvora::masterdata {

namespace {
const QVariant kNull;  // a plain null parameter

// A blank value and one that cannot be converted both count as 0, so that one odd stored value
// does not keep the whole agent from being shown.
int egesz(const QVariant& v) {
    if (isBlankValue(v)) return 0;
    try {
        return legacy::toInt32(v);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}

int jel(bool b) {
    return b ? 1 : 0;
}

QVariant ertekVagyUres(const QVariant& v) {
    return isBlankValue(v) ? QVariant(QString()) : v;
}

// Keeps other new-agent saves out until the transaction ends, so that the highest key and the
// code check stay true until the insert.
void uzkotZarolas(db::Connection& conn) {
    conn.lockTable(QStringLiteral("Uzkot"));
}
}  // namespace

// "12,5" gives 12.5. An empty rate goes to the database as 0, and uzletkotoMezokRekordbol turns
// that 0 back into an empty field.
double mezoSzam(const QString& szoveg) {
    return legacy::valDecimalComma(szoveg);
}

// Spaces alone count as empty and give a null typed as a date. The db::DbError for a bad text
// becomes a Hiba result in both saves, which is why they build their values inside a try.
QVariant mezoDatum(const QString& szoveg) {
    if (szoveg.trimmed().isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    const auto d = legacy::parseDate(szoveg.trimmed(), legacy::DateForms::AllowCompact);
    if (!d) throw db::DbError(QStringLiteral("Nem jó dátumot adott meg: %1").arg(szoveg));
    return *d;
}

// The order is the contract with the procedure: a value moved or left out shifts the later ones
// into the wrong parameters. The key stands at position 17, kilepes is not passed for a new agent,
// and ujJut goes as text, not through mezoDatum.
QVariantList uzletkotoRogzitesErtekek(const UzletkotoMezok& m, int ukkod) {
    // Under system 2 both rates are passed as 0 whatever the boxes hold: a cascoJut of "5" goes in
    // as 0.0.
    const bool ketto = m.jutTabla == 2;
    QVariantList p;
    p << m.ukNev << mezoDatum(m.belepes) << m.jutTabla << m.ukKod << m.ukTitulus << mezoSzam(m.irSzam)
      << m.varos << m.utca << m.telefon << m.radiotelefon << mezoSzam(m.altJut)
      << (ketto ? 0.0 : mezoSzam(m.cascoJut)) << (ketto ? 0.0 : mezoSzam(m.kgfbJut))
      << (m.ujJut.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(m.ujJut))  // as typed
      << mezoSzam(m.ujCasco) << mezoSzam(m.ujKgfb) << ukkod << jel(m.visszairasJel()) << kNull << m.regSzam
      << jel(m.biztJutKulcs) << kNull
      << (isBlankValue(m.besorolas) ? QVariant(QMetaType::fromType<int>()) : m.besorolas)
      << QString(m.jutListaSzoveg ? QStringLiteral("1") : QStringLiteral("0")) << ertekVagyUres(m.partner)
      << jel(m.darabJut) << mezoSzam(m.fentJut) << mezoSzam(m.sztornoSzaz) << mezoSzam(m.sztornoMax)
      << m.cegnev
      << (m.levcIrsz.trimmed().isEmpty() ? QVariant(QMetaType::fromType<double>())
                                         : QVariant(mezoSzam(m.levcIrsz)))
      << m.levcVaros << m.levcUtca << m.fax << m.email << m.cegjegyzekszam << m.adoszam << m.bankszamlaszam
      << m.thelyIrsz << m.thelyVaros << m.thelyUtca << jel(m.afa);
    return p;
}

// More than the other list with one value added: the key comes first, the order differs, belepes,
// kilepes and ujJut go through mezoDatum, the casco and kgfb rates go as entered in every system,
// and no group is -1 instead of null. A field added to one list needs its own position in the
// other.
QVariantList ukAdatmodositasErtekek(const UzletkotoMezok& m, const QVariant& ukkod) {
    QVariantList p;
    p << ukkod << m.ukTitulus << m.ukNev << m.varos << mezoSzam(m.irSzam) << m.utca << m.telefon
      << m.radiotelefon << m.jutTabla << mezoDatum(m.belepes) << mezoDatum(m.kilepes) << mezoSzam(m.altJut)
      << m.ukKod << mezoSzam(m.cascoJut) << mezoSzam(m.kgfbJut) << mezoSzam(m.ujCasco) << mezoSzam(m.ujKgfb)
      << mezoDatum(m.ujJut) << jel(m.visszairasJel()) << kNull << m.regSzam << jel(m.biztJutKulcs) << kNull
      << (isBlankValue(m.besorolas) ? QVariant(-1) : m.besorolas)
      << QString(m.jutListaSzoveg ? QStringLiteral("1") : QStringLiteral("0")) << ertekVagyUres(m.partner)
      << jel(m.darabJut) << mezoSzam(m.fentJut) << mezoSzam(m.sztornoSzaz) << mezoSzam(m.sztornoMax)
      << m.cegnev
      << (m.levcIrsz.trimmed().isEmpty() ? QVariant(QMetaType::fromType<double>())
                                         : QVariant(mezoSzam(m.levcIrsz)))
      << m.levcVaros << m.levcUtca << m.fax << m.email << m.cegjegyzekszam << m.adoszam << m.bankszamlaszam
      << m.thelyIrsz << m.thelyVaros << m.thelyUtca << jel(m.afa);
    return p;
}

UzletkotoMezok uzletkotoMezokRekordbol(const db::ResultSet& rs, const UzletkotoMezok& elozo) {
    UzletkotoMezok m = elozo;
    auto t = [&rs](const char* mezo) { return plainText(rs.value(QString::fromUtf8(mezo))); };
    auto n = [&rs](const char* mezo) { return sqlDecimalText(rs.value(QString::fromUtf8(mezo))); };
    // a number whose empty field is stored as 0: its 0 shows as the empty field it was stored from
    auto n0 = [&rs](const char* mezo) {
        const QVariant v = rs.value(QString::fromUtf8(mezo));
        return isZeroOrBlankValue(v) ? QString() : sqlDecimalText(v);
    };
    auto d = [&rs](const char* mezo) {
        return legacy::dateText(datumErtek(rs.value(QString::fromUtf8(mezo))));
    };
    m.ukTitulus = t("UKTITULUS");
    m.ukNev = t("UKNEV");
    m.irSzam = n0("UKISZAM");
    m.varos = t("UKVAROS");
    m.utca = t("UKUTCA");
    m.telefon = t("UKTELSZAM");
    m.radiotelefon = t("UKRTEL");
    m.belepes = d("UKBELEP");
    const QVariant tabla = rs.value(QStringLiteral("UKJUTTAB"));
    const int jt = egesz(tabla);
    // an empty or unknown commission system is shown as the classic one
    m.jutTabla = (isBlankValue(tabla) || jt < 0 || jt > 10) ? 0 : jt;
    m.ukKod = t("ÜkKódRégi");
    m.ujJut = d("ÚjJutÉrv");
    m.altJut = n0("UKJUTKA4");
    m.fentJut = n0("ukjutfent");
    m.ujCasco = n0("UKJutCascoÚj");
    m.cascoJut = n0("UKJutCasco");
    m.kgfbJut = n0("UKJutKöt");
    m.ujKgfb = n0("UKJutKötÚj");
    m.kilepes = d("UKKILEP");
    // One column serves two boxes, so the system must be settled first. With jutTabla 0 the mark
    // goes to eletCsoport, with 3 to visszairas, and the other box keeps its value from elozo.
    // visszairasJel() makes the same choice when saving.
    const bool vissza = egesz(rs.value(QStringLiteral("Visszairas"))) == 1;
    if (m.jutTabla == 0)
        m.eletCsoport = vissza;
    else
        m.visszairas = vissza;
    m.regSzam = t("RegiszterKod");
    m.jutListaSzoveg = legacy::val(t("UkUserID")) != 0;
    m.sztornoMax = n0("SztornotartMax");
    m.sztornoSzaz = n0("SztornotartSzaz");
    m.cegnev = t("UkCegnev");
    // Read with n, not n0, because the saves pass null for an empty postal code here, so a stored
    // 0 is a real value; irSzam has only 0 for empty.
    m.levcIrsz = n("UkLevcIrSzam");
    m.levcVaros = t("UkLevcVaros");
    m.levcUtca = t("UkLevcUtca");
    m.fax = t("UkFax");
    m.email = t("UkEmail");
    m.cegjegyzekszam = t("UkCegjegyzekszam");
    m.adoszam = t("UkAdoszam");
    m.bankszamlaszam = t("UkBankszamlaszam");
    m.thelyIrsz = t("UkThelyIrsz");
    m.thelyVaros = t("UkThelyVaros");
    m.thelyUtca = t("UkThelyUtca");
    m.afa = egesz(rs.value(QStringLiteral("afaszoveg"))) == 1;
    m.biztJutKulcs = egesz(rs.value(QStringLiteral("UkCsoport"))) == 1;
    const QVariant csoport = rs.value(QStringLiteral("ukhiercim"));
    m.besorolas = isBlankValue(csoport) ? QVariant() : csoport;
    const QVariant web = rs.value(QStringLiteral("UkWEBazonosito"));
    m.partner = isBlankValue(web) ? QVariant() : web;
    return m;
}

// Call it under the table lock, in the transaction that inserts: otherwise two workstations could
// get the same number. With 257 as the highest key the result is 258; once the agent with the
// highest key is deleted, that number is given out again.
int ujUzletkotoKulcs(db::Connection& conn) {
    const QVariant max = conn.scalar(QStringLiteral("SELECT Max(Uzkot.UKKOD) AS MaxUKKOD FROM Uzkot"));
    if (isBlankValue(max)) return 100;
    return legacy::toInt32(max) + 1;
}

bool uzletkotoKodFoglalt(db::Connection& conn, const QString& kod) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM Uzkot WHERE %1")
                            .arg(conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("ÜkKódRégi")}));
    return conn.scalar(sql, {kod}).toInt() > 0;
}

QVariant varosIranyitoszamra(db::Connection& conn, const QString& irszam) {
    const double szam = legacy::val(irszam);
    // IrSzam is an INTEGER column, so a fraction such as 10.5 or a number beyond 2e9 returns no
    // town without a query, and the cast below loses nothing.
    if (szam != std::floor(szam) || std::fabs(szam) > 2e9) return {};
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT Varos FROM \"Irányítószámok\" WHERE IrSzam = ?"), {qint64(szam)});
    if (rs.recordCount() == 0) return {};
    return rs.at(0, 0);
}

QString kotelezoMezokUzenet() {
    return QStringLiteral("Az üzletkötő név és üzletkötő kód mezők kitöltése kötelező!");
}

QString foglaltKodUzenet() {
    return QStringLiteral("Ez az üzletkötőkód már szerepel az adatbázisban. Válasszon másikat!");
}

namespace {
// Each text takes at most what its column holds, on both backends alike.
std::optional<QString> tulHosszu(const UzletkotoMezok& m) {
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // Each entry is the field's name in the editor's field table, its column in Uzkot and the text
    // to measure. irSzam and levcIrsz are left out because they are stored as numbers, while
    // thelyIrsz is a text column; a new text field needs an entry here.
    return tooLongText(uzletkotoAdatMezok(), u("Uzkot"),
                       {{u("ÜkNév"), u("UKNEV"), m.ukNev},
                        {u("ÜkKód"), u("ÜkKódRégi"), m.ukKod},
                        {u("ÜkTitulus"), u("UKTITULUS"), m.ukTitulus},
                        {u("Város"), u("UKVAROS"), m.varos},
                        {u("Utca"), u("UKUTCA"), m.utca},
                        {u("Telefon"), u("UKTELSZAM"), m.telefon},
                        {u("Rádiótelefon"), u("UKRTEL"), m.radiotelefon},
                        {u("txtRegSzam"), u("RegiszterKod"), m.regSzam},
                        {u("txtCegnev"), u("UkCegnev"), m.cegnev},
                        {u("txtLevcVaros"), u("UkLevcVaros"), m.levcVaros},
                        {u("txtLevcUtca"), u("UkLevcUtca"), m.levcUtca},
                        {u("txtFax"), u("UkFax"), m.fax},
                        {u("txtEmail"), u("UkEmail"), m.email},
                        {u("txtCegjegyzekszam"), u("UkCegjegyzekszam"), m.cegjegyzekszam},
                        {u("txtAdoszam"), u("UkAdoszam"), m.adoszam},
                        {u("txtBankszamlaszam"), u("UkBankszamlaszam"), m.bankszamlaszam},
                        {u("txtThelyIrsz"), u("UkThelyIrsz"), m.thelyIrsz},
                        {u("txtThelyVaros"), u("UkThelyVaros"), m.thelyVaros},
                        {u("txtThelyUtca"), u("UkThelyUtca"), m.thelyUtca}});
}
}  // namespace

MentesEredmeny ujUzletkotoRogzites(db::Connection& conn, const UzletkotoMezok& m) {
    MentesEredmeny e;
    // A name or code of spaces alone counts as missing. No transaction is open yet, so the message
    // box holds no lock.
    if (m.ukKod.trimmed().isEmpty() || m.ukNev.trimmed().isEmpty()) {
        showMessage(kotelezoMezokUzenet());
        e.allapot = MentesEredmeny::Elutasitva;
        e.ok = MentesEredmeny::HianyzoAdat;
        return e;
    }
    if (const auto t = tulHosszu(m)) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = *t;
        return e;
    }
    try {
        db::Transaction tx(conn);
        uzkotZarolas(conn);
        e.ukkod = ujUzletkotoKulcs(conn);
        // The key must be known first, being one of the values. Building them raises for a bad
        // belepes, so it stands inside the try, and a bad date is reported before a taken code.
        QVariantList ertekek = uzletkotoRogzitesErtekek(m, e.ukkod);
        if (uzletkotoKodFoglalt(conn, m.ukKod)) {
            e.allapot = MentesEredmeny::Elutasitva;
            e.ok = MentesEredmeny::FoglaltKod;
            // The key was worked out but no agent was stored under it; 0 keeps the caller from
            // using it.
            e.ukkod = 0;
        } else {
            db::Procedures::call(conn, QStringLiteral("UzletkotoRogzites"), ertekek);
            tx.commit();
        }
    } catch (const db::DbError& ex) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = ex.description();
        e.ukkod = 0;
    } catch (const legacy::RuntimeError& ex) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = ex.description();
        e.ukkod = 0;
    }
    // the box comes after the transaction has ended, so that no lock waits on the user
    if (e.ok == MentesEredmeny::FoglaltKod) showMessage(foglaltKodUzenet());
    return e;
}

MentesEredmeny uzletkotoModositas(db::Connection& conn, const UzletkotoMezok& m, const QVariant& ukkod,
                                  qint64 rowVersion, const db::LoadedValues& alap) {
    MentesEredmeny e;
    if (const auto t = tulHosszu(m)) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = *t;
        return e;
    }
    try {
        // Built before the transaction, so that a text that is no date fails without opening one.
        QVariantList ertekek = ukAdatmodositasErtekek(m, ukkod);
        db::Transaction tx(conn);
        const db::VersionedRow sor{QStringLiteral("Uzkot"),
                                   {QStringLiteral("UKKOD")},
                                   {legacy::toInt32(ukkod)},
                                   QStringLiteral("„%1” üzletkötő").arg(m.ukNev.trimmed())};
        // the claim first: an agent deleted meanwhile is told as such
        try {
            db::claimRowVersion(conn, sor, rowVersion, alap);
        } catch (const db::RowChanged&) {
            // A deleted row fails the claim just as a changed one does. A version below 0 tells
            // that the row is gone; this DbError ends as a Hiba result below, whereas a changed
            // row is passed on to the window.
            if (db::readRowVersion(conn, sor) < 0) throw db::DbError(QStringLiteral("Nem létező üzletkötő!"));
            throw;
        }
        db::Procedures::call(conn, QStringLiteral("UkAdatmodositas"), ertekek);
        tx.commit();
        e.ukkod = legacy::toInt32(ukkod);
    } catch (const db::RowChanged&) {
        throw;  // the window offers to read the agent again
    } catch (const db::DbError& ex) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = ex.description();
    } catch (const legacy::RuntimeError& ex) {
        e.allapot = MentesEredmeny::Hiba;
        e.hiba = ex.description();
    }
    return e;
}

}  // namespace kelvora::masterdata
