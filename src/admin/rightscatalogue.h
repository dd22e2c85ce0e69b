#pragma once

// The rights catalogue (table JOG) as data: its entries made from the codes the program carries,
// the place of each entry in the rights tree, the tree's pictures, and the numbering of new rights
// groups. No database and no widgets here.

#include "common/rules/rights.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::admin {

// One row of JOG that the rights window shows and grants (ENG "+").
struct CatalogueEntry {
    QString azon;    // the rights code
    QString tipus;   // "A", "M", "R" or "T"
    QString hely;    // the code of the entry it hangs under when its own code does not say
    QString nyelv1;  // the label
};

// The catalogue of the registered codes, in registration order: codes trimmed, each once (the
// first labelled registration wins), a code without a label labelled by itself. A type letter not
// given follows the code's shape: a short code (up to five characters) "M", a window code (six
// characters or more ending in "0000") "R", any other long code "T". The order A, M, R, T in
// which the tree is read thus lists every parent before its children.
QList<CatalogueEntry> catalogueFromRegistered(const QList<JogBejegyzes>& registered);

// The code of the entry a code hangs under by its own shape: for a code of six characters or more,
// not ending in "00": its first four characters and "00"; ending in "00" but not "0000": its first
// two and "0000". Empty for short codes and window codes (they hang under their HELY).
QString parentByCode(const QString& code);

// Where each entry stands in the rights tree, for entries in the order the tree reads them
// (TIPUS, then AZON): the index of its parent entry, -1 at the top, or kLeftOut for an entry whose
// code an earlier entry already has. "A" entries stand at the top; any other entry under the entry
// its code names when that is already in the tree, else under its HELY entry, else at the top.
inline constexpr int kLeftOut = -2;
QVector<int> treeParents(const QList<CatalogueEntry>& entries);

// The picture of an entry (1 to 8 of the tree's image list): two per type letter, the odd one for a
// ticked entry, the even one for an entry that is not ticked. An unknown letter takes "M"'s.
int treePicture(const QString& tipus, bool ticked);

// The number of a new rights group from the lowest UKJOGSZINT of the user table: -1 when there is
// none or it is above 0, otherwise one below it.
int newGroupNumber(const QVariant& lowestLevel);

// The codes the rights window's own controls carry.
inline constexpr char kNewGroupCode[] = "410101";
inline constexpr char kNewSubgroupCode[] = "410102";
inline constexpr char kChangeGroupCode[] = "410103";
inline constexpr char kDeleteGroupCode[] = "410104";
inline constexpr char kNewPasswordCode[] = "410401";
inline constexpr char kNewUserCode[] = "410501";
inline constexpr char kChangeUserCode[] = "410601";
// The code of the rights window's menu entry; the groups holding it are given the codes added to
// the window later.
inline constexpr char kRightsWindowCode[] = "55";

// The labelled catalogue entries of the control codes the windows carry.
QList<JogBejegyzes> controlCatalogueEntries();
// The codes an update of an older database grants to every group that holds the rights window's
// code, when it adds their entries to the catalogue.
QStringList codesGrantedWithRightsWindow();

}  // namespace kelvora::admin
