/*
 * Attaches date handling to plain line edits through an event filter, and offers the same leave
 * rules as a function without widgets. Key presses go through key, which either lets the line edit
 * act or consumes the event after the shared date routines have changed the text. Leaving is
 * checked by elhagy on one of two paths: at once for Tab and Backtab, or just after the focus has
 * moved for a mouse click and other causes. datumElhagyas repeats the steps of elhagy on a text,
 * so a change to one has to be made in the other.
 */
#include "contracts/datefields.h"

#include "common/rules/dateinput.h"
#include "common/rules/textfieldstate.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/lineeditstate.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace kelvora::contracts {

namespace {

bool tartalmazB(DateKind k) {
    return k == DateKind::B || k == DateKind::BC;
}
bool tartalmazC(DateKind k) {
    return k == DateKind::C || k == DateKind::BC;
}

// Packs the modifiers into one number by adding bits: Shift is 1, Control 2 and Alt 4, so Shift
// with Alt gives 5.
qint16 shiftState(Qt::KeyboardModifiers m) {
    qint16 s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

// Validation of kinds A and B, then the leave check of kind C.
bool elhagy(QLineEdit* box, DateKind kind) {
    if (kind != DateKind::C) {
        TextFieldState state = readFieldState(*box);
        bool cancel = false;
        DatumMezoErvenyesit(state, cancel);
        // The focus request is dropped because the callers deal with focus themselves, by
        // consuming Tab or by setting it back. The state is written before cancel is looked at, so
        // changes made by the validation reach the box even when the leave is refused.
        state.focusRequested = false;
        writeFieldState(*box, state);
        if (cancel) return false;
    }
    if (tartalmazC(kind)) {
        const QVariant r = DatumEllenoriz(box->text());
        const QString s = DatumEllenorizSzoveg(r);
        // The text "0" is the signal for a wrong date; anything else is the rewritten date. For BC
        // the check reads the text the validation has just written.
        if (s == QLatin1String("0")) {
            box->selectAll();
            return false;
        }
        box->setText(s);
    }
    return true;
}

class DatumMezoKezelo final : public QObject {
  public:
    DatumMezoKezelo(QLineEdit* box, DateKind kind, std::function<int()> mod)
        : QObject(box), box_(box), kind_(kind), mod_(std::move(mod)) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return false;
        // mod_ is asked at each event, so a change of mode takes effect without attaching again.
        // Without a mod function the box is never idle.
        const bool tetlen = tartalmazB(kind_) && mod_ && mod_() == 3;
        if (tetlen) return false;
        switch (event->type()) {
            case QEvent::FocusIn:
                if (kind_ == DateKind::A) DatumMezoMaiNapTolt(box_);
                return false;
            case QEvent::FocusOut: {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                // Tab and Backtab were already checked on the key press, so checking here would do
                // it twice. Switching windows or opening a popup doesn't count as leaving.
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                    reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    return false;
                QPointer<QLineEdit> box = box_;
                // The check waits until the focus change is complete, since setting the focus back
                // in the middle of it would interfere. By then the box may be gone or focused
                // again, hence the QPointer and the hasFocus test.
                QTimer::singleShot(0, this, [this, box] {
                    if (!box || box->hasFocus()) return;
                    if (!elhagy(box, kind_)) {
                        box->setFocus(Qt::OtherFocusReason);
                        box->selectAll();
                    }
                });
                return false;
            }
            case QEvent::KeyPress:
                return key(static_cast<QKeyEvent*>(event));
            default:
                return false;
        }
    }

  private:
    bool key(QKeyEvent* ev) {
        // A refused leave returns true, which consumes the key and keeps the focus here. An
        // accepted one lets Qt move on.
        if (ev->key() == Qt::Key_Tab || ev->key() == Qt::Key_Backtab) return !elhagy(box_, kind_);
        if (kind_ == DateKind::C) return false;  // a plain box with a leave check
        if (tartalmazB(kind_)) {
            // Today goes in before the key is handled, so the key then acts on a filled box.
            // Delete still ends with an empty one.
            if (box_->text().isEmpty()) DatumMezoMaiNapTolt(box_);
            if (ev->key() == Qt::Key_Delete) {
                box_->clear();
                return true;
            }
        }
        qint16 shift = shiftState(ev->modifiers());
        qint16 code = ev->key() == Qt::Key_Delete ? 46 : ev->key() == Qt::Key_Backspace ? 8 : 0;
        if (code != 0) {
            // The routine may change code: 0 means the key is fully handled, and Backspace turned
            // into 37 means just a step to the left. An unchanged 46 leaves the deletion to the
            // line edit, and an unchanged 8 goes on to the typing aid below.
            const qint16 before = code;
            DatumMezoBillentyuKezel(box_, code, shift);
            if (code == 0) return true;
            if (before == 8 && code == 37) {
                box_->cursorBackward(false);
                return true;
            }
            if (code == 46) return false;
        }
        switch (ev->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
                return false;
            default:
                break;
        }
        const QString text = ev->text();
        if (code == 8 || !text.isEmpty()) {
            qint16 typed = code == 8 ? qint16(8) : static_cast<qint16>(text.at(0).unicode());
            DatumMezoGepelesSegit(box_, typed);
        }
        // Returning true keeps the line edit from inserting the character itself on top of what
        // the typing aid did.
        return true;
    }

    QLineEdit* box_;
    DateKind kind_;
    std::function<int()> mod_;
};

}  // namespace

void datumMezo(QLineEdit* box, DateKind kind, std::function<int()> mod) {
    if (kind == DateKind::None) return;
    // No pointer is kept, because the box is the parent and deletes the handler. A second call for
    // the same box would add a second handler.
    new DatumMezoKezelo(box, kind, std::move(mod));
}

DatumElhagyas datumElhagyas(const QString& szoveg, DateKind kind, int mod) {
    DatumElhagyas e{szoveg, false};
    if (kind == DateKind::None || (tartalmazB(kind) && mod == 3)) return e;
    if (kind != DateKind::C) {
        TextFieldState state;
        state.setText(szoveg);
        bool cancel = false;
        DatumMezoErvenyesit(state, cancel);
        e.szoveg = state.text;
        if (cancel) {
            e.elutasitva = true;
            return e;
        }
    }
    if (tartalmazC(kind)) {
        const QString s = DatumEllenorizSzoveg(DatumEllenoriz(e.szoveg));
        if (s == QLatin1String("0")) {
            e.elutasitva = true;
            return e;
        }
        e.szoveg = s;
    }
    return e;
}

}  // namespace kelvora::contracts
