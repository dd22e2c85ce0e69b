#pragma once

#include "common/rules/prompt.h"

#include <QList>
#include <QQueue>
#include <optional>

namespace kelvora::test {

// Answers the program's message boxes in tests: records every request and answers questions from a
// queue. A message needs no answer and takes none from the queue (it is recorded and answered Ok),
// so an answer queued for a question reaches that question. A question (Yes/No, Ok/Cancel) with
// nothing left in the queue fails the running test with the question's text and is declined (No /
// Cancel), so that a loop that asks again until it hears No ends at once; a test that answers every
// question alike says so with answerAlways(). A queued answer of the other kind (Ok for a Yes/No
// question, Yes for an Ok/Cancel one) fails the test too: the questions came in another order than
// the test expected. Answers queued in a test function and left unused when the prompter is
// destroyed or cleared fail that test function. Installs itself for its lifetime.
class ScriptedPrompter final : public Prompter {
  public:
    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override;

    Answer ask(const PromptRequest& request) override;

    // Queues the answer of the next question (Yes or No for a Yes/No question, Ok or Cancel for an
    // Ok/Cancel one).
    void answer(Answer a);
    // Every question the queue does not answer gets `a` (Yes and Ok agree, so do No and Cancel: a
    // Yes/No question gets Yes or No, an Ok/Cancel question Ok or Cancel).
    void answerAlways(Answer a) { always_ = a; }
    const QList<PromptRequest>& requests() const { return requests_; }
    QStringList texts() const;
    QString lastText() const { return requests_.isEmpty() ? QString() : requests_.last().text; }
    // Forgets the requests and the queued answers (failing the test function that queued answers it
    // did not use); a standing answerAlways() stays.
    void clear();

  private:
    struct Queued {
        Answer answer;
        QString testFunction;  // where it was queued: "function:data tag"
    };
    void failOnUnused();

    QList<PromptRequest> requests_;
    QQueue<Queued> answers_;
    std::optional<Answer> always_;
};

}  // namespace kelvora::test
