#pragma once

#include <memory>

class IDataDefTypeList;

// The registry's view of the spell repository's two lists ("SpellDef" and
// "Spellbook"): every whole-list step goes to the global repository. With
// no repository, a definition cannot be made (logged with "ERROR: "), the
// blocks are written empty and only an empty block reads.
std::unique_ptr<IDataDefTypeList> CreateSpellDefTypeList();
std::unique_ptr<IDataDefTypeList> CreateSpellbookDefTypeList();
