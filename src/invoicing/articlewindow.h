#pragma once

// "Cikk/Szolgáltatás törzs": the article master, from the menu or as the invoice editor's picker.

#include "common/rules/recordeditor.h"
#include "db/resultset.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::invoicing {

class FrmCikkSzolg : public QWidget {
    Q_OBJECT

  public:
    explicit FrmCikkSzolg(QWidget* parent = nullptr);
    ~FrmCikkSzolg() override;
    static QString formName() { return QStringLiteral("FrmCikkSzolg"); }

    void parancs(int index);
    int uzemmod() const { return mod_; }
    // The article's fields, made from their table.
    const FieldForm& mezok() const { return *mezok_; }

    Racs* FGSped = nullptr;
    std::array<QLineEdit*, 4> TxtSzöveg{};
    QComboBox *CmbME = nullptr, *CmbÁFA = nullptr, *CmbCikkCsoport = nullptr, *CmbTípus = nullptr;
    std::array<QPushButton*, 10> CmdB{};

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Reloads the list; `sor` (when given) names the row to choose in the reloaded list.
    void listaTolt(const std::function<int(const db::ResultSet&)>& sor);
    void mutat();
    void gombok();
    int aktualis() const;
    void modositasKezd();
    void rogzit();

    db::ResultSet lista_;
    int mod_ = -1;
    bool uj_ = false;
    bool valaszto_ = false;
    std::unique_ptr<FieldForm> mezok_;
    // the article being changed: its version as listed, its listed values and its fields as shown
    RecordEditor szerkeszto_;
};

void registerArticleWindow();

}  // namespace kelvora::invoicing
