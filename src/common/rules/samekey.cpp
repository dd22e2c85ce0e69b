/*
 * Both tests compare folded texts; isInstallation trims only its first argument, so blanks in key
 * still count.
 */
#include "common/rules/samekey.h"

#include "db/dialect.h"

namespace kelvora {

bool sameKey(const QString& a, const QString& b) {
    return db::foldText(a) == db::foldText(b);
}

bool isInstallation(const QString& cegKulcs, const QString& key) {
    return sameKey(cegKulcs.trimmed(), key);
}

}  // namespace kelvora
