// The number typing filters on a QLineEdit.

#include "common/widgets/numberinputfield.h"

#include "common/rules/prompt.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelvora {

QString hibasSzamSzoveg() {
    return QStringLiteral("Ez nem szám");
}

void hibasSzamUzenet() {
    showMessage(hibasSzamSzoveg(), programTitle());
}

void wireNumberTextFilter(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        QString szurt = text;
        SzamSzovegSzur(szurt);
        if (szurt != text) field->setText(szurt);
        field->setCursorPosition(static_cast<int>(field->text().size()));
        // a character dropped is told, so that the number stored is the one the user sees
        if (szurt.size() < text.size()) hibasSzamUzenet();
    });
}

namespace {

class NumberKeyFilter final : public QObject {
  public:
    NumberKeyFilter(QLineEdit* field, qint16 tizedesek, bool negativ)
        : QObject(field), field_(field), tizedesek_(tizedesek), negativ_(negativ) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress) return false;
        auto* ev = static_cast<QKeyEvent*>(event);
        switch (ev->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
                return false;  // confirming and leaving are not typing
            default:
                break;
        }
        // Copy, paste and the other editing shortcuts are control characters: refused.
        if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::Cut) ||
            ev->matches(QKeySequence::Copy) || ev->matches(QKeySequence::Undo) ||
            ev->matches(QKeySequence::Redo))
            return true;
        const QString text = ev->text();
        if (text.isEmpty()) return false;  // arrows, Delete, Home, End...
        qint16 karakter = static_cast<qint16>(text.at(0).unicode());
        const qint16 eredeti = karakter;
        TextFieldState state = readFieldState(*field_);
        const qint16 eredmeny = SzamBillentyuSzur(state, karakter, tizedesek_, negativ_);
        writeFieldState(*field_, state);
        if (eredmeny == 0) {
            const bool minuszElore = eredeti == '-' && negativ_;  // put in front, not refused
            if (!minuszElore && text.at(0).isPrint()) hibasSzamUzenet();
            return true;
        }
        if (eredmeny == eredeti) return false;  // the field inserts it as usual
        field_->insert(QString(QChar(static_cast<char16_t>(eredmeny))));
        return true;
    }

  private:
    QLineEdit* field_;
    qint16 tizedesek_;
    bool negativ_;
};

}  // namespace

void wireNumberKeyFilter(QLineEdit* field, qint16 tizedesek, bool negativ) {
    new NumberKeyFilter(field, tizedesek, negativ);
}

}  // namespace kelvora
