#pragma once

#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::commission::structures {

struct MlmFaCsomopont;

// "MLM törzsadatok" (FrmMLM): the multi-level structures with their levels, the agents' places and
// the tree of a structure. The lists and saves are mlmstructures; the window shows and forwards.
class FrmMLM : public QWidget {
    Q_OBJECT

  public:
    explicit FrmMLM(QWidget* parent = nullptr);
    ~FrmMLM() override;

    static QString caption() { return QStringLiteral("MLM törzsadatok"); }

    // 0 browsing, 1 a structure edited, 2 a level edited, 3 an agent's place edited; lowered by 100
    // while a grid fills.
    qint16 Allapot = 0;
    bool UjRekord = false;

    db::ResultSet RsRendszerek;
    db::ResultSet RsSzintek;
    db::ResultSet RsUzletkotok;

    void MlmRendszerekTolt();
    void MlmSzintekTolt();
    void MlmUzletkotokTolt();
    void MlmUzletkotoHelyTolt();
    void MlmRendszerMezokTolt();
    void MlmSzintMezokTolt();
    void MlmGombAllapot();
    void MlmFaTolt();

    void CmdB_Click(int index);
    void FGData_RowColChange(int index);
    void SSTab_Click(int index);
    void TrvW_MouseUp(Qt::MouseButton button);

    // The current structure's ID, -1 when there is none.
    qint32 aktualisRendszer() const;
    // The structure's and the level's fields, made from their table.
    const FieldForm& mezok() const { return *mezok_; }

    Racs* FGData[4] = {};
    QPushButton* CmdB[9] = {};
    QLineEdit* TxtMLMNév = nullptr;
    QLineEdit* TxtPont = nullptr;
    QLineEdit* TxtSzint = nullptr;
    QLineEdit* TxtSpont = nullptr;
    QLineEdit* TxtTpont = nullptr;
    QLineEdit* TxtEAr = nullptr;
    QComboBox* CmbFelettes = nullptr;
    QComboBox* CmbSzint = nullptr;
    QTreeWidget* TrvW = nullptr;
    QTabWidget* SSTab = nullptr;
    QCheckBox* Chck = nullptr;

  private:
    void build();
    void fillGrid(int index, db::ResultSet& rs, const QStringList& mezok);
    void rekordraAll(int index);
    void sortKivalaszt(int index, int rekord);
    void ok();
    void rendszerOk();
    void szintOk();
    void helyOk();
    void elutasit(const QString& uzenet);
    // After a store refused because another workstation stored the record since: the list of
    // `index` (0 structures, 1 levels) read again with the record of `kulcs` chosen, nothing edited;
    // whether the record was found.
    bool ujraOlvas(int index, const QVariant& kulcs);
    // The structure (0) or the level (1) being changed as listed: its version, its stored values and
    // its fields as shown; none for a new one.
    void szerkesztoBetolt(int index);
    void faAg(const MlmFaCsomopont& cs, QTreeWidgetItem* szulo);

    RecordEditor rendszerSzerkeszto_;
    RecordEditor szintSzerkeszto_;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission::structures
