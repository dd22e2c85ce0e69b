#pragma once

// The two online-sales databases of the online offer tests, with the brokerage's own master data
// that the loaders resolve against: agents with online identifiers, the main insurers' branches.

#include "../contractfixture.h"
#include "../openfixture.h"
#include "common/rules/installationsettings.h"
#include "common/rules/session.h"

namespace kelvora::test {

// A row of an online table from column/value pairs.
inline void onlineSor(db::Connection& c, const QString& tabla, const QVariantMap& ertekek) {
    QStringList nevek, jelek;
    QVariantList v;
    for (auto it = ertekek.cbegin(); it != ertekek.cend(); ++it) {
        nevek << it.key();
        jelek << QStringLiteral("?");
        v << it.value();
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabla, nevek.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))),
              v);
}

// The online master data in the session whose main connection holds the contract tests' master
// data and whose second and third connections are the online databases, with the installation key
// "Kelvo". Agent 11 is the online agent 501, agent 12 the online agent 502.
inline db::Connection& onlineAdatok() {
    Munkamenet& m = munkamenet();
    db::Connection& c = *m.FoKapcsolat;
    InstallationSettings::forgetLogin();
    m.CegKulcs = QStringLiteral("Kelvo");
    c.execute(QStringLiteral("UPDATE Uzkot SET UkWEBazonosito = 501 WHERE UKKOD = 11"));
    c.execute(QStringLiteral("UPDATE Uzkot SET UkWEBazonosito = 502 WHERE UKKOD = 12"));
    const QString b = QStringLiteral(
        "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\", ugynokkod) VALUES (?, ?, ?, ?)");
    c.execute(b, {21, QStringLiteral("Garancia"), QStringLiteral("GAR"), QVariant()});
    c.execute(b, {22, QStringLiteral("Kobe"), QStringLiteral("KBE"), QVariant()});
    c.execute(b, {23, QStringLiteral("Tiria"), QStringLiteral("TIR"), QStringLiteral("  ")});
    c.execute(b, {24, QStringLiteral("Argo"), QStringLiteral("ARG"), QVariant()});
    for (db::Connection* o : {m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get()}) {
        onlineSor(*o, QStringLiteral("l_felh_partner_mker"),
                  {{QStringLiteral("ID"), 501}, {QStringLiteral("Nev"), QStringLiteral("mk1")}});
        onlineSor(*o, QStringLiteral("l_felh_partner_mker"),
                  {{QStringLiteral("ID"), 777}, {QStringLiteral("Nev"), QStringLiteral("mk9")}});
        onlineSor(*o, QStringLiteral("L_FELH_PARTNER"),
                  {{QStringLiteral("ID"), 1}, {QStringLiteral("nev"), QStringLiteral("Kelvo")}});
        onlineSor(*o, QStringLiteral("L_FELH_PARTNER"),
                  {{QStringLiteral("ID"), 2}, {QStringLiteral("nev"), QStringLiteral("Masik")}});
    }
    return c;
}

// The session of the contract tests with both online databases open and the online master data.
inline db::Connection& onlineMunkamenet() {
    const QString masodik = QStringLiteral("online_masodik");
    const QString harmadik = QStringLiteral("online_harmadik");
    resetMunkamenet();
    munkamenet().FoKapcsolat = openWithOnlineDatabases(
        {masodik, harmadik}, QStringLiteral("contract master data"), szerzodesTorzsadatok);
    szerzodesBeallitasok(1);
    Munkamenet& m = munkamenet();
    m.MasodikKapcsolat = onlineKapcsolat(masodik);
    m.HarmadikKapcsolat = onlineKapcsolat(harmadik);
    return onlineAdatok();
}

// A handed-over casco offer of the offer table: a new client's data, GAR, agent mk1.
inline QVariantMap cascoAjanlat(int id) {
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("FTLID"), id},
            {QStringLiteral("statusz"), QStringLiteral("átadva")},
            {QStringLiteral("hivo"), QStringLiteral("Kelvo")},
            {QStringLiteral("mker"), QStringLiteral("mk1")},
            {QStringLiteral("cbiztkod"), QStringLiteral("0")},
            {QStringLiteral("cajszam"), QStringLiteral("quorva77")},
            {QStringLiteral("rendszam"), QStringLiteral("abc1234")},
            {QStringLiteral("alvazszam"), QStringLiteral("wvw1")},
            {QStringLiteral("onreszszaz"), QStringLiteral("10")},
            {QStringLiteral("onreszft"), QStringLiteral("150000")},
            {QStringLiteral("cevesdij"), QStringLiteral("120000")},
            {QStringLiteral("cdijeloleg"), QStringLiteral("10000")},
            {QStringLiteral("kockazatviseleskezd"), QStringLiteral("2026-01-10 00:00:00")},
            {QStringLiteral("cszerznev"), QStringLiteral("Új Ügyfél")},
            {QStringLiteral("cszerznem"), QStringLiteral("cég")},
            {QStringLiteral("cszerzirsz"), QStringLiteral("7621")},
            {QStringLiteral("cszerzvaros"), QStringLiteral("Pécs")},
            {QStringLiteral("cszerzutca"), QStringLiteral("Fő u. 1.")},
            {QStringLiteral("cszerzszulido"), QStringLiteral("1900-01-01")},
            {QStringLiteral("cfizmod"), QStringLiteral("Átutalás")},
            {QStringLiteral("cfizutem"), QStringLiteral("éves")},
            {QStringLiteral("ccsekksorszam"), QStringLiteral("CS-9")},
            {QStringLiteral("finansznev"), QStringLiteral("Első Bank")}};
}

// A handed-over GFB offer of the offer table: KBE, offer number 123, agent mk1.
inline QVariantMap gfbAjanlat(int id) {
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("FTLID"), id},
            {QStringLiteral("statusz"), QStringLiteral("átadva")},
            {QStringLiteral("hivo"), QStringLiteral("Kelvo")},
            {QStringLiteral("alkusznev"), QStringLiteral("kelvo")},
            {QStringLiteral("mker"), QStringLiteral("mk1")},
            {QStringLiteral("kbiztkod"), QStringLiteral("8")},
            {QStringLiteral("kajszam"), QStringLiteral("123")},
            {QStringLiteral("kcsekksorszam"), QStringLiteral("CS-1")},
            {QStringLiteral("rendszam"), QStringLiteral("xyz9876")},
            {QStringLiteral("alvazszam"), QStringLiteral("tmb2")},
            {QStringLiteral("kevesdij"), QStringLiteral("60000")},
            {QStringLiteral("kdijeloleg"), QStringLiteral("5000")},
            {QStringLiteral("mabiszdij"), QStringLiteral("900")},
            {QStringLiteral("kszerzbm"), QStringLiteral("B10")},
            {QStringLiteral("megbizasidij"), QStringLiteral("1500")},
            {QStringLiteral("beleponyil"), QStringLiteral("Új belépő")},
            {QStringLiteral("kockazatviseleskezd"), QStringLiteral("2026-02-01 00:00:00")},
            {QStringLiteral("kszerznev"), QStringLiteral("Gép Géza")},
            {QStringLiteral("kszerznem"), QStringLiteral("Cég")},
            {QStringLiteral("kszerzszulido"), QStringLiteral("..")},
            {QStringLiteral("kszerzemail"), QStringLiteral("g@x.hu")},
            {QStringLiteral("kfizmod"), QStringLiteral("banki")},
            {QStringLiteral("kfizutem"), QStringLiteral("Negyedéves")}};
}

}  // namespace kelvora::test
