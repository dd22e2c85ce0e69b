#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::lists {

// The field tables of the list windows.
const FieldTable& supervisoryFields();
const FieldTable& dueDateFields();
const FieldTable& agentListFields();
const FieldTable& clientListFields();
const FieldTable& forwardingFields();
QStringList forwardingHeadings();
const FieldTable& awaitingFields();
const FieldTable& statisticsFields();
QStringList awaitingHeadings();

// The grid headings of the annual report's three grids (column 0 has none).
QStringList countHeadings();
QStringList commissionHeadings();

}  // namespace kelvora::lists
