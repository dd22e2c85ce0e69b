/*
 * Checks the client form, turns it into the positional parameters of UgyfelRogzites or
 * UgyfelModosit, and stores it in one transaction. Both saves run their work through saveStep,
 * which turns an exception into a warning; flags set at the end of a step tell a finished step
 * from one that returned early with a message. rogzitesLista builds the parameters of a new
 * client, and ugyfelModositParameterek moves the same list to the positions of a change. A change
 * is also claimed against the row kept in u.betoltottSor, so that row must still be the one the
 * client was loaded from.
 */
#include "clients/clientsave.h"

#include "clients/clientfields.h"
#include "clients/clientkey.h"
#include "clients/clientload.h"
#include "clients/clientprocedures.h"
#include "clients/hourglass.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/fieldtable.h"
#include "common/rules/legacy.h"
#include "common/rules/namedchecks.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"

#include <cmath>

namespace kelvora::clients {

namespace {

const QString kUzletkotoKell = QStringLiteral("Az üzletkötőt meg kell adni!");
const QString kIranyitoszamKell = QStringLiteral("Az irányítószámot meg kell adni!");
const QString kTulNagyResz = QStringLiteral("A részesedések összege nem lehet nagyobb 100-nál!");
const QString kPontosanSzaz =
    QStringLiteral("A részesedések összegének 100-nak kell lenni! Most a rögzítés nem volt sikeres!");

// Raised when the form's client code is no number. It is not a db::DbError, so saveStep shows its
// description without the sentence naming the failed work.
[[noreturn]] void tipuseltérés() {
    throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch, QStringLiteral("Típuseltérés"));
}

double szam(const QString& szoveg) {
    return legacy::val(szoveg);
}

// The value of an agent chooser: null when nothing is chosen or its code is empty.
QVariant uzletkotoErtek(const Valaszto& v) {
    const QVariant e = v.ertek();
    if (e.isNull() || e.toString().trimmed().isEmpty()) return {};
    return e;
}

// An empty chooser list counts as missing before its value is asked for.
bool elsoUzletkotoHianyzik(const UgyfelUrlap& u) {
    return u.Üzletkötő[0].sorok.isEmpty() || u.Üzletkötő[0].ertek().isNull();
}

// A postal code that is not numeric is treated like an empty one, so both get the same message.
bool iranyitoszamHianyzik(const UgyfelUrlap& u) {
    return u.CímIrSzám.isEmpty() || !legacy::isNumeric(u.CímIrSzám);
}

// Only the shares 0 to 2 count towards the 100; the shares 3 to 5 are stored at positions 58 to 60
// but never added here.
double reszOsszeg(const UgyfelUrlap& u) {
    return szam(u.Rész[1]) + szam(u.Rész[2]) + szam(u.Rész[0]);
}

// Fractional shares may not add up to exactly 100 in binary, hence the tolerance: a sum off by
// rounding in the last digits passes, while 99.99 is off by 0.01 and is refused.
bool nemSzaz(double osszeg) {
    return std::fabs(osszeg - 100.0) > 1e-9;
}

// The parameters of UgyfelRogzites (69 positions): the fields of the table at their positions,
// then what the save's own code fills. `ma` stands at position 19; UgyfelModosit takes these with
// the key and its own stamps (see ugyfelModositParameterek).
QVariantList rogzitesLista(const UgyfelUrlap& u, const UgyfelBeallitasok& b, const QVariant& kulcs,
                           const QDate& ma, const QVariant& email, const QVariant& kamara) {
    // The field table fills the list first. The assignments below overwrite single positions, so
    // they have to stay after it.
    QVariantList p = storeList(ugyfelMezok(), ugyfelRogzitesParameterSzam(),
                               [&u](const FieldSpec& f) { return u.ertek(fieldKey(f)); });
    // Positions count from 1 and the list from 0, so at(8) is p[7].
    const auto at = [&p](int pozicio) -> QVariant& { return p[pozicio - 1]; };
    const bool oldalas = b.oldalasElrendezes();
    at(1) = kulcs;
    // position 8: the first agent (of the page, or of the grid)
    at(8) = oldalas ? uzletkotoErtek(u.Üzletkötő[0]) : QVariant(u.racs.elsoUzletkotoKod());
    at(18) = b.FelhasznaloKod;
    at(19) = ma;
    at(20) = 0;
    for (int i : {22, 23, 24, 25, 32}) at(i) = QVariant();
    at(29) = u.Foglalkozása;  // the occupation once more
    if (oldalas) {
        // Agents and shares alternate here: share 0 at 49, second agent at 50, share 1 at 51,
        // third agent at 52, share 2 at 53. The first agent already stands at 8.
        at(49) = szam(u.Rész[0]);
        at(50) = uzletkotoErtek(u.Üzletkötő[1]);
        at(51) = szam(u.Rész[1]);
        at(52) = uzletkotoErtek(u.Üzletkötő[2]);
        at(53) = szam(u.Rész[2]);
        // Rész[3], Rész[4] and Rész[5] go to positions 58, 59 and 60.
        for (int i = 0; i < 3; ++i) at(58 + i) = szam(u.Rész[3 + i]);
    } else {
        // In the grid layout the saves write the agents to D_UgyfelUzkot themselves, so the page's
        // positions get neutral values. Position 52 is null here, and ugyfelModositParameterek
        // turns it into 0 for a change.
        for (int i : {49, 50, 51, 53, 58, 59, 60}) at(i) = 0;
        at(52) = QVariant();
    }
    at(54) = email;
    at(68) = kamara;
    return p;
}

// Gives an invalid value both when no row was loaded and when the loaded row lacks the column, so
// callers need not test for either.
QVariant betoltottErtek(const UgyfelUrlap& u, const QString& oszlop) {
    if (u.betoltottSor.recordCount() == 0 || !u.betoltottSor.hasField(oszlop)) return {};
    return u.betoltottSor.at(0, oszlop);
}

// The client's row as the editor stores it back, named by the name it was loaded with.
db::VersionedRow ugyfelSor(int kod, const QString& nev) {
    // A blank name falls back to the code, so client 1234 without a name is called „1234” ügyfél.
    return {
        QStringLiteral("Ugyfel"),
        {QStringLiteral("UGKOD")},
        {kod},
        QStringLiteral("„%1” ügyfél").arg(nev.trimmed().isEmpty() ? QString::number(kod) : nev.trimmed())};
}

// Another client (not `sajat`) that holds the mandate number; its name and code.
std::optional<std::pair<QString, QString>> megbizasFoglalt(db::Connection& conn, int sorszam,
                                                           std::optional<int> sajat) {
    // A change passes its own code as `sajat`; without that exclusion a client would collide with
    // its own stored number. With several holders the order by UGKOD makes the lowest code the one
    // reported.
    const db::ResultSet r =
        sajat ? conn.query(QStringLiteral("SELECT ugnev, ugkod FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? "
                                          "AND UGKOD <> ? ORDER BY UGKOD"),
                           {sorszam, *sajat})
              : conn.query(
                    QStringLiteral(
                        "SELECT ugnev, ugkod FROM Ugyfel WHERE \"MegbízásiSorszáma\" = ? ORDER BY UGKOD"),
                    {sorszam});
    if (r.recordCount() == 0) return std::nullopt;
    return std::make_pair(mezoSzoveg(r.at(0, 0)), mezoSzoveg(r.at(0, 1)));
}

QString foglaltSzoveg(const QString& sorszam, const std::pair<QString, QString>& ugyfel) {
    return QStringLiteral("Ez a megbízási sorszám (") + sorszam +
           QStringLiteral(") már létezik. Az ügyfél neve:") + ugyfel.first + QStringLiteral("; kódja: ") +
           ugyfel.second;
}

// Empty text gives -1 without a conversion. A new client without a number is therefore looked up
// under -1, while a change skips the lookup for empty text.
int mandatumSzam(const QString& szoveg) {
    if (szoveg.isEmpty()) return -1;
    return legacy::toInt32(QVariant(szoveg));
}

// One step of a save through the action guard: a failure shows the work that failed and its
// description ("A hiba leírása: ") as a warning under the editor's title. Gives whether the step ran
// to its end.
bool saveStep(const QString& work, const std::function<void()>& step) {
    // A step that leaves with a plain return has also run to its end, which is why the saves keep
    // a flag of their own beside this result.
    return guardAction(
        step,
        [work](std::exception_ptr failure) -> QList<FailureMessage> {
            // a failed database step names the work; a value the save cannot read shows as it is
            const QString leiras = describeFailure(failure);
            if (failureAs<db::DbError>(failure)) return {{failureText(work, leiras), Icon::Warning}};
            return {{leiras, Icon::Warning}};
        },
        ugyfelSzerkesztoCim());
}
QString checkWork() {
    return QStringLiteral("Hiba történt az ügyfél adatainak ellenőrzésekor.");
}
QString newClientWork() {
    return QStringLiteral("Hiba történt az új ügyfél rögzítésekor.");
}
QString changeWork() {
    return QStringLiteral("Hiba történt az ügyfél módosításának rögzítésekor.");
}
QString reloadWork() {
    return QStringLiteral("Hiba történt az ügyfél adatainak újraolvasásakor.");
}

}  // namespace

QString ugyfelSzerkesztoCim() {
    return QStringLiteral("Ügyfél módosítás");
}

namespace {

using UgyfelEllenorzesek = NamedChecks<UgyfelUrlap, UgyfelBeallitasok>;

std::optional<QString> uzletkotoEllenorzese(const UgyfelUrlap& u, const UgyfelBeallitasok&) {
    if (elsoUzletkotoHianyzik(u)) return kUzletkotoKell;
    return std::nullopt;
}

std::optional<QString> iranyitoszamEllenorzese(const UgyfelUrlap& u, const UgyfelBeallitasok&) {
    if (iranyitoszamHianyzik(u)) return kIranyitoszamKell;
    return std::nullopt;
}

std::optional<QString> ujReszekEllenorzese(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    // Converted before SetErtek16 is looked at, so a setting 31 that is no number raises even
    // where the exact 100 is not required.
    const double beallitas31 = legacy::toDouble(QVariant(b.SetErtek31));
    if (b.SetErtek16 == 1 && beallitas31 == 0 && nemSzaz(szam(u.Rész[0]) + szam(u.Rész[1]) + szam(u.Rész[2])))
        return kPontosanSzaz;
    return std::nullopt;
}

// Applies whatever the settings are, unlike the exact check: 60 + 30 + 20 = 110 is refused here,
// while 90 passes and is left to modositottReszekEllenorzese.
std::optional<QString> reszekFelsoHatara(const UgyfelUrlap& u, const UgyfelBeallitasok&) {
    if (reszOsszeg(u) > 100) return kTulNagyResz;
    return std::nullopt;
}

// The inner saveStep shows the error itself as a warning, and the returned message then stops the
// save. In ujReszekEllenorzese the same error travels on to the guard of the whole save.
std::optional<QString> modositottReszekEllenorzese(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    std::optional<QString> uzenet;
    // an error while this check is evaluated counts as the check failing
    if (!saveStep(checkWork(), [&] {
            const double beallitas31 = legacy::toDouble(QVariant(b.SetErtek31));
            if (beallitas31 == 0 && b.SetErtek16 == 1 && nemSzaz(reszOsszeg(u))) uzenet = kPontosanSzaz;
        }))
        return kPontosanSzaz;
    return uzenet;
}

const UgyfelEllenorzesek& ujUgyfelEllenorzesei() {
    static const UgyfelEllenorzesek l = {
        {QStringLiteral("üzletkötő"), uzletkotoEllenorzese},
        {QStringLiteral("irányítószám"), iranyitoszamEllenorzese},
        {QStringLiteral("részesedések"), ujReszekEllenorzese},
    };
    return l;
}

const UgyfelEllenorzesek& ugyfelModositasEllenorzesei() {
    // The order decides which message appears. The upper limit comes before the exact sum, so
    // shares of 110 are reported as too large and not as different from 100.
    static const UgyfelEllenorzesek l = {
        {QStringLiteral("üzletkötő"), uzletkotoEllenorzese},
        {QStringLiteral("irányítószám"), iranyitoszamEllenorzese},
        {QStringLiteral("részesedések felső határa"), reszekFelsoHatara},
        {QStringLiteral("részesedések"), modositottReszekEllenorzese},
    };
    return l;
}

}  // namespace

// The checks belong to the page agent layout only.
std::optional<QString> ujUgyfelEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    if (!b.oldalasElrendezes()) return std::nullopt;
    return firstFailure(ujUgyfelEllenorzesei(), u, b);
}

std::optional<QString> ugyfelModositasEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    if (!b.oldalasElrendezes()) return std::nullopt;
    return firstFailure(ugyfelModositasEllenorzesei(), u, b);
}

QVariantList ugyfelRogzitesParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b, int ujKod,
                                       const QDate& ma) {
    // A new client has no stored value to keep, so both texts are taken from the form whether or
    // not their fields are visible.
    const QVariantList p = rogzitesLista(u, b, ujKod, ma, u.Email, u.txtKamaraiTagszam);
    Q_ASSERT(p.size() == ugyfelRogzitesParameterSzam());
    return p;
}

QVariantList ugyfelModositParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b, const QDate& ma) {
    const auto kod = kulcsSzam(u.ÜgyfKód.trimmed());
    // A change needs an existing code; unlike a new client it has no other source for its key.
    if (!kod) tipuseltérés();
    // A field the installation does not use keeps the client's stored value.
    const QVariant email = u.emailLathato ? QVariant(u.Email) : betoltottErtek(u, QStringLiteral("Email"));
    const QVariant kamara =
        u.kamaraLathato ? QVariant(u.txtKamaraiTagszam) : betoltottErtek(u, QStringLiteral("ugkamara"));
    QVariantList r = rogzitesLista(u, b, *kod, ma, email, kamara);
    // This line and the next still count in positions of UgyfelRogzites, so they must come before
    // the values are moved to those of UgyfelModosit.
    if (!b.oldalasElrendezes()) r[52 - 1] = 0;
    r[13 - 1] = u.PrivátTel.trimmed();
    QVariantList p;
    // The list needs its full length before it can be assigned by index; a position that gets no
    // value below stays null.
    for (int i = 1; i <= ugyfelModositParameterSzam(); ++i) p << QVariant();
    for (int i = 1; i <= ugyfelRogzitesParameterSzam(); ++i) p[modositasPozicio(i) - 1] = r[i - 1];
    const FieldSpec* storno = findField(ugyfelMezok(), QStringLiteral("MegbStorno"));
    // Set after the copy so that this value stands at position 49. The field table must hold an
    // entry MegbStorno, because its conversion is read here.
    p[49 - 1] = storedValue(storno->conversion, u.MegbStorno);
    Q_ASSERT(p.size() == ugyfelModositParameterSzam());
    return p;
}

std::optional<QString> ugyfelMezoTulHosszu(const UgyfelUrlap& u) {
    return tooLongField(ugyfelMezok(), QStringLiteral("Ugyfel"),
                        [&u](const FieldSpec& f) { return u.ertek(fieldKey(f)); });
}

bool UjUgyfelMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    int ujKod = 0;
    bool done = false;
    if (!saveStep(newClientWork(),
                  [&] {
                      if (const auto uzenet = ugyfelMezoTulHosszu(u)) {
                          showMessage(*uzenet);
                          return;
                      }
                      if (const auto uzenet = ujUgyfelEllenoriz(u, b)) {
                          showMessage(*uzenet);
                          return;
                      }
                      // Starts only after the checks, so their messages appear without the
                      // hourglass.
                      Homokora homokora;
                      db::Transaction tx(conn);
                      // The lock comes before both reads: the free mandate number and the highest
                      // code must still hold when the row is stored. Without it two workstations
                      // could arrive at the same new code.
                      ugyfelTablaZarol(conn);
                      const int sorszam = mandatumSzam(u.MegbSorszáma);
                      const auto foglalt = megbizasFoglalt(conn, sorszam, std::nullopt);
                      const QVariant max = conn.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel"));
                      // With 41 as the highest code the new client gets 42. On an empty table MAX
                      // gives null and the first code is 1.
                      ujKod = (max.isValid() && !max.isNull()) ? legacy::toInt32(max) + 1 : 1;
                      if (foglalt) {
                          // The transaction and the hourglass end before the message, so neither
                          // lasts while it is on the screen.
                          tx.rollback();
                          homokora.done();
                          showMessage(foglaltSzoveg(u.MegbSorszáma, *foglalt));
                          return;
                      }
                      db::Procedures::call(conn, QStringLiteral("UgyfelRogzites"),
                                           ugyfelRogzitesParameterek(u, b, ujKod));
                      if (!b.oldalasElrendezes()) {
                          for (const UzletkotoSor& sor : u.racs.sorok()) {
                              // A row added and deleted again before the first save was never
                              // stored, so there is nothing to write or remove.
                              if (sor.allapot == kTorolt) continue;
                              db::Procedures::call(conn, QStringLiteral("D_UgyfelUzkotRogzit"),
                                                   QVariantList{ujKod, sor.kod, 1, szam(sor.resz)});
                          }
                      }
                      tx.commit();
                      // Set only after the commit; an early return or an exception leaves it false
                      // and the save reports failure.
                      done = true;
                  }) ||
        !done)
        return false;
    showMessage(QStringLiteral("Az ügyfél kódja: %1").arg(ujKod));
    // The new code has to be in the form before the reload, which looks the client up by it.
    u.ÜgyfKód = QString::number(ujKod);
    // The result is ignored on purpose: the client is already committed, so a failed reload warns
    // but the save still counts as done.
    saveStep(reloadWork(), [&] { ugyfelKodKeres(conn, u, b); });
    return true;
}

QStringList ugyfelTaroltMezok() {
    static const QStringList mezok = [] {
        // These three are among the values the parameter lists fill by hand instead of by the
        // table's position.
        const QStringList sajat{QStringLiteral("Email"), QStringLiteral("MegbStorno"),
                                QStringLiteral("txtKamaraiTagszam")};
        QStringList m;
        // Agents and shares are picked by control name, which takes in each element of the two
        // arrays under its own key. A field newly filled by hand in the parameter lists has to be
        // added to this condition as well, or its edits are missing from the stored values.
        for (const FieldSpec& f : ugyfelMezok())
            if (f.storePosition > 0 || sajat.contains(QString::fromUtf8(f.control)) ||
                f.control == QStringLiteral("Üzletkötő") || f.control == QStringLiteral("Rész"))
                m << fieldKey(f);
        return m;
    }();
    return mezok;
}

EditValues ugyfelTaroltErtekek(const UgyfelUrlap& u) {
    EditValues v;
    for (const QString& k : ugyfelTaroltMezok()) v.insert(k, u.ertek(k));
    return v;
}

EditValues ugyfelBetoltottErtekek(db::Connection& conn, const UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    // The loaded row is filled into a copy, so the text typed into u stays. Going through the same
    // filling as the form gives values that can be compared with those of ugyfelTaroltErtekek.
    UgyfelUrlap alap = u;
    ugyfelMezokTolt(conn, u.betoltottSor, alap, b);
    return ugyfelTaroltErtekek(alap);
}

db::LoadedValues ugyfelTaroltAlap(const UgyfelUrlap& u) {
    // These are the row's own column values, whereas ugyfelBetoltottErtekek gives them as the
    // form's fields hold them.
    return db::loadedValuesOf(u.betoltottSor, 0, ugyfelModositMezoOszlopok());
}

qint64 ugyfelBetoltottVerzio(const UgyfelUrlap& u) {
    const QVariant v = betoltottErtek(u, db::rowVersionColumn());
    return v.isNull() || !v.isValid() ? -1 : v.toLongLong();
}

bool ugyfelUjraOlvas(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    // Stays false both when the read raises and when ugyfelKodKeres itself reports that it read
    // nothing.
    bool olvasva = false;
    saveStep(reloadWork(), [&] { olvasva = ugyfelKodKeres(conn, u, b); });
    return olvasva;
}

bool UgyfelModositasMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b) {
    bool done = false;
    // The checks have a guard of their own, so an error in them is reported as a failed check and
    // not as a failed store.
    if (!saveStep(checkWork(),
                  [&] {
                      if (const auto uzenet = ugyfelMezoTulHosszu(u)) {
                          showMessage(*uzenet);
                          return;
                      }
                      if (const auto uzenet = ugyfelModositasEllenoriz(u, b)) {
                          showMessage(*uzenet);
                          return;
                      }
                      done = true;
                  }) ||
        !done)
        return false;
    bool stored = false;
    std::optional<QString> refused;  // another workstation's change: the window asks (editorturn.h)
    if (!saveStep(
            changeWork(),
            [&] {
                // Built before the transaction opens, so a value that does not convert stops the
                // save before the table is locked.
                const QVariantList p = ugyfelModositParameterek(u, b);
                // Relies on modositasPozicio leaving the key at position 1.
                const int kod = p.first().toInt();
                db::Transaction tx(conn);
                ugyfelTablaZarol(conn);
                // over the version loaded: another workstation's change since is never stored over
                // a job that changed none of the columns stored here refuses nothing
                try {
                    // Runs under the lock and before the first write, so no other change can slip
                    // in between the comparison and the store.
                    db::claimRowVersion(
                        conn, ugyfelSor(kod, mezoSzoveg(betoltottErtek(u, QStringLiteral("UGNEV")))),
                        ugyfelBetoltottVerzio(u), ugyfelTaroltAlap(u));
                } catch (const db::RowChanged& valtozott) {
                    tx.rollback();
                    refused = valtozott.record();
                    return;
                }
                // A mandate number changed to one that another client holds is refused as for a new client.
                if (!u.MegbSorszáma.isEmpty() &&
                    u.MegbSorszáma.trimmed() !=
                        mezoSzoveg(betoltottErtek(u, QStringLiteral("MegbízásiSorszáma")))) {
                    // Only a number that differs from the loaded one gets here. A client loaded
                    // with 120 and still showing 120, even with spaces around it, is not looked
                    // up, so a duplicate that already existed does not block other changes.
                    if (const auto foglalt = megbizasFoglalt(conn, mandatumSzam(u.MegbSorszáma), kod)) {
                        tx.rollback();
                        showMessage(foglaltSzoveg(u.MegbSorszáma, *foglalt));
                        return;
                    }
                }
                db::Procedures::call(conn, QStringLiteral("UgyfelModosit"), p);
                if (!b.oldalasElrendezes()) {
                    // Only new, modified and deleted rows cause a write; a row in another state is
                    // left as stored. Updates and deletes find their row by client and agent code
                    // together.
                    for (const UzletkotoSor& sor : u.racs.sorok()) {
                        if (sor.allapot == kUj) {
                            db::Procedures::call(conn, QStringLiteral("D_UgyfelUzkotRogzit"),
                                                 QVariantList{kod, sor.kod, 1, szam(sor.resz)});
                        } else if (sor.allapot == kModositva) {
                            conn.execute(QStringLiteral("UPDATE D_UgyfelUzkot SET UzkotResz = ? WHERE "
                                                        "UgyfelID = ? AND UkKod = ?"),
                                         {szam(sor.resz), kod, legacy::toInt32(QVariant(sor.kod))});
                        } else if (sor.allapot == kTorolt) {
                            conn.execute(
                                QStringLiteral("DELETE FROM D_UgyfelUzkot WHERE UgyfelID = ? AND UkKod = ?"),
                                {kod, legacy::toInt32(QVariant(sor.kod))});
                        }
                    }
                }
                tx.commit();
                stored = true;
            }) ||
        !stored) {
        // Thrown only here, outside the step, because inside it saveStep would turn the refusal
        // into a warning and the window could not ask.
        if (refused) throw db::RowChanged(*refused);
        return false;
    }
    saveStep(reloadWork(), [&] { ugyfelKodKeres(conn, u, b); });
    return true;
}

}  // namespace kelvora::clients
