#pragma once

// "Díjelőírás": premium notices for many contracts at once. The due instalments up to a cut-off
// day are proposed in the candidate list; the rows moved to the chosen list are stored and issued
// per client on a cheque or a numbered invoice, and printed.

#include "invoicing/notices/batchlists.h"

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing::notices {

class FrmKeziDijeloir : public QWidget {
    Q_OBJECT

  public:
    explicit FrmKeziDijeloir(QWidget* parent = nullptr);
    ~FrmKeziDijeloir() override;
    static QString formName() { return QStringLiteral("FrmKeziDijeloir"); }
    static QString caption() { return QStringLiteral("Díjelőírás"); }
    const FieldForm& mezok() const { return *mezok_; }

    void parancs(int index);
    void duplaKattintas(int index);
    void kattintas(int index);
    void kereses();
    int allapot() const { return allapot_; }
    int aktivRacs() const { return aktivRacs_; }
    const BatchLists& listak() const { return listak_; }

    std::array<DatumMezo*, 1> TxtDVizsg{};
    QComboBox *CmbBiztosító = nullptr, *CmbMódozat = nullptr, *CmbFizM = nullptr, *CmbKeres = nullptr;
    std::array<Racs*, 2> FGData{};
    QLineEdit* TxtKeres = nullptr;
    DatumMezo* TxtFizhat = nullptr;
    QLineEdit *TxtIdVég = nullptr, *TxtDíj = nullptr;
    std::array<QPushButton*, 11> CmdB{};
    QLabel *LblOsszesDb = nullptr, *LblEloirhato = nullptr, *LblKivalasztottDb = nullptr,
           *LblEloirt = nullptr;
    QProgressBar* Folyamat = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void allapotAlkalmaz();
    void osszegekFrissit();
    void racsTolt(int index);
    void aktivValt(int index);
    void kivalasztottValtas();
    void levalogat();
    void ment();
    int sor(int index) const;

    std::unique_ptr<FieldForm> mezok_;
    BatchLists listak_;
    int allapot_ = 0;
    int aktivRacs_ = 0;
    int levalogatott_ = 0;
    bool fut_ = false;
    QColor eredetiFejlecSzin_;
};

void registerBatchWindow();

}  // namespace kelvora::invoicing::notices
