#pragma once

#include "contracts/core/contractstate.h"
#include "contracts/editor/contractform.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QLabel;
class QWidget;

namespace kelvora {
class FieldForm;
}

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// What a tab of the contract window works with: the window's controls as its field table built
// them, the form-level state, the window's database connection, the window's caption for
// messages, and the window's refresh of its buttons after a command.
struct EditorTabContext {
    const ContractForm* form = nullptr;
    EditorState* state = nullptr;
    std::function<db::Connection&()> connection;
    QString title;
    std::function<void()> refreshButtons;
};

// One tab of the contract window: fills its own grids and boxes and answers its own buttons. The
// window owns it as a child object and calls it when the tab is chosen or a contract is shown.
class EditorTab : public QObject {
  public:
    EditorTab(const EditorTabContext& context, QObject* parent) : QObject(parent), context_(context) {}

  protected:
    QWidget* control(const QString& name) const { return context_.form->vezerlo(name); }
    template <typename W>
    W* v(const QString& name) const {
        return context_.form->v<W>(name);
    }
    QLabel* label(const QString& name) const { return context_.form->cimke(name); }
    // The window's form, keyed by control name (the kept typing of a refused store reads it).
    FieldForm& fieldForm() const { return *context_.form->form; }
    EditorState& state() const { return *context_.state; }
    db::Connection& fo() const { return context_.connection(); }
    const QString& title() const { return context_.title; }
    void refreshButtons() const {
        if (context_.refreshButtons) context_.refreshButtons();
    }
    // The data row chosen in grid `name` (below its fixed rows); -1 without the grid.
    int currentRow(const QString& name) const;

  private:
    EditorTabContext context_;
};

}  // namespace kelvora::contracts
