#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QPushButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
}  // namespace kelvora

namespace kelvora::lists {

// "Üzletkötők listázása": the agents with their figures for a period, as a list file.
class FrmUkLista : public QWidget {
    Q_OBJECT

  public:
    explicit FrmUkLista(QWidget* parent = nullptr);
    ~FrmUkLista() override;
    static QString caption() { return QStringLiteral("Üzletkötők listázása"); }

    void cmdListakeszites_Click();

    QCheckBox* Check1 = nullptr;
    DatumMezo* Kezdete = nullptr;
    DatumMezo* Vege = nullptr;
    QPushButton* cmdListakeszites = nullptr;

  private:
    std::unique_ptr<FieldForm> form_;
};

}  // namespace kelvora::lists
