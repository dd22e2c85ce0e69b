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

bool fitsKind(PromptRequest::Kind kind, Answer a) {
    if (kind == PromptRequest::YesNo) return a == Answer::Yes || a == Answer::No;
    return a == Answer::Ok || a == Answer::Cancel;
}

QString answerName(Answer a) {
    switch (a) {
        case Answer::Yes:
            return QStringLiteral("Yes");
        case Answer::No:
            return QStringLiteral("No");
        case Answer::Ok:
            return QStringLiteral("Ok");
        case Answer::Cancel:
            return QStringLiteral("Cancel");
    }
    return QString();
}

QString kindName(PromptRequest::Kind kind) {
    return kind == PromptRequest::YesNo ? QStringLiteral("Yes/No") : QStringLiteral("Ok/Cancel");
}

// The test function running now with its data tag; empty outside one.
QString runningTestFunction() {
    const char* function = QTest::currentTestFunction();
    if (!function) return QString();
    const char* tag = QTest::currentDataTag();
    return QString::fromUtf8(function) + QLatin1Char(':') + QString::fromUtf8(tag ? tag : "");
}

}  // namespace

ScriptedPrompter::~ScriptedPrompter() {
    failOnUnused();
    setPrompter(nullptr);
}

void ScriptedPrompter::answer(Answer a) {
    answers_.enqueue({a, runningTestFunction()});
}

Answer ScriptedPrompter::ask(const PromptRequest& request) {
    requests_.append(request);
    if (request.kind == PromptRequest::Message) return Answer::Ok;
    if (!answers_.isEmpty()) {
        const Answer a = answers_.dequeue().answer;
        if (fitsKind(request.kind, a)) return a;
        const QString what = QStringLiteral("The answer %1 was queued for the %2 question \"%3\" (%4)")
                                 .arg(answerName(a), kindName(request.kind), request.text, request.title);
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        return asKind(request.kind, a);
    }
    if (always_) return asKind(request.kind, *always_);
    const QString what =
        QStringLiteral("No answer scripted for the question \"%1\" (%2)").arg(request.text, request.title);
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    return asKind(request.kind, Answer::No);
}

void ScriptedPrompter::clear() {
    failOnUnused();
    requests_.clear();
    answers_.clear();
}

// Answers queued by the running test function that no question took: the test expected a question
// the program did not ask. Not told when the test failed already, nor for answers of another test
// function (a fixture's prompter outlives its tests).
void ScriptedPrompter::failOnUnused() {
    const QString running = runningTestFunction();
    if (running.isEmpty() || QTest::currentTestFailed()) return;
    QStringList unused;
    for (const Queued& q : answers_)
        if (q.testFunction == running) unused << answerName(q.answer);
    if (unused.isEmpty()) return;
    const QString what = QStringLiteral("Answers queued and not used by any question: %1 (asked: \"%2\")")
                             .arg(unused.join(QStringLiteral(", ")), texts().join(QStringLiteral("\", \"")));
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : requests_) out << r.text;
    return out;
}

}  // namespace kelvora::test
