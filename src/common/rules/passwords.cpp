/*
 * Makes and checks Argon2id password hashes through libsodium, with a plain comparison for stored
 * values that lack the hash marker. The work level is one process-wide setting that reaches new
 * hashes only. Hashing, verifying a hash and drawing random characters each initialise libsodium
 * first.
 */
#include "common/rules/passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace kelvora {

namespace {
const char kMarker[] = "$argon2id$";

PasswordWork& currentWork() {
    static PasswordWork work = deliveredPasswordWork();
    return work;
}

void initSodium() {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure. The static keeps the outcome, and a failure throws again at each later call.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

bool JelszoHashelt(const QString& tarolt) {
    return tarolt.startsWith(QLatin1String(kMarker));
}

PasswordWork deliveredPasswordWork() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordWork passwordWork() {
    return currentWork();
}

void setPasswordWorkForTests() {
    currentWork() = {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

QString JelszoTaroltForma(const QString& jelszo) {
    return JelszoTaroltForma(jelszo, currentWork());
}

QString JelszoTaroltForma(const QString& jelszo, const PasswordWork& work) {
    initSodium();
    const QByteArray utf8 = jelszo.toUtf8();
    // The salt is new at each call, so one password gives different texts; compare with
    // JelszoEgyezik, not by equality.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), work.ops,
                              work.memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool JelszoEgyezik(const QString& beirt, const QVariant& tarolt) {
    // Tested before toString, which would turn a null into an empty text that an empty typed
    // password equals.
    if (!tarolt.isValid() || tarolt.isNull()) return false;
    const QString stored = tarolt.toString();
    if (!JelszoHashelt(stored)) return beirt == stored;
    initSodium();
    const QByteArray utf8 = beirt.toUtf8();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

QString veletlenJelszo(int length) {
    initSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    // The -1 leaves out the string's closing zero. The alphabet has no I, O, l, 0 or 1, which are
    // easily misread.
    for (int i = 0; i < length; ++i) out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

}  // namespace kelvora
