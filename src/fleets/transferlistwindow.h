#pragma once

#include "common/widgets/formbuilder.h"
#include "fleets/transfers.h"

#include <QWidget>
#include <memory>

class QRadioButton;

namespace kelvora::fleets {

// "Lista az örökítésre átadott szerződésekről" (ÖrökLista): the transfers handed in between two
// dates, narrowed by the client's agent, main insurer and main mode, written as a list file.
class OrokLista : public QWidget {
    Q_OBJECT

  public:
    explicit OrokLista(QWidget* parent = nullptr);
    static QString caption() { return QString::fromUtf8("Lista az örökítésre átadott szerződésekről"); }

    // The key codes of the last two keys pressed in the agent field.
    int Bill = 0;
    int Bill2 = 0;

    void JutListNyom_Click();
    QRadioButton* ÁllListTul[2] = {};
    const FieldForm& mezok() const { return *mezok_; }

  private:
    void ugynokKereses();
    std::unique_ptr<FieldForm> mezok_;
    AgentPickContext agents_;
};

}  // namespace kelvora::fleets
