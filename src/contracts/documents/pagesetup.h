#pragma once

// What the documents page reads from the database when it opens and when it files a fax: the
// installation's switches for the page (settings 33, 39 and 40), the users to whom faxes are
// handed, the document types offered for filing, and whether the user may send mail.

#include "db/resultset.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Installation setting 33: only exactly one row whose value is 1 offers the new-loan button.
bool offersNewLoan(db::Connection& conn);
// Installation setting 39: filing asks before it moves the fax when the row is missing or its value
// is 1; any other value moves the fax without a question.
bool filingAsks(db::Connection& conn);

// Installation setting 40: filing writes the upload log when the value is "1"; the note is the
// document server's upload address.
struct UploadLogSetting {
    bool on = false;
    QString base;
};
UploadLogSetting uploadLogSetting(db::Connection& conn);

// A user to whom a dispatcher hands faxes: the trimmed name and the user code.
struct FaxUser {
    QString name;
    QVariant code;
};
// Every user with a user code, in name order.
QList<FaxUser> faxUsers(db::Connection& conn);

// The types offered for filing a fax: the active ones by description (Leiras), each with its item
// code (tipuskod: main type × 1000 + type code; on installation "brisel" every type is a contract
// type, 2000 + type code).
db::ResultSet documentTypeChoices(db::Connection& conn, const QString& cegKulcs);

// True when the user code belongs to a program user (the direct mail route sends only then).
bool isProgramUser(db::Connection& conn, const QVariant& userCode);

}  // namespace kelvora::contracts
