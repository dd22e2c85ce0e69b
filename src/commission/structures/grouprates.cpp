/*
 * Lists a dealer group's rate sets, paints them into a grid and stores a new set. The reading side
 * runs from csoportJutalekok to csoportJutalekRacsTolt, which rebuilds the grid and colours each
 * row by validity. The writing side, csoportJutalekRogzites, checks the typed values first and
 * returns the first refusal with its field; only then does it open a transaction, claim the
 * group's version and call the two rate procedures in order.
 */
#include "commission/structures/grouprates.h"

#include "commission/structures/salesgroups.h"
#include "common/rules/emptyvalue.h"

#include "common/rules/legacy.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/transaction.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentvalidity.h"

namespace kelvora::commission::structures {

namespace {
QString cella(const QVariant& v) {
    return RacsCellaFormaz(v).szoveg;
}
}  // namespace

db::ResultSet csoportJutalekok(db::Connection& conn, qint32 csoport) {
    const QString ma = conn.dialect().today();
    // Stands in for a missing end: with tomorrow as its end, an open set that has already begun
    // spans today and sorts among the valid ones.
    const QString holnap = conn.dialect().addDays(ma, QStringLiteral("1"));
    return conn.query(
        QStringLiteral("SELECT R.*, F.\"BiztosítóNeve\" FROM D_CsoportJutSzBizt R "
                       "INNER JOIN \"főbiztosító\" F ON F.ID = R.FoBiztosito "
                       "WHERE R.CsoportKod = ? AND R.ErvTol <> COALESCE(R.ErvIg, %2) "
                       "ORDER BY CASE WHEN %1 BETWEEN R.ErvTol AND COALESCE(R.ErvIg, %2) THEN 0 ELSE 1 END, "
                       "%3, R.ErvTol")
            .arg(ma, holnap, conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\""))),
        {csoport});
}

// Cutting the grid to its title row also discards the rows of an earlier fill;
// csoportJutalekRacsTolt relies on this, since it appends from the current row count.
void csoportJutalekRacsBeallit(Racs& racs) {
    racs.setRows(1);
    racs.setCols(11);
    racs.setFixedRows(1);
    racs.setHeadings(
        {QStringLiteral("Főbiztosító"), QStringLiteral("Casco jut%"), QStringLiteral("KGFB jut%"),
         QStringLiteral("Egyéb jut%"), QStringLiteral("Casco fent%"), QStringLiteral("KGFB fent%"),
         QStringLiteral("Egyéb fent%"), QStringLiteral("Érvényes (-tól)"), QStringLiteral("Érvényes (-ig)"),
         QStringLiteral("Befolyt jutalékra"), QStringLiteral("Jutalék alapja")});
    racs.setColWidthTwips(0, 2200);
    for (int c = 1; c <= 6; ++c) racs.setColWidthTwips(c, 1000);
    for (int c = 7; c <= 10; ++c) racs.setColWidthTwips(c, 1200);
}

// A blank base reads the same as 0, which matches how D_CsoportJutFelt picks the base with
// COALESCE(R.JutalekAlap, 0) = 0. The two must agree, or the grid would name another base than the
// one used.
QString jutalekAlapSzoveg(const QVariant& alap) {
    return (!isBlankValue(alap) && alap.toDouble() == 0) || isBlankValue(alap)
               ? QStringLiteral("Éves díj")
               : QStringLiteral("Befolyt jutalék");
}

void csoportJutalekRacsTolt(Racs& racs, const db::ResultSet& rs, const QDate& ma) {
    Racs::BulkUpdate bulk(racs);
    csoportJutalekRacsBeallit(racs);
    // The order follows headings 1 to 6: three binding rates, then three maintenance rates. The
    // Lakas columns appear under "Egyéb".
    static const char* const kOszlopok[] = {"CascoSzazal", "KGFBSzazal", "LakasSzazal",
                                            "CascoFentSz", "KGFBFentSz", "LakasFentSz"};
    for (int r = 0; r < rs.recordCount(); ++r) {
        // The old row count is the index of the new row: with only the title present, rows() is 1
        // and the first set goes to row 1.
        const int sor = racs.rows();
        racs.setRows(sor + 1);
        racs.setTextMatrix(sor, 0, cella(rs.at(r, QStringLiteral("BiztosítóNeve"))));
        for (int c = 0; c < 6; ++c)
            racs.setTextMatrix(sor, c + 1, cella(rs.at(r, QString::fromUtf8(kOszlopok[c]))));
        racs.setTextMatrix(sor, 7, cella(rs.at(r, QStringLiteral("ErvTol"))));
        racs.setTextMatrix(sor, 8, cella(rs.at(r, QStringLiteral("ErvIg"))));
        racs.setTextMatrix(sor, 9, masterdata::befolytSzoveg(rs.at(r, QStringLiteral("BefolytJutalekos"))));
        racs.setTextMatrix(sor, 10, jutalekAlapSzoveg(rs.at(r, QStringLiteral("JutalekAlap"))));
        // Validity is judged on `ma`, not on the database's day. A colour that is not valid is
        // left unset, so the cell keeps the grid's own.
        const masterdata::SorSzinek sz = masterdata::jutalekSorSzinek(masterdata::ervenyesseg(
            rs.at(r, QStringLiteral("ErvTol")), rs.at(r, QStringLiteral("ErvIg")), ma));
        for (int c = 0; c < 11; ++c) {
            if (sz.hatter.isValid()) racs.setCellBackColor(sor, c, sz.hatter);
            if (sz.betu.isValid()) racs.setCellForeColor(sor, c, sz.betu);
        }
    }
}

QString csoportKotelezoUzenet() {
    return QStringLiteral("A csoportot kötelező kiválasztani!");
}

QString szazalekTartomanyUzenet() {
    return QStringLiteral("A jutalék mértéke 0 és 100 közötti szám lehet!");
}

// The checks run in the order group, main insurer, date, rates, and stop at the first failure,
// before the database is touched. A version conflict is not returned as a refusal but thrown.
CsoportJutMentes csoportJutalekRogzites(db::Connection& conn, const db::Versioned<CsoportJutUjSor>& uj) {
    const CsoportJutUjSor& sor = uj.record;
    if (sor.csoport < 1) return {csoportKotelezoUzenet(), CsoportJutMezo::Csoport};
    if (isBlankValue(sor.foBiztosito))
        return {masterdata::biztositoKotelezoUzenet(), CsoportJutMezo::FoBiztosito};
    const auto tol = legacy::parseDate(sor.ervTol, legacy::DateForms::AllowCompact);
    if (!tol) return {masterdata::ervTolKotelezoUzenet(), CsoportJutMezo::ErvTol};
    // Collected in the parameter order of D_CsoportJutSzazalekok2: Casco and KGFB binding, Casco
    // and KGFB maintenance, then other binding and other maintenance. Reordering this list would
    // store rates in the wrong columns.
    QVector<double> sz;
    for (const QString* t :
         {&sor.cascoJut, &sor.gfbJut, &sor.cascFennt, &sor.gfbFennt, &sor.lakJut, &sor.lakFennt}) {
        const auto d = masterdata::jutalekSzazalek(*t);
        if (!d) return {masterdata::szazalekNemSzamUzenet(), CsoportJutMezo::Szazalek};
        // Both ends are allowed: 0 and 100 pass, 100.5 is refused.
        if (*d < 0 || *d > 100) return {szazalekTartomanyUzenet(), CsoportJutMezo::Szazalek};
        sz << *d;
    }
    const qint32 fo = legacy::toInt32(sor.foBiztosito);
    // the group's name, for a refusal, read before the store: its claim is the store's first statement
    const db::VersionedRow csoport = csoportVerzioSor(conn, sor.csoport);
    db::Transaction tx(conn);
    CsoportJutMentes eredmeny;
    // Claimed inside the transaction and before the procedures, so a stale version stops the store
    // before a set is ended. With version -1 nothing is claimed and csoportVerzio stays -1.
    if (uj.version >= 0) eredmeny.csoportVerzio = db::claimRowVersion(conn, csoport, uj.version);
    db::Procedures::call(conn, QStringLiteral("D_CsoportJutSzazalekok1"), {sor.csoport, fo, *tol});
    // The date and main insurer sit between the rates here: a Casco binding rate typed as "12,5"
    // is sz[0] and arrives as the second argument, while the other-mode rates sz[4] and sz[5]
    // follow the received-commission flag.
    db::Procedures::call(conn, QStringLiteral("D_CsoportJutSzazalekok2"),
                         {sor.csoport, sz[0], sz[1], *tol, fo, sz[2], sz[3], sor.befolyt ? 1.0 : 0.0, sz[4],
                          sz[5], sor.jutalekAlapBefolyt ? 1 : 0});
    tx.commit();
    return eredmeny;
}

}  // namespace kelvora::commission::structures
