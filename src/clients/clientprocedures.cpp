#include "clients/clientprocedures.h"

#include "clients/clientfields.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/fieldtable.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"

#include <QDate>
#include <QDateTime>
#include <QVector>
#include <algorithm>

namespace kelvora::clients {

namespace {

// How a position's value is stored in its column.
enum class Fajta {
    Szoveg,     // text as passed (an empty text stays empty)
    Egesz,      // whole number; null or an empty text: null
    Kod,        // whole-number code; a negative code ("none chosen") is stored as null
    Valos,      // number
    Datum,      // date; null or an empty text: null
    IdoBelyeg,  // date and time
    Jelzo,      // 0 / 1
};

struct Oszlop {
    int pozicio;
    const char* nev;
    Fajta fajta;
};

// How a field of the editor's table is stored by its conversion.
Fajta fajtaKonverziobol(Conversion c) {
    switch (c) {
        case Conversion::WholeNumber:
        case Conversion::ComboBound:
            return Fajta::Egesz;
        case Conversion::ComboPosition:
        case Conversion::ComboCode:
            return Fajta::Kod;
        case Conversion::Number:
        case Conversion::AmountComma:
        case Conversion::AmountPoint:
            return Fajta::Valos;
        case Conversion::Date:
            return Fajta::Datum;
        case Conversion::DateTime:
            return Fajta::IdoBelyeg;
        case Conversion::Check:
            return Fajta::Jelzo;
        default:
            return Fajta::Szoveg;
    }
}

// UgyfelRogzites: the fields of the editor's table at their positions, and the positions the
// save's own code fills. Position 19 (the day of recording) and the deletion flag are stamped by
// the server; positions 20, 22 to 25 and 32 carry fixed values that no column takes, and
// position 29 repeats the occupation of position 11.
const QVector<Oszlop>& rogzitesOszlopok() {
    static const QVector<Oszlop> o = [] {
        QVector<Oszlop> m = {
            {1, "UGKOD", Fajta::Egesz},           {8, "UGUZKOT", Fajta::Egesz},
            {18, "UGROGZIT", Fajta::Egesz},       {49, "UgUzkotResz1", Fajta::Valos},
            {50, "UGUZKOT2", Fajta::Egesz},       {51, "UgUzkotResz2", Fajta::Valos},
            {52, "UGUZKOT3", Fajta::Egesz},       {53, "UgUzkotResz3", Fajta::Valos},
            {54, "Email", Fajta::Szoveg},         {58, "UgJutFentResz1", Fajta::Valos},
            {59, "UgJutFentResz2", Fajta::Valos}, {60, "UgJutFentResz3", Fajta::Valos},
            {68, "ugkamara", Fajta::Szoveg},
        };
        for (const FieldSpec& f : ugyfelMezok())
            if (f.storePosition > 0 && *f.column)
                m.append({f.storePosition, f.column, fajtaKonverziobol(f.conversion)});
        std::sort(m.begin(), m.end(), [](const Oszlop& a, const Oszlop& b) { return a.pozicio < b.pozicio; });
        return m;
    }();
    return o;
}

// UgyfelModosit: the same order with the mandate's end date at position 49, so that the new
// client's positions 49 to 69 are 50 to 70 here; position 18 is the modifier, and the day of the
// change (position 19) is stamped by the server.
const QVector<Oszlop>& modositasOszlopok() {
    static const QVector<Oszlop> o = [] {
        QVector<Oszlop> m;
        for (const Oszlop& c : rogzitesOszlopok()) {
            if (c.pozicio == 1) continue;  // the key identifies the row
            if (c.pozicio == 18) {
                m.append({18, "UGUTMOD", Fajta::Egesz});
                continue;
            }
            m.append({c.pozicio < 49 ? c.pozicio : c.pozicio + 1, c.nev, c.fajta});
        }
        m.append({49, "MegbízásiMegszűnt", Fajta::Datum});
        return m;
    }();
    return o;
}

QString nevSzoveg(const char* nev) {
    return QString::fromUtf8(nev);
}

[[noreturn]] void hibasErtek(const QString& eljaras, int pozicio, const QVariant& v) {
    throw db::DbError(QStringLiteral("A(z) %1 eljárás @P%2 paraméterének értéke nem megfelelő: %3")
                          .arg(eljaras)
                          .arg(pozicio)
                          .arg(v.toString()));
}

QVariant atalakit(const QString& eljaras, const Oszlop& c, const QVariant& v) {
    switch (c.fajta) {
        case Fajta::Szoveg:
            if (!v.isValid() || v.isNull()) return QVariant(QMetaType(QMetaType::QString));
            return v.toString();
        case Fajta::Egesz:
        case Fajta::Kod: {
            if (isBlankStringValue(v)) return QVariant(QMetaType(QMetaType::Int));
            try {
                const qint32 n = legacy::toInt32(v);
                if (c.fajta == Fajta::Kod && n < 0) return QVariant(QMetaType(QMetaType::Int));
                return n;
            } catch (const legacy::RuntimeError&) {
                hibasErtek(eljaras, c.pozicio, v);
            }
        }
        case Fajta::Valos:
            if (isBlankStringValue(v)) return QVariant(QMetaType(QMetaType::Double));
            try {
                return legacy::toDouble(v);
            } catch (const legacy::RuntimeError&) {
                hibasErtek(eljaras, c.pozicio, v);
            }
        case Fajta::Datum:
            if (isBlankStringValue(v)) return QVariant(QMetaType(QMetaType::QDate));
            if (v.typeId() == QMetaType::QDate) return v;
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
            if (const auto d = legacy::parseDate(v.toString())) return *d;
            hibasErtek(eljaras, c.pozicio, v);
        case Fajta::IdoBelyeg:
            if (isBlankStringValue(v)) return QVariant(QMetaType(QMetaType::QDateTime));
            if (v.typeId() == QMetaType::QDateTime) return v;
            if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
            if (const auto d = legacy::parseDateTime(v.toString())) return *d;
            hibasErtek(eljaras, c.pozicio, v);
        case Fajta::Jelzo:
            if (isBlankStringValue(v)) return QVariant(QMetaType(QMetaType::Int));
            try {
                return legacy::toDouble(v) != 0 ? 1 : 0;
            } catch (const legacy::RuntimeError&) {
                hibasErtek(eljaras, c.pozicio, v);
            }
    }
    return {};
}

QString oszlopNev(const QVector<Oszlop>& oszlopok, int pozicio) {
    for (const Oszlop& c : oszlopok)
        if (c.pozicio == pozicio) return nevSzoveg(c.nev);
    return {};
}

db::ResultSet ugyfelRogzites(db::Connection& conn, QVariantList& args) {
    const QString eljaras = QStringLiteral("UgyfelRogzites");
    QStringList nevek, helyek;
    QVariantList ertekek;
    for (const Oszlop& c : rogzitesOszlopok()) {
        nevek << db::Schema::quoteIdent(nevSzoveg(c.nev));
        helyek << QStringLiteral("?");
        ertekek << atalakit(eljaras, c, args.value(c.pozicio - 1));
    }
    if (ertekek.first().isNull()) throw db::DbError(QStringLiteral("Az új ügyfél kódja hiányzik."));
    nevek << QStringLiteral("torolt") << QStringLiteral("UGROGZDAT");
    helyek << QStringLiteral("0") << conn.dialect().today();
    conn.execute(QStringLiteral("INSERT INTO Ugyfel (%1) VALUES (%2)")
                     .arg(nevek.join(QStringLiteral(", ")), helyek.join(QStringLiteral(", "))),
                 ertekek);
    return {};
}

db::ResultSet ugyfelModosit(db::Connection& conn, QVariantList& args) {
    const QString eljaras = QStringLiteral("UgyfelModosit");
    const Oszlop kulcs{1, "UGKOD", Fajta::Egesz};
    const QVariant kod = atalakit(eljaras, kulcs, args.value(0));
    if (kod.isNull()) throw db::DbError(QStringLiteral("A módosítandó ügyfél kódja hiányzik."));
    QStringList beallitasok;
    QVariantList ertekek;
    for (const Oszlop& c : modositasOszlopok()) {
        beallitasok << db::Schema::quoteIdent(nevSzoveg(c.nev)) + QStringLiteral(" = ?");
        ertekek << atalakit(eljaras, c, args.value(c.pozicio - 1));
    }
    beallitasok << QStringLiteral("UGUTMODDAT = ") + conn.dialect().today();
    ertekek << kod;
    // the row's version moves on: an editor that loaded the client before is refused
    db::claimOne(conn,
                 QStringLiteral("UPDATE Ugyfel SET %1, %2 WHERE UGKOD = ?")
                     .arg(beallitasok.join(QStringLiteral(", ")), db::rowVersionBump()),
                 ertekek,
                 QStringLiteral("Nincs ilyen ügyfél az adatbázisban (kódja: %1).").arg(kod.toString()));
    return {};
}

// One agent of a client with its share. The third position, when 1, keeps the rule of one row
// per agent: a row the client already has for that agent gets the new share instead of a twin.
db::ResultSet ugyfelUzkotRogzit(db::Connection& conn, QVariantList& args) {
    const QString eljaras = QStringLiteral("D_UgyfelUzkotRogzit");
    const QVariant ugyfel = atalakit(eljaras, {1, "UgyfelID", Fajta::Egesz}, args.value(0));
    const QVariant uzkot = atalakit(eljaras, {2, "UkKod", Fajta::Egesz}, args.value(1));
    const QVariant egyedi = atalakit(eljaras, {3, "", Fajta::Egesz}, args.value(2));
    const QVariant resz = atalakit(eljaras, {4, "UzkotResz", Fajta::Valos}, args.value(3));
    if (ugyfel.isNull()) throw db::DbError(QStringLiteral("Az ügyfél kódja hiányzik."));
    if (uzkot.isNull()) throw db::DbError(QStringLiteral("Az üzletkötő kódja hiányzik."));
    if (egyedi.toInt() == 1 &&
        conn.execute(
            QStringLiteral("UPDATE D_UgyfelUzkot SET UzkotResz = ? WHERE UgyfelID = ? AND UkKod = ?"),
            {resz, ugyfel, uzkot}) > 0)
        return {};
    conn.execute(QStringLiteral("INSERT INTO D_UgyfelUzkot (UgyfelID, UkKod, UzkotResz) VALUES (?, ?, ?)"),
                 {ugyfel, uzkot, resz});
    return {};
}

}  // namespace

int ugyfelRogzitesParameterSzam() {
    static const int n = [] {
        int m = 0;
        for (const Oszlop& c : rogzitesOszlopok()) m = std::max(m, c.pozicio);
        for (int p : ugyfelKodbolToltottPoziciok()) m = std::max(m, p);
        return m;
    }();
    return n;
}

int ugyfelModositParameterSzam() {
    return modositasPozicio(ugyfelRogzitesParameterSzam());
}

QString ugyfelRogzitesOszlop(int position) {
    return oszlopNev(rogzitesOszlopok(), position);
}

QString ugyfelModositOszlop(int position) {
    if (position == 1) return QStringLiteral("UGKOD");
    return oszlopNev(modositasOszlopok(), position);
}

QStringList ugyfelModositMezoOszlopok() {
    static const QStringList oszlopok = [] {
        QStringList o;
        for (const Oszlop& c : modositasOszlopok())
            if (c.pozicio != 18) o << nevSzoveg(c.nev);  // 18: the modifier
        return o;
    }();
    return oszlopok;
}

void registerClientProcedures() {
    db::Procedures::define(QStringLiteral("UgyfelRogzites"),
                           db::positionalParameters(ugyfelRogzitesParameterSzam()), ugyfelRogzites);
    db::Procedures::define(QStringLiteral("UgyfelModosit"),
                           db::positionalParameters(ugyfelModositParameterSzam()), ugyfelModosit);
    db::Procedures::define(QStringLiteral("D_UgyfelUzkotRogzit"), db::positionalParameters(4),
                           ugyfelUzkotRogzit);
}

}  // namespace kelvora::clients
