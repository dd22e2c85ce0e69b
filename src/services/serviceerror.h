#pragma once

#include <QString>
#include "db/error.h"

namespace kelvora::services {

// A failed step of a service operation (a call, a reply read, a file write): its description is
// what the retry question shows after "A hiba leírása: ".
class ServiceError : public Error {
  public:
    using Error::Error;
};

}  // namespace kelvora::services
