/*
 * Builds the statement's input fields and command buttons from one field table, and turns what is
 * typed into a versioned entry. The same table, reduced to the fields with a column, tells the
 * record editor what a store writes. Button presses go by index to the callbacks the window has
 * bound. A flag separates entering a new statement from changing the shown one, and it decides
 * whether the entry carries a key and the editor's stored base. For a change, the shown row must
 * therefore have been loaded into the editor before the entry is taken.
 */
#include "payments/bank/statementpanel.h"

#include "common/rules/fieldtable.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::payments {

namespace {

// The order is a contract: showStatement fills the fields by these positions and entry reads them
// back as 0 to 3. The first one also stands for the whole group in isEditable and takes the focus.
const char* const kFields[] = {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"};

constexpr Place at(const char* group, int row, int column = 0) {
    return Place{.tab = 0, .group = group, .row = row, .column = column};
}

FieldTable statementFields(bool plainCaptions) {
    const auto caption = [plainCaptions](const char* withColon, const char* plain) {
        return plainCaptions ? plain : withColon;
    };
    FieldTable fields = {
        {.control = "TxtKivonat",
         .kind = FieldKind::Text,
         .caption = caption("Kivonat szám:", "Kivonat szám"),
         .place = at("Fram1", 0),
         .column = "kivonat",
         .widthChars = 12},
        {.control = "TxtKDátum",
         .kind = FieldKind::Date,
         .caption = caption("Dátum:", "Dátum"),
         .place = at("Fram1", 0, 1),
         .column = "datum",
         .widthChars = 11},
        // the balances are typed as text and stored as amounts
        {.control = "TxtNyitó",
         .kind = FieldKind::Text,
         .caption = caption("Nyitó:", "Nyitó"),
         .place = at("Fram1", 1),
         .column = "nyito",
         .conversion = Conversion::AmountComma,
         .widthChars = 14},
        {.control = "TxtZáró",
         .kind = FieldKind::Text,
         .caption = caption("Záró:", "Záró"),
         .place = at("Fram1", 1, 1),
         .column = "zaro",
         .conversion = Conversion::AmountComma,
         .widthChars = 14},
    };
    // The position gives the button index, so "Új" becomes 10 and "Rögzít" 14. The order must
    // match the callback table in run.
    const char* const commands[] = {"Új", "Módosít", "Törlés", "Mégsem", "Rögzít"};
    for (int i = 0; i < 5; ++i)
        fields.push_back({.control = "CmdB",
                          .index = 10 + i,
                          .kind = FieldKind::Button,
                          .caption = commands[i],
                          .place = at("Fram1b", 0, i)});
    return fields;
}

}  // namespace

FieldTable statementStoredFields() {
    FieldTable stored;
    // The buttons have no column and drop out here. The caption style passed does not matter,
    // because it changes neither controls nor columns.
    for (const FieldSpec& f : statementFields(true))
        if (f.column && *f.column) stored << f;
    return stored;
}

StatementPanel::StatementPanel(bool plainCaptions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statementPanel"));
    form_ = std::make_unique<FieldForm>(this, statementFields(plainCaptions));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(form_->group(0, QStringLiteral("Fram1")));
    lay->addWidget(form_->group(0, QStringLiteral("Fram1b")));
}

// Defined here because destroying the unique_ptr needs the complete FieldForm, which the header
// only declares.
StatementPanel::~StatementPanel() = default;

QPushButton* StatementPanel::button(int index) const {
    return isCommand(index) ? form_->as<QPushButton>(fieldKey("CmdB", index)) : nullptr;
}

bool StatementPanel::run(int index) const {
    // This check also keeps the table lookup below in bounds.
    if (!isCommand(index)) return false;
    const std::function<void()> StatementCommands::*const byButton[] = {
        &StatementCommands::create, &StatementCommands::change, &StatementCommands::remove,
        &StatementCommands::cancel, &StatementCommands::store};
    // Index 13 picks entry 3, cancel. A command that was never bound is skipped, yet the button
    // still counts as handled.
    if (const auto& command = commands_.*byButton[index - 10]) command();
    return true;
}

void StatementPanel::showStatement(const QStringList& values) {
    for (int i = 0; i < 4; ++i)
        form_->setValue(QString::fromUtf8(kFields[i]), i < values.size() ? values[i] : QString());
}

bool StatementPanel::isEditable() const {
    // One field can answer for all four, because setEditable switches them together.
    return form_->control(QString::fromUtf8(kFields[0]))->isEnabled();
}

void StatementPanel::setEditable(bool editable) {
    for (const char* n : kFields) form_->control(QString::fromUtf8(n))->setEnabled(editable);
}

void StatementPanel::focusNumber() {
    form_->control(QString::fromUtf8(kFields[0]))->setFocus();
}

void StatementPanel::beginNew() {
    new_ = true;
    // The editor lets go of the earlier statement, so its loaded state does not linger behind the
    // emptied fields.
    editor_.clear();
    clear();
    setEditable(true);
}

void StatementPanel::beginChange() {
    // Unlike beginNew, this leaves the editor and the fields alone, since the change is stored
    // against what was loaded.
    new_ = false;
    setEditable(true);
}

void StatementPanel::loadEditor(const db::ResultSet& list, int row) {
    // The field values are taken as they stand now, so the statement must be shown before this
    // call.
    editor_.load(list, row, editorValues(editor_, *form_));
}

db::Versioned<StatementEntry> StatementPanel::entry(qint64 shown, qint64 account) const {
    StatementEntry e;
    const auto typed = [this](int i) { return form_->value(QString::fromUtf8(kFields[i])).toString(); };
    e.number = typed(0);
    e.date = typed(1);
    e.opening = typed(2);
    e.closing = typed(3);
    // Key 0 means a new statement. With 42 shown, a change gives 42 and a new entry gives 0; a
    // shown value of -1 also becomes 0.
    e.key = new_ ? 0 : std::max<qint64>(0, shown);
    e.account = account;
    // A new statement has no earlier version or stored values to compare, so it goes out with
    // version -1 and an empty base.
    if (e.key == 0) return {e, -1};
    e.stored = editor_.storedBase();
    return editor_.over(e);
}

}  // namespace kelvora::payments
