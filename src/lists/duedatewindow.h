#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::lists {

// "Esedékességi llista paraméterei": the due-date lists of every active agent for a period.
class FrmEsedekessegiLista : public QWidget {
    Q_OBJECT

  public:
    explicit FrmEsedekessegiLista(QWidget* parent = nullptr);
    ~FrmEsedekessegiLista() override;
    static QString caption() { return QStringLiteral("Esedékességi llista paraméterei"); }

    void Command1_Click();
    bool running() const { return running_; }

    QLineEdit* Text3 = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    DatumMezo* Text1 = nullptr;
    DatumMezo* Text2 = nullptr;
    QPushButton* Command1 = nullptr;

  private:
    std::unique_ptr<FieldForm> form_;
    bool running_ = false;
};

}  // namespace kelvora::lists
