/*
 * Declares the two small list windows, which collect a user's choices and hand them on as a
 * ReportRequest for a printed report or a spreadsheet. Their controls are public pointers, set in
 * the constructor from the FieldForm each window owns, so they are for use and not for deletion.
 */
#pragma once

#include "reports/reportrequest.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class TobboszlopKombo;
class DatumMezo;
}  // namespace kelvora

namespace kelvora::reports {

// "Jutalék nélküli szerződések": the two age limits, the grouping, the report (code 9) and the list.
class JutalekNelkuliSzerzodesek : public QWidget {
    Q_OBJECT
  public:
    explicit JutalekNelkuliSzerzodesek(QWidget* parent = nullptr);
    ~JutalekNelkuliSzerzodesek() override;
    // Reads the controls as they stand at the call and does not check the limits; the button
    // handlers do that first.
    ReportRequest request() const;
    const FieldForm& mezok() const { return *mezok_; }

    QLineEdit* txtNapok1 = nullptr;
    QLineEdit* txtNapok2 = nullptr;
    QLabel* lblDatum2 = nullptr;
    QComboBox* cmbCsoportositas = nullptr;
    QPushButton* cmdListaKeszites = nullptr;         // "cmdListaKészítés"
    QPushButton* cmdListaKeszitesExcelbe = nullptr;  // "cmdListaKészítésExcelbe"

  private:
    // Rewrites lblDatum2 from both limits, counted back from today.
    void showRange();
    std::unique_ptr<FieldForm> mezok_;
};

// "Ügyfél szerződései": one client's contracts as report code 13 or as a list file.
class frmUgyfelSzerzodesei : public QWidget {
    Q_OBJECT
  public:
    explicit frmUgyfelSzerzodesei(QWidget* parent = nullptr);
    ~frmUgyfelSzerzodesei() override;
    // May come back without a client, which makeList tests for.
    ReportRequest request() const;
    const FieldForm& mezok() const { return *mezok_; }

    QLineEdit* Text3 = nullptr;
    TobboszlopKombo* Szerzodo = nullptr;  // "Szerződő"
    DatumMezo* Text1 = nullptr;
    DatumMezo* Text2 = nullptr;
    QLabel* Label1 = nullptr;
    // Not in the field table: the constructor makes them, and the index is the value sent in the
    // request.
    QRadioButton* RDatra[3] = {};
    QCheckBox* Torolt = nullptr;  // "Törölt"
    QComboBox* BiztositoCB = nullptr;
    QComboBox* ModozatCB = nullptr;
    QCheckBox* chkExcelbe = nullptr;
    QPushButton* JutListNyom = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void makeList();
    std::unique_ptr<FieldForm> mezok_;
    // True just while the picker's text is being copied into Text3.
    bool echo_ = false;
};

void registerSmallListWindows();

}  // namespace kelvora::reports
