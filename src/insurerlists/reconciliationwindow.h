/*
 * Declares the window class and the function that makes it known to the window registry. The
 * controls and the state of the last choice are public members; the rows behind the list are
 * private and handed out as a copy by shownRows.
 */
#pragma once

// "Állomány aktualizálás" (frmAllaktualiz): one field of the loaded in-force rows compared with
// the contracts, vehicles and clients; the ticked differences applied; the lists and the
// policy-number normalising.

#include "insurerlists/reconciliation.h"

#include <QVector>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kelvora {
class FieldForm;
}

namespace kelvora::insurerlists {

class frmAllaktualiz : public QWidget {
    Q_OBJECT
  public:
    explicit frmAllaktualiz(QWidget* parent = nullptr);
    // Defined in the source file, because mezok_ can be destroyed only where FieldForm is a
    // complete type.
    ~frmAllaktualiz() override;
    static QString caption() { return QStringLiteral("Állomány aktualizálás"); }
    const FieldForm& mezok() const { return *mezok_; }

    // These pointers own nothing: the controls are deleted by their Qt parents along with the
    // window.
    QComboBox* BiztositoCB = nullptr;
    QVector<QRadioButton*> optAdat;  // 17
    QVector<QLabel*> Label1;         // 5 headings
    QTreeWidget* ListBox1 = nullptr;
    QProgressBar* prbJelzo = nullptr;
    QPushButton* CommandButton1 = nullptr;
    QPushButton* CommandButton2 = nullptr;
    QPushButton* cmdReszletesAdatok = nullptr;
    QGroupBox* fraSzerzAdatok = nullptr;
    QVector<QLabel*> Label3;  // 0-14
    QPushButton* CommandButton3 = nullptr;
    QPushButton* CommandButton4 = nullptr;
    QPushButton* CommandButton5 = nullptr;
    QPushButton* CommandButton6 = nullptr;
    QPushButton* CommandButton7 = nullptr;

    // The field last compared, which the processing uses instead of asking the option buttons
    // again.
    int ValasztottAdat = 0;
    // Policy number of the row clicked last, empty until the first click.
    QString ValasztottKtvszam;

    void Form_Load();
    void ListBox1_MouseUp();
    void cmdReszletesAdatok_Click();
    void CommandButton1_Click();
    void CommandButton2_Click();
    void CommandButton3_Click();
    void CommandButton4_Click();
    void CommandButton5_Click();
    void CommandButton6_Click();
    void CommandButton7_Click();

    int chosenField() const;
    int chosenInsurer() const;
    // The rows on show, and whether each is ticked.
    QVector<Difference> shownRows() const { return rows_; }
    void setTicked(int row, bool ticked);
    bool isTicked(int row) const;

  private:
    void writeList(const db::ResultSet& rs);
    // Entry i belongs to top-level item i of ListBox1.
    QVector<Difference> rows_;
    std::unique_ptr<FieldForm> mezok_;
};

void registerReconciliationWindow();

}  // namespace kelvora::insurerlists
