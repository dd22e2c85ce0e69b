/*
 * Puts notices and questions to the user through one replaceable Prompter. The free functions pack
 * their arguments into a PromptRequest, prompter() hands back the installed object or else a Qt
 * message box, and the Answer becomes a bool where a question was asked. The installed pointer is
 * shared state read anew at each call, so a replacement takes effect from the next message on.
 */
#include "common/prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace kelvora {

namespace {
class WidgetPrompter final : public Prompter {
  public:
    Answer ask(const PromptRequest& r) override {
        // The active window becomes the parent so that the modal box stays above it; with none
        // active the parent is null and the box stands alone.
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
            // Just the captions change; exec() still reports the standard button codes, which the
            // comparison below relies on.
            box.button(QMessageBox::Yes)->setText(QStringLiteral("&Igen"));
            box.button(QMessageBox::No)->setText(QStringLiteral("&Nem"));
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

// Borrowed, not owned: the installed object must outlive its use here, and null brings back the
// message box.
Prompter* current = nullptr;
}  // namespace

QString programTitle() {
    return QStringLiteral("Kelvora");
}

void setPrompter(Prompter* p) {
    current = p;
}

Prompter& prompter() {
    static WidgetPrompter fallback;
    return current ? *current : fallback;
}

void showMessage(const QString& text, const QString& title, Icon icon) {
    prompter().ask({PromptRequest::Message, title, text, icon});
}

bool askYesNo(const QString& text, const QString& title, Icon icon) {
    return prompter().ask({PromptRequest::YesNo, title, text, icon}) == Answer::Yes;
}

bool askOkCancel(const QString& text, const QString& title) {
    return prompter().ask({PromptRequest::OkCancel, title, text, Icon::Question}) == Answer::Ok;
}

QString failureText(const QString& work, const QString& description) {
    return work + QLatin1Char('\n') + QStringLiteral("A hiba leírása: ") + description;
}

void showFailure(const QString& work, const QString& description, const QString& title) {
    showMessage(failureText(work, description), title, Icon::Critical);
}

}  // namespace kelvora
