#pragma once

#include "common/widgets/formbuilder.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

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

    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;  // the list, made from the window's field table
};

// The loaders' way to the worksheet: no name gives the empty text, a single name is used directly,
// several are offered in the picker (modal); the chosen name, or the empty text for cancel.
QString munkalapotValaszt(const QStringList& nevek);

}  // namespace kelvora
