#pragma once

#include "common/rules/prompt.h"

#include <QList>
#include <QQueue>

namespace kelvora::test {

// Answers the program's message boxes in tests: records every request, answers questions from a
// queue (Yes / Ok when the queue is empty). Installs itself for its lifetime.
class ScriptedPrompter final : public Prompter {
  public:
    ScriptedPrompter() { setPrompter(this); }
    ~ScriptedPrompter() override { setPrompter(nullptr); }

    Answer ask(const PromptRequest& request) override;

    void answer(Answer a) { answers_.enqueue(a); }
    const QList<PromptRequest>& requests() const { return requests_; }
    QStringList texts() const;
    QString lastText() const { return requests_.isEmpty() ? QString() : requests_.last().text; }
    void clear() {
        requests_.clear();
        answers_.clear();
    }

  private:
    QList<PromptRequest> requests_;
    QQueue<Answer> answers_;
};

}  // namespace kelvora::test
