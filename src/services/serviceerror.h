#pragma once

#include <QString>
#include <stdexcept>

namespace kelvora::services {

// A failed step of a service operation (a call, a reply read, a file write): its description is
// what the retry question shows after "A hiba leírása: ".
class ServiceError : public std::runtime_error {
  public:
    explicit ServiceError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    const QString& description() const { return description_; }

  private:
    QString description_;
};

}  // namespace kelvora::services
