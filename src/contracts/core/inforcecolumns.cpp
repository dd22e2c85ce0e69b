/*
 * Builds the shared column list of the in-force table as "name TYPE" entries, with two slots the
 * caller fills with its own declarations.
 */
#include "contracts/core/inforcecolumns.h"

#include "db/utf8list.h"

namespace kelvora::contracts {

QStringList allomanyOszlopok(const char* afterMode, const char* last) {
    QStringList l = db::utf8List({"fobiztkod INTEGER", "ktvszam VARCHAR(100)", "ajanlatszam VARCHAR(255)",
                                  "rendszam VARCHAR(255)", "modozatkod VARCHAR(255)"});
    // The caller's column takes index 5, after the five fixed ones. The 23 shared columns follow,
    // and last takes index 29, which makes 30 entries. Adding or moving a shared column shifts the
    // later positions for each user of the list.
    l << QString::fromUtf8(afterMode);
    l << db::utf8List({"bm VARCHAR(255)",
                       "kockvishelye VARCHAR(255)",
                       "szerzodoneve VARCHAR(255)",
                       "szerzirszam VARCHAR(255)",
                       "szerzvaros VARCHAR(255)",
                       "szerzutca VARCHAR(255)",
                       "szerzodotelefonszama VARCHAR(255)",
                       "mobilszam VARCHAR(255)",
                       "levcirszam VARCHAR(255)",
                       "levcvaros VARCHAR(255)",
                       "levcutca VARCHAR(255)",
                       "szerzszuldat DATE",
                       "email VARCHAR(255)",
                       "evesdij DOUBLE PRECISION",
                       "fizutemszerintidij DOUBLE PRECISION",
                       "biztosszeg DOUBLE PRECISION",
                       "szerzkezdet DATE",
                       "dijrendezveig DATE",
                       "torlesdatum DATE",
                       "torlesoka VARCHAR(255)",
                       "lejar DATE",
                       "fizmod VARCHAR(255)",
                       "fizutem VARCHAR(255)"});
    // Both caller texts are read as UTF-8 and must be complete declarations, name and type,
    // because they go in unchanged.
    l << QString::fromUtf8(last);
    return l;
}

}  // namespace kelvora::contracts
