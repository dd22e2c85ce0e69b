#pragma once

namespace kelvora::insurerlists {

// The in-force lists and the premium arrears: their tables, procedures, rights and windows.
void registerInsurerLists();

}  // namespace kelvora::insurerlists
