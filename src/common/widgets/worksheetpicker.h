#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;

namespace kelvora {

// "Munkalap választ": the worksheet picker of the spreadsheet loaders. On the way in
// munkamenet().KivalasztottFajl holds the worksheet names separated by ";", which the window takes
// into its list and empties; "OK" puts the chosen (or typed) text back into it, "Mégsem" and the
// close box leave it empty.
class FrmValaszt : public QDialog {
    Q_OBJECT
  public:
    explicit FrmValaszt(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QComboBox* Cmb = nullptr;
    std::array<QPushButton*, 2> CmdB{};  // 0 "OK", 1 "Mégsem"

    void CmdB_Click(int index);

    // The names the window shows for a hand-over text: split at every ";", an empty text giving none.
    static QStringList nevekSzovegbol(const QString& szoveg);
};

// The loaders' way to the worksheet: no name gives the empty text, a single name is used directly,
// several are offered in the picker (modal); the chosen name, or the empty text for cancel.
QString munkalapotValaszt(const QStringList& nevek);

}  // namespace kelvora
