#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvora {

// "Beállítások" (form name and caption): the logged-in user's four personal switches, each a pair of options
// (index 0 gives the value 1, index 1 the value 2). "&Rendben" puts them into the session and stores them,
// "&Mégsem" only hides the window; both keep the selections for the next showing. The window opens
// with fixed selections, not the stored ones.
class BeallitasokFrm : public QWidget {
    Q_OBJECT
  public:
    explicit BeallitasokFrm(QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> Option1{};
    std::array<QRadioButton*, 2> Option2{};
    std::array<QRadioButton*, 2> CsakÉlőJutalék{};
    std::array<QRadioButton*, 2> CsakÉlőÜK{};
    QPushButton* OK = nullptr;
    QPushButton* Mégsem = nullptr;
    QPushButton* cmdDbBackup = nullptr;
    QLabel* Label1 = nullptr;

    // The value of a switch (1 to 4) as the options stand: 1 when its index 0 is selected, else 2.
    int ertek(int kod) const;

    void OK_Click();
    void Mégsem_Click();
    // Backs up every database of the server; Label1 shows the database at hand meanwhile.
    void cmdDbBackup_Click();

  private:
    const std::array<std::array<QRadioButton*, 2>*, 4> kapcsolok_ = {&Option1, &Option2, &CsakÉlőJutalék,
                                                                     &CsakÉlőÜK};
};

}  // namespace kelvora
