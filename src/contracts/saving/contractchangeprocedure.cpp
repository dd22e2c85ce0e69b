#include "contracts/saving/contractchangeprocedure.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "contracts/core/contractstorage.h"
#include "contracts/saving/contractarchive.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"

namespace kelvora::contracts {

namespace {

using O = ChangeRead;
using T = ChangeStorage;

// How the change reads a field from the editor, by the kind the field table names. The required
// dates (the start, the modification date) go as typed; the code reads the insured, the payment
// rhythm, the agents with their shares, the financier and the two dates a loan uses for amounts.
O olvasas(const FieldSpec& f) {
    const QString k = fieldKey(f);
    for (const char* m : {"Kezdete", "TxtModDat"})
        if (k == QString::fromUtf8(m)) return O::Szoveg;
    for (const char* m :
         {"Biztosított", "ÜK1", "Jut1", "ÜK2", "Jut2", "ÜK3", "Jut3", "Lejár", "Finansz", "DijRendezveIg"})
        if (k == QString::fromUtf8(m)) return O::Egyedi;
    switch (f.conversion) {
        case Conversion::Date:
        case Conversion::DateTime:
        case Conversion::TextOrNull:
            return O::SzovegVagyNull;
        case Conversion::Number:
        case Conversion::AmountComma:
        case Conversion::AmountPoint:
            return O::Szam;
        case Conversion::Check:
            return O::Jelolo;
        case Conversion::ComboPosition:
            return O::Index;
        case Conversion::ComboCode:
            return O::ItemData;
        case Conversion::ComboBound:
            return f.kind == FieldKind::Picker ? O::Ertek : O::ItemData;
        case Conversion::PaymentsPerYear:
            return O::Egyedi;
        default:
            return O::Szoveg;
    }
}

// How the procedure keeps a value of that kind in its column: a coded list's "none" (-1) as null.
T tarolas(Conversion c, FieldKind kind = FieldKind::Text) {
    switch (c) {
        case Conversion::None:
            return T::Nincs;
        case Conversion::Text:
        case Conversion::TextOrNull:
            return T::Szoveg;
        case Conversion::Date:
        case Conversion::DateTime:
            return T::Datum;
        case Conversion::Number:
        case Conversion::AmountComma:
        case Conversion::AmountPoint:
            return T::Szam;
        case Conversion::ComboPosition:
        case Conversion::ComboCode:
            return T::Kod;
        case Conversion::ComboBound:
            return kind == FieldKind::Picker ? T::Egesz : T::Kod;
        default:
            return T::Egesz;
    }
}

// How the change reads a position the code fills.
O kodOlvasas(int pozicio) {
    switch (pozicio) {
        case 1:
            return O::Datum;
        case 2:
        case 64:
            return O::Munkamenet;
        case 4:
        case 38:
            return O::Ertek;
        case 65:
        case 66:
            return O::Egyedi;
        default:
            return O::Allando;
    }
}

// The positions in order: each field of the table at its change position, and the code's.
QVector<ChangePosition> poziciokEpit() {
    QVector<ChangePosition> v;
    for (int p = 1; p <= changePositionCount(); ++p) {
        if (const CodePosition* k = changeCodePosition(p))
            v.append({p, QString::fromUtf8(k->field), kodOlvasas(p), QString::fromUtf8(k->column),
                      tarolas(k->kept)});
        else if (const FieldSpec* f = fieldAtChangePosition(p))
            v.append({p, fieldKey(*f), olvasas(*f), QString::fromUtf8(f->column),
                      tarolas(f->conversion, f->kind)});
        else
            v.append({p, QString(), O::Allando, QString(), T::Nincs});
    }
    return v;
}

// A picker's value is missing: null, or an empty text.
double szam(const QString& s) {
    return legacy::valDecimalComma(s);
}

QVariant szovegVagyNull(const QString& s) {
    return s.isEmpty() ? nullErtek() : QVariant(s);
}

// The agent of slot `hely` (1-3) ("ÜK1".."ÜK3") or its binding share ("Jut1".."Jut3").
QVariant uzletkotoErtek(const QString& mezo, const ContractRecord& r, const ChangeContext& k) {
    if (uzletkotokRacsban(k.modozatTipus)) return nincsErtek();
    const int hely = mezo.right(1).toInt();
    const bool reszPozicio = mezo.startsWith(QLatin1String("Jut"));
    const QVariant uk = r.ertek(QStringLiteral("ÜK%1").arg(hely));
    const double kod = isEmptyTextValue(uk) ? 0 : szam(uk.toString());
    // the first agent is absent at 0, the others when their value is empty
    const bool hianyzik = hely == 1 ? kod == 0 : isEmptyTextValue(uk);
    if (hianyzik) return nullErtek();
    if (!reszPozicio) return kod;
    return szam(r.szoveg(QStringLiteral("Jut%1").arg(hely)));
}

}  // namespace

int modositasPoziciokSzama() {
    return changePositionCount();
}

QString modositasEljarasNev() {
    return QStringLiteral("SzerződésMódosítás");
}

QString modositasErvenyesOszlop() {
    return QStringLiteral("ChangeValidFrom");
}

const QVector<ChangePosition>& modositasPoziciok() {
    static const QVector<ChangePosition> t = poziciokEpit();
    return t;
}

const ChangePosition& modositasPozicio(int pozicio) {
    return modositasPoziciok().at(pozicio - 1);
}

QVariant nincsErtek() {
    return QVariant();
}

QVariant nullErtek() {
    return QVariant(QMetaType::fromType<QString>());
}

QVariant modositasErtek(int pozicio, const ContractRecord& r, const ChangeContext& k) {
    const ChangePosition& p = modositasPozicio(pozicio);
    const QString& m = p.mezo;
    switch (p.olvasas) {
        case O::Datum:
            return k.ma;
        case O::Munkamenet:
            return pozicio == 2 ? k.felhasznaloKod : QVariant(qint16(k.munkaMod));
        case O::Szoveg:
            return r.szoveg(m);
        case O::SzovegVagyNull:
            return szovegVagyNull(r.szoveg(m));
        case O::Szam:
            return szam(r.szoveg(m));
        case O::ItemData:
            return qint32(r.index(m));
        case O::Index:
            return qint16(r.index(m));
        case O::Jelolo:
            return qint16(r.index(m) == 1 ? 1 : 0);
        case O::Ertek:
            return r.ertek(m);
        case O::Allando:
            return pozicio == 55 ? QVariant(qint16(0)) : QVariant(QString());
        case O::Egyedi:
            break;
    }
    // the loan amounts the code fills: a loan's home-savings amount, and the settled-until text of
    // an archived version shown or the life-insurance amount of a loan contract, which the
    // procedure would otherwise never receive
    if (pozicio == 65) return szam(r.szoveg(m));
    if (pozicio == 66) return k.munkaMod == 12 || k.munkaMod == 3 ? QVariant(r.szoveg(m)) : nullErtek();
    if (m == QStringLiteral("Biztosított")) {
        const QVariant v = r.ertek(m);
        return isEmptyTextValue(v) ? nullErtek() : v;
    }
    if (m == QLatin1String("cmbFizUtem")) {
        static const int utem[] = {12, 4, 2, 1};
        const int i = r.index(m);
        return i >= 0 && i <= 3 ? QVariant(qint16(utem[i])) : nincsErtek();
    }
    if (m.startsWith(QStringLiteral("ÜK")) || m.startsWith(QLatin1String("Jut")))
        return uzletkotoErtek(m, r, k);
    if (m == QStringLiteral("Lejár") || m == QLatin1String("DijRendezveIg"))
        return k.munkaMod == 3 ? nullErtek() : szovegVagyNull(r.szoveg(m));
    if (m == QLatin1String("Finansz")) {
        const int i = r.index(m);
        return i == -1 ? nullErtek() : QVariant(qint32(i));
    }
    return nincsErtek();
}

QVariantList modositasParameterek(const ContractRecord& r, const ChangeContext& k, int n) {
    const int sajat = modositasPoziciokSzama();
    if (n < 0) n = sajat;
    QVariantList out;
    out.reserve(n);
    for (int p = 1; p <= n; ++p) out.append(p <= sajat ? modositasErtek(p, r, k) : nincsErtek());
    return out;
}

namespace {

QVariant tipusosNull(T t) {
    switch (t) {
        case T::Datum:
            return QVariant(QMetaType::fromType<QDate>());
        case T::Szam:
            return QVariant(QMetaType::fromType<double>());
        case T::Egesz:
        case T::Kod:
            return QVariant(QMetaType::fromType<int>());
        default:
            return QVariant(QMetaType::fromType<QString>());
    }
}

// The value of a position as its column stores it.
QVariant tarolt(const ChangePosition& p, const QVariant& v) {
    if (v.isNull()) return tipusosNull(p.tarolas);
    switch (p.tarolas) {
        case T::Szoveg: {
            // a text longer than its column stops the save alike on both backends
            const QString s = v.toString();
            const int hossz = db::Schema::columnLength(QStringLiteral("szerzek"), p.oszlop);
            if (hossz > 0 && s.size() > hossz) {
                const FieldSpec* f = fieldSpec(p.mezo);
                throw db::DbError(f ? tooLongFieldText(*f, hossz)
                                    : QStringLiteral("A(z) „%1” mező legfeljebb %2 karakter hosszú lehet.")
                                          .arg(p.oszlop)
                                          .arg(hossz));
            }
            return s;
        }
        case T::Datum: {
            if (v.typeId() == QMetaType::QDate) return v;
            const QString s = v.toString();
            if (s.trimmed().isEmpty()) return tipusosNull(p.tarolas);
            const auto d = legacy::parseDate(s, legacy::DateForms::AllowCompact);
            if (!d) throw db::DbError(QStringLiteral("Nem jó dátumot adott meg: %1").arg(s));
            return *d;
        }
        case T::Szam:
            return v.typeId() == QMetaType::Double ? v : QVariant(szam(v.toString()));
        case T::Egesz: {
            if (v.toString().trimmed().isEmpty()) return tipusosNull(p.tarolas);
            return legacy::toInt32(szam(v.toString()));
        }
        case T::Kod: {
            const int i = legacy::toInt32(szam(v.toString()));
            return i == -1 ? tipusosNull(p.tarolas) : QVariant(i);
        }
        case T::Nincs:
            break;
    }
    return v;
}

QString q(const QString& nev) {
    return db::Schema::quoteIdent(nev);
}

// SzerződésMódosítás: keeps the stored row as an archived version (valid from the modification
// date of the change that made it), then writes every position that carries a value into its
// column; a position with no value keeps the stored one. A loan contract keeps its home-savings
// and life-insurance amounts where the expiry and settled-until dates of other contracts go. The
// state stays 1 or 5 (handed over): never anything else.
db::ResultSet modositasTorzs(db::Connection& c, QVariantList& a) {
    auto p = [&](int i) { return a.value(i - 1); };
    const QVariant kulcs = p(4);
    if (isEmptyTextValue(kulcs)) throw db::DbError(QStringLiteral("Szerződés nincs kiválasztva!"));
    db::Transaction t(c);
    // the copy of the row as it stands tells its kind too (no copy: no such contract)
    const std::optional<QVariant> tipus = archiveContractGiving(
        c, kulcs, QStringLiteral("COALESCE(%1, ROGZDAT, KEZDET, ?)").arg(modositasErvenyesOszlop()),
        {clock::today()}, QStringLiteral("SZERZEK_TIPUS"));
    if (!tipus) throw db::DbError(QStringLiteral("A szerződés nem található: %1").arg(kulcs.toString()));
    const bool hitel = p(64).toInt() == 3 || (!tipus->isNull() && tipus->toInt() == 3);

    QStringList set;
    QVariantList ertekek;
    for (const ChangePosition& m : modositasPoziciok()) {
        if (m.tarolas == T::Nincs || m.pozicio > a.size()) continue;
        const QVariant v = p(m.pozicio);
        if (isEmptyValue(v)) continue;
        // a loan's amounts take the places of the expiry and settled-until dates
        const bool datum = m.oszlop == QStringLiteral("Lejár") || m.oszlop == QLatin1String("DijRendezveIg");
        const bool osszeg =
            m.oszlop == QLatin1String("HITEL_LTP_OSSZEG") || m.oszlop == QLatin1String("HITEL_ELET_OSSZEG");
        if ((hitel && datum) || (!hitel && osszeg)) continue;
        set << q(m.oszlop) + QStringLiteral(" = ?");
        ertekek << tarolt(m, v);
    }
    const QString allapot = q(QStringLiteral("Állapot"));
    set << QStringLiteral("%1 = CASE WHEN %1 = 5 THEN 5 ELSE 1 END").arg(allapot);
    ertekek << kulcs;
    // the row's version moves on: an editor that opened the contract before is refused
    c.execute(
        QStringLiteral("UPDATE szerzek SET %1, %2 WHERE %3 = ?")
            .arg(set.join(QStringLiteral(", ")), db::rowVersionBump(), q(QStringLiteral("Szerződéssorszám"))),
        ertekek);
    t.commit();
    return {};
}

}  // namespace

QStringList modositasMezoOszlopok() {
    static const QStringList oszlopok = [] {
        QStringList o;
        for (const ChangePosition& m : modositasPoziciok()) {
            if (m.tarolas == T::Nincs || m.oszlop.isEmpty()) continue;
            if (m.olvasas == O::Datum || m.olvasas == O::Munkamenet || m.olvasas == O::Allando) continue;
            if (!o.contains(m.oszlop, Qt::CaseInsensitive)) o << m.oszlop;
        }
        return o;
    }();
    return oszlopok;
}

void registerContractChangeSchema() {
    db::Schema::addTable({QStringLiteral("szerzek"), {modositasErvenyesOszlop() + QStringLiteral(" DATE")}});
    // The contracts of the fleets (the fleet subsystem owns them): the change save asks whether a
    // contract belongs to one.
    db::Schema::addProvisionalTable({QStringLiteral("d_flotta_szerz"), {QStringLiteral("szerz INTEGER")}});
    db::Schema::addIndex({QStringLiteral("ix_d_flotta_szerz_szerz"),
                          QStringLiteral("d_flotta_szerz"),
                          {QStringLiteral("szerz")}});
}

void registerContractChangeProcedure() {
    db::Procedures::define(modositasEljarasNev(), db::positionalParameters(modositasPoziciokSzama()),
                           modositasTorzs);
}

}  // namespace kelvora::contracts
