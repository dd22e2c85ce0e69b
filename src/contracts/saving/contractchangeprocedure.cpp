#include "contracts/saving/contractchangeprocedure.h"

#include "common/rules/legacy.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractlayout.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QHash>
#include <QMutex>

namespace kelvora::contracts {

namespace {

using O = ChangeRead;
using T = ChangeStorage;

QVector<ChangePosition> poziciokEpit() {
    struct Sor {
        int p;
        const char* mezo;
        O olvasas;
        const char* oszlop;
        T tarolas;
    };
    static const Sor sorok[] = {
        {1, "", O::Datum, "UtModDat", T::Datum},
        {2, "", O::Munkamenet, "UTMODUI", T::Egesz},
        {3, "ModozatC", O::ItemData, "modozat", T::Kod},
        {4, "Keresendő", O::Ertek, "", T::Nincs},
        {5, "Ajánlatszám", O::Szoveg, "AJSZAM", T::Szoveg},
        {6, "EDCsekk", O::Szoveg, "EDCsekk", T::Szoveg},
        {7, "Kezdete", O::Szoveg, "KEZDET", T::Datum},
        {8, "ÉvesDíj", O::Szam, "EDIJ", T::Szam},
        {9, "BefDíj", O::Szam, "BEFDIJ", T::Szam},
        {10, "BiztositoCB", O::ItemData, "biztosit", T::Kod},
        {11, "BiztÖsszeg", O::Szam, "BOSSZEG", T::Szam},
        {12, "Szerződő", O::Ertek, "SZERZODO", T::Egesz},
        {13, "Biztosított", O::Egyedi, "BIZTOTT", T::Egesz},
        {14, "cmbFizMod", O::Index, "FIZMOD", T::Kod},
        {15, "cmbFizUtem", O::Egyedi, "FIZUTEM", T::Egesz},
        {16, "ÜK1", O::Egyedi, "UZKOTO1", T::Egesz},
        {17, "Jut1", O::Egyedi, "JUTSZAZ1", T::Szam},
        {18, "ÜK2", O::Egyedi, "UZKOTO2", T::Egesz},
        {19, "Jut2", O::Egyedi, "JUTSZAZ2", T::Szam},
        {20, "ÜK3", O::Egyedi, "UZKOTO3", T::Egesz},
        {21, "Jut3", O::Egyedi, "JUTSZAZ3", T::Szam},
        {22, "Rendszám", O::Szoveg, "RENDSZAM", T::Szoveg},
        {23, "Tartam", O::ItemData, "TARTAM", T::Kod},
        {24, "Melléklet", O::Szoveg, "MELLEKLET", T::Szoveg},
        {25, "SajátDíj", O::Jelolo, "Díjatszedjük", T::Egesz},
        {26, "DíjszKezd", O::SzovegVagyNull, "Díjfizetéskezdete", T::Datum},
        {27, "LízingAz", O::Szoveg, "LízingAzonosító", T::Szoveg},
        {28, "Alvázszám", O::Szoveg, "Alvázszám", T::Szoveg},
        {29, "", O::Allando, "", T::Nincs},
        {30, "JutJog", O::SzovegVagyNull, "JutÉrvKezd", T::Datum},
        {31, "Lejár", O::Egyedi, "Lejár", T::Datum},
        {32, "TörlésDátuma", O::SzovegVagyNull, "storno", T::Datum},
        {33, "Kötvényszám", O::Szoveg, "KTVSZAM", T::Szoveg},
        {34, "Önrész", O::Szoveg, "Onresz", T::Szoveg},
        {35, "ÖnrészFt", O::Szoveg, "OnreszFt", T::Szoveg},
        {36, "Finansz", O::Egyedi, "Finanszírozó", T::Kod},
        {37, "FileName", O::Szoveg, "FájlAzonosító", T::Szoveg},
        {38, "Keresendő", O::Ertek, "", T::Nincs},
        {39, "txtLizingFIkezd", O::SzovegVagyNull, "LizingKezdet", T::Datum},
        {40, "txtLizingFIvege", O::SzovegVagyNull, "LizingVege", T::Datum},
        {41, "txtNyugtaSzam", O::Szoveg, "NyugtaSzam", T::Szoveg},
        {42, "cmbTorlesOka", O::ItemData, "TorlesOka", T::Kod},
        {43, "txtSorszam", O::Szoveg, "Tarifaazonosito", T::Szoveg},
        {44, "", O::Allando, "", T::Nincs},
        {45, "JutF1", O::Szam, "JutSzFent1", T::Szam},
        {46, "JutF2", O::Szam, "JutSzFent2", T::Szam},
        {47, "JutF3", O::Szam, "JutSzFent3", T::Szam},
        {48, "CmbÉvford", O::ItemData, "SZ_EVFORD", T::Kod},
        {49, "MABISZdij", O::Szam, "MABISZdij", T::Szam},
        {50, "DijRendezveIg", O::Egyedi, "DijRendezveIg", T::Datum},
        {51, "AktualisFizUtemSzDij", O::Szam, "AktualisFizUtemSzDij", T::Szam},
        {52, "BMbesorolas", O::Szoveg, "BMbesorolas", T::Szoveg},
        {53, "TxtModDat", O::Szoveg, "ChangeValidFrom", T::Datum},
        {54, "CmbJutTípus", O::ItemData, "Sz_szJutTipus", T::Kod},
        {55, "", O::Allando, "", T::Nincs},
        {56, "Chck", O::Jelolo, "flotta", T::Egesz},
        {57, "CmbHitelCél", O::Index, "HITELCEL", T::Kod},
        {58, "CmbKamatPer", O::Index, "KAMAT_PER", T::Kod},
        {59, "CmbKamatTípus", O::Index, "HITEL_KAMAT", T::Kod},
        {60, "CmbLTPTípus", O::Index, "HITEL_LTP", T::Kod},
        {61, "CmbBiztTípus", O::Index, "HITEL_ELET", T::Kod},
        {62, "CmbValuta", O::Index, "HITEL_DEV", T::Kod},
        {63, "CmbHitelValuta", O::Index, "HITEL_DEVF", T::Kod},
        {64, "", O::Munkamenet, "", T::Nincs},
        {65, "Lejár", O::Egyedi, "HITEL_LTP_OSSZEG", T::Szam},
        {66, "DijRendezveIg", O::Egyedi, "HITEL_ELET_OSSZEG", T::Szam},
        {67, "txtKockVisHelye", O::Szoveg, "KockVisHelye", T::Szoveg},
        {68, "ChkJutment", O::Jelolo, "jutment", T::Egesz},
        {69, "txtKarPerEv", O::Szoveg, "karperev", T::Szoveg},
        {70, "txtUgyintezesiDij", O::Szam, "UgyintDij", T::Szam},
        {71, "AlairasDatum", O::SzovegVagyNull, "alairas", T::Datum},
        {72, "LeadasDatum", O::SzovegVagyNull, "Leadas", T::Datum},
        {73, "txtEvfordulo", O::SzovegVagyNull, "EvforduloDatum", T::Datum},
        {74, "txtEBekuldes", O::SzovegVagyNull, "EBeerkezett", T::Datum},
        {75, "txtPapirErkezett", O::SzovegVagyNull, "PBeerkezett", T::Datum},
        {76, "txtFenykepErkezett", O::SzovegVagyNull, "FenykepErkezett", T::Datum},
        {77, "chkSMSjut", O::Jelolo, "SMSjutalek", T::Egesz},
    };
    QVector<ChangePosition> v;
    for (const Sor& s : sorok)
        v.append({s.p, QString::fromUtf8(s.mezo), s.olvasas, QString::fromUtf8(s.oszlop), s.tarolas});
    return v;
}

// A picker's value is missing: null, or an empty text.
bool uresErtek(const QVariant& v) {
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}

double szam(const QString& s) {
    return legacy::valDecimalComma(s);
}

QVariant szovegVagyNull(const QString& s) {
    return s.isEmpty() ? nullErtek() : QVariant(s);
}

// The agent of slot `hely` (1-3) and its binding share, positions 16/17, 18/19, 20/21.
QVariant uzletkotoErtek(int pozicio, const ContractRecord& r, const ChangeContext& k) {
    if (uzletkotokRacsban(k.modozatTipus)) return nincsErtek();
    const int hely = (pozicio - 16) / 2 + 1;
    const bool reszPozicio = (pozicio % 2) == 1;
    const QVariant uk = r.ertek(QStringLiteral("ÜK%1").arg(hely));
    const double kod = uresErtek(uk) ? 0 : szam(uk.toString());
    // the first agent is absent at 0, the others when their value is empty
    const bool hianyzik = hely == 1 ? kod == 0 : uresErtek(uk);
    if (hianyzik) return nullErtek();
    if (!reszPozicio) return kod;
    return szam(r.szoveg(QStringLiteral("Jut%1").arg(hely)));
}

}  // namespace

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

bool vanErtek(const QVariant& v) {
    return v.isValid();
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
    switch (pozicio) {
        case 13: {
            const QVariant v = r.ertek(m);
            return uresErtek(v) ? nullErtek() : v;
        }
        case 15: {
            static const int utem[] = {12, 4, 2, 1};
            const int i = r.index(m);
            return i >= 0 && i <= 3 ? QVariant(qint16(utem[i])) : nincsErtek();
        }
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return uzletkotoErtek(pozicio, r, k);
        case 31:
        case 50:
            return k.munkaMod == 3 ? nullErtek() : szovegVagyNull(r.szoveg(m));
        case 36: {
            const int i = r.index(m);
            return i == -1 ? nullErtek() : QVariant(qint32(i));
        }
        case 65:
            return szam(r.szoveg(m));
        case 66:
            // the settled-until text of an archived version shown, and the life-insurance amount of
            // a loan contract, which the procedure would otherwise never receive
            return k.munkaMod == 12 || k.munkaMod == 3 ? QVariant(r.szoveg(m)) : nullErtek();
        default:
            return nincsErtek();
    }
}

QVariantList modositasParameterek(const ContractRecord& r, const ChangeContext& k, int n) {
    QVariantList out;
    out.reserve(n);
    for (int p = 1; p <= n; ++p) out.append(p <= kModositasPoziciok ? modositasErtek(p, r, k) : nincsErtek());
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
            const auto d = legacy::parseDate(s);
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

// The columns the archive copies: those of the contract row that the archive also has.
QStringList archivOszlopok(db::Connection& conn) {
    static QMutex zar;
    static QHash<QString, QStringList> tar;
    const QString kulcs = QString::number(int(conn.backend())) + QLatin1Char('|') + conn.databaseName();
    QMutexLocker l(&zar);
    auto it = tar.constFind(kulcs);
    if (it != tar.constEnd()) return *it;
    QStringList archiv;
    for (const QString& c : conn.columns(QStringLiteral("d_szerzek_archiv"))) archiv << c.toLower();
    QStringList out;
    for (const QString& c : conn.columns(QStringLiteral("szerzek")))
        if (archiv.contains(c.toLower()) && c.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 &&
            c.compare(QLatin1String("ervtol"), Qt::CaseInsensitive) != 0)
            out << c;
    tar.insert(kulcs, out);
    return out;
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
    if (uresErtek(kulcs)) throw db::DbError(QStringLiteral("Szerződés nincs kiválasztva!"));
    db::Transaction t(c);
    const db::ResultSet sor = c.query(QStringLiteral("SELECT SZERZEK_TIPUS FROM szerzek WHERE %1 = ?")
                                          .arg(q(QStringLiteral("Szerződéssorszám"))),
                                      {kulcs});
    if (sor.recordCount() == 0)
        throw db::DbError(QStringLiteral("A szerződés nem található: %1").arg(kulcs.toString()));
    const bool hitel = p(64).toInt() == 3 || (!sor.at(0, 0).isNull() && sor.at(0, 0).toInt() == 3);

    QStringList oszl;
    for (const QString& o : archivOszlopok(c)) oszl << q(o);
    const QString lista = oszl.join(QStringLiteral(", "));
    c.execute(
        QStringLiteral("INSERT INTO d_szerzek_archiv (ervtol, %1) SELECT COALESCE(%2, ROGZDAT, KEZDET, ?), "
                       "%1 FROM szerzek WHERE %3 = ?")
            .arg(lista, modositasErvenyesOszlop(), q(QStringLiteral("Szerződéssorszám"))),
        {QDate::currentDate(), kulcs});

    QStringList set;
    QVariantList ertekek;
    for (const ChangePosition& m : modositasPoziciok()) {
        if (m.tarolas == T::Nincs || m.pozicio > a.size()) continue;
        const QVariant v = p(m.pozicio);
        if (!vanErtek(v)) continue;
        if (hitel && (m.pozicio == 31 || m.pozicio == 50)) continue;
        if (!hitel && (m.pozicio == 65 || m.pozicio == 66)) continue;
        set << q(m.oszlop) + QStringLiteral(" = ?");
        ertekek << tarolt(m, v);
    }
    const QString allapot = q(QStringLiteral("Állapot"));
    set << QStringLiteral("%1 = CASE WHEN %1 = 5 THEN 5 ELSE 1 END").arg(allapot);
    ertekek << kulcs;
    c.execute(QStringLiteral("UPDATE szerzek SET %1 WHERE %2 = ?")
                  .arg(set.join(QStringLiteral(", ")), q(QStringLiteral("Szerződéssorszám"))),
              ertekek);
    t.commit();
    return {};
}

}  // namespace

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
    db::Procedures::define(modositasEljarasNev(), db::positionalParameters(kModositasPoziciok),
                           modositasTorzs);
}

}  // namespace kelvora::contracts
