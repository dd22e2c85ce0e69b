/*
 * Finds a client's row by key or by mandate number and fills the editor's form from it. The three
 * entry points turn the given text into a whole number with kulcsSzam, read the row, and pass it
 * to ugyfelMezokTolt, which first loads the table-driven fields and then the ones needing their
 * own queries: agents, user names, e-mail and chamber number. Those extra parts run as separate
 * tolerant steps, so one failure does not stop the rest. Postcode look-up and the next mandate
 * number stand apart from this path.
 */
#include "clients/clientload.h"

#include "clients/clientfields.h"
#include "common/rules/fieldtable.h"
#include "common/rules/installationsettings.h"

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
    // Nothing is rolled back: what a step set before it failed stays set. A step whose old value
    // would mislead therefore has to clear it first.
    try {
        fn();
    } catch (const std::exception&) {
        // database and conversion failures alike: the step's fields keep what they showed and the
        // load goes on with the next step
    }
}

QString szoveg(const db::ResultSet& sor, const char* oszlop) {
    return mezoSzoveg(sor.value(QString::fromUtf8(oszlop)));
}

// The leading number of a column's text (0 for null and for a text that is no number).
double szam(const db::ResultSet& sor, const char* oszlop) {
    return legacy::val(sor.value(QString::fromUtf8(oszlop)).toString());
}

QString felhasznaloNev(db::Connection& conn, const db::ResultSet& sor, const char* oszlop) {
    const QVariant v = sor.value(QString::fromUtf8(oszlop));
    if (!legacy::isNumeric(v)) return {};
    const double kod = legacy::toDouble(v);
    // Zero and fractions are no user codes. Without this test 3.5 would be turned into a whole
    // number and could bring up another user's name.
    if (kod == 0 || kod != std::floor(kod)) return {};
    const db::ResultSet f =
        conn.query(QStringLiteral("SELECT FNEVE FROM felhaszn WHERE FKODJA = ?"), {legacy::toInt32(kod)});
    return f.recordCount() > 0 ? mezoSzoveg(f.at(0, 0)) : QString();
}

QStringList uzletkotoTetel(const db::ResultSet& uk, int i, int beallitas1) {
    const QString nev = mezoSzoveg(uk.at(i, 0));
    const QString regi = mezoSzoveg(uk.at(i, 1));
    const QString kod = mezoSzoveg(uk.at(i, 2));
    // Only the first two columns swap, so the shown text at column 0 is the name or the old code,
    // while the key stays at column 2, the chooser's default bound column.
    return beallitas1 == 1 ? QStringList{nev, regi, kod} : QStringList{regi, nev, kod};
}

db::ResultSet uzletkotoOlvas(db::Connection& conn, int kod) {
    return conn.query(QStringLiteral("SELECT uknev, \"ÜkKódRégi\", ukkod FROM Uzkot WHERE ukkod = ?"), {kod});
}

void oldalasUzletkotok(db::Connection& conn, const db::ResultSet& sor, UgyfelUrlap& u,
                       const UgyfelBeallitasok& b) {
    // The three arrays run in parallel. For i = 1 the agent comes from UGUZKOT2, UgUzkotResz2 goes
    // to Rész[1] and UgJutFentResz2 to Rész[4].
    static const char* const oszlopok[3] = {"UGUZKOT", "UGUZKOT2", "UGUZKOT3"};
    static const char* const reszek[3] = {"UgUzkotResz1", "UgUzkotResz2", "UgUzkotResz3"};
    static const char* const fentReszek[3] = {"UgJutFentResz1", "UgJutFentResz2", "UgJutFentResz3"};
    for (int i = 0; i < 3; ++i) {
        lepes([&] {
            Valaszto& v = u.Üzletkötő[i];
            const double kod = szam(sor, oszlopok[i]);
            const QString kodSzoveg = szoveg(sor, oszlopok[i]);
            if (kod != 0 && b.Beallitas2 == 2) {
                // With pick lists opened on demand the chooser needs no full list, so it is cut
                // down to the client's own agent. A client without an agent goes to the other
                // branch, which keeps the entries and drops the choice.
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
            // The code was formatted by mezoSzoveg both here and in the entries, so the text
            // compare matches. An empty list needs no call, since both branches have already
            // cleared the choice.
            if (!v.sorok.isEmpty()) v.ertekBeallit(kodSzoveg);
            // The shares are always the client's own, so that no share of a client shown before
            // stays on screen for this one.
            if (i == 0 && sor.isNull(QString::fromUtf8(reszek[0]))) {
                u.Rész[0] = QStringLiteral("100");
                u.Rész[3] = QStringLiteral("100");
            } else {
                // Only the first slot defaults to 100; a null share in the second or third shows
                // as an empty text.
                u.Rész[i] = szoveg(sor, reszek[i]);
                u.Rész[i + 3] = szoveg(sor, fentReszek[i]);
            }
        });
    }
}

void racsosUzletkotok(db::Connection& conn, int ugyfelKod, UgyfelUrlap& u) {
    // Emptied before the query, so that a failing query cannot leave another client's agents in
    // the grid.
    u.racs.urit();
    // The inner join leaves out share rows whose agent is not in Uzkot. The agent code as second
    // sort key fixes the order of agents with equal names.
    const db::ResultSet uk = conn.query(
        QStringLiteral(
            "SELECT uknev, \"ÜkKódRégi\", Uzkot.ukkod, D_UgyfelUzkot.UzkotResz AS Resz FROM D_UgyfelUzkot "
            "INNER JOIN Uzkot ON D_UgyfelUzkot.UkKod = Uzkot.UkKod WHERE D_UgyfelUzkot.UgyfelID = ? "
            "ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("uknev")) + QStringLiteral(", Uzkot.ukkod"),
        {ugyfelKod});
    for (int i = 0; i < uk.recordCount(); ++i) {
        const QVariant resz = uk.at(i, 3);
        u.racs.betoltott(mezoSzoveg(uk.at(i, 0)), mezoSzoveg(uk.at(i, 2)),
                         resz.isNull() ? 0.0 : legacy::toDouble(resz));
    }
}

bool beallitasEgy(db::Connection& conn, int id) {
    return InstallationSettings(conn).isOn(id);
}

}  // namespace

QString nincsIlyenUgyfelSzoveg() {
    return QStringLiteral("Nincs ilyen megbízási sorszám az adatbázisban!");
}

std::optional<int> kulcsSzam(const QString& szoveg) {
    const auto n = legacy::numericValue(szoveg);
    // The range test has to come before the cast, because converting a double that does not fit an
    // int is undefined in C++. "12" gives 12; "12.5" and "3000000000" give no key.
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 2147483647.0) return std::nullopt;
    return int(*n);
}

db::ResultSet ugyfelSorKodbol(db::Connection& conn, int kod, int sajatUzletkoto) {
    // The restriction is part of the query, so another agent's client looks the same to the caller
    // as a missing one. Only the first agent column, UGUZKOT, is compared.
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
    // Several clients may carry the same mandate number; the order makes the lowest key come
    // first, and that is the row the caller uses.
    return conn.query(QStringLiteral("SELECT * FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? ORDER BY UGKOD"),
                      {sorszam});
}

void ugyfelMezokTolt(db::Connection& conn, const db::ResultSet& sorIn, UgyfelUrlap& u,
                     const UgyfelBeallitasok& b) {
    // The copy is needed because positioning changes the result set. Only its first row is loaded,
    // however many the look-up returned.
    db::ResultSet sor = sorIn;
    sor.moveFirst();
    u.betoltottSor = sor;

    // The fields of the table, each from its column; a column that fails leaves its field as it was.
    loadFields(
        ugyfelMezok(), [&sor](const QString& oszlop) { return sor.value(oszlop); },
        [&u](const FieldSpec& f, const QVariant& v) { u.ertekBeallit(fieldKey(f), v); });

    // The editor's own fields.
    if (b.oldalasElrendezes()) {
        oldalasUzletkotok(conn, sor, u, b);
    } else {
        lepes([&] { racsosUzletkotok(conn, legacy::toInt32(sor.value(QStringLiteral("UGKOD"))), u); });
    }
    lepes([&] {
        // Cleared ahead of the query, since a failure inside the step would otherwise leave the
        // previous client's recorder on screen.
        u.Rögzítő.clear();
        u.Rögzítő = felhasznaloNev(conn, sor, "UGROGZIT");
    });
    lepes([&] {
        u.Módosító.clear();
        u.Módosító = felhasznaloNev(conn, sor, "UGUTMOD");
    });
    lepes([&] {
        u.emailLathato = beallitasEgy(conn, 10);
        if (u.emailLathato) u.Email = szoveg(sor, "Email");
    });
    // The chamber membership number shows, as the window's layout has it, in every installation;
    // it is always the loaded client's own value, so a value of one client cannot reach another.
    u.kamaraLathato = true;
    // Cleared outside the step, so a failed read leaves the box empty.
    u.txtKamaraiTagszam.clear();
    lepes([&] { u.txtKamaraiTagszam = szoveg(sor, "ugkamara"); });
}

void UgyfelBetolt(db::Connection& conn, const QVariant& kod, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    u.ÜgyfKód = mezoSzoveg(kod);
    u.racs.OsszSzazalek = 0;
    const auto k = kulcsSzam(u.ÜgyfKód);
    const db::ResultSet sor = k ? ugyfelSorKodbol(conn, *k) : db::ResultSet();
    if (sor.recordCount() == 0) {
        // A code without a row shows nothing rather than the client shown before under its code.
        UzletkotoReszRacsBeallit(u);
        // The clearing does not reset the kept row, which would otherwise still be that of the
        // client shown before.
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
        // The clearing keeps ÜgyfKód, so the code that was not found stays in its box and can be
        // corrected.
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
    // A miss returns before anything on the form is changed, so the client on screen stays
    // complete, unlike in ugyfelKodKeres, which clears the form.
    if (sor.recordCount() == 0) {
        showMessage(nincsIlyenUgyfelSzoveg());
        return false;
    }
    // The code box must follow the found row, or it would still name the client shown before.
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
        const db::ResultSet r =
            conn.query(QStringLiteral("SELECT Varos FROM \"Irányítószámok\" WHERE IrSzam = ? ORDER BY ") +
                           conn.dialect().orderByText(QStringLiteral("Varos")),
                       {int(n)});
        if (r.recordCount() > 0) return mezoSzoveg(r.at(0, 0));
    }
    // Reached when the table has no town for the code. Budapest postcodes begin with 1, so "1999"
    // still gives a town; for other codes nullopt says there is none to offer.
    if (iranyitoszam.startsWith(QLatin1Char('1'))) return QStringLiteral("Budapest");
    return std::nullopt;
}

int kovetkezoMegbizasiSorszam(db::Connection& conn) {
    const QVariant m = conn.scalar(QStringLiteral("SELECT MAX(\"MegbízásiSorszáma\") FROM Ugyfel"));
    // MAX over no numbers is null, so numbering starts at 1. Otherwise it goes on from the
    // highest, and gaps are not filled: after 3 and 7 comes 8.
    if (!m.isValid() || m.isNull()) return 1;
    return legacy::toInt32(m) + 1;
}

}  // namespace kelvora::clients
