/*
 * Stores a new contract from the editor. The record's field texts become a list of 73 numbered
 * positions, and ujSzerzodesRogzit writes them with the statement, commission, stationery, agent
 * and attachment data in one transaction. The calls to outside services follow after the commit,
 * where a failure becomes a warning and no longer undoes the contract. The database work is partly
 * done by procedures called by name, so registerContractStore has to run before the first
 * recording. The position table ties the value list to the columns of szerzek.
 */
#include "contracts/contractstore.h"

#include "common/rules/fieldtable.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "contracts/contractfields.h"
#include "contracts/requiredattachments.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/error.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QHash>
#include <array>

namespace kelvora::contracts {

namespace {

using F = RogzitesFajta;

// Position, column and kind of each value. The positions count from 1 and must agree with the
// numbers used in szerzodesRogzitesErtekek, since the insert takes its value from the argument at
// position minus one. A row of kind Nincs has no column and is left out of the insert.
const RogzitesPozicio kPoziciok[] = {
    {1, "ROGZDAT", F::Datum},
    {2, "ROGZUI", F::Egesz},
    {3, "modozat", F::Egesz},
    {4, "KTVSZAM", F::Szoveg},
    {5, "AJSZAM", F::Szoveg},
    {6, "EDCsekk", F::Szoveg},
    {7, "KEZDET", F::Datum},
    {8, "EDIJ", F::Szam},
    {9, "BEFDIJ", F::Szam},
    {10, "biztosit", F::Egesz},
    {11, "BOSSZEG", F::Szam},
    {12, "SZERZODO", F::Egesz},
    {13, "BIZTOTT", F::Egesz},
    {14, "FIZMOD", F::Egesz},
    {15, "FIZUTEM", F::Egesz},
    {16, "UZKOTO1", F::Egesz},
    {17, "JUTSZAZ1", F::Szam},
    {18, "UZKOTO2", F::Egesz},
    {19, "JUTSZAZ2", F::Szam},
    {20, "UZKOTO3", F::Egesz},
    {21, "JUTSZAZ3", F::Szam},
    {22, "RENDSZAM", F::Szoveg},
    {23, "TARTAM", F::Egesz},
    {24, "MELLEKLET", F::Szoveg},
    {25, "Díjatszedjük", F::Egesz},
    {26, "Díjfizetéskezdete", F::Datum},
    {27, "LízingAzonosító", F::Szoveg},
    {28, "Alvázszám", F::Szoveg},
    {29, "", F::Nincs},
    {30, "JutÉrvKezd", F::Datum},
    {31, "Lejár", F::Datum},
    {32, "Onresz", F::Szoveg},
    {33, "OnreszFt", F::Szoveg},
    {34, "Finanszírozó", F::Egesz},
    {35, "FájlAzonosító", F::Szoveg},
    {36, "LizingKezdet", F::Datum},
    {37, "LizingVege", F::Datum},
    {38, "Állapot", F::Egesz},
    {39, "NyugtaSzam", F::Szoveg},
    {40, "Tarifaazonosito", F::Szoveg},
    {41, "", F::Nincs},
    {42, "JutSzFent1", F::Szam},
    {43, "JutSzFent2", F::Szam},
    {44, "JutSzFent3", F::Szam},
    {45, "SZ_EVFORD", F::Egesz},
    {46, "MABISZdij", F::Szam},
    {47, "DijRendezveIg", F::Datum},
    {48, "AktualisFizUtemSzDij", F::Szam},
    {49, "BMbesorolas", F::Szoveg},
    {50, "Sz_szJutTipus", F::Egesz},
    {51, "", F::Nincs},
    {52, "flotta", F::Egesz},
    {53, "HITELCEL", F::Egesz},
    {54, "KAMAT_PER", F::Egesz},
    {55, "HITEL_KAMAT", F::Egesz},
    {56, "HITEL_LTP", F::Egesz},
    {57, "HITEL_ELET", F::Egesz},
    {58, "HITEL_DEV", F::Egesz},
    {59, "HITEL_DEVF", F::Egesz},
    {60, "SZERZEK_TIPUS", F::Egesz},
    {61, "HITEL_LTP_OSSZEG", F::Szam},
    {62, "HITEL_ELET_OSSZEG", F::Szam},
    {63, "KockVisHelye", F::Szoveg},
    {64, "jutment", F::Egesz},
    {65, "karperev", F::Szoveg},
    {66, "UgyintDij", F::Szam},
    {67, "alairas", F::Datum},
    {68, "Leadas", F::Datum},
    {69, "EvforduloDatum", F::Datum},
    {70, "EBeerkezett", F::Datum},
    {71, "PBeerkezett", F::Datum},
    {72, "FenykepErkezett", F::Datum},
    {73, "SMSjutalek", F::Egesz},
};
// Checks the number of rows, not their numbering: a doubled or swapped position would still
// compile.
static_assert(std::size(kPoziciok) == kSzerzodesRogzitesPoziciok);

// Zero is not empty, because its text is "0"; an invalid, a null and an empty text value are.
bool ures(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}
// A null that still carries its type, so that an empty date, number or text stays distinguishable
// as such when it is bound.
QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
QString nev(const char* s) {
    return QString::fromUtf8(s);
}

// How the store reads the editor's fields.
class Mezok {
  public:
    // Keeps a reference to the record, which must outlive this reader.
    explicit Mezok(const SzerzodesRekord& r) : r_(r) {}
    QString szoveg(const char* m) const { return r_.szoveg(nev(m)); }
    // The number at the start of the text; a decimal comma counts as a decimal separator.
    double szam(const char* m) const { return legacy::valDecimalComma(szoveg(m)); }
    // The date of a "yyyy.mm.dd" text; null for an empty text.
    QVariant datum(const char* m) const {
        // Blanks alone count as an empty date. Any other text that is no date throws, so a
        // mistyped date stops the recording instead of being stored as null.
        const QString t = szoveg(m).trimmed();
        if (t.isEmpty()) return nullOf(QMetaType::QDate);
        const auto d = legacy::parseDate(t);
        if (!d) throw Error(datumHiba(m));
        return *d;
    }
    int index(const char* m) const { return r_.index(nev(m)); }
    // A negative index counts as unticked: -1 gives 0, while 0 and 1 stay as they are.
    int jelolo(const char* m) const { return qMax(0, index(m)); }
    QVariant ertek(const char* m) const { return r_.ertek(nev(m)); }

  private:
    static QString datumHiba(const char* m) {
        // The message names the field by its caption without the closing colon: "Abc:" is shown as
        // (Abc). A field that is unknown or has no caption gets the plain message.
        const FieldSpec* f = fieldSpec(nev(m));
        QString felirat = f ? QString::fromUtf8(f->caption) : QString();
        if (felirat.endsWith(QLatin1Char(':'))) felirat.chop(1);
        return felirat.isEmpty() ? QStringLiteral("Nem jó dátumot adott meg")
                                 : QStringLiteral("Nem jó dátumot adott meg (%1)").arg(felirat);
    }
    const SzerzodesRekord& r_;
};

// The agent of a slot with its binding share: both null without an agent.
std::pair<QVariant, QVariant> uzletkoto(const Mezok& m, const char* uk, const char* jut) {
    const QVariant v = m.ertek(uk);
    // A share typed beside an empty agent is dropped, so no share is stored without its agent.
    if (ures(v)) return {nullOf(QMetaType::Double), nullOf(QMetaType::Double)};
    return {legacy::val(v.toString()), m.szam(jut)};
}

// A position's value as its column keeps it.
QVariant oszlopErtek(const RogzitesPozicio& p, const QVariant& v) {
    // Brings a value to the type of its column, whether it comes typed or as text. Empty dates and
    // numbers become typed nulls, but an empty text stays an empty text: only an invalid or null
    // value makes a text column null. Date text that cannot be read throws.
    switch (p.fajta) {
        case F::Datum:
            if (ures(v)) return nullOf(QMetaType::QDate);
            if (v.typeId() == QMetaType::QDate) return v;
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
            if (const auto d = legacy::parseDate(v.toString())) return *d;
            throw Error(QStringLiteral("Nem jó dátumot adott meg"));
        case F::Szam:
            if (ures(v)) return nullOf(QMetaType::Double);
            return legacy::toDouble(v);
        case F::Egesz:
            if (ures(v)) return nullOf(QMetaType::Int);
            // Goes through a double, so that whole numbers arriving as text or as a floating value
            // take the same path.
            return legacy::toInt32(legacy::toDouble(v));
        case F::Szoveg:
            if (!v.isValid() || v.isNull()) return nullOf(QMetaType::QString);
            return v.toString();
        case F::Nincs:
            break;
    }
    return {};
}

// The caption of the field stored at a position, for the length message.
const FieldSpec* pozicioMezo(int pozicio) {
    // Built on the first call and kept. It holds pointers into the field table, so that table must
    // stay in place unchanged. If two fields named the same position, the later one would win.
    static const QHash<int, const FieldSpec*> mezok = [] {
        QHash<int, const FieldSpec*> h;
        for (const FieldSpec& f : contractFields())
            if (f.storePosition > 0) h.insert(f.storePosition, &f);
        return h;
    }();
    return mezok.value(pozicio);
}

// SzerződésRögzítés: the new szerzek row from its 73 positions, each to the column the contract
// opening reads it from. The recording date and user land in ROGZDAT and ROGZUI, the state in
// Állapot; the editor mode (60) makes a loan contract (SZERZEK_TIPUS 3) or an insurance contract
// (1), and a loan's two amounts (61, 62) land where the opening shows them. Positions 29, 41 and 51
// carry fixed values and are not kept. Returns the new key.
db::ResultSet szerzodesRogzitesTorzs(db::Connection& conn, QVariantList& args) {
    // Column names, placeholders and values grow together in one loop, which keeps them parallel.
    // With three of the 73 positions left out, 70 columns are written.
    QStringList oszlopok, jelek;
    QVariantList ertekek;
    for (const RogzitesPozicio& p : kPoziciok) {
        if (p.fajta == F::Nincs) continue;
        const QString oszlop = nev(p.oszlop);
        // A list that is too short yields an invalid value for the missing positions, which is
        // stored as null.
        QVariant v = oszlopErtek(p, args.value(p.pozicio - 1));
        // The position brings the editor mode, not the contract type: mod::Hitel becomes 3, and
        // any other mode, null included, becomes 1.
        if (p.pozicio == 60) v = (!v.isNull() && v.toInt() == mod::Hitel) ? 3 : 1;
        if (p.fajta == F::Szoveg && !v.isNull()) {
            // Checked before the insert so that the user reads which field is too long rather than
            // a database error. A length of 0 or less means that no limit is known and the check
            // is passed over.
            const int hossz = db::Schema::columnLength(QStringLiteral("szerzek"), oszlop);
            if (hossz > 0 && v.toString().size() > hossz) {
                const FieldSpec* f = pozicioMezo(p.pozicio);
                throw Error(f ? tooLongFieldText(*f, hossz)
                              : QStringLiteral("A(z) „%1” mező legfeljebb %2 karakter hosszú lehet.")
                                    .arg(oszlop)
                                    .arg(hossz));
            }
        }
        oszlopok << db::Schema::quoteIdent(oszlop);
        jelek << QStringLiteral("?");
        ertekek << v;
    }
    return conn.query(QStringLiteral("INSERT INTO szerzek (%1) VALUES (%2) RETURNING \"Szerződéssorszám\"")
                          .arg(oszlopok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))),
                      ertekek);
}

// D_NyilatkozatRogz(policy number, statement type, user): the statement of the contract with that
// policy number (the newest one), in d_szerznyilatkozat.
db::ResultSet nyilatkozatRogzTorzs(db::Connection& conn, QVariantList& args) {
    const QVariant kulcs =
        conn.scalar(QStringLiteral("SELECT MAX(\"Szerződéssorszám\") FROM szerzek WHERE KTVSZAM = ?"),
                    {args.value(0).toString()});
    // MAX over no rows still gives one row with a null in it, which is how a missing contract
    // shows here.
    if (ures(kulcs))
        throw Error(QStringLiteral("Nincs ilyen kötvényszámú szerződés: %1").arg(args.value(0).toString()));
    conn.execute(QStringLiteral("INSERT INTO d_szerznyilatkozat (szerzid, allapot) VALUES (?, ?)"),
                 {kulcs, legacy::toInt32(legacy::toDouble(args.value(1)))});
    return {};
}

// JutalékRögzítés: the commission row a mode computed at recording gets, as a received-commission
// row through D_JutPrinc_insert: positions 1-7 as they come, recorded today, then 8-17 in order
// (first agent, paid 0, paid on null, insurer, life code null, commission type 1, base, proposal
// number, user, contract key).
db::ResultSet jutalekRogzitesTorzs(db::Connection& conn, QVariantList& args) {
    // Seven leading values, the date and the ten remaining ones make 18; the five nulls below
    // bring the list to 23 arguments.
    QVariantList p = args.mid(0, 7);
    p << QDate::currentDate();
    p << args.mid(7, 10);
    for (int i = 0; i < 5; ++i) p << QVariant();
    db::Procedures::call(conn, QStringLiteral("D_JutPrinc_insert"), p);
    return {};
}

// d_nyomtvisszavet(contract key): the proposal form the contract was written on is taken back from
// its agent as used: the issued stationery row (state 2) whose number is the contract's proposal
// number gets state 3.
db::ResultSet nyomtVisszavetTorzs(db::Connection& conn, QVariantList& args) {
    const QVariant ajszam = conn.scalar(
        QStringLiteral("SELECT AJSZAM FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {args.value(0)});
    const auto szam = legacy::numericValue(ajszam.toString());
    // A proposal number that is empty or not numeric cannot belong to a stationery row, so the
    // procedure ends without an error.
    if (!szam) return {};
    // The condition on state 2 leaves forms in any other state untouched, and a second call for
    // the same contract changes nothing more.
    conn.execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 3 WHERE \"NySzáma\" = ? AND "
                                "\"NyÁllapot\" = 2"),
                 {qlonglong(*szam)});
    return {};
}

// Two workstations storing one policy number at once: the second waits for the first (PostgreSQL:
// a lock on the number for the transaction; SQLite: the writer's lock the insert takes), then
// finds its number taken.
void kotvenyszamZar(db::Connection& conn, const QString& kotvenyszam) {
    // The lock ends with the transaction, so this must be called inside one and before the insert.
    // It is taken on a hash: two different numbers with the same hash merely wait for each other.
    if (conn.dialect().isPostgres())
        conn.query(
            QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(CAST(? AS TEXT)))) zar"),
            {kotvenyszam});
}
void kotvenyszamEgyedi(db::Connection& conn, const QString& kotvenyszam, qint32 kulcs) {
    // Contracts without a policy number are not compared, so many of them may stand side by side.
    if (kotvenyszam.isEmpty()) return;
    // Runs after the insert and therefore leaves out the new row by its key. A match throws while
    // the transaction is still open, so the new row is not committed.
    const QVariant masik = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE KTVSZAM = ? AND \"Szerződéssorszám\" <> ?"),
        {kotvenyszam, kulcs});
    if (masik.toInt() > 0) throw Error(QStringLiteral("A kötvényszám már szerepel az adatbázisban!!!"));
}

}  // namespace

const QVector<RogzitesPozicio>& szerzodesRogzitesPoziciok() {
    static const QVector<RogzitesPozicio> v(std::begin(kPoziciok), std::end(kPoziciok));
    return v;
}

// Collects what the recording needs from the editor into one object, so that ujSzerzodesRogzit
// works without the window. The type comes from the editor's state and the mode from the caller.
UjSzerzodes UjSzerzodes::szerkesztobol(const SzerzodesRekord& rekord, const SzerkesztoAllapot& allapot,
                                       int betoltesMod, const UzletkotoLista& uzletkotok,
                                       const QVector<MellekletSor>& mellekletek) {
    UjSzerzodes sz;
    sz.rekord = rekord;
    sz.betoltesMod = betoltesMod;
    sz.modTipus = allapot.ModozatTipus;
    sz.uzletkotok = uzletkotok;
    sz.mellekletek = mellekletek;
    sz.faxbolRogzites = allapot.FaxbolRogzites;
    return sz;
}

// Takes the connections from the session as borrowed pointers, so the session must outlive the
// result. The day is read once here and serves both the recording date and the commission's
// substitute dates.
UjSzerzodesKornyezet UjSzerzodesKornyezet::munkamenetbol() {
    Munkamenet& m = munkamenet();
    UjSzerzodesKornyezet k;
    k.fo = &m.fo();
    k.masodik = m.MasodikKapcsolat.get();
    k.harmadik = m.HarmadikKapcsolat.get();
    k.felhasznaloKod = m.FelhasznaloKod;
    k.ma = QDate::currentDate();
    k.szolgaltatasok = KulsoSzolgaltatasok::alapertelmezett();
    return k;
}

int ujSzerzodesAllapot(db::Connection& conn) {
    const auto sor = InstallationSettings(conn).row(3);
    if (!sor) return 1;
    const auto n = legacy::numericValue(sor->value.toString());
    // Without settings row 3 the state is 1. With it, a numeric zero gives 1 and anything else
    // gives 5: "0" leads to 1, "2" to 5, and a text that is no number also to 5.
    return n && *n == 0 ? 1 : 5;
}

// Builds the arguments of SzerződésRögzítés from the editor's fields without touching the
// database. The list is first filled with 73 invalid values, so each position exists before it is
// set by its number. A date that cannot be read throws here, before anything is written.
QVariantList szerzodesRogzitesErtekek(const UjSzerzodes& sz, const QVariant& felhasznaloKod, const QDate& ma,
                                      int allapot) {
    const Mezok m(sz.rekord);
    const bool hitel = sz.betoltesMod == mod::Hitel;
    QVariantList p;
    p.reserve(kSzerzodesRogzitesPoziciok);
    for (int i = 0; i < kSzerzodesRogzitesPoziciok; ++i) p << QVariant();
    // Positions count from 1 and the list from 0; the subtraction happens here alone, so the
    // numbers below match the table.
    auto at = [&](int pozicio, const QVariant& v) { p[pozicio - 1] = v; };

    at(1, ma);
    at(2, felhasznaloKod);
    at(3, m.index("ModozatC"));
    at(4, m.szoveg("Kötvényszám"));
    at(5, m.szoveg("Ajánlatszám"));
    at(6, m.szoveg("EDCsekk"));
    at(7, m.datum("Kezdete"));
    at(8, m.szam("ÉvesDíj"));
    at(9, m.szam("BefDíj"));
    at(10, m.index("BiztositoCB"));
    at(11, m.szam("BiztÖsszeg"));
    at(12, m.ertek("Szerződő"));
    at(13, ures(m.ertek("Biztosított")) ? nullOf(QMetaType::Int) : m.ertek("Biztosított"));
    at(14, m.index("cmbFizMod"));
    at(15, storedValue(Conversion::PaymentsPerYear, m.ertek("cmbFizUtem")));
    const std::array<std::array<const char*, 2>, 3> uk = {
        {{"ÜK1", "Jut1"}, {"ÜK2", "Jut2"}, {"ÜK3", "Jut3"}}};
    for (int i = 0; i < 3; ++i) {
        const auto [kod, resz] = uzletkoto(m, uk[i][0], uk[i][1]);
        // Slot i fills positions 16 + 2i and 17 + 2i: the third agent, i = 2, goes to 20 and the
        // share to 21.
        at(16 + 2 * i, kod);
        at(17 + 2 * i, resz);
    }
    at(22, m.szoveg("Rendszám"));
    at(23, m.index("Tartam"));
    at(24, m.szoveg("Melléklet"));
    at(25, m.jelolo("SajátDíj"));
    at(26, m.datum("DíjszKezd"));
    at(27, m.szoveg("LízingAz"));
    at(28, m.szoveg("Alvázszám"));
    at(29, QString());
    at(30, m.datum("JutJog"));
    // For a loan this box holds an amount, which must not be read as a date: the date column gets
    // null and the amount goes to position 61. Position 47 is split in the same way with 62.
    at(31, hitel ? nullOf(QMetaType::QDate) : m.datum("Lejár"));
    at(32, m.szoveg("Önrész"));
    at(33, m.szoveg("ÖnrészFt"));
    // A negative index is stored as null here, while the other list fields pass their index on as
    // it stands.
    at(34, m.index("Finansz") < 0 ? nullOf(QMetaType::Int) : QVariant(m.index("Finansz")));
    at(35, m.szoveg("FileName"));
    at(36, m.datum("txtLizingFIkezd"));
    at(37, m.datum("txtLizingFIvege"));
    at(38, allapot);
    at(39, m.szoveg("txtNyugtaSzam"));
    at(40, m.szoveg("txtSorszam"));
    at(41, QString());
    at(42, m.szam("JutF1"));
    at(43, m.szam("JutF2"));
    at(44, m.szam("JutF3"));
    at(45, m.index("CmbÉvford"));
    at(46, m.szam("MABISZdij"));
    at(47, hitel ? nullOf(QMetaType::QDate) : m.datum("DijRendezveIg"));
    at(48, m.szam("AktualisFizUtemSzDij"));
    // Cut to ten characters here, so a longer text is shortened instead of being refused.
    at(49, m.szoveg("BMbesorolas").left(10));
    at(50, m.index("CmbJutTípus"));
    at(51, 0);
    at(52, m.jelolo("Chck"));
    const char* hitelMezok[] = {"CmbHitelCél",  "CmbKamatPer", "CmbKamatTípus", "CmbLTPTípus",
                                "CmbBiztTípus", "CmbValuta",   "CmbHitelValuta"};
    // The order of the names decides the column: the first goes to position 53, HITELCEL, and the
    // seventh, i = 6, to 59, HITEL_DEVF.
    for (int i = 0; i < 7; ++i) at(53 + i, m.index(hitelMezok[i]));
    // Passed on as the plain editor mode; szerzodesRogzitesTorzs turns it into the contract type.
    at(60, sz.betoltesMod);
    // a loan keeps its home-savings and life-insurance amounts in the expiry and settled-until boxes
    at(61, hitel ? QVariant(m.szam("Lejár")) : nullOf(QMetaType::Double));
    at(62, hitel ? QVariant(m.szam("DijRendezveIg")) : nullOf(QMetaType::Double));
    at(63, m.szoveg("txtKockVisHelye"));
    at(64, m.jelolo("ChkJutment"));
    at(65, m.szoveg("txtKarPerEv"));
    at(66, m.szam("txtUgyintezesiDij"));
    at(67, m.datum("AlairasDatum"));
    at(68, m.datum("LeadasDatum"));
    at(69, m.datum("txtEvfordulo"));
    at(70, m.datum("txtEBekuldes"));
    at(71, m.datum("txtPapirErkezett"));
    at(72, m.datum("txtFenykepErkezett"));
    at(73, m.jelolo("chkSMSjut"));
    return p;
}

// Needs a main connection in k.fo. An exception from here means that the commit was not reached;
// once it is done, the key is returned and later failures stand in figyelmeztetesek.
UjSzerzodesEredmeny ujSzerzodesRogzit(const UjSzerzodes& sz, const UjSzerzodesKornyezet& k) {
    db::Connection& c = *k.fo;
    const Mezok m(sz.rekord);
    const QString sorszam = m.szoveg("txtSorszam");
    // An unusable form number ends the recording before the database is read.
    if (const auto hiba = nyomtatvanySzamHiba(sorszam)) throw Error(*hiba);

    // Everything read before the transaction, so that its first statement writes.
    const QVariantList p = szerzodesRogzitesErtekek(sz, k.felhasznaloKod, k.ma, ujSzerzodesAllapot(c));
    const QString kotvenyszam = m.szoveg("Kötvényszám");
    const int modKod = m.index("ModozatC");
    const ModozatJutalek jutalek = modozatJutalek(c, modKod);
    JutalekSor js;
    // The commission row is prepared for modes that ask for one. Only the contract key is missing,
    // as it exists after the insert.
    if (jutalek.rogzitesker()) {
        js.modKod = modKod;
        js.kotvenyszam = kotvenyszam;
        js.evesDij = m.szam("ÉvesDíj");
        js.kulcs = jutalek.kulcs;
        const QVariant kezdet = m.datum("Kezdete");
        // A loan's expiry box holds an amount, so no date is read from it and the commission row
        // gets today's date as expiry. An empty start or expiry of other contracts is replaced by
        // today as well.
        const QVariant lejar = sz.betoltesMod == mod::Hitel ? QVariant() : m.datum("Lejár");
        js.kezdet = ures(kezdet) ? k.ma : kezdet.toDate();
        js.lejar = ures(lejar) ? k.ma : lejar.toDate();
        js.elsoUzletkoto = m.ertek("ÜK1");
        js.biztosito = m.index("BiztositoCB");
        js.ajanlatszam = m.szoveg("Ajánlatszám");
        js.felhasznalo = k.felhasznaloKod;
    }
    const QVariant nyilatkozat = m.ertek("cmbNyiltkozat");

    UjSzerzodesEredmeny e;
    {
        db::Transaction tx(c);
        // Lock, insert, check: with the lock held first, a second workstation using the same
        // number reaches its check after the first has finished and then sees the stored row.
        kotvenyszamZar(c, kotvenyszam);
        QVariantList args = p;
        e.kulcs = db::Procedures::call(c, QStringLiteral("SzerződésRögzítés"), args).at(0, 0).toInt();
        kotvenyszamEgyedi(c, kotvenyszam, e.kulcs);
        // Both an empty value and "-1" stand for no statement. The procedure finds the contract by
        // its policy number, so it has to follow the insert.
        if (!ures(nyilatkozat) && nyilatkozat.toString() != QLatin1String("-1"))
            db::Procedures::call(c, QStringLiteral("D_NyilatkozatRogz"),
                                 QVariantList{kotvenyszam, nyilatkozat, k.felhasznaloKod});
        if (jutalek.rogzitesker()) {
            js.szerzodes = e.kulcs;
            db::Procedures::call(c, QStringLiteral("JutalékRögzítés"), jutalekRogzitesErtekek(js));
        }
        // The procedure reads the proposal number back from the new row, which works because it
        // runs in the same transaction after the insert.
        if (legacy::isNumeric(m.szoveg("Ajánlatszám")))
            db::Procedures::call(c, QStringLiteral("d_nyomtvisszavet"), QVariantList{e.kulcs});
        if (sz.modTipus == 99) uzletkotoReszekIr(c, e.kulcs, sz.uzletkotok);
        // The attachments need the new key and are the last write before the commit, so a failure
        // there leaves the contract unstored too.
        MellekletekMent(c, e.kulcs, sz.mellekletek, true);
        tx.commit();
    }

    // After the commit: the outside calls, each on its own; a failure is reported and the next runs.
    auto lepes = [&](const std::function<void()>& munka) {
        // Catches whatever the step throws and keeps its description. The contract is already
        // stored, and an exception escaping here would cost the caller its key.
        try {
            munka();
        } catch (...) {
            e.figyelmeztetesek << describeFailure(std::current_exception());
        }
    };
    const KulsoSzolgaltatasok& s = k.szolgaltatasok;
    lepes([&] {
        // A service that is not set is passed over without a warning.
        if (s.tarifaStatusz)
            s.tarifaStatusz(c, tarifaAjanlatszam(sorszam), sorszam.left(2), m.jelolo("ChkJutment") == 1);
    });
    if (!sorszam.isEmpty()) lepes([&] { onlineAjanlatStatusz(k.masodik, k.harmadik, sorszam); });
    if (sorszam.left(2) == QLatin1String("k9"))
        lepes([&] {
            // The user name is looked up before the service is tested, so a missing BETOLT entry
            // gives a warning even when no posting service is set. The exception stays within this
            // step.
            const db::ResultSet rs =
                c.query(QStringLiteral("SELECT NEV FROM szotar WHERE %1 ORDER BY AZON LIMIT 1")
                            .arg(c.dialect().textEquals(QStringLiteral("KOD"))),
                        {QStringLiteral("BETOLT")});
            if (rs.recordCount() == 0)
                throw Error(QStringLiteral("A cég felhasználója nincs megadva (szótár: BETOLT)."));
            if (s.feladas) s.feladas(feladasParameterek(rs.at(0, 0).toString(), sorszam));
        });
    lepes([&] { e.eredmenyUzenet = eredmenyUzenet(c, e.kulcs); });
    // Runs for contracts recorded from a fax, and needs the key that the insert returned.
    if (sz.faxbolRogzites && s.faxIktatas) lepes([&] { s.faxIktatas(e.kulcs); });
    return e;
}

void registerContractStore() {
    using db::Procedures;
    // The names and argument counts must match the calls in ujSzerzodesRogzit and the positions
    // that the bodies read: 73 for the contract, 3 for the statement, 17 for the commission and 1
    // for the form.
    Procedures::define(QStringLiteral("SzerződésRögzítés"),
                       db::positionalParameters(kSzerzodesRogzitesPoziciok), szerzodesRogzitesTorzs);
    Procedures::define(QStringLiteral("D_NyilatkozatRogz"), db::positionalParameters(3),
                       nyilatkozatRogzTorzs);
    Procedures::define(QStringLiteral("JutalékRögzítés"), db::positionalParameters(17), jutalekRogzitesTorzs);
    Procedures::define(QStringLiteral("d_nyomtvisszavet"), db::positionalParameters(1), nyomtVisszavetTorzs);

    db::Schema::readsColumns(
        QStringLiteral("Modozat"),
        {QStringLiteral("ModKod"), QStringLiteral("MODJUTKPRI"), QStringLiteral("MODJALPRI")});
    // The stationery register (its own subsystem owns it): the number and state of a form.
    db::Schema::addProvisionalTable(
        {QStringLiteral("Nyomtatványok"),
         {QStringLiteral("NySzáma INTEGER"), QStringLiteral("NyÁllapot INTEGER")}});
}

}  // namespace kelvora::contracts
