#pragma once

#include "common/rules/prompt.h"

#include <QList>
#include <QQueue>
#include <optional>

namespace kelvora::test {

// Answers the program's message boxes in tests: records every request and answers questions from a
// queue. A message needs no answer (Ok). A question (Yes/No, Ok/Cancel) with nothing left in the queue
// fails the running test with the question's text and is declined (No / Cancel), so that a loop that
// asks again until it hears No ends at once; a test that answers every question alike says so with
// answerAlways(). Installs itself for its lifetime.
class ScriptedPrompter final : public Prompter {
  public:
    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override { setPrompter(nullptr); }

    Answer ask(const PromptRequest& request) override;

    void answer(Answer a) { answers_.enqueue(a); }
    // Every question the queue does not answer gets `a` (Yes and Ok agree, so do No and Cancel: a
    // Yes/No question gets Yes or No, an Ok/Cancel question Ok or Cancel).
    void answerAlways(Answer a) { always_ = a; }
    const QList<PromptRequest>& requests() const { return requests_; }
    QStringList texts() const;
    QString lastText() const { return requests_.isEmpty() ? QString() : requests_.last().text; }
    // Forgets the requests and the queued answers; a standing answerAlways() stays.
    void clear() {
        requests_.clear();
        answers_.clear();
    }

  private:
    QList<PromptRequest> requests_;
    QQueue<Answer> answers_;
    std::optional<Answer> always_;
};

}  // namespace kelvora::test
