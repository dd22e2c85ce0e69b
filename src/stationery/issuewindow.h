#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::stationery {

struct IssueRange;

// "Nyomtatvány kiadás": serial ranges collected for an agent, each reserved as it is added, then
// recorded as one issue and printed on the issue sheet; below, the proposal-number upload.
class NyomtKiad : public QWidget {
    Q_OBJECT

  public:
    explicit NyomtKiad(QWidget* parent = nullptr);
    ~NyomtKiad() override;
    static QString caption() { return QStringLiteral("Nyomtatvány kiadás"); }

    void FoBizt_Change();
    void Sorszam1_LostFocus();
    void Sorszam2_LostFocus();
    void EnableAdd();
    void UK1_Kereses();
    void Rogzit_Click();
    void Kiadottak_Delete();
    void Nyomtatas_Click();
    void ReleaseAll();
    void cmdFeltolt_Click();
    // After a confirmed print of the issue sheet: the working grid starts a new issue.
    void IssuePrinted();

    // The next row of the working grid (the number of ranges + 1) and the issue last sent to print.
    int Sor = 1;
    qint32 j = 0;

    TobboszlopKombo* FőBizt = nullptr;
    TobboszlopKombo* NyomtTip = nullptr;
    QLineEdit* Sorszám1 = nullptr;
    QLineEdit* Sorszám2 = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    Racs* Nyomt = nullptr;
    Racs* Kiadottak = nullptr;
    QPushButton* Rögzít = nullptr;
    QPushButton* Nyomtatas = nullptr;
    QPushButton* Kilep = nullptr;
    TobboszlopKombo* cmbFobiztkodWEB = nullptr;
    QLineEdit* txtWEBsorszamtol = nullptr;
    QLineEdit* txtWEBsorszamIg = nullptr;
    QCheckBox* chkCasco = nullptr;
    QCheckBox* chkGFB = nullptr;
    QPushButton* cmdFeltolt = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    IssueRange rangeOfRow(int row) const;
    void resetWorkingGrid();

    std::unique_ptr<FieldForm> form_;
    qint16 lastKey_ = 0;
};

}  // namespace kelvora::stationery
