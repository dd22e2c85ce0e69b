// The date procedures on a QLineEdit, and the wiring that makes a line edit a date field.

#include "common/widgets/dateinputfield.h"

#include "common/widgets/leavecheck.h"
#include "common/widgets/textroom.h"

#include "common/rules/dateleave.h"
#include "common/rules/session.h"
#include "common/rules/typeddate.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kelvora {

void DatumMezoMaiNapTolt(QLineEdit* field) {
    TextFieldState state = readFieldState(*field);
    DatumMezoMaiNapTolt(state);
    writeFieldState(*field, state);
}

void DatumMezoBillentyuKezel(QLineEdit* field, qint16& keyCode, qint16& shift) {
    TextFieldState state = readFieldState(*field);
    DatumMezoBillentyuKezel(state, keyCode, shift);
    writeFieldState(*field, state);
}

void DatumMezoGepelesSegit(QLineEdit* field, qint16& keyAscii) {
    TextFieldState state = readFieldState(*field);
    DatumMezoGepelesSegit(state, keyAscii);
    writeFieldState(*field, state);
}

void DatumMezoErvenyesit(QLineEdit* field, bool& cancel) {
    TextFieldState state = readFieldState(*field);
    DatumMezoErvenyesit(state, cancel);
    writeFieldState(*field, state);
}

namespace {

qint16 shiftState(Qt::KeyboardModifiers m) {
    qint16 s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// Keys that move, confirm or leave rather than edit: the field handles them as usual.
bool passesThrough(const QKeyEvent* ev) {
    switch (ev->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return true;
        default:
            break;
    }
    if (ev->key() >= Qt::Key_F1 && ev->key() <= Qt::Key_F35) return true;
    return ev->matches(QKeySequence::Copy) || ev->matches(QKeySequence::SelectAll);
}

// Keys that move the caret: what is typed after them is an edit, not a new date.
bool movesCaret(const QKeyEvent* ev) {
    switch (ev->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

class DateFieldWiring final : public QObject {
  public:
    DateFieldWiring(QLineEdit* field, const DateFieldOptions& options)
        : QObject(field), field_(field), options_(options) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || dateFieldPlain(options_, editorMode())) return false;
        switch (event->type()) {
            case QEvent::FocusIn: {
                // Coming back to the window (or out of a menu) with the focus in the field is not
                // entering it: a date the clerk emptied stays empty.
                const bool back = away_ && stepsAside(static_cast<QFocusEvent*>(event)->reason());
                away_ = false;
                if (options_.fillToday == DateFill::OnFocus && !back) DatumMezoMaiNapTolt(field_);
                typed_.startAfresh(field_->text());
                return false;
            }
            case QEvent::MouseButtonPress:
                typed_.startAfresh(field_->text());
                return false;
            case QEvent::FocusOut:
                away_ = stepsAside(static_cast<QFocusEvent*>(event)->reason());
                takeWholeTypedDate();
                focusLeft(static_cast<QFocusEvent*>(event)->reason());
                return false;
            case QEvent::KeyPress: {
                auto* ev = static_cast<QKeyEvent*>(event);
                typed_.keyComing(field_->text());
                const bool eaten = key(ev);
                if (options_.typingAid) {
                    if (eaten)
                        afterKey(ev);
                    else if (movesCaret(ev))
                        typed_.startAfresh(field_->text());
                }
                return eaten;
            }
            default:
                return false;
        }
    }

  private:
    // The focus goes to another window or a menu and comes back from there.
    static bool stepsAside(Qt::FocusReason reason) {
        return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    }

    // The editor mode of the window the field is on, which the session keeps.
    static int editorMode() { return munkamenet().BetoltesFolyamatban; }

    // A whole date typed over the field (today put in on entering, the caret where the click left
    // it) replaces the text, whatever the overtyping made of its keys.
    void takeWholeTypedDate() {
        if (!options_.typingAid || dateFieldPlain(options_, editorMode())) return;
        const QString whole = typed_.wholeDate(field_->text());
        if (!whole.isEmpty() && whole != field_->text()) field_->setText(whole);
        typed_.startAfresh(field_->text());
    }

    void afterKey(const QKeyEvent* ev) {
        if (ev->key() == Qt::Key_Delete) {
            typed_.startAfresh(field_->text());
        } else if (ev->key() == Qt::Key_Backspace) {
            typed_.dropLast();
        } else if (!ev->text().isEmpty() && ev->text().at(0).isPrint()) {
            typed_.add(ev->text().at(0));
            // eight digits or a dotted date is complete: show it at once
            const QString whole = typed_.wholeDate(field_->text());
            if (whole.size() == 10 && whole != field_->text()) field_->setText(whole);
        }
        typed_.keyDone(field_->text());
    }

    // Runs the leave rule; a wrong date keeps (or takes back) the focus with the text selected.
    bool validate() {
        takeWholeTypedDate();
        if (options_.onLeave == DateLeave::Nothing) return true;
        TextFieldState state = readFieldState(*field_);
        const bool left = dateFieldLeave(state, options_, editorMode());
        writeFieldState(*field_, state);
        return left;
    }

    void focusLeft(Qt::FocusReason reason) {
        // Switching windows or opening a menu is not leaving the field; Tab was checked on the key;
        // the focus passing the field on its way back to a field whose check failed is not leaving
        // it either.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || leaveCheckRunning(field_))
            return;
        // The focus has already moved on (a click elsewhere): check once it has settled and take
        // the focus back for a wrong date, as a leave check of the window (the field the focus
        // passes then is not left by the clerk).
        QPointer<QLineEdit> field = field_;
        QTimer::singleShot(0, this, [this, field] {
            if (!field || field->hasFocus()) return;
            asLeaveCheck(field, [&] {
                if (!validate()) {
                    field->setFocus(Qt::OtherFocusReason);
                    field->selectAll();
                }
            });
        });
    }

    bool key(QKeyEvent* ev) {
        if (ev->key() == Qt::Key_Tab || ev->key() == Qt::Key_Backtab) return !validate();
        if (options_.fillToday == DateFill::OnKey && field_->text().isEmpty()) DatumMezoMaiNapTolt(field_);
        if (options_.deleteClears && ev->key() == Qt::Key_Delete && ev->modifiers() == Qt::NoModifier) {
            field_->clear();
            return true;
        }
        if (!options_.typingAid) return false;  // a line edit whose leaving is checked
        qint16 shift = shiftState(ev->modifiers());
        qint16 code = ev->key() == Qt::Key_Delete ? 46 : ev->key() == Qt::Key_Backspace ? 8 : 0;
        if (code != 0) {
            const qint16 before = code;
            DatumMezoBillentyuKezel(field_, code, shift);
            if (code == 0) return true;
            if (before == 8 && code == 37) {
                field_->cursorBackward(false);
                return true;
            }
            if (code == 46) return false;  // Delete with Shift, Ctrl or Alt goes to the field
        }
        if (passesThrough(ev)) return false;
        const QString text = ev->text();
        if (code == 8 || !text.isEmpty()) {
            qint16 typed = code == 8 ? qint16(8) : static_cast<qint16>(text.at(0).unicode());
            DatumMezoGepelesSegit(field_, typed);
        }
        return true;  // nothing else edits the field (paste, cut, undo...)
    }

    QLineEdit* field_;
    DateFieldOptions options_;
    TypedDate typed_;
    bool away_ = false;  // the field had the focus when its window or a menu took it
};

}  // namespace

namespace {
constexpr char kWiringName[] = "dateFieldWiring";
}  // namespace

void wireDateField(QLineEdit* field, const DateFieldOptions& options) {
    auto* wiring = new DateFieldWiring(field, options);
    wiring->setObjectName(QString::fromLatin1(kWiringName));
    setFieldSample(field, QString::fromLatin1(kDateSample));
}

bool isDateField(const QLineEdit* field) {
    return field && field->findChild<QObject*>(QString::fromLatin1(kWiringName), Qt::FindDirectChildrenOnly);
}

}  // namespace kelvora
