#pragma once

#include "game/Defs/RefDefList.h"

#include <cstdint>
#include <string>

class CSaveArchive;

namespace NameGenerator
{
class CRuleset;
}

// Makes random names of worlds, characters and places from the rulesets of
// the data: a ruleset's start text is expanded pass by pass through its
// production rules, what is left of the placeholders is removed, names
// holding a banned word are drawn again (the sixth rejection in a row gives
// one of the ruleset's default names) and a lower-case first letter is
// capitalised. Draws use CrtRand(), so one seed gives one series of names.
//
// One generator lives from the registration of the definition types (at
// start-up) to the end of the run.
//
// Threads: rulesets are added while definitions load (under the list's
// lock); GenerateName keeps its state in the call and may run on any thread,
// each with its own CrtRand() state.
class CNameGenerator
{
public:
    // Bounds every expansion, whatever a ruleset or a caller asks.
    static constexpr int32_t MAX_PASSES = 16;
    // A name rejected this many times in a row gives a default name.
    static constexpr int32_t MAX_RETRIES = 5;

    // With one ruleset named "Default" of the default values.
    CNameGenerator();
    ~CNameGenerator();
    CNameGenerator(const CNameGenerator&) = delete;
    CNameGenerator& operator=(const CNameGenerator&) = delete;

    // A new ruleset of that Name (null: empty), listed; one reference for
    // the caller. Null only when memory runs out.
    NameGenerator::CRuleset* CreateRuleset(const char* name);
    // The first ruleset of that Name in any letter case, else the last one
    // named "Default"; null when neither exists. Borrowed from the list.
    NameGenerator::CRuleset* FindRuleset(const char* name) const;

    // passes -1 (or restart nonzero) begins a new request from text, or from
    // the ruleset's start text when text is empty; -1 draws the number of
    // passes from the ruleset's range. Any number is held to 1..MAX_PASSES.
    // Without a ruleset the text stays as it is.
    void GenerateName(const char* rulesetName, std::string& text, int32_t passes = -1, int32_t restart = 1) const;
    // 0 when a banned word occurs in the text (exact letter case), else 1.
    static int32_t IsNameClean(const std::string& text);

    // An int32 count, then each ruleset's record. 1 when written.
    int SaveAllRulesets(CSaveArchive& archive);
    // Appends the block's rulesets. 1 when read whole; 0 after an "ERROR: "
    // line, the rulesets read before the fault left for the caller's rollback.
    int LoadAllRulesets(CSaveArchive& archive);
    // Releases every ruleset ("DeleteAllRulesets" logs one still held
    // elsewhere) and empties the list.
    void DeleteAllRulesets();
    void EndLoadAllRulesets();
    // Every ruleset releases its production rules.
    void ResetAllRulesets();

    CRefDefList<NameGenerator::CRuleset>& GetRulesets() { return m_Rulesets; }
    size_t GetRulesetCount() const { return m_Rulesets.GetCount(); }

private:
    // One expansion pass; with expand false the placeholders are only removed.
    static std::string ExpandOnce(const NameGenerator::CRuleset& ruleset, const std::string& text, bool expand);

    CRefDefList<NameGenerator::CRuleset> m_Rulesets{"DeleteAllRulesets"};
};

// The generator; null before CreateNameGenerator. Borrowed.
CNameGenerator* GetNameGenerator();
// Makes the generator when there is none; the registration of the
// definition types calls it.
CNameGenerator* CreateNameGenerator();
void DestroyNameGenerator();
