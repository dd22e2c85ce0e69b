#pragma once

// FrmGrant, the rights window: users with their passwords, and the rights groups with their grants
// through the rights tree. What it decides is grantrules.h, what it reads and stores userstore.h.

#include "admin/userstore.h"
#include "common/rules/recordeditor.h"

#include <QHash>
#include <QIcon>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvora {
class FieldForm;
class Racs;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::admin {

// The item data roles of the rights tree's nodes.
inline constexpr int kNodeKeyRole = Qt::UserRole;          // "M" and the code
inline constexpr int kNodePictureRole = Qt::UserRole + 1;  // the picture's number, 1 to 8
// The group tree's nodes: the key "M" and the number without its sign, the number as the tag.
inline constexpr int kGroupTagRole = Qt::UserRole + 1;

class FrmGrant : public QWidget {
    Q_OBJECT

  public:
    explicit FrmGrant(QWidget* parent = nullptr);
    ~FrmGrant() override;

    int state() const { return state_; }
    FieldForm& form() const { return *form_; }
    QTreeWidget* rightsTree() const { return TrvW; }
    QTreeWidget* groupTree() const { return TrVwCsop; }
    Racs* userList() const { return FGSped; }
    QTabWidget* tabs() const { return SSTab; }
    QPushButton* button(int index) const { return CmdB[size_t(index)]; }
    // "Ág bejelölése" / "Ág törlése": the branch of the selected right, as the right button does.
    QPushButton* branchButton(bool untick) const { return untick ? cmdAgTorles : cmdAgBejeloles; }
    QLabel* branchHint() const { return lblAg; }
    // The rights tree's node of a code, or nullptr.
    QTreeWidgetItem* rightsNode(const QString& code) const;
    // The right mouse button on the rights tree: ticks (with `untick` unticks) the selected node and
    // every node below it.
    void tickBranch(bool untick);
    // The agent picker's search, as Ctrl+Enter starts it.
    void searchAgents();

  protected:
  private:
    void build();
    void Form_Load();
    void FelhasznaloListaToltes();
    void FelhasznaloMutat();
    void AllapotAlkalmaz();
    void CsoportFaToltes();
    void CsoportNevMutat();
    void JogFaToltes();
    void CsoportJogokToltes();
    void CmdB_Click(int index);
    void userRowChanged();
    void groupClicked(QTreeWidgetItem* item);
    void startNewGroup(bool subgroup);
    void deleteCurrentGroup();
    void save();
    bool saveUser(int* savedUkkod);
    bool saveGroupEdit(int* savedGroup);
    void cancel();
    void afterSave(std::optional<int> group, std::optional<int> ukkod);
    void selectGroup(std::optional<int> number);
    void checkRule(QTreeWidgetItem* item);
    void setTicking(bool allowed);
    void untickAll();
    QStringList tickedCodes() const;
    const UserRow* currentUser() const;
    UserFields fieldsOnScreen() const;
    const GroupRow* currentGroup() const;
    QLineEdit* line(const char* key) const;
    // The group's name and each right of the tree (ticked or not) as the group editor keeps them, and
    // putting them back.
    EditValues groupValues() const;
    void putGroupValues(const EditValues& values);

    std::unique_ptr<FieldForm> form_;
    QTabWidget* SSTab = nullptr;
    Racs* FGSped = nullptr;
    QTreeWidget* TrVwCsop = nullptr;
    QTreeWidget* TrvW = nullptr;
    TobboszlopKombo* Kiválasztott = nullptr;
    QComboBox* CmbJogosultság = nullptr;
    std::array<QPushButton*, 9> CmdB{};
    QPushButton* cmdAgBejeloles = nullptr;
    QPushButton* cmdAgTorles = nullptr;
    QLabel* lblAg = nullptr;

    int state_ = -1;
    bool new_ = false;
    bool subgroup_ = false;
    bool applyingRule_ = false;
    QVector<db::Versioned<UserRow>> users_;
    int userRow_ = -1;
    UserFields shown_;  // the user's fields as they were shown
    // The user shown, its password and the group being changed, each as read: the version, the
    // stored values and the fields as shown (what a refused store keeps her typing against).
    RecordEditor userEditor_;
    RecordEditor passwordEditor_;
    RecordEditor groupEditor_;
    QVector<db::Versioned<GroupRow>> groups_;
    int groupRow_ = -1;
    QHash<QString, QTreeWidgetItem*> rightsNodes_;
    QList<QTreeWidgetItem*> rightsOrder_;
    std::array<QIcon, 9> pictures_;
};

}  // namespace kelvora::admin
