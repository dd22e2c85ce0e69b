#pragma once

#include "common/widgets/formbuilder.h"
#include "db/resultset.h"

#include <QWidget>
#include <memory>

namespace kelvora {
class Racs;
}

namespace kelvora::fleets {

enum class StateKey;

// "Örökítések listázása és módosítása" (ÖrökMódosít): a client's transfers moved from state to
// state by single keys, and the transfer list of a main insurer printed.
class OrokModosit : public QWidget {
    Q_OBJECT

  public:
    explicit OrokModosit(QWidget* parent = nullptr);
    static QString caption() { return QString::fromUtf8("Örökítések listázása és módosítása"); }

    // The grid filled for the chosen client.
    void RacsTolt();
    // A key on the grid's current row (by the key's text; the Delete key).
    void Rekordok_KeyDown(int qtKey, const QString& text);
    void Command1_Click();

    const FieldForm& mezok() const { return *mezok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<FieldForm> mezok_;
    Racs* racs_ = nullptr;
};

}  // namespace kelvora::fleets
