#pragma once

// The holdings list window: agent, main insurer, main mode, eight optional date ranges, live
// contracts only, single-premium contracts; its outputs are in holdingsoutputs.h.

#include "reports/reportrequest.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
class DatumMezo;
}  // namespace kelvora

namespace kelvora::reports {

class frmAllListaParameterek_Uj : public QWidget {
    Q_OBJECT
  public:
    explicit frmAllListaParameterek_Uj(QWidget* parent = nullptr);
    ~frmAllListaParameterek_Uj() override;
    const FieldForm& mezok() const { return *mezok_; }

    // The window's fields as the outputs and report code 24 read them.
    ReportRequest request() const;

    TobboszlopKombo* UK1 = nullptr;  // "ÜK1"
    QComboBox* BiztositoCB = nullptr;
    QComboBox* ModozatCB = nullptr;
    QCheckBox* chkCsakElo = nullptr;
    QCheckBox* chkEvfordEvvel = nullptr;
    QRadioButton* optEgyszerid[3] = {};
    struct Range {
        QCheckBox* check = nullptr;
        DatumMezo* from = nullptr;
        DatumMezo* to = nullptr;
        QLabel* fromLabel = nullptr;
        QLabel* toLabel = nullptr;
    };
    QList<Range> ranges;  // in the order of holdingsRanges()
    QPushButton* JutListNyom = nullptr;
    QPushButton* imgListaExcelbe = nullptr;
    QPushButton* imgListaPDFbe = nullptr;
    QPushButton* cmbDaroderExport = nullptr;

  private:
    std::unique_ptr<FieldForm> mezok_;
    void rangeToggled(int index);
    void fillAgentByRights();
    int lastKey_ = 0, keyBefore_ = 0;
};

void registerHoldingsWindow();

}  // namespace kelvora::reports
