#include "common/widgets/amountfield.h"

#include "common/widgets/textroom.h"

#include "common/rules/amountnumber.h"
#include "common/rules/legacy.h"
#include "common/widgets/numberinputfield.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace kelvora {

namespace {

QVariant nullNumber() {
    return QVariant(QMetaType::fromType<double>());
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// Guards what reaches the field other than by typing (pasting, dropping, undo): blanks are taken
// out, a point becomes the decimal comma, and anything that is not on its way to a number of the
// field's kind is refused.
class OsszegValidator final : public QValidator {
  public:
    OsszegValidator(OsszegMezo* field, const bool* formatting)
        : QValidator(field), field_(field), formatting_(formatting) {}

    State validate(QString& input, int& pos) const override {
        if (*formatting_) return Acceptable;  // the field writing its display form
        QString before = input.left(pos);
        input = amountBlanksRemoved(input);
        pos = static_cast<int>(amountBlanksRemoved(before).size());
        input.replace(QLatin1Char('.'), QLatin1Char(','));
        const QString pattern = QStringLiteral("^%1\\d*%2$")
                                    .arg(field_->negativ() ? QStringLiteral("-?") : QString(),
                                         field_->tizedesek() > 0 ? QStringLiteral("(,\\d*)?") : QString());
        const QRegularExpression re(pattern);
        return re.match(input).hasMatch() ? Acceptable : Invalid;
    }

  private:
    OsszegMezo* field_;
    const bool* formatting_;
};

}  // namespace

OsszegMezo::OsszegMezo(QWidget* parent) : QLineEdit(parent), last_(nullNumber()) {
    setValidator(new OsszegValidator(this, &formatting_));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFieldSample(this, QString::fromLatin1(kAmountSample));
    connect(this, &QLineEdit::textChanged, this, [this] {
        // a text put in from outside (not the display format shown over what was typed) is the
        // number now: the one typed before is gone with it
        if (!formatting_) editText_ = QString();
        const QVariant v = value();
        if (sameValue(v, last_)) return;
        last_ = v;
        emit ertekValtozott(v);
    });
}

void OsszegMezo::setTizedesek(qint16 tizedesek) {
    tizedesek_ = tizedesek < 0 ? qint16(0) : tizedesek;
    if (!hasFocus()) showFormatted();
}

QString OsszegMezo::formatum() const {
    if (!formatum_.isEmpty()) return formatum_;
    return tizedesek_ > 0 ? QStringLiteral("#,##0.") + QString(tizedesek_, QLatin1Char('0'))
                          : QStringLiteral("#,##0");
}

void OsszegMezo::setFormatum(const QString& pattern) {
    formatum_ = pattern;
    if (!hasFocus()) showFormatted();
}

QString OsszegMezo::rawText() const {
    return editText_.isNull() ? text() : editText_;
}

QVariant OsszegMezo::value() const {
    const auto d = osszegSzovegbol(rawText());
    return d ? QVariant(*d) : nullNumber();
}

bool OsszegMezo::ervenyes() const {
    const QString t = rawText();
    return amountBlanksRemoved(t).isEmpty() || osszegSzovegbol(t).has_value();
}

bool OsszegMezo::setValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        editText_ = QString();
        setText(QString());
        return true;
    }
    std::optional<double> d;
    if (value.typeId() == QMetaType::QString)
        d = osszegSzovegbol(value.toString());
    else if (legacy::isNumeric(value))
        d = legacy::toDouble(value);
    if (!d) return false;
    editText_ = QString();
    setText(legacy::generalText(*d));
    if (!hasFocus()) showFormatted();
    return true;
}

void OsszegMezo::showFormatted() {
    const QString raw = rawText();
    const auto d = osszegSzovegbol(raw);
    if (!d) return;   // empty, or not a number: shown as it stands
    editText_ = raw;  // first, so that the value stays what was typed
    formatting_ = true;
    setText(legacy::format(*d, formatum()));
    formatting_ = false;
}

void OsszegMezo::showRaw() {
    if (editText_.isNull()) return;
    const QString raw = editText_;
    editText_ = QString();
    setText(raw);
}

void OsszegMezo::keyPressEvent(QKeyEvent* event) {
    showRaw();
    const QString t = event->text();
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (t.isEmpty() || control || !t.at(0).isPrint() || event->key() == Qt::Key_Backspace ||
        event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);  // moving, deleting, shortcuts (pasting is checked by the validator)
        return;
    }
    // The filter judges the text as it will be once the selection is replaced.
    TextFieldState state = readFieldState(*this);
    state.text.remove(state.caret, state.selectionLength);
    state.selectionLength = 0;
    const QString before = state.text;
    qint16 karakter = static_cast<qint16>(t.at(0).unicode());
    const qint16 eredmeny = SzamBillentyuSzur(state, karakter, tizedesek_, negativ_);
    if (eredmeny != 0) {
        insert(QString(QChar(static_cast<char16_t>(eredmeny))));
    } else if (state.text != before) {
        setText(state.text);  // the minus sign put in front
        setCursorPosition(state.caret);
    }
    event->accept();
}

void OsszegMezo::focusInEvent(QFocusEvent* event) {
    showRaw();
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
}

void OsszegMezo::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    showFormatted();
}

}  // namespace kelvora
