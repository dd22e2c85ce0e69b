#pragma once

// The grid's quick paint of a cell that holds a line of text and nothing else: the same pixels
// as the style's item view painting, with the text laid out once instead of once for its size,
// once for its eliding and once for drawing it, and a text laid out once for every cell that shows
// it in the same font, width and alignment.

#include <QFont>
#include <QHash>
#include <QString>
#include <memory>

class QPainter;
class QStyleOptionViewItem;
class QTextLayout;

namespace kelvora {

// The texts a grid has laid out for its cells, each drawn again as it is wherever a cell shows the
// same text in the same font, width, alignment and eliding (a list repeats its dates, codes and
// names from row to row). It keeps a bounded number of them.
class CellTextLayouts {
  public:
    CellTextLayouts();
    ~CellTextLayouts();
    CellTextLayouts(const CellTextLayouts&) = delete;
    CellTextLayouts& operator=(const CellTextLayouts&) = delete;

    struct Key {
        QString text;
        QFont font;
        int width = 0;
        int alignment = 0;
        int elide = 0;
        bool operator==(const Key& o) const {
            return width == o.width && alignment == o.alignment && elide == o.elide && text == o.text &&
                   font == o.font;
        }
    };
    struct Laid {
        std::unique_ptr<QTextLayout> layout;  // the text laid out at (0, 0), elided where it must be
        QSize size;                           // the whole text's size, as the cell places it
    };
    // The text laid out for the key, made by `lay` the first time.
    template <typename Lay>
    const Laid& get(Key key, Lay&& lay) {
        const auto found = laid_.constFind(key);
        if (found != laid_.constEnd()) return *found.value();
        if (laid_.size() >= kMost) laid_.clear();
        auto made = std::make_shared<Laid>(lay(key));
        return *laid_.insert(std::move(key), std::move(made)).value();
    }

  private:
    static constexpr int kMost = 1000;  // more than a screen of cells
    QHash<Key, std::shared_ptr<const Laid>> laid_;
};

size_t qHash(const CellTextLayouts::Key& key, size_t seed = 0) noexcept;

// Paints the cell of `option` (as QStyledItemDelegate has made it ready) and gives true; gives
// false and paints nothing for a cell the style must paint itself: a picture, a check box, a
// focus frame, wrapped or several lines of text, right-to-left text, or a style other than the
// plain ones whose item painting this repeats. The text is laid out through `layouts`.
bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option, CellTextLayouts& layouts);

}  // namespace kelvora
