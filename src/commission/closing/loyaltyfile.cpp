/*
 * Builds a fixed-width text file from one agent's commission items in one closing and puts it in
 * that closing's folder. writeLoyaltyFileOfClosing drives it: it reads the settings, queries the
 * items and passes both to HusegFajlIr, which has the complete content built in memory before it
 * touches the disk. Each record is composed as text, checked against its field widths and encoded
 * on its own, so a bad value stops the run before a folder or file is made. Unusable data ends as
 * a message to the user, while a failure of the file itself passes to the caller.
 */
#include "commission/closing/loyaltyfile.h"

#include "commission/closing/commissionlists.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/workstation.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/privatefiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace kelvora::commission::closing {

namespace {
// The three lengths are the sums of the field widths and leave out the CR LF that
// loyaltyFileContent appends. A changed field needs its constant changed too.
constexpr int kHeaderLength = 52;
constexpr int kItemLength = 117;
constexpr int kTrailerLength = 58;
constexpr qint64 kMostItems = 9'999'999;           // the count field: 7 digits
constexpr qint64 kLargestTotal = 999'999'999'999;  // 12 whole digits
// Compared with the base after scaling to hundredths, so the largest amount is 99 999 999.99.
constexpr qint64 kLargestBase = 9'999'999'999;     // 10 digits, two of them decimals
const char* const kCodePage = "Windows-1250";
const QString kLineEnd = QStringLiteral("\r\n");

// Trimming makes a value of blanks alone count as missing in the later checks.
QString setting(const char* key) {
    return Workstation::value(QString::fromLatin1(key)).trimmed();
}

// Throws unless v has least to most digits. An empty value gets its own message, so the user can
// tell a missing setting from a malformed one.
void digits(const QString& name, const QString& v, int least, int most) {
    if (v.isEmpty())
        throw LoyaltyDataError(QStringLiteral("Hiányzik a hűségprogram fájl beállítása: %1.").arg(name));
    static const QRegularExpression onlyDigits(QStringLiteral("^[0-9]+$"));
    if (v.size() < least || v.size() > most || !onlyDigits.match(v).hasMatch())
        throw LoyaltyDataError(
            least == most
                ? QStringLiteral("Hibás a hűségprogram fájl beállítása: %1 (%2 számjegy kell).")
                      .arg(name)
                      .arg(most)
                : QStringLiteral("Hibás a hűségprogram fájl beállítása: %1 (legfeljebb %2 számjegy).")
                      .arg(name)
                      .arg(most));
}

// Covers the settings that the header and trailer write. The merchant block and the agent code are
// checked where they are used, in loyaltyItemLine and writeLoyaltyFileOfClosing.
void checkFileSettings(const LoyaltySettings& s) {
    digits(QStringLiteral("HusegPartnerSzam"), s.partnerSzam, 1, 9);
    digits(QStringLiteral("HusegHalozatiKod"), s.halozatiKod, 9, 9);
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{14}$"));
    if (s.hozzaferesiKod.isEmpty())
        throw LoyaltyDataError(
            QStringLiteral("Hiányzik a hűségprogram fájl beállítása: HusegHozzaferesiKod."));
    if (!code.match(s.hozzaferesiKod).hasMatch())
        throw LoyaltyDataError(QStringLiteral(
            "Hibás a hűségprogram fájl beállítása: HusegHozzaferesiKod (14 betű vagy számjegy kell)."));
}

// Pads but does not cut: a value longer than width comes back whole and would shift the fields
// after it. Callers therefore check the length or range first.
QString zeroFilled(const QString& v, int width) {
    return v.rightJustified(width, QLatin1Char('0'));
}

// The last `width` characters of `width` zeros followed by the value.
QString lastOfZeros(const QString& v, int width) {
    // Gives exactly width characters for any input. With width 13, "12345" becomes
    // "0000000012345", and a value of 15 characters loses its first two.
    return (QString(width, QLatin1Char('0')) + v).right(width);
}

// Accepts a date, a date with time, or text whose first ten characters are an ISO date, so
// "2024-03-15 00:00:00" gives 15 March 2024. Other text gives an invalid date, which
// loyaltyItemLine refuses.
QDate dateOf(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Decodes the bytes again and compares them with the line, so a character that was replaced rather
// than reported as an error is caught too. The item number, counted from 1, goes into the message;
// 0 stands for the header and trailer, whose text comes from the settings.
QByteArray encoded(QStringEncoder& enc, const QString& line, int item) {
    const QByteArray b = enc(line);
    QStringDecoder dec(kCodePage);
    if (enc.hasError() || dec(b) != line)
        throw LoyaltyDataError(
            item > 0 ? QStringLiteral("A(z) %1. tétel rekordjában olyan karakter van, amely Windows-1250 "
                                      "kódlapon nem írható; a fájl nem készült el.")
                           .arg(item)
                     : QStringLiteral("A hűségprogram fájl beállításaiban olyan karakter van, amely "
                                      "Windows-1250 kódlapon nem írható; a fájl nem készült el."));
    return b;
}

QString stamp(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyyMMddHHmmss"));
}
}  // namespace

// Only collects the values; each is checked when a record or the agent query needs it.
LoyaltySettings loyaltySettings() {
    LoyaltySettings s;
    s.partnerSzam = setting("HusegPartnerSzam");
    s.halozatiKod = setting("HusegHalozatiKod");
    s.hozzaferesiKod = setting("HusegHozzaferesiKod");
    // the block keeps its blanks: they are part of the network's layout
    s.kereskedoBlokk = Workstation::value(QStringLiteral("HusegKereskedoBlokk"));
    s.uzletkotoKod = setting("HusegUzletkotoKod");
    return s;
}

// Rounds to two decimals first, so 0.125 gives 12. llround then only removes the binary noise of
// the multiplication: 1.15 * 100.0 comes out just under 115, and plain truncation would give 114.
qint64 baseInHundredths(const QVariant& base) {
    return std::llround(legacy::roundHalfEven(legacy::toDouble(base), 2) * 100.0);
}

QString loyaltyHeader(const LoyaltySettings& s, const QDateTime& created) {
    checkFileSettings(s);
    // Widths: 5 + 9 + 9 + 1 + 14 + 14 = 52.
    const QString h = QStringLiteral("UK001") + zeroFilled(s.partnerSzam, 9) + s.halozatiKod +
                      QStringLiteral("7") + s.hozzaferesiKod + stamp(created);
    // Q_ASSERT normally vanishes from release builds, so the settings check above is what keeps
    // the width there.
    Q_ASSERT(h.size() == kHeaderLength);
    return h;
}

// Checks everything the record needs before composing it, and throws at the first value that
// fails. The policy number is read early because the other messages name the item by it.
QString loyaltyItemLine(const LoyaltySettings& s, const LoyaltyItem& item) {
    digits(QStringLiteral("HusegPartnerSzam"), s.partnerSzam, 1, 9);
    // Blanks count towards the 45, which is why loyaltySettings leaves this value untrimmed.
    if (s.kereskedoBlokk.size() != 45)
        throw LoyaltyDataError(QStringLiteral(
            "Hibás a hűségprogram fájl beállítása: HusegKereskedoBlokk (pontosan 45 karakter kell)."));
    const QString policy = item.kotvenyszam.toString().trimmed();
    const QString named = policy.isEmpty() ? QString() : QStringLiteral(" (kötvényszám: %1)").arg(policy);
    if (isBlankValue(item.lizingAzonosito))
        throw LoyaltyDataError(QStringLiteral("Hiányzik a szerződés lízingazonosítója%1.").arg(named));
    if (policy.isEmpty()) throw LoyaltyDataError(QStringLiteral("Hiányzik egy tétel kötvényszáma."));
    if (isBlankValue(item.alap))
        throw LoyaltyDataError(QStringLiteral("Hiányzik a jutalékalap%1.").arg(named));
    const qint64 base = baseInHundredths(item.alap);
    // The limit applies to the rounded value: 99 999 999.996 becomes 10 000 000 000 hundredths and
    // is refused. A negative base is refused because its sign would land inside the zero-filled
    // digits.
    if (base < 0 || base > kLargestBase)
        throw LoyaltyDataError(
            QStringLiteral(
                "A jutalékalap%1 nem írható a hűségprogram fájlba (0 és 99 999 999,99 között lehet).")
                .arg(named));
    // An empty start becomes an invalid date, so missing and unreadable dates share the message
    // below.
    const QDate start = isBlankValue(item.kezdet) ? QDate() : dateOf(item.kezdet);
    if (!start.isValid())
        throw LoyaltyDataError(QStringLiteral("Hiányzik a szerződés kezdete%1.").arg(named));

    // Widths: 4 + 13 + 9 + 45 + 22 + 10 + 8 + 6 = 117.
    const QString line = QStringLiteral("UU00") + lastOfZeros(item.lizingAzonosito.toString().trimmed(), 13) +
                         zeroFilled(s.partnerSzam, 9) + s.kereskedoBlokk + lastOfZeros(policy, 22) +
                         zeroFilled(QString::number(base), 10) + start.toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("000000");
    Q_ASSERT(line.size() == kItemLength);
    return line;
}

// Checks count and total against their fields because zeroFilled would let a longer number widen
// the record. The total is in whole units: 2500 is written as 000000002500 followed by "00".
QString loyaltyTrailer(const LoyaltySettings& s, const QDateTime& created, qint64 count, qint64 total) {
    checkFileSettings(s);
    if (count < 0 || count > kMostItems)
        throw LoyaltyDataError(
            QStringLiteral("A tételek száma (%1) nem fér el a fájl 7 jegyű mezőjében; a fájl nem készült el.")
                .arg(count));
    if (total < 0 || total > kLargestTotal)
        throw LoyaltyDataError(QStringLiteral(
            "A jutalékalapok összege nem fér el a fájl 12 jegyű mezőjében; a fájl nem készült el."));
    const QString t = QStringLiteral("UF001") + zeroFilled(s.partnerSzam, 9) + s.halozatiKod +
                      stamp(created) + zeroFilled(QString::number(count), 7) +
                      zeroFilled(QString::number(total), 12) + QStringLiteral("00");
    Q_ASSERT(t.size() == kTrailerLength);
    return t;
}

// Rounds at every step, so the result can differ from the rounded sum: three bases of 0.4 give 0,
// although they add up to 1.2. Order matters as well: 0.5 then 0.6 gives 1, but 0.6 then 0.5 gives
// 2.
qint64 loyaltyRunningTotal(qint64 total, const QVariant& base) {
    return qint64(legacy::roundHalfEven(double(total) + legacy::toDouble(base)));
}

QString loyaltyFileName(const QString& partnerSzam, const QDate& day) {
    // The partner number goes in as set, without the zero filling used in the records.
    return QStringLiteral("H%1_%2.HUM").arg(partnerSzam, day.toString(QStringLiteral("yyyyMMdd")));
}

QString loyaltyFolder(const QString& closingText) {
    return QDir(KimenetiMappa()).absoluteFilePath(closingFolderName(closingText));
}

// The inner join leaves out commission rows that have no matching contract. The order by serial
// number also fixes the trailer's total, since the running total depends on the order of the
// bases.
QVector<LoyaltyItem> loyaltyItems(db::Connection& conn, int closing, const QString& agentCode) {
    const db::ResultSet rows = conn.query(
        QStringLiteral("SELECT S.\"LízingAzonosító\", J.JuKtvKod, J.JuAlap, S.KEZDET FROM Jutalek J "
                       "JOIN szerzek S ON S.\"Szerződéssorszám\" = J.\"szerződéssorszáma\" "
                       "WHERE J.JuUkKod = ? AND J.zaras_id = ? ORDER BY J.\"Sorszám\""),
        {legacy::toInt32(legacy::val(agentCode)), closing});
    QVector<LoyaltyItem> out;
    // The selected columns must stay in the field order of LoyaltyItem, which is filled by
    // position.
    for (int i = 0; i < rows.recordCount(); ++i)
        out.append({rows.at(i, 0), rows.at(i, 1), rows.at(i, 2), rows.at(i, 3)});
    return out;
}

// Header and trailer get the same creation time, and the trailer's count and total come from the
// very items written between them.
QByteArray loyaltyFileContent(const LoyaltySettings& s, const QVector<LoyaltyItem>& items,
                              const QDateTime& created) {
    if (items.isEmpty()) throw LoyaltyDataError(QStringLiteral("Nincs átadandó adat!"));
    QStringEncoder enc(kCodePage);
    // Qt does not offer this code page in every build, so the converter is tested before use.
    if (!enc.isValid()) throw LoyaltyFileError(QStringLiteral("A Windows-1250 kódlap nem érhető el."));
    QByteArray out = encoded(enc, loyaltyHeader(s, created) + kLineEnd, 0);
    qint64 count = 0;
    qint64 total = 0;
    for (const LoyaltyItem& item : items) {
        ++count;
        out += encoded(enc, loyaltyItemLine(s, item) + kLineEnd, int(count));
        // Adds the raw base, not the hundredths written in the record; loyaltyItemLine has already
        // refused a blank or out-of-range one.
        total = loyaltyRunningTotal(total, item.alap);
    }
    out += encoded(enc, loyaltyTrailer(s, created, count, total) + kLineEnd, 0);
    return out;
}

QString HusegFajlIr(const LoyaltySettings& s, const QVector<LoyaltyItem>& items, const QString& folder,
                    const QDateTime& now) {
    // Comes before the folder is made, so that bad data leaves nothing behind on the disk.
    const QByteArray content = loyaltyFileContent(s, items, now);
    if (!makePrivateFolder(folder))
        throw LoyaltyFileError(
            QStringLiteral("A mappa nem hozható létre: %1").arg(QDir::toNativeSeparators(folder)));
    const QString path =
        QDir(folder).absoluteFilePath(safeFileName(loyaltyFileName(s.partnerSzam, now.date())));
    // QSaveFile writes to a temporary file and puts it in place at commit. If a step fails before
    // that, the earlier file of the same name is kept.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size() || !f.commit())
        throw LoyaltyFileError(QStringLiteral("A hűségprogram fájl nem írható: %1 (%2)")
                                   .arg(QDir::toNativeSeparators(path), f.errorString()));
    // Has to follow the commit, because only then does the path name the new file.
    makeFilePrivate(path);
    return path;
}

QString nothingToHandOverText(const QString& closingText, const QString& agentCode) {
    const QString text = QStringLiteral("Nincs átadandó adat!\n");
    if (closingText.trimmed().isEmpty()) return text + QStringLiteral("Nincs kiválasztott zárás.");
    return text + QStringLiteral("Zárás: %1\nÜzletkötő: %2 (a hűségprogram üzletkötője)")
                      .arg(closingText.trimmed(), agentCode);
}

QString writeLoyaltyFileOfClosing(db::Connection& conn, int closing, const QString& closingText) {
    const LoyaltySettings s = loyaltySettings();
    QString missing;
    try {
        // Checked here because no record contains the agent code; it only selects the items.
        if (s.uzletkotoKod.isEmpty())
            throw LoyaltyDataError(
                QStringLiteral("Hiányzik a hűségprogram fájl beállítása: HusegUzletkotoKod."));
        const QVector<LoyaltyItem> items = loyaltyItems(conn, closing, s.uzletkotoKod);
        // Handled before HusegFajlIr, whose own error for an empty list names neither the closing
        // nor the agent.
        if (items.isEmpty()) {
            showMessage(nothingToHandOverText(closingText, s.uzletkotoKod));
            return QString();
        }
        // The clock is read once, so the date in the file name and the time in the records agree.
        return HusegFajlIr(s, items, loyaltyFolder(closingText), clock::now());
    } catch (const LoyaltyDataError& e) {
        // data the file needs is missing: told below; other failures go to the caller
        missing = e.description();
    }
    showMessage(missing);
    return QString();
}

}  // namespace kelvora::commission::closing
