/*
 * Turns a text file, or one part of it, into rows of raw text with quotes stripped, ending early
 * once opening has failed.
 */
#include "imports/textsource.h"

namespace kelvora::imports {

TextLineSource::TextLineSource(const QString& path, const Profile& profile)
    : RecordSource(path), lines_(path, profile.codePage), quotes_(profile.quotes) {
    if (!lines_.openError().isEmpty()) fail(0, lines_.openError());
}

TextLineSource::TextLineSource(const QString& path, const TextPart& part, const Profile& profile)
    : RecordSource(path),
      lines_(part.bytes, part.linesBefore, profile.codePage),
      quotes_(profile.quotes),
      count_(part.linesBefore) {
    if (!lines_.openError().isEmpty()) fail(0, lines_.openError());
}

bool TextLineSource::nextLine(Row& row) {
    if (failure()) return false;
    // the row's text of the line before is written over
    if (!lines_.next(row.raw)) return false;
    if (quotes_ != QuoteHandling::Keep) row.raw.remove(QLatin1Char('"'));
    // Removed inside words too: "O'Neil" becomes ONeil.
    if (quotes_ == QuoteHandling::RemoveQuotesAndApostrophes) row.raw.remove(QLatin1Char('\''));
    // Count runs from 0, line from 1: after 500 earlier lines, 500 and 501.
    row.count = count_++;
    row.line = lines_.lineNumber();
    return true;
}

}  // namespace kelvora::imports
