#include "contracts/saving/contractstore.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/fieldtable.h"
#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "contracts/core/contractfields.h"
#include "contracts/core/contractstorage.h"
#include "contracts/saving/requiredattachments.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/error.h"
#include "db/procedures.h"
#include "db/transaction.h"

#include <array>

namespace kelvora::contracts {

namespace {

QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}
QString nev(const char* s) {
    return QString::fromUtf8(s);
}

// How the store reads the editor's fields.
class Mezok {
  public:
    explicit Mezok(const ContractRecord& r) : r_(r) {}
    QString szoveg(const char* m) const { return r_.szoveg(nev(m)); }
    // The number at the start of the text; a decimal comma counts as a decimal separator.
    double szam(const char* m) const { return legacy::valDecimalComma(szoveg(m)); }
    // The date of a "yyyy.mm.dd" text; null for an empty text.
    QVariant datum(const char* m) const {
        const QString t = szoveg(m).trimmed();
        if (t.isEmpty()) return nullOf(QMetaType::QDate);
        const auto d = legacy::parseDate(t, legacy::DateForms::AllowCompact);
        if (!d) throw Error(datumHiba(m));
        return *d;
    }
    int index(const char* m) const { return r_.index(nev(m)); }
    int jelolo(const char* m) const { return qMax(0, index(m)); }
    QVariant ertek(const char* m) const { return r_.ertek(nev(m)); }

  private:
    static QString datumHiba(const char* m) {
        const FieldSpec* f = fieldSpec(nev(m));
        QString felirat = f ? QString::fromUtf8(f->caption) : QString();
        if (felirat.endsWith(QLatin1Char(':'))) felirat.chop(1);
        return felirat.isEmpty() ? QStringLiteral("Nem jó dátumot adott meg")
                                 : QStringLiteral("Nem jó dátumot adott meg (%1)").arg(felirat);
    }
    const ContractRecord& r_;
};

// The agent of a slot with its binding share: both null without an agent.
std::pair<QVariant, QVariant> uzletkoto(const Mezok& m, const char* uk, const char* jut) {
    const QVariant v = m.ertek(uk);
    if (isEmptyTextValue(v)) return {nullOf(QMetaType::Double), nullOf(QMetaType::Double)};
    return {legacy::val(v.toString()), m.szam(jut)};
}

// Two workstations storing one policy number at once: the second waits for the first (PostgreSQL:
// a lock on the number for the transaction; SQLite: the writer's lock the insert takes), then
// finds its number taken.
void kotvenyszamZar(db::Connection& conn, const QString& kotvenyszam) {
    if (conn.dialect().isPostgres())
        conn.query(
            QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(CAST(? AS TEXT)))) zar"),
            {db::foldText(kotvenyszam)});
}
void kotvenyszamEgyedi(db::Connection& conn, const QString& kotvenyszam) {
    if (kotvenyszam.isEmpty()) return;
    // the new row is one of them; the folded policy number's index finds them all
    const QVariant szam =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1")
                        .arg(conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("KTVSZAM")})),
                    {kotvenyszam});
    if (szam.toInt() > 1) throw Error(QStringLiteral("A kötvényszám már szerepel az adatbázisban!!!"));
}

}  // namespace

UjSzerzodes UjSzerzodes::szerkesztobol(const ContractRecord& rekord, const EditorState& allapot,
                                       int betoltesMod, const AgentList& uzletkotok,
                                       const QVector<AttachmentRow>& mellekletek) {
    UjSzerzodes sz;
    sz.rekord = rekord;
    sz.betoltesMod = betoltesMod;
    sz.modTipus = allapot.ModozatTipus;
    sz.uzletkotok = uzletkotok;
    sz.mellekletek = mellekletek;
    sz.faxbolRogzites = allapot.FaxbolRogzites;
    return sz;
}

NewContractStoreContext NewContractStoreContext::munkamenetbol() {
    Munkamenet& m = munkamenet();
    NewContractStoreContext k;
    k.fo = &m.fo();
    k.masodik = m.MasodikKapcsolat.get();
    k.harmadik = m.HarmadikKapcsolat.get();
    k.felhasznaloKod = m.FelhasznaloKod;
    k.ma = clock::today();
    k.szolgaltatasok = OutsideServices::alapertelmezett(m.TarifaOldalUrl);
    return k;
}

int ujSzerzodesAllapot(db::Connection& conn) {
    return ujSzerzodesAllapot(InstallationSettings(conn));
}

int ujSzerzodesAllapot(const InstallationSettings& beallitasok) {
    const auto sor = beallitasok.row(3);
    if (!sor) return 1;
    const auto n = legacy::numericValue(sor->value.toString());
    return n && *n == 0 ? 1 : 5;
}

namespace {

// A stored field's value as the editor's field gives it, by the kind the field table names.
QVariant mezoErtek(const Mezok& m, const FieldSpec& f) {
    const QByteArray kulcs = fieldKey(f).toUtf8();
    const char* n = kulcs.constData();
    switch (f.conversion) {
        case Conversion::Number:
        case Conversion::AmountComma:
        case Conversion::AmountPoint:
            return m.szam(n);
        case Conversion::Date:
        case Conversion::DateTime:
            return m.datum(n);
        case Conversion::Check:
            return m.jelolo(n);
        case Conversion::ComboPosition:
        case Conversion::ComboCode:
            return m.index(n);
        case Conversion::ComboBound:
            return f.kind == FieldKind::Picker ? m.ertek(n) : QVariant(m.index(n));
        case Conversion::PaymentsPerYear:
            return storedValue(Conversion::PaymentsPerYear, m.ertek(n));
        default:
            return m.szoveg(n);
    }
}

// The fields whose value the store's own code reads: the agents with their shares, the insured
// (null without one), the financier (null for none), a loan's dates (none: their boxes hold its
// amounts), the bonus-malus class (cut to ten characters).
std::optional<QVariant> kodbolOlvasott(const Mezok& m, const FieldSpec& f, bool hitel) {
    const QString k = fieldKey(f);
    const std::array<std::array<const char*, 2>, 3> uk = {
        {{"ÜK1", "Jut1"}, {"ÜK2", "Jut2"}, {"ÜK3", "Jut3"}}};
    for (const auto& [kod, resz] : uk) {
        const bool ukMezo = k == nev(kod);
        if (!ukMezo && k != nev(resz)) continue;
        const auto [ukErtek, reszErtek] = uzletkoto(m, kod, resz);
        return ukMezo ? ukErtek : reszErtek;
    }
    if (k == QStringLiteral("Biztosított"))
        return isEmptyTextValue(m.ertek("Biztosított")) ? nullOf(QMetaType::Int) : m.ertek("Biztosított");
    if (k == QLatin1String("Finansz"))
        return m.index("Finansz") < 0 ? nullOf(QMetaType::Int) : QVariant(m.index("Finansz"));
    if (hitel && (k == QStringLiteral("Lejár") || k == QLatin1String("DijRendezveIg")))
        return nullOf(QMetaType::QDate);
    if (k == QLatin1String("BMbesorolas")) return m.szoveg("BMbesorolas").left(10);
    return std::nullopt;
}

}  // namespace

QVariantList szerzodesRogzitesErtekek(const UjSzerzodes& sz, const QVariant& felhasznaloKod, const QDate& ma,
                                      int allapot) {
    const Mezok m(sz.rekord);
    const bool hitel = sz.betoltesMod == mod::Hitel;
    // The positions the code fills.
    auto kodbol = [&](int pozicio) -> QVariant {
        switch (pozicio) {
            case 1:
                return ma;
            case 2:
                return felhasznaloKod;
            case 38:
                return allapot;
            case 51:
                return 0;
            case 60:
                return sz.betoltesMod;
            // a loan keeps its home-savings and life-insurance amounts in the expiry and
            // settled-until boxes
            case 61:
                return hitel ? QVariant(m.szam("Lejár")) : nullOf(QMetaType::Double);
            case 62:
                return hitel ? QVariant(m.szam("DijRendezveIg")) : nullOf(QMetaType::Double);
            default:
                return QString();
        }
    };
    // In position order, so that of two wrong dates the first position's is reported.
    QVariantList p;
    const int n = storePositionCount();
    p.reserve(n);
    for (int i = 1; i <= n; ++i) {
        if (storeCodePosition(i)) {
            p << kodbol(i);
        } else if (const FieldSpec* f = fieldAtStorePosition(i)) {
            const std::optional<QVariant> sajat = kodbolOlvasott(m, *f, hitel);
            p << (sajat ? *sajat : mezoErtek(m, *f));
        } else {
            p << QVariant();
        }
    }
    return p;
}

NewContractStoreOutcome ujSzerzodesRogzit(const UjSzerzodes& sz, const NewContractStoreContext& k) {
    db::Connection& c = *k.fo;
    const Mezok m(sz.rekord);
    const QString sorszam = m.szoveg("txtSorszam");
    if (const auto hiba = nyomtatvanySzamHiba(sorszam)) throw Error(*hiba);

    // Everything read before the transaction, so that its first statement writes; the settings the
    // store asks for in one read (the new state, the attachments checklist, the closing message).
    const InstallationSettings beallitasok = InstallationSettings::ofRows(c, {3, 5, 15});
    const QVariantList p =
        szerzodesRogzitesErtekek(sz, k.felhasznaloKod, k.ma, ujSzerzodesAllapot(beallitasok));
    const QString kotvenyszam = m.szoveg("Kötvényszám");
    const int modKod = m.index("ModozatC");
    const ModeCommission jutalek = modozatJutalek(c, modKod);
    CommissionRow js;
    if (jutalek.rogzitesker()) {
        js.modKod = modKod;
        js.kotvenyszam = kotvenyszam;
        js.evesDij = m.szam("ÉvesDíj");
        js.kulcs = jutalek.kulcs;
        const QVariant kezdet = m.datum("Kezdete");
        const QVariant lejar = sz.betoltesMod == mod::Hitel ? QVariant() : m.datum("Lejár");
        js.kezdet = isEmptyTextValue(kezdet) ? k.ma : kezdet.toDate();
        js.lejar = isEmptyTextValue(lejar) ? k.ma : lejar.toDate();
        js.elsoUzletkoto = m.ertek("ÜK1");
        js.biztosito = m.index("BiztositoCB");
        js.ajanlatszam = m.szoveg("Ajánlatszám");
        js.felhasznalo = k.felhasznaloKod;
    }
    const QVariant nyilatkozat = m.ertek("cmbNyiltkozat");

    NewContractStoreOutcome e;
    {
        db::Transaction tx(c);
        kotvenyszamZar(c, kotvenyszam);
        QVariantList args = p;
        e.kulcs = db::Procedures::call(c, QStringLiteral("SzerződésRögzítés"), args).at(0, 0).toInt();
        kotvenyszamEgyedi(c, kotvenyszam);
        if (!isEmptyTextValue(nyilatkozat) && nyilatkozat.toString() != QLatin1String("-1"))
            db::Procedures::call(c, QStringLiteral("D_NyilatkozatRogz"),
                                 QVariantList{kotvenyszam, nyilatkozat, k.felhasznaloKod});
        if (jutalek.rogzitesker()) {
            js.szerzodes = e.kulcs;
            db::Procedures::call(c, QStringLiteral("JutalékRögzítés"), jutalekRogzitesErtekek(js));
        }
        if (legacy::isNumeric(m.szoveg("Ajánlatszám")))
            db::Procedures::call(c, QStringLiteral("d_nyomtvisszavet"), QVariantList{e.kulcs});
        if (sz.modTipus == 99) uzletkotoReszekIr(c, e.kulcs, sz.uzletkotok);
        MellekletekMent(c, e.kulcs, sz.mellekletek, true, beallitasok);
        tx.commit();
    }

    // After the commit: the outside calls, each on its own; a failure is reported and the next runs.
    auto lepes = [&](const std::function<void()>& munka) {
        try {
            munka();
        } catch (...) {
            e.figyelmeztetesek << describeFailure(std::current_exception());
        }
    };
    const OutsideServices& s = k.szolgaltatasok;
    lepes([&] {
        if (s.tarifaStatusz)
            s.tarifaStatusz(c, tarifaAjanlatszam(sorszam), sorszam.left(2), m.jelolo("ChkJutment") == 1);
    });
    if (!sorszam.isEmpty()) lepes([&] { onlineAjanlatStatusz(k.masodik, k.harmadik, sorszam); });
    if (sorszam.left(2) == QLatin1String("k9"))
        lepes([&] {
            const db::ResultSet rs =
                c.query(QStringLiteral("SELECT NEV FROM szotar WHERE %1 ORDER BY AZON LIMIT 1")
                            .arg(c.dialect().textEquals(QStringLiteral("KOD"))),
                        {QStringLiteral("BETOLT")});
            if (rs.recordCount() == 0)
                throw Error(QStringLiteral("A cég felhasználója nincs megadva (szótár: BETOLT)."));
            if (s.feladas) s.feladas(feladasParameterek(rs.at(0, 0).toString(), sorszam));
        });
    lepes([&] { e.eredmenyUzenet = eredmenyUzenet(c, e.kulcs, beallitasok); });
    if (sz.faxbolRogzites && s.faxIktatas) lepes([&] { s.faxIktatas(e.kulcs); });
    return e;
}

}  // namespace kelvora::contracts
