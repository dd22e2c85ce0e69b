#pragma once

// The insurance-terms catalogue as the first online-sales database keeps it (T_Biztosit,
// T_Modozat, T_Feltetelek): the download from the catalogue service, the filtered list and the
// address of a term's document.

#include "db/error.h"
#include "db/resultset.h"

#include <QString>
#include <functional>

namespace kelvora {
namespace db {
class Connection;
}
namespace documents {

// A reply record with too few fields (the phase stores nothing of it).
class TermsReplyError : public Error {
  public:
    using Error::Error;
};

// Creates the three tables in the online-sales database when they are missing, and the unique key
// on each one's code (a table holding copies of its rows from two downloads at once keeps the first
// of each; rows that share a code and differ are kept, and the key waits for them).
void createTermsTables(db::Connection& conn);

// What a phase fetches: the reply text of "bf_api.php?cmd=<command>" (empty on failure).
using TermsFetch = std::function<QString(const QString& command)>;
// The fetch of the program: a POST through HttpKeresKuld to the endpoint of the settings.
QString fetchFromCatalogue(const QString& command);

struct TermsDownload {
    int insurers = 0;
    int modes = 0;
    int terms = 0;
};
// The three phases in order (insurers, modes, terms), each in one job transaction (a second
// workstation downloading at the same time waits for it): codes already stored are passed over,
// new ones inserted. A record with too few fields ends the download with
// TermsReplyError, its phase storing nothing; the phases before it stay stored.
TermsDownload downloadTerms(db::Connection& conn, const TermsFetch& fetch);

// The insurer list ("(mind)" is the caller's), by name.
QStringList termsInsurers(db::Connection& conn);
// The modes used by the insurer's terms.
QStringList termsModes(db::Connection& conn, const QString& insurer);
// The terms matching the filter (empty insurer or mode: any; search text anywhere in the
// description, letter case aside), newest validity first: FeltMegnevezes, FeltNyomtSzama,
// FeltErvKezdet, FileNev.
db::ResultSet termsList(db::Connection& conn, const QString& insurer, const QString& mode,
                        const QString& text);

// The address of a term's document: the base followed by the file name as one escaped segment;
// empty when the name could lead anywhere else (empty, ".", "..").
QString termsDocumentAddress(const QString& base, const QString& fileName);

}  // namespace documents
}  // namespace kelvora
