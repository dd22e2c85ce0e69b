#pragma once

// The choice after a refused store that was read again (common/rules/keptedits.h): one row per
// field that both the clerk and another workstation changed, her value and the stored value side
// by side, one of the two ticked (hers to start with). "Rendben" (Enter) keeps the ticked values;
// closing the dialog otherwise keeps them too: nothing she typed is dropped unasked. The editor's
// turn (editorturn.h) stores them at once, and the dialog's text says so.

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

    // What the dialog says above the rows: that the values ticked are stored at once.
    static QString introText();

  private:
    QVector<QRadioButton*> mine_, stored_;
};

// Shows the dialog modally (execModal) and gives the choice; no rows: nothing asked, none given.
QVector<bool> chooseKeptValues(const QVector<KeptValueRow>& rows, const QString& title,
                               QWidget* parent = nullptr);

// Puts the values into the form in the order of `keys` (a field another depends on first).
void putTypedEdits(FieldForm& form, const QStringList& keys, const EditValues& values);

}  // namespace kelvora
