/*
 * Holds one AI hint and moves it between definition text, save archive and the getters that answer
 * about it. Text loading calls SetField and AddChild and ends with OnEndLoadData, which takes the
 * target-worthiness calculator out of the list; Load reads the two already apart. Load and Save
 * walk one row sequence under the same version tests, so a row changed in one must change in the
 * other. Calculators are raw counted pointers: the list owns one reference for each entry and
 * m_TargetWorthy owns one for itself.
 */
#include "game/AI/AIData.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/ValueCalcWrapper.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <new>

namespace
{
// A name's position is the number stored in m_PrefTypes, so the order must follow EPrefType:
// "AIPrefType_BOW" is 1. A new category needs its name here as well, or the table ends in a null
// pointer.
constexpr const char* AI_PREF_TYPE_NAMES[CAIData::PREF_COUNT] = {
    "AIPrefType_MOUNT", "AIPrefType_BOW", "AIPrefType_PIERCING", "AIPrefType_CUTTING", "AIPrefType_BLUNT",
};

// The count goes first, then the strings, so an empty list still takes one word holding 0.
void WriteAIDataStrings(CSaveArchive* archive, const std::vector<std::string>& list)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const std::string& text : list) {
        archive->WriteString(text);
    }
}

void DropAIDataCalculator(CValueCalcWrapper*& calculator)
{
    // The member is cleared before the release, so nothing that runs during the release can reach
    // the calculator through it.
    CValueCalcWrapper* held = calculator;
    calculator = nullptr;
    ReleaseOwnedDataDef(held);
}

// A calculator read from the stream with one reference, or null with the
// archive's error set.
CValueCalcWrapper* ReadAIDataCalculator(CSaveArchive* archive)
{
    CValueCalcWrapper* calculator = new (std::nothrow) CValueCalcWrapper();
    if (calculator == nullptr) {
        archive->SetError("out of memory for an AI hint's calculator");
        return nullptr;
    }
    // The reference is taken before Load, so the failure path has exactly one to give back and the
    // success path hands that same one to the caller.
    calculator->AddRef();
    if (calculator->Load(archive) == 0) {
        archive->SetError("an AI hint's calculator could not be read");
        ReleaseOwnedDataDef(calculator);
        return nullptr;
    }
    return calculator;
}
} // namespace

CAIData::CAIData() = default;

CAIData::~CAIData()
{
    // ReleaseCalculators empties the list only, so the target-worthiness calculator needs its own
    // drop.
    ReleaseCalculators();
    DropAIDataCalculator(m_TargetWorthy);
}

int CAIData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Rows missing from an older stream keep the values set here: a version 100 stream leaves both
    // battle multipliers at 1.0. Reset spares the target-worthiness calculator, so it is dropped
    // separately, or a reused record would keep its old one.
    Reset();
    DropAIDataCalculator(m_TargetWorthy);
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_Personality);
    m_AtWarMultiplier = archive->ReadFloat();
    m_EarlyBuildUpMultiplier = archive->ReadFloat();
    // Rows stand in stream order, not in order of version: these two came with a later version
    // than the traits, yet sit before the priority. Moving the block would shift every row after
    // it.
    if (version >= VERSION_BATTLE_MULTIPLIERS) {
        m_EarlyBattleMultiplier = archive->ReadFloat();
        m_LateBattleMultiplier = archive->ReadFloat();
    }
    m_Priority = archive->ReadInt32();
    m_TradeToGetValue = archive->ReadInt32();
    m_TradeOutValue = archive->ReadInt32();
    // Preferences have two stored forms: a single number in versions 51 to 55 and a counted list
    // from 57 on. Version 56 falls in neither range, so the list stays empty there.
    if (version >= VERSION_SINGLE_PREF_FIRST && version <= VERSION_SINGLE_PREF_LAST) {
        const int32_t pref = archive->ReadInt32();
        if (pref >= 0) {
            m_PrefTypes.push_back(pref);
        }
    }
    AppendDefStrings(archive, m_Tags);
    if (version >= VERSION_COUNTER_SPELLS) {
        AppendDefStrings(archive, m_CounterSpells);
    }
    if (version >= VERSION_PREF_LIST) {
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        // The error test in the condition ends the loop at the first failed read, so the rest of
        // the count adds no made-up entries.
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            m_PrefTypes.push_back(archive->ReadInt32());
        }
    }
    if (version >= VERSION_TRAITS) {
        AppendDefStrings(archive, m_Traits);
    }
    if (version >= VERSION_CALCULATORS) {
        // An absent calculator takes only its flag word, so four bytes is the least an entry can
        // occupy.
        const uint32_t count = archive->ReadCount(sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            // Each entry opens with a presence flag, and a 0 adds nothing. Flags 1, 0, 1 give a
            // count of three in the stream but two calculators in the list.
            if (archive->ReadInt32() == 0) {
                continue;
            }
            if (CValueCalcWrapper* calculator = ReadAIDataCalculator(archive)) {
                m_Calculators.push_back(calculator);
            }
        }
        // The error is tested first, because after a failed entry the next word can't be taken for
        // a flag.
        if (!archive->HasError() && archive->ReadInt32() != 0) {
            m_TargetWorthy = ReadAIDataCalculator(archive);
        }
    }
    // The single reads are not checked one by one; their failures surface here. On 0 the record
    // may be partly filled, and CAIDataList::Load drops such a hint.
    return archive->HasError() ? 0 : 1;
}

// Writes the rows the archive's version holds, as Load reads them: a
// stream of an older version (the definition image can be written in one)
// must read back, not run into rows its reader skips.
int CAIData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->WriteString(m_Personality);
    archive->WriteFloat(m_AtWarMultiplier);
    archive->WriteFloat(m_EarlyBuildUpMultiplier);
    if (version >= VERSION_BATTLE_MULTIPLIERS) {
        archive->WriteFloat(m_EarlyBattleMultiplier);
        archive->WriteFloat(m_LateBattleMultiplier);
    }
    archive->WriteInt32(m_Priority);
    archive->WriteInt32(m_TradeToGetValue);
    archive->WriteInt32(m_TradeOutValue);
    if (version >= VERSION_SINGLE_PREF_FIRST && version <= VERSION_SINGLE_PREF_LAST) {
        // Those versions hold exactly one category; the reader drops a
        // negative one, which stands for none.
        if (m_PrefTypes.size() > 1) {
            EchoDebugMessage("WARNING: CAIData::Save: %s keeps only its first preference category in a version "
                             "%d stream",
                             GetInternalName(), version);
        }
        // Categories {3, 1} write 3, and an empty list writes -1.
        archive->WriteInt32(m_PrefTypes.empty() ? -1 : m_PrefTypes.front());
    }
    WriteAIDataStrings(archive, m_Tags);
    if (version >= VERSION_COUNTER_SPELLS) {
        WriteAIDataStrings(archive, m_CounterSpells);
    }
    if (version >= VERSION_PREF_LIST) {
        archive->WriteInt32(int32_t(m_PrefTypes.size()));
        for (int32_t pref : m_PrefTypes) {
            archive->WriteInt32(pref);
        }
    }
    if (version >= VERSION_TRAITS) {
        WriteAIDataStrings(archive, m_Traits);
    }
    if (version >= VERSION_CALCULATORS) {
        archive->WriteInt32(int32_t(m_Calculators.size()));
        for (CValueCalcWrapper* calculator : m_Calculators) {
            // The count above includes null entries, so each of them must still write its 0 flag
            // to keep the reader in step.
            archive->WriteInt32(calculator != nullptr ? 1 : 0);
            if (calculator != nullptr) {
                calculator->Save(archive);
            }
        }
        archive->WriteInt32(m_TargetWorthy != nullptr ? 1 : 0);
        if (m_TargetWorthy != nullptr) {
            m_TargetWorthy->Save(archive);
        }
    } else if (!m_Calculators.empty() || m_TargetWorthy != nullptr) {
        EchoDebugMessage("WARNING: CAIData::Save: %s loses its calculators in a version %d stream",
                         GetInternalName(), version);
    }
    return 1;
}

CDataDefObject* CAIData::FindChild(const char*, const char*)
{
    return nullptr;
}

int CAIData::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CValueCalcWrapper::TYPE_ID) {
        return 0;
    }
    auto* calculator = dynamic_cast<CValueCalcWrapper*>(child);
    if (calculator == nullptr) {
        return 0;
    }
    // The list takes a reference of its own and leaves the caller's alone. A calculator from
    // CreateChild therefore has two after this call, and the caller still has to release the
    // first.
    calculator->AddRef();
    m_Calculators.push_back(calculator);
    return 1;
}

CDataDefObject* CAIData::CreateChild(const char* tag, const char*)
{
    // The tag must match in letter case here, unlike the field names in SetField. Null also comes
    // back when memory runs out.
    if (tag == nullptr || std::string_view(tag) != CValueCalcWrapper::TAG) {
        return nullptr;
    }
    CValueCalcWrapper* calculator = new (std::nothrow) CValueCalcWrapper();
    if (calculator != nullptr) {
        calculator->AddRef();
    }
    return calculator;
}

// Single values are overwritten by a repeated tag, while list tags append and keep duplicates. The
// result tells whether the tag is known, not whether its value was used: an empty "AITag" or an
// unknown "AIPrefType" name adds nothing and still gives 1.
int CAIData::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string_view tag(name);
    const std::string text = DefText(value);
    if (platform::EqualsNoCase(tag, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(tag, "AIPersonality")) {
        m_Personality = text;
    } else if (platform::EqualsNoCase(tag, "AIPriority")) {
        m_Priority = ParseDefInt(value);
    } else if (platform::EqualsNoCase(tag, "AITradeToGetValue")) {
        m_TradeToGetValue = ParseDefInt(value);
    } else if (platform::EqualsNoCase(tag, "AITradeOutValue")) {
        m_TradeOutValue = ParseDefInt(value);
    } else if (platform::EqualsNoCase(tag, "AIAtWarMultiplier")) {
        m_AtWarMultiplier = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(tag, "AIEarlyBuildUpMultiplier")) {
        m_EarlyBuildUpMultiplier = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(tag, "AIEarlyBattleMultiplier")) {
        m_EarlyBattleMultiplier = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(tag, "AILateBattleMultiplier")) {
        m_LateBattleMultiplier = ParseDefFloat(value);
    } else if (platform::EqualsNoCase(tag, "AITag") || platform::EqualsNoCase(tag, "AITrait") ||
               platform::EqualsNoCase(tag, "AICounterSpell")) {
        // The outer test lets in just three tags, so whatever is neither "AITag" nor "AITrait" is
        // "AICounterSpell".
        std::vector<std::string>& list = platform::EqualsNoCase(tag, "AITag")     ? m_Tags
                                         : platform::EqualsNoCase(tag, "AITrait") ? m_Traits
                                                                                  : m_CounterSpells;
        if (!text.empty()) {
            list.push_back(text);
        }
    } else if (platform::EqualsNoCase(tag, "AIPrefType")) {
        for (int32_t pref = 0; pref < PREF_COUNT; ++pref) {
            // The index is stored, not the text: "aipreftype_piercing" adds 2.
            if (platform::EqualsNoCase(text, AI_PREF_TYPE_NAMES[pref])) {
                m_PrefTypes.push_back(pref);
                break;
            }
        }
    } else {
        return 0;
    }
    return 1;
}

int CAIData::OnEndLoadData()
{
    // With two target-worthiness calculators around another kind, the first moves to the member,
    // the second replaces and releases it, and the list keeps the one in the middle.
    for (auto at = m_Calculators.begin(); at != m_Calculators.end();) {
        if (*at != nullptr && (*at)->GetValueType() == CValueCalcWrapper::VALUE_TYPE_IS_TARGET_WORTHY) {
            DropAIDataCalculator(m_TargetWorthy);
            m_TargetWorthy = *at;   // the list's reference moves with it
            // Erasing removes the pointer without releasing it, and returns the next position, so
            // this branch must not advance the iterator itself.
            at = m_Calculators.erase(at);
        } else {
            ++at;
        }
    }
    return 1;
}

HRESULT CAIData::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CAIData::ClearData()
{
    Reset();
}

// These values repeat the member initialisers in the class, so a changed default has to be changed
// in both places.
void CAIData::Reset()
{
    m_Personality.clear();
    m_Priority = 0;
    m_TradeToGetValue = 0;
    m_TradeOutValue = 0;
    m_AtWarMultiplier = 1.0f;
    m_EarlyBuildUpMultiplier = 1.0f;
    m_EarlyBattleMultiplier = 1.0f;
    m_LateBattleMultiplier = 1.0f;
    m_Traits.clear();
    m_PrefTypes.clear();
    m_Tags.clear();
    m_CounterSpells.clear();
    ReleaseCalculators();
}

// The base object's data, such as the internal name, is left alone too. A fresh record filled this
// way has no target-worthiness calculator, so its IsTargetWorthy answers true for any pair of
// units.
void CAIData::CopyFrom(const CAIData& other)
{
    m_Personality = other.m_Personality;
    m_Priority = other.m_Priority;
    m_TradeToGetValue = other.m_TradeToGetValue;
    m_TradeOutValue = other.m_TradeOutValue;
    m_AtWarMultiplier = other.m_AtWarMultiplier;
    m_EarlyBuildUpMultiplier = other.m_EarlyBuildUpMultiplier;
    m_EarlyBattleMultiplier = other.m_EarlyBattleMultiplier;
    m_LateBattleMultiplier = other.m_LateBattleMultiplier;
    m_Traits = other.m_Traits;
    m_PrefTypes = other.m_PrefTypes;
    m_Tags = other.m_Tags;
    m_CounterSpells = other.m_CounterSpells;
}

float CAIData::GetAtWarMultiplier() const
{
    // A stored 0.5 gives 1.0 and a stored 2.5 stays 2.5, so being at war can't lower a hint's
    // value through this getter.
    return std::max(m_AtWarMultiplier, 1.0f);
}

float CAIData::GetEarlyBuildUpMultiplier() const
{
    return std::max(m_EarlyBuildUpMultiplier, 1.0f);
}

bool CAIData::IsTargetWorthy(IPropertyBucket* castingUnit, IPropertyBucket* targetUnit)
{
    if (m_TargetWorthy == nullptr) {
        return true;
    }
    // Both owners are set on every call, because the calculator outlives the call and would
    // otherwise work with the previous pair.
    m_TargetWorthy->SetValueOwner(castingUnit, "CastingUnit");
    m_TargetWorthy->SetValueOwner(targetUnit, "TargetUnit");
    // Truncation makes 1 the real threshold: 0.9 becomes 0 and is not worthy, 1.0 is.
    return TruncateToInt32(double(m_TargetWorthy->GetValue())) > 0;
}

bool CAIData::HasTrait(const char* name) const
{
    // The null test has to come first, since comparing a std::string with a null pointer is
    // undefined.
    return name != nullptr && std::find(m_Traits.begin(), m_Traits.end(), name) != m_Traits.end();
}

void CAIData::ReleaseCalculators()
{
    // Swapping into a local leaves the member list empty before the first release runs, and makes
    // a second call harmless.
    std::vector<CValueCalcWrapper*> held;
    held.swap(m_Calculators);
    for (CValueCalcWrapper* calculator : held) {
        ReleaseOwnedDataDef(calculator);
    }
}
