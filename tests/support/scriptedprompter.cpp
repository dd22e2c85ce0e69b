#include "scriptedprompter.h"

namespace kelvora::test {

Answer ScriptedPrompter::ask(const PromptRequest& request) {
    requests_.append(request);
    if (!answers_.isEmpty()) return answers_.dequeue();
    switch (request.kind) {
        case PromptRequest::YesNo:
            return Answer::Yes;
        case PromptRequest::OkCancel:
            return Answer::Ok;
        case PromptRequest::Message:
            return Answer::Ok;
    }
    return Answer::Ok;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& r : requests_) out << r.text;
    return out;
}

}  // namespace kelvora::test
