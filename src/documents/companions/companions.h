#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

// The two companions of the contract window, each opened by a button of its documents page: the
// proposal PDF chooser for the contract's file identifier, and the mail queue prompt with the
// policyholder's address (read on the window's connection). Each returns the window it opened (closed and
// gone when it had nothing to ask).
QWidget* openProposalChooser(const QString& fileId, QWidget* over = nullptr);
QWidget* openMailPrompt(db::Connection& conn, const QString& fileId, const QVariant& policyholder,
                        QWidget* over = nullptr);

// The buttons on the contract window.
void registerCompanions();

}  // namespace kelvora::documents
