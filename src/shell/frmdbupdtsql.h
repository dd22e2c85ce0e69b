#pragma once

#include "common/widgets/formbuilder.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvora {

namespace db {
class Connection;
}
struct FrissitoSor;

// The maintenance window of the numbered schema changes (dbupdt on the first online-sales
// database): steps through the rows one number at a time and stores the three pieces of the row
// shown, or stores them as a new row. Opened by the main window's hidden maintenance gesture.
class frmDBUPDTsql : public QWidget {
    Q_OBJECT
  public:
    explicit frmDBUPDTsql(QWidget* parent = nullptr);
    ~frmDBUPDTsql() override;

    int AktualisAzon = 0;
    QLabel* Label1 = nullptr;
    std::array<QPlainTextEdit*, 4> txtCommand{};  // elements 1, 2 and 3 (sql, sql2, sql3)
    std::array<QPushButton*, 4> cmdGomb{};        // 0 "Előző", 1 "Következő", 2 "Módosít", 3 "Új"

    void Form_Load();
    void cmdGomb_Click(int index);

    const FieldForm& mezok() const { return *mezok_; }

  private:
    std::unique_ptr<FieldForm> mezok_;  // the row's pieces, made from the window's field table
    // The first online-sales connection: the session's when it is open, else one of the window's
    // own opened with the session's connection text. nullptr (after the message) when neither is.
    db::Connection* kapcsolat();
    void mutat(const FrissitoSor& sor);

    std::unique_ptr<db::Connection> sajat_;
};

}  // namespace kelvora
