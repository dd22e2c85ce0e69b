#include "contracts/brokka/brokkatextload.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "contracts/brokka/brokkajobs.h"
#include "contracts/brokka/brokkaschema.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/privatefiles.h"
#include "db/rowbatch.h"
#include "imports/brokka.h"
#include "imports/issue.h"
#include "imports/textlines.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <future>
#include <memory>
#include <optional>

namespace kelvora::contracts {

namespace {

const QString kNincsFajl = QStringLiteral("A fájlt először ki kell választani!");
const QString kVege = QStringLiteral("A betöltés befejeződött");
// rows a statement carries
constexpr int kSorokKotegenkent = 4000;

// "proba.xml" written in Windows-1250 and put in place only by commit().
class XmlMasolat {
  public:
    explicit XmlMasolat(const QString& utvonal) : fajl_(utvonal), kodolo_(imports::kBrokkaCodePage) {}
    bool nyit() {
        if (!fajl_.open(QIODevice::WriteOnly)) return false;
        sor(QStringLiteral("<?xml version=\"1.0\" encoding='UTF-8'?>"));
        sor(QStringLiteral("<adatok>"));
        return true;
    }
    void sor(const QString& szoveg) {
        fajl_.write(kodolo_.encode(szoveg));
        fajl_.write("\r\n", 2);
    }
    // A line already in the file's code page, with its break.
    void ir(const QByteArray& sor) { fajl_.write(sor); }
    bool lezar() {
        sor(QStringLiteral("</adatok>"));
        if (!fajl_.commit()) return false;
        makeFilePrivate(fajl_.fileName());
        return true;
    }
    QString hiba() const { return fajl_.errorString(); }

  private:
    QSaveFile fajl_;
    QStringEncoder kodolo_;
};

qint64 sorokSzama(const QString& utvonal) {
    imports::TextLines sorok(utvonal, imports::kBrokkaCodePage);
    qint64 n = 0;
    while (sorok.next()) ++n;
    return n;
}

// Each column's place in a row of the table, after ID and fileneve.
const QHash<QString, int>& oszlopHelyek() {
    static const QHash<QString, int> helyek = [] {
        QHash<QString, int> h;
        const QStringList& o = brokkaOszlopok();
        for (int i = 0; i < o.size(); ++i) h.insert(o[i], i + 2);
        return h;
    }();
    return helyek;
}

// A record's row with every column bound, the missing fields null; ID and fileneve are set as it
// is stored.
QVariantList tablaSor(const QVector<imports::BrokkaErtek>& ertekek) {
    const QHash<QString, int>& helyek = oszlopHelyek();
    QVariantList sor(helyek.size() + 2, QVariant(QMetaType::fromType<QString>()));
    for (const imports::BrokkaErtek& e : ertekek) sor[helyek.value(e.oszlop)] = e.ertek;
    return sor;
}

// The rows of one load, numbered from `elsoId`.
class BrokkaSorok {
  public:
    BrokkaSorok(db::Connection& c, const QString& fajlNev, qint64 elsoId)
        : batch_(c, kBrokkaLoadJob,
                 QStringList{QStringLiteral("ID"), QStringLiteral("fileneve")} + brokkaOszlopok()),
          fajlNev_(fajlNev),
          kovetkezo_(elsoId) {}
    void add(QVariantList sor) {
        sor[0] = kovetkezo_++;
        sor[1] = fajlNev_;
        batch_.add(sor);
        if (batch_.size() >= kSorokKotegenkent) batch_.flush();
    }
    void flush() { batch_.flush(); }

  private:
    db::RowBatch batch_;
    QString fajlNev_;
    qint64 kovetkezo_;
};

enum class Kimenet { Kesz, Megallt };

// A record as the reading side leaves it: its number, its text and row, or its failure.
struct OlvasottRekord {
    qint64 sorszam = 0;
    bool rovid = false;  // under four characters: counted, neither stored nor copied
    QString szoveg;
    QVariantList sor;
    std::optional<QString> hiba;
    bool tarolhato() const { return !rovid && !hiba; }
};
using Adag = QVector<OlvasottRekord>;

// The file's records, read a batch at a time.
class RekordOlvaso {
  public:
    RekordOlvaso(const QString& utvonal, const BrokkaRekordHook& rekordElott)
        : sorok_(utvonal, imports::kBrokkaCodePage), rekordElott_(rekordElott) {}
    QString openError() const { return sorok_.openError(); }
    // The next records' texts, at most `n`; none at the end of the file.
    QVector<QString> szovegek(int n) {
        QVector<QString> ki;
        ki.reserve(n);
        while (ki.size() < n) {
            auto rekord = imports::BrokkaRekordOlvas(sorok_);
            if (!rekord) break;
            ki.push_back(std::move(*rekord));
        }
        return ki;
    }
    // The records of the texts, numbered on from the ones before (the tariff keys run on too).
    Adag rekordok(QVector<QString> szovegek) {
        Adag ki;
        ki.reserve(szovegek.size());
        for (QString& szoveg : szovegek) {
            OlvasottRekord r;
            r.sorszam = ++szamlalo_;
            r.rovid = szoveg.size() < 4;
            if (!r.rovid) {
                try {
                    if (rekordElott_) rekordElott_(r.sorszam);
                    r.sor = tablaSor(imports::brokkaRekordErtekek(szoveg, kulcsok_));
                } catch (const std::exception& e) {
                    // the record's failure is put to the user by the loader
                    r.hiba = QString::fromUtf8(e.what());
                }
                r.szoveg = std::move(szoveg);
            }
            ki.push_back(std::move(r));
        }
        return ki;
    }

  private:
    imports::TextLines sorok_;
    BrokkaRekordHook rekordElott_;
    imports::BrokkaTarifaKulcsok kulcsok_;
    qint64 szamlalo_ = 0;
};

// The XML rows of a batch's storable records, in the copy's code page with their line breaks.
QByteArray xmlSorok(const Adag& adag) {
    QStringEncoder kodolo(imports::kBrokkaCodePage);
    QByteArray ki;
    for (const OlvasottRekord& r : adag) {
        if (!r.tarolhato()) continue;
        ki += kodolo.encode(imports::XmlSorKepez(QStringView(r.szoveg).mid(1, r.szoveg.size() - 2)));
        ki += "\r\n";
    }
    return ki;
}

constexpr int kRekordokEgyszerre = 500;

// The records of the file into the XML copy and, with `sorok`, into D_brokka. While a batch is
// stored, the next one is read and the batch's XML rows are made and written, each on a thread of
// its own; a batch's rows are written after the batch before's.
Kimenet rekordok(const BrokkaFajl& fajl, XmlMasolat& xml, BrokkaProgress& kijelzo, BrokkaSorok* sorok,
                 const BrokkaRekordHook& rekordElott) {
    const qint64 maximum = sorokSzama(fajl.utvonal());
    kijelzo.kezdet(maximum);
    RekordOlvaso olvaso(fajl.utvonal(), rekordElott);
    if (!olvaso.openError().isEmpty()) throw std::runtime_error(olvaso.openError().toStdString());
    // Three steps side by side: the file read a batch ahead, the batch before turned into rows,
    // and the one before that stored. Declared after what they use: each is waited for before
    // those go; only the turning step, one at a time, touches `szovegek`.
    const auto olvas = [&olvaso] { return olvaso.szovegek(kRekordokEgyszerre); };
    std::future<QVector<QString>> szovegek = std::async(std::launch::async, olvas);
    const auto alakit = [&] {
        QVector<QString> batch = szovegek.get();
        if (!batch.isEmpty()) szovegek = std::async(std::launch::async, olvas);
        return std::make_shared<const Adag>(olvaso.rekordok(std::move(batch)));
    };
    std::future<std::shared_ptr<const Adag>> kovetkezo = std::async(std::launch::async, alakit);
    std::future<void> xmlIras;
    for (;;) {
        const std::shared_ptr<const Adag> adag = kovetkezo.get();
        if (adag->isEmpty()) break;
        kovetkezo = std::async(std::launch::async, alakit);
        if (xmlIras.valid()) xmlIras.get();
        xmlIras = std::async(std::launch::async, [adag, &xml] { xml.ir(xmlSorok(*adag)); });
        for (const OlvasottRekord& r : *adag) {
            kijelzo.lepes(r.sorszam, maximum);
            if (r.rovid) continue;
            if (r.hiba) {
                if (askYesNo(QStringLiteral("Hiba történt.\r\n") + *r.hiba +
                             QStringLiteral("\r\nMező neve: \r\nÉrték: \r\n") +
                             imports::fileLineText(fajl.utvonal()) +
                             QStringLiteral(", %1. rekord").arg(r.sorszam)))
                    continue;
                return Kimenet::Megallt;
            }
            if (sorok) sorok->add(r.sor);
        }
    }
    if (xmlIras.valid()) xmlIras.get();
    return Kimenet::Kesz;
}

}  // namespace

QString BrokkaFajl::utvonal() const {
    return QDir(QDir::fromNativeSeparators(mappa)).filePath(nev);
}

QString BrokkaFajl::xmlUtvonal() const {
    return QDir(QDir::fromNativeSeparators(mappa)).filePath(QStringLiteral("proba.xml"));
}

bool brokkaSzovegBetolt(db::Connection& c, const BrokkaFajl& fajl, BrokkaProgress& kijelzo,
                        const BrokkaRekordHook& rekordElott) {
    if (fajl.nev.isEmpty()) {
        showMessage(kNincsFajl);
        return false;
    }
    const qint64 korabbi =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM D_brokka WHERE fileneve = ?"), {fajl.nev}).toLongLong();
    if (korabbi > 0 &&
        !askYesNo(QStringLiteral("A ") + fajl.nev + QStringLiteral(" fájl már be lett töltve!\r\n") +
                  QStringLiteral("Kitörölhetem a betöltött sorokat?"))) {
        showMessage(
            QStringLiteral("A kiválasztott fájlt így nem lehet betölteni, csak ha kitörlöd az előzőleg "
                           "betöltött adatokat!"));
        return false;
    }
    XmlMasolat xml(fajl.xmlUtvonal());
    if (!xml.nyit()) {
        showMessage(QStringLiteral("A proba.xml nem hozható létre: ") + xml.hiba());
        return false;
    }
    Kimenet kimenet = Kimenet::Megallt;
    const auto semmi = [&fajl](std::exception_ptr p) {
        return QList<FailureMessage>{
            {QStringLiteral("Hiba történt.\r\n") + describeFailure(p) +
             QStringLiteral("\r\nA fájlból semmi sem került a d_brokka táblába.\r\n") +
             imports::fileLineText(fajl.utvonal())}};
    };
    const bool lefutott = guardAction(
        [&] {
            db::JobTransaction tx(c, kBrokkaLoadJob);
            if (korabbi > 0) c.execute(QStringLiteral("DELETE FROM D_brokka WHERE fileneve = ?"), {fajl.nev});
            const qint64 elso = c.scalar(QStringLiteral("SELECT MAX(ID) FROM D_brokka")).toLongLong() + 1;
            BrokkaSorok sorok(c, fajl.nev, elso);
            kimenet = rekordok(fajl, xml, kijelzo, &sorok, rekordElott);
            if (kimenet == Kimenet::Kesz) {
                sorok.flush();
                tx.commit();
            }
        },
        semmi);
    kijelzo.vege();
    if (!lefutott || kimenet != Kimenet::Kesz) return false;
    if (!xml.lezar()) showMessage(QStringLiteral("A proba.xml nem írható: ") + xml.hiba());
    showMessage(kVege);
    return true;
}

bool brokkaXmlGeneral(const BrokkaFajl& fajl, BrokkaProgress& kijelzo) {
    if (fajl.nev.isEmpty()) {
        showMessage(kNincsFajl);
        return false;
    }
    XmlMasolat xml(fajl.xmlUtvonal());
    const bool lefutott = guardAction(
        [&] {
            if (!xml.nyit() || rekordok(fajl, xml, kijelzo, nullptr, {}) != Kimenet::Kesz || !xml.lezar())
                throw std::runtime_error(xml.hiba().toStdString());
        },
        [](std::exception_ptr) {
            return QList<FailureMessage>{{QStringLiteral("Hiba történt a feldolgozás közben!")}};
        });
    kijelzo.vege();
    if (!lefutott) return false;
    showMessage(kVege);
    return true;
}

}  // namespace kelvora::contracts
