#pragma once

// "Számla/Csekk keresés": the picker of a client's open invoice or cheque, shown modally by the
// bank window. The kind (BankTetelAzon 0 invoices, 1 cheques) and the client (BankTetelAzon2) come
// in through the session; "Kiválaszt" hands back the row's AZON in BankTetelAzon2 and its number
// in KivalasztottFajl.

#include "db/resultset.h"

#include <QDialog>

class QPushButton;

namespace kelvora {
class Racs;
}

namespace kelvora::invoicing::notices {

class FrmKivalaszt : public QDialog {
    Q_OBJECT

  public:
    explicit FrmKivalaszt(QWidget* parent = nullptr);
    static QString formName() { return QString::fromUtf8("FrmKiválaszt"); }
    static QString caption() { return QStringLiteral("Számla/Csekk keresés"); }

    void kivalaszt();

    Racs* FGData = nullptr;
    QPushButton* CmdB = nullptr;

  private:
    void szamlaCsekkListaTolt();

    db::ResultSet lista_;
};

void registerSearchWindow();

}  // namespace kelvora::invoicing::notices
