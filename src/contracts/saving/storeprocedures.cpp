#include "contracts/saving/storeprocedures.h"

#include "common/rules/fieldtable.h"
#include "common/rules/legacy.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractstate.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QDate>
#include <QHash>

namespace kelvora::contracts {

namespace {

using F = StoreRead;

const StorePosition kPoziciok[] = {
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
static_assert(std::size(kPoziciok) == kSzerzodesRogzitesPoziciok);

bool ures(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}
QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
QString nev(const char* s) {
    return QString::fromUtf8(s);
}

// A position's value as its column keeps it.
QVariant oszlopErtek(const StorePosition& p, const QVariant& v) {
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
    QStringList oszlopok, jelek;
    QVariantList ertekek;
    for (const StorePosition& p : kPoziciok) {
        if (p.fajta == F::Nincs) continue;
        const QString oszlop = nev(p.oszlop);
        QVariant v = oszlopErtek(p, args.value(p.pozicio - 1));
        if (p.pozicio == 60) v = (!v.isNull() && v.toInt() == mod::Hitel) ? 3 : 1;
        if (p.fajta == F::Szoveg && !v.isNull()) {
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
        conn.scalar(QStringLiteral("SELECT MAX(\"Szerződéssorszám\") FROM szerzek WHERE %1")
                        .arg(conn.dialect().textEquals(QStringLiteral("KTVSZAM"))),
                    {args.value(0).toString()});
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
    if (!szam) return {};
    conn.execute(QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 3 WHERE \"NySzáma\" = ? AND "
                                "\"NyÁllapot\" = 2"),
                 {qlonglong(*szam)});
    return {};
}

}  // namespace

const QVector<StorePosition>& szerzodesRogzitesPoziciok() {
    static const QVector<StorePosition> v(std::begin(kPoziciok), std::end(kPoziciok));
    return v;
}

void registerContractStore() {
    using db::Procedures;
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
         {QStringLiteral("NySzáma BIGINT"), QStringLiteral("NyÁllapot INTEGER")}});
}

}  // namespace kelvora::contracts
