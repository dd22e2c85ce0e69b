/*
 * Holds the starting values of a new contract as a compact table and turns it into a list of field
 * and value pairs. Each table row names a field and its kind, and the kind decides which type of
 * variant comes out. The list is built on the first call and shared afterwards, in table order. A
 * separate check names the fields a new contract leaves alone.
 */
#include "contracts/core/newcontractdefaults.h"

namespace kelvora::contracts {

namespace {
enum Kind { Text, List, Picker, Box };
// text matters only for Text rows and position only for List rows, so a list row with a position
// has to pass nullptr for text first.
struct Row {
    const char* field;
    Kind kind;
    const char* text = nullptr;  // a text other than empty
    int position = -1;           // a list position other than none
};

// The order is the order of setting.
constexpr Row kRows[] = {
    {"BiztositoCB", List},
    {"ModozatC", List},
    {"CmbÉvford", List},
    {"txtEvfordulo", Text},
    {"Kötvényszám", Text},
    {"Ajánlatszám", Text},
    {"EDCsekk", Text},
    {"Kezdete", Text},
    {"ÉvesDíj", Text},
    {"BefDíj", Text},
    {"BiztÖsszeg", Text},
    {"txtKarPerEv", Text},
    {"Szerződő", Picker},
    {"Biztosított", Picker},
    {"Chck", Box},
    {"ChkJutment", Box},
    {"cmbFizMod", List, nullptr, 0},
    {"cmbFizUtem", List, nullptr, 1},
    {"ÜK1", Picker},
    {"Jut1", Text, "100"},
    {"ÜK2", Picker},
    {"Jut2", Text},
    {"ÜK3", Picker},
    {"Jut3", Text},
    {"Rendszám", Text},
    {"Tartam", List},
    {"Melléklet", Text},
    {"SajátDíj", Box},
    {"DíjszKezd", Text},
    {"LízingAz", Text},
    {"Alvázszám", Text},
    {"BMbesorolas", Text},
    {"MABISZdij", Text},
    {"AktualisFizUtemSzDij", Text},
    {"DijRendezveIg", Text},
    {"JutJog", Text},
    {"Lejár", Text},
    {"Önrész", Text},
    {"ÖnrészFt", Text},
    {"FileName", Text},
    {"Finansz", List},
    {"cmbNyiltkozat", Picker},
    {"txtLizingFIkezd", Text},
    {"txtLizingFIvege", Text},
    {"txtNyugtaSzam", Text},
    {"TörlésDátuma", Text},
    {"cmbTorlesOka", List},
    {"txtUgyintezesiDij", Text},
    {"txtPapirErkezett", Text},
    {"txtEBekuldes", Text},
    {"txtFenykepErkezett", Text},
};
}  // namespace

const QVector<DefaultValue>& UjSzerzodesAlapertekek() {
    // The static is initialised once, even with several threads calling, and the returned
    // reference stays valid until the program ends.
    static const QVector<DefaultValue> l = [] {
        QVector<DefaultValue> out;
        for (const Row& r : kRows) {
            QVariant v;
            switch (r.kind) {
                case Text:
                    v = r.text ? QString::fromUtf8(r.text) : QString();
                    break;
                case List:
                    v = r.position;
                    break;
                // v stays an invalid variant here, which is how a picker's null differs from the
                // empty text of a Text field.
                case Picker:
                    break;
                case Box:
                    v = 0;
                    break;
            }
            out.append({QString::fromUtf8(r.field), v});
        }
        return out;
    }();
    return l;
}

bool keptByNewContract(const QString& field) {
    // The comparison is exact, including letter case. None of these names appears in kRows, and a
    // field added here should stay out of that table too.
    for (const char* f : {"JutF1", "JutF2", "JutF3", "TxtModDat", "txtSorszam"})
        if (field == QString::fromUtf8(f)) return true;
    return false;
}

}  // namespace kelvora::contracts
