#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class frmSzerzModosito;

// A command of the contract window's documents page that a subsystem above the window supplies:
// a button, run on the window's connection with the contract's file identifier and its
// policyholder's client code.
struct DocumentPageCommand {
    QString name;  // the button's control name
    QString caption;
    std::function<void(db::Connection& conn, const QString& fileId, const QVariant& policyholder,
                       QWidget* editor)>
        run;
};

// Registered at start-up; each later window gets a button for it.
void addDocumentPageCommand(const DocumentPageCommand& command);
// Puts the buttons on the window's documents page (under its toolbar).
void placeDocumentPageCommands(frmSzerzModosito& editor);

}  // namespace kelvora::contracts
