#include "masterdata/agentprocedures.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "masterdata/agentvalidity.h"

namespace kelvora::masterdata {

namespace {

enum class Fajta {
    Szoveg,         // text as passed (null stays null)
    Szam,           // number; null or empty stays null
    Egesz,          // whole number; null or empty stays null
    EgeszVagyNull,  // whole number; null, empty or negative is null (no choice)
    Datum           // date, or a date text; null or empty stays null
};

struct Oszlop {
    const char* nev;
    int pozicio;  // 1-based parameter position
    Fajta fajta;
};

QVariant ertekFajtaSzerint(const QVariant& v, Fajta f, const char* oszlop) {
    switch (f) {
        case Fajta::Szoveg:
            return (!v.isValid() || v.isNull()) ? QVariant(QMetaType::fromType<QString>())
                                                : QVariant(v.toString());
        case Fajta::Szam:
            if (isBlankStringValue(v)) return QVariant(QMetaType::fromType<double>());
            try {
                return legacy::toDouble(v);
            } catch (const legacy::RuntimeError&) {
                throw db::DbError(QStringLiteral("Nem szám érték a(z) %1 mezőben: %2")
                                      .arg(QString::fromUtf8(oszlop), v.toString()));
            }
        case Fajta::Egesz:
        case Fajta::EgeszVagyNull: {
            if (isBlankStringValue(v)) return QVariant(QMetaType::fromType<int>());
            qint32 n = 0;
            try {
                n = legacy::toInt32(v);
            } catch (const legacy::RuntimeError&) {
                throw db::DbError(QStringLiteral("Nem egész szám a(z) %1 mezőben: %2")
                                      .arg(QString::fromUtf8(oszlop), v.toString()));
            }
            if (f == Fajta::EgeszVagyNull && n < 0) return QVariant(QMetaType::fromType<int>());
            return n;
        }
        case Fajta::Datum: {
            if (isBlankStringValue(v)) return QVariant(QMetaType::fromType<QDate>());
            const QDate d = datumErtek(v);
            if (!d.isValid())
                throw db::DbError(QStringLiteral("Nem jó dátum a(z) %1 mezőben: %2")
                                      .arg(QString::fromUtf8(oszlop), v.toString()));
            return d;
        }
    }
    return {};
}

// "UKTITULUS" as "@UKTITULUS", non-ASCII letters spelled plainly.
QString parameterNev(const char* oszlop) {
    QString n = QString::fromUtf8(oszlop).normalized(QString::NormalizationForm_D);
    QString out = QStringLiteral("@");
    for (QChar c : n)
        if (c.unicode() < 128) out += c;
    return out;
}

// Creation: columns by position; 19 and 22 are kept free and never stored.
const Oszlop kRogzitesOszlopok[] = {
    {"UKNEV", 1, Fajta::Szoveg},
    {"UKBELEP", 2, Fajta::Datum},
    {"UKJUTTAB", 3, Fajta::Egesz},
    {"ÜkKódRégi", 4, Fajta::Szoveg},
    {"UKTITULUS", 5, Fajta::Szoveg},
    {"UKISZAM", 6, Fajta::Szam},
    {"UKVAROS", 7, Fajta::Szoveg},
    {"UKUTCA", 8, Fajta::Szoveg},
    {"UKTELSZAM", 9, Fajta::Szoveg},
    {"UKRTEL", 10, Fajta::Szoveg},
    {"UKJUTKA4", 11, Fajta::Szam},
    {"UKJutCasco", 12, Fajta::Szam},
    {"UKJutKöt", 13, Fajta::Szam},
    {"ÚjJutÉrv", 14, Fajta::Datum},
    {"UKJutCascoÚj", 15, Fajta::Szam},
    {"UKJutKötÚj", 16, Fajta::Szam},
    {"UKKOD", 17, Fajta::Egesz},
    {"Visszairas", 18, Fajta::Egesz},
    {"RegiszterKod", 20, Fajta::Szoveg},
    {"UkCsoport", 21, Fajta::Egesz},
    {"ukhiercim", 23, Fajta::EgeszVagyNull},
    {"UkUserID", 24, Fajta::Szoveg},
    {"UkWEBazonosito", 25, Fajta::EgeszVagyNull},
    {"UkDarabJut", 26, Fajta::Egesz},
    {"ukjutfent", 27, Fajta::Szam},
    {"SztornotartSzaz", 28, Fajta::Szam},
    {"SztornotartMax", 29, Fajta::Szam},
    {"UkCegnev", 30, Fajta::Szoveg},
    {"UkLevcIrSzam", 31, Fajta::Szam},
    {"UkLevcVaros", 32, Fajta::Szoveg},
    {"UkLevcUtca", 33, Fajta::Szoveg},
    {"UkFax", 34, Fajta::Szoveg},
    {"UkEmail", 35, Fajta::Szoveg},
    {"UkCegjegyzekszam", 36, Fajta::Szoveg},
    {"UkAdoszam", 37, Fajta::Szoveg},
    {"UkBankszamlaszam", 38, Fajta::Szoveg},
    {"UkThelyIrsz", 39, Fajta::Szoveg},
    {"UkThelyVaros", 40, Fajta::Szoveg},
    {"UkThelyUtca", 41, Fajta::Szoveg},
    {"afaszoveg", 42, Fajta::Egesz},
};

// Change: position 1 is the key; 20 and 23 are kept free and never stored.
const Oszlop kModositasOszlopok[] = {
    {"UKTITULUS", 2, Fajta::Szoveg},
    {"UKNEV", 3, Fajta::Szoveg},
    {"UKVAROS", 4, Fajta::Szoveg},
    {"UKISZAM", 5, Fajta::Szam},
    {"UKUTCA", 6, Fajta::Szoveg},
    {"UKTELSZAM", 7, Fajta::Szoveg},
    {"UKRTEL", 8, Fajta::Szoveg},
    {"UKJUTTAB", 9, Fajta::Egesz},
    {"UKBELEP", 10, Fajta::Datum},
    {"UKKILEP", 11, Fajta::Datum},
    {"UKJUTKA4", 12, Fajta::Szam},
    {"ÜkKódRégi", 13, Fajta::Szoveg},
    {"UKJutCasco", 14, Fajta::Szam},
    {"UKJutKöt", 15, Fajta::Szam},
    {"UKJutCascoÚj", 16, Fajta::Szam},
    {"UKJutKötÚj", 17, Fajta::Szam},
    {"ÚjJutÉrv", 18, Fajta::Datum},
    {"Visszairas", 19, Fajta::Egesz},
    {"RegiszterKod", 21, Fajta::Szoveg},
    {"UkCsoport", 22, Fajta::Egesz},
    {"ukhiercim", 24, Fajta::EgeszVagyNull},
    {"UkUserID", 25, Fajta::Szoveg},
    {"UkWEBazonosito", 26, Fajta::EgeszVagyNull},
    {"UkDarabJut", 27, Fajta::Egesz},
    {"ukjutfent", 28, Fajta::Szam},
    {"SztornotartSzaz", 29, Fajta::Szam},
    {"SztornotartMax", 30, Fajta::Szam},
    {"UkCegnev", 31, Fajta::Szoveg},
    {"UkLevcIrSzam", 32, Fajta::Szam},
    {"UkLevcVaros", 33, Fajta::Szoveg},
    {"UkLevcUtca", 34, Fajta::Szoveg},
    {"UkFax", 35, Fajta::Szoveg},
    {"UkEmail", 36, Fajta::Szoveg},
    {"UkCegjegyzekszam", 37, Fajta::Szoveg},
    {"UkAdoszam", 38, Fajta::Szoveg},
    {"UkBankszamlaszam", 39, Fajta::Szoveg},
    {"UkThelyIrsz", 40, Fajta::Szoveg},
    {"UkThelyVaros", 41, Fajta::Szoveg},
    {"UkThelyUtca", 42, Fajta::Szoveg},
    {"afaszoveg", 43, Fajta::Egesz},
};

template <size_t N>
QStringList nevek(const Oszlop (&oszlopok)[N], int db, const QStringList& elol,
                  const QMap<int, QString>& szabad) {
    QStringList out(db);
    for (int i = 0; i < elol.size(); ++i) out[i] = elol[i];
    for (const Oszlop& o : oszlopok) out[o.pozicio - 1] = parameterNev(o.nev);
    for (auto it = szabad.constBegin(); it != szabad.constEnd(); ++it) out[it.key() - 1] = it.value();
    return out;
}

QDate kotelezoDatum(const QVariant& v, const char* mi) {
    const QDate d = datumErtek(v);
    if (!d.isValid())
        throw db::DbError(
            QStringLiteral("Hiányzik vagy hibás az érvényesség kezdete (%1).").arg(QString::fromUtf8(mi)));
    return d;
}

qint32 kotelezoKulcs(const QVariant& v, const char* mi) {
    if (isBlankStringValue(v))
        throw db::DbError(QStringLiteral("Hiányzik a(z) %1.").arg(QString::fromUtf8(mi)));
    try {
        return legacy::toInt32(v);
    } catch (const legacy::RuntimeError&) {
        throw db::DbError(QStringLiteral("Hibás a(z) %1: %2").arg(QString::fromUtf8(mi), v.toString()));
    }
}

QVariant szazalek(const QVariant& v) {
    return ertekFajtaSzerint(v, Fajta::Szam, "Szazalek");
}

// The validity rule of the dated rates: a new rate valid from `tol` replaces a row of the same
// keys that starts on that day (its end becomes its start, so the lists leave it out) and ends
// every earlier row still open on that day the day before. Later rows stay.
void korabbiakLezar(db::Connection& conn, const QString& tabla, const QString& kulcsFeltetel,
                    const QVariantList& kulcsok, const QDate& tol) {
    conn.execute(
        QStringLiteral("UPDATE %1 SET ErvIg = ErvTol WHERE %2 AND ErvTol = ?").arg(tabla, kulcsFeltetel),
        QVariantList(kulcsok) << tol);
    conn.execute(
        QStringLiteral("UPDATE %1 SET ErvIg = ? WHERE %2 AND ErvTol < ? AND (ErvIg IS NULL OR ErvIg >= ?)")
            .arg(tabla, kulcsFeltetel),
        QVariantList{tol.addDays(-1)} << kulcsok << tol << tol);
}

// The end of a new rate: the day before the next later rate of the same keys, open when none.
QVariant ujSorVege(db::Connection& conn, const QString& tabla, const QString& kulcsFeltetel,
                   const QVariantList& kulcsok, const QDate& tol) {
    const QVariant kov = conn.scalar(
        QStringLiteral(
            "SELECT MIN(ErvTol) FROM %1 WHERE %2 AND ErvTol > ? AND (ErvIg IS NULL OR ErvIg <> ErvTol)")
            .arg(tabla, kulcsFeltetel),
        QVariantList(kulcsok) << tol);
    const QDate d = datumErtek(kov);
    if (!d.isValid()) return QVariant(QMetaType::fromType<QDate>());
    return d.addDays(-1);
}

const QString kRatesTabla = QStringLiteral("D_UzKotJutSzBizt");
const QString kRatesKulcs = QStringLiteral("UkKod = ? AND FoBiztosito = ?");
const QString kFelulTabla = QStringLiteral("D_FelulJutSzazalekok");
const QString kFelulKulcs = QStringLiteral("UkKodKap = ? AND UkKodAd = ?");

}  // namespace

QStringList uzletkotoRogzitesParameterNevek() {
    return nevek(kRogzitesOszlopok, 42, {},
                 {{19, QStringLiteral("@Tartalek19")}, {22, QStringLiteral("@Tartalek22")}});
}

QStringList ukAdatmodositasOszlopok() {
    QStringList o;
    for (const Oszlop& c : kModositasOszlopok) o << QString::fromUtf8(c.nev);
    return o;
}

QStringList ukAdatmodositasParameterNevek() {
    return nevek(kModositasOszlopok, 43, {QStringLiteral("@UKKOD")},
                 {{20, QStringLiteral("@Tartalek20")}, {23, QStringLiteral("@Tartalek23")}});
}

// A new agent: one Uzkot row from the 42 values; the exit date stays empty. The caller gives the
// key (position 17) and has checked the code.
db::ResultSet UzletkotoRogzites(db::Connection& conn, QVariantList& args) {
    QStringList oszlopok;
    QStringList jelek;
    QVariantList ertekek;
    for (const Oszlop& o : kRogzitesOszlopok) {
        oszlopok << db::Schema::quoteIdent(QString::fromUtf8(o.nev));
        jelek << QStringLiteral("?");
        ertekek << ertekFajtaSzerint(args.value(o.pozicio - 1), o.fajta, o.nev);
    }
    if (isBlankStringValue(args.value(16)))
        throw db::DbError(QStringLiteral("Hiányzik az üzletkötő kulcsa."));
    conn.execute(QStringLiteral("INSERT INTO Uzkot (%1) VALUES (%2)")
                     .arg(oszlopok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))),
                 ertekek);
    return {};
}

// A change: every column of the 43 values on the agent of position 1. A group of -1 (none chosen)
// is stored as empty. An agent that does not exist is an error.
db::ResultSet UkAdatmodositas(db::Connection& conn, QVariantList& args) {
    const qint32 ukkod = kotelezoKulcs(args.value(0), "üzletkötő kulcsa");
    QStringList sets;
    QVariantList ertekek;
    for (const Oszlop& o : kModositasOszlopok) {
        sets << db::Schema::quoteIdent(QString::fromUtf8(o.nev)) + QStringLiteral(" = ?");
        ertekek << ertekFajtaSzerint(args.value(o.pozicio - 1), o.fajta, o.nev);
    }
    ertekek << ukkod;
    // the row's version moves on: an editor that loaded the agent before is refused
    db::claimOne(conn,
                 QStringLiteral("UPDATE Uzkot SET %1, %2 WHERE UKKOD = ?")
                     .arg(sets.join(QStringLiteral(", ")), db::rowVersionBump()),
                 ertekek, QStringLiteral("Nem létező üzletkötő!"));
    return {};
}

// Before a new rate per main insurer: ends the agent's earlier rates for that main insurer.
db::ResultSet D_BiztositonkentiJutSzazalekok1(db::Connection& conn, QVariantList& args) {
    const QVariantList kulcsok{kotelezoKulcs(args.value(0), "üzletkötő"),
                               kotelezoKulcs(args.value(1), "biztosító")};
    korabbiakLezar(conn, kRatesTabla, kRatesKulcs, kulcsok, kotelezoDatum(args.value(2), "ErvTol"));
    return {};
}

// The new rate per main insurer, valid from its date up to the next later rate (open when none).
db::ResultSet D_BiztositonkentiJutSzazalekok2(db::Connection& conn, QVariantList& args) {
    const qint32 uk = kotelezoKulcs(args.value(0), "üzletkötő");
    const qint32 fo = kotelezoKulcs(args.value(4), "biztosító");
    const QDate tol = kotelezoDatum(args.value(3), "ErvTol");
    const QVariant ig = ujSorVege(conn, kRatesTabla, kRatesKulcs, {uk, fo}, tol);
    conn.execute(
        QStringLiteral(
            "INSERT INTO D_UzKotJutSzBizt (UkKod, FoBiztosito, CascoSzazal, KGFBSzazal, "
            "LakasSzazal, EgyebSzazal, CascoFentSz, KGFBFentSz, LakasFentSz, EgyebFentSz, ErvTol, "
            "ErvIg, BefolytJutalekos, Jutalekalap) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {uk, fo, szazalek(args.value(1)), szazalek(args.value(2)), szazalek(args.value(8)),
         szazalek(args.value(10)), szazalek(args.value(5)), szazalek(args.value(6)), szazalek(args.value(9)),
         szazalek(args.value(11)), tol, ig,
         ertekFajtaSzerint(args.value(7), Fajta::Egesz, "BefolytJutalekos"),
         ertekFajtaSzerint(args.value(12), Fajta::Egesz, "Jutalekalap")});
    return {};
}

// Before a new override setting: ends the earlier settings of the same two agents.
db::ResultSet D_FeluljutRogzit1(db::Connection& conn, QVariantList& args) {
    const QVariantList kulcsok{kotelezoKulcs(args.value(0), "felüljutalékra jogosult üzletkötő"),
                               kotelezoKulcs(args.value(1), "alkusz/márkakereskedés")};
    korabbiakLezar(conn, kFelulTabla, kFelulKulcs, kulcsok, kotelezoDatum(args.value(3), "ErvTol"));
    return {};
}

// The new override setting, valid from its date up to the next later one (open when none).
db::ResultSet D_FeluljutRogzit(db::Connection& conn, QVariantList& args) {
    const qint32 kap = kotelezoKulcs(args.value(0), "felüljutalékra jogosult üzletkötő");
    const qint32 ad = kotelezoKulcs(args.value(1), "alkusz/márkakereskedés");
    const QDate tol = kotelezoDatum(args.value(3), "ErvTol");
    const QVariant ig = ujSorVege(conn, kFelulTabla, kFelulKulcs, {kap, ad}, tol);
    conn.execute(
        QStringLiteral("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, ErvTol, ErvIg) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {kap, ad, szazalek(args.value(2)), tol, ig});
    return {};
}

void registerAgentProcedures() {
    using db::Procedures;
    Procedures::define(QStringLiteral("UzletkotoRogzites"), uzletkotoRogzitesParameterNevek(),
                       UzletkotoRogzites);
    Procedures::define(QStringLiteral("UkAdatmodositas"), ukAdatmodositasParameterNevek(), UkAdatmodositas);
    Procedures::define(QStringLiteral("D_BiztositonkentiJutSzazalekok1"),
                       {QStringLiteral("@UkKod"), QStringLiteral("@FoBiztosito"), QStringLiteral("@ErvTol")},
                       D_BiztositonkentiJutSzazalekok1);
    Procedures::define(
        QStringLiteral("D_BiztositonkentiJutSzazalekok2"),
        {QStringLiteral("@UkKod"), QStringLiteral("@CascoSzazal"), QStringLiteral("@KGFBSzazal"),
         QStringLiteral("@ErvTol"), QStringLiteral("@FoBiztosito"), QStringLiteral("@CascoFentSz"),
         QStringLiteral("@KGFBFentSz"), QStringLiteral("@BefolytJutalekos"), QStringLiteral("@LakasSzazal"),
         QStringLiteral("@LakasFentSz"), QStringLiteral("@EgyebSzazal"), QStringLiteral("@EgyebFentSz"),
         QStringLiteral("@Jutalekalap")},
        D_BiztositonkentiJutSzazalekok2);
    const QStringList felul{QStringLiteral("@UkKodKap"), QStringLiteral("@UkKodAd"),
                            QStringLiteral("@Szazalek"), QStringLiteral("@ErvTol")};
    Procedures::define(QStringLiteral("D_FeluljutRogzit1"), felul, D_FeluljutRogzit1);
    Procedures::define(QStringLiteral("D_FeluljutRogzit"), felul, D_FeluljutRogzit);
}

}  // namespace kelvora::masterdata
