#pragma once

#include <QDialog>
#include <memory>

class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::lists {

// "Bedolgozandó ajánlatok": the online offers not yet entered; one is handed to the contract
// editor in KivalasztottFajl, marked recorded or cancelled. Shown modally by the editor.
class FrmBedolgozando : public QDialog {
    Q_OBJECT

  public:
    explicit FrmBedolgozando(QWidget* parent = nullptr);
    ~FrmBedolgozando() override;
    static QString caption() { return QStringLiteral("Bedolgozandó ajánlatok"); }

    void AjanlatRacsTolt();
    void CmdB_Click(int index);
    void headingClick(int column);
    int sortOrder() const { return sortOrder_; }

    Racs* FGData = nullptr;
    QPushButton* CmdB[4] = {};

  private:
    QString currentId() const;

    std::unique_ptr<FieldForm> form_;
    int sortOrder_ = 1;
};

}  // namespace kelvora::lists
