#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora {

// Every message box and question of the program goes through here, so that tests can answer them
// without a screen. The default shows QMessageBox over the active window.
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Yes, No, Ok, Cancel };

struct PromptRequest {
    enum Kind { Message, YesNo, OkCancel } kind = Message;
    QString title;
    QString text;
    Icon icon = Icon::None;
    // The answer Enter gives a Yes/No question (its default button); Escape always answers No.
    Answer enterAnswer = Answer::Yes;
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual Answer ask(const PromptRequest& request) = 0;
};

// The program's title, used where a box shows "the program's title".
QString programTitle();

// Installs a prompter (tests); nullptr restores the default. Returns the one installed before it
// (nullptr for the default), for a prompter that stands in for a while and puts it back.
Prompter* setPrompter(Prompter* prompter);
// The prompter used when none is set: the windows layer installs its message boxes at start-up
// (installWidgetDefaults); without one, messages go to the error output and questions get "No".
void setDefaultPrompter(Prompter* prompter);
Prompter& prompter();

void showMessage(const QString& text, const QString& title = programTitle(), Icon icon = Icon::None);
// `enterAnswer` is the answer Enter gives: No where Yes would lose the user's work.
bool askYesNo(const QString& text, const QString& title = programTitle(), Icon icon = Icon::Question,
              Answer enterAnswer = Answer::Yes);
bool askOkCancel(const QString& text, const QString& title = programTitle());

// The failure pattern of every user action: the work, a line break, "A hiba leírása: ", the description.
QString failureText(const QString& work, const QString& description);
void showFailure(const QString& work, const QString& description, const QString& title = programTitle(),
                 Icon icon = Icon::Critical);

}  // namespace kelvora
