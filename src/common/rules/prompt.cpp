/*
 * Sends each message and question to a single current prompter: the installed one, else the
 * default, else a built-in one that needs no screen. The helpers pack their arguments into a
 * PromptRequest and reduce the answer to a bool, so anything but Yes or Ok counts as a refusal.
 * Both installed pointers are only borrowed: their owner must keep the object alive until it is
 * replaced.
 */
#include "common/rules/prompt.h"

#include <QtGlobal>
#include <utility>

namespace kelvora {

namespace {
// Without a screen: the message goes to the error output and the question gets its negative answer.
class UnattendedPrompter final : public Prompter {
  public:
    Answer ask(const PromptRequest& r) override {
        qWarning("%s: %s", qPrintable(r.title), qPrintable(r.text));
        if (r.kind == PromptRequest::YesNo) return Answer::No;
        if (r.kind == PromptRequest::OkCancel) return Answer::Cancel;
        return Answer::Ok;
    }
};

Prompter* current = nullptr;
Prompter* standard = nullptr;
}  // namespace

QString programTitle() {
    return QStringLiteral("Kelvora");
}

Prompter* setPrompter(Prompter* p) {
    return std::exchange(current, p);
}

void setDefaultPrompter(Prompter* p) {
    standard = p;
}

// Looked up again for each request, so a newly installed prompter takes effect from the next
// message on.
Prompter& prompter() {
    static UnattendedPrompter fallback;
    if (current) return *current;
    return standard ? *standard : fallback;
}

void showMessage(const QString& text, const QString& title, Icon icon) {
    prompter().ask({PromptRequest::Message, title, text, icon});
}

bool askYesNo(const QString& text, const QString& title, Icon icon, Answer enterAnswer) {
    return prompter().ask({PromptRequest::YesNo, title, text, icon, enterAnswer}) == Answer::Yes;
}

bool askOkCancel(const QString& text, const QString& title) {
    // enterAnswer keeps its default here, as it concerns Yes/No questions only.
    return prompter().ask({PromptRequest::OkCancel, title, text, Icon::Question}) == Answer::Ok;
}

QString failureText(const QString& work, const QString& description) {
    return work + QLatin1Char('\n') + QStringLiteral("A hiba leírása: ") + description;
}

void showFailure(const QString& work, const QString& description, const QString& title, Icon icon) {
    showMessage(failureText(work, description), title, icon);
}

}  // namespace kelvora
