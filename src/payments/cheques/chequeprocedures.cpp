/*
 * Defines the procedure behind the cheque-form print: a range query over the stationery register,
 * limited to the cheque form type and sorted by identifier.
 */
#include "payments/cheques/chequeprocedures.h"

#include "db/connection.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "payments/cheques/chequeissue.h"

namespace kelvora::payments {

namespace {
// Parameters are read through their text, so numbers and typed strings both work. Missing or
// unreadable text becomes 0; as an upper bound that matches no positive identifier.
qlonglong identifierOf(const QVariant& v) {
    return v.toString().trimmed().toLongLong();
}

db::ResultSet chequeForms(db::Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT N.\"NySzáma\" AS szam, F.\"BiztosítóNeve\" AS biztneve FROM "
                       "\"Nyomtatványok\" N LEFT JOIN \"főbiztosító\" F ON F.ID = N.NyBiztosit WHERE "
                       "N.\"NySzáma\" >= ? AND N.\"NySzáma\" <= ? AND N.NyModozat = ? ORDER BY "
                       "N.\"NySzáma\""),
        {identifierOf(a.value(0)), identifierOf(a.value(1)), kChequeFormType});
}
}  // namespace

void registerChequeProcedures() {
    db::Procedures::define(QStringLiteral("D_CsekkKiadas"), db::positionalParameters(2), chequeForms);
}

}  // namespace kelvora::payments
