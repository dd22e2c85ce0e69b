// The policy-number search procedure D_Kotvenyszamok.

#include "common/procedures/policysearch.h"

#include "common/procedures/searchprocedures.h"
#include "common/procedures/searchrestriction.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/schema.h"

#include <QSet>
#include <algorithm>

namespace kelvora {

namespace {

// A row source: the contract rows themselves, or the vehicle lines of fleet contracts.
enum class Forras { Szerzodes, FlottaSor };

// One place the text is looked for: a column compared by prefix (its folded index), in a row source.
struct Ag {
    Forras forras;
    db::IndexedColumn oszlop;
};

QString oszlopSzovege(const db::IndexedColumn& c) {
    return c.alias + QLatin1Char('.') + db::Schema::quoteIdent(c.column);
}

QVector<Ag> agak(int mod) {
    switch (mod) {
        case KeresKotvenyszam:
            return {{Forras::Szerzodes, {QStringLiteral("KTVSZAM"), QStringLiteral("s")}},
                    {Forras::FlottaSor, {QStringLiteral("b_ktvszam"), QStringLiteral("gs")}}};
        case KeresRendszam:
            return {{Forras::Szerzodes, {QStringLiteral("RENDSZAM"), QStringLiteral("s")}},
                    {Forras::FlottaSor, {QStringLiteral("rendszam"), QStringLiteral("g")}}};
        case KeresLizingAzonosito:
            return {{Forras::Szerzodes, {QStringLiteral("LízingAzonosító"), QStringLiteral("s")}},
                    {Forras::FlottaSor, {QStringLiteral("lizingazon"), QStringLiteral("gs")}}};
        case KeresAjanlatszam:
            return {{Forras::Szerzodes, {QStringLiteral("AJSZAM"), QStringLiteral("s")}}};
        case KeresElsodijasCsekk:
            return {{Forras::Szerzodes, {QStringLiteral("EDCsekk"), QStringLiteral("s")}},
                    {Forras::Szerzodes, {QStringLiteral("FájlAzonosító"), QStringLiteral("s")}}};
        case KeresNyugtaszam:
            return {{Forras::Szerzodes, {QStringLiteral("NyugtaSzam"), QStringLiteral("s")}}};
        case KeresAlvazszam:
            return {{Forras::Szerzodes, {QStringLiteral("Alvázszám"), QStringLiteral("s")}},
                    {Forras::FlottaSor, {QStringLiteral("alvazszam"), QStringLiteral("g")}}};
        case KeresTarifaszam:
            return {{Forras::Szerzodes, {QStringLiteral("Tarifaazonosito"), QStringLiteral("s")}}};
        default:
            return {};
    }
}

// The most contracts of the clients found that the client search sorts; above it, it walks them
// in their order.
constexpr int kRendezhetoSzerzodesek = 10000;

// The policy number of a contract row, or its key when it has none.
const char* kSzerzodesSzama = "COALESCE(NULLIF(s.KTVSZAM, ''), CAST(s.\"Szerződéssorszám\" AS VARCHAR(20)))";
// and its folded form, held by an index (pickerschema.cpp)
const char* kSzamaOszlop = "KTVSZAM_or_key_fold";

QString sorok(Forras forras, const QString& talalat) {
    if (forras == Forras::Szerzodes)
        return QStringLiteral(
                   "SELECT %1 AS Talalat, s.KTVSZAM AS KtvSzam, s.\"Szerződéssorszám\" AS "
                   "\"Szerződéssorszám\", "
                   "s.KEZDET AS Kezdet, s.storno AS Storno, CAST(NULL AS INTEGER) AS D_GEPJ, m.MODNEVE AS "
                   "modneve, "
                   "m.MODROVNEV AS RovidNev, u.UGNEV AS UgNev "
                   "FROM Szerzek s LEFT JOIN Modozat m ON m.ModKod = s.MODOZAT "
                   "LEFT JOIN Ugyfel u ON u.UGKOD = s.SZERZODO WHERE 1 = 1")
            .arg(talalat);
    return QStringLiteral(
               "SELECT %1 AS Talalat, gs.b_ktvszam AS KtvSzam, s.\"Szerződéssorszám\" AS "
               "\"Szerződéssorszám\", "
               "gs.kezdet AS Kezdet, gs.storno AS Storno, gs.d_gepj AS D_GEPJ, m.MODNEVE AS modneve, "
               "m.MODROVNEV AS RovidNev, u.UGNEV AS UgNev "
               "FROM d_gepj_szerz gs JOIN Szerzek s ON s.\"Szerződéssorszám\" = gs.szerz "
               "LEFT JOIN d_gepj g ON g.id = gs.d_gepj LEFT JOIN Modozat m ON m.ModKod = s.MODOZAT "
               "LEFT JOIN Ugyfel u ON u.UGKOD = s.SZERZODO WHERE COALESCE(s.flotta, 0) = 1")
        .arg(talalat);
}

class Kereses {
  public:
    Kereses(db::Connection& conn, SajatAdatSzures szures, int maxSor)
        : conn_(conn), szures_(std::move(szures)), maxSor_(maxSor) {}

    // Runs one search: the rows of a source with an extra condition, in the order of the found
    // value (`rend`, its folded form; or newest contract first), at most `limit`. Under the own-data
    // restriction the branches of SajatAdatSzures::agak() are joined in a union.
    void futtat(Forras forras, const QString& talalat, const QString& rend, const QString& feltetel,
                const QVariantList& params, bool ujabbElobb, int limit) {
        const db::Dialect& d = conn_.dialect();
        const QString kulcs = QStringLiteral("\"Szerződéssorszám\"");
        const auto agak =
            szures_.agak(QStringLiteral("s.") + kulcs, QStringLiteral("Szerzek"), kulcs,
                         {QStringLiteral("s.UZKOTO1"), QStringLiteral("UZKOTO2"), QStringLiteral("UZKOTO3")},
                         QStringLiteral("D_SzerzUzkot"), QStringLiteral("SzerzID"));
        QStringList reszek;
        QVariantList ertekek;
        for (const auto& ag : agak) {
            reszek << QStringLiteral("%1 AND %2%3").arg(sorok(forras, talalat), feltetel, ag.feltetel);
            ertekek << params << ag.ertekek;
        }
        ertekek << limit;
        QString sql;
        if (reszek.size() == 1)
            sql = reszek.first() + QStringLiteral(" ORDER BY ") +
                  (ujabbElobb ? QStringLiteral("s.") + kulcs + QStringLiteral(" DESC") : rend);
        else
            sql =
                QStringLiteral("SELECT * FROM (%1) x ORDER BY ").arg(reszek.join(QStringLiteral(" UNION "))) +
                (ujabbElobb ? QStringLiteral("x.") + kulcs + QStringLiteral(" DESC")
                            : d.foldedOrder(QStringLiteral("x.Talalat")));
        hozzaad(conn_.query(sql + QStringLiteral(" LIMIT ?"), ertekek));
    }

    // Adds the rows not listed yet (a contract or fleet line once).
    void hozzaad(const db::ResultSet& rs) {
        if (mezok_.isEmpty()) mezok_ = rs.fields();
        for (const auto& sor : rs.rows()) {
            const QString azonosito = sor.value(2).toString() + QLatin1Char('/') +
                                      (sor.value(5).isNull() ? QString() : sor.value(5).toString());
            if (lattuk_.contains(azonosito)) continue;
            lattuk_.insert(azonosito);
            sorok_.append(sor);
        }
    }

    // The rows whose column begins with the text, in the order of the found value.
    void elotag(const Ag& ag, const QString& szoveg) {
        const db::Dialect& d = conn_.dialect();
        futtat(ag.forras, oszlopSzovege(ag.oszlop), d.foldedOrder(ag.oszlop), d.textPrefix(ag.oszlop),
               db::Dialect::prefixBounds(szoveg), false, maxSor_);
    }

    // The contracts whose policyholder or insured is one of `ugyfelek`, walked in the order of the
    // found value `szama` (its index) until maxSor are kept: for clients with more contracts than
    // can be sorted at once. Each step reads the next keys in that order and then the full rows of
    // those that belong to the clients and pass the own-data restriction.
    void bejaras(const QString& szama, const QSet<qlonglong>& ugyfelek) {
        const db::Dialect& d = conn_.dialect();
        const QString f = d.derivedColumn(QString::fromUtf8(kSzamaOszlop), QStringLiteral("s"));
        const QString kulcs = QStringLiteral("s.\"Szerződéssorszám\"");
        QVariant utolso;
        qlonglong utolsoKulcs = 0;
        int lepes = 200;
        int megtartva = 0;
        while (megtartva < maxSor_) {
            QVariantList p;
            QString feltetel;
            if (utolso.isValid()) {
                feltetel = QStringLiteral(" WHERE %1 >= ? AND (%1 > ? OR %2 > ?)").arg(f, kulcs);
                p << utolso << utolso << utolsoKulcs;
            }
            p << lepes;
            const db::ResultSet lap = conn_.query(
                QStringLiteral(
                    "SELECT %2, %1, s.SZERZODO, s.BIZTOTT FROM Szerzek s%3 ORDER BY %1, %2 LIMIT ?")
                    .arg(f, kulcs, feltetel),
                p);
            QVariantList kulcsok;
            for (const auto& sor : lap.rows()) {
                if (ugyfelek.contains(sor.value(2).toLongLong()) ||
                    ugyfelek.contains(sor.value(3).toLongLong()))
                    kulcsok << sor.value(0);
            }
            if (!kulcsok.isEmpty()) {
                QStringList jelek;
                for (int i = 0; i < kulcsok.size(); ++i) jelek << QStringLiteral("?");
                QVariantList ertekek = kulcsok;
                const QString lathato = szures_.sorFeltetel(
                    kulcs,
                    {QStringLiteral("s.UZKOTO1"), QStringLiteral("s.UZKOTO2"), QStringLiteral("s.UZKOTO3")},
                    QStringLiteral("D_SzerzUzkot"), QStringLiteral("SzerzID"), ertekek);
                const int elotte = darab();
                hozzaad(conn_.query(QStringLiteral("%1 AND %2 IN (%3)%4")
                                        .arg(sorok(Forras::Szerzodes, szama), kulcs,
                                             jelek.join(QStringLiteral(", ")), lathato),
                                    ertekek));
                megtartva += darab() - elotte;
            }
            if (lap.recordCount() < lepes) break;
            utolso = lap.at(lap.recordCount() - 1, 1);
            utolsoKulcs = lap.at(lap.recordCount() - 1, 0).toLongLong();
            lepes = std::min(lepes * 2, 5000);
        }
    }

    int darab() const { return int(sorok_.size()); }
    int maxSor() const { return maxSor_; }

    // Sorts the rows from `tol` on by the found value (Hungarian folded), then by contract key; each
    // row's value is folded once, not at every comparison.
    void rendez(int tol) {
        struct Rendezendo {
            QString rend;
            qlonglong kulcs;
            QVector<QVariant> sor;
        };
        QVector<Rendezendo> r;
        r.reserve(sorok_.size() - tol);
        for (auto it = sorok_.begin() + tol; it != sorok_.end(); ++it)
            r.push_back({db::foldText(it->value(0).toString()), it->value(2).toLongLong(), std::move(*it)});
        std::stable_sort(r.begin(), r.end(), [](const Rendezendo& a, const Rendezendo& b) {
            if (a.rend != b.rend) return a.rend < b.rend;
            return a.kulcs < b.kulcs;
        });
        for (qsizetype i = 0; i < r.size(); ++i) sorok_[tol + i] = std::move(r[i].sor);
    }

    db::ResultSet eredmeny() {
        if (sorok_.size() > maxSor_) sorok_.resize(maxSor_);
        return db::ResultSet(mezok_.isEmpty() ? uresMezok() : mezok_, sorok_);
    }

  private:
    static QStringList uresMezok() {
        return {QStringLiteral("Talalat"), QStringLiteral("KtvSzam"),  QStringLiteral("Szerződéssorszám"),
                QStringLiteral("Kezdet"),  QStringLiteral("Storno"),   QStringLiteral("D_GEPJ"),
                QStringLiteral("modneve"), QStringLiteral("RovidNev"), QStringLiteral("UgNev")};
    }

    db::Connection& conn_;
    SajatAdatSzures szures_;
    int maxSor_;
    QStringList mezok_;
    QVector<QVector<QVariant>> sorok_;
    QSet<QString> lattuk_;
};

// Whether the clients of `ugyfelek` (a key list with the two bounds of `szoveg`) have more
// contracts, as policyholder or insured, than are sorted quickly: then the search walks the
// contracts in their order instead. Counts no further than that limit.
bool sokSzerzodes(db::Connection& conn, const QString& ugyfelek, const QString& szoveg) {
    int darab = 0;
    for (const char* fel : {"SZERZODO", "BIZTOTT"}) {
        QVariantList p = db::Dialect::prefixBounds(szoveg);
        p << kRendezhetoSzerzodesek - darab;
        darab += conn.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Szerzek WHERE %1 IN (%2) "
                                            "LIMIT ?) x")
                                 .arg(QLatin1String(fel), ugyfelek),
                             p)
                     .toInt();
        if (darab >= kRendezhetoSzerzodesek) return true;
    }
    return false;
}

}  // namespace

db::ResultSet kotvenyszamok(db::Connection& conn, QVariantList& args) {
    // Parameters: @Mod 1 lists the vehicle lines of fleet contracts as rows of their own (any
    // other value: contract rows only); @CsakSajatAdat; @KeresesiMod the search kind 0-9;
    // @Szoveg the typed text; @MaxSor the most rows (0: kKotvenyKeresesMaxSor); @Shift the shift
    // state of the key (2 = Ctrl held); @FelhasznaloKod the user; @SajatUkKod.
    //
    // Matching rule. The text is taken without its leading and trailing blanks. By search kind a
    // row is found when the field begins with the text, compared case-insensitively with
    // Hungarian letters:
    //   0 policy number KTVSZAM (fleet line: its own policy number b_ktvszam)
    //   1 registration plate RENDSZAM (fleet line: the vehicle's rendszam)
    //   2 leasing id LízingAzonosító (fleet line: lizingazon)
    //   3 proposal number AJSZAM
    //   4 client: the name of the policyholder SZERZODO or of the insured BIZTOTT (live clients)
    //   5 first-premium cheque EDCsekk, or file id FájlAzonosító (the windows' lists name index 5
    //     either way)
    //   6 contract key Szerződéssorszám: equal to the text read as a whole number
    //   7 receipt number NyugtaSzam, 8 chassis number Alvázszám (fleet line: the vehicle's
    //     alvazszam), 9 tariff number Tarifaazonosito
    // The found value (column 0) is the matched field; for kinds 4 and 6 the policy number, or
    // the contract key when the contract has none. Rows are ordered by the found value, then by
    // contract key. An empty text finds nothing, except with Ctrl held: then the contracts the
    // user recorded last (ROGZUI = @FelhasznaloKod), newest first, at most kLegutobbiSzerzodesek.
    // With Ctrl held a text that is a whole number also finds the contract with that key, listed
    // first, whatever the kind (a window re-runs its search with the key of a contract it saved).
    // Every row passes the own-data restriction (one of the contract's agents, in UZKOTO1..3 or
    // D_SzerzUzkot, is allowed; see SajatAdatSzures). A contract or fleet line is listed once.
    const bool flottaSorok = ugynokKulcs(args.value(0)) == 1;
    const int mod = args.value(2).isNull() ? 0 : args.value(2).toInt();
    const QString szoveg = args.value(3).toString().trimmed();
    const int maxSor = ugynokKulcs(args.value(4)) > 0 ? ugynokKulcs(args.value(4)) : kKotvenyKeresesMaxSor;
    const bool ctrl = (ugynokKulcs(args.value(5)) & 2) != 0;
    const QString szama = QString::fromUtf8(kSzerzodesSzama);

    Kereses k(conn, SajatAdatSzures::olvas(conn, args.value(1), args.value(7)), maxSor);
    const QString kulcsOszlop = QStringLiteral("s.\"Szerződéssorszám\"");
    const QString szamaRend =
        conn.dialect().derivedColumn(QString::fromUtf8(kSzamaOszlop), QStringLiteral("s"));
    if (szoveg.isEmpty()) {
        if (ctrl)
            k.futtat(Forras::Szerzodes, szama, szamaRend, QStringLiteral("s.ROGZUI = ?"),
                     {ugynokKulcs(args.value(6))}, true, std::min(maxSor, kLegutobbiSzerzodesek));
        return k.eredmeny();
    }

    bool szam = false;
    const qlonglong kulcs = szoveg.toLongLong(&szam);
    if (ctrl && szam)
        k.futtat(Forras::Szerzodes, szama, szamaRend, kulcsOszlop + QStringLiteral(" = ?"), {kulcs}, false,
                 1);
    const int elejen = k.darab();

    if (mod == KeresSzerzodesAzonosito) {
        if (szam)
            k.futtat(Forras::Szerzodes, szama, szamaRend, kulcsOszlop + QStringLiteral(" = ?"), {kulcs},
                     false, 1);
    } else if (mod == KeresUgyfel) {
        const db::Dialect& d = conn.dialect();
        const QString ugyfelek =
            QStringLiteral("SELECT UGKOD FROM Ugyfel WHERE %1 AND (torolt IS NULL OR torolt = 0)")
                .arg(d.textPrefix(db::IndexedColumn{QStringLiteral("UGNEV")}));
        if (sokSzerzodes(conn, ugyfelek, szoveg)) {
            QSet<qlonglong> kodok;
            const db::ResultSet talalt = conn.query(ugyfelek, db::Dialect::prefixBounds(szoveg));
            for (const auto& sor : talalt.rows()) kodok.insert(sor.value(0).toLongLong());
            k.bejaras(szama, kodok);
        } else {
            // policyholder and insured each by its own index; a contract found by both is listed once
            for (const char* fel : {"s.SZERZODO", "s.BIZTOTT"})
                k.futtat(Forras::Szerzodes, szama, szamaRend,
                         QStringLiteral("%1 IN (%2)").arg(QLatin1String(fel), ugyfelek),
                         db::Dialect::prefixBounds(szoveg), false, maxSor);
        }
    } else {
        for (const Ag& ag : agak(mod))
            if (ag.forras == Forras::Szerzodes || flottaSorok) k.elotag(ag, szoveg);
    }
    k.rendez(elejen);
    return k.eredmeny();
}

db::ResultSet ugyfelSzerzodesei(db::Connection& conn, qlonglong ugyfelKod) {
    return conn.query(
        QStringLiteral("SELECT KTVSZAM, \"Szerződéssorszám\" FROM Szerzek WHERE SZERZODO = ? OR "
                       "BIZTOTT = ?"),
        {ugyfelKod, ugyfelKod});
}

}  // namespace kelvora
