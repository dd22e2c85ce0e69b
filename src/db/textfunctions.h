#pragma once

#include <QString>
#include <QVariant>

namespace kelvora::db {

// Accented letters take part in the sound code as their unaccented letters: the letter at position
// i of the first text counts as the letter at position i of the second (both backends).
inline constexpr char kSoundexAccented[] = "áàâäãåéèêëíìîïóòôöõőúùûüűýçñÁÀÂÄÃÅÉÈÊËÍÌÎÏÓÒÔÖÕŐÚÙÛÜŰÝÇÑ";
inline constexpr char kSoundexPlain[] = "aaaaaaeeeeiiiioooooouuuuuycnAAAAAAEEEEIIIIOOOOOOUUUUUYCN";
// The letters of a text as the sound code reads them.
QString soundexLetters(const QString& text);

// SQL Server's SOUNDEX: the first letter and three digits of the American Soundex code
// (H and W do not separate equal codes, vowels do); "" for a text without a letter.
QString soundexCode(const QString& text);
// SQL Server's DIFFERENCE: how many of the four SOUNDEX characters agree position by position (0..4).
int soundexDifference(const QString& a, const QString& b);

// Registers hu_fold(text), hu_order(text) (the key of orderKey(), dialect.h), soundex(text) and difference(a,
// b) on an embedded connection (the driver's native handle). PostgreSQL gets the same functions from the
// schema.
void registerSqliteTextFunctions(const QVariant& nativeHandle);

}  // namespace kelvora::db
