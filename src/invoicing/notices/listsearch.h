#pragma once

// The searches of the notice windows' lists, on the cells of one column (data rows from 0).

#include <QStringList>

namespace kelvora::invoicing::notices {

// The search of a list sorted by the column: the row whose prefix (the trimmed cell cut to the
// text's length) matches the text, or the closest smaller one. It starts at `current` (at the
// first row when the current row's prefix is greater), moves down while the prefix is smaller,
// and steps back one row when it went past. `foldCase`: both sides in upper case first; otherwise
// by character code. -1 for an empty list or text.
int sortedPrefixSearch(const QStringList& cells, int current, const QString& text, bool foldCase);

// The search of an unsorted column: the first row, from `current` (the row after it with `next`),
// cyclically, whose prefix equals the text without regard to case. -1 when no row matches.
int cyclicPrefixSearch(const QStringList& cells, int current, const QString& text, bool next);

}  // namespace kelvora::invoicing::notices
