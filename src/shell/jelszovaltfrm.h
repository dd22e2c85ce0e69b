#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {

// "Login": the window in which the logged-in user changes their own password. Field array
// txtPassword: element 1 the current password, 0 the new one, 2 the new one again (top to bottom).
// "Cancel" only hides the window; its fields keep their texts for the next showing.
class JelszoValtFrm : public QWidget {
    Q_OBJECT
  public:
    explicit JelszoValtFrm(QWidget* parent = nullptr);

    std::array<QLineEdit*, 3> txtPassword{};
    std::array<QLabel*, 3> lblLabels{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;  // the password fields, made from the window's field table
};

}  // namespace kelvora
