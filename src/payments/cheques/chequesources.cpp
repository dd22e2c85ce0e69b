/*
 * Resolves a postal payment's identifier to one PaymentSource, whichever of three places holds the
 * payer's data. PaymentSources::resolve() tries the contracts of the main database first, then
 * goes by the first character: "3" leads to an offer of the second database, "4" to the tariff
 * service, other characters to an empty source. A separate reader for each place maps its columns
 * or elements to the same fields, so callers need not know the origin beyond `kind`. The contract
 * lookup runs one query per identifier until prefetchCurrentList() has filled the shared map, and
 * from then on reads that map alone.
 */
#include "payments/cheques/chequesources.h"

#include "contracts/offers/onlinesalesdb.h"
#include "contracts/opening/contractopenschema.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "payments/cheques/payeridentifier.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"
#include "services/xmlreply.h"

#include <cmath>

namespace kelvora::payments {

namespace {
double amountOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Goes through the text so that numeric columns and the offer table's VARCHAR amounts follow one
// rule.
double amountOf(const QVariant& v) {
    return v.isNull() ? 0 : amountOf(v.toString());
}

// Empty parts keep their separator: "Fő", "" and "5" give "Fő  5" with two spaces.
QString joined(const QStringList& parts) {
    return parts.join(QLatin1Char(' '));
}

// The k and c columns come in pairs because offer() builds their names from a one-letter prefix;
// renaming one of a pair breaks its query for that kind of offer. Rendszam and megbizasidij have
// no pair and serve both kinds.
QStringList offerColumns() {
    return db::utf8List({"kbiztkod VARCHAR(20)",
                         "cbiztkod VARCHAR(20)",
                         "kszerznev VARCHAR(255)",
                         "cszerznev VARCHAR(255)",
                         "kszerzcimirsz VARCHAR(10)",
                         "cszerzcimirsz VARCHAR(10)",
                         "kszerzcimvaros VARCHAR(100)",
                         "cszerzcimvaros VARCHAR(100)",
                         "kszerzcimkozternev VARCHAR(100)",
                         "cszerzcimkozternev VARCHAR(100)",
                         "kszerzcimkozterjelleg VARCHAR(50)",
                         "cszerzcimkozterjelleg VARCHAR(50)",
                         "kszerzcimkozterhsz VARCHAR(50)",
                         "cszerzcimkozterhsz VARCHAR(50)",
                         "kdijeloleg VARCHAR(20)",
                         "cdijeloleg VARCHAR(20)",
                         "megbizasidij VARCHAR(20)",
                         "kockazatviseleskezd VARCHAR(20)",
                         "Rendszam VARCHAR(20)",
                         "kAjszam VARCHAR(50)",
                         "cAjszam VARCHAR(50)",
                         "MabiszDij VARCHAR(20)"});
}
}  // namespace

void createChequeOfferColumns(db::Connection& online) {
    contracts::createOnlineSalesTables(online);
    contracts::createOnlineTable(online, QStringLiteral("l_forg2"),
                                 contracts::onlineSalesOfferColumns() + offerColumns());
}

// The user and password are read once, here, and copied into the returned function. That function
// therefore does not need `conn` to stay alive, but it also keeps the old values if the settings
// change later.
TariffChequeFetch tariffServiceCheques(db::Connection& conn, const QString& tarifaOldal) {
    const QString user = CegFelhasznalo(conn).value_or(QString());
    const QString password = CegJelszo(conn).value_or(QString());
    return [tarifaOldal, user, password](const QString& mode,
                                         const QString& serial) -> std::optional<TariffChequeData> {
        const std::optional<QDomDocument> reply = CsekkAdatLeker(tarifaOldal, user, password, mode, serial);
        // Only a missing reply counts as a failure; a reply that lacks some elements still goes on
        // as data.
        if (!reply) return std::nullopt;
        TariffChequeData d;
        // Kockkezdet and Csoportnev are not used by tariffChequeSource(); the completion's second
        // pass reads them from the same reply.
        for (const char* e : {"Elso_dij", "Mabisz_dij", "Ugyintezesi_dij", "Irsz", "Rendszam", "Nev", "Varos",
                              "Cim", "Ajanlatszam", "Kockkezdet", "Csoportnev"})
            d.insert(QString::fromLatin1(e), XmlElemSzovegOlvas(*reply, QString::fromLatin1(e)));
        return d;
    };
}

// The insurer and the mode come from the digits of the identifier, the rest from the reply. An
// element absent from the hash reads as an empty text, which amountOf() makes 0.
PaymentSource tariffChequeSource(const QString& identifier, const TariffChequeData& r) {
    PaymentSource s;
    s.kind = PaymentSource::Kind::TariffCheque;
    s.insurerCode = insurerDigits(identifier);
    s.mode = tariffModeName(modeDigits(identifier));
    s.premiumAdvance = amountOf(r.value(QStringLiteral("Elso_dij")));
    s.mabiszFee = amountOf(r.value(QStringLiteral("Mabisz_dij")));
    s.handlingFee = amountOf(r.value(QStringLiteral("Ugyintezesi_dij")));
    // The conversion is only a test and its result is dropped: "1117" is kept as text, while
    // "H-1117" and an empty text become "1000".
    const QString postcode = r.value(QStringLiteral("Irsz")).trimmed();
    bool number = false;
    postcode.toLongLong(&number);
    s.postcode = number ? postcode : QStringLiteral("1000");
    s.plate = r.value(QStringLiteral("Rendszam"));
    s.name = r.value(QStringLiteral("Nev"));
    s.town = r.value(QStringLiteral("Varos"));
    s.street = r.value(QStringLiteral("Cim"));
    // The reply carries one number, so it fills both fields.
    s.policyNumber = s.proposalNumber = r.value(QStringLiteral("Ajanlatszam"));
    return s;
}

// Neither connection is owned; both must outlive this object.
PaymentSources::PaymentSources(db::Connection& main, db::Connection* secondOnline, TariffChequeFetch tariff)
    : main_(main), online_(secondOnline), tariff_(std::move(tariff)) {}

// The select order is a contract with contractSourceAt(), which reads by position. The joins are
// inner, so a contract without its insurer, mode or client row is left out. The condition goes
// into the SQL as text with an AND possibly appended, so a condition with an OR needs its own
// parentheses.
db::ResultSet contractsByCheque(db::Connection& conn, const QString& condition, const QVariantList& params,
                                bool tariffFamily) {
    return conn.query(
        QStringLiteral("SELECT F.\"RövidNév\", FM.\"Megnevezés\", S.RENDSZAM, U.UGNEV, U.UGISZAM, U.UGVAROS, "
                       "U.UGUTCA, S.BEFDIJ, S.MABISZdij, S.UgyintDij, S.KTVSZAM, S.AJSZAM, "
                       "S.\"Szerződéssorszám\", S.EDCsekk FROM szerzek S "
                       "JOIN Biztosit B ON B.BiztKod = S.biztosit JOIN Modozat M ON M.ModKod = S.modozat "
                       "JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" "
                       "JOIN \"Főmódozatok\" FM ON FM.\"FőModKod\" = M.MODTIP "
                       "JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
                       "WHERE %1%2 ORDER BY S.\"Szerződéssorszám\"")
            .arg(condition, tariffFamily ? QString() : QStringLiteral(" AND S.EDCsekk NOT LIKE '4%'")),
        params);
}

// Reads columns 0 to 12; the cheque in column 13 is left to the caller. The insurer code is here
// the main insurer's short name, whereas a tariff cheque has the identifier's digits in that
// field.
PaymentSource contractSourceAt(const db::ResultSet& rs, int i) {
    PaymentSource s;
    s.kind = PaymentSource::Kind::Contract;
    s.insurerCode = rs.at(i, 0);
    s.mode = rs.at(i, 1).toString();
    s.plate = rs.at(i, 2).toString();
    s.name = rs.at(i, 3).toString();
    s.postcode = rs.at(i, 4).toString();
    s.town = rs.at(i, 5).toString();
    s.street = rs.at(i, 6).toString();
    s.premiumAdvance = amountOf(rs.at(i, 7));
    s.mabiszFee = amountOf(rs.at(i, 8));
    s.handlingFee = amountOf(rs.at(i, 9));
    s.policyNumber = rs.at(i, 10).toString();
    s.proposalNumber = rs.at(i, 11).toString();
    s.contract = rs.at(i, 12).toLongLong();
    return s;
}

// The map is a snapshot of `pek` at this moment. It must be read again when the current list
// changes, because contract() will not query for identifiers missing from it.
void PaymentSources::prefetchCurrentList() {
    const db::ResultSet rs =
        contractsByCheque(main_, QStringLiteral("S.EDCsekk IN (SELECT befizeto FROM pek)"), {}, false);
    contracts_.clear();
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString cheque = rs.at(i, 13).toString();
        // Rows come by contract number, so if contracts 120 and 345 share a cheque, 120 is kept,
        // the same one that the single query takes as its row 0.
        if (!contracts_.contains(cheque)) contracts_.insert(cheque, contractSourceAt(rs, i));
    }
    // Set even when no row came back: an empty map then means that no payment of the list has a
    // contract.
    prefetched_ = true;
}

// Both ways exclude the "4" family, so such an identifier goes on to the tariff service even if a
// contract carries it.
std::optional<PaymentSource> PaymentSources::contract(const QString& identifier) {
    if (prefetched_) {
        const auto it = contracts_.constFind(identifier);
        if (it == contracts_.constEnd()) return std::nullopt;
        return *it;
    }
    const db::ResultSet rs = contractsByCheque(main_, QStringLiteral("S.EDCsekk = ?"), {identifier}, false);
    if (rs.recordCount() == 0) return std::nullopt;
    return contractSourceAt(rs, 0);
}

// `gfb` selects the k columns, otherwise the c columns are read. A serial of 400 or less is
// answered without a query; 401 is the first one looked up.
std::optional<PaymentSource> PaymentSources::offer(qint64 ftlid, bool gfb) {
    if (!online_ || ftlid <= 400) return std::nullopt;
    const QString p = gfb ? QStringLiteral("k") : QStringLiteral("c");
    online_->setCommandTimeout(0);
    // NULL stands in for the column that one kind lacks, so the positions below hold for both. A
    // GFB offer has its fee in column 9 and nothing in 11; a CASCO offer has nothing in 9 and
    // cAjszam in 11, which makes its policy and proposal numbers equal.
    const db::ResultSet rs = online_->query(
        QStringLiteral("SELECT %1biztkod, Rendszam, %1szerznev, %1szerzcimirsz, %1szerzcimvaros, "
                       "%1szerzcimkozternev, %1szerzcimkozterjelleg, %1szerzcimkozterhsz, %1dijeloleg, %2, "
                       "megbizasidij, %3, %1Ajszam, kockazatviseleskezd FROM l_forg2 WHERE FTLID = ?")
            .arg(p, gfb ? QStringLiteral("MabiszDij") : QStringLiteral("NULL"),
                 gfb ? QStringLiteral("NULL") : QStringLiteral("cAjszam")),
        {ftlid});
    if (rs.recordCount() == 0) return std::nullopt;
    PaymentSource s;
    s.kind = gfb ? PaymentSource::Kind::OnlineGfb : PaymentSource::Kind::OnlineCasco;
    s.insurerCode = rs.at(0, 0);
    s.mode = gfb ? QStringLiteral("GFB") : QStringLiteral("CASCO");
    s.plate = rs.at(0, 1).toString();
    s.name = rs.at(0, 2).toString();
    s.postcode = rs.at(0, 3).toString();
    s.town = rs.at(0, 4).toString();
    s.street = joined({rs.at(0, 5).toString(), rs.at(0, 6).toString(), rs.at(0, 7).toString()});
    s.premiumAdvance = amountOf(rs.at(0, 8));
    s.mabiszFee = gfb ? amountOf(rs.at(0, 9)) : 0;
    s.handlingFee = amountOf(rs.at(0, 10));
    s.policyNumber = rs.at(0, 11).toString();
    s.proposalNumber = rs.at(0, 12).toString();
    return s;
}

// The contract is tried before the family is looked at, so an identifier starting with "3" that
// has one does not reach the offers. Where `problem` is set, the source stays as constructed.
ResolvedPayment PaymentSources::resolve(const QString& identifier) {
    ResolvedPayment r;
    if (std::optional<PaymentSource> c = contract(identifier)) {
        r.source = *c;
        return r;
    }
    // at(0) may not be called on an empty text; the null character matches no family and ends as
    // an unknown payer.
    const QChar family = identifier.isEmpty() ? QChar() : identifier.at(0);
    if (family == QLatin1Char('3')) {
        // "01" asks for the CASCO offer and "02" for the GFB one; another mode is refused before
        // the offers are queried.
        const QString mode = modeDigits(identifier);
        if (mode != QLatin1String("01") && mode != QLatin1String("02")) {
            r.problem = QStringLiteral("hiba\n") + identifier;
            return r;
        }
        if (std::optional<PaymentSource> o = offer(payerSerial(identifier), mode == QLatin1String("02"))) {
            r.source = *o;
            // The commission item names the contract that carries the identifier, when there is one.
            const QVariant k =
                main_.scalar(QStringLiteral("SELECT MIN(\"Szerződéssorszám\") FROM szerzek WHERE "
                                            "EDCsekk = ?"),
                             {identifier});
            // MIN over no rows yields NULL, and the source then keeps its initial contract value.
            // A number can turn up although contract() found nothing, since this query has no
            // joins and does not use the prefetched map.
            if (!k.isNull()) r.source.contract = k.toLongLong();
            return r;
        }
        r.problem = QStringLiteral("Az online ajánlat nem található: ") + identifier;
        return r;
    }
    if (family == QLatin1Char('4')) {
        // mid(5, 7) takes the sixth to twelfth characters: "400123456789" gives the serial
        // "3456789". An unset fetch function is handled like a failed request. The answer is not
        // kept, so resolving the same identifier twice asks twice.
        const std::optional<TariffChequeData> reply =
            tariff_ ? tariff_(modeDigits(identifier), identifier.mid(5, 7)) : std::nullopt;
        if (!reply) {
            r.problem = QStringLiteral("sikertelen lekérés\nA hibás csekksorszám: ") + identifier;
            return r;
        }
        r.source = tariffChequeSource(identifier, *reply);
        return r;
    }
    return r;  // an unknown payer, completed later
}

}  // namespace kelvora::payments
