#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <memory>

namespace kelvora::fleets {

// "Örökítendő szerződések adatainak rögzítése" (ÖrökRögz): a policy recorded for transfer.
class OrokRogz : public QWidget {
    Q_OBJECT

  public:
    explicit OrokRogz(QWidget* parent = nullptr);
    static QString caption() { return QString::fromUtf8("Örökítendő szerződések adatainak rögzítése"); }

    void Command1_Click();
    void Command2_Click();
    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::fleets
