#pragma once

#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
namespace documents {

struct AttachmentEntry;

// "Mellékletek karbantartása": the attachment catalogue; Insert adds, Enter changes, Delete
// removes the entry of the current row.
class Melleklet : public QWidget {
    Q_OBJECT
  public:
    explicit Melleklet(QWidget* parent = nullptr);
    ~Melleklet() override;
    const FieldForm& mezok() const { return *mezok_; }
    static QString formName() { return QStringLiteral("Melleklet"); }

    Racs* Lista = nullptr;
    db::ResultSet catalogue_;  // the listed entries, row for row of Lista, with their versions
    QGroupBox* Bevitel = nullptr;
    QLabel* lblFoBizt = nullptr;
    QComboBox* FőBizt = nullptr;
    QLabel* lblFomodozat = nullptr;
    QComboBox* cmbFomodozat = nullptr;
    QLineEdit* txtMellNeve = nullptr;
    QCheckBox* chkKotelezo = nullptr;
    QCheckBox* chkMindenMódozat = nullptr;
    QPushButton* Rögzít = nullptr;
    QPushButton* Mégsem = nullptr;

    void loadGrid();
    void newEntry();
    void changeEntry();
    void deleteEntry();
    void save();
    void cancel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void everyModeChanged();
    // The entry as the fields hold it.
    AttachmentEntry typedEntry() const;
    // After a refused store: the catalogue read again and entry `id` in the fields, the panel
    // closed (false: the entry is gone).
    bool readEntryAgain(int id);
    bool newMode_ = true;
    // The entry as its change began: its version and its fields (a new entry: none).
    RecordEditor entry_;
    std::unique_ptr<FieldForm> mezok_;
};

// "Hiányzó mellékletek lekérdezése": the mandatory attachments missing from the last week's
// contracts, built once when the window opens.
class frmHianyzoMellekletek : public QWidget {
    Q_OBJECT
  public:
    explicit frmHianyzoMellekletek(QWidget* parent = nullptr);
    static QString formName() { return QStringLiteral("frmHianyzoMellekletek"); }
    Racs* grdHiany = nullptr;
};

void registerAttachmentWindows();

}  // namespace documents
}  // namespace kelvora
