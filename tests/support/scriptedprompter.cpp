#include "scriptedprompter.h"

#include <QTest>

namespace kelvora::test {

namespace {

bool agrees(Answer a) {
    return a == Answer::Yes || a == Answer::Ok;
}

// `a` as the answer of a question of this kind.
Answer asKind(PromptRequest::Kind kind, Answer a) {
    if (kind == PromptRequest::YesNo) return agrees(a) ? Answer::Yes : Answer::No;
    return agrees(a) ? Answer::Ok : Answer::Cancel;
}

}  // namespace

Answer ScriptedPrompter::ask(const PromptRequest& request) {
    requests_.append(request);
    if (!answers_.isEmpty()) return answers_.dequeue();
    if (request.kind == PromptRequest::Message) return Answer::Ok;
    if (always_) return asKind(request.kind, *always_);
    const QString what =
        QStringLiteral("No answer scripted for the question \"%1\" (%2)").arg(request.text, request.title);
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    return asKind(request.kind, Answer::No);
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : requests_) out << r.text;
    return out;
}

}  // namespace kelvora::test
