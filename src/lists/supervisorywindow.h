#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
namespace db {
class ResultSet;
}
}  // namespace kelvora

namespace kelvora::lists {

// "PSZÁF jelentés": the annual report of a year in three grids and its file.
class FrmPSZAFjelentes : public QWidget {
    Q_OBJECT

  public:
    explicit FrmPSZAFjelentes(QWidget* parent = nullptr);
    ~FrmPSZAFjelentes() override;
    static QString caption() { return QStringLiteral("PSZÁF jelentés"); }

    void cmbJelentesKeszites_Click();
    void cmdExcelOpen_Click();

    QLineEdit* txtJelentesEve = nullptr;
    QPushButton* cmbJelentesKeszites = nullptr;
    QPushButton* cmdExcelOpen = nullptr;
    Racs* grdTargyevebenKozvetitett = nullptr;
    Racs* grdEvvegiZaroAllomany = nullptr;
    Racs* grdJutalek = nullptr;

  private:
    std::unique_ptr<FieldForm> form_;
};

// Fills a grid of the report: its heading row, then one row per result row with the label in
// column 0 and the four numbers of `columns` (result positions) by the grid's pattern; premiums
// (`thousands`) divided by 1000.
void fillReportGrid(Racs& grid, const QStringList& headings, const db::ResultSet& rows,
                    const int (&columns)[4], const bool (&thousands)[4]);

}  // namespace kelvora::lists
