#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <memory>

namespace kelvora::fleets {

// "Teljes üzletkötői állomány örökítése" (frmOrokites): one agent's contracts, and optionally
// clients, handed to another agent in the ticked agent positions.
class FrmOrokites : public QWidget {
    Q_OBJECT

  public:
    explicit FrmOrokites(QWidget* parent = nullptr);
    static QString caption() { return QString::fromUtf8("Teljes üzletkötői állomány örökítése"); }

    void cmbOrokites_Click();
    void cmdKilep_Click();
    const FieldForm& mezok() const { return *mezok_; }
    bool fut() const { return fut_; }

  private:
    void kereses(int index);
    std::unique_ptr<FieldForm> mezok_;
    bool fut_ = false;
};

}  // namespace kelvora::fleets
