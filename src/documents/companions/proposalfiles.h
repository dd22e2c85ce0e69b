#pragma once

// The proposal PDFs of a contract: named after its file identifier ("ABCD123.pdf",
// "ABCD123-1.pdf", ...) in the folder that D_FajlMappak gives its first four characters, or in
// the default proposals folder.

#include <QString>
#include <QStringList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

// The workstation setting naming the default proposals folder.
inline const QString kProposalFolderSetting = QStringLiteral("AjanlatokMappa");

// The folder of an identifier's proposals: the Mappa of the one D_FajlMappak row of its prefix,
// else the default proposals folder.
QString proposalFolder(db::Connection& conn, const QString& fileId);
// The candidates found in the folder, in order: the identifier, then "-1", "-2", ... up to the
// first one missing. An identifier or a folder that would lead out of its folder (a separator,
// "..", a control character) finds nothing.
QStringList proposalCandidates(const QString& folder, const QString& fileId);
// The full path of a candidate.
QString proposalPath(const QString& folder, const QString& candidate);

}  // namespace kelvora::documents
