#include "commission/entry/listprocedures.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"

#include <QMap>

namespace kelvora::commission {

namespace {
bool ures(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

QDate datumParameter(const QVariant& v, const char* nev) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const std::optional<QDate> d = legacy::parseDate(v.toString().left(10));
    if (!d)
        throw db::DbError(
            QStringLiteral("A(z) %1 paraméter nem dátum: %2").arg(QString::fromUtf8(nev), v.toString()));
    return *d;
}

qlonglong egesz(const QVariant& v) {
    if (ures(v)) return 0;
    return qlonglong(v.toString().trimmed().toDouble());
}

QDate tarolt(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return {};
}

// The contracts' filter shared by the holdings and anniversary lists. The agent selector is an
// agent's key (the contracts whose first, second or third agent he is), 2 (the contracts of the
// agents who are not car dealers) or 1 (those of the car dealers), judged by the first agent. The
// date kind chooses the date (1, 2 start; 3, 4 recorded; 5, 6 leasing expiry); odd kinds leave the
// cancelled contracts out. The main insurer is főbiztosító.ID of the contract's insurer, the main
// mode the mode's MODTIP; 0 takes every one.
struct SzerzodesSzuro {
    QString datumOszlop;
    QString feltetel;
    QVariantList ertekek;
};

SzerzodesSzuro szerzodesSzuro(const QVariantList& a) {
    SzerzodesSzuro s;
    const int fajta = int(egesz(a.value(3)));
    s.datumOszlop = fajta >= 5   ? QStringLiteral("S.LizingVege")
                    : fajta >= 3 ? QStringLiteral("S.ROGZDAT")
                                 : QStringLiteral("S.KEZDET");
    s.feltetel = QStringLiteral(" WHERE 1 = 1");
    if (fajta % 2 == 1) s.feltetel += QStringLiteral(" AND S.storno IS NULL");
    const qlonglong uk = egesz(a.value(0));
    if (uk == 2) {
        s.feltetel += QStringLiteral(" AND COALESCE(K.UKJUTTAB, 0) <> 4");
    } else if (uk == 1) {
        s.feltetel += QStringLiteral(" AND K.UKJUTTAB = 4");
    } else {
        s.feltetel += QStringLiteral(" AND (S.UZKOTO1 = ? OR S.UZKOTO2 = ? OR S.UZKOTO3 = ?)");
        s.ertekek << uk << uk << uk;
    }
    if (egesz(a.value(4)) != 0) {
        s.feltetel += QStringLiteral(
            " AND B.\"Főbiztosító\" IN (SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = ?)");
        s.ertekek << egesz(a.value(4));
    }
    if (egesz(a.value(5)) != 0) {
        s.feltetel += QStringLiteral(" AND M.MODTIP = ?");
        s.ertekek << egesz(a.value(5));
    }
    return s;
}

QString szerzodesLista(const QString& datumOszlop) {
    return QStringLiteral(
               "SELECT S.\"Szerződéssorszám\" AS \"Szerződéssorszám\", S.KTVSZAM AS \"Kötvényszám\", "
               "S.RENDSZAM AS \"Rendszám\", S.KEZDET AS \"Kezdet\", S.\"Lejár\" AS \"Lejárat\", "
               "S.storno AS \"Storno\", S.EDIJ AS \"ÉvesDíj\", S.FIZUTEM AS \"FizetésiÜtem\", "
               "U.UGNEV AS \"Szerződő\", TRIM(COALESCE(U.UGISZAM, '') || ' ' || COALESCE(U.UGVAROS, '') || "
               "', ' || "
               "COALESCE(U.UGUTCA, '')) AS \"Cím\", B.BiztNeve AS \"Biztosító\", M.MODNEVE AS \"Módozat\", "
               "K.UKNEV AS \"Üzletkötő\", %1 AS \"SzűrőDátum\" "
               "FROM Szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
               "LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT "
               "LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1")
        .arg(datumOszlop);
}

// Állománylista: the contracts of the agent selector whose date of the date kind falls between the
// two dates, with the filters above, in agent and policy-number order.
db::ResultSet allomanylista(db::Connection& conn, QVariantList& a) {
    SzerzodesSzuro s = szerzodesSzuro(a);
    const QDate tol = datumParameter(a.value(1), "@Tol");
    const QDate ig = datumParameter(a.value(2), "@Ig");
    s.feltetel += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(s.datumOszlop);
    s.ertekek << tol << ig;
    return conn.query(
        szerzodesLista(s.datumOszlop) + s.feltetel +
            QStringLiteral(" ORDER BY %1, S.KTVSZAM").arg(conn.dialect().fold(QStringLiteral("K.UKNEV"))),
        s.ertekek);
}

// D_Évfordulóslista: the contracts with the filters above whose anniversary of the date kind's
// date (the same month and day in a later year; the 29th of February on the 28th in other years)
// falls between the two dates, in anniversary order; the anniversary is the column Évforduló.
db::ResultSet evfordulosLista(db::Connection& conn, QVariantList& a) {
    const SzerzodesSzuro s = szerzodesSzuro(a);
    const QDate tol = datumParameter(a.value(1), "@Tol");
    const QDate ig = datumParameter(a.value(2), "@Ig");
    const db::ResultSet rs =
        conn.query(szerzodesLista(s.datumOszlop) + s.feltetel +
                       QStringLiteral(" AND %1 IS NOT NULL AND %1 < ?").arg(s.datumOszlop),
                   s.ertekek + QVariantList{ig});
    QStringList mezok = rs.fields();
    mezok << QStringLiteral("Évforduló");
    QMultiMap<QDate, QVector<QVariant>> sorok;
    for (const QVector<QVariant>& sor : rs.rows()) {
        const QDate d = tarolt(sor.value(rs.fieldIndex(QStringLiteral("SzűrőDátum"))));
        if (!d.isValid()) continue;
        for (int ev = tol.year(); ev <= ig.year(); ++ev) {
            QDate evf(ev, d.month(), d.day());
            if (!evf.isValid()) evf = QDate(ev, 2, 28);
            if (evf <= d || evf < tol || evf > ig) continue;
            QVector<QVariant> ki = sor;
            ki << evf;
            sorok.insert(evf, ki);
        }
    }
    return db::ResultSet(mezok, QVector<QVector<QVariant>>(sorok.begin(), sorok.end()));
}

// d_UgyfelLista: the clients recorded (UGROGZDAT) between the two dates, of one agent (the
// client's first agent), of the agents who are not car dealers (-1) or of the car dealers (-2),
// deleted clients left out, in agent and name order.
db::ResultSet ugyfelLista(db::Connection& conn, QVariantList& a) {
    const qlonglong uk = egesz(a.value(0));
    QString feltetel =
        QStringLiteral(" WHERE COALESCE(U.torolt, 0) = 0 AND U.UGROGZDAT >= ? AND U.UGROGZDAT <= ?");
    QVariantList p{datumParameter(a.value(1), "@RogzTol"), datumParameter(a.value(2), "@RogzIg")};
    if (uk == -1)
        feltetel += QStringLiteral(" AND COALESCE(K.UKJUTTAB, 0) <> 4");
    else if (uk == -2)
        feltetel += QStringLiteral(" AND K.UKJUTTAB = 4");
    else {
        feltetel += QStringLiteral(" AND U.UGUZKOT = ?");
        p << uk;
    }
    return conn.query(
        QStringLiteral("SELECT K.UKNEV AS \"Üzletkötő\", U.UGKOD AS \"Ügyfélkód\", U.UGNEV AS \"Név\", "
                       "TRIM(COALESCE(U.UGISZAM, '') || ' ' || COALESCE(U.UGVAROS, '') || ', ' || "
                       "COALESCE(U.UGUTCA, '')) AS \"Cím\", U.UGROGZDAT AS \"Rögzítve\" "
                       "FROM Ugyfel U LEFT JOIN Uzkot K ON K.UKKOD = U.UGUZKOT") +
            feltetel +
            QStringLiteral(" ORDER BY %1, %2")
                .arg(conn.dialect().fold(QStringLiteral("K.UKNEV")),
                     conn.dialect().fold(QStringLiteral("U.UGNEV"))),
        p);
}

QString idoszakCimke(const QDate& d, const QString& betu) {
    if (betu == QStringLiteral("É")) return QString::number(d.year());
    if (betu == QStringLiteral("F"))
        return QStringLiteral("%1. %2. félév").arg(d.year()).arg(d.month() <= 6 ? 1 : 2);
    if (betu == QStringLiteral("H"))
        return QStringLiteral("%1.%2").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1. %2. negyedév").arg(d.year()).arg((d.month() + 2) / 3);
}

// D_JutalekBevEsKiad: the commission received (jutprinc by its recording date) and paid out to the
// agents (Jutalek by its payout date) between the two dates, summed per year, half-year, quarter
// or month ("É", "F", "N", "H"). The agent, main insurer and main mode arrive as the names the
// window shows ("" for every one): the agent's full name (name and title) of the received row's
// concluding agent or of the agent paid, the main insurer's name of the contract's insurer, the
// main mode's name of the contract's mode.
db::ResultSet jutalekBevEsKiad(db::Connection& conn, QVariantList& a) {
    const QDate tol = datumParameter(a.value(0), "@Tol");
    const QDate ig = datumParameter(a.value(1), "@Ig");
    const QString uk = a.value(2).toString().trimmed();
    const QString bizt = a.value(3).toString().trimmed();
    const QString mod = a.value(4).toString().trimmed();
    const QString betu = a.value(5).toString().trimmed();
    const db::Dialect& d = conn.dialect();
    QString szuro;
    QVariantList p;
    auto feltetel = [&](const QString& ertek, const QString& kifejezes) {
        if (ertek.isEmpty()) return;
        szuro += QStringLiteral(" AND ") + d.textEquals(kifejezes);
        p << ertek;
    };
    const QString ukNev = QStringLiteral("TRIM(COALESCE(K.UKNEV, '') || ' ' || COALESCE(K.UKTITULUS, ''))");
    feltetel(uk, ukNev);
    feltetel(bizt, QStringLiteral("F.\"BiztosítóNeve\""));
    feltetel(mod, QStringLiteral("FM.\"Megnevezés\""));
    const QString kapcsolat = QStringLiteral(
        " LEFT JOIN Szerzek S ON S.\"Szerződéssorszám\" = %1 LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
        "LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" "
        "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN \"Főmódozatok\" FM ON FM.\"FőModKod\" = "
        "M.MODTIP ");
    const db::ResultSet kapott = conn.query(
        QStringLiteral(
            "SELECT P.SZAMFDAT, P.OSSZEG FROM jutprinc P LEFT JOIN Uzkot K ON K.UKKOD = P.KOTOTTE") +
            kapcsolat.arg(QStringLiteral("P.\"SzerződésSorszáma\"")) +
            QStringLiteral("WHERE P.SZAMFDAT >= ? AND P.SZAMFDAT <= ?") + szuro,
        QVariantList{tol, ig} + p);
    const db::ResultSet kifizetett = conn.query(
        QStringLiteral(
            "SELECT J.JuKifDat, J.JuOssz FROM Jutalek J LEFT JOIN Uzkot K ON K.UKKOD = J.JuUkKod") +
            kapcsolat.arg(QStringLiteral("J.\"szerződéssorszáma\"")) +
            QStringLiteral("WHERE J.JuKifDat >= ? AND J.JuKifDat <= ?") + szuro,
        QVariantList{tol, ig} + p);
    QMap<QString, QPair<double, double>> osszegek;
    for (const QVector<QVariant>& s : kapott.rows())
        osszegek[idoszakCimke(tarolt(s.value(0)), betu)].first += s.value(1).toDouble();
    for (const QVector<QVariant>& s : kifizetett.rows())
        osszegek[idoszakCimke(tarolt(s.value(0)), betu)].second += s.value(1).toDouble();
    QVector<QVector<QVariant>> sorok;
    for (auto it = osszegek.cbegin(); it != osszegek.cend(); ++it)
        sorok.append({it.key(), it.value().first, it.value().second});
    return db::ResultSet(
        {QStringLiteral("Időszak"), QStringLiteral("Befolyt jutalék"), QStringLiteral("Kifizetett jutalék")},
        sorok);
}

QStringList nevek(std::initializer_list<const char*> n) {
    QStringList out;
    for (const char* s : n) out << QString::fromUtf8(s);
    return out;
}
}  // namespace

void registerListProcedures() {
    const QStringList allomany =
        nevek({"@Uzletkoto", "@Tol", "@Ig", "@DatumFajta", "@FoBiztosito", "@FoModozat"});
    db::Procedures::define(QStringLiteral("Állománylista"), allomany, allomanylista);
    db::Procedures::define(QStringLiteral("D_Évfordulóslista"), allomany, evfordulosLista);
    db::Procedures::define(QStringLiteral("d_UgyfelLista"), nevek({"@Uzletkoto", "@RogzTol", "@RogzIg"}),
                           ugyfelLista);
    db::Procedures::define(QStringLiteral("D_JutalekBevEsKiad"),
                           nevek({"@Tol", "@Ig", "@Uzletkoto", "@FoBiztosito", "@FoModozat", "@Idoszak"}),
                           jutalekBevEsKiad);
}

}  // namespace kelvora::commission
