#pragma once

#include <QString>
#include <stdexcept>

namespace kelvora {

// Every failure the program raises: a Hungarian description for the user (what the failure
// message shows after "A hiba leírása: ") and, where the source gives one, its native code (a
// driver's error code, the old runtime's error number). The modules' own failures derive from it,
// so one handler catches them all.
class Error : public std::runtime_error {
  public:
    explicit Error(const QString& description, const QString& nativeCode = {})
        : std::runtime_error(description.toStdString()), description_(description), nativeCode_(nativeCode) {}
    const QString& description() const { return description_; }
    const QString& nativeCode() const { return nativeCode_; }

  private:
    QString description_;
    QString nativeCode_;
};

// The description of whatever was thrown: an Error's own, a standard exception's text, or a
// general text for anything else.
QString describeFailure(std::exception_ptr failure);

}  // namespace kelvora
