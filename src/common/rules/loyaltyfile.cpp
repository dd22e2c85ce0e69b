/*
 * Builds a fixed-width Windows-1250 transaction file from a result set and saves it in one step.
 * husegReszletRekord makes the detail records beforehand; husegFajlTartalom takes them ready-made
 * from the first column, checks and encodes them, and frames them with a header and a trailer that
 * carry the same time stamp. HusegFajlIr ties this to the session: it reads the settings, passes
 * the shared record set and leaves the written path, or an empty text, in ExportFajlNev. The
 * content is complete in memory before the disk is touched, so faulty data leaves an earlier file
 * as it was.
 */
#include "common/rules/loyaltyfile.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "db/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kelvora {

namespace {
// Sum of the field widths joined in husegReszletRekord: 4 + 13 + 9 + 9 + 26 + 10 + 22 + 10 + 8 +
// 6. A width changed there must change this number too, or husegFajlTartalom refuses the records.
constexpr int kReszletHossz = 117;
constexpr qint64 kLegtobbTetel = 9'999'999;              // the count field: 7 digits
constexpr double kLegnagyobbOsszeg = 999'999'999'999.0;  // the total field: 12 digits
constexpr qint64 kLegnagyobbAlap = 99'999'999;           // the detail amount: 8 digits and "00"
const char* const kKodlap = "Windows-1250";
const QString kSorvege = QStringLiteral("\r\n");

QString ertek(const char* kulcs) {
    return Workstation::value(QString::fromLatin1(kulcs)).trimmed();
}

void szamjegyek(const QString& nev, const QString& v, int hossz) {
    if (v.isEmpty())
        throw HusegAdatHiba(QStringLiteral("Hiányzik a hűségprogram fájl beállítása: %1.").arg(nev));
    static const QRegularExpression csakSzam(QStringLiteral("^[0-9]+$"));
    if (v.size() != hossz || !csakSzam.match(v).hasMatch())
        throw HusegAdatHiba(QStringLiteral("Hibás a hűségprogram fájl beállítása: %1 (%2 számjegy kell).")
                                .arg(nev)
                                .arg(hossz));
}

// The settings the header and the trailer use.
void fajlBeallitasEllenoriz(const HusegBeallitasok& b) {
    // Only the settings of the header and the trailer are tested here; the merchant number and the
    // address go into the detail records and are tested by husegReszletRekord.
    szamjegyek(QStringLiteral("HusegPartnerSzam"), b.PartnerSzam, 6);
    szamjegyek(QStringLiteral("HusegFejlecKod"), b.FejlecKod, 10);
    szamjegyek(QStringLiteral("HusegZaroKod"), b.ZaroKod, 9);
    static const QRegularExpression kod(QStringLiteral("^[A-Za-z0-9]{14}$"));
    if (b.HozzaferesiKod.isEmpty())
        throw HusegAdatHiba(QStringLiteral("Hiányzik a hűségprogram fájl beállítása: HusegHozzaferesiKod."));
    if (!kod.match(b.HozzaferesiKod).hasMatch())
        throw HusegAdatHiba(QStringLiteral(
            "Hibás a hűségprogram fájl beállítása: HusegHozzaferesiKod (14 betű vagy számjegy kell)."));
}

// Padding never shortens: a value longer than hossz comes back whole and would shift the fields
// after it, so the length or range has to be checked first.
QString nullakkal(const QString& v, int hossz) {
    return v.rightJustified(hossz, QLatin1Char('0'));
}

QString nullakkal(qint64 v, int hossz) {
    return nullakkal(QString::number(v), hossz);
}

QByteArray kodol(QStringEncoder& enc, const QString& sor, int sorszam) {
    const QByteArray b = enc(sor);
    QStringDecoder dec(kKodlap);
    // The bytes are decoded again and compared, so a character the code page lacks stops the file
    // even if the encoder merely put a substitute in its place.
    if (enc.hasError() || dec(b) != sor) {
        throw HusegAdatHiba(
            sorszam > 0
                ? QStringLiteral(
                      "A(z) %1. tétel rekordjában olyan karakter van, amely Windows-1250 kódlapon nem "
                      "írható; a fájl nem készült el.")
                      .arg(sorszam)
                : QStringLiteral("A hűségprogram fájl beállításaiban olyan karakter van, amely Windows-1250 "
                                 "kódlapon nem írható; a fájl nem készült el."));
    }
    return b;
}

// The running total of the rows' commission bases, each step brought to a whole number (halves to
// the even neighbour).
double sorJutalekAlap(const db::ResultSet& sorok) {
    // A null base adds 0, yet its row still counts in the trailer's number of records.
    const QVariant v = sorok.value(QStringLiteral("jualap"));
    if (!v.isValid() || v.isNull()) return 0;
    return legacy::toDouble(v);
}
}  // namespace

HusegBeallitasok husegBeallitasok() {
    HusegBeallitasok b;
    b.PartnerSzam = ertek("HusegPartnerSzam");
    b.FejlecKod = ertek("HusegFejlecKod");
    b.ZaroKod = ertek("HusegZaroKod");
    b.KereskedoSzam = ertek("HusegKereskedoSzam");
    b.UzletCim = ertek("HusegUzletCim");
    b.HozzaferesiKod = ertek("HusegHozzaferesiKod");
    return b;
}

QString husegFajlNev(const QString& partnerSzam, const QDate& nap) {
    return QStringLiteral("H%1_%2.HUM").arg(partnerSzam, nap.toString(QStringLiteral("yyyyMMdd")));
}

QString husegKimenetiMappa() {
    return KimenetiMappa();
}

// Each value is checked against its field before anything is joined, because the record has no
// separators and one overlong value would displace the rest.
QString husegReszletRekord(const HusegBeallitasok& b, const QString& lizingAzonosito,
                           const QString& kotvenyszam, qint64 jutalekAlap, const QDate& kezdet) {
    szamjegyek(QStringLiteral("HusegPartnerSzam"), b.PartnerSzam, 6);
    szamjegyek(QStringLiteral("HusegKereskedoSzam"), b.KereskedoSzam, 9);
    if (b.UzletCim.isEmpty())
        throw HusegAdatHiba(QStringLiteral("Hiányzik a hűségprogram fájl beállítása: HusegUzletCim."));
    if (b.UzletCim.size() > 25)
        throw HusegAdatHiba(QStringLiteral(
            "Hibás a hűségprogram fájl beállítása: HusegUzletCim (legfeljebb 25 karakter lehet)."));
    const QString tag = lizingAzonosito.trimmed();
    if (tag.isEmpty()) throw HusegAdatHiba(QStringLiteral("Hiányzik a szerződés lízingazonosítója."));
    if (tag.size() > 13)
        throw HusegAdatHiba(QStringLiteral("A lízingazonosító hosszabb 13 karakternél: %1").arg(tag));
    const QString kotveny = kotvenyszam.trimmed();
    if (kotveny.isEmpty()) throw HusegAdatHiba(QStringLiteral("Hiányzik a kötvényszám."));
    if (kotveny.size() > 22)
        throw HusegAdatHiba(QStringLiteral("A kötvényszám hosszabb 22 karakternél: %1").arg(kotveny));
    if (jutalekAlap < 0 || jutalekAlap > kLegnagyobbAlap)
        throw HusegAdatHiba(
            QStringLiteral(
                "A jutalékalap (%1) nem írható a hűségprogram fájlba (0 és 99 999 999 között lehet).")
                .arg(jutalekAlap));
    if (!kezdet.isValid())
        throw HusegAdatHiba(QStringLiteral("Hiányzik a szerződés kezdete (kötvényszám: %1).").arg(kotveny));

    // Member HU123 becomes 00000000HU123, and a base of 12500 becomes 1250000 and then 0001250000.
    // The address gets a leading blank, hence at most 25 characters in a field of 26.
    const QString rekord =
        QStringLiteral("UU00") + nullakkal(tag, 13) + nullakkal(b.PartnerSzam, 9) + b.KereskedoSzam +
        (QLatin1Char(' ') + b.UzletCim).leftJustified(26, QLatin1Char(' ')) + QStringLiteral("0000000000") +
        nullakkal(kotveny, 22) + nullakkal(QString::number(jutalekAlap) + QStringLiteral("00"), 10) +
        kezdet.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("000000");
    // Q_ASSERT vanishes from release builds; there the length check in husegFajlTartalom still
    // catches a record of the wrong size.
    Q_ASSERT(rekord.size() == kReszletHossz);
    return rekord;
}

QByteArray husegFajlTartalom(const HusegBeallitasok& b, db::ResultSet& sorok, const QDateTime& idobelyeg) {
    // Tested before the settings, so an empty record set reports that there is no data even where
    // settings are missing.
    if (sorok.recordCount() == 0) throw HusegAdatHiba(QStringLiteral("Nincs átadandó adat!"));
    fajlBeallitasEllenoriz(b);
    QStringEncoder enc(kKodlap);
    if (!enc.isValid()) throw HusegFajlHiba(QStringLiteral("A Windows-1250 kódlap nem érhető el."));

    const QString belyeg = idobelyeg.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString partner = nullakkal(b.PartnerSzam, 9);
    QByteArray out =
        kodol(enc, belyeg + QStringLiteral("UK001") + partner + b.FejlecKod + b.HozzaferesiKod + kSorvege, 0);

    qint64 darab = 0;
    double osszeg = 0;
    // Starts from the first row, whatever position the caller left the record set at.
    for (sorok.moveFirst(); !sorok.eof(); sorok.moveNext()) {
        ++darab;
        const QVariant rekord = sorok.value(0);
        if (!rekord.isValid() || rekord.isNull() || rekord.toString().isEmpty())
            throw HusegAdatHiba(QStringLiteral("A(z) %1. tétel rekordja üres (hiányzik például a szerződés "
                                               "lízingazonosítója); a fájl nem készült el.")
                                    .arg(darab));
        const QString szoveg = rekord.toString();
        if (szoveg.size() != kReszletHossz)
            throw HusegAdatHiba(
                QStringLiteral("A(z) %1. tétel rekordja %2 karakter hosszú, %3 karakter kell; a fájl "
                               "nem készült el.")
                    .arg(darab)
                    .arg(szoveg.size())
                    .arg(kReszletHossz));
        out += kodol(enc, szoveg + kSorvege, int(darab));
        // Rounding after every addition differs from rounding the final sum: bases 2.5 and 2.5 run
        // to 2, then from 4.5 to 4, where a single rounding would give 5. The total can therefore
        // depend on the order of the rows.
        osszeg = legacy::roundHalfEven(osszeg + sorJutalekAlap(sorok));
    }
    // The count and the total must be within their fields before the trailer is built, since
    // nullakkal would let extra digits or a minus sign through.
    if (darab > kLegtobbTetel)
        throw HusegAdatHiba(
            QStringLiteral("A tételek száma (%1) nem fér el a fájl 7 jegyű mezőjében; a fájl nem készült el.")
                .arg(darab));
    if (osszeg < 0)
        throw HusegAdatHiba(QStringLiteral("A jutalékalapok összege negatív (%1); a fájl nem készült el.")
                                .arg(legacy::format(osszeg, QStringLiteral("0"))));
    if (osszeg > kLegnagyobbOsszeg)
        throw HusegAdatHiba(
            QStringLiteral(
                "A jutalékalapok összege (%1) nem fér el a fájl 12 jegyű mezőjében; a fájl nem készült el.")
                .arg(legacy::format(osszeg, QStringLiteral("0"))));

    // Three rows totalling 45000 end the trailer with 0000003, 000000045000 and 00. The cast drops
    // nothing, as osszeg is already whole.
    out += kodol(enc,
                 belyeg + QStringLiteral("UF001") + partner + b.ZaroKod + nullakkal(darab, 7) +
                     nullakkal(static_cast<qint64>(osszeg), 12) + QStringLiteral("00") + kSorvege,
                 0);
    return out;
}

QString husegFajlIr(const HusegBeallitasok& b, db::ResultSet& sorok, const QString& mappa,
                    const QDateTime& most) {
    // Comes first because it also checks the partner number that the file name below is made from.
    const QByteArray tartalom = husegFajlTartalom(b, sorok, most);
    if (!QDir().mkpath(mappa))
        throw HusegFajlHiba(
            QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(mappa)));
    const QString utvonal =
        QDir(mappa).absoluteFilePath(safeFileName(husegFajlNev(b.PartnerSzam, most.date())));
    QSaveFile f(utvonal);
    // QSaveFile writes to a temporary file that commit() renames. When a step fails, the || skips
    // the later ones and the file already under this name stays untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(tartalom) != tartalom.size() || !f.commit())
        throw HusegFajlHiba(QStringLiteral("A hűségprogram fájl nem írható: %1 (%2)")
                                .arg(QDir::toNativeSeparators(utvonal), f.errorString()));
    return utvonal;
}

bool HusegFajlIr() {
    Munkamenet& m = munkamenet();
    try {
        // One clock reading serves both the stamp and the file name, so a run around midnight
        // cannot give them different dates.
        m.ExportFajlNev = husegFajlIr(husegBeallitasok(), m.MegosztottRekordhalmaz, husegKimenetiMappa(),
                                      QDateTime::currentDateTime());
        return true;
    } catch (const HusegAdatHiba& e) {
        // The path of an earlier file must not remain, or a later step could take it for the
        // result of this run.
        m.ExportFajlNev.clear();
        showMessage(e.uzenet());
        return false;
    } catch (...) {
        m.ExportFajlNev.clear();
        throw;
    }
}

}  // namespace kelvora
