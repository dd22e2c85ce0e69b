#include "clients/clientload.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"

#include <cmath>
#include <exception>
#include <functional>

namespace kelvora::clients {

namespace {

// One tolerant step of the load: whatever fails in it is skipped.
void lepes(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const db::DbError&) {
    } catch (const legacy::RuntimeError&) {
    } catch (const std::exception&) {
    }
}

QString szoveg(const db::ResultSet& sor, const char* oszlop) {
    return mezoSzoveg(sor.value(QString::fromUtf8(oszlop)));
}

// The leading number of a column's text (0 for null and for a text that is no number).
double szam(const db::ResultSet& sor, const char* oszlop) {
    return legacy::val(sor.value(QString::fromUtf8(oszlop)).toString());
}

int pozicio(const db::ResultSet& sor, const char* oszlop, int tetelek) {
    const double n = szam(sor, oszlop);
    const int p = int(n);
    return (p >= 0 && p < tetelek && p == n) ? p : 0;
}

QString felhasznaloNev(db::Connection& conn, const db::ResultSet& sor, const char* oszlop) {
    const QVariant v = sor.value(QString::fromUtf8(oszlop));
    if (!legacy::isNumeric(v)) return {};
    const double kod = legacy::toDouble(v);
    if (kod == 0 || kod != std::floor(kod)) return {};
    const db::ResultSet f =
        conn.query(QStringLiteral("SELECT FNEVE FROM felhaszn WHERE FKODJA = ?"), {legacy::toInt32(kod)});
    return f.recordCount() > 0 ? mezoSzoveg(f.at(0, 0)) : QString();
}

QStringList uzletkotoTetel(const db::ResultSet& uk, int i, int beallitas1) {
    const QString nev = mezoSzoveg(uk.at(i, 0));
    const QString regi = mezoSzoveg(uk.at(i, 1));
    const QString kod = mezoSzoveg(uk.at(i, 2));
    return beallitas1 == 1 ? QStringList{nev, regi, kod} : QStringList{regi, nev, kod};
}

db::ResultSet uzletkotoOlvas(db::Connection& conn, int kod) {
    return conn.query(QStringLiteral("SELECT uknev, \"ÜkKódRégi\", ukkod FROM Uzkot WHERE ukkod = ?"), {kod});
}

void oldalasUzletkotok(db::Connection& conn, const db::ResultSet& sor, UgyfelUrlap& u,
                       const UgyfelBeallitasok& b) {
    static const char* const oszlopok[3] = {"UGUZKOT", "UGUZKOT2", "UGUZKOT3"};
    static const char* const reszek[3] = {"UgUzkotResz1", "UgUzkotResz2", "UgUzkotResz3"};
    static const char* const fentReszek[3] = {"UgJutFentResz1", "UgJutFentResz2", "UgJutFentResz3"};
    for (int i = 0; i < 3; ++i) {
        lepes([&] {
            Valaszto& v = u.Üzletkötő[i];
            const double kod = szam(sor, oszlopok[i]);
            const QString kodSzoveg = szoveg(sor, oszlopok[i]);
            if (kod != 0 && b.Beallitas2 == 2) {
                v.urit();
                const db::ResultSet uk = uzletkotoOlvas(conn, legacy::toInt32(kod));
                if (uk.recordCount() > 0) v.sorok.append(uzletkotoTetel(uk, 0, b.Beallitas1));
            } else {
                v.szoveg.clear();
                v.kivalasztott = -1;
                // A list that the window did not fill for this client gets the client's agent, so
                // that the chooser never shows nothing for a stored agent.
                if (kod != 0) {
                    bool van = false;
                    for (const QStringList& t : v.sorok)
                        if (t.value(v.kotottOszlop).trimmed() == kodSzoveg.trimmed()) van = true;
                    if (!van) {
                        const db::ResultSet uk = uzletkotoOlvas(conn, legacy::toInt32(kod));
                        if (uk.recordCount() > 0) v.sorok.append(uzletkotoTetel(uk, 0, b.Beallitas1));
                    }
                }
            }
            if (!v.sorok.isEmpty()) v.ertekBeallit(kodSzoveg);
            // The shares are always the client's own, so that no share of a client shown before
            // stays on screen for this one.
            if (i == 0 && sor.isNull(QString::fromUtf8(reszek[0]))) {
                u.Rész[0] = QStringLiteral("100");
                u.Rész[3] = QStringLiteral("100");
            } else {
                u.Rész[i] = szoveg(sor, reszek[i]);
                u.Rész[i + 3] = szoveg(sor, fentReszek[i]);
            }
        });
    }
}

void racsosUzletkotok(db::Connection& conn, int ugyfelKod, UgyfelUrlap& u) {
    u.racs.urit();
    const db::ResultSet uk = conn.query(
        QStringLiteral(
            "SELECT uknev, \"ÜkKódRégi\", Uzkot.ukkod, D_UgyfelUzkot.UzkotResz AS Resz FROM D_UgyfelUzkot "
            "INNER JOIN Uzkot ON D_UgyfelUzkot.UkKod = Uzkot.UkKod WHERE D_UgyfelUzkot.UgyfelID = ? "
            "ORDER BY uknev, Uzkot.ukkod"),
        {ugyfelKod});
    for (int i = 0; i < uk.recordCount(); ++i) {
        const QVariant resz = uk.at(i, 3);
        u.racs.betoltott(mezoSzoveg(uk.at(i, 0)), mezoSzoveg(uk.at(i, 2)),
                         resz.isNull() ? 0.0 : legacy::toDouble(resz));
    }
}

bool beallitasEgy(db::Connection& conn, int id) {
    const db::ResultSet s = conn.query(QStringLiteral("SELECT Ertek FROM D_Set WHERE ID = ?"), {id});
    if (s.recordCount() == 0) return false;
    const auto n = legacy::numericValue(s.at(0, 0).toString());
    return n && *n == 1;
}

// VezerlokToltesRekordbol, kind 0: the column's text; null or a failure gives the empty text.
QString szovegTolt(const db::ResultSet& sor, const char* oszlop) {
    try {
        return szoveg(sor, oszlop);
    } catch (const db::DbError&) {
        return {};
    }
}

}  // namespace

QString nincsIlyenUgyfelSzoveg() {
    return QStringLiteral("Nincs ilyen megbízási sorszám az adatbázisban!");
}

std::optional<int> kulcsSzam(const QString& szoveg) {
    const auto n = legacy::numericValue(szoveg);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 2147483647.0) return std::nullopt;
    return int(*n);
}

db::ResultSet ugyfelSorKodbol(db::Connection& conn, int kod, int sajatUzletkoto) {
    if (sajatUzletkoto != 0)
        return conn.query(QStringLiteral("SELECT * FROM Ugyfel WHERE UGKOD = ? AND UGUZKOT = ?"),
                          {kod, sajatUzletkoto});
    return conn.query(QStringLiteral("SELECT * FROM Ugyfel WHERE UGKOD = ?"), {kod});
}

db::ResultSet ugyfelSorMegbizasbol(db::Connection& conn, int sorszam, int sajatUzletkoto) {
    if (sajatUzletkoto != 0)
        return conn.query(
            QStringLiteral(
                "SELECT * FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? AND UGUZKOT = ? ORDER BY UGKOD"),
            {sorszam, sajatUzletkoto});
    return conn.query(QStringLiteral("SELECT * FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? ORDER BY UGKOD"),
                      {sorszam});
}

void ugyfelMezokTolt(db::Connection& conn, const db::ResultSet& sorIn, UgyfelUrlap& u,
                     const UgyfelBeallitasok& b) {
    db::ResultSet sor = sorIn;
    sor.moveFirst();
    u.betoltottSor = sor;

    // The first fields have no tolerance.
    u.Név = szoveg(sor, "UGNEV");
    const QVariant magan = sor.value(QStringLiteral("Magánszemély"));
    u.Magánszemély = (!magan.isNull() && legacy::isNumeric(magan) && legacy::toDouble(magan) != 0) ? 1 : 0;
    u.CímIrSzám = szoveg(sor, "UGISZAM");
    u.CímVáros = szoveg(sor, "UGVAROS");
    u.CímUtca = szoveg(sor, "UGUTCA");
    u.Megbízási = szoveg(sor, "UGMBSZK");
    u.MegbSorszáma = szoveg(sor, "MegbízásiSorszáma");
    u.MegbStorno = szoveg(sor, "MegbízásiMegszűnt");

    // From here on every step is tolerant.
    lepes([&] {
        u.chkMarketing = 0;
        const QVariant m = sor.value(QStringLiteral("ugmarketing"));
        if (!m.isNull()) u.chkMarketing = legacy::toDouble(m) != 0 ? 1 : 0;
    });
    if (b.oldalasElrendezes()) {
        oldalasUzletkotok(conn, sor, u, b);
    } else {
        lepes([&] { racsosUzletkotok(conn, legacy::toInt32(sor.value(QStringLiteral("UGKOD"))), u); });
    }
    lepes([&] { u.Munkahely = szoveg(sor, "UGMHELY"); });
    lepes([&] { u.Beosztása = szoveg(sor, "UGBeo"); });
    lepes([&] { u.Foglalkozása = szoveg(sor, "UGFOGL"); });
    lepes([&] { u.MunkahelyiTel = szoveg(sor, "UGMTEL"); });
    lepes([&] { u.RádióTel = szoveg(sor, "UGRTEL"); });
    lepes([&] { u.PrivátTel = szoveg(sor, "UGPRTEL"); });
    lepes([&] { u.MegkerMódja = szoveg(sor, "UGMEGMOD"); });
    lepes([&] { u.MegkerIdeje = szoveg(sor, "UGMEGID"); });
    lepes([&] { u.Megjegyzés = szoveg(sor, "UGMEGJ"); });
    lepes([&] { u.SzületésiIdő = szoveg(sor, "UGSZDAT"); });
    lepes([&] { u.SzületésiHely = szoveg(sor, "SzületésiHely"); });
    lepes([&] { u.Osztályozás = pozicio(sor, "UGOSZT", 5); });
    lepes([&] {
        u.Rögzítő.clear();
        u.Rögzítő = felhasznaloNev(conn, sor, "UGROGZIT");
    });
    lepes([&] { u.RögzDátuma = szoveg(sor, "UGROGZDAT"); });
    lepes([&] {
        u.Módosító.clear();
        u.Módosító = felhasznaloNev(conn, sor, "UGUTMOD");
    });
    lepes([&] { u.MódDátuma = szoveg(sor, "UGUTMODDAT"); });
    lepes([&] { u.Bankszámlaszám = szoveg(sor, "UGBANKSZAM"); });
    lepes([&] { u.CsaládiÁllapot = pozicio(sor, "UGCsalÁll", 5); });
    lepes([&] { u.Névnap = szoveg(sor, "UGNévnap"); });
    lepes([&] { u.Bank = szoveg(sor, "UGBankNeve"); });
    lepes([&] { u.Hobby = szoveg(sor, "UGHobbi"); });
    lepes([&] { u.AzonosítóTípusa = pozicio(sor, "OkiratTípus", 6); });
    lepes([&] { u.AzonosítóSzáma = szoveg(sor, "OkiratSzám"); });
    lepes([&] { u.AzonosítóKiállító = szoveg(sor, "OkiratotKiállította"); });
    lepes([&] { u.ElőzőNév = szoveg(sor, "LeánykoriNév"); });
    lepes([&] { u.AnyjaNeve = szoveg(sor, "AnyjaNeve"); });
    lepes([&] { u.Állampolgársága = szoveg(sor, "Állampolgársága"); });
    lepes([&] { u.FőTevékenység = szoveg(sor, "FőTevékenység"); });
    lepes([&] { u.Székhely = szoveg(sor, "Székhelyek"); });
    lepes([&] { u.KépviseletreJogosultak = szoveg(sor, "Képviselők"); });
    lepes([&] { u.KézbesítésiAdatok = szoveg(sor, "Kézbesítők"); });
    lepes([&] { u.LevcISz = szoveg(sor, "LevCIrsz"); });
    lepes([&] { u.LevCVaros = szoveg(sor, "LevCVaros"); });
    lepes([&] { u.LevCUtca = szoveg(sor, "LevCUtca"); });
    lepes([&] {
        u.emailLathato = beallitasEgy(conn, 10);
        if (u.emailLathato) u.Email = szoveg(sor, "Email");
    });
    lepes([&] { u.Adoszam = szoveg(sor, "UgAdoszam"); });
    lepes([&] { u.Adoazonosito = szoveg(sor, "UgAdoazonosito"); });
    lepes([&] { u.txtCegjegyzSzam = szoveg(sor, "UgCegjegyzSzam"); });
    // The chamber membership number is kept only in the ladu installation; elsewhere the field is
    // not in use and never shows a value, so a value of one client cannot reach another.
    u.kamaraLathato = b.laduTelepites();
    if (u.kamaraLathato)
        lepes([&] { u.txtKamaraiTagszam = szoveg(sor, "ugkamara"); });
    else
        u.txtKamaraiTagszam.clear();
    u.TxtIg_jöv = szovegTolt(sor, "Ighavi_netto");
    u.TxtTárs_jöv = szovegTolt(sor, "Tarshavi_netto");
    u.TxtEgyébjöv = szovegTolt(sor, "Egyebjov");
    u.TxtHavikiad = szovegTolt(sor, "havikiadas");
    lepes([&] {
        const QVariant j = sor.value(QStringLiteral("jogviszony"));
        int kod = -1;
        if (!j.isNull()) kod = legacy::toInt32(j);
        u.CmbJogviszony = (kod >= 0 && kod < jogviszonyTetelek().size()) ? kod : -1;
    });
    u.TxtPu_kot = szovegTolt(sor, "Pu_kot");
    u.TxtCim_bejelent = szovegTolt(sor, "cim_bejelent");
}

void UgyfelBetolt(db::Connection& conn, const QVariant& kod, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    u.ÜgyfKód = mezoSzoveg(kod);
    u.racs.OsszSzazalek = 0;
    const auto k = kulcsSzam(u.ÜgyfKód);
    const db::ResultSet sor = k ? ugyfelSorKodbol(conn, *k) : db::ResultSet();
    if (sor.recordCount() == 0) {
        // A code without a row shows nothing rather than the client shown before under its code.
        UzletkotoReszRacsBeallit(u);
        u.betoltottSor = db::ResultSet();
        return;
    }
    ugyfelMezokTolt(conn, sor, u, b);
}

bool ugyfelKodKeres(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    u.racs.OsszSzazalek = 0;
    const auto k = kulcsSzam(u.ÜgyfKód.trimmed());
    const db::ResultSet sor = k ? ugyfelSorKodbol(conn, *k, b.sajatUzletkoto()) : db::ResultSet();
    if (sor.recordCount() == 0) {
        showMessage(nincsIlyenUgyfelSzoveg());
        UzletkotoReszRacsBeallit(u);
        u.betoltottSor = db::ResultSet();
        return false;
    }
    u.Keresett = mezoSzoveg(sor.at(0, QStringLiteral("UGNEV")));
    ugyfelMezokTolt(conn, sor, u, b);
    return true;
}

bool megbizasKeres(db::Connection& conn, const QString& sorszam, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    const auto k = kulcsSzam(sorszam.trimmed());
    const db::ResultSet sor = k ? ugyfelSorMegbizasbol(conn, *k, b.sajatUzletkoto()) : db::ResultSet();
    if (sor.recordCount() == 0) {
        showMessage(nincsIlyenUgyfelSzoveg());
        return false;
    }
    u.ÜgyfKód = mezoSzoveg(sor.at(0, QStringLiteral("UGKOD")));
    u.racs.OsszSzazalek = 0;
    ugyfelMezokTolt(conn, sor, u, b);
    return true;
}

std::optional<QString> iranyitoszamVaros(db::Connection& conn, const QString& iranyitoszam) {
    double n = 0;
    try {
        n = legacy::val(iranyitoszam);
    } catch (const legacy::RuntimeError&) {
        n = 0;
    }
    if (n == std::floor(n) && std::fabs(n) < 2147483647.0) {
        const db::ResultSet r = conn.query(
            QStringLiteral("SELECT Varos FROM \"Irányítószámok\" WHERE IrSzam = ? ORDER BY Varos"), {int(n)});
        if (r.recordCount() > 0) return mezoSzoveg(r.at(0, 0));
    }
    if (iranyitoszam.startsWith(QLatin1Char('1'))) return QStringLiteral("Budapest");
    return std::nullopt;
}

int kovetkezoMegbizasiSorszam(db::Connection& conn) {
    const QVariant m = conn.scalar(QStringLiteral("SELECT MAX(\"MegbízásiSorszáma\") FROM Ugyfel"));
    if (!m.isValid() || m.isNull()) return 1;
    return legacy::toInt32(m) + 1;
}

}  // namespace kelvora::clients
