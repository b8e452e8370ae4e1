/*
 * Builds random names by expanding a ruleset's start text, and owns the list of rulesets that it
 * draws from. GenerateName looks up the ruleset, runs ExpandOnce for a drawn number of passes and
 * once more to strip leftovers, then checks the banned words and starts over from the same seed
 * text on a hit. The list holds its own reference to a ruleset, and lookup, saving and resetting
 * take the list's lock. CreateNameGenerator must have run before GetNameGenerator gives anything
 * but null.
 */
#include "game/Defs/NameGenerator.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/NameProductionRule.h"
#include "game/Defs/NameRuleset.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <memory>
#include <new>

namespace
{
// Words no generated name may hold. Neutral placeholders of the length of
// the words such a table is meant for; the data's own words replace them
// once a localisation brings its list.
const char* const NAME_BANNED_WORDS[] = {
    "blorf", "zunk", "grubbel", "snerk", "plimp", "quaz", "drobb", "fesk", "wumple", "yarch",
};

std::unique_ptr<CNameGenerator>& GetNameGeneratorSlot()
{
    static std::unique_ptr<CNameGenerator> generator;
    return generator;
}

// Returns the ruleset without adding a reference; the callers decide who holds it. A null name is
// accepted when reading from an archive, because the record brings the name.
NameGenerator::CRuleset* NewNameRuleset(const char* name)
{
    NameGenerator::CRuleset* ruleset = new (std::nothrow) NameGenerator::CRuleset();
    if (ruleset == nullptr) {
        EchoDebugMessage("ERROR: CNameGenerator: out of memory for ruleset '%s'", name != nullptr ? name : "");
        return nullptr;
    }
    ruleset->SetName(name);
    return ruleset;
}
} // namespace

CNameGenerator::CNameGenerator()
{
    if (NameGenerator::CRuleset* fallback = CreateRuleset("Default")) {
        // CreateRuleset adds a reference for its caller, which is not needed here; the list keeps
        // the ruleset alive as the fallback of FindRuleset.
        fallback->Release();
    }
}

CNameGenerator::~CNameGenerator() = default;

NameGenerator::CRuleset* CNameGenerator::CreateRuleset(const char* name)
{
    NameGenerator::CRuleset* ruleset = NewNameRuleset(name);
    if (ruleset == nullptr) {
        return nullptr;
    }
    m_Rulesets.Append(ruleset);
    // This second reference belongs to the caller, who must release it; the list has its own from
    // Append.
    ruleset->AddRef();
    return ruleset;
}

NameGenerator::CRuleset* CNameGenerator::FindRuleset(const char* name) const
{
    std::lock_guard hold(m_Rulesets.GetLock());
    NameGenerator::CRuleset* fallback = nullptr;
    for (NameGenerator::CRuleset* ruleset : m_Rulesets.Items()) {
        if (name != nullptr && platform::EqualsNoCase(ruleset->GetName(), name)) {
            return ruleset;
        }
        // The search runs on after a "Default", so a later one overrides an earlier one as
        // fallback. Asking for "Default" by name returns the first instead. A null name can match
        // nothing and always ends at the fallback.
        if (platform::EqualsNoCase(ruleset->GetName(), "Default")) {
            fallback = ruleset;
        }
    }
    return fallback;
}

// Scans the text once from left to right. Replacement text goes straight to the result and is not
// scanned again, so placeholders inside it wait for the next pass: if "{S}" becomes "{A}n", the
// "{A}" is expanded one pass later.
std::string CNameGenerator::ExpandOnce(const NameGenerator::CRuleset& ruleset, const std::string& text, bool expand)
{
    const std::vector<NameGenerator::CProductionRule*>& rules = ruleset.GetRules();
    std::string result;
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find('{', position);
        if (open == std::string::npos) {
            result.append(text, position, std::string::npos);
            break;
        }
        result.append(text, position, open - position);
        const size_t close = text.find('}', open + 1);
        // Without a closing brace the rest of the text counts as the variable and the scan ends:
        // "ab{cd" keeps "ab" and looks for a rule named "cd".
        const std::string variable =
            text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        position = close == std::string::npos ? text.size() : close + 1;
        if (!expand || rules.empty()) {
            continue;
        }
        // One draw per placeholder, spent along the rules of its variable.
        float draw = float(double(platform::CrtRand()) / 32767.0);
        // With two matching rules of 0.5 and 0.25, a draw of 0.6 passes the first, drops to about
        // 0.1 and takes the second. A draw of 0.9 ends at about 0.15 with no rule taken, so the
        // placeholder disappears. Rule order therefore decides which draws go to which rule.
        for (const NameGenerator::CProductionRule* rule : rules) {
            if (rule->GetVariable() != variable) {
                continue;
            }
            if (rule->GetProbability() > draw) {
                result += rule->GetReplace();
                break;
            }
            draw -= rule->GetProbability();
        }
    }
    return result;
}

void CNameGenerator::GenerateName(const char* rulesetName, std::string& text, int32_t passes,
                                  int32_t restart) const
{
    const NameGenerator::CRuleset* ruleset = FindRuleset(rulesetName);
    if (ruleset == nullptr) {
        return;
    }
    if ((passes == -1 || restart != 0) && text.empty()) {
        text = ruleset->GetDefaultGenerationString();
    }
    // Kept so that a rejected name can start again from the unexpanded text.
    const std::string seed = text;
    // Counted per request, so that requests on several threads never
    // shorten each other's tries.
    int32_t retries = 0;
    for (;;) {
        if (passes == -1) {
            // The two lengths count passes, not letters, and the maximum itself is not drawn: 3
            // and 7 give a range of 4, hence 3 to 6 passes. An empty or negative range becomes 1,
            // which avoids a division by zero and yields the minimum.
            const int32_t range = ruleset->GetMaximumLetterLength() - ruleset->GetMinimumLetterLength();
            passes = ruleset->GetMinimumLetterLength() +
                     int32_t(uint32_t(platform::CrtRand()) % uint32_t(range > 0 ? range : 1));
        }
        passes = std::clamp(passes, 1, MAX_PASSES);
        for (; passes >= 1; --passes) {
            text = ExpandOnce(*ruleset, text, true);
        }
        // The last pass may have brought in new placeholders; this removes them without spending a
        // draw.
        text = ExpandOnce(*ruleset, text, false);
        // The check comes before the capital is set, because the banned words are lower case and
        // compared exactly: "Zunk" would not match "zunk".
        if (IsNameClean(text) == 0) {
            if (++retries > MAX_RETRIES) {
                text = ruleset->GetRandomDefaultName();
                return;
            }
            text = seed;
            // A retry draws a new pass count even when the caller had asked for a fixed one.
            passes = -1;
            continue;
        }
        // Only a lower-case letter has a capital 32 places below it.
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
            text[0] = char(text[0] - 32);
        }
        return;
    }
}

int32_t CNameGenerator::IsNameClean(const std::string& text)
{
    // Finds the words inside longer ones too, so "azunka" is rejected; an empty text passes.
    for (const char* word : NAME_BANNED_WORDS) {
        if (text.find(word) != std::string::npos) {
            return 0;
        }
    }
    return 1;
}

int CNameGenerator::SaveAllRulesets(CSaveArchive& archive)
{
    // Held over the whole write, so that the list cannot change between its count and its records.
    std::lock_guard hold(m_Rulesets.GetLock());
    return WriteDefChildren(&archive, m_Rulesets.Items()) != 0 && !archive.HasError() ? 1 : 0;
}

int CNameGenerator::LoadAllRulesets(CSaveArchive& archive)
{
    std::vector<NameGenerator::CRuleset*> read;
    // The creator adds a reference that keeps a ruleset alive while it is only in the local
    // vector. Once the list has taken its own, the loop below gives this one back.
    const bool whole = AppendDefChildren(&archive, NameGenerator::CRuleset::TYPE_ID, read, [] {
        NameGenerator::CRuleset* ruleset = NewNameRuleset(nullptr);
        if (ruleset != nullptr) {
            ruleset->AddRef();
        }
        return ruleset;
    });
    // Runs after a failed read as well, so that the rulesets already read are in the list when the
    // caller rolls back.
    for (NameGenerator::CRuleset* ruleset : read) {
        m_Rulesets.Append(ruleset);
        ruleset->Release();
    }
    if (!whole) {
        EchoDebugMessage("ERROR: LoadAllRulesets: the name rulesets could not be read");
        return 0;
    }
    return 1;
}

void CNameGenerator::DeleteAllRulesets()
{
    m_Rulesets.DestroyAll();
}

void CNameGenerator::EndLoadAllRulesets()
{
    m_Rulesets.EndLoadAll();
}

void CNameGenerator::ResetAllRulesets()
{
    std::lock_guard hold(m_Rulesets.GetLock());
    for (NameGenerator::CRuleset* ruleset : m_Rulesets.Items()) {
        // The rulesets stay listed with their names and pass ranges; just their sorted production
        // rules go.
        ruleset->ReleaseRules();
    }
}

CNameGenerator* GetNameGenerator()
{
    return GetNameGeneratorSlot().get();
}

CNameGenerator* CreateNameGenerator()
{
    std::unique_ptr<CNameGenerator>& slot = GetNameGeneratorSlot();
    if (slot == nullptr) {
        slot = std::make_unique<CNameGenerator>();
    }
    return slot.get();
}

void DestroyNameGenerator()
{
    // Pointers from GetNameGenerator and references held by definition lists dangle after this, so
    // those users must be finished first.
    GetNameGeneratorSlot().reset();
}
