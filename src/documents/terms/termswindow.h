#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class PageView;
class Racs;
namespace documents {

// "Biztosítási feltételek": the insurance terms of the outside catalogue, filtered by insurer,
// mode and a text of the description; a double click shows the term's PDF in the window.
class frmBiztFeltetelek : public QWidget {
    Q_OBJECT
  public:
    explicit frmBiztFeltetelek(QWidget* parent = nullptr);
    ~frmBiztFeltetelek() override;
    const FieldForm& mezok() const { return *mezok_; }
    static QString formName() { return QStringLiteral("frmBiztFeltetelek"); }

    QComboBox* BiztositoCB = nullptr;
    QComboBox* ModozatCB = nullptr;
    QLineEdit* txtKeress = nullptr;
    QPushButton* Command1 = nullptr;  // "Lekérdezés"
    QGroupBox* Frame1 = nullptr;
    Racs* FGData = nullptr;
    PageView* PDFview = nullptr;

    void refreshList();
    void showDocument();
    void download();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void insurerChosen();

    std::unique_ptr<FieldForm> mezok_;
};

void registerTermsWindow();

}  // namespace documents
}  // namespace kelvora
