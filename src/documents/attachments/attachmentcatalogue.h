#pragma once

// The attachment catalogue D_Mellekletek: which attachments belong with a contract by main
// insurer and main mode, and which are mandatory; and the mandatory ones still missing from the
// contracts of the last week.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelvora {
namespace db {
class Connection;
}

namespace documents {

struct AttachmentEntry {
    QVariant mainInsurer;  // RövidNév of the main insurer; null: any
    QVariant mainMode;     // FőModKod of the main mode; null: any
    QString name;
    bool mandatory = false;
    bool everyMode = false;  // stored without main insurer and main mode
};

// Every entry with its main insurer's and main mode's names, by those names (missing names
// first) and the attachment's name: columns insurer name, mode name, Megnevezes, Kotelezo,
// MindenModozat, ID and the entry's row version.
db::ResultSet attachmentCatalogue(db::Connection& conn);
// The choices of the entry panel: the main insurers (RövidNév, BiztosítóNeve) by name in
// Hungarian order, and the main modes (FőModKod, Megnevezés) by code.
db::ResultSet mainInsurerChoices(db::Connection& conn);
db::ResultSet mainModeChoices(db::Connection& conn);
// A new entry (D_MellekletRogz) and a changed one (D_MellekletMod); an entry for every mode keeps
// no main insurer and no main mode. A change is stored only over the version the catalogue listed
// the entry with (db::RowChanged, nothing stored, when another workstation stored or deleted the
// entry since).
void storeAttachmentEntry(db::Connection& conn, const AttachmentEntry& entry);
void changeAttachmentEntry(db::Connection& conn, int id, const db::Versioned<AttachmentEntry>& entry);
// The stored entry as the row-version guard names it.
db::VersionedRow attachmentEntryRow(int id, const QString& name);
void deleteAttachmentEntry(db::Connection& conn, int id);

// The mandatory attachments not handed in of the contracts recorded in the last seven days
// (server time): columns KTVSZAM, Megnevezes, UGNEV, address, BiztNeve, MODNEVE, by policy number
// and attachment name. Under the own-data restriction (the session's CsakSajatAdat and SajatUkKod)
// only the contracts of the agents the user may see.
db::ResultSet missingAttachments(db::Connection& conn, const QVariant& csakSajatAdat,
                                 const QVariant& sajatUkKod);

// The statement of the list, with its values appended to `params`.
QString missingAttachmentsStatement(db::Connection& conn, const QVariant& csakSajatAdat,
                                    const QVariant& sajatUkKod, QVariantList& params);

// Registers the two procedures and the catalogue's columns.
void registerAttachmentProcedures();

}  // namespace documents
}  // namespace kelvora
