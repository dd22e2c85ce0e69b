#include "common/widgets/textroom.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace kelvora {

namespace {

constexpr auto kAccentedCapitals = "ŐŰÁÉÜÖ";

// The height a one-line label needs so that accents above capitals, drawn in its middle, stay inside.
int accentHeight(const QFontMetrics& fm) {
    const int above = fm.ascent() + fm.boundingRect(QString::fromUtf8(kAccentedCapitals)).top();
    return above < 0 ? fm.height() - 2 * above : fm.height();
}

int fieldWidthFor(const QLineEdit* e, const QString& text) {
    const QFontMetrics fm(e->font());
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    const int shown = e->echoMode() == QLineEdit::Normal ? fm.horizontalAdvance(text) : 0;
    const int sample = fm.horizontalAdvance(fieldSample(e));
    return qMax(qMax(shown, sample), fm.horizontalAdvance(QStringLiteral("000"))) + 2 * frame + m.left() +
           m.right() + 4;
}

// The widest a field may become: its own limit, and inside a drop-down the drop-down's limit less
// what its button takes.
int widestFor(const QLineEdit* e) {
    int widest = e->maximumWidth();
    if (const QWidget* box = e->parentWidget(); box && box->inherits("kelvora::TobboszlopKombo"))
        widest = qMin(widest, box->maximumWidth() - qMax(0, box->sizeHint().width() - e->sizeHint().width()));
    return widest;
}

void fitField(QLineEdit* e) {
    const int need = fieldWidthFor(e, e->text());
    if (e->minimumWidth() >= need) return;
    if (widestFor(e) >= need) {
        e->setMinimumWidth(need);
    } else if (fieldWidthFor(e, QString()) > e->maximumWidth()) {
        // a limit narrower than what the field must show is a limit too narrow
        e->setMaximumWidth(fieldWidthFor(e, QString()));
        if (widestFor(e) >= need) e->setMinimumWidth(need);
    }
}

const char* const kSampleProperty = "kelvoraFieldSample";

}  // namespace

void setFieldSample(QLineEdit* field, const QString& sample) {
    field->setProperty(kSampleProperty, sample);
    fitField(field);
}

QString fieldSample(const QLineEdit* field) {
    return field->property(kSampleProperty).toString();
}

void giveTextsTheirRoom(QWidget* window) {
    if (!window) return;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->wordWrap() || l->text().contains(QLatin1Char('\n'))) continue;
        const int need = accentHeight(l->fontMetrics()) + 2 * l->margin() + 2 * l->frameWidth();
        if (l->minimumHeight() < need && l->maximumHeight() >= need) l->setMinimumHeight(need);
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        fitField(e);
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { fitField(e); });
    }
}

void openFieldsAtTheirLimit(QWidget* window) {
    if (!window) return;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        QWidget* field = e;
        if (QWidget* box = e->parentWidget(); box && box->inherits("kelvora::TobboszlopKombo"))
            field = box;
        else if (!e->parentWidget() || e->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        if (field->maximumWidth() < QWIDGETSIZE_MAX) field->setMinimumWidth(field->maximumWidth());
    }
}

}  // namespace kelvora
