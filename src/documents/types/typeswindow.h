#pragma once

#include "common/rules/keptedits.h"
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

  private:
    int mainType() const;
    void showMark(int row, bool active);
    // The marks shown, keyed by the type's ID ("A" active, empty not).
    EditValues shownMarks() const;
    // After a refused store: the list read again with the marks changed here since it was loaded
    // set again over it (a mark the other workstation changed too is as stored: both set it alike).
    void reloadKeepingMarks();
    // Whether a mark of the grid differs from the one read (a double click not yet stored).
    bool marksChanged() const;
    db::Versioned<QVector<DocumentType>> types_;
    std::unique_ptr<FieldForm> mezok_;
};

void registerTypesWindow();

}  // namespace documents
}  // namespace kelvora
