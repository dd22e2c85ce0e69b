#include "contracts/saving/storeprocedures.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/fieldtable.h"
#include "common/rules/legacy.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractstate.h"
#include "contracts/core/contractstorage.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QDate>

namespace kelvora::contracts {

namespace {

using F = StoreRead;

// How a szerzek column keeps a value of the kind the field table names.
StoreRead fajta(Conversion c) {
    switch (c) {
        case Conversion::None:
            return F::Nincs;
        case Conversion::Text:
        case Conversion::TextOrNull:
            return F::Szoveg;
        case Conversion::Number:
        case Conversion::AmountComma:
        case Conversion::AmountPoint:
            return F::Szam;
        case Conversion::Date:
        case Conversion::DateTime:
            return F::Datum;
        default:
            return F::Egesz;
    }
}

// The positions in order: each field's column, or the column of the position the code fills.
QVector<StorePosition> poziciokEpit() {
    QVector<StorePosition> v;
    for (int p = 1; p <= storePositionCount(); ++p) {
        if (const CodePosition* k = storeCodePosition(p))
            v.append({p, k->column, fajta(k->kept)});
        else if (const FieldSpec* f = fieldAtStorePosition(p))
            v.append({p, f->column, fajta(f->conversion)});
        else
            v.append({p, "", F::Nincs});
    }
    return v;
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
            if (isEmptyTextValue(v)) return nullOf(QMetaType::QDate);
            if (v.typeId() == QMetaType::QDate) return v;
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
            if (const auto d = legacy::parseDate(v.toString(), legacy::DateForms::AllowCompact)) return *d;
            throw Error(QStringLiteral("Nem jó dátumot adott meg"));
        case F::Szam:
            if (isEmptyTextValue(v)) return nullOf(QMetaType::Double);
            return legacy::toDouble(v);
        case F::Egesz:
            if (isEmptyTextValue(v)) return nullOf(QMetaType::Int);
            return legacy::toInt32(legacy::toDouble(v));
        case F::Szoveg:
            if (!v.isValid() || v.isNull()) return nullOf(QMetaType::QString);
            return v.toString();
        case F::Nincs:
            break;
    }
    return {};
}

// SzerződésRögzítés: the new szerzek row from its positions, each to the column the contract
// opening reads it from. The recording date and user land in ROGZDAT and ROGZUI, the state in
// Állapot; the editor mode (60) makes a loan contract (SZERZEK_TIPUS 3) or an insurance contract
// (1), and a loan's two amounts (61, 62) land where the opening shows them. Positions 29, 41 and 51
// carry fixed values and are not kept. Returns the new key.
db::ResultSet szerzodesRogzitesTorzs(db::Connection& conn, QVariantList& args) {
    QStringList oszlopok, jelek;
    QVariantList ertekek;
    for (const StorePosition& p : szerzodesRogzitesPoziciok()) {
        if (p.fajta == F::Nincs) continue;
        const QString oszlop = nev(p.oszlop);
        QVariant v = oszlopErtek(p, args.value(p.pozicio - 1));
        if (oszlop == QLatin1String("SZERZEK_TIPUS")) v = (!v.isNull() && v.toInt() == mod::Hitel) ? 3 : 1;
        if (p.fajta == F::Szoveg && !v.isNull()) {
            const int hossz = db::Schema::columnLength(QStringLiteral("szerzek"), oszlop);
            if (hossz > 0 && v.toString().size() > hossz) {
                const FieldSpec* f = fieldAtStorePosition(p.pozicio);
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
// policy number (the newest one), in d_szerznyilatkozat; the contract is found by the statement
// that writes the row.
db::ResultSet nyilatkozatRogzTorzs(db::Connection& conn, QVariantList& args) {
    const int irt = conn.execute(
        QStringLiteral(
            "INSERT INTO d_szerznyilatkozat (szerzid, allapot) SELECT m.k, CAST(? AS INTEGER) FROM "
            "(SELECT MAX(\"Szerződéssorszám\") AS k FROM szerzek WHERE %1) m WHERE m.k IS NOT NULL")
            .arg(conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM")})),
        {legacy::toInt32(legacy::toDouble(args.value(1))), args.value(0).toString()});
    if (irt == 0)
        throw Error(QStringLiteral("Nincs ilyen kötvényszámú szerződés: %1").arg(args.value(0).toString()));
    return {};
}

// JutalékRögzítés: the commission row a mode computed at recording gets, as a received-commission
// row through D_JutPrinc_insert: positions 1-7 as they come, recorded today, then 8-17 in order
// (first agent, paid 0, paid on null, insurer, life code null, commission type 1, base, proposal
// number, user, contract key).
db::ResultSet jutalekRogzitesTorzs(db::Connection& conn, QVariantList& args) {
    QVariantList p = args.mid(0, 7);
    p << clock::today();
    p << args.mid(7, 10);
    for (int i = 0; i < 5; ++i) p << QVariant();
    db::Procedures::call(conn, QStringLiteral("D_JutPrinc_insert"), p);
    return {};
}

// d_nyomtvisszavet(contract key): the proposal form the contract was written on counts as filled in:
// the form with the contract's proposal number, of a type of the contract's main insurer for its
// main mode, received or issued (state 1 or 2), gets state 6. Forms of other insurers or kinds, and
// forms in any other state, keep theirs.
db::ResultSet nyomtVisszavetTorzs(db::Connection& conn, QVariantList& args) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT S.AJSZAM, B.\"Főbiztosító\", M.MODTIP FROM szerzek S LEFT JOIN Biztosit B ON "
                       "B.BiztKod = S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT WHERE "
                       "S.\"Szerződéssorszám\" = ?"),
        {args.value(0)});
    if (rs.recordCount() == 0) return {};
    const auto szam = legacy::leadingDigits(rs.at(0, 0).toString());
    if (!szam || rs.at(0, 1).isNull() || rs.at(0, 2).isNull()) return {};
    conn.execute(
        QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 6 WHERE \"NySzáma\" = ? AND "
                       "NyBiztosit = ? AND \"NyÁllapot\" IN (1, 2) AND NyModozat IN (SELECT \"AjKód\" FROM "
                       "\"Nyomtatványtipusok\" WHERE AjBiztosit = ? AND AjTipus = ?)"),
        {*szam, rs.at(0, 1).toString(), rs.at(0, 1).toString(), rs.at(0, 2).toInt()});
    return {};
}

}  // namespace

const QVector<StorePosition>& szerzodesRogzitesPoziciok() {
    static const QVector<StorePosition> v = poziciokEpit();
    return v;
}

void registerContractStore() {
    using db::Procedures;
    Procedures::define(QStringLiteral("SzerződésRögzítés"), db::positionalParameters(storePositionCount()),
                       szerzodesRogzitesTorzs);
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
         {QStringLiteral("NyBiztosit VARCHAR(20)"), QStringLiteral("NySzáma BIGINT"),
          QStringLiteral("NyÁllapot SMALLINT"), QStringLiteral("NyModozat INTEGER")}});
}

}  // namespace kelvora::contracts
