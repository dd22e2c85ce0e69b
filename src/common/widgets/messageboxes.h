#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QFrame;
class QLabel;
class QPushButton;

namespace kelvora {

// The program's own message window: a header line in bold, the message, and a close button that
// shows a picture; decorative picture strips along the left, right and bottom edges.
class FrmMsgbox : public QDialog {
    Q_OBJECT

  public:
    explicit FrmMsgbox(QWidget* parent = nullptr);

    QLabel* Fejlec = nullptr;
    QLabel* Info = nullptr;
    QPushButton* cmdKilep = nullptr;
    QFrame* picbal = nullptr;
    QFrame* picjobb = nullptr;
    QFrame* picalso = nullptr;
};

// The program's own two-button question window: a header line, the message and two answer buttons
// whose captions the caller gives. The first button sets the session's ValasztottGomb to 1, the
// second to 2; both close the window.
class FrmMsgboxGomb : public QDialog {
    Q_OBJECT

  public:
    explicit FrmMsgboxGomb(QWidget* parent = nullptr);

    QLabel* Fejlec = nullptr;
    QLabel* Info = nullptr;
    QPushButton* cmbGomb1 = nullptr;
    QPushButton* cmbGomb2 = nullptr;
    QFrame* picbal = nullptr;
    QFrame* picjobb = nullptr;
    QFrame* picalso = nullptr;
};

// Shows the message with its header line in FrmMsgbox, modally, and returns when it is closed.
// The flag is not used. The texts may be any value (a null gives the empty text).
void UzenetMutat(const QVariant& uzenet, bool jelzo, const QVariant& fejlec);

// Asks the question in FrmMsgboxGomb with the two button captions, modally. Gives 1 for the
// first button, 2 for the second and 0 when the window was closed otherwise; the answer is also
// left in munkamenet().ValasztottGomb. The flag is not used.
int KetGombosUzenetMutat(const QVariant& uzenet, bool jelzo, const QVariant& fejlec, const QString& gomb1,
                         const QString& gomb2);

}  // namespace kelvora
