#pragma once

// Amounts in Hungarian words, as printed on invoices ("azaz, Egyezer-kettőszázharmincnégy 0/100")
// and in reports.

#include <QString>
#include <QStringList>

namespace kelvora {

// The word tables: Egyesek (units 1-9), Tizesek (tens before a non-zero unit, 1-9) and KerekSzavak
// (1 "tíz", 2 "húsz", 3 "ezer", 4 "millió"); index 0 of each is unused.
struct SzamszoTablak {
    QStringList Egyesek;
    QStringList Tizesek;
    QStringList KerekSzavak;
};
const SzamszoTablak& SzamszoTablaFeltolt();

// A whole number from -999 999 999 to 999 999 999 in words, capitalised ("Mínusz Öt" for -5); the
// empty text for 0. A number with a fraction or beyond that range raises legacy::RuntimeError with
// a Hungarian description; nothing is shown.
QString SzamBetuvelIr(double szam);

// An amount with its cents: "azaz, " + the words of the whole part + " " + the cents + "/100"
// ("0/100" for a whole amount, "Nulla 0/100" for 0). The cents are the amount rounded to two
// decimals, so 1.999 reads "Kettő 00/100". Too large an amount raises as SzamBetuvelIr.
QString OsszegBetuvelIr(double osszeg);

// The name an amount in words ends with for a currency as an invoice names it (its code or its
// printed name): "forint" for the forint (HUF, Ft, forint), the common foreign ones by their Hungarian
// names, any other by its own text.
QString currencyWord(const QString& currency);

// OsszegBetuvelIr followed by the currency's name: "azaz, Egyezer 0/100 forint".
QString amountInWordsWithCurrency(double amount, const QString& currency);

}  // namespace kelvora
