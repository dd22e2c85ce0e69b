#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>

namespace kelvora {

// The work of hashing a password: libsodium's operations and memory limits.
struct PasswordWork {
    unsigned long long ops = 0;
    std::size_t memory = 0;
    bool operator==(const PasswordWork&) const = default;
};
// The work the program hashes at: libsodium's interactive limits.
PasswordWork deliveredPasswordWork();
// The work new hashes are made at now: the delivered work unless a test lowered it.
PasswordWork passwordWork();
// Lowers the work of new hashes to libsodium's least, for the test programs only (their start-up
// calls it): a hash then takes a fraction of a millisecond. Verification reads the work from the
// stored hash, so hashes of either work verify.
void setPasswordWorkForTests();

// The stored form of a program user's password: a salted Argon2id hash (libsodium's own text
// form, which begins with the marker "$argon2id$" and carries its salt and work factor).
QString JelszoTaroltForma(const QString& jelszo);
// The same at the given work.
QString JelszoTaroltForma(const QString& jelszo, const PasswordWork& work);
// Checks a typed password against a stored value: null never matches; a hashed value is checked
// by its hash; a value without the marker is a legacy plain password and must match exactly.
bool JelszoEgyezik(const QString& beirt, const QVariant& tarolt);
// Whether a stored value is already in the hashed form.
bool JelszoHashelt(const QString& tarolt);
// A random one-time password for a new user (letters and digits, easy to type).
QString veletlenJelszo(int length = 12);

}  // namespace kelvora
