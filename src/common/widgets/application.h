#pragma once

#include <QApplication>

namespace kelvora {

// The program's application object: a failure that escapes an event handler ends at notify(),
// which shows it in the failure pattern and keeps the event loop running, so nothing ends the
// program unexpectedly.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kelvora
