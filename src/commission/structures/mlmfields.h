#pragma once

// The field table of the multi-level structures window "MLM törzsadatok".

#include "common/rules/fieldtable.h"

namespace kelvora::commission::structures {

// FrmMLM: the structure's name and point value (group "rendszer", editable in state 1) and the
// level's number, own points, total points and unit price (group "szint", state 2), each with the
// column its store writes.
const FieldTable& mlmWindowFields();
// The fields of one group of the table: the structure's ("rendszer") or the level's ("szint").
FieldTable mlmGroupFields(const char* group);

}  // namespace kelvora::commission::structures
