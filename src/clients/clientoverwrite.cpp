/*
 * Compares the name and kind of the loaded client row with the form's present values and, when
 * either differs, words one yes/no question listing the changes; the form is only read, so asking
 * and acting on the answer stay with the caller.
 */
#include "clients/clientoverwrite.h"

#include "common/rules/legacy.h"

namespace kelvora::clients {

namespace {

// Null counts as a company; a non-bool value is read as a number from its text, so -1 and 1 both
// mean a person.
bool maganszemely(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    return legacy::val(v.toString()) != 0;
}

QString fajta(bool magan) {
    return magan ? QStringLiteral("magánszemély") : QStringLiteral("cég");
}

}  // namespace

std::optional<QString> felulirasKerdes(const UgyfelUrlap& u) {
    const db::ResultSet& sor = u.betoltottSor;
    if (sor.recordCount() == 0 || sor.fieldIndex(QStringLiteral("UGNEV")) < 0) return std::nullopt;
    const QString regiNev = sor.at(0, QStringLiteral("UGNEV")).toString().trimmed();
    const QString ujNev = u.ertek(QStringLiteral("Név")).toString().trimmed();
    // A row without the kind column counts as a company.
    const bool regiMagan = sor.fieldIndex(QStringLiteral("Magánszemély")) >= 0 &&
                           maganszemely(sor.at(0, QStringLiteral("Magánszemély")));
    const bool ujMagan = maganszemely(u.ertek(QStringLiteral("Magánszemély")));
    QStringList valtozas;
    // Case matters here: "Kovács" retyped as "KOVÁCS" is a change.
    if (regiNev != ujNev) valtozas << QStringLiteral("a neve „%1” helyett „%2”").arg(regiNev, ujNev);
    if (regiMagan != ujMagan)
        valtozas << QStringLiteral("%1 helyett %2").arg(fajta(regiMagan), fajta(ujMagan));
    if (valtozas.isEmpty()) return std::nullopt;
    // One arg call fills all three places at once, so a "%3" inside a client's name stays as
    // typed.
    return QStringLiteral(
               "A(z) %1 kódú „%2” ügyfél adatait írja felül: %3 lesz.\nHa új ügyfelet akart "
               "felvenni, válassza a Nem gombot, majd az „Új ügyfél” gombot.\nFelülírja a "
               "meglévő ügyfelet?")
        .arg(u.ÜgyfKód.trimmed(), regiNev, valtozas.join(QStringLiteral(", ")));
}

}  // namespace kelvora::clients
