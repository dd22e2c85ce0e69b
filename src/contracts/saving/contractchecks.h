#pragma once

#include "common/rules/namedchecks.h"
#include "contracts/core/contractrecord.h"
#include "contracts/core/contractstate.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::contracts {

// The checks a contract's values must pass before the contract is stored, each a named function
// returning its message or nothing. The contract save runs them first, in this order, and extends
// the list with its own.
using ContractCheck = NamedCheck<ContractRecord, EditorState>;
using ContractValueCheck = ContractCheck::Function;

// The first date box that holds a text that is no date ("" none).
QString hibasDatumMezo(const ContractRecord& r, const EditorState& a);
// The signature and arrival dates are real dates (or empty); in a loan contract they are plain text.
std::optional<QString> datumokEllenorzese(const ContractRecord& r, const EditorState& a);
// The policyholder is chosen.
std::optional<QString> szerzodoEllenorzese(const ContractRecord& r, const EditorState& a);
// The annual premium of an insurance contract is not 0 (it is asked here, not when the field is
// left, so that the field never traps the focus).
std::optional<QString> evesDijEllenorzese(const ContractRecord& r, const EditorState& a);
// The binding and the maintenance shares of the three agents each total at most 100.
std::optional<QString> reszekEllenorzese(const ContractRecord& r, const EditorState& a);

const QVector<ContractCheck>& szerzodesEllenorzesek();
// The first failing check's message.
std::optional<QString> ellenorzes(const ContractRecord& r, const EditorState& a);

}  // namespace kelvora::contracts
