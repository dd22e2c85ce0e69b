#pragma once

// "Kézi Díjelőírás": the premium notices of one contract at a time: the proposal from the view,
// entering and changing a notice, its cancel mark, issuing and printing the policyholder's
// notices, reprinting, and cancelling a cheque or crediting an invoice.

#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing::notices {

class FrmDijeloiras : public QWidget {
    Q_OBJECT

  public:
    explicit FrmDijeloiras(QWidget* parent = nullptr);
    ~FrmDijeloiras() override;
    static QString formName() { return QStringLiteral("FrmDijeloiras"); }
    static QString caption() { return QStringLiteral("Kézi Díjelőírás"); }

    void parancs(int index);
    void kereses(int index, bool tovabb);
    int allapot() const { return allapot_; }
    const FieldForm& mezok() const { return *mezok_; }

    std::array<Racs*, 2> FGData{};
    std::array<QLineEdit*, 2> TxtKeres{};
    QLineEdit *TxtDKezd = nullptr, *TxtVég = nullptr, *TxtÖsszeg = nullptr, *TxtÉvesDíj = nullptr;
    std::array<QPushButton*, 8> CmdB{};
    // Under an empty contract list: why it is empty.
    QLabel* lblUres = nullptr;

  private:
    std::unique_ptr<FieldForm> mezok_;
    void szerzodesListaTolt();
    void dijeloirasListaTolt();
    void dijeloirasMezokTolt();
    void dijeloirasGombAllapot();
    void racsValtas(int index);
    int szerzodesSor() const;
    int dijeloirasSor() const;
    int aktualisSzerzodes() const;
    void kiallit();
    void csakNyomtat();
    void storno();
    void modositasKezd();
    void dijeloirasRogzit();

    db::ResultSet szerzodesek_;
    db::ResultSet dijeloirasok_;
    int allapot_ = 0;
    bool ujDijeloiras_ = false;
    // the notice being changed: its version as listed, its listed values and its fields as shown
    RecordEditor szerkeszto_;
};

void registerNoticeWindow();

}  // namespace kelvora::invoicing::notices
