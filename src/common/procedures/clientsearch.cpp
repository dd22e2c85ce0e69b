// The client search procedures D_UgyfelTallozo_csoport and D_UgyfelTallozo_Bank.

#include "common/procedures/clientsearch.h"

#include "common/procedures/searchprocedures.h"
#include "common/procedures/searchrestriction.h"
#include "db/connection.h"
#include "db/textfunctions.h"

#include <QSet>

namespace kelvora {

namespace {

using Sorok = QVector<QVector<QVariant>>;

// The columns both searches give, in this order: the duplicate-client check reads the first six
// by position.
QString ugyfelOszlopok(bool megbizasVege) {
    QString s = QStringLiteral(
        "UGKOD AS UgKod, UGNEV AS UgNev, UGISZAM AS UgIszam, UGVAROS AS UgVaros, UGUTCA AS UgUtca, "
        "UGSZDAT AS UgSzDat");
    if (megbizasVege) s += QStringLiteral(", \"MegbízásiMegszűnt\" AS \"MegbízásiMegszűnt\"");
    return s;
}

QStringList ugyfelMezok(bool megbizasVege) {
    QStringList f{QStringLiteral("UgKod"),   QStringLiteral("UgNev"),  QStringLiteral("UgIszam"),
                  QStringLiteral("UgVaros"), QStringLiteral("UgUtca"), QStringLiteral("UgSzDat")};
    if (megbizasVege) f << QStringLiteral("MegbízásiMegszűnt");
    return f;
}

// Live clients passing the own-data restriction and a condition, at most `limit`, ordered by the
// folded `rendOszlop` (whose output column is `rendMezo`) or, with both empty, in no order. Under
// the restriction the branches of SajatAdatSzures::agak() are joined in a union.
db::ResultSet ugyfelLekerdez(db::Connection& conn, const QString& oszlopok, const QString& feltetel,
                             const QVariantList& params, const SajatAdatSzures& szures, int limit,
                             const QString& rendOszlop = QString(), const QString& rendMezo = QString()) {
    const db::Dialect& d = conn.dialect();
    const auto agak =
        szures.agak(QStringLiteral("Ugyfel.UGKOD"), QStringLiteral("Ugyfel"), QStringLiteral("UGKOD"),
                    {QStringLiteral("UGUZKOT"), QStringLiteral("UGUZKOT2"), QStringLiteral("UGUZKOT3")},
                    QStringLiteral("D_UgyfelUzkot"), QStringLiteral("UgyfelID"));
    QStringList reszek;
    QVariantList ertekek;
    // In order, the first branch stops at the limit on its own: it reads the own agent's rows in
    // name order from the index on (UGUZKOT, folded name). The other branch (the agent in the
    // second and third columns or the link table, few rows) is read by its key list, unordered;
    // an order there would make the database walk every name with the prefix instead.
    const bool agankentRendez = agak.size() > 1 && !rendOszlop.isEmpty();
    for (const auto& ag : agak) {
        QString resz = QStringLiteral("SELECT %1 FROM Ugyfel WHERE %2 AND (torolt IS NULL OR torolt = 0)%3")
                           .arg(oszlopok, feltetel, ag.feltetel);
        ertekek << params << ag.ertekek;
        if (agankentRendez && reszek.isEmpty()) {
            resz = QStringLiteral("SELECT * FROM (%1 ORDER BY %2 LIMIT ?) b%3")
                       .arg(resz, d.foldedOrder(db::IndexedColumn{rendOszlop}))
                       .arg(reszek.size());
            ertekek << limit;
        }
        reszek << resz;
    }
    ertekek << limit;
    QString sql;
    if (reszek.size() == 1)
        sql = reszek.first() + (rendOszlop.isEmpty() ? QString()
                                                     : QStringLiteral(" ORDER BY ") +
                                                           d.foldedOrder(db::IndexedColumn{rendOszlop}));
    else
        sql = QStringLiteral("SELECT * FROM (%1) x").arg(reszek.join(QStringLiteral(" UNION "))) +
              (rendMezo.isEmpty()
                   ? QString()
                   : QStringLiteral(" ORDER BY ") + d.foldedOrder(QStringLiteral("x.") + rendMezo));
    return conn.query(sql + QStringLiteral(" LIMIT ?"), ertekek);
}

// The clients whose folded column begins with the text, in the order of the folded column (the
// index order, so that the database stops at the limit), then in Hungarian order of the names.
Sorok kezdet(db::Connection& conn, bool megbizasVege, const QString& oszlop, const QString& szoveg,
             const SajatAdatSzures& szures, int limit, QStringList* mezok = nullptr) {
    const db::ResultSet rs = ugyfelLekerdez(
        conn, ugyfelOszlopok(megbizasVege), conn.dialect().textPrefix(db::IndexedColumn{oszlop}),
        db::Dialect::prefixBounds(szoveg), szures, limit, oszlop, QStringLiteral("UgNev"));
    if (mezok) *mezok = rs.fields();
    Sorok sorok = rs.rows();
    magyarSorrend(sorok, 0, int(sorok.size()), 1);
    return sorok;
}

int betukSzama(const QString& s) {
    int n = 0;
    for (QChar c : s)
        if (c.isLetter()) ++n;
    return n;
}

QString utolsoSzo(const QString& s) {
    const QStringList szavak = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return szavak.isEmpty() ? QString() : szavak.last();
}

QSet<int> kulcsok(const Sorok& sorok) {
    QSet<int> k;
    for (const auto& sor : sorok) k.insert(sor.value(0).toInt());
    return k;
}

// The whole rows of the clients with the given keys, in Hungarian order of the names.
Sorok teljesSorok(db::Connection& conn, const QVariantList& kodok, bool megbizasVege) {
    if (kodok.isEmpty()) return {};
    QStringList helyek;
    for (int i = 0; i < kodok.size(); ++i) helyek << QStringLiteral("?");
    Sorok sorok = conn.query(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD IN (%2)")
                                 .arg(ugyfelOszlopok(megbizasVege), helyek.join(QStringLiteral(", "))),
                             kodok)
                      .rows();
    magyarSorrend(sorok, 0, int(sorok.size()), 1);
    return sorok;
}

// The clients whose names sound like the text (see the rule below), not among `kihagy`, at most
// `hely` of them in Hungarian name order.
Sorok hasonloNevek(db::Connection& conn, const QString& szoveg, const SajatAdatSzures& szures,
                   const QSet<int>& kihagy, int hely) {
    const QString kod = db::soundexCode(szoveg);
    if (kod.isEmpty() || hely <= 0) return {};
    // The candidates by the SOUNDEX index: their keys and names only, in no order.
    Sorok jeloltek = ugyfelLekerdez(conn, QStringLiteral("UGKOD, UGNEV"),
                                    conn.dialect().soundex(db::IndexedColumn{QStringLiteral("UGNEV")}) +
                                        QStringLiteral(" = ?"),
                                    {kod}, szures, kUgyfelHasonloJeloltek)
                         .rows();
    const bool tobbSzo = szoveg.contains(QLatin1Char(' '));
    const QString utolsoKod = db::soundexCode(utolsoSzo(szoveg));
    Sorok maradt;
    for (const auto& j : jeloltek)
        if (!kihagy.contains(j.value(0).toInt()) &&
            (!tobbSzo || db::soundexCode(utolsoSzo(j.value(1).toString())) == utolsoKod))
            maradt.append(j);
    magyarSorrend(maradt, 0, int(maradt.size()), 1);
    QVariantList kodok;
    for (int i = 0; i < maradt.size() && i < hely; ++i) kodok << maradt[i].value(0);
    return teljesSorok(conn, kodok, true);
}

}  // namespace

db::ResultSet ugyfelTallozoCsoport(db::Connection& conn, QVariantList& args) {
    // Matching rule. The text is taken without its leading and trailing blanks; an empty text
    // finds nobody. A client is listed when it is live (torolt null or 0), passes the own-data
    // restriction (@CsakSajatAdat: one of the client's agents, in UGUZKOT..UGUZKOT3 or in
    // D_UgyfelUzkot, is that agent; @SajatUkKod: one of them is that agent or an agent who pays
    // him an override) and
    //   1. its name begins with the text, compared case-insensitively with Hungarian letters
    //      (Á = á, Á <> A); these come first; then, while there is room and the text holds at
    //      least three letters,
    //   2. its name sounds like the text: the SOUNDEX codes of the whole names agree (DIFFERENCE
    //      4) and, when the text has several words, so do those of the last words (so "Kovacs
    //      Janos" finds "Kovács János" but "Kovács János" does not find "Kovács Jenő").
    // Each group is in Hungarian alphabetical order of the names. At most kUgyfelKeresesMaxSor
    // rows; when more names begin with the text, the ones kept are the first by the character
    // codes of the folded names. The rights group @JogSzint is accepted for the callers'
    // parameter list; the restriction rests on the two agent keys alone.
    const QString szoveg = args.value(2).toString().trimmed();
    if (szoveg.isEmpty()) return db::ResultSet(ugyfelMezok(true), {});
    const SajatAdatSzures szures = SajatAdatSzures::olvas(conn, args.value(1), args.value(3));
    QStringList mezok;
    Sorok sorok = kezdet(conn, true, QStringLiteral("UGNEV"), szoveg, szures, kUgyfelKeresesMaxSor, &mezok);
    if (sorok.size() < kUgyfelKeresesMaxSor && betukSzama(szoveg) >= 3)
        sorok += hasonloNevek(conn, szoveg, szures, kulcsok(sorok), kUgyfelKeresesMaxSor - int(sorok.size()));
    return db::ResultSet(mezok, sorok);
}

db::ResultSet ugyfelTallozoBank(db::Connection& conn, QVariantList& args) {
    // Matching rule. The text is taken without its leading and trailing blanks; an empty text
    // finds nobody. A client is listed when it is live and passes the own-data restriction of
    // @CsakSajatAdat (as in the client search) and its name begins with the text (Hungarian
    // case-insensitive), or, for a text that begins with a digit, its bank account number
    // UGBANKSZAM begins with the text (listed after the name matches). Each group in Hungarian
    // alphabetical order of the names. No similar names: payments are matched to the name as it
    // is stored. At most kUgyfelKeresesMaxSor rows. @JogSzint is accepted for the callers'
    // parameter list.
    const QString szoveg = args.value(2).toString().trimmed();
    if (szoveg.isEmpty()) return db::ResultSet(ugyfelMezok(false), {});
    const SajatAdatSzures szures = SajatAdatSzures::olvas(conn, args.value(1), QVariant());
    QStringList mezok;
    Sorok sorok = kezdet(conn, false, QStringLiteral("UGNEV"), szoveg, szures, kUgyfelKeresesMaxSor, &mezok);
    if (sorok.size() < kUgyfelKeresesMaxSor && szoveg.at(0).isDigit()) {
        const QSet<int> megvan = kulcsok(sorok);
        for (const auto& sor :
             kezdet(conn, false, QStringLiteral("UGBANKSZAM"), szoveg, szures, kUgyfelKeresesMaxSor))
            if (sorok.size() < kUgyfelKeresesMaxSor && !megvan.contains(sor.value(0).toInt()))
                sorok.append(sor);
    }
    return db::ResultSet(mezok, sorok);
}

}  // namespace kelvora
