#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::contracts {

// The contract's values as the window holds them, keyed by the control name of the field table:
// a text field's text, a date field's "yyyy.mm.dd" text, an amount field's text, a coded combo's
// item data (-1 none chosen) or position, a picker's value (the bound code), a check box's 0/1.
// Opening fills it, saving reads it, the offer loaders fill it; the window copies it into its
// controls and back.
class ContractRecord {
  public:
    QVariant ertek(const QString& mezo) const { return ertekek_.value(mezo); }
    QString szoveg(const QString& mezo) const;
    // A combo's item data or position, -1 when none.
    int index(const QString& mezo) const;
    void beallit(const QString& mezo, const QVariant& ertek) { ertekek_.insert(mezo, ertek); }
    bool van(const QString& mezo) const { return ertekek_.contains(mezo); }
    QStringList mezok() const { return ertekek_.keys(); }
    void urit() { ertekek_.clear(); }
    bool operator==(const ContractRecord& o) const { return ertekek_ == o.ertekek_; }

  private:
    QHash<QString, QVariant> ertekek_;
};

// The values a new contract starts with: the first agent's shares at "100", payment by cheque
// ("Csekk") quarterly ("Negyedéves"), nothing chosen in the insurer, mode and term lists.
ContractRecord ujSzerzodesAlapertek();

}  // namespace kelvora::contracts
