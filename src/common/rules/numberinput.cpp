/*
 * Keeps a numeric field well formed while it is typed in, and turns values into literals for SQL
 * text. The key filter settles on a comma as the decimal mark, while the whole-text filter turns a
 * comma at the end into a point. Both date formatters strip blanks, turn dashes into points, parse
 * through legacy::parseDateTime and rewrite the caller's variant on the way. They part at a text
 * that is no date: SqlErtekFormaz throws, SqlDatumFormaz gives NULL.
 */
#include "common/rules/numberinput.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"

#include <QRegularExpression>

namespace kelvora {

// Meant to run after each single change, since a wrong character further in is not looked at:
// "12," becomes "12.", while "1.2," goes back to "1.2".
QString SzamSzovegSzur(QString& szoveg) {
    if (szoveg.isEmpty()) return szoveg;
    const QChar c = szoveg.back();
    const QString maradek = szoveg.left(szoveg.size() - 1);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        // a digit stays
    } else if (c == QLatin1Char(',')) {
        szoveg = maradek.contains(QLatin1Char('.')) ? maradek : maradek + QLatin1Char('.');
    } else if (c == QLatin1Char('.')) {
        if (maradek.contains(QLatin1Char('.'))) szoveg = maradek;
    } else if (c == QLatin1Char('-')) {
        if (szoveg.size() != 1) szoveg = maradek;
    } else {
        szoveg = maradek;
    }
    return szoveg;
}

qint16 SzamBillentyuSzur(TextFieldState& mezo, qint16& karakter, qint16 tizedesek, bool negativ) {
    const qint16 c = karakter;
    const bool szamjegy = c >= '0' && c <= '9';
    if (!szamjegy && c != 8 && c != ',' && c != '-' && c != '.') return 0;
    if ((c == ',' || c == '.') && tizedesek == 0) return 0;
    // Converted before the separator test, so a typed point and a typed comma meet the same check.
    // That test looks for both marks because the field's text may hold either.
    if (c == '.') karakter = ',';
    if (karakter == ',' && (mezo.text.contains(QLatin1Char('.')) || mezo.text.contains(QLatin1Char(','))))
        return 0;
    if (karakter != '-') return karakter;
    // The minus sign always goes to the front, whatever the caret's place.
    if (negativ && !mezo.text.startsWith(QLatin1Char('-'))) {
        // The caret is read before the text is replaced, then moved past the new sign: place 2 in
        // "15" becomes place 3 in "-15".
        const int p = mezo.caret;
        mezo.setText(QLatin1Char('-') + mezo.text);
        mezo.setCaret(p + 1);
    }
    // Zero even when the sign was just inserted; passing the key on would type a second minus.
    return 0;
}

namespace {

QString blanksRemoved(QString s) {
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('\t'));
    s.remove(QChar(0x00A0));
    return s;
}

// Reads a date text whose blanks have been removed: a time glued to the day ("2014.08.0509:07")
// is read as date and time.
std::optional<QDateTime> readWithoutBlanks(const QString& s) {
    // The day must have exactly two digits, which is what makes the split unambiguous:
    // "2014.08.059:07" gives "2014.08.05" and "9:07".
    static const QRegularExpression glued(
        QStringLiteral("^(\\d{2,4}\\.\\d{1,2}\\.\\d{2}\\.?)(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?)$"));
    const auto m = glued.match(s);
    if (m.hasMatch()) return legacy::parseDateTime(m.captured(1) + QLatin1Char(' ') + m.captured(2));
    return legacy::parseDateTime(s);
}

}  // namespace

QString SqlErtekFormaz(QVariant& ertek, bool ido) {
    if (isNullValue(ertek)) return QStringLiteral("NULL");
    QString szoveg = blanksRemoved(formattedText(ertek));
    szoveg.replace(QLatin1Char('-'), QLatin1Char('.'));
    // Written back before the parse, so the caller's value is already rewritten when the error is
    // thrown.
    ertek = szoveg;
    if (szoveg.isEmpty()) return QStringLiteral("NULL");
    const auto datum = readWithoutBlanks(szoveg);
    if (!datum)
        throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch,
                                   QStringLiteral("Nem jó dátumot adott meg: %1").arg(szoveg));
    // In Qt's format strings MM is the month and mm the minute, so the case of these letters
    // matters.
    QString literal = QLatin1Char('\'') + datum->date().toString(QStringLiteral("MM/dd/yyyy"));
    if (ido) literal += datum->time().toString(QStringLiteral(" HH:mm"));
    return literal + QLatin1Char('\'');
}

QString SqlDatumFormaz(QVariant& ertek, bool ido) {
    if (ertek.typeId() == QMetaType::QString && ertek.toString() == QLatin1String("n/a")) ertek = QString();
    if (isNullValue(ertek)) return QStringLiteral("NULL");
    QString szoveg = blanksRemoved(formattedText(ertek));
    if (szoveg.contains(QLatin1String("Nincs")) || szoveg == QLatin1String("0")) {
        szoveg.clear();
        ertek = szoveg;
    }
    if (szoveg.isEmpty()) return QStringLiteral("NULL");
    // "20140805" becomes "2014.08.05"; eight characters that already have points, such as
    // "2014.8.5", are left as they are.
    if (szoveg.size() == 8 && !szoveg.contains(QLatin1Char('.')))
        szoveg = szoveg.left(4) + QLatin1Char('.') + szoveg.mid(4, 2) + QLatin1Char('.') + szoveg.mid(6);
    if (szoveg.size() > 10) szoveg.truncate(10);
    szoveg.replace(QLatin1Char('-'), QLatin1Char('.'));
    ertek = szoveg;
    const auto datum = legacy::parseDateTime(szoveg);
    if (!datum) return QStringLiteral("NULL");
    // The text was cut to the date, so a literal with the time always carries midnight.
    QString literal = QLatin1Char('\'') + datum->date().toString(QStringLiteral("yyyy.MM.dd"));
    if (ido) literal += datum->time().toString(QStringLiteral(" HH:mm"));
    return literal + QLatin1Char('\'');
}

QString SqlTizedesFormaz(double szam) {
    QString s = legacy::generalText(szam).trimmed();
    // A decimal comma inside SQL text would split the number into two items.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

// One character replaces one, so the length stays the same, but the apostrophes cannot be restored
// from the result.
QString AposztrofCserel(const QString& szoveg) {
    QString s = szoveg;
    s.replace(QLatin1Char('\''), QChar(0x00B4));
    return s;
}

}  // namespace kelvora
