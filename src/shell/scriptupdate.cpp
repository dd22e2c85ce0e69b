/*
 * Upgrades the database by interpreting a text script made of blocks numbered by version.
 * SzkriptFrissitesFuttat finds the starting version and decodes the file, SzkriptBlokkokFuttat
 * picks out the blocks, and SzkriptSorFeldolgoz turns their lines into SQL for futtat. VartVerzio
 * holds the number of the block wanted next and AktualisTabla the table that the statements refer
 * to. As a block commits together with its version, an interrupted run continues at the first
 * unfinished block. Errors in the script or the database travel up as exceptions, which
 * SzkriptFrissitesFuttat shows before it ends the program.
 */
#include "shell/scriptupdate.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "db/schema.h"
#include "shell/programexit.h"
#include "shell/schemaversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace kelvora {

namespace {
const QString kDbUpdateCim = QStringLiteral("DB Update");
const QString kSqlUpdateCim = QStringLiteral("SQL UPDATE");

// An identifier exactly as the catalogue gives it.
QString nevIdezve(QString nev) {
    // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
    nev.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + nev + QLatin1Char('"');
}

// The text of a caption or table line: from the second character, as long as the trimmed line
// less its first and last character.
QString kivagas(const QString& sor) {
    // "[Clients]" has 9 characters, so 7 are taken from position 1: "Clients". The lower bound of
    // 0 matters because mid() reads a count of -1 as the whole rest.
    return sor.mid(1, std::max<qsizetype>(0, sor.trimmed().size() - 2));
}

QString csere(QString szoveg, const QString& mire) {
    return szoveg.replace(QStringLiteral("[]"), mire);
}

// System tables and the tables of locking and replication are left with their indexes.
bool vedettTabla(const QString& tabla) {
    const QString t = tabla.toUpper();
    // The marks match anywhere in the name, so a table called "Blocks" is left alone too.
    for (const char* jel : {"SYS", "SWITCH", "LOCK", "DTP"})
        if (t.contains(QLatin1String(jel))) return true;
    return false;
}

QString hibaSzoveg(const QString& leiras) {
    return leiras.isEmpty() ? QStringLiteral("Ismeretlen hiba.") : leiras;
}

// endProgram() returns when a hook is installed, so the result must still tell the caller that the
// program is over.
SzkriptFrissito::Eredmeny programVege() {
    endProgram();
    return SzkriptFrissito::Eredmeny::ProgramVege;
}

SzkriptFrissito::Eredmeny hibaJelzes(const QString& cim, const QString& leiras) {
    showMessage(hibaSzoveg(leiras), cim, Icon::Critical);
    return programVege();
}

// A failing step of the update: its description under the update's title, then the end of the program.
bool frissitoLepes(const std::function<void()>& lepes) {
    return guardAction(
        lepes,
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            return {{hibaSzoveg(describeFailure(failure)), Icon::Critical}};
        },
        kSqlUpdateCim);
}
}  // namespace

SzkriptFrissito::SzkriptFrissito(db::Connection& kapcsolat) : kapcsolat_(kapcsolat) {}

void SzkriptFrissito::felirat(const QString& szoveg) {
    if (feliratKiir) feliratKiir(szoveg);
}

void SzkriptFrissito::rajzol() {
    if (ujrarajzol) ujrarajzol();
}

QString SzkriptFrissito::SzkriptFajlBeolvas(const QString& utvonal) {
    QFile f(utvonal);
    if (!f.open(QIODevice::ReadOnly))
        throw SzkriptHiba(QStringLiteral("A frissítő szkript nem olvasható: %1").arg(f.errorString()));
    const QByteArray tartalom = f.readAll();
    // readAll() reports no failure of its own; without this check a half-read file would be run as
    // a script.
    if (f.error() != QFileDevice::NoError)
        throw SzkriptHiba(QStringLiteral("A frissítő szkript nem olvasható: %1").arg(f.errorString()));
    QStringDecoder dekoder("Windows-1250");
    // Qt has this code page only where its build or the platform supplies it, so the decoder is
    // tested before use.
    if (!dekoder.isValid())
        throw SzkriptHiba(
            QStringLiteral("A frissítő szkript nem olvasható: a Windows-1250 kódlap nem érhető el."));
    return dekoder(tartalom);
}

SzkriptFrissito::Eredmeny SzkriptFrissito::SzkriptFrissitesFuttat() {
    QVariant dbver;
    if (!frissitoLepes([&] { dbver = kapcsolat_.scalar(QStringLiteral("SELECT DBVER FROM ALAP")); }))
        return programVege();
    rajzol();
    const std::optional<int> verzio = DbverSzam(dbver);
    if (!verzio)
        return hibaJelzes(kDbUpdateCim,
                          QStringLiteral("Az adatbázis verziója (DBVER: „%1”) nem értelmezhető, az adatbázis "
                                         "frissítése nem indult el.")
                              .arg(dbver.toString()));
    // Decided before the file is looked for, so a missing script matters only when an update is
    // due.
    if (*verzio >= db::kScriptVersion) return Eredmeny::NemKellett;
    VartVerzio = *verzio + 1;

    const QString utvonal = QDir(installFolder()).filePath(QLatin1String(kFrissitoSzkriptFajl));
    if (!QFileInfo(utvonal).isFile())
        return hibaJelzes(kDbUpdateCim, QStringLiteral("Adatbázis upgrade fájl nem található!"));
    if (!frissitoLepes([&] {
            QString szoveg = SzkriptFajlBeolvas(utvonal);
            QTextStream fajl(&szoveg, QIODevice::ReadOnly);
            SzkriptBlokkokFuttat(fajl);
        }))
        return programVege();
    felirat(QStringLiteral("Adatbázis frissítése sikeresen befejeződött."));
    rajzol();
    return Eredmeny::Sikeres;
}

// Walks the file once, either outside or inside a block. With VartVerzio 226 it skips lines up to
// "&226", runs those that follow and closes at "&&226", then looks for "&227" further down. The
// blocks must therefore stand in rising order without a gap up to the last script version; a
// missing block or end mark throws SzkriptHiba.
void SzkriptFrissito::SzkriptBlokkokFuttat(QTextStream& fajl) {
    bool blokkban = false;
    // each version's block is one transaction of the schema's update, one workstation at a time: its
    // statements may read what the ones before made and write from it
    std::optional<db::JobTransaction> blokk;
    try {
        while (!fajl.atEnd() && VartVerzio <= db::kScriptVersion) {
            QString sor = fajl.readLine();
            const QString verzio = QString::number(VartVerzio);
            if (!blokkban) {
                // The whole line must match: neither "&2260" nor "&226" with a trailing blank
                // opens block 226.
                if (sor == QLatin1Char('&') + verzio) {
                    blokk.emplace(kapcsolat_, db::kSchemaJob);
                    blokkban = true;
                }
                continue;
            }
            // Without this check the statements of the next block would run inside this one and
            // count as its version.
            if (sor.startsWith(QLatin1Char('&')) && !sor.startsWith(QLatin1String("&&")))
                throw SzkriptHiba(
                    QStringLiteral("Hibás frissítő szkript: a(z) %1. verzió blokkjában új blokk "
                                   "kezdődik („%2”), a blokk záró sora („&&%1”) hiányzik.")
                        .arg(verzio, sor));
            // The line goes by reference and may come back changed, so the end mark below is
            // compared with its processed form.
            SzkriptSorFeldolgoz(sor, fajl);
            rajzol();
            if (sor == QStringLiteral("&&") + verzio) {
                // Must stay before the commit: a failure between the two would otherwise leave a
                // finished block that runs again.
                kapcsolat_.execute(QStringLiteral("UPDATE ALAP SET DBVER = ?"), {DbverSzoveg(VartVerzio)});
                blokkban = false;
                blokk->commit();
                blokk.reset();
                ++VartVerzio;
            }
        }
        // The loop also ends when the last version is done, with lines perhaps left unread; only a
        // file that ran out too early comes in here.
        if (VartVerzio <= db::kScriptVersion) {
            const QString verzio = QString::number(VartVerzio);
            if (blokkban)
                throw SzkriptHiba(QStringLiteral("Hibás frissítő szkript: a fájl véget ért, a(z) %1. verzió "
                                                 "blokkjának záró sora („&&%1”) hiányzik.")
                                      .arg(verzio));
            throw SzkriptHiba(
                QStringLiteral("Hibás frissítő szkript: a(z) %1. verzió blokkja („&%1”) nem található a fájl "
                               "hátralévő részében.")
                    .arg(verzio));
        }
    } catch (...) {
        blokk.reset();  // rolled back
        throw;
    }
}

// Translates one line by its leading keyword, in any letter case. The tests from TABLE AC on are
// not exclusive: they run in order and a later match overwrites Utasitas, so their order counts.
// BBEGIN reads further lines from fajl, which moves the caller's position in the file as well.
void SzkriptFrissito::SzkriptSorFeldolgoz(QString& sor, QTextStream& fajl) {
    // Looks at sor afresh on each call, so tests made after sor was changed see the new text.
    auto kezd = [&sor](const char* kulcs) {
        const QLatin1String k(kulcs);
        return sor.left(k.size()).toUpper() == k;
    };

    // A $MSS$ line goes on without its mark, while a $MSA$ line is dropped whole.
    if (kezd("$MSS$")) sor.remove(0, 5);
    if (kezd("$MSA$")) return;
    if (kezd("EXIST")) {
        const QString nev = sor.mid(5).trimmed();
        // The name is compared exactly, letter case included, and a table that is not there is
        // passed over without an error. Clearing sor then makes the empty-line test end the step.
        for (const QString& tabla : kapcsolat_.tables()) {
            if (tabla == nev) {
                futtat(QStringLiteral("DROP TABLE ") + nevIdezve(tabla));
                break;
            }
        }
        sor.clear();
    }
    // An end mark such as "&&226" leaves here too, untouched for the caller's comparison.
    if (sor.trimmed().isEmpty() || sor.startsWith(QLatin1Char('\'')) || sor.startsWith(QLatin1Char('&')))
        return;
    if (kezd("[")) {
        felirat(kivagas(sor));
        return;
    }
    if (kezd("*")) {
        // Stays set across lines and blocks until the next star line, so that line must come
        // before its table's statements.
        AktualisTabla = kivagas(sor);
        return;
    }
    // The keyword has 8 characters, so the blank after it is kept: with table T, "TABLE AC [] x
    // int" becomes "ALTER TABLE T ADD x int".
    if (kezd("TABLE AC"))
        Utasitas = QStringLiteral("ALTER TABLE") + csere(sor.mid(8), AktualisTabla + QStringLiteral(" ADD"));
    if (kezd("TABLE DC"))
        Utasitas =
            QStringLiteral("ALTER TABLE") + csere(sor.mid(8), AktualisTabla + QStringLiteral(" DROP COLUMN"));
    if (kezd("UPDATE")) Utasitas = csere(sor, AktualisTabla + QStringLiteral(" SET"));
    // For INSERT and DELETE the replacement brings its own leading blank: with table T, "INSERT[]
    // VALUES (1)" becomes "INSERT INTO T VALUES (1)".
    if (kezd("INSERT")) Utasitas = csere(sor, QStringLiteral(" INTO ") + AktualisTabla);
    if (kezd("DELETE")) Utasitas = csere(sor, QStringLiteral(" FROM ") + AktualisTabla);
    if (kezd("CREATE TABLE")) Utasitas = csere(sor, AktualisTabla);
    if (kezd("BBEGIN")) {
        QString osszefuzott;
        // The blank added after each line keeps words at line ends apart. BEND must stand alone on
        // its line, as blanks around it would not match.
        for (;;) {
            if (fajl.atEnd())
                throw SzkriptHiba(
                    QStringLiteral("Hibás frissítő szkript: a BBEGIN sorhoz tartozó BEND sor hiányzik."));
            const QString kovetkezo = fajl.readLine();
            if (kovetkezo.toUpper() == QLatin1String("BEND")) break;
            osszefuzott += kovetkezo + QLatin1Char(' ');
        }
        // From here the keyword tests look at the joined statement, not at the BBEGIN line.
        sor = osszefuzott;
        Utasitas = csere(sor, AktualisTabla);
    }
    if (kezd("DROP INDEX") || kezd("IF EXISTS") || kezd("DROP TABLE")) Utasitas = csere(sor, AktualisTabla);
    if (kezd("DROPALLINDEX")) {
        osszesIndexEldobasa();
        Utasitas.clear();
        return;
    }
    // These lines, like the SELECT ones, must name their tables themselves: no [] is filled in.
    if (kezd("CREATE INDEX") || kezd("ALTER TABLE ")) Utasitas = sor;
    if (kezd("SELECT ")) Utasitas = sor;
    // A line with no known keyword is run as it stands.
    if (Utasitas.isEmpty()) Utasitas = sor;

    const QString utasitas = Utasitas;
    // Emptied before the statement runs, so a failure leaves nothing that the next line could take
    // for its own.
    Utasitas.clear();
    if (!utasitas.trimmed().isEmpty()) futtat(utasitas);
}

void SzkriptFrissito::futtat(const QString& utasitas) {
    kapcsolat_.setCommandTimeout(0);
    kapcsolat_.execute(utasitas);
}

// Either catalogue query fills the same list, so one loop serves both kinds of database. That loop
// drops a primary key as a constraint, leaves the indexes of other constraints and drops the rest
// by name.
void SzkriptFrissito::osszesIndexEldobasa() {
    struct Index {
        QString tabla;
        QString nev;
        bool elsodleges;  // the primary key
        bool kenyszer;    // the index of a UNIQUE constraint (or, embedded, of any constraint)
    };
    QList<Index> indexek;
    if (kapcsolat_.backend() == db::Backend::SQLite) {
        // origin: "c" an index of its own, "pk" the primary key, "u" a UNIQUE constraint
        const db::ResultSet rs = kapcsolat_.query(QStringLiteral(
            "SELECT m.name, il.name, il.origin FROM sqlite_master m, pragma_index_list(m.name) il "
            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY m.name, il.name"));
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString origin = rs.at(i, 2).toString();
            // Whatever is not "c" counts as a constraint, so a primary key carries both flags; the
            // loop below asks for elsodleges first.
            indexek.append({rs.at(i, 0).toString(), rs.at(i, 1).toString(), origin == QLatin1String("pk"),
                            origin != QLatin1String("c")});
        }
    } else {
        // The types u and x are unique and exclusion constraints; a primary key is marked by
        // indisprimary instead. The relkind values r and p keep the list to ordinary and
        // partitioned tables.
        const db::ResultSet rs = kapcsolat_.query(QStringLiteral(
            "SELECT t.relname, i.relname, x.indisprimary, "
            "EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid AND c.conrelid = "
            "x.indrelid "
            "AND c.contype IN ('u', 'x')) "
            "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
            "JOIN pg_namespace n ON n.oid = t.relnamespace "
            "WHERE n.nspname = current_schema() AND t.relkind IN ('r', 'p') ORDER BY t.relname, i.relname"));
        for (int i = 0; i < rs.recordCount(); ++i)
            indexek.append(
                {rs.at(i, 0).toString(), rs.at(i, 1).toString(), rs.at(i, 2).toBool(), rs.at(i, 3).toBool()});
    }
    const bool beagyazott = kapcsolat_.backend() == db::Backend::SQLite;
    for (const Index& ix : indexek) {
        if (vedettTabla(ix.tabla)) continue;
        if (ix.elsodleges) {
            // the embedded database keeps its primary keys: a table's key cannot be dropped there
            if (beagyazott) continue;
            // In PostgreSQL a primary key's constraint and its index share one name, so the index
            // name serves here.
            futtat(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2")
                       .arg(nevIdezve(ix.tabla), nevIdezve(ix.nev)));
            continue;
        }
        // a UNIQUE constraint's index goes only with its constraint, which the script keeps
        if (ix.kenyszer) continue;
        futtat(QStringLiteral("DROP INDEX ") + nevIdezve(ix.nev));
    }
}

}  // namespace kelvora
