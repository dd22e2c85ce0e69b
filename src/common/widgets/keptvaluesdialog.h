#pragma once

// The choice after a refused store that was read again (common/rules/keptedits.h): one row per
// field that both the clerk and another workstation changed, her value and the stored value side
// by side, one of the two ticked (hers to start with). "Rendben" (Enter) keeps the ticked values;
// closing the dialog otherwise keeps them too: nothing she typed is dropped unasked.

#include "common/rules/keptedits.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QRadioButton;

namespace kelvora {

class FieldForm;

// One row: the field's caption and both values as the editor shows them.
struct KeptValueRow {
    QString field;
    QString mine;
    QString stored;
};

class KeptValuesDialog : public QDialog {
    Q_OBJECT

  public:
    KeptValuesDialog(const QVector<KeptValueRow>& rows, const QString& title, QWidget* parent = nullptr);

    // Per row: true when her value is ticked.
    QVector<bool> takeMine() const;
    // The two choices of row `i` (object names "mine<i>" and "stored<i>").
    QRadioButton* mineButton(int i) const { return mine_.value(i); }
    QRadioButton* storedButton(int i) const { return stored_.value(i); }

    static QString introText();

  private:
    QVector<QRadioButton*> mine_, stored_;
};

// Shows the dialog modally (execModal) and gives the choice; no rows: nothing asked, none given.
QVector<bool> chooseKeptValues(const QVector<KeptValueRow>& rows, const QString& title,
                               QWidget* parent = nullptr);

// For an editor built by the form builder, after the record was read again into `form`: of the
// fields `keys`, what to put back over it from her values `mine` against `base` (the three-way
// comparison of keptedits.h), asking through the dialog where both changed a field; its rows
// name the field by its caption and show both values as the form shows them.
EditValues chooseTypedEdits(const FieldForm& form, const KeptEdits& edits, const QString& title,
                            QWidget* parent = nullptr);
// Puts the values into the form in the order of `keys` (a field another depends on first).
void putTypedEdits(FieldForm& form, const QStringList& keys, const EditValues& values);

}  // namespace kelvora
