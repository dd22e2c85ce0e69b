#pragma once

// The choice after a refused store that was read again (common/rules/keptedits.h): one row per
// field that both the clerk and another workstation changed, her value and the stored value side
// by side, one of the two ticked (hers to start with). "Rendben" (Enter) keeps the ticked values;
// closing the dialog otherwise keeps them too: nothing she typed is dropped unasked. The editor's
// turn (editorturn.h) stores them at once, and the dialog's text says so; an editor still on the
// older helpers leaves her to store them again.

#include "common/rules/keptedits.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

class QRadioButton;

namespace kelvora {

class FieldForm;

// One row: the field's caption and both values as the editor shows them.
struct KeptValueRow {
    QString field;
    QString mine;
    QString stored;
};

// What follows the choice: the values kept are stored at once, or she stores them again herself.
enum class AfterChoice { Stored, StoreAgain };

class KeptValuesDialog : public QDialog {
    Q_OBJECT

  public:
    KeptValuesDialog(const QVector<KeptValueRow>& rows, const QString& title, QWidget* parent = nullptr,
                     AfterChoice then = AfterChoice::Stored);

    // Per row: true when her value is ticked.
    QVector<bool> takeMine() const;
    // The two choices of row `i` (object names "mine<i>" and "stored<i>").
    QRadioButton* mineButton(int i) const { return mine_.value(i); }
    QRadioButton* storedButton(int i) const { return stored_.value(i); }

    static QString introText(AfterChoice then = AfterChoice::Stored);

  private:
    QVector<QRadioButton*> mine_, stored_;
};

// Shows the dialog modally (execModal) and gives the choice; no rows: nothing asked, none given.
QVector<bool> chooseKeptValues(const QVector<KeptValueRow>& rows, const QString& title,
                               QWidget* parent = nullptr, AfterChoice then = AfterChoice::StoreAgain);

// For an editor built by the form builder, after the record was read again into `form`: of the
// fields `keys`, what to put back over it from her values `mine` against `base` (the three-way
// comparison of keptedits.h), asking through the dialog where both changed a field; its rows
// name the field by its caption and show both values as the form shows them.
EditValues chooseTypedEdits(const FieldForm& form, const KeptEdits& edits, const QString& title,
                            QWidget* parent = nullptr);
// Puts the values into the form in the order of `keys` (a field another depends on first).
void putTypedEdits(FieldForm& form, const QStringList& keys, const EditValues& values);

// The keys of every field of the form's table that holds a value, in the table's order.
QStringList valueKeys(const FieldForm& form);
// The whole turn for an editor whose stored fields are its form's: her values are taken from the
// form, `reload` reads the record again into it (false: nothing was read, nothing is put back),
// and her changes against `base` (the form's values as loaded) are put back over what was read,
// asking where both changed a field (`base` is taken as given: the reload may replace the
// editor's own copy). `resume`, when given, runs before anything is put back (the window starts
// its editing again). `keys` limits it to the fields the editor stores (none: every field that
// holds a value). Gives whether anything of hers was put back.
bool reloadKeepingTypedEdits(FieldForm& form, EditValues base, const std::function<bool()>& reload,
                             const QString& title, QWidget* parent = nullptr,
                             const std::function<void()>& resume = {}, const QStringList& keys = {});

}  // namespace kelvora
