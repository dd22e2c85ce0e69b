#pragma once

#include "clients/clientmerge.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::clients {

// "Ügyfélpártalanító": lists clients by the beginning of their name (upper grid), collects the
// candidate duplicates of the picked client (lower grid), lets the user mark the real duplicates
// and merges them into the picked client. The searches and the merge are plain functions
// (clientmerge.h); the marks live in column 7 of the lower grid.
class frmUgyfelPartalanito : public QWidget {
    Q_OBJECT

  public:
    explicit frmUgyfelPartalanito(QWidget* parent = nullptr);
    ~frmUgyfelPartalanito() override;
    const FieldForm& mezok() const { return *mezok_; }

    static QString formName() { return QStringLiteral("frmUgyfelPartalanito"); }
    // The letters of the label array, in their order (index 0 to 34).
    static QStringList betuk();

    void Form_Load();
    void LabelA_Click(int index);
    void Text1_KeyDown(qint16 keyCode);
    void grdParok_Click();
    void Option1_Click(int index);
    void txtNevKezdet_KeyPress(qint16 keyAscii);
    void grdHasonloak_DblClick();
    void cmdKijelol_Click();
    void cmdOsszevonas_Click();

    // The mark of a lower-grid row.
    bool jelolt(int row) const;
    void jelolesValt(int row);
    GyujtesiSzabaly szabaly() const;

    std::array<QToolButton*, 36> LabelA{};
    QLineEdit* Text1 = nullptr;
    Racs* grdParok = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* txtNevKezdet = nullptr;
    Racs* grdHasonloak = nullptr;
    QPushButton* cmdKijelol = nullptr;
    QPushButton* cmdOsszevonas = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void felsoRacsBeallit();
    void alsoRacsBeallit(int kodSzelesseg);
    void felsoListaTolt(const QString& prefix, int limit);
    void gyujt();
    void jelKep(int row, bool jelolt);
    bool vedett(const std::function<void()>& munka, const QString& mit);

    std::unique_ptr<FieldForm> mezok_;
};

void registerMergeWindow();

}  // namespace kelvora::clients
