/*
 * Lists an agent's commission rates per main insurer, shows them in a grid and records new ones.
 * The query result goes to the grid filler, which turns each row into texts and colours it by its
 * validity. Saving takes the typed texts, checks them one after another, then closes the earlier
 * rates and inserts the new one in a single transaction. The agent's row version ties the two
 * halves together: it is read along with the list and claimed again at the save, so a list that
 * has gone stale cannot be built on.
 */
#include "masterdata/agentrates.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/agentvalidity.h"

namespace kelvora::masterdata {

// Hands out a reference to one static value shared by the whole process, so callers assign through
// it. It starts at 0. The query and the save take their agent as a parameter and do not read it.
int& KivalasztottUkKod() {
    static int kod = 0;
    return kod;
}

db::ResultSet foBiztositokNevSzerint(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT * FROM \"főbiztosító\" ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

// Rows with ErvTol equal to ErvIg are those a later rate with the same start day has replaced, so
// they are left out. ErvIg is inclusive: a rate ending today still sorts into the first group.
db::ResultSet biztJutSzazalekLekerdez(db::Connection& conn, int ukkod) {
    const QString ma = conn.dialect().today();
    const QString sql =
        QStringLiteral(
            "SELECT D_UzKotJutSzBizt.*, F.\"BiztosítóNeve\" FROM D_UzKotJutSzBizt "
            "INNER JOIN \"főbiztosító\" F ON F.ID = D_UzKotJutSzBizt.FoBiztosito "
            "WHERE D_UzKotJutSzBizt.UkKod = ? AND (D_UzKotJutSzBizt.ErvIg IS NULL OR "
            "D_UzKotJutSzBizt.ErvTol <> D_UzKotJutSzBizt.ErvIg) "
            "ORDER BY CASE WHEN D_UzKotJutSzBizt.ErvTol <= %1 AND (D_UzKotJutSzBizt.ErvIg IS NULL OR "
            "D_UzKotJutSzBizt.ErvIg >= %1) THEN 0 ELSE 1 END, %2, D_UzKotJutSzBizt.ErvTol")
            .arg(ma, conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
    return conn.query(sql, {ukkod});
}

namespace {
// One grid column: heading, width in twips and the result column it shows.
struct Oszlop {
    const char* cim;
    int szelesseg;
    const char* mezo;
};
// The order here is the grid's column order. The filler picks out columns 11 and 12 by index, so
// moving or inserting an entry before them means changing those numbers too.
const Oszlop kOszlopok[] = {
    {"Főbiztosító", 2200, "BiztosítóNeve"},
    {"Casco kötési%", 1000, "CascoSzazal"},
    {"KGFB kötési%", 1000, "KGFBSzazal"},
    {"Lakás kötési%", 1000, "LakasSzazal"},
    {"Casco fent%", 1000, "CascoFentSz"},
    {"KGFB fent%", 1000, "KGFBFentSz"},
    {"Lakás fent%", 1000, "LakasFentSz"},
    {"Egyéb kötési%", 1000, "EgyebSzazal"},
    {"Egyéb fent%", 1000, "EgyebFentSz"},
    {"Érvényes (-tól)", 1200, "ErvTol"},
    {"Érvényes (-ig)", 1200, "ErvIg"},
    {"Befolyt jutalékra", 1200, "BefolytJutalekos"},
    {"Jutalékszámítás alapja", 2500, "Jutalekalap"},
};

}  // namespace

QString befolytSzoveg(const QVariant& befolyt) {
    return (!isBlankValue(befolyt) && legacy::isNumeric(befolyt) && legacy::toDouble(befolyt) == 1)
               ? QStringLiteral("IGEN")
               : QStringLiteral("NEM");
}

QString jutalekalapSzoveg(const QVariant& alap) {
    if (!isBlankValue(alap) && legacy::isNumeric(alap)) {
        const double d = legacy::toDouble(alap);
        if (d == 0) return QStringLiteral("befolyt jutalék");
        if (d == 1) return QStringLiteral("befizetett díj");
    }
    return QStringLiteral("nem ismert");
}

void biztJutSzazalekRacsBeallit(Racs& racs) {
    Racs::BulkUpdate bulk(racs);
    // Row 0 holds the headings, so one row means an empty list.
    racs.setRows(1);
    racs.setCols(int(std::size(kOszlopok)));
    QStringList cimek;
    for (int i = 0; i < int(std::size(kOszlopok)); ++i) {
        cimek << QString::fromUtf8(kOszlopok[i].cim);
        racs.setColWidthTwips(i, kOszlopok[i].szelesseg);
    }
    racs.setHeadings(cimek);
}

// Sets the grid up again on each call, which drops the rows of the previous list before the new
// ones are counted in.
void biztJutSzazalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma) {
    biztJutSzazalekRacsBeallit(racs);
    Racs::BulkUpdate bulk(racs);
    racs.setRows(1 + rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        const int sor = r + 1;
        for (int c = 0; c < int(std::size(kOszlopok)); ++c) {
            const QVariant v = rs.at(r, QString::fromUtf8(kOszlopok[c].mezo));
            QString szoveg;
            if (c == 11)
                szoveg = befolytSzoveg(v);
            else if (c == 12)
                szoveg = jutalekalapSzoveg(v);
            else
                szoveg = RacsCellaFormaz(v).szoveg;
            racs.setTextMatrix(sor, c, szoveg);
        }
        // The colour comes from the raw dates of the result, not from the formatted cell texts.
        const SorSzinek sz = jutalekSorSzinek(
            ervenyesseg(rs.at(r, QStringLiteral("ErvTol")), rs.at(r, QStringLiteral("ErvIg")), ma));
        for (int c = 0; c < int(std::size(kOszlopok)); ++c) {
            racs.setCellBackColor(sor, c, sz.hatter);
            racs.setCellForeColor(sor, c, sz.betu);
        }
    }
}

std::optional<double> jutalekSzazalek(const QString& szoveg) {
    // A blank box counts as 0, so "12.5" and "12,5" both reach the conversion as "12,5", and "" as
    // "0".
    QString t = szoveg.trimmed().isEmpty() ? QStringLiteral("0") : szoveg;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return legacy::numericValue(t);
}

QString biztositoKotelezoUzenet() {
    return QStringLiteral("A biztosítót kötelező kitölteni!");
}

QString ervTolKotelezoUzenet() {
    return QStringLiteral("Az érvényesség kezdetének dátumát kötelező kitölteni!");
}

QString szazalekNemSzamUzenet() {
    return QStringLiteral("A jutalék mértékének számnak kell lennie!");
}

namespace {
// Describes the Uzkot row whose version guards the rates; the name serves just the text that
// identifies the row to the user.
db::VersionedRow uzletkotoSor(db::Connection& conn, int ukkod) {
    const QString nev =
        conn.scalar(QStringLiteral("SELECT UKNEV FROM Uzkot WHERE UKKOD = ?"), {ukkod}).toString().trimmed();
    return {QStringLiteral("Uzkot"),
            {QStringLiteral("UKKOD")},
            {ukkod},
            QStringLiteral("„%1” üzletkötő jutalékkulcsai").arg(nev)};
}
}  // namespace

qint64 biztJutUzletkotoVerzio(db::Connection& conn, int ukkod) {
    return db::readRowVersion(conn, uzletkotoSor(conn, ukkod));
}

BiztJutMentes biztJutRogzites(db::Connection& conn, int ukkod, const db::Versioned<BiztJutUjSor>& uj) {
    const BiztJutUjSor& sor = uj.record;
    BiztJutMentes e;
    // Shows the message and returns the result with the field to focus, so the first failed check
    // ends the save before anything is written.
    auto elutasit = [&e](BiztJutMentes::Mezo mezo, const QString& uzenet) {
        showMessage(uzenet);
        e.allapot = BiztJutMentes::Elutasitva;
        e.mezo = mezo;
        return e;
    };
    if (isBlankValue(sor.foBiztosito)) return elutasit(BiztJutMentes::FoBiztosito, biztositoKotelezoUzenet());
    const auto tol = legacy::parseDate(sor.ervTol, legacy::DateForms::AllowCompact);
    if (!tol) return elutasit(BiztJutMentes::ErvTol, ervTolKotelezoUzenet());
    QVector<double> sz;
    // This order fixes the indexes used in the second procedure call: 0 and 1 casco and KGFB
    // binding, 2 and 3 their maintenance, 4 and 5 lakás, 6 and 7 egyéb.
    for (const QString* t : {&sor.cascoJut, &sor.gfbJut, &sor.cascFennt, &sor.gfbFennt, &sor.lakJut,
                             &sor.lakFennt, &sor.egyebJut, &sor.egyebFennt}) {
        const auto d = jutalekSzazalek(*t);
        if (!d) return elutasit(BiztJutMentes::Szazalek, szazalekNemSzamUzenet());
        sz << *d;
    }
    try {
        const qint32 fo = legacy::toInt32(sor.foBiztosito);
        // the agent's name, for a refusal, read before the store: its claim is the store's first statement
        const db::VersionedRow uzletkoto = uzletkotoSor(conn, ukkod);
        db::Transaction tx(conn);
        if (uj.version >= 0) db::claimRowVersion(conn, uzletkoto, uj.version);
        // Must run before the insert: it closes a row with the same start day, so run afterwards
        // it would also close the new one. With a start of 1 March 2024, an open rate from 1
        // January gets 29 February as its end.
        db::Procedures::call(conn, QStringLiteral("D_BiztositonkentiJutSzazalekok1"), {ukkod, fo, *tol});
        // Arguments go by position, with the insurer after the date and the befolyt flag between
        // the percentages. The procedure works out the end itself: if a later rate starts on 1
        // June, this one ends on 31 May.
        db::Procedures::call(conn, QStringLiteral("D_BiztositonkentiJutSzazalekok2"),
                             {ukkod, sz[0], sz[1], *tol, fo, sz[2], sz[3], sor.befolyt ? 1 : 0, sz[4], sz[5],
                              sz[6], sz[7], sor.jutalap});
        tx.commit();
    } catch (const db::RowChanged&) {
        throw;  // the window offers to read the rates again
    } catch (const db::DbError& ex) {
        // Database and conversion errors come back as Hiba with their text, while a changed row
        // leaves as an exception, so a caller has to handle both ways.
        e.allapot = BiztJutMentes::Hiba;
        e.hiba = ex.description();
    } catch (const legacy::RuntimeError& ex) {
        e.allapot = BiztJutMentes::Hiba;
        e.hiba = ex.description();
    }
    return e;
}

}  // namespace kelvora::masterdata
