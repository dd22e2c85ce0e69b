#pragma once

#include "common/rules/recordeditor.h"
#include "common/widgets/formbuilder.h"
#include "db/resultset.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class Racs;
}

namespace kelvora::masterdata {

// "Finanszírozó cégek karbantartása": the financier list, kept from the keyboard on the list:
// Insert a new financier, Enter changes the selected one, Delete deletes it.
class FinanszRogz : public QWidget {
    Q_OBJECT

  public:
    explicit FinanszRogz(QWidget* parent = nullptr);

    // The key of the financier being changed, 0 for a new one.
    qint32 modositott() const { return modositott_; }
    void listaBillentyu(int key);
    void rogzit();
    void megsem();
    // The entry's fields, made from their table.
    const FieldForm& mezok() const { return *mezok_; }

    Racs* Lista = nullptr;
    QGroupBox* Bevitel = nullptr;
    QLineEdit* BNeve = nullptr;
    QLineEdit* BCíme = nullptr;
    QPushButton* Rögzít = nullptr;
    QPushButton* Mégsem = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void listaToltes();
    void bevitelMutat();
    bool sorbanFinanszirozo(int sor) const;

    qint32 modositott_ = 0;
    // the financier being changed: its version as listed, its listed values and its fields as the
    // change began
    RecordEditor szerkeszto_;
    db::ResultSet finanszirozok_;       // the rows the list shows
    std::unique_ptr<FieldForm> mezok_;  // the fields, made from the window's field table
};

// Registers the window under the form name "FinanszRögz".
void registerFinancierWindow();

}  // namespace kelvora::masterdata
