#include "shell/schemagate.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "shell/programexit.h"
#include "shell/schemagatewindows.h"
#include "shell/schemarights.h"
#include "shell/schemaversion.h"

#include <optional>

namespace kelvora {

namespace {
const QString kModositasKerdes = QStringLiteral("Lehet az adatbázist módosítani?");
bool elutasitva = false;

// The question; a No is remembered for the rest of the login.
bool modosithato() {
    const bool igen = askYesNo(kModositasKerdes);
    if (!igen) elutasitva = true;
    return igen;
}
const QString kNemIndithato = QStringLiteral("A program nem indítható!");

// The gate's own refusals: the message, then the end of the program.
bool leallit(const QString& szoveg, Icon ikon = Icon::Critical) {
    showMessage(szoveg, programTitle(), ikon);
    endProgram();
    return false;
}

// The end of the program after the guard has shown why.
bool leallitCsendben() {
    endProgram();
    return false;
}

// The update level of the version row: no value for a null; false when it is not a whole number.
bool levelFromValue(const QVariant& v, std::optional<int>* szint) {
    if (!v.isValid() || v.isNull()) {
        szint->reset();
        return true;
    }
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    if (!ok || n < -2147483647LL || n > 2147483647LL) return false;
    *szint = int(n);
    return true;
}
}  // namespace

bool SemaVerzioKapu() {
    return SemaVerzioKapu(SemaKapuAlapAblakok());
}

bool SemaVerzioKapu(const SemaKapuAblakok& ablakok) {
    elutasitva = false;
    db::Connection& fo = munkamenet().fo();
    db::ResultSet alap;
    if (!guardAction(
            QStringLiteral("Az adatbázis verziója nem olvasható ki az alap táblából. ") + kNemIndithato,
            [&] { alap = fo.query(QStringLiteral("SELECT * from alap")); }))
        return leallitCsendben();

    QStringList idegen;
    for (const QString& mezo : alap.fields())
        if (mezo.compare(QLatin1String("DBVER"), Qt::CaseInsensitive) != 0 &&
            mezo.compare(QLatin1String("dbver2"), Qt::CaseInsensitive) != 0)
            idegen << mezo;
    if (!idegen.isEmpty())
        return leallit(QStringLiteral("Az alap tábla szerkezete ismeretlen (nem várt oszlop: %1).\n")
                           .arg(idegen.join(QStringLiteral(", "))) +
                       kNemIndithato);
    if (alap.recordCount() == 0)
        return leallit(
            QStringLiteral("Az alap táblában nincs verziósor, az adatbázis verziója ismeretlen.\n") +
            kNemIndithato);

    const QVariant dbver =
        alap.hasField(QStringLiteral("DBVER")) ? alap.at(0, QStringLiteral("DBVER")) : QVariant();
    const std::optional<int> verzio = DbverSzam(dbver);
    if (!verzio)
        return leallit(
            QStringLiteral("Az adatbázis verziója (DBVER: „%1”) nem értelmezhető.\n").arg(dbver.toString()) +
            kNemIndithato);

    const bool vanSzint = alap.hasField(QStringLiteral("dbver2"));
    std::optional<int> szint;
    if (vanSzint && !levelFromValue(alap.at(0, QStringLiteral("dbver2")), &szint))
        return leallit(QStringLiteral("Az adatbázis frissítési szintje (dbver2: „%1”) nem értelmezhető.\n")
                           .arg(alap.at(0, QStringLiteral("dbver2")).toString()) +
                       kNemIndithato);

    // A database of a newer program is refused before anything is offered: this program never
    // changes it.
    if (szint && *szint > db::kUpdateLevel)
        return leallit(QStringLiteral("Új verziót kell letölteni!\n") + kNemIndithato +
                           QStringLiteral("\n\nAz új verzió a ") +
                           Workstation::value(QStringLiteral("UjVerzioLetoltesiCim")) +
                           QStringLiteral(" linkről tölthető le."),
                       Icon::None);

    // The office's login role works with the rows only: an update it would be asked about (the
    // script, the row-based update, the level column) is refused before the question, and the
    // administrator runs it with the set-up program.
    const bool szkriptKell = *verzio < db::kScriptVersion;
    const bool sorokKellenek = !vanSzint || (szint && *szint < db::kUpdateLevel);
    if (szkriptKell || sorokKellenek) {
        bool sajat = true;
        if (!guardAction(QStringLiteral("Az adatbázis jogosultságai nem olvashatók ki. ") + kNemIndithato,
                         [&] { sajat = db::Schema::mayChangeSchema(fo); }))
            return leallitCsendben();
        if (!sajat) return leallit(administratorUpdateText() + QLatin1Char('\n') + kNemIndithato);
    }
    if (szkriptKell && modosithato()) {
        if (ablakok.szkriptFrissites && !ablakok.szkriptFrissites()) return false;
    }

    if (vanSzint) {
        // the level read at the start counts, whatever the script update did
        if (sorokKellenek && modosithato() && ablakok.sorFrissites) ablakok.sorFrissites();
        return true;
    }

    if (!guardAction(QStringLiteral("Az adatbázis frissítési szintje (dbver2) nem vehető fel az alap "
                                    "táblába. ") +
                         kNemIndithato,
                     [&] {
                         db::Transaction tx(fo);
                         // the script may have brought the column itself; it is added only when still missing
                         if (!fo.hasColumn(QStringLiteral("alap"), QStringLiteral("dbver2"))) {
                             fo.execute(QStringLiteral("Alter table alap add dbver2 int"));
                             fo.execute(QStringLiteral("update alap set dbver2 = 0"));
                         }
                         tx.commit();
                         alap = fo.query(QStringLiteral("SELECT * from alap"));
                     }))
        return leallitCsendben();
    if (modosithato() && ablakok.sorFrissites) ablakok.sorFrissites();
    return true;
}

bool SemaModositasElutasitva() {
    return elutasitva;
}

}  // namespace kelvora
