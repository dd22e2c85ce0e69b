/*
 * Tests a contract's typed values and yields the message of a failed test, or nothing. Each check
 * reads the record by field key and leaves it unchanged; the editor state only tells which mode's
 * rules apply. The checks sit in one ordered table, which ellenorzes hands to firstFailure, so a
 * new check takes effect once it is listed there.
 */
#include "contracts/saving/contractchecks.h"

#include "common/rules/dateleave.h"
#include "common/rules/legacy.h"
#include "contracts/core/contractfields.h"

namespace kelvora::contracts {

namespace {
double ertek(const ContractRecord& r, const char* mezo) {
    try {
        // a share or an amount may carry a decimal comma
        return legacy::valDecimalComma(r.szoveg(QString::fromUtf8(mezo)));
    } catch (const legacy::RuntimeError&) {
        // A number that raises a RuntimeError counts as 0: it fails the annual premium check but
        // adds nothing to a share total.
        return 0;
    }
}
}  // namespace

QString hibasDatumMezo(const ContractRecord& r, const EditorState& a) {
    for (const char* m : {"Kezdete", "AlairasDatum", "LeadasDatum", "Lejár", "DijRendezveIg",
                          "txtPapirErkezett", "txtEBekuldes", "txtFenykepErkezett"}) {
        const FieldSpec* f = fieldSpec(QString::fromUtf8(m));
        const QString s = r.szoveg(QString::fromUtf8(m));
        // Blank dates pass here, so this check does not make any date required.
        if (s.trimmed().isEmpty()) continue;
        // a box that holds plain text in this mode (the loan entry's boxes)
        if (f && f->date.plainWhile && a.mod() == mod::Hitel) continue;
        // The store and the change parse dates in this same form; a looser form here would let
        // through texts that make them throw.
        if (!legacy::parseDate(s, legacy::DateForms::AllowCompact)) return QString::fromUtf8(m);
    }
    return {};
}

std::optional<QString> datumokEllenorzese(const ContractRecord& r, const EditorState& a) {
    if (!hibasDatumMezo(r, a).isEmpty()) return QStringLiteral("Nem jó dátumot adott meg");
    return std::nullopt;
}

std::optional<QString> szerzodoEllenorzese(const ContractRecord& r, const EditorState&) {
    const QVariant v = r.ertek(QStringLiteral("Szerződő"));
    // A key that reads as 0 counts as no policyholder, just like null or blank.
    if (v.isNull() || v.toString().trimmed().isEmpty() || legacy::val(v.toString()) == 0)
        return QStringLiteral("Nincs megadva a szerződő! A rögzítés nem sikerült!");
    return std::nullopt;
}

std::optional<QString> evesDijEllenorzese(const ContractRecord& r, const EditorState& a) {
    if (a.mod() == mod::Biztositas && ertek(r, "ÉvesDíj") == 0)
        return QStringLiteral("Az éves díj mező kitöltése kötelező!");
    return std::nullopt;
}

std::optional<QString> reszekEllenorzese(const ContractRecord& r, const EditorState&) {
    // Exactly 100 passes: 50 + 30 + 20 is accepted, 50 + 30 + 20,5 gives 100.5 and is refused.
    if (ertek(r, "Jut1") + ertek(r, "Jut2") + ertek(r, "Jut3") > 100)
        return QStringLiteral("A kötési jutalék megosztásának összege maximum 100 lehet!");
    if (ertek(r, "JutF1") + ertek(r, "JutF2") + ertek(r, "JutF3") > 100)
        return QStringLiteral("A fenntartási jutalék megosztásának összege maximum 100 lehet!");
    return std::nullopt;
}

const QVector<ContractCheck>& szerzodesEllenorzesek() {
    static const QVector<ContractCheck> l = {
        {QStringLiteral("dátumok"), datumokEllenorzese},
        {QStringLiteral("szerződő"), szerzodoEllenorzese},
        {QStringLiteral("éves díj"), evesDijEllenorzese},
        {QStringLiteral("jutalékrészek"), reszekEllenorzese},
    };
    return l;
}

std::optional<QString> ellenorzes(const ContractRecord& r, const EditorState& a) {
    return firstFailure(szerzodesEllenorzesek(), r, a);
}

}  // namespace kelvora::contracts
