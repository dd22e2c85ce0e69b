#include "common/widgets/application.h"

#include "common/rules/actionguard.h"
#include "db/error.h"

namespace kelvora {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString description = describeFailure(std::current_exception());
        qWarning("Failure escaped an event handler: %s", qPrintable(description));
        try {
            showFailure(unexpectedFailureWork(), description);
        } catch (...) {
            // Nothing can be shown: the event is dropped and the program goes on.
        }
    }
    return false;
}

}  // namespace kelvora
