#include "common/widgets/gridcellpaint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QWidget>
#include <cstring>

namespace kelvora {

namespace {

// The styles whose item view cells are painted by the common style's own steps, which the quick
// paint repeats: the background panel of the style, then the text in the cell less its margins,
// elided to its width and aligned as the cell asks.
bool plainStyle(const QStyle* style) {
    const char* name = style->metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0 ||
           std::strcmp(name, "QCommonStyle") == 0;
}

bool plainCell(const QStyleOptionViewItem& o) {
    constexpr QStyleOptionViewItem::ViewItemFeatures kOwnParts = QStyleOptionViewItem::WrapText |
                                                                 QStyleOptionViewItem::HasCheckIndicator |
                                                                 QStyleOptionViewItem::HasDecoration;
    if (o.features & kOwnParts) return false;
    if (o.state & (QStyle::State_HasFocus | QStyle::State_Editing)) return false;
    if (o.direction != Qt::LeftToRight || o.decorationPosition != QStyleOptionViewItem::Left) return false;
    for (const QChar c : o.text)
        if (c == QChar::LineSeparator || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// One line of the text laid out in `width`; its natural width.
qreal layOut(QTextLayout& layout, int width) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal natural = 0;
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
        natural = line.naturalTextWidth();
    }
    layout.endLayout();
    return natural;
}

}  // namespace

CellTextLayouts::CellTextLayouts() = default;
CellTextLayouts::~CellTextLayouts() = default;

size_t qHash(const CellTextLayouts::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.width, key.alignment, key.elide, key.font);
}

bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option, CellTextLayouts& layouts) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    if (!plainStyle(style) || !plainCell(option)) return false;

    // A cell's own background as the style's item panel fills it; a selected cell's panel is the
    // style's (the highlight of its text's place).
    if (option.state & QStyle::State_Selected) {
        painter->save();
        painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & option.rect
                                                      : QRegion(option.rect));
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
        painter->restore();
    } else if (option.backgroundBrush.style() != Qt::NoBrush) {
        const QPointF origin = painter->brushOrigin();
        painter->setBrushOrigin(option.rect.topLeft());
        painter->fillRect(option.rect, option.backgroundBrush);
        painter->setBrushOrigin(origin);
    }
    if (option.text.isEmpty()) return true;

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const CellTextLayouts::Laid& laid = layouts.get(
        {option.text, option.font, textRect.width(),
         int(QStyle::visualAlignment(option.direction, option.displayAlignment)), int(option.textElideMode)},
        [&](const CellTextLayouts::Key& key) {
            QTextOption textOption;
            textOption.setWrapMode(QTextOption::ManualWrap);
            textOption.setTextDirection(option.direction);
            textOption.setAlignment(Qt::Alignment(key.alignment));
            auto layout = std::make_unique<QTextLayout>(key.text, key.font);
            layout->setTextOption(textOption);
            // the glyphs shaped for the line's width are the ones drawn: without the cache the
            // layout drops them at the end of its layout and shapes the text again to draw it
            layout->setCacheEnabled(true);
            const qreal natural = layOut(*layout, key.width);
            // the height as the whole text has it, also when the line is drawn elided
            const QSize size = layout->boundingRect().size().toSize();
            if (natural > key.width) {
                layout->setText(
                    QFontMetrics(key.font).elidedText(key.text, Qt::TextElideMode(key.elide), key.width));
                layOut(*layout, key.width);
            }
            return CellTextLayouts::Laid{std::move(layout), size};
        });
    const QRect placed =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment, laid.size, textRect);
    // the text stays within the cell (elided to its width less the margins): no clip is needed
    const QPen pen = painter->pen();
    painter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    laid.layout->draw(painter, QPointF(textRect.x(), placed.top()));
    painter->setPen(pen);
    return true;
}

}  // namespace kelvora
