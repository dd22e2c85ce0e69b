#include "imports/textsource.h"

namespace kelvora::imports {

TextLineSource::TextLineSource(const QString& path, const Profile& profile)
    : RecordSource(path), lines_(path, profile.codePage), quotes_(profile.quotes) {
    if (!lines_.openError().isEmpty()) fail(0, lines_.openError());
}

bool TextLineSource::nextLine(Row& row) {
    if (failure()) return false;
    auto line = lines_.next();
    if (!line) return false;
    if (quotes_ != QuoteHandling::Keep) line->remove(QLatin1Char('"'));
    if (quotes_ == QuoteHandling::RemoveQuotesAndApostrophes) line->remove(QLatin1Char('\''));
    row.count = count_++;
    row.line = lines_.lineNumber();
    row.raw = std::move(*line);
    return true;
}

}  // namespace kelvora::imports
