/*
 * Carries out the steps around the store of a new contract: the form number check, the commission
 * row's values, the agent rows, the closing message, and the reports to the tariff service, the
 * data service and the online offers' databases. The functions keep no state of their own; the
 * connections come from the caller. The outgoing reports can be reached through the callables that
 * `alapertelmezett` fills in. Missing optional data gives a null value or an empty result, while
 * an agent value or offer number that can't be read throws `Error`.
 */
#include "contracts/saving/afterstore.h"

#include "common/procedures/onlineoffers.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/workstation.h"
#include "db/connection.h"
#include "db/error.h"
#include "services/dataservice.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"

#include <cmath>

namespace kelvora::contracts {

namespace {

// The `nev` of the first szotar row of that `kod`; nothing when there is none.
std::optional<QString> szotarNev(db::Connection& conn, const char* kod) {
    // The order by AZON makes the pick repeatable when several rows share the same KOD.
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT NEV FROM szotar WHERE %1 ORDER BY AZON LIMIT 1")
                       .arg(conn.dialect().textEquals(QStringLiteral("KOD"))),
                   {QString::fromUtf8(kod)});
    if (rs.recordCount() == 0) return std::nullopt;
    // A row whose NEV is null still gives a value, the empty string; only a missing row gives
    // nothing.
    return rs.at(0, 0).toString();
}

QString elotag(const QString& sorszam) {
    return sorszam.left(2);
}

}  // namespace

OutsideServices OutsideServices::alapertelmezett(const QString& tarifaOldal) {
    OutsideServices s;
    // The site is captured by value, because the stored callable outlives this call and its
    // reference argument.
    s.tarifaStatusz = [tarifaOldal](db::Connection& fo, const QString& ajanlatszam, const QString& elotag,
                                    bool jutalekmentes) {
        TarifaStatuszBeallit(fo, tarifaOldal, ajanlatszam, elotag, jutalekmentes);
    };
    // `value(i)` gives an empty text for a position the list lacks, so a short list does not read
    // out of range.
    s.feladas = [](const QStringList& p) {
        FeladasBeallit(p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5));
    };
    // A body that does nothing, not an unset member: calling an empty `std::function` would throw.
    s.faxIktatas = [](qint32) {};
    return s;
}

void TarifaStatuszBeallit(db::Connection& fo, const QString& tarifaOldal, const QString& ajanlatszam,
                          const QString& elotagSzoveg, bool jutalekmentes) {
    const QString modozat = tarifaModozatKod(elotagSzoveg);
    const auto felhasznalo = szotarNev(fo, "BETOLT");
    const auto jelszo = szotarNev(fo, "JELSZO");
    // All three are needed before anything is sent; the return is silent, so the caller can't tell
    // a skipped report from a sent one.
    if (!felhasznalo || !jelszo || modozat.isEmpty()) return;
    TarifaStatuszKuld(tarifaOldal, *felhasznalo, *jelszo, ajanlatszam,
                      jutalekmentes ? QStringLiteral("2") : QStringLiteral("1"), modozat);
}

QString tarifaAjanlatszam(const QString& sorszam) {
    return tarifaAjanlatKulcs(sorszam);
}

std::optional<QString> nyomtatvanySzamHiba(const QString& sorszam) {
    // "k9ab/123" has its slash at index 4 and passes, "k9a/123" has it at 3 and is refused.
    // Without a slash `indexOf` gives -1, which the same comparison refuses.
    if (elotag(sorszam) != QLatin1String("k9")) return std::nullopt;
    // the form code takes at least two characters after the prefix
    if (sorszam.indexOf(QLatin1Char('/')) < 4) return QStringLiteral("Hibás nyomtatványszám!");
    return std::nullopt;
}

QStringList feladasParameterek(const QString& cegFelhasznalo, const QString& sorszam) {
    // Needs a number that passed `nyomtatvanySzamHiba`, since both cuts are measured from the
    // slash. For "k9ab/123" `per` is 4, so the form code is `mid(2, 2)`, "ab", and the offer
    // number is `mid(5)`, "123".
    const int per = sorszam.indexOf(QLatin1Char('/'));
    return {cegFelhasznalo,         Workstation::value(services::settingKey::dataServiceAccessWord),
            QStringLiteral("user"), sorszam.mid(2, per - 2),
            sorszam.mid(per + 1),   QStringLiteral("kgfb")};
}

void onlineAjanlatStatusz(db::Connection* masodik, db::Connection* harmadik, const QString& sorszam) {
    const QString e = elotag(sorszam);
    // Other prefixes leave before the parsing, so they can't raise the error below.
    if (e != QLatin1String("k6") && e != QLatin1String("ke") && e != QLatin1String("ca") &&
        e != QLatin1String("ce"))
        return;
    const auto id = online::parseOfferId(sorszam);
    if (!id) throw Error(QStringLiteral("Hibás ajánlatszám: %1").arg(sorszam));
    online::markRecorded(online::markingConnection(*id, masodik, harmadik), *id);
}

QVariant jutalekOsszeg(double evesDij, const QVariant& jutalekKulcs) {
    // A missing rate gives a null of type double, which keeps "no commission known" apart from a
    // commission of 0.
    if (isEmptyTextValue(jutalekKulcs)) return QVariant(QMetaType(QMetaType::Double));
    // A premium of 12345 at a rate of 10 gives 1234.5, plus a half 1235, so 1235 is stored. Halves
    // go upward for negative premiums too: -1234.5 becomes -1234.
    return std::floor(evesDij * legacy::toDouble(jutalekKulcs) / 100.0 + 0.5);
}

ModeCommission modozatJutalek(db::Connection& conn, int modKod) {
    ModeCommission m;
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT MODJUTKPRI, MODJALPRI FROM Modozat WHERE ModKod = ?"), {modKod});
    // An unknown mode keeps the defaults, a null rate and 0, so `rogzitesker()` is false for it.
    if (rs.recordCount() == 0) return m;
    m.kulcs = rs.at(0, 0);
    m.szamfejtes = isEmptyTextValue(rs.at(0, 1)) ? 0 : legacy::toInt32(rs.at(0, 1));
    return m;
}

QVariantList jutalekRogzitesErtekek(const CommissionRow& s) {
    // The list is positional: its order has to stay that of the procedure's parameters. The
    // premium stands in it twice, third and fourteenth, and the two typed nulls hold the tenth and
    // twelfth places.
    const QVariant nulla{QMetaType(QMetaType::Int)};
    return {s.modKod,
            s.kotvenyszam,
            s.evesDij,
            isEmptyTextValue(s.kulcs) ? QVariant(QMetaType(QMetaType::Double))
                                      : QVariant(legacy::toDouble(s.kulcs)),
            jutalekOsszeg(s.evesDij, s.kulcs),
            s.kezdet,
            s.lejar,
            s.elsoUzletkoto,
            0,
            nulla,
            s.biztosito,
            nulla,
            1,
            s.evesDij,
            s.ajanlatszam,
            s.felhasznalo,
            s.szerzodes};
}

void uzletkotoReszekIr(db::Connection& conn, qint32 kulcs, const AgentList& lista) {
    for (const AgentRow& u : lista.sorok) {
        if (u.torolt()) continue;
        // Both values are checked before the insert of their row, but rows of earlier agents are
        // already written when a later one throws. The caller's transaction has to undo those.
        const auto uk = legacy::numericValue(u.ukKod.toString());
        const auto resz = legacy::numericValue(u.resz);
        if (!uk) throw Error(QStringLiteral("Az üzletkötő kódja nem szám: %1").arg(u.nev));
        if (!resz)
            throw Error(
                QStringLiteral("A(z) %1 üzletkötő jutalékrészesedése nem szám: %2").arg(u.nev, u.resz));
        conn.execute(
            QStringLiteral("INSERT INTO D_SzerzUzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (?, ?, ?, 1)"),
            {kulcs, legacy::toInt32(*uk), *resz});
    }
}

std::optional<QString> eredmenyUzenet(db::Connection& conn, qint32 kulcs) {
    // Builds the settings from the connection for this one call; a caller that already holds them
    // uses the other overload.
    return eredmenyUzenet(conn, kulcs, InstallationSettings(conn));
}

std::optional<QString> eredmenyUzenet(db::Connection& conn, qint32 kulcs,
                                      const InstallationSettings& beallitasok) {
    if (!beallitasok.isOn(15)) return std::nullopt;
    // The row is read back by its key, so the message shows what the database holds, and there is
    // no message when no such row is found.
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT \"Szerződéssorszám\", SZERZODO FROM szerzek WHERE \"Szerződéssorszám\" = ?"),
        {kulcs});
    if (rs.recordCount() == 0) return std::nullopt;
    return QStringLiteral("A rögzített szerződés sorszáma: ") + rs.at(0, 0).toString() + QLatin1Char('\n') +
           QStringLiteral("Szerződő kódja: ") + rs.at(0, 1).toString();
}

}  // namespace kelvora::contracts
