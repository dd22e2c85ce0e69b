#pragma once

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission::closing {

// "Jutalékzárás" (Zárás): the period closing, the posting of loaded commission, the view of the
// commission awaiting distribution, and the places of the statement, list and multi-level buttons.
// A thin shell: the work is PeriodClosing, postLoadedCommission and the closingdata readers.
class ClosingWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ClosingWindow(QWidget* parent = nullptr);
    ~ClosingWindow() override;

    static QString caption() { return QStringLiteral("Jutalékzárás"); }
    const FieldForm& mezok() const { return *mezok_; }

    // The places other parts of the closing subsystem fill with their controls, each an empty
    // vertical layout until they do: the statement and list buttons of the first tab, the
    // multi-level buttons of the closing tab, the list button of the awaiting tab and the controls
    // of the multi-level tab.
    enum class Slot { StatementButtons, MultiLevelButtons, AwaitingListButtons, MultiLevelTab };
    QVBoxLayout* slot(Slot which) const;
    // Called for every closing window once it is built (the statement and structure parts install
    // their buttons here); the window is loaded afterwards.
    using Extension = std::function<void(ClosingWindow&)>;
    static void addExtension(Extension extension);

    void Form_Load();
    void ZarasAlapertekek();
    void cmdKiosztottJutalek_Click();
    void cmdJutSzamfejtes_Click();
    void Command4_Click();
    void Text4_Change();
    void JutListaTul_Click();
    // The client-side distribution; no control of the window starts it.
    void JutalekKiosztasHelyi();

    QTabWidget* SSTab1 = nullptr;
    // Tab 0
    QComboBox* cmbZarasIdMKER = nullptr;
    TobboszlopKombo* ÜK2 = nullptr;
    QPushButton* cmdLyoness = nullptr;
    QGroupBox* Fra1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QRadioButton* JutListaTul0 = nullptr;
    QRadioButton* JutListaTul1 = nullptr;
    TobboszlopKombo* ÜK1 = nullptr;
    // Tab 1
    QLineEdit* txtIdoszakEv = nullptr;
    QLineEdit* txtIdoszakHo = nullptr;
    QLineEdit* txtKieg = nullptr;
    QLineEdit* Text4 = nullptr;
    QCheckBox* chkMLMzarasis = nullptr;
    QPushButton* cmdJutSzamfejtes = nullptr;
    QPushButton* Command4 = nullptr;
    QProgressBar* Folyamat = nullptr;
    QProgressBar* Folyamat2 = nullptr;
    // Tab 2
    Racs* KiosztandóJut = nullptr;
    QPushButton* cmdKiosztottJutalek = nullptr;
    // Tab 3
    QComboBox* cmbZarasID = nullptr;
    TobboszlopKombo* MLM_uzkot = nullptr;

    QDate ElolegAlapDatum;

  signals:
    // The closing chosen in cmbZarasIdMKER changed (its click handler belongs to the statements).
    void statementClosingChosen(int zarasId);

  private:
    void fillGrid(bool payable);
    void setPeriodBoxes(const QDate& d);
    void progress(int done, int total);

    std::unique_ptr<FieldForm> mezok_;
    QVBoxLayout* slots_[4] = {};
};

}  // namespace kelvora::commission::closing
