#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <memory>

namespace kelvora::fleets {

// "Biztosító választás" (frmBiztValasztAjTovhoz): the insurer whose proposal forwarding sheet the
// report window prints.
class FrmBiztValasztAjTovhoz : public QWidget {
    Q_OBJECT

  public:
    explicit FrmBiztValasztAjTovhoz(QWidget* parent = nullptr);
    static QString caption() { return QString::fromUtf8("Biztosító választás"); }

    void cmbOK_Click();
    void cmbMegsem_Click();
    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::fleets
