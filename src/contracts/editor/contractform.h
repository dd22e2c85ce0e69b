#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QTabWidget;
class QWidget;

namespace kelvora {
class FieldForm;
}

namespace kelvora::contracts {

// The controls of the contract window built from its field table by the shared form builder:
// every control named as the table names it, its tag set, its caption label and mirror label
// beside it, each in its grid cell on its page. Nothing is placed by coordinates.
struct ContractForm {
    std::shared_ptr<FieldForm> form;    // the controls and their values
    QHash<QString, QWidget*> vezerlok;  // by field key
    QHash<QString, QLabel*> cimkek;     // caption labels by name ("Label36", "Lbl(12)")
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTabWidget* SSTab3 = nullptr;
    QWidget* Frame1 = nullptr;    // offer-loading panel
    QWidget* Frame3 = nullptr;    // search panel
    QWidget* Picture1 = nullptr;  // command strip
    QWidget* Picture2 = nullptr;  // version panel
    QWidget* Picture4 = nullptr;  // fleet-line panel
    QWidget* tartalom = nullptr;  // everything, inside the window's scroll area

    QWidget* vezerlo(const QString& nev) const { return vezerlok.value(nev); }
    template <typename W>
    W* v(const QString& nev) const {
        return qobject_cast<W*>(vezerlok.value(nev));
    }
    // A caption label, or a label of the label array "Lbl(n)", or a named display label.
    QLabel* cimke(const QString& nev) const;

  private:
    // The label array by number, found in one walk and walked again when a number is missing.
    mutable QHash<int, QPointer<QLabel>> tombCimkek_;
};

// Builds the controls into `ablak` (which gets one layout holding a scroll area).
ContractForm szerzodesUrlapEpit(QWidget* ablak);

}  // namespace kelvora::contracts
