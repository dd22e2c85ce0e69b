#pragma once

// A text in UTF-8, the embedded database's own encoding, written into a buffer that is reused
// from value to value, so that the database takes the text as it stands (no conversion of its
// own, no copy).

#include <QStringView>
#include <string>

namespace kelvora::db {

// `text` in UTF-8 into `out` (emptied first). A surrogate without its pair becomes U+FFFD; false
// when the text had one (the database would have written it otherwise).
bool utf8Into(QStringView text, std::string& out);

}  // namespace kelvora::db
