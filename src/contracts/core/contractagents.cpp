/*
 * Keeps the agents of a contract with their percentage shares, and works out which agents and
 * shares a client or a chosen agent brings in. Shares stay text as typed and szazalek converts
 * them again for each sum, in which deleted rows do not count. The list's editing methods find
 * their row by key or name and return a message when they refuse, or nullopt when they succeed or
 * have nothing to change. szerzodoUzletkotoi reads the client's agents from one of two places,
 * chosen by SetErtek16, and lets the client's stored shares replace the agent's defaults.
 */
#include "contracts/core/contractagents.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "contracts/core/contractlayout.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {

QString allapot(const char* s) {
    return QString::fromUtf8(s);
}

// A share as shown and typed: "33,5" is thirty-three and a half, as "33.5" is.
double szazalek(const QString& szoveg) {
    return legacy::valDecimalComma(szoveg);
}

// Keys decide when both sides have one, compared as text, so a number 7 equals "7". If either side
// lacks a key, the exact name decides. Two agents of the same name with keys 7 and 9 therefore
// stay apart.
bool egyezik(const AgentRow& s, const QString& nev, const QVariant& ukKod) {
    if (!ukKod.isNull() && !ukKod.toString().isEmpty() && !s.ukKod.isNull() && !s.ukKod.toString().isEmpty())
        return s.ukKod.toString() == ukKod.toString();
    return s.nev == nev;
}

}  // namespace

QString uzletkotoNincsValasztva() {
    return QStringLiteral("Először ki kell választani az üzletkötőt!");
}
QString uzletkotoMarListaban() {
    return QStringLiteral("Ez az üzletkötő már szerepel a listában!");
}
QString hozzaadasTulSzaz() {
    return QStringLiteral("A jutalék %-ok összesenje nem lehet 100-nál nagyobb!");
}
QString modositasTulSzaz() {
    return QStringLiteral("A jutalék %-ok összesenje nem lehet nagyobb mint 100!");
}
QString visszaallitasKerdes() {
    return QStringLiteral("Visszaállítja élőre ezt a tételt?");
}

double AgentList::osszeg() const {
    double s = 0;
    for (const AgentRow& r : sorok)
        if (!r.torolt()) s += szazalek(r.resz);
    return s;
}

// For display: 66.5 gives 66 and 67.5 gives 68. The limit checks use osszeg() instead, so a sum of
// 100.5 is over the limit although it would show as 100.
int AgentList::osszesen() const {
    return int(legacy::roundHalfEven(osszeg()));
}

QString AgentList::osszesenFelirat() const {
    return QStringLiteral("A kiosztásra kerülő jutalék (alap): ") + QString::number(osszesen());
}

// Deleted rows are skipped, so an agent whose row is "Törölt" can be added again and then has two
// rows.
int AgentList::keres(const QString& nev, const QVariant& ukKod) const {
    for (int i = 0; i < sorok.size(); ++i)
        if (!sorok[i].torolt() && egyezik(sorok[i], nev, ukKod)) return i;
    return -1;
}

std::optional<QString> AgentList::hozzaad(const QString& nev, const QVariant& ukKod,
                                          const QString& reszSzoveg) {
    if (nev.trimmed().isEmpty() || ukKod.isNull() || ukKod.toString().isEmpty())
        return uzletkotoNincsValasztva();
    if (keres(nev, ukKod) >= 0) return uzletkotoMarListaban();
    // Checked before anything is appended, so a refusal leaves the list as it was: 60 plus 40
    // passes, 60 plus 40.5 does not.
    if (osszeg() + szazalek(reszSzoveg) > 100) return hozzaadasTulSzaz();
    AgentRow s;
    s.nev = nev;
    s.resz = reszSzoveg;
    s.allapot = allapot(kAllapotUj);
    s.ukKod = ukKod;
    sorok.append(s);
    return std::nullopt;
}

std::optional<QString> AgentList::eltavolit(const QString& nev, const QVariant& ukKod,
                                            bool ujSzerzodesMunkaban) {
    // Either a name or a key is enough here, while hozzaad asks for both.
    if (nev.isEmpty() && (ukKod.isNull() || ukKod.toString().isEmpty())) return uzletkotoNincsValasztva();
    const int i = keres(nev, ukKod);
    if (i < 0) return std::nullopt;
    // A stored row stays in sorok with its new state; keres no longer finds it, so removing the
    // agent a second time changes nothing.
    if (ujSzerzodesMunkaban || sorok[i].allapot == QString::fromUtf8(kAllapotUj))
        sorok.remove(i);
    else
        sorok[i].allapot = allapot(kAllapotTorolt);
    return std::nullopt;
}

std::optional<QString> AgentList::modosit(const QString& nev, const QVariant& ukKod,
                                          const QString& reszSzoveg,
                                          const std::function<bool()>& visszaallit) {
    // a live row of the agent first, else a deleted one that may be restored
    int i = keres(nev, ukKod);
    bool visszaallitas = false;
    if (i < 0) {
        for (int k = 0; k < sorok.size(); ++k)
            if (sorok[k].torolt() && egyezik(sorok[k], nev, ukKod)) {
                i = k;
                break;
            }
        if (i < 0) return std::nullopt;
        // Without a callback the answer counts as no. The question comes before the limit check,
        // so a yes can still end in modositasTulSzaz.
        if (!visszaallit || !visszaallit()) return std::nullopt;
        visszaallitas = true;
    }
    // A deleted row is not in osszeg(), so its old share is not taken off. With live rows of 40
    // and 60, changing 40 to 30 gives 100 - 40 + 30 = 90; restoring a deleted row at 40 beside a
    // live 60 gives 60 + 40 = 100.
    const double ujOsszeg = osszeg() - (visszaallitas ? 0 : szazalek(sorok[i].resz)) + szazalek(reszSzoveg);
    if (ujOsszeg > 100) return modositasTulSzaz();
    AgentRow& s = sorok[i];
    s.nev = nev;
    s.resz = reszSzoveg;
    // An "Új" row keeps its state, so eltavolit can still drop it outright.
    if (visszaallitas || s.allapot == QString::fromUtf8(kAllapotElo)) s.allapot = allapot(kAllapotModositva);
    // An empty key does not wipe the one the row has; a row matched by name alone gains the key
    // here.
    if (!ukKod.isNull() && !ukKod.toString().isEmpty()) s.ukKod = ukKod;
    return std::nullopt;
}

AgentSettings AgentSettings::munkamenetbol() {
    const Munkamenet& m = munkamenet();
    AgentSettings b;
    b.SetErtek16 = m.SetErtek16;
    b.SetErtek25 = m.SetErtek25;
    b.SetErtek31 = m.SetErtek31.isEmpty() ? QStringLiteral("1") : m.SetErtek31;
    b.Beallitas1 = m.Beallitas1;
    return b;
}

// The pair is binding share, then maintenance share. nullopt tells the caller to leave the slot's
// shares alone, while a pair of empty texts clears them. The first slot can get "100" without a
// key or a query.
std::optional<std::pair<QString, QString>> uzletkotoAlapReszek(db::Connection& conn, const QVariant& ukKod,
                                                               int hely, const AgentSettings& b) {
    if (b.SetErtek16 == 2) return std::nullopt;
    if (hely == 0 && legacy::val(b.SetErtek31) == 0)
        return std::make_pair(QStringLiteral("100"), QStringLiteral("100"));
    if (ukKod.isNull() || ukKod.toString().isEmpty()) return std::make_pair(QString(), QString());
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT ukjutfent, ukjutka4 FROM Uzkot WHERE CAST(ukkod AS VARCHAR(20)) = ?"),
        {ukKod.toString()});
    if (rs.recordCount() == 0) return std::make_pair(QString(), QString());
    const QString jut = decimalPointText(rs.at(0, 1));
    const QString fent = decimalPointText(rs.at(0, 0));
    // An empty maintenance share follows the binding one: "12.5" and nothing give "12.5" twice.
    return std::make_pair(jut, fent.isEmpty() ? jut : fent);
}

namespace {

// The agent as a slot's picker entry, by the per-user order of name and old code.
bool uzletkotoBeolvas(db::Connection& conn, const QVariant& ukKod, const AgentSettings& b, AgentSlot& h,
                      QString* nev = nullptr) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT ukkod, uknev, \"ÜkKódRégi\" FROM Uzkot WHERE ukkod = ?"), {ukKod});
    if (rs.recordCount() == 0) return false;
    h.ukKod = rs.at(0, 0);
    const QString n = decimalPointText(rs.at(0, 1)), regi = decimalPointText(rs.at(0, 2));
    h.oszlop0 = b.Beallitas1 == 1 ? n : regi;
    h.oszlop1 = b.Beallitas1 == 1 ? regi : n;
    // The name handed back is the shown column, so it is the old code when Beallitas1 is not 1.
    if (nev) *nev = h.oszlop0;
    return true;
}

void alapReszekBeir(db::Connection& conn, AgentSlot& h, int hely, const AgentSettings& b) {
    if (auto r = uzletkotoAlapReszek(conn, h.ukKod, hely, b)) {
        h.jut = r->first;
        h.jutF = r->second;
    }
}

}  // namespace

PolicyholderAgents szerzodoUzletkotoi(db::Connection& conn, const QVariant& ugyfelKod, int modTipus,
                                      const AgentSettings& b) {
    PolicyholderAgents out;
    // Set before the early returns, so the caller learns the kind of display even without a
    // client.
    out.racs = uzletkotokRacsban(modTipus);
    if (ugyfelKod.isNull() || ugyfelKod.toString().isEmpty()) return out;
    const bool ugyfelSor = b.SetErtek16 == 1 || b.SetErtek16 == 3;
    if (!ugyfelSor) {
        // the client's agent table, in the database's order
        const db::ResultSet rs = conn.query(
            QStringLiteral(
                "SELECT u.uknev, u.\"ÜkKódRégi\", u.ukkod, d.UzKotResz AS Resz FROM D_UgyfelUzkot d "
                "INNER JOIN Uzkot u ON u.ukkod = d.UkKod WHERE d.UgyfelID = ?"),
            {ugyfelKod});
        if (out.racs) {
            for (int i = 0; i < rs.recordCount(); ++i) {
                AgentRow s;
                s.nev = decimalPointText(rs.at(i, 0));
                s.resz = decimalPointText(rs.at(i, 3));
                s.allapot = allapot(kAllapotElo);
                s.ukKod = rs.at(i, 2);
                out.lista.sorok.append(s);
            }
            out.osszesen = out.lista.osszesen();
            return out;
        }
        for (int i = 0; i < rs.recordCount() && i < 3; ++i) {
            AgentSlot& h = out.helyek[i];
            h.ukKod = rs.at(i, 2);
            const QString n = decimalPointText(rs.at(i, 0)), regi = decimalPointText(rs.at(i, 1));
            h.oszlop0 = b.Beallitas1 == 1 ? n : regi;
            h.oszlop1 = b.Beallitas1 == 1 ? regi : n;
            alapReszekBeir(conn, h, i, b);
            // After the defaults, because they overwrite jut: defaults 50 and 20 with a stored
            // share of 30 end as 30 and 20.
            h.jut = decimalPointText(rs.at(i, 3));
        }
        return out;
    }
    // the client row's three agent columns
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT UGUZKOT, UgUzkotResz1, UgJutFentResz1, UGUZKOT2, UgUzkotResz2, UgJutFentResz2, "
            "UGUZKOT3, UgUzkotResz3, UgJutFentResz3 FROM Ugyfel WHERE UGKOD = ?"),
        {ugyfelKod});
    if (rs.recordCount() == 0) return out;
    for (int i = 0; i < 3; ++i) {
        // Three columns belong to each slot: key, binding, maintenance. Slot 2 reads columns 6, 7
        // and 8.
        const QVariant uk = rs.at(0, i * 3);
        if (uk.isNull()) return out;  // an earlier end leaves the total at 0
        AgentSlot& h = out.helyek[i];
        // Set before the lookup, so a slot whose agent is not found still keeps its share, which
        // counts in the slot total below.
        h.jut = decimalPointText(rs.at(0, i * 3 + 1));
        QString nev;
        if (uzletkotoBeolvas(conn, uk, b, h, &nev)) {
            alapReszekBeir(conn, h, i, b);
            h.jut = decimalPointText(rs.at(0, i * 3 + 1));
            // The first slot keeps its default maintenance share unless SetErtek25 is 1; the other
            // two take the client's.
            if (i > 0 || b.SetErtek25 == 1) h.jutF = decimalPointText(rs.at(0, i * 3 + 2));
            if (out.racs) {
                AgentRow s;
                s.nev = nev;
                s.resz = h.jut;
                s.allapot = allapot(kAllapotElo);
                s.ukKod = h.ukKod;
                out.lista.sorok.append(s);
            }
        }
    }
    out.osszesen = out.racs
                       ? out.lista.osszesen()
                       : int(legacy::roundHalfEven(szazalek(out.helyek[0].jut) + szazalek(out.helyek[1].jut) +
                                                   szazalek(out.helyek[2].jut)));
    return out;
}

}  // namespace kelvora::contracts
