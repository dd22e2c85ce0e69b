#pragma once

// The statement windows' loaded-item lists: the summary grid (FGData 0), the detail grid with the
// calculated values and their red differences (FGData 1), the candidate grid of the manual
// matching (grdSzerzodesek), the two filters and the three list files. Both windows embed one;
// the queries live in itemlists and candidatesearch.

#include "db/resultset.h"

#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::import {

class ItemListPanel : public QWidget {
    Q_OBJECT

  public:
    // `text1`: the window's policy-number box, which a click on an item grid fills.
    ItemListPanel(QLineEdit* text1, QWidget* parent = nullptr);
    ~ItemListPanel() override;
    const FieldForm& mezok() const { return *mezok_; }

    std::array<Racs*, 2> FGData{};
    Racs* grdSzerzodesek = nullptr;
    QCheckBox* chkBeazon = nullptr;
    QCheckBox* chkCsakAktualis = nullptr;
    QCheckBox* chkHibaListaExcelbe = nullptr;
    QPushButton* cmbJutListaExcelbe = nullptr;
    QPushButton* cmdDuplaTetelek = nullptr;
    std::array<QPushButton*, 1> CmdB{};

    db::ResultSet OsszesitoRekordhalmaz;
    db::ResultSet ReszletesRekordhalmaz;  // the detail list's rows as read so far
    // The detail list's rows, read to its end first.
    const db::ResultSet& wholeDetail();
    int ToltesSzamlalo = 0;

    void JutTetelekOsszesito();
    void JutTetelekReszletes();
    // Both lists as the items stand now, the summary row chosen before kept while it is listed.
    void refreshKeepingChoice();
    // The loaded items were changed here (a load, a deletion, a policy number rewritten): the
    // lists of every other statement window show them as they are now.
    void itemsChangedHere();
    void FGData_Click();
    void FGData_RowColChange();
    void FGData_DblClick();
    void grdSzerzodesek_DblClick();
    void cmbJutListaExcelbe_Click();
    void HibaListaKeszit();
    void cmdDuplaTetelek_Click();

  private:
    QString caption() const;
    void exportList(db::ResultSet rows, const QString& name);
    void writeCandidateHeadings();

    QLineEdit* text1_;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission::import
