#pragma once

// The grid's quick paint of a cell that holds a line of text and nothing else: the same pixels
// as the style's item view painting, with the text laid out once instead of once for its size,
// once for its eliding and once for drawing it.

class QPainter;
class QStyleOptionViewItem;

namespace kelvora {

// Paints the cell of `option` (as QStyledItemDelegate has made it ready) and gives true; gives
// false and paints nothing for a cell the style must paint itself: a picture, a check box, a
// focus frame, wrapped or several lines of text, right-to-left text, or a style other than the
// plain ones whose item painting this repeats.
bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option);

}  // namespace kelvora
