#pragma once

#include <memory>

class IDataDefTypeList;

// The registry's view of the name generator's rulesets
// ("NameGeneratorRuleset"): every whole-list step goes to the generator,
// which this call makes when there is none yet, so that the generator lives
// from the registration of the types on.
std::unique_ptr<IDataDefTypeList> CreateNameRulesetDefList();
