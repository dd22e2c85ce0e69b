#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::stationery {

// "Nyomtatványok listázása": the counts of the serials in a state by insurer and kind (of one agent
// for issued ones), the serials of a count, the take-back of one serial, the list file of a main
// insurer and the stationery list report.
class NyomtListazas : public QWidget {
    Q_OBJECT

  public:
    explicit NyomtListazas(QWidget* parent = nullptr);
    ~NyomtListazas() override;
    static QString caption() { return QStringLiteral("Nyomtatványok listázása"); }

    void Count();
    void DrillDown(int row);
    void TakeBack();
    void ListFile();
    void Print();
    void UK1_Kereses();

    QComboBox* Állapotok = nullptr;
    QLabel* Label5 = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    Racs* Darabszámok = nullptr;
    Racs* Nyomt = nullptr;
    TobboszlopKombo* FőBizt = nullptr;
    QPushButton* Picture1 = nullptr;
    QPushButton* cmdListaNyomtat = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int chosenState() const;

    std::unique_ptr<FieldForm> form_;
    bool agentVisible_ = false;
};

}  // namespace kelvora::stationery
