#pragma once

#include "reports/reportlayout.h"

#include <QPrinter>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QPrintPreviewWidget;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::lists {

// "Grafikonok": new against cancelled business by main insurer and period, for the company, a sales
// group or an agent, drawn by the report layer's chart report in the window's own viewer.
class FrmStatisztika : public QWidget {
    Q_OBJECT

  public:
    explicit FrmStatisztika(QWidget* parent = nullptr);
    ~FrmStatisztika() override;
    static QString caption() { return QStringLiteral("Grafikonok"); }

    void cmbIdoszak0_Change();
    void optSzint_Click(int level);
    void cmbReportkeszit_Click();
    // The layout last shown (nothing before the first showing).
    const reports::ReportLayout* shownLayout() const { return shown_ ? &*shown_ : nullptr; }

    QComboBox* cmbIdoszak[2] = {};
    QRadioButton* optSzint[3] = {};
    QComboBox* cmbCsoportok = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    QPushButton* cmbReportkeszit = nullptr;
    QPrintPreviewWidget* crv = nullptr;

  private:
    std::unique_ptr<FieldForm> form_;
    std::unique_ptr<QPrinter> printer_;
    std::optional<reports::ReportLayout> shown_;
    bool companyOffered_ = true;
};

}  // namespace kelvora::lists
