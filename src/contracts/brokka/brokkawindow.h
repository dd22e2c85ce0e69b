#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace kelvora::contracts {

// The installation setting of the default Brokka folder (D_Set row).
inline constexpr int kBrokkaAlapMappaSor = 903;

// frmBrokkaBetolt: a Brokka text file chosen in the folder tree and the file list, loaded into
// D_brokka, turned into its XML copy, or that copy loaded. One operation at a time.
class frmBrokkaBetolt : public QWidget {
    Q_OBJECT
  public:
    explicit frmBrokkaBetolt(QWidget* parent = nullptr);

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListView* File1 = nullptr;
    QPushButton* cmdBetolt = nullptr;
    QPushButton* cmdXMLgeneral = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QProgressBar* prbJelzo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblFolyamat = nullptr;

    // The folder of the lists and the chosen file name (empty: none).
    QString mappa() const;
    QString valasztottFajl() const;
    // Moves the lists to a folder (false, after a message, when it does not exist).
    bool mappaBeallit(const QString& utvonal);

    void cmdBetolt_Click();
    void cmdXMLgeneral_Click();
    void Command2_Click();
    void Command1_Click();

  private:
    void Drive1_Change();
    void Dir1_Change();
    void egyszerre(const QString& munka, const std::function<void()>& muvelet);

    QFileSystemModel* mappak_ = nullptr;
    QFileSystemModel* fajlok_ = nullptr;
    QString mappa_;
    bool fut_ = false;
};

void registerBrokkaWindow();

}  // namespace kelvora::contracts
