#pragma once

// A small office for the premium-notice tests: code tables, the company, the premium-notice
// article, one insurer with two modes, two clients and their contracts whose premium the
// brokerage collects.

#include "../invoicingfixture.h"
#include "common/rules/session.h"
#include "db/connection.h"

namespace kelvora::test {

constexpr int kCikk = 70;  // and the invoice tests' code rows kHuf, kAfa27, kDb

inline void nex(const QString& sql, const QVariantList& p = {}) {
    conn().execute(sql, p);
}
inline QVariant nval(const QString& sql, const QVariantList& p = {}) {
    return conn().scalar(sql, p);
}
inline int ncount(const QString& table, const QString& where = QString(), const QVariantList& p = {}) {
    return conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                p)
        .toInt();
}

// A contract whose premium is collected: policy number, client, payment method (0 cheque,
// 1 transfer), frequency, annual premium, start.
inline void contract(int serial, const char* policy, int client, int fizmod, int fizutem, double edij,
                     const QDate& start, int mode = 1) {
    nex(QString::fromUtf8(
            "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, FIZUTEM, EDIJ, "
            "KEZDET, BIZTOSIT, MODOZAT, RENDSZAM, \"Díjatszedjük\") VALUES (?, ?, ?, ?, ?, ?, ?, 7, ?, "
            "'ABC-123', 1)"),
        {serial, QString::fromUtf8(policy), client, fizmod, fizutem, edij, start, mode});
}

// A notice of a contract, unissued.
inline void notice(int deId, int contract, const QDate& from, const QDate& to, const QVariant& amount) {
    nex(QStringLiteral(
            "INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) VALUES (?, ?, ?, ?, "
            "?)"),
        {deId, contract, from, to, amount});
}

inline void noticeOffice(bool company = true) {
    szotarSor(kAfa27, 1, "0", "Mentes", QStringLiteral("0"));
    szotarSor(kDb, 2, "db", "darab", QVariant());
    szotarSor(kHuf, 5, "HUF", "Forint", QStringLiteral("0"));
    if (company)
        nex(QStringLiteral(
                "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD, DEF_FIZHAT, DEF_BANKSZLA) VALUES "
                "('Alkusz Kft.', ?, 'Ft', 0, 0, 15, 1)"),
            {kHuf});
    nex(QStringLiteral(
            "INSERT INTO d_cikk (AZON, MEGN, me, AFA, SZJ, tipus) VALUES (?, 'Biztosítási díj', ?, ?, "
            "'66.01', 1)"),
        {kCikk, kDb, kAfa27});
    nex(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (7, 'Biztos Zrt.')"));
    nex(QStringLiteral(
        "INSERT INTO modozat (MODKOD, MODNEVE, MODROVNEV, MODBIZT) VALUES (1, 'Lakás', 'LAK', 7)"));
    nex(QStringLiteral(
        "INSERT INTO modozat (MODKOD, MODNEVE, MODROVNEV, MODBIZT) VALUES (2, 'Casco', 'CAS', 7)"));
    nex(QStringLiteral(
        "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (5, 'O''Brien Anna', "
        "'1111', 'Budapest', 'Kő utca 2.')"));
    nex(
        QStringLiteral("INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (6, 'Nagy Béla', "
                       "'6000', 'Kecskemét', 'Fő tér 1.')"));
}

// The next cheque header the database numbers.
inline void nextChequeHeader(qint64 azon) {
    if (conn().dialect().isPostgres()) {
        nex(QStringLiteral("ALTER TABLE CSEKK_FEJ ALTER COLUMN AZON RESTART WITH %1").arg(azon));
    } else {
        nex(QStringLiteral("INSERT INTO CSEKK_FEJ (AZON) VALUES (?)"), {azon - 1});
        nex(QStringLiteral("DELETE FROM CSEKK_FEJ WHERE AZON = ?"), {azon - 1});
    }
}

}  // namespace kelvora::test
