/*
 * Keeps one program-wide list of commands and turns it into a row of buttons on a contract
 * window's documents tab. The list is read when a window's row is built, so a command must be
 * registered before that. A click reads the file identifier and policyholder from the form at that
 * moment and runs the command under guardAction.
 */
#include "contracts/editor/documentpagecommands.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "contracts/editor/contracteditor.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::contracts {

namespace {
QList<DocumentPageCommand>& commands() {
    static QList<DocumentPageCommand> list;
    return list;
}
constexpr int kDocumentsTab = 2;
}  // namespace

void addDocumentPageCommand(const DocumentPageCommand& command) {
    for (DocumentPageCommand& c : commands())
        if (c.name == command.name) {
            // A second registration under one name replaces the first in its place, so the button
            // order stays.
            c = command;
            return;
        }
    commands().append(command);
}

void placeDocumentPageCommands(frmSzerzModosito& editor) {
    if (commands().isEmpty()) return;
    QWidget* page = editor.SSTab1()->widget(kDocumentsTab);
    auto* layout = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr;
    if (!layout) return;
    auto* row = new QHBoxLayout;
    for (const DocumentPageCommand& c : commands()) {
        auto* button = new QPushButton(c.caption, page);
        setControlName(button, c.name);
        // The button holds its own copy of c, so a later replacement doesn't reach it.
        QObject::connect(button, &QPushButton::clicked, &editor, [&editor, c] {
            guardAction(
                c.caption,
                [&] {
                    const QString fileId = editor.form().value(QStringLiteral("FileName")).toString();
                    const QVariant policyholder = editor.form().value(QStringLiteral("Szerződő"));
                    c.run(munkamenet().fo(), fileId, policyholder, &editor);
                },
                frmSzerzModosito::caption());
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    layout->insertLayout(1, row);
}

}  // namespace kelvora::contracts
