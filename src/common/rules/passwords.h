#pragma once

#include <QString>
#include <QVariant>

namespace kelvora {

// The stored form of a program user's password: a salted Argon2id hash (libsodium's own text
// form, which begins with the marker "$argon2id$" and carries its salt and work factor).
QString JelszoTaroltForma(const QString& jelszo);
// Checks a typed password against a stored value: null never matches; a hashed value is checked
// by its hash; a value without the marker is a legacy plain password and must match exactly.
bool JelszoEgyezik(const QString& beirt, const QVariant& tarolt);
// Whether a stored value is already in the hashed form.
bool JelszoHashelt(const QString& tarolt);
// A random one-time password for a new user (letters and digits, easy to type).
QString veletlenJelszo(int length = 12);

}  // namespace kelvora
