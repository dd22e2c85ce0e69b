#include "lists/agentlist.h"

#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "db/procedures.h"

namespace kelvora::lists {

Period agentListDefaultPeriod(const QDate& today) {
    return {today.addDays(-90), today};
}

QVariantList agentListParameters(const QDate& from, bool activeOnly, const QDate& to) {
    return {from, activeOnly ? 1 : -1, to};
}

QString writeAgentList(db::Connection& conn, const QDate& from, bool activeOnly, const QDate& to) {
    Munkamenet& m = munkamenet();
    m.MegosztottRekordhalmaz = db::Procedures::call(conn, QStringLiteral("D_uzletkotolista_uj"),
                                                    agentListParameters(from, activeOnly, to));
    m.ExportFajlNev = QStringLiteral("Uzletkotolista");
    ListaExcelbeMent(ListRows(m.MegosztottRekordhalmaz));
    return m.ExportFajlNev;
}

}  // namespace kelvora::lists
