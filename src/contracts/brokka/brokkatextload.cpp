#include "contracts/brokka/brokkatextload.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "contracts/brokka/brokkaschema.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/rowbatch.h"
#include "imports/brokka.h"
#include "imports/textlines.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>

namespace kelvora::contracts {

namespace {

const QString kNincsFajl = QStringLiteral("A fájlt először ki kell választani!");
const QString kVege = QStringLiteral("A betöltés befejeződött");
constexpr int kSorokKotegenkent = 1000;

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
    bool lezar() {
        sor(QStringLiteral("</adatok>"));
        return fajl_.commit();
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

QVariant ures() {
    return QVariant(QMetaType::fromType<QString>());
}

// The rows of one load: every column bound, the missing fields null.
class BrokkaSorok {
  public:
    BrokkaSorok(db::Connection& c, const QString& fajlNev, qint64 elsoId)
        : batch_(c, QStringLiteral("D_brokka"),
                 QStringList{QStringLiteral("ID"), QStringLiteral("fileneve")} + brokkaOszlopok()),
          fajlNev_(fajlNev),
          kovetkezo_(elsoId) {
        const QStringList& o = brokkaOszlopok();
        for (int i = 0; i < o.size(); ++i) hely_.insert(o[i], i + 2);
    }
    void add(const QVector<imports::BrokkaErtek>& ertekek) {
        QVariantList sor(hely_.size() + 2, ures());
        sor[0] = kovetkezo_++;
        sor[1] = fajlNev_;
        for (const imports::BrokkaErtek& e : ertekek) sor[hely_.value(e.oszlop)] = e.ertek;
        batch_.add(sor);
        if (batch_.size() >= kSorokKotegenkent) batch_.flush();
    }
    void flush() { batch_.flush(); }

  private:
    db::RowBatch batch_;
    QString fajlNev_;
    qint64 kovetkezo_;
    QHash<QString, int> hely_;
};

enum class Kimenet { Kesz, Megallt };

// The records of the file into the XML copy and, with `sorok`, into D_brokka.
Kimenet rekordok(const BrokkaFajl& fajl, XmlMasolat& xml, BrokkaProgress& kijelzo, BrokkaSorok* sorok,
                 const BrokkaRekordHook& rekordElott) {
    const qint64 maximum = sorokSzama(fajl.utvonal());
    kijelzo.kezdet(maximum);
    imports::TextLines sorokOlvaso(fajl.utvonal(), imports::kBrokkaCodePage);
    if (!sorokOlvaso.openError().isEmpty()) throw std::runtime_error(sorokOlvaso.openError().toStdString());
    imports::BrokkaTarifaKulcsok kulcsok;
    qint64 ertek = 0;
    while (const auto rekord = imports::BrokkaRekordOlvas(sorokOlvaso)) {
        kijelzo.lepes(++ertek, maximum);
        if (rekord->size() < 4) continue;
        QVector<imports::BrokkaErtek> ertekek;
        std::optional<QString> hiba;
        try {
            if (rekordElott) rekordElott(ertek);
            ertekek = imports::brokkaRekordErtekek(*rekord, kulcsok);
        } catch (const std::exception& e) {
            // the record's failure is put to the user below
            hiba = QString::fromUtf8(e.what());
        }
        if (hiba) {
            const QString utolso = ertekek.isEmpty() ? QString() : ertekek.back().oszlop;
            if (askYesNo(QStringLiteral("Hiba történt.\r\n") + *hiba + QStringLiteral("\r\nMező neve: ") +
                         utolso + QStringLiteral("\r\nÉrték: ")))
                continue;
            return Kimenet::Megallt;
        }
        xml.sor(imports::XmlSorKepez(QStringView(*rekord).mid(1, rekord->size() - 2)));
        if (sorok) sorok->add(ertekek);
    }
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
    const auto semmi = [](std::exception_ptr p) {
        return QList<FailureMessage>{{QStringLiteral("Hiba történt.\r\n") + describeFailure(p) +
                                      QStringLiteral("\r\nA fájlból semmi sem került a d_brokka táblába.")}};
    };
    const bool lefutott = guardAction(
        [&] {
            db::JobTransaction tx(c, QStringLiteral("D_brokka"));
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
