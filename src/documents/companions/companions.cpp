/*
 * Opens the proposal chooser and the e-mail prompt as window-modal windows over the contract
 * window, and adds the two buttons that do so. Both windows delete themselves on closing, so a
 * returned pointer is good only while the window is open.
 */
#include "documents/companions/companions.h"

#include "contracts/editor/documentpagecommands.h"
#include "documents/companions/emailqueue.h"
#include "documents/companions/mailqueue.h"
#include "documents/companions/proposalchooser.h"

namespace kelvora::documents {

namespace {
// Giving the Qt::Window flag to setParent() keeps the widget a window of its own instead of
// embedding it. Setting a parent hides a widget and modality takes effect on showing, so show()
// comes last.
void showOver(QWidget* w, QWidget* over) {
    w->setWindowFlag(Qt::Window);
    if (over) w->setParent(over, Qt::Window);
    w->setWindowModality(Qt::WindowModal);
    w->show();
}
}  // namespace

QWidget* openProposalChooser(const QString& fileId, QWidget* over) {
    auto* w = new FileKivalaszt(fileId);
    showOver(w, over);
    // Loaded after showing, so a message about missing files appears with the chooser already
    // open.
    w->load();
    return w;
}

QWidget* openMailPrompt(db::Connection& conn, const QString& fileId, const QVariant& policyholder,
                        QWidget* over) {
    // The connection is used only to read the address; the prompt queues its request on the
    // session's own connection.
    auto* w = new frmEmailCim(clientEmail(conn, policyholder), fileId);
    showOver(w, over);
    return w;
}

void registerCompanions() {
    contracts::addDocumentPageCommand({QStringLiteral("cmdAjanlatPdf"), QStringLiteral("Ajánlat PDF-jei"),
                                       [](db::Connection&, const QString& fileId, const QVariant&,
                                          QWidget* editor) { openProposalChooser(fileId, editor); }});
    contracts::addDocumentPageCommand(
        {QStringLiteral("cmdEmailKuldes"), QStringLiteral("Küldés e-mailben"),
         [](db::Connection& conn, const QString& fileId, const QVariant& policyholder, QWidget* editor) {
             openMailPrompt(conn, fileId, policyholder, editor);
         }});
}

}  // namespace kelvora::documents
