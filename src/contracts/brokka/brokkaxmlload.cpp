/*
 * Loads the rows of "proba.xml" into D_brokka. The bytes are decoded and streamed into rows of
 * elements, on several threads when the text can be cut, and each row becomes a list of column and
 * value pairs. Only when the whole text is read does the loader choose what stays of each offer,
 * so a fault in the text is found before the table is touched; the deletes and inserts then share
 * one transaction. The pair order made by brokkaXmlErtekek matters twice: the offer number is read
 * from the front pair, and a batch takes its columns from its first row.
 */
#include "contracts/brokka/brokkaxmlload.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "contracts/brokka/brokkajobs.h"
#include "contracts/brokka/brokkatextload.h"
#include "contracts/brokka/brokkaxmlparts.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/rowbatch.h"
#include "imports/brokka.h"
#include "imports/issue.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QXmlStreamReader>
#include <future>

namespace kelvora::contracts {

namespace {

const QString kSor = QStringLiteral("sor");
// rows a statement carries
constexpr int kSorokKotegenkent = 4000;
const QString kValue = QStringLiteral("Value");

// The first element of each name in a row.
class ElsoElemek {
  public:
    // Keeps pointers into `sor`, so the row must outlive this object and must not grow, shrink or
    // be moved from meanwhile.
    explicit ElsoElemek(const BrokkaXmlSor& sor) {
        elso_.reserve(sor.size());
        for (const BrokkaXmlElem& e : sor)
            if (!elso_.contains(e.nev)) elso_.insert(e.nev, &e);
    }
    // A plain value: its apostrophes as grave accents.
    QString ertek(const QString& nev) const {
        QString v = nyers(nev);
        v.replace(QLatin1Char('\''), QLatin1Char('`'));
        return v;
    }
    // The text as it stands in the file, apostrophes included. A name the row lacks gives a null
    // string, which later becomes a null value in the table.
    QString nyers(const QString& nev) const {
        const BrokkaXmlElem* e = elso_.value(nev);
        return e ? e->ertek : QString();
    }

  private:
    QHash<QString, const BrokkaXmlElem*> elso_;
};

// The text loader's plain columns from `elso` through `utolso` in its order, without `kiveve`.
QStringList szovegMezokKozott(const char* elso, const char* utolso, const char* kiveve = nullptr) {
    // Both ends are included: with `elso` at index 3 and `utolso` at index 5, mid(3, 3) takes the
    // columns 3, 4 and 5. Both names must be in the list, `elso` not after `utolso`.
    const QStringList& m = imports::brokkaSzovegMezok();
    const qsizetype tol = m.indexOf(QLatin1String(elso));
    const qsizetype ig = m.indexOf(QLatin1String(utolso));
    QStringList l = m.mid(tol, ig - tol + 1);
    if (kiveve) l.removeAll(QLatin1String(kiveve));
    return l;
}
// The plain columns of a row, made once: the user, the site and the policyholder; the vehicle; its
// type and the policies (kbizt is read on its own).
const QStringList& kSimaNevek0() {
    static const QStringList l = szovegMezokKozott("FelhasznaloIrszam", "fax");
    return l;
}
const QStringList& kSimaNevek1() {
    static const QStringList l = szovegMezokKozott("jevjarat", "jtaxkod");
    return l;
}
const QStringList& kSimaNevek2() {
    static const QStringList l = szovegMezokKozott("jtipuskiir", "cdijfizmod", "kbizt");
    return l;
}

// The premium of a family: the last element whose key attribute matches.
QString dij(const BrokkaXmlSor& sor, const char* nev, const std::function<bool(const QString&)>& illik) {
    // Stays null when nothing matches. An element without an M attribute is passed over, and a
    // later match overwrites an earlier one.
    QString ki;
    for (const BrokkaXmlElem& e : sor)
        if (e.m && e.nev == QLatin1String(nev) && illik(*e.m)) ki = e.ertek;
    return ki;
}

}  // namespace

double brokkaSzamErtek(const QString& szoveg) {
    // one per thread: the parts of a copy are read side by side
    static thread_local const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    // Only the start of the text counts: "12.5 Ft" gives 12.5, ".5" gives 0.5, "1,5" gives 1 and
    // "1e3" gives 1, since neither a comma nor an exponent belongs to the pattern.
    const QRegularExpressionMatch m = re.match(szoveg);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

bool brokkaXmlSorokOlvas(const QString& szoveg, const std::function<void(BrokkaXmlSor&)>& sorKesz,
                         qint64* hibaSora) {
    static const QString kM = QStringLiteral("M");
    QXmlStreamReader r(szoveg);
    BrokkaXmlSor sor;
    // the names of the row before: rows of one file repeat them, so they are shared, not copied
    QVector<QString> nevek;
    // Depth of the open row's tag, -1 outside a row. With a root at depth 1 the row opens at 2 and
    // its elements at 3, so only the end tag met at depth 2 closes it. Elements nested deeper land
    // in the same flat list, and a `sor` inside a row counts as an ordinary element.
    int sorMelyseg = -1;
    int melyseg = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++melyseg;
            if (sorMelyseg < 0 && r.name() == kSor) {
                sorMelyseg = melyseg;
                sor.clear();
            } else if (sorMelyseg >= 0) {
                const qsizetype j = sor.size();
                // `nevek` is indexed by the element's place in the row. A place whose name is
                // unchanged hands out the string it already holds; a different name replaces it
                // from this row on.
                if (j >= nevek.size()) nevek.resize(j + 1);
                if (nevek[j] != r.name()) nevek[j] = r.name().toString();
                BrokkaXmlElem e{nevek[j], {}, std::nullopt};
                const QXmlStreamAttributes a = r.attributes();
                e.ertek = a.value(kValue).toString();
                if (a.hasAttribute(kM)) e.m = a.value(kM).toString();
                sor.push_back(std::move(e));
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (melyseg == sorMelyseg) {
                sorMelyseg = -1;
                // The callback may move the row's content away: `sor` is cleared at the next row's
                // start tag before anything is added to it.
                sorKesz(sor);
            }
            --melyseg;
        }
    }
    // Reaching the end and hitting a fault both stop the loop, so the error flag tells them apart.
    // `hibaSora` is left untouched on success.
    if (r.hasError() && hibaSora) *hibaSora = r.lineNumber();
    return !r.hasError();
}

std::optional<QVector<BrokkaXmlSor>> brokkaXmlSorok(const QString& szoveg) {
    QVector<BrokkaXmlSor> sorok;
    if (!brokkaXmlSorokOlvas(szoveg, [&](BrokkaXmlSor& sor) { sorok.push_back(std::move(sor)); }))
        return std::nullopt;
    return sorok;
}

QVector<std::pair<QString, QString>> brokkaXmlErtekek(const BrokkaXmlSor& sor) {
    QVector<std::pair<QString, QString>> ki;
    const ElsoElemek elemek(sor);
    const auto ertek = [&elemek](const BrokkaXmlSor&, const QString& nev) { return elemek.ertek(nev); };
    const auto nyers = [&elemek](const BrokkaXmlSor&, const char* nev) {
        return elemek.nyers(QString::fromLatin1(nev));
    };
    auto sima = [&](const QString& nev) { ki.push_back({nev, ertek(sor, nev)}); };
    auto simak = [&](const QStringList& nevek) {
        for (const QString& n : nevek) sima(n);
    };

    // Needed ahead of its own column, because it decides below whether a TARIFALANDO with M "0"
    // stands for GFB or casco.
    const QString kbizt = ertek(sor, QStringLiteral("kbizt"));
    QString gfbKulcs, cascoKulcs;
    // Counts the TARIFALANDO elements met so far, whatever their M. With kbizt "5", a first one
    // with M "0" sets the GFB key and a second one with M "0" sets the casco key. With kbizt empty
    // or "0", the first one already sets the casco key. M "1" means casco at any place, and other
    // M values set nothing.
    int k = 0;
    for (const BrokkaXmlElem& e : sor) {
        if (e.nev != QLatin1String("TARIFALANDO")) continue;
        const QString m = e.m.value_or(QString());
        if (m == QLatin1String("0")) {
            if (brokkaSzamErtek(kbizt) == 0 || k == 1)
                cascoKulcs = nyers(sor, "CASCO_BIZT_MODOZAT_ID");
            else
                gfbKulcs = nyers(sor, "KGFB_BIZT_MODOZAT_ID");
        } else if (m == QLatin1String("1")) {
            cascoKulcs = nyers(sor, "CASCO_BIZT_MODOZAT_ID");
        }
        ++k;
    }
    // The keys were read raw, without the apostrophe change, because they are compared with M
    // attributes, which are raw too.
    auto gfb = [&](const QString& m) { return m == gfbKulcs; };
    auto casco = [&](const QString& m) { return m == cascoKulcs; };
    // Compares just the first four characters of M: with the key "1234", an M of "123407" matches
    // here but not in `casco`, which wants the whole text equal.
    auto casco4 = [&](const QString& m) { return m.left(4) == cascoKulcs; };

    // Must stay the first pair: olvasottSor takes the offer number from the front of the list.
    sima(QStringLiteral("AjanlatAzon"));
    ki.push_back({QStringLiteral("kbizt"), kbizt});
    const QString usernev = ertek(sor, QStringLiteral("usernev"));
    const QString userNev = ertek(sor, QStringLiteral("FelhasznaloUserNev"));
    // When usernev is filled and differs, it takes the FelhasznaloUserNev column and the row's own
    // FelhasznaloUserNev moves to FelhasznaloNev. Given usernev "a" and FelhasznaloUserNev "b",
    // the row gets "a" and "b", and its FelhasznaloNev element is not used.
    const bool sajat = usernev.isEmpty() || usernev == userNev;
    ki.push_back({QStringLiteral("FelhasznaloUserNev"), sajat ? userNev : usernev});
    ki.push_back(
        {QStringLiteral("FelhasznaloNev"), sajat ? ertek(sor, QStringLiteral("FelhasznaloNev")) : userNev});
    simak(kSimaNevek0());
    ki.push_back({QStringLiteral("jfrsz"), ertek(sor, QStringLiteral("jfrsz")).remove(QLatin1Char('-'))});
    simak(kSimaNevek1());
    // Both answers have to agree, yes at "1" and no at "0". A missing or any other value on either
    // side gives "0".
    const bool marketing = ertek(sor, QStringLiteral("nyil_igen_1")) == QLatin1String("1") &&
                           ertek(sor, QStringLiteral("nyil_nem_1")) == QLatin1String("0");
    ki.push_back({QStringLiteral("marketing_megker"), marketing ? QStringLiteral("1") : QStringLiteral("0")});
    simak(kSimaNevek2());
    ki.push_back({QStringLiteral("EvesdijGFB"), dij(sor, "EVESDIJ", gfb)});
    ki.push_back({QStringLiteral("tarifalando1"), gfbKulcs});
    ki.push_back({QStringLiteral("ElsodijGFB"), dij(sor, "ELSODIJ", gfb)});
    ki.push_back({QStringLiteral("A0dijGFB"), dij(sor, "EVESA0DIJ", gfb)});
    ki.push_back({QStringLiteral("FizutemdijGFB"), dij(sor, "UTEMDIJ", gfb)});
    ki.push_back({QStringLiteral("AlapdijGFB"), dij(sor, "EVESALAPDIJ", gfb)});
    simak(imports::brokkaXmlSimaOszlopok());
    const QString evesCasco = dij(sor, "EVESDIJ", casco);
    // The four casco columns come together or not at all, so a row has one of two column sets. The
    // loader tells them apart by the presence of EvesdijCasco and batches them separately.
    if (!evesCasco.isEmpty()) {
        ki.push_back({QStringLiteral("EvesdijCasco"), evesCasco});
        ki.push_back({QStringLiteral("tarifalando2"), cascoKulcs});
        ki.push_back({QStringLiteral("ElsodijCasco"), dij(sor, "ELSODIJ", casco4)});
        ki.push_back({QStringLiteral("FizutemdijCasco"), dij(sor, "UTEMDIJ", casco4)});
    }
    return ki;
}

namespace {

using XmlErtekek = QVector<std::pair<QString, QString>>;

// A row as read, with what the loader needs of it to choose what stays.
struct OlvasottSor {
    QString azon;
    bool tarol = false;
    XmlErtekek ertekek;
};

OlvasottSor olvasottSor(const BrokkaXmlSor& sor) {
    const auto szamErtek = [](const XmlErtekek& ertekek, const QString& oszlop) {
        for (const auto& [o, v] : ertekek)
            if (o == oszlop) return brokkaSzamErtek(v);
        return 0.0;
    };
    OlvasottSor ki;
    ki.ertekek = brokkaXmlErtekek(sor);
    // A copy of its own, so the offer number is still there after `ertekek` has been moved out.
    ki.azon = ki.ertekek.front().second;
    // A column that is absent or does not begin with a number counts as 0, so such a row is read
    // but not marked for storing.
    ki.tarol = szamErtek(ki.ertekek, QStringLiteral("kbizt")) > 0 ||
               szamErtek(ki.ertekek, QStringLiteral("cbizt")) > 0;
    return ki;
}

// A part of the copy read on its own, inside a root of its own; nothing when it is no sequence of
// whole elements.
std::optional<QVector<OlvasottSor>> reszSorai(QByteArrayView resz) {
    QStringDecoder dekodolo(imports::kBrokkaCodePage);
    // Several rows side by side have no single root, which XML demands, hence the added `<r>`. The
    // decoder is local, so parts read at the same time share no decoding state.
    const QString szoveg = QStringLiteral("<r>") + dekodolo.decode(resz) + QStringLiteral("</r>");
    QVector<OlvasottSor> sorok;
    if (!brokkaXmlSorokOlvas(szoveg, [&](BrokkaXmlSor& sor) { sorok.push_back(olvasottSor(sor)); }))
        return std::nullopt;
    return sorok;
}

// Every row of the copy in file order: its parts side by side where the text allows, else the
// whole text in one. Nothing when the text is no well-formed document (`hibaSora`: the line of the
// fault).
std::optional<QVector<OlvasottSor>> sorokOlvas(const QByteArray& bajtok, qint64 n, BrokkaProgress& kijelzo,
                                               qint64& hibaSora) {
    QVector<OlvasottSor> sorok;
    sorok.reserve(n);
    if (const auto reszek = brokkaXmlReszek(bajtok, std::max(1, QThread::idealThreadCount()))) {
        std::vector<std::future<std::optional<QVector<OlvasottSor>>>> munkak;
        // Each task gets a view into `bajtok`, not a copy, so the bytes must stay alive and
        // unchanged until the last task ends. Taking the results in the order of the parts keeps
        // the rows in file order, whichever task finishes first.
        for (const QByteArrayView resz : *reszek)
            munkak.push_back(std::async(std::launch::async, reszSorai, resz));
        bool mind = true;
        for (auto& munka : munkak) {
            auto resz = munka.get();
            if (!resz) mind = false;
            // After one failed part the remaining results are still collected but dropped.
            if (!mind) continue;
            for (OlvasottSor& sor : *resz) sorok.push_back(std::move(sor));
            kijelzo.lepes(sorok.size(), qMax(n, qint64(sorok.size())));
        }
        if (mind) return sorok;
        // The rows of the good parts would otherwise be there twice, as the whole text is read
        // again below. That second reading also gives the fault's line counted from the start of
        // the file, which a part alone could not.
        sorok.clear();
    }
    QStringDecoder dekodolo(imports::kBrokkaCodePage);
    const bool jo = brokkaXmlSorokOlvas(
        QString(dekodolo.decode(bajtok)),
        [&](BrokkaXmlSor& sor) {
            kijelzo.lepes(sorok.size(), qMax(n, qint64(sorok.size()) + 1));
            sorok.push_back(olvasottSor(sor));
        },
        &hibaSora);
    if (!jo) return std::nullopt;
    return sorok;
}

}  // namespace

bool brokkaXmlBetolt(db::Connection& c, const QString& mappa, BrokkaProgress& kijelzo) {
    const QString utvonal = BrokkaFajl{mappa, QString()}.xmlUtvonal();
    QFile f(utvonal);
    if (!f.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("A proba.xml nem olvasható: ") + f.errorString() + QLatin1Char('\n') +
                    imports::fileLineText(utvonal));
        return false;
    }
    const QByteArray bajtok = f.readAll();
    // the progress bar's length: the rows the text announces (one byte a character in its code page)
    const qint64 n = bajtok.count("<sor>") + bajtok.count("<sor ");
    kijelzo.kezdet(n);
    qint64 hibaSora = 0;
    auto sorok = sorokOlvas(bajtok, n, kijelzo, hibaSora);
    // Two cases share the message: a faulty text passes its line, while a well-formed one without
    // rows passes 0.
    if (!sorok || sorok->isEmpty()) {
        showMessage(QStringLiteral("Egy sor sincs a fájlban vagy hibás a fájl!") + QLatin1Char('\n') +
                    imports::fileLineText(utvonal, sorok ? 0 : hibaSora));
        return false;
    }
    // the last row of an offer decides what stays of it
    QVector<XmlErtekek> maradnak;
    // Offer number to its place in `maradnak`, -1 when nothing of it stays. If an offer's first
    // row is to be stored and its second is not, the second empties the first one's place and
    // leaves -1, so nothing is inserted. The offer is still in `ajanlatok`, and its old table rows
    // are deleted.
    QHash<QString, int> ajanlatHelye;
    QStringList ajanlatok;
    for (OlvasottSor& sor : *sorok) {
        auto hely = ajanlatHelye.find(sor.azon);
        if (hely == ajanlatHelye.end()) {
            hely = ajanlatHelye.insert(sor.azon, -1);
            ajanlatok << sor.azon;
        }
        if (*hely >= 0) maradnak[*hely].clear();
        *hely = -1;
        if (sor.tarol) {
            *hely = int(maradnak.size());
            maradnak.push_back(std::move(sor.ertekek));
        }
    }
    // Lets go of the rows read before the database work starts; what is to be stored has been
    // moved to `maradnak`.
    sorok.reset();
    const bool lefutott = guardAction(
        [&] {
            db::JobTransaction tx(c, kBrokkaLoadJob);
            // At most 500 offers go into one statement, each with its own placeholder: 1,200
            // offers make three deletes of 500, 500 and 200. All of them run before the first
            // insert, which keeps them from removing new rows.
            for (qsizetype i = 0; i < ajanlatok.size(); i += 500) {
                const QStringList resz = ajanlatok.mid(i, 500);
                QVariantList kotott;
                for (const QString& a : resz) kotott << a;
                c.execute(QStringLiteral("DELETE FROM D_brokka WHERE AjanlatAzon IN (%1)")
                              .arg(QStringList(resz.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                          kotott);
            }
            // rows with and without the casco columns go in separate batches
            std::unique_ptr<db::RowBatch> teljes, rovid;
            for (const auto& sor : maradnak) {
                // An emptied place belongs to an offer whose later row took over.
                if (sor.isEmpty()) continue;
                // a row has the columns of its kind, in one order
                const bool casco = std::any_of(sor.begin(), sor.end(), [](const auto& e) {
                    return e.first == QLatin1String("EvesdijCasco");
                });
                auto& batch = casco ? teljes : rovid;
                if (!batch) {
                    QStringList oszlopok;
                    for (const auto& e : sor) oszlopok << e.first;
                    // The first row of a kind fixes the batch's columns. Later rows add only
                    // values, matched by position, so a change to the column order in
                    // brokkaXmlErtekek must hold for every row of that kind.
                    batch = std::make_unique<db::RowBatch>(c, kBrokkaLoadJob, oszlopok);
                }
                QVariantList ertekek;
                ertekek.reserve(sor.size());
                // a missing element is a null value (the batch sends it in its column's array)
                for (const auto& e : sor)
                    ertekek << (e.second.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(e.second));
                batch->add(ertekek);
                if (batch->size() >= kSorokKotegenkent) batch->flush();
            }
            // Sends the remainder below a full batch. This has to come before the commit, and
            // either batch may not exist when the file had no row of its kind.
            if (teljes) teljes->flush();
            if (rovid) rovid->flush();
            tx.commit();
        },
        [&utvonal](std::exception_ptr p) {
            return QList<FailureMessage>{
                {QStringLiteral("Hiba történt.\r\n") + describeFailure(p) +
                 QStringLiteral("\r\nA fájlból semmi sem került a d_brokka táblába.\r\n") +
                 imports::fileLineText(utvonal)}};
        });
    if (!lefutott) return false;
    showMessage(QStringLiteral("Az adatok bekerültek a d_brokka táblába."));
    return true;
}

}  // namespace kelvora::contracts
