/*
 * Holds the fixed table that ties each in-force import profile entry to its column, caption, map
 * box and place in the window, and answers look-ups over it. Both lists are built on first use and
 * then stay unchanged for the rest of the run. The look-ups by column and by box scan the field
 * table, while the save order is a second, separately written list. A change to a column name or
 * box number must therefore be made in both.
 */
#include "insurerlists/inforcefields.h"

namespace kelvora::insurerlists {

// The lambda runs once, on the first call, and later calls return the same vector, so references
// and pointers to its elements stay valid while the program runs.
const QVector<InForceField>& inForceFields() {
    static const QVector<InForceField> fields = [] {
        // `k` becomes the field's caption index and `j` its box index; the value-label number
        // isn't stored here because it comes from the entry's position.
        struct Raw {
            const char* column;
            const char* caption;
            int k, j, col, row;
            bool setting;
        };
        // The order of the entries matters: inserting one in the middle renumbers all those after
        // it. Box numbers follow their own order and must stay unique from 0 to 33. For example,
        // "fizutem" stands sixth, so it gets number 5 and caption 5, but box 1. After "mobilszam",
        // which has no caption of its own, caption indices run one behind the numbers:
        // "kockvishelye" has number 25 and caption 24.
        static const Raw raw[] = {
            {"evesdij", "Éves díj:", 0, 0, 3, 1, false},
            {"torlesdatum", "Törlés dátuma:", 1, 2, 4, 3, false},
            {"rendszam", "Rendszám:", 2, 4, 1, 4, false},
            {"bm", "B/M besorolás:", 3, 6, 1, 5, false},
            {"fizmod", "Fizetési mód:", 4, 8, 3, 3, false},
            {"fizutem", "Fizetési ütem:", 5, 1, 3, 2, false},
            {"fizutemszerintidij", "Fiz. ütem szerinti díj:", 6, 3, 3, 4, false},
            {"dijrendezveig", "Díjjal rendezve:", 7, 5, 4, 2, false},
            {"ktvszam", "Kötvényszám:", 8, 7, 1, 1, false},
            {"szerzkezdet", "Kock.vis. kezdet:", 9, 9, 4, 1, false},
            {"ajanlatszam", "Ajánlatszám:", 10, 10, 1, 2, false},
            {"modozatkod", "Módozatkód:", 11, 11, 1, 3, false},
            {"szerzodoneve", "Szerződő neve:", 12, 12, 2, 1, false},
            {"torlesoka", "Törlés oka:", 13, 13, 4, 4, false},
            {"szerzirszam", "Szerződő címe irszám:", 14, 14, 2, 2, false},
            {"szerzvaros", "Szerződő címe város:", 15, 15, 2, 3, false},
            {"szerzutca", "Szerződő címe utca, hsz.:", 16, 16, 2, 4, false},
            {"szerzodotelefonszama", "Szerződő telefonszáma, mobilszáma:", 17, 17, 2, 5, false},
            {"levcirszam", "Szerződő levelezési címe irszám:", 18, 18, 2, 6, false},
            {"levcvaros", "Szerződő levelezési címe város:", 19, 19, 2, 7, false},
            {"levcutca", "Szerződő levelezési címe utca, hsz.:", 20, 20, 2, 8, false},
            {"biztosszeg", "Biztosítási összeg:", 21, 21, 3, 5, false},
            {"szerzszuldat", "Szerződő születési dátuma:", 22, 22, 2, 9, false},
            {"email", "Szerződő e-mail címe:", 23, 23, 2, 10, false},
            {"mobilszam", "", -1, 24, 2, 5, false},
            {"kockvishelye", "Kock. vis. helye:", 24, 25, 1, 6, false},
            {"FajlTipus_rsz", "Fájltípus (txt; xls)", 25, 26, 4, 7, true},
            {"Elvalaszto_rsz", "Elválasztó karakter:", 26, 27, 4, 8, true},
            {"elsosor_rsz", "Első sor:", 27, 28, 4, 9, true},
            {"StornoAllOszlop", "A törlés dátumát csak akkor töltse be, ha a ", 28, 29, 4, 10, true},
            {"StornoAllapot", "oszlopban lévő érték tartalmazza:", 29, 30, 4, 11, true},
            {"lejar", "Lejárat dátuma:", 30, 31, 4, 5, false},
            {"NemKellNulla_rsz", "Kötvényszám eleji nullák:", 31, 32, 3, 6, true},
            {"EvforduloDatum", "Évforduló:", 32, 33, 4, 6, false},
        };
        QVector<InForceField> out;
        int i = 0;
        // The initialiser fills InForceField by position, so it must follow the order of that
        // struct's members. Captions hold accented letters, hence the UTF-8 conversion.
        for (const Raw& r : raw)
            out.append({i++, QString::fromUtf8(r.column), QString::fromUtf8(r.caption), r.k, r.j, r.col,
                        r.row, r.setting});
        return out;
    }();
    return fields;
}

// The result points into the shared table, so the caller must not delete it; check for nullptr
// before use.
const InForceField* inForceField(const QString& column) {
    for (const InForceField& f : inForceFields())
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString boxColumn(int box) {
    // Boxes aren't in table order, so the box number can't serve as an index: box 1 is "fizutem",
    // at index 5.
    for (const InForceField& f : inForceFields())
        if (f.box == box) return f.column;
    // A box number outside 0 to 33 ends here with a null string.
    return QString();
}

const QVector<SavedColumn>& savedColumns() {
    static const QVector<SavedColumn> columns = [] {
        QVector<SavedColumn> out;
        // The position in this array is the box number, so the names must stay in box order,
        // unlike the field table: "torlesdatum" is third here and so takes box 2.
        const char* first[] = {"evesdij",      "fizutem",
                               "torlesdatum",  "fizutemszerintidij",
                               "rendszam",     "dijrendezveig",
                               "bm",           "ktvszam",
                               "fizmod",       "szerzkezdet",
                               "ajanlatszam",  "modozatkod",
                               "szerzodoneve", "torlesoka",
                               "szerzirszam",  "szerzvaros",
                               "szerzutca",    "szerzodotelefonszama",
                               "levcirszam",   "levcvaros",
                               "levcutca",     "biztosszeg",
                               "szerzszuldat", "email",
                               "mobilszam",    "kockvishelye"};
        // The bound 26 must match the length of the array above; a larger one would read past its
        // end.
        for (int b = 0; b < 26; ++b) out.append({QString::fromLatin1(first[b]), b});
        out.append({QStringLiteral("FajlTipus_rsz"), 26});
        out.append({QStringLiteral("Elvalaszto_rsz"), 27});
        out.append({QStringLiteral("elsosor_rsz"), 28});
        // From here the position no longer gives the box: StornoAllapot (30) is named before
        // StornoAllOszlop (29), so each box is written out.
        out.append({QStringLiteral("StornoAllapot"), 30});
        out.append({QStringLiteral("StornoAllOszlop"), 29});
        out.append({QStringLiteral("lejar"), 31});
        out.append({QStringLiteral("NemKellNulla_rsz"), 32});
        out.append({QStringLiteral("EvforduloDatum"), 33});
        return out;
    }();
    return columns;
}

}  // namespace kelvora::insurerlists
