/*
 * Puts Qt windows behind the questions, messages and file openings of the rules layer.
 * installWidgetDefaults hands over one shared prompter and two callbacks; a PromptRequest that
 * reaches the prompter becomes a message box, and the button pressed goes back as an Answer. No
 * state is kept between questions, since each ask builds its own box.
 */
#include "common/widgets/widgetdefaults.h"

#include "common/rules/dateinput.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/widgets/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace kelvora {

namespace {
class WidgetPrompter final : public Prompter {
  public:
    // The kind decides the buttons and the possible answers; a kind that is neither YesNo nor
    // OkCancel gets OK alone and returns Answer::Ok however the box was closed.
    Answer ask(const PromptRequest& r) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
            case Icon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case Icon::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case Icon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case Icon::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case Icon::None:
                break;
        }
        if (r.kind == PromptRequest::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("&Igen"));
            box.button(QMessageBox::No)->setText(QStringLiteral("&Nem"));
            // Only an enterAnswer of No puts Enter on "Nem"; any other value leaves it on "Igen".
            box.setDefaultButton(r.enterAnswer == Answer::No ? QMessageBox::No : QMessageBox::Yes);
            // Escape and the close box count as this button, so a dismissed question comes back as
            // Answer::No.
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
        }
        if (r.kind == PromptRequest::OkCancel) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
};
}  // namespace

Prompter& widgetPrompter() {
    // Static, because setDefaultPrompter is given its address and the object has to outlive that
    // call.
    static WidgetPrompter prompter;
    return prompter;
}

void installWidgetDefaults() {
    setDefaultPrompter(&widgetPrompter());
    setDatumUzenetAlap(
        [](const QString& uzenet, const QString& fejlec) { UzenetMutat(uzenet, true, fejlec); });
    setListaFajlAlapMegnyito(
        [](const QString& utvonal) { return QDesktopServices::openUrl(QUrl::fromLocalFile(utvonal)); });
}

}  // namespace kelvora
