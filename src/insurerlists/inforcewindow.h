#pragma once

// "Állomány beolvasás" (FrmAllomany): an insurer's in-force import profile shown and edited, the
// load of its in-force list, the rows per insurer, the deletions and the statement console.

#include "insurerlists/inforceprofile.h"

#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::insurerlists {

class FrmAllomany : public QWidget {
    Q_OBJECT
  public:
    explicit FrmAllomany(QWidget* parent = nullptr);
    ~FrmAllomany() override;
    static QString caption() { return QStringLiteral("Állomány beolvasás"); }
    const FieldForm& mezok() const { return *mezok_; }

    QComboBox* BiztositoCB = nullptr;
    QComboBox* Combo1 = nullptr;
    QVector<QLabel*> LblOszlopok;  // 33 captions
    QVector<QLabel*> txtOszlopok;  // 34 values, by field number
    QVector<QLineEdit*> txtAdat;   // 34 map boxes, by box index
    QPushButton* cmbRogzit = nullptr;
    QPushButton* cmdUjLeiras = nullptr;  // a first profile for an insurer that has none
    QLabel* lblUjLeiras = nullptr;       // says how the first profile is made
    QPushButton* Command1 = nullptr;     // "Betöltés"
    QPlainTextEdit* Text1 = nullptr;
    QLabel* LblFRec = nullptr;
    Racs* Grid2 = nullptr;
    Racs* Grid1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;  // "Exec"
    QPushButton* Command4 = nullptr;  // "Állománytábla"
    QPushButton* Command2 = nullptr;  // every row
    QPushButton* CmdB = nullptr;      // the insurer's rows
    QDateEdit* DTPicker1 = nullptr;
    QPushButton* cmdTorol = nullptr;

    // The file dialog (tests answer it): title, filter; nothing when cancelled.
    std::function<std::optional<QString>(const QString&, const QString&)> fileChooser;
    // The insurer a new profile is made for (tests answer it): id and name of each candidate, the
    // id chosen; nothing when cancelled.
    std::function<std::optional<int>(const QList<std::pair<int, QString>>&)> insurerChooser;

    void Form_Load();
    void BiztositoCB_Click();
    void Combo1_Click();
    void cmbRogzit_Click();
    void cmdUjLeiras_Click();
    void BiztositoSorDarabTolt();
    void openEditMode();
    void Command1_Click();
    void Grid2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    void CmdB_Click();
    void cmdTorol_Click();

    int chosenInsurer() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showProfile(const std::optional<InForceProfile>& profile);
    void setEditMode(bool on);
    // The rows of a query in the console grid (a fill still coming into it is dropped); the
    // records of `rs` from `from` on written after the rows of the records before them.
    void showQueryRows(const db::ResultSet& rs);
    void writeQueryRows(const db::ResultSet& rs, int from);
    void setDeleteCaption();
    // The profile a save would write to, as the controls choose it now.
    ProfileTarget shownTarget() const;

    ProfileTarget editTarget_;
    std::optional<ProfileVersion> shownVersion_;  // the version of the profile shown, read with it
    std::unique_ptr<FieldForm> mezok_;
    bool loading_ = false;
};

void registerInForceWindow();

}  // namespace kelvora::insurerlists
