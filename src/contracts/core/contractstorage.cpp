#include "contracts/core/contractstorage.h"

#include "contracts/core/contractfields.h"

#include <QHash>
#include <algorithm>

namespace kelvora::contracts {

namespace {

using C = Conversion;

int highest(const QVector<CodePosition>& code, int FieldSpec::*position) {
    int n = 0;
    for (const CodePosition& c : code) n = std::max(n, c.position);
    for (const FieldSpec& f : contractFields()) n = std::max(n, f.*position);
    return n;
}

QHash<int, const FieldSpec*> fieldsBy(int FieldSpec::*position) {
    QHash<int, const FieldSpec*> h;
    for (const FieldSpec& f : contractFields())
        if (f.*position > 0) h.insert(f.*position, &f);
    return h;
}

const CodePosition* find(const QVector<CodePosition>& code, int position) {
    for (const CodePosition& c : code)
        if (c.position == position) return &c;
    return nullptr;
}

}  // namespace

const QVector<CodePosition>& storePositionsByCode() {
    // the recording date and user, three fixed values, the state, the editor mode that makes the
    // contract's type, and a loan's home-savings and life-insurance amounts (typed into the expiry
    // and settled-until boxes)
    static const QVector<CodePosition> p = {
        {1, "ROGZDAT", C::Date},
        {2, "ROGZUI", C::WholeNumber},
        {29},
        {38, "Állapot", C::WholeNumber},
        {41},
        {51},
        {60, "SZERZEK_TIPUS", C::WholeNumber},
        {61, "HITEL_LTP_OSSZEG", C::Number, "Lejár"},
        {62, "HITEL_ELET_OSSZEG", C::Number, "DijRendezveIg"},
    };
    return p;
}

const QVector<CodePosition>& changePositionsByCode() {
    // the modification date and user, the contract's key (twice), fixed values, the work mode and
    // a loan's two amounts
    static const QVector<CodePosition> p = {
        {1, "UtModDat", C::Date},
        {2, "UTMODUI", C::WholeNumber},
        {4, "", C::None, "Keresendő"},
        {29},
        {38, "", C::None, "Keresendő"},
        {44},
        {55},
        {64},
        {65, "HITEL_LTP_OSSZEG", C::Number, "Lejár"},
        {66, "HITEL_ELET_OSSZEG", C::Number, "DijRendezveIg"},
    };
    return p;
}

int storePositionCount() {
    static const int n = highest(storePositionsByCode(), &FieldSpec::storePosition);
    return n;
}

int changePositionCount() {
    static const int n = highest(changePositionsByCode(), &FieldSpec::changePosition);
    return n;
}

const FieldSpec* fieldAtStorePosition(int position) {
    static const QHash<int, const FieldSpec*> h = fieldsBy(&FieldSpec::storePosition);
    return h.value(position);
}

const FieldSpec* fieldAtChangePosition(int position) {
    static const QHash<int, const FieldSpec*> h = fieldsBy(&FieldSpec::changePosition);
    return h.value(position);
}

const CodePosition* storeCodePosition(int position) {
    return find(storePositionsByCode(), position);
}

const CodePosition* changeCodePosition(int position) {
    return find(changePositionsByCode(), position);
}

}  // namespace kelvora::contracts
