#pragma once

#include <QString>
#include <stdexcept>

namespace kelvora::db {

// A failed database operation: what the driver said, and the statement's native code when it gave one.
class DbError : public std::runtime_error {
  public:
    explicit DbError(const QString& description, const QString& nativeCode = {})
        : std::runtime_error(description.toStdString()), description_(description), nativeCode_(nativeCode) {}
    const QString& description() const { return description_; }
    const QString& nativeCode() const { return nativeCode_; }

  private:
    QString description_;
    QString nativeCode_;
};

}  // namespace kelvora::db
