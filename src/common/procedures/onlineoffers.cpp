/*
 * Turns offer identifiers into updates of L_Forg2 and builds the lists of offers awaiting entry.
 * An identifier text is parsed into an OfferId, whose two prefix letters decide the database, the
 * key column and the flag column; the writers then update the matching row over the connection
 * they are given. Listing starts from the installation's switches, which select the layout, and
 * joins a motor and a casco select into one union. The two sides meet in the flag text: once its
 * first position is set, notRecordedCondition is false and that part leaves the list.
 */
#include "common/procedures/onlineoffers.h"

#include "common/rules/installationsettings.h"
#include "common/rules/samekey.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/utf8list.h"

namespace kelvora::online {

namespace {

// The statusz and katad_statusz texts as the rows hold them, so their spelling must not drift. The
// waiting list accepts only kOffer and kSentUp, which is why a cancelled offer leaves it.
const QString kCancelled = QStringLiteral("Törölt");
const QString kSentUp = QStringLiteral("átadva");
const QString kOffer = QStringLiteral("ajánlat");
const QString kMayHandOver = QStringLiteral("átadható");
const QString kMayNotHandOver = QStringLiteral("nem átadható");

db::Connection& open(db::Connection* conn) {
    if (!conn || !conn->isOpen())
        throw Error(QStringLiteral("Az online értékesítési adatbázis nem érhető el."));
    return *conn;
}

// The statement's form of withFlag: the same characters kept, a null kept null.
QString flagExpression(const QString& column, int position) {
    // The text after the new mark is the last tail characters. For position 2, tail is 3 and
    // '00000' becomes '0' || '1' || '000'; the shorter '00' takes the ELSE branch and becomes
    // '0100'.
    const int tail = 5 - position;
    return QStringLiteral(
               "SUBSTR(%1, 1, %2) || '1' || CASE WHEN LENGTH(%1) > %3 THEN SUBSTR(%1, LENGTH(%1) - %4) "
               "ELSE %1 END")
        .arg(column)
        .arg(position - 1)
        .arg(tail)
        .arg(tail - 1);
}

// A client-firm key that the settings leave empty names no installation.
bool isKey(const QString& installationKey, const QString& key) {
    return !key.isEmpty() && sameKey(installationKey, key);
}

}  // namespace

// Both arguments go into the statement as SQL text, so pass column names or "?" and bind the
// compared values separately.
QString onlineNamesEqual(const QString& a, const QString& b) {
    return QStringLiteral("LOWER(%1) = LOWER(%2)").arg(a, b);
}

// The first prefix letter names the part and the second the key: "ke" is motor by FTLID, "ca" is
// casco by ID. Both letters are read without a length test, so the prefix must have two
// characters, as parseOfferId ensures.
OfferPart OfferId::part() const {
    return prefix.at(0) == QLatin1Char('k') ? OfferPart::Motor : OfferPart::Casco;
}

OfferKey OfferId::key() const {
    return prefix.at(1) == QLatin1Char('e') ? OfferKey::Ftlid : OfferKey::Id;
}

QString OfferId::keyColumn() const {
    return key() == OfferKey::Id ? QStringLiteral("ID") : QStringLiteral("FTLID");
}

QString OfferId::flagColumn() const {
    return part() == OfferPart::Motor ? QStringLiteral("kstatus") : QStringLiteral("cstatus");
}

std::optional<OfferId> parseOfferId(const QString& text) {
    const QString prefix = text.left(2);
    if (prefix != QLatin1String("k6") && prefix != QLatin1String("ca") && prefix != QLatin1String("ke") &&
        prefix != QLatin1String("ce"))
        return std::nullopt;
    const QString digits = text.mid(2);
    // Eighteen digits always fit a qint64, whose largest value has 19, so toLongLong cannot
    // overflow.
    if (digits.isEmpty() || digits.size() > 18) return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return OfferId{prefix, digits.toLongLong()};
}

QVariant withFlag(const QVariant& flags, int position) {
    if (flags.isNull() || !flags.isValid()) return flags;
    const QString old = flags.toString();
    return old.left(position - 1) + QLatin1Char('1') + old.right(5 - position);
}

bool OfferInstallation::pelmiro() const {
    return isKey(installationKey, pelmiroKey);
}
bool OfferInstallation::tessaron() const {
    return isKey(installationKey, tessaronKey);
}
bool OfferInstallation::nortavelmo() const {
    return isKey(installationKey, nortavelmoKey);
}

OfferInstallation offerInstallation(db::Connection& mainConnection, const QString& installationKey) {
    const InstallationSettings s(mainConnection);
    OfferInstallation i;
    i.installationKey = installationKey;
    // Trimmed, so blanks around a stored key do not spoil the comparison; a key of blanks only
    // becomes empty and switches nothing on.
    i.pelmiroKey = s.text(kPelmiroKeySetting).trimmed();
    i.tessaronKey = s.text(kTessaronKeySetting).trimmed();
    i.nortavelmoKey = s.text(kNortavelmoKeySetting).trimmed();
    i.partnerCaller = s.text(kPartnerCallerSetting).trimmed();
    i.motorIdAbove = s.wholeNumber(kMotorIdAboveSetting);
    i.cascoIdAbove = s.wholeNumber(kCascoIdAboveSetting);
    return i;
}

db::Connection* markingConnection(const OfferId& id, db::Connection* first, db::Connection* second) {
    return id.inSecondDatabase() ? second : first;
}

db::Connection* readingConnection(const OfferId& id, const OfferInstallation& inst, db::Connection* first,
                                  db::Connection* second) {
    // Under the Pelmiro switch "ke5" is read over first, while markingConnection still returns
    // second for it.
    if (id.inSecondDatabase() && !inst.pelmiro()) return second;
    return first;
}

void setOfferFlag(db::Connection* conn, const OfferId& id, int position) {
    db::Connection& c = open(conn);
    const QString flag = id.flagColumn();
    QString set = QStringLiteral("%1 = %2").arg(flag, flagExpression(flag, position));
    QVariantList values;
    if (position == Recorded && id.part() == OfferPart::Motor) {
        set += QStringLiteral(
            ", katad_statusz = CASE WHEN katad_statusz IS NULL OR katad_statusz = '' THEN ? ELSE "
            "katad_statusz END");
        values << kMayHandOver;
    }
    values << id.number;
    c.execute(QStringLiteral("UPDATE L_Forg2 SET %1 WHERE %2 = ?").arg(set, id.keyColumn()), values);
}

void markRecorded(db::Connection* conn, const OfferId& id) {
    setOfferFlag(conn, id, Recorded);
}

void cancelOffer(db::Connection* conn, const OfferId& id) {
    // Both parts share the row's statusz, so one cancellation covers motor and casco together. A
    // null katad_statusz fails the = '' test, and the ELSE branch returns it unchanged.
    open(conn).execute(
        QStringLiteral("UPDATE L_Forg2 SET statusz = ?, katad_statusz = CASE WHEN katad_statusz = '' "
                       "THEN ? ELSE katad_statusz END WHERE %1 = ?")
            .arg(id.keyColumn()),
        {kCancelled, kMayNotHandOver, id.number});
}

// A sent-up offer stays on the waiting list, which accepts this status too, until the part's first
// flag is set.
void markSentUp(db::Connection* conn, const OfferId& id) {
    open(conn).execute(QStringLiteral("UPDATE L_Forg2 SET statusz = ? WHERE %1 = ?").arg(id.keyColumn()),
                       {kSentUp, id.number});
}

void markRecordedByText(db::Connection* first, db::Connection* second, const QString& idText) {
    const auto id = parseOfferId(idText);
    if (!id) return;
    markRecorded(markingConnection(*id, first, second), *id);
}

void markHandedOver(db::Connection* first, const QStringList& ids) {
    for (const QString& text : ids) {
        const auto id = parseOfferId(text);
        // A list without a "k6" or "ca" identifier never touches the connection, so it cannot fail
        // on a closed one.
        if (!id || id->inSecondDatabase()) continue;
        setOfferFlag(first, *id, HandedOver);
    }
}

namespace {

struct PartQuery {
    const char* prefix;
    const char* type;
    OfferPart part;
    bool idLayout;
    bool partnerToo;
    qint64 above;
    bool limited;
};

// Builds one part's select and appends its values in the order of the placeholders: caller,
// partner caller if used, the two statuses, then the lower bound. The casco columns get the k
// names as aliases, so both selects yield the same columns for the union.
QString partSelect(const db::Dialect& dialect, const PartQuery& q, QVariantList& values,
                   const OfferInstallation& inst) {
    const QString p = q.part == OfferPart::Motor ? QStringLiteral("k") : QStringLiteral("c");
    const QString key = q.idLayout ? QStringLiteral("ID") : QStringLiteral("FTLID");
    const QString town = q.idLayout ? p + QStringLiteral("szerzvaros") : p + QStringLiteral("szerzcimvaros");
    QString caller = onlineNamesEqual(QStringLiteral("hivo"), QStringLiteral("?"));
    values << inst.installationKey;
    if (q.partnerToo && !inst.partnerCaller.isEmpty()) {
        // The repeated %1 leaves two placeholders: the first takes the installation key, the
        // second the partner caller.
        caller =
            QStringLiteral("(%1 OR %1)").arg(onlineNamesEqual(QStringLiteral("hivo"), QStringLiteral("?")));
        values << inst.partnerCaller;
    }
    values << kOffer << kSentUp;
    QString sql =
        QStringLiteral(
            "SELECT statusz, '%1' || CAST(%2 AS VARCHAR(20)) AS id, '%3' AS tipus, txt%4biztkod AS "
            "txtkbiztkod, %4evesdij AS kevesdij, kockazatviseleskezd, rendszam, %4szerznev AS kszerznev, "
            "%5 AS kszerzvaros FROM L_Forg2 WHERE %7 AND %6 AND statusz IN "
            "(?, ?) AND %4biztkod <> '-1' AND %4biztkod <> ''")
            .arg(QString::fromLatin1(q.prefix), key, QString::fromLatin1(q.type), p, town, caller,
                 notRecordedCondition(q.part));
    if (q.above > 0) {
        sql += QStringLiteral(" AND %1 > ?").arg(key);
        values << q.above;
    }
    if (q.limited) sql += dialect.firstRows(100);
    return sql;
}

db::ResultSet unionOf(db::Connection& c, const PartQuery& motor, const PartQuery& casco, bool all,
                      const OfferInstallation& inst, const QString& order) {
    QVariantList values;
    // Both calls append to the same list, so the motor select must be built first, as it stands
    // first in the statement. Separate statements fix that order, which function arguments would
    // not.
    const QString a = partSelect(c.dialect(), motor, values, inst);
    const QString b = partSelect(c.dialect(), casco, values, inst);
    return c.query(QStringLiteral("SELECT * FROM (%1) m %2 SELECT * FROM (%3) c ORDER BY %4")
                       .arg(a, all ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"), b, order),
                   values);
}

}  // namespace

AwaitingOffers awaitingOffers(db::Connection* first, db::Connection* second, const OfferInstallation& inst,
                              const QString& orderColumn) {
    static const QStringList orders = {QStringLiteral("id"), QStringLiteral("rendszam"),
                                       QStringLiteral("kszerznev")};
    // A column name cannot be a bound value and goes into the statement as text, so only the three
    // listed names pass. The test is case-sensitive: "ID" falls back to "id".
    const QString order = orders.contains(orderColumn) ? orderColumn : QStringLiteral("id");
    AwaitingOffers out;
    db::Connection& c = open(first);
    if (inst.pelmiro()) {
        out.first = unionOf(c, {"ke", "KGFB", OfferPart::Motor, false, true, 0, true},
                            {"ce", "CASCO", OfferPart::Casco, false, false, 0, true}, false, inst, order);
    } else {
        const bool tessaron = inst.tessaron();
        // Under the Tessaron switch the motor side has no row limit, while casco keeps its own.
        // UNION ALL keeps equal rows; the FTLID lists use UNION, which merges them.
        out.first = unionOf(c, {"k6", "KGFB", OfferPart::Motor, true, false, inst.motorIdAbove, !tessaron},
                            {"ca", "CASCO", OfferPart::Casco, true, false, inst.cascoIdAbove, true}, true,
                            inst, order);
    }
    // The second connection is checked only under this switch, so other installations can pass
    // none; their second result stays default-constructed.
    if (inst.nortavelmo())
        out.second = unionOf(open(second), {"ke", "KGFB", OfferPart::Motor, false, true, 0, true},
                             {"ce", "CASCO", OfferPart::Casco, false, true, 0, true}, false, inst, order);
    return out;
}

QString notRecordedCondition(OfferPart part) {
    // A null status makes the comparison null rather than true in SQL, so such a row is not
    // listed.
    return QStringLiteral("SUBSTR(%1status, 1, 1) <> '1'")
        .arg(part == OfferPart::Motor ? QStringLiteral("k") : QStringLiteral("c"));
}

// IF NOT EXISTS goes by the index name alone, so a changed condition does not rebuild an index
// already there.
QStringList offerListIndexes() {
    // the offers still awaiting entry are a few among many: each part reads them from an index of
    // its own that holds only them
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS ix_l_forg2_motor_waiting ON l_forg2 (ID) WHERE %1")
                .arg(notRecordedCondition(OfferPart::Motor)),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ix_l_forg2_casco_waiting ON l_forg2 (ID) WHERE %1")
                .arg(notRecordedCondition(OfferPart::Casco))};
}

QStringList offerListColumns() {
    return db::utf8List({"hivo VARCHAR(50)",
                         "mker VARCHAR(100)",
                         "kbiztkod VARCHAR(20)",
                         "cbiztkod VARCHAR(20)",
                         "txtkbiztkod VARCHAR(100)",
                         "txtcbiztkod VARCHAR(100)",
                         "kockazatviseleskezd DATE",
                         "rendszam VARCHAR(20)",
                         "kszerznev VARCHAR(255)",
                         "cszerznev VARCHAR(255)",
                         "kszerzvaros VARCHAR(100)",
                         "cszerzvaros VARCHAR(100)",
                         "kszerzcimvaros VARCHAR(100)",
                         "cszerzcimvaros VARCHAR(100)",
                         "statusz VARCHAR(50)",
                         "cstatus VARCHAR(10)",
                         "kstatus VARCHAR(10)",
                         "katad_statusz VARCHAR(50)",
                         "ID INTEGER",
                         "FTLID INTEGER"});
}

}  // namespace kelvora::online
