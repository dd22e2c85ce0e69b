#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::contracts {

// UjSzerzodesAlapertek: the values a new contract starts from, field by field in the order they
// are set (each setting runs the field's own handlers as the user's change would): most fields
// empty, nothing chosen in the lists, the first agent's binding share "100", cheque payment
// ("Csekk", position 0) in quarterly instalments ("Negyedéves", position 1). The maintenance shares
// JutF1-JutF3, TxtModDat, txtSorszam and the agents list are not among them.
struct DefaultValue {
    QString field;
    QVariant value;  // text "", list -1, picker null, check box 0
};
const QVector<DefaultValue>& UjSzerzodesAlapertekek();

// Fields a new contract leaves as they were.
bool keptByNewContract(const QString& field);

}  // namespace kelvora::contracts
