#pragma once

// What a clerk types on while a dialog that takes no typing of its own comes up over her window (the
// duplicate-client list that leaving the name field shows): the keys the dialog has no use for (text,
// Tab, Backspace, Delete, Left and Right) are kept instead of reaching the dialog's list or buttons, so
// that no typed space presses a button, and are handed to her window's focused field once the dialog is
// answered, in the order typed. Enter, Escape, the list's Up and Down and the access keys stay the
// dialog's.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace kelvora {

class TypedAhead : public QObject {
    Q_OBJECT

  public:
    explicit TypedAhead(QDialog* dialog);
    ~TypedAhead() override;

    // The window a clerk is typing in now: the focused field's, else the active one.
    static QWidget* typingWindow();
    // Hands the kept keys to `window`'s focused field (a Tab moves on to the next field as it would
    // have) and forgets them.
    void handTo(QWidget* window);
    bool isEmpty() const { return keys_.isEmpty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Key {
        int key;
        int modifiers;
        QString text;
    };
    QPointer<QDialog> dialog_;
    QList<Key> keys_;
};

}  // namespace kelvora
