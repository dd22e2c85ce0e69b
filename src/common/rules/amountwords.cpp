/*
 * Spells amounts in Hungarian by walking the decimal digits from right to left and putting each
 * word in front of what is already built. amountInWordsWithCurrency calls OsszegBetuvelIr, which
 * splits off the cents and leaves the whole part to SzamBetuvelIr, and then adds the name from
 * currencyWord. The word tables and the currency names are built once, at first use.
 */
#include "common/rules/amountwords.h"

#include "common/rules/legacy.h"

#include <QHash>
#include <cmath>

namespace kelvora {

const SzamszoTablak& SzamszoTablaFeltolt() {
    static const SzamszoTablak tablak{
        {QString(), QStringLiteral("egy"), QStringLiteral("kettő"), QStringLiteral("három"),
         QStringLiteral("négy"), QStringLiteral("öt"), QStringLiteral("hat"), QStringLiteral("hét"),
         QStringLiteral("nyolc"), QStringLiteral("kilenc")},
        {QString(), QStringLiteral("tizen"), QStringLiteral("huszon"), QStringLiteral("harminc"),
         QStringLiteral("negyven"), QStringLiteral("ötven"), QStringLiteral("hatvan"),
         QStringLiteral("hetven"), QStringLiteral("nyolcvan"), QStringLiteral("kilencven")},
        {QString(), QStringLiteral("tíz"), QStringLiteral("húsz"), QStringLiteral("ezer"),
         QStringLiteral("millió")}};
    return tablak;
}

QString SzamBetuvelIr(double szam) {
    using legacy::RuntimeError;
    if (!std::isfinite(szam))
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Az összeg nem szám."));
    if (szam != std::trunc(szam))
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Betűvel csak egész szám írható ki."));
    // The limit also protects the table lookup below: nine digits complete at most two groups, so
    // csoportok + 2 stops at 4, the last entry of KerekSzavak; a tenth digit would ask for index
    // 5.
    if (std::fabs(szam) >= 1e9)
        throw RuntimeError(
            RuntimeError::OutOfRange,
            QStringLiteral("A szám túl nagy a betűvel íráshoz: legfeljebb 999 999 999 írható ki."));
    const SzamszoTablak& t = SzamszoTablaFeltolt();
    const QString jegyek = QString::number(static_cast<qint64>(std::fabs(szam)));

    // The digits from the units to the left, in groups of three.
    QString eredmeny;
    int hely = 0;       // 0 units, 1 tens, 2 hundreds
    int csoportok = 0;  // groups completed
    // At a tens digit this tells whether the unit was 0: 20 takes "húsz" from KerekSzavak, 25
    // takes "huszon" from Tizesek. From 30 up both cases share one word, hence the d <= 2 test.
    bool elozoNulla = false;
    for (qsizetype i = jegyek.size() - 1; i >= 0; --i) {
        const int d = jegyek[i].unicode() - '0';
        if (d == 0) {
            elozoNulla = true;
        } else {
            if (hely == 0)
                eredmeny.prepend(t.Egyesek[d]);
            else if (hely == 1)
                eredmeny.prepend(elozoNulla && d <= 2 ? t.KerekSzavak[d] : t.Tizesek[d]);
            else
                eredmeny.prepend(t.Egyesek[d] + QStringLiteral("száz"));
            elozoNulla = false;
        }
        if (hely == 2 && i > 0) {
            ++csoportok;
            const qsizetype kezdet = i >= 3 ? i - 3 : 0;
            // A group of zeros gets no word: 1000000 skips "ezer" and reads "Egymillió". The word
            // goes in ahead of its group's digits because these are later put in front of it.
            if (jegyek.mid(kezdet, i - kezdet).toInt() != 0)
                eredmeny.prepend(t.KerekSzavak[csoportok + 2] + QLatin1Char('-'));
            hely = 0;
        } else {
            ++hely;
        }
    }
    if (!eredmeny.isEmpty()) eredmeny[0] = eredmeny[0].toUpper();
    if (szam < 0) eredmeny.prepend(QStringLiteral("Mínusz "));
    // Zeros in all lower groups leave the dash at the end, as in "Egyezer-" for 1000.
    if (eredmeny.endsWith(QLatin1Char('-'))) eredmeny.chop(1);
    return eredmeny;
}

QString OsszegBetuvelIr(double osszeg) {
    // SzamBetuvelIr gives an empty text for 0, so zero is answered here, without the "azaz, "
    // prefix.
    if (osszeg == 0) return QStringLiteral("Nulla 0/100");
    QString szavak;
    if (osszeg != std::trunc(osszeg)) {
        // Whole part and cents from the amount rounded to two decimals, so that cents rounding
        // up to a whole unit carry into the whole part.
        const double kerekitett = legacy::roundMoney(osszeg, 2);
        const QString fillerek = legacy::format(kerekitett, QStringLiteral("0.00")).right(2);
        const double egesz = std::trunc(kerekitett);
        QString egeszSzavak = SzamBetuvelIr(egesz);
        // For -0.4 the whole part is 0 and yields no words, so the sign is put in here: "azaz,
        // Mínusz 40/100".
        if (egesz == 0 && kerekitett < 0) egeszSzavak = QStringLiteral("Mínusz");
        szavak = egeszSzavak + QLatin1Char(' ') + fillerek + QStringLiteral("/100");
    } else {
        szavak = SzamBetuvelIr(osszeg) + QStringLiteral(" 0/100");
    }
    return QStringLiteral("azaz, ") + szavak;
}

QString currencyWord(const QString& currency) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("HUF"), QStringLiteral("forint")},
        {QStringLiteral("FT"), QStringLiteral("forint")},
        {QStringLiteral("FT."), QStringLiteral("forint")},
        {QStringLiteral("FORINT"), QStringLiteral("forint")},
        {QStringLiteral("EUR"), QStringLiteral("euró")},
        {QStringLiteral("EURO"), QStringLiteral("euró")},
        {QStringLiteral("EURÓ"), QStringLiteral("euró")},
        {QStringLiteral("USD"), QStringLiteral("USA-dollár")},
        {QStringLiteral("GBP"), QStringLiteral("font sterling")},
        {QStringLiteral("CHF"), QStringLiteral("svájci frank")},
    };
    // The lookup ignores case and outer blanks, so " eur " finds "euró"; an unknown currency keeps
    // its own spelling, trimmed.
    const QString key = currency.trimmed().toUpper();
    return names.value(key, currency.trimmed());
}

QString amountInWordsWithCurrency(double amount, const QString& currency) {
    const QString name = currencyWord(currency);
    const QString words = OsszegBetuvelIr(amount);
    return name.isEmpty() ? words : words + QLatin1Char(' ') + name;
}

}  // namespace kelvora
