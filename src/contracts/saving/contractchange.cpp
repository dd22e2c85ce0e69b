/*
 * Checks and stores a changed contract. `SzerzodesModositasRogzit` first refuses an archived
 * version, then runs `modositasEllenorzes`, shows every failure and stops if there was one.
 * Otherwise it opens a transaction, claims the row version the editor opened, writes the agents,
 * calls the change procedure, stores the attachments, reads the new version back and commits. The
 * claim has to come before the writes, and the new version must go back to the editor, which hands
 * it in with its next save. Exceptions thrown in the checks or the store end up in the returned
 * outcome.
 */
#include "contracts/saving/contractchange.h"

#include "common/rules/changedrecord.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/contractstate.h"
#include "contracts/saving/contractchangeprocedure.h"
#include "contracts/saving/requiredattachments.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"

namespace kelvora::contracts {

namespace {

QString t(const char* s) {
    return QString::fromUtf8(s);
}

double szam(const QString& s) {
    return legacy::valDecimalComma(s);
}

// Quoted because the name carries accents and a capital letter, which the database has to match
// exactly.
QString kulcsOszlop() {
    return db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám"));
}

// The stored row of the contract on screen: its insurer and policyholder.
struct StoredRow {
    // Tells a missing row from a row whose insurer or policyholder is null.
    bool van = false;
    QVariant biztosit, szerzodo;
};
StoredRow taroltSor(db::Connection& c, const QVariant& kulcs) {
    StoredRow s;
    if (isEmptyTextValue(kulcs)) return s;
    const db::ResultSet rs = c.query(
        QStringLiteral("SELECT biztosit, SZERZODO FROM szerzek WHERE %1 = ?").arg(kulcsOszlop()), {kulcs});
    if (rs.recordCount() == 0) return s;
    s.van = true;
    s.biztosit = rs.at(0, 0);
    s.szerzodo = rs.at(0, 1);
    return s;
}

// A stop failure appears under the editor's caption with the critical icon, any other under the
// program's title without an icon. Both refuse the save alike.
void kerdez(Prompter& p, const ChangeFailure& h, const QString& cim) {
    PromptRequest r;
    r.kind = PromptRequest::Message;
    r.text = h.uzenet;
    r.title = h.stop ? cim : programTitle();
    r.icon = h.stop ? Icon::Critical : Icon::None;
    p.ask(r);
}

}  // namespace

ChangeSettings ChangeSettings::munkamenetbol() {
    // The date is not taken from the session: `ma` keeps its default, today by the program's
    // clock.
    const Munkamenet& m = munkamenet();
    ChangeSettings b;
    b.SetErtek16 = m.SetErtek16;
    b.felhasznaloKod = m.FelhasznaloKod;
    return b;
}

QVector<ChangeFailure> modositasEllenorzes(db::Connection& c, const ChangeInput& be, const ChangeSettings&) {
    const ContractRecord& r = be.rekord;
    // Failures are collected, not returned at the first one. Their order matters: the messages are
    // shown in it, and the focus falls to the first that names a field.
    QVector<ChangeFailure> h;
    // each check names the field it is about ("" none), where the clerk then finds the focus
    auto hiba = [&](const char* s, bool stop, const char* mezo) { h.append({t(s), stop, t(mezo)}); };
    const QVariant kulcs = r.ertek(QStringLiteral("Keresendő"));

    if (r.szoveg(QStringLiteral("TxtModDat")).isEmpty())
        hiba("Módosítás dátuma nincs megadva!", true, "TxtModDat");
    if (r.index(QStringLiteral("cmbFizUtem")) < 0) hiba("Fizetési ütem nincs megadva!", true, "cmbFizUtem");
    if (kulcs.isNull()) hiba("Szerződés nincs kiválasztva!", true, "");
    {
        const QVariant uk1 = r.ertek(QStringLiteral("ÜK1"));
        // An agent key of 0 counts as no agent, just like an empty one.
        const bool nincsUk1 = isEmptyTextValue(uk1) || szam(uk1.toString()) == 0;
        // an agent marked for removal is no agent of the contract
        bool vanSor = false;
        for (const AgentRow& s : be.uzletkotok.sorok) vanSor = vanSor || !s.torolt();
        if (nincsUk1 && !vanSor)
            hiba("Nincs megadva az első üzletkötő! A rögzítés nem sikerült!", false, "ÜK1");
    }
    if (r.index(QStringLiteral("ModozatC")) < 0) hiba("A módozatot meg kell adni!!!", false, "ModozatC");
    const QString ktv = r.szoveg(QStringLiteral("Kötvényszám"));
    if (ktv.isEmpty()) {
        hiba("A kötvényszám mező kitöltése kötelező!!!", false, "Kötvényszám");
    } else {
        // another contract with this policy number: one whose number differs from the chosen one,
        // so with no contract chosen (a null number) none differs
        QVariantList p{ktv};
        QString mas;
        if (!isEmptyTextValue(kulcs)) {
            mas = QStringLiteral(" AND %1 <> ?").arg(kulcsOszlop());
            // The same list is bound to both queries below, so each must add its `<> ?` under
            // exactly this condition. Otherwise the number of placeholders and of values would
            // differ.
            p << kulcs;
        }
        const db::Dialect& d = c.dialect();
        if (!kulcs.isNull() &&
            c.query(QStringLiteral("SELECT %1 FROM szerzek WHERE %2%3")
                        .arg(kulcsOszlop(), d.textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM")}), mas),
                    p)
                    .recordCount() > 0)
            hiba("A kötvényszám már szerepel az adatbázisban!!!", false, "Kötvényszám");
        // a vehicle of another fleet contract carrying it as its inner policy number
        if (c.query(
                 QStringLiteral("SELECT g.id FROM d_gepj_szerz g INNER JOIN szerzek s ON s.%1 = g.szerz "
                                "WHERE %2 AND COALESCE(s.flotta, 0) = 1%3")
                     .arg(kulcsOszlop(),
                          d.textEquals(db::IndexedColumn{QStringLiteral("b_ktvszam"), QStringLiteral("g")}),
                          isEmptyTextValue(kulcs) ? QString() : QStringLiteral(" AND g.szerz <> ?")),
                 p)
                .recordCount() > 0)
            hiba("A kötvényszám már szerepel az adatbázisban!!!", false, "Kötvényszám");
    }
    if (r.szoveg(QStringLiteral("Kezdete")).isEmpty())
        hiba("A szerződés kezdete mező kitöltése kötelező!", false, "Kezdete");
    if (szam(r.szoveg(QStringLiteral("ÉvesDíj"))) == 0)
        hiba("Az éves díj mező kitöltése kötelező!", false, "ÉvesDíj");
    const int biztosito = r.index(QStringLiteral("BiztositoCB"));
    if (biztosito < 0) hiba("A biztosító kiválasztása kötelező!", false, "BiztositoCB");
    const QVariant szerzodo = r.ertek(QStringLiteral("Szerződő"));
    // Written as "not greater than zero" so that 0 and negative keys are refused along with a
    // missing one.
    if (isEmptyTextValue(szerzodo) || !(szam(szerzodo.toString()) > 0))
        hiba("A szerződő kiválasztása kötelező!", false, "Szerződő");
    if (r.index(QStringLiteral("SajátDíj")) == 1 && r.szoveg(QStringLiteral("DíjszKezd")).isEmpty())
        hiba("Díjfizetés kezdetének megadása kötelező!", false, "DíjszKezd");

    // a fleet's contract keeps its insurer and policyholder
    if (!isEmptyTextValue(kulcs) &&
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM d_flotta_szerz WHERE szerz = ?"), {kulcs}).toInt() >
            0) {
        // The comparison is with the stored row, not with what the editor loaded. A stored null
        // matches nothing on screen, so it is reported as a change too.
        const StoredRow s = taroltSor(c, kulcs);
        if (s.van) {
            if (s.biztosit.isNull() || s.biztosit.toInt() != biztosito)
                hiba("Flottába rendelt szerződés biztosítóját nem lehet megváltoztatni!", false,
                     "BiztositoCB");
            if (s.szerzodo.isNull() || s.szerzodo.toDouble() != szam(szerzodo.toString()))
                hiba("Flottába rendelt szerződés szerződőjét nem lehet megváltoztatni!", false, "Szerződő");
        }
    }
    // the agents' shares, of every contract and whatever the installation's agent layout
    {
        // The first share always counts, the second and third only when their agent is filled in.
        // With shares of 60 and 50 the sum is 60 while ÜK2 is empty, and 110, over the limit, once
        // it is set.
        auto osszeg = [&](const char* elotag) {
            double s = szam(r.szoveg(t(elotag) + QLatin1Char('1')));
            for (int i = 2; i <= 3; ++i)
                if (!isEmptyTextValue(r.ertek(QStringLiteral("ÜK%1").arg(i))))
                    s += szam(r.szoveg(QStringLiteral("%1%2").arg(t(elotag)).arg(i)));
            return s;
        };
        const double kotesi = osszeg("Jut"), fenntartasi = osszeg("JutF");
        // This box decides which limit holds for both sums: 30 when it is ticked, 100 when not. A
        // sum of exactly the limit passes.
        const bool sms = r.index(QStringLiteral("chkSMSjut")) == 1;
        // a sum is about the shares: the first agent's share field stands for it
        if (!sms && kotesi > 100)
            hiba("A kötési jutalék megosztásának összege maximum 100 lehet!", false, "Jut1");
        if (!sms && fenntartasi > 100)
            hiba("A fenntartási jutalék megosztásának összege maximum 100 lehet!", false, "JutF1");
        if (sms && kotesi > 30)
            hiba("A jutalékmegosztás összege (kötési jutalék) meghaladja a 30-at. Kérem javítsa!", false,
                 "Jut1");
        if (sms && fenntartasi > 30)
            hiba("A jutalékmegosztás összege (fenntartási jutalék) meghaladja a 30-at. Kérem javítsa!", false,
                 "JutF1");
    }
    return h;
}

// Each row's state picks its statement, and a row in none of the three states is left as stored.
// Changes and removals find their row by contract and agent key, so two rows of the same agent on
// one contract would be changed or deleted together.
void uzletkotokMent(db::Connection& c, const QVariant& kulcs, const AgentList& lista) {
    for (const AgentRow& s : lista.sorok) {
        if (s.allapot == t(kAllapotUj)) {
            // Needs `registerContractAgentProcedure` to have run, as the procedure is found by its
            // name. The last value, 1, marks the row as live.
            db::Procedures::call(c, QStringLiteral("D_SzerzUzkotRogzit"),
                                 {kulcs, s.ukKod.toString(), szam(s.resz), QVariant(qint16(1))});
        } else if (s.allapot == t(kAllapotModositva)) {
            c.execute(QStringLiteral("UPDATE d_szerzuzkot SET UkResz = ? WHERE SzerzID = ? AND UkKod = ?"),
                      {szam(s.resz), kulcs, s.ukKod});
        } else if (s.allapot == t(kAllapotTorolt)) {
            c.execute(QStringLiteral("DELETE FROM d_szerzuzkot WHERE SzerzID = ? AND UkKod = ?"),
                      {kulcs, s.ukKod});
        }
    }
}

db::VersionedRow contractRow(const QVariant& kulcs, const QString& kotvenyszam) {
    // The name is for messages to the user. A policy number of blanks counts as none, and the
    // contract is then named by its running number.
    const QString nev = kotvenyszam.trimmed().isEmpty()
                            ? QStringLiteral("%1 sorszámú szerződés").arg(kulcs.toString())
                            : QStringLiteral("„%1” kötvényszámú szerződés").arg(kotvenyszam.trimmed());
    return {QStringLiteral("szerzek"), {QStringLiteral("Szerződéssorszám")}, {kulcs}, nev};
}

db::LoadedValues modositasAlap(const db::ResultSet& sor) {
    // Takes the first row of the result, so the caller passes one that holds the opened contract.
    return db::loadedValuesOf(sor, 0, modositasMezoOszlopok());
}

QString archivedVersionNotStoredText() {
    return QStringLiteral("A szerződés korábbi változata csak megtekinthető, nem rögzíthető!");
}

ChangeOutcome SzerzodesModositasRogzit(db::Connection& c, const ChangeInput& be, Prompter& kerdezo,
                                       const ChangeSettings& b) {
    ChangeOutcome e;
    // Shows the text, keeps it among the messages and marks the save as failed, so the handlers
    // below report failures in the same way.
    auto hibaVege = [&](const QString& leiras) {
        PromptRequest r;
        r.text = leiras;
        r.title = be.cim;
        r.icon = Icon::Warning;
        kerdezo.ask(r);
        e.uzenetek << leiras;
        e.RogzitesHibas = true;
    };
    // an archived version is shown only to be looked at: it never replaces the contract
    if (be.munkaMod == mod::Archiv) {
        // Decided before the checks and before the database is touched, so this refusal is the
        // only message shown.
        PromptRequest r;
        r.text = archivedVersionNotStoredText();
        r.title = be.cim;
        r.icon = Icon::Critical;
        kerdezo.ask(r);
        e.uzenetek << r.text;
        e.RogzitesHibas = true;
        return e;
    }
    try {
        const QVector<ChangeFailure> hibak = modositasEllenorzes(c, be, b);
        for (const ChangeFailure& h : hibak) {
            kerdez(kerdezo, h, be.cim);
            e.uzenetek << h.uzenet;
            // Recognised by its full text, so the wording here and in `modositasEllenorzes` must
            // be changed together. With a different text the focus would go to the first failing
            // check that names a field.
            if (h.uzenet == t("Nincs megadva az első üzletkötő! A rögzítés nem sikerült!"))
                e.fokusz = h.mezo;  // after its message the focus moves to the first agent
        }
        // where no check moved it, the field of the first failing check that names one gets the focus
        for (const ChangeFailure& h : hibak)
            if (e.fokusz.isEmpty()) e.fokusz = h.mezo;
        if (!hibak.isEmpty()) {
            e.RogzitesHibas = true;
            return e;
        }

        const QVariant kulcs = be.rekord.ertek(QStringLiteral("Keresendő"));
        ChangeContext k;
        k.ma = b.ma;
        k.felhasznaloKod = b.felhasznaloKod;
        k.munkaMod = be.munkaMod;
        k.modozatTipus = be.modozatTipus;
        // the procedure's declared inputs, as many as it has
        const int n = int(db::Procedures::parameters(modositasEljarasNev()).size());
        // The list is built before the transaction starts; the agent step below may still empty
        // some of its places.
        QVariantList p = modositasParameterek(be.rekord, k, n);

        // Everything down to the commit succeeds or fails as one: an exception on the way skips
        // the commit, so agents already written don't stay without the contract row's change.
        db::Transaction tr(c);
        // over the version opened, before anything else is written (the archive copy among them)
        const db::VersionedRow sor = contractRow(kulcs, be.rekord.szoveg(QStringLiteral("Kötvényszám")));
        // a job that changed only columns the change does not write (a closing's stamp) refuses nothing
        db::claimRowVersion(c, sor, be.rowVersion, be.alap);
        // Only modes that keep their agents in the grid come here; for the others the three slots
        // in `p` go to the procedure as the record gave them.
        if (uzletkotokRacsban(be.modozatTipus)) {
            // Comes before the procedure call, though both are in the same transaction. An empty
            // list writes nothing and also leaves the three slots as they are.
            uzletkotokMent(c, kulcs, be.uzletkotok);
            // the agents are the list's: the three slots are emptied
            if (!be.uzletkotok.sorok.isEmpty())
                for (const char* m : {"ÜK1", "Jut1", "ÜK2", "Jut2", "ÜK3", "Jut3"}) {
                    // The position counts from 1 and the list from 0, hence `i - 1`. A field
                    // placed beyond the `n` inputs the procedure declares has no place in the list
                    // and is passed over. Each name has to be known to `fieldSpec`, whose result
                    // is used directly.
                    const int i = fieldSpec(QString::fromUtf8(m))->changePosition;
                    if (i <= n) p[i - 1] = nullErtek();
                }
        }
        db::Procedures::call(c, modositasEljarasNev(), p);
        MellekletekMent(c, QVariant(legacy::toInt32(szam(kulcs.toString()))), be.mellekletek, false);
        // Read after the last write and before the commit, so the editor gets the version and
        // values this save leaves behind, not those of a later change by another workstation.
        const qint64 verzio = db::readRowVersion(c, sor);
        const db::LoadedValues alap = db::readLoadedValues(c, sor, modositasMezoOszlopok());
        tr.commit();
        // Handed over only after the commit went through. When it throws, the outcome keeps -1 and
        // empty values, and the editor can't mistake them for a stored version.
        e.rowVersion = verzio;
        e.alap = alap;
    } catch (const db::RowChanged& x) {
        // the window asks whether to read the contract again (common/widgets/editorturn.h)
        e.uzenetek << x.description();
        e.RogzitesHibas = true;
        e.refused = x.record();
    } catch (const Error& x) {
        // The user sees the same warning as for other exceptions, with the error's own description
        // as the text.
        hibaVege(x.description());
    } catch (const std::exception& x) {
        hibaVege(QString::fromUtf8(x.what()));
    }
    return e;
}

// Has to run before the first save that adds an agent, since `uzletkotokMent` calls the procedure
// by this name.
void registerContractAgentProcedure() {
    // One agent row of a contract in the agents list; the fourth value is the row's state (1 live).
    db::Procedures::define(QStringLiteral("D_SzerzUzkotRogzit"), db::positionalParameters(4),
                           [](db::Connection& c, QVariantList& a) {
                               // A null share is stored as 0 and a null state as 1, live. The
                               // agent key arrives as text and is turned into a whole number here.
                               c.execute(QStringLiteral("INSERT INTO d_szerzuzkot (SzerzID, UkKod, UkResz, "
                                                        "Allapot) VALUES (?, ?, ?, ?)"),
                                         {a.value(0), legacy::toInt32(szam(a.value(1).toString())),
                                          a.value(2).isNull() ? QVariant(0.0) : a.value(2),
                                          a.value(3).isNull() ? QVariant(1) : a.value(3)});
                               // The insert yields no rows, so an empty result satisfies the
                               // procedure's return type.
                               return db::ResultSet();
                           });
}

}  // namespace kelvora::contracts
