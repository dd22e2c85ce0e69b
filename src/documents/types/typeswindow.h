#pragma once

#include "common/rules/recordeditor.h"
#include "documents/types/documenttypes.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class FieldForm;
class Racs;
namespace documents {

// "Dokumentum típusok": the document types of one main type, their active marks (a double click
// toggles one; the store button stores them all) and new types.
class frmDokumentumTipusok : public QWidget {
    Q_OBJECT
  public:
    explicit frmDokumentumTipusok(QWidget* parent = nullptr);
    ~frmDokumentumTipusok() override;
    const FieldForm& mezok() const { return *mezok_; }
    static QString formName() { return QStringLiteral("frmDokumentumTipusok"); }

    QGroupBox* fraJelleg = nullptr;
    QRadioButton* optDokuJelleg0 = nullptr;  // "Ügyfélhez kapcsolódó dokumentum"
    QRadioButton* optDokuJelleg1 = nullptr;  // "Szerződéshez kapcsolódó dokumentum"
    Racs* MSFlexGrid1 = nullptr;
    QLineEdit* txtDokumentumTipusa = nullptr;
    QPushButton* cmbRogzites = nullptr;
    QPushButton* cmbTablaRogzit = nullptr;

    void loadGrid();
    void toggleCurrentRow();
    void storeMarks();
    void addType();
    // Whether a mark of the grid differs from the one read (a double click not yet stored).
    bool marksChanged() const;

  private:
    int mainType() const;
    void showMark(int row, bool active);
    // The marks shown, keyed by the type's ID ("A" active, empty not).
    EditValues shownMarks() const;
    // The marks `kept` shown again, each on its type's row.
    void showMarks(const EditValues& kept);
    // The list as read: the main type's list version and each type's mark, a field of its own keyed
    // by the type's ID (the list is stored whole, versioned through its row of the lists).
    RecordEditor marks_{{}, {}};
    std::unique_ptr<FieldForm> mezok_;
};

void registerTypesWindow();

}  // namespace documents
}  // namespace kelvora
