/*
 * Keeps the tuning values of computer players, filled from XML elements through SetField or from a
 * binary archive through Load. One process-wide list holds the levels, and the free functions at
 * the end forward to it, so its lock covers look-ups, saving and clearing. Look-ups that return a
 * level pass on a reference, which the name and gold helpers release before they return. Load and
 * Save must walk the fields in the same order, because a record carries no field names for them.
 */
#include "game/AI/AIDifficultyLevel.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDefList.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <initializer_list>

namespace
{
CAIDefList<CAIDifficultyLevel>& GetAIDifficultyLevelList()
{
    // Never destroyed: computer players may release their level at exit,
    // after a static list would be gone.
    static auto* list = new CAIDefList<CAIDifficultyLevel>("AIDifficultyLevel", AI_DEF_LIST_CREATION_ORDER);
    return *list;
}

// Any nonzero number is folded to 1: "2" gives 1, "0" gives 0. Null is answered first, before the
// comparison or the parse can see it.
int32_t ParseDifficultyFlag(const char* text)
{
    if (text == nullptr || platform::EqualsNoCase(text, "false")) {
        return 0;
    }
    return ParseDefInt(text) != 0 ? 1 : 0;
}
} // namespace

int CAIDifficultyLevel::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    // This order is the record layout and has to match the one in Save. All six are plain floats,
    // so two swapped entries would exchange their ratios without any read error.
    for (float* ratio : {&m_EconomicRatio, &m_HPRatio, &m_StartingFundsRatio, &m_SovereignPointsRatio,
                         &m_SovereignHPRatio, &m_IntelligenceFactor}) {
        *ratio = archive->ReadFloat();
    }
    m_FOWCheat = archive->ReadInt32();
    m_UsesCombatMagic = archive->ReadInt32();
    // Checked once, after the last read: a short record may leave some fields overwritten, and the
    // 0 makes the list's LoadAll drop the whole block.
    return archive->HasError() ? 0 : 1;
}

int CAIDifficultyLevel::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    for (float ratio : {m_EconomicRatio, m_HPRatio, m_StartingFundsRatio, m_SovereignPointsRatio, m_SovereignHPRatio,
                        m_IntelligenceFactor}) {
        archive->WriteFloat(ratio);
    }
    archive->WriteInt32(m_FOWCheat);
    archive->WriteInt32(m_UsesCombatMagic);
    return 1;
}

int CAIDifficultyLevel::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    struct SRatio
    {
        const char* element;
        float CAIDifficultyLevel::*field;
    };
    // Pairs each element name with a member pointer, so one loop serves the ratios: "AIHPRatio"
    // with "1.5" stores 1.5 in m_HPRatio. A new ratio also needs its place in Load, Save and
    // ClearData.
    static const SRatio ratios[] = {
        {"AIEconomicRatio", &CAIDifficultyLevel::m_EconomicRatio},
        {"AIHPRatio", &CAIDifficultyLevel::m_HPRatio},
        {"AIStartingFundsRatio", &CAIDifficultyLevel::m_StartingFundsRatio},
        {"AISovereignPointsRatio", &CAIDifficultyLevel::m_SovereignPointsRatio},
        {"AISovereignHPRatio", &CAIDifficultyLevel::m_SovereignHPRatio},
        {"AIIntelligenceFactor", &CAIDifficultyLevel::m_IntelligenceFactor},
    };
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
        return 1;
    }
    if (platform::EqualsNoCase(name, "AIFOWCheat")) {
        m_FOWCheat = ParseDifficultyFlag(value);
        return 1;
    }
    if (platform::EqualsNoCase(name, "AIUsesCombatMagic")) {
        m_UsesCombatMagic = ParseDifficultyFlag(value);
        return 1;
    }
    for (const SRatio& ratio : ratios) {
        if (platform::EqualsNoCase(name, ratio.element)) {
            this->*ratio.field = ParseDefFloat(value);
            return 1;
        }
    }
    return 0;
}

// Leaves the base's fields alone, so a level keeps its name and is still found after
// ResetAIDifficultyLevels. The values repeat the member initialisers in the header and must change
// with them.
void CAIDifficultyLevel::ClearData()
{
    m_DisplayName.clear();
    m_EconomicRatio = 1.0f;
    m_HPRatio = 1.0f;
    m_StartingFundsRatio = 1.0f;
    m_SovereignPointsRatio = 1.0f;
    m_SovereignHPRatio = 1.0f;
    m_IntelligenceFactor = 1.0f;
    m_FOWCheat = 0;
    m_UsesCombatMagic = 0;
}

CAIDifficultyLevel* GetAIDifficultyLevelByIndex(int32_t index)
{
    return GetAIDifficultyLevelList().GetAt(index);
}

int32_t GetAIDifficultyLevelCount()
{
    return int32_t(GetAIDifficultyLevelList().GetCount());
}

CAIDifficultyLevel* FindAIDifficultyLevelByName(const char* name)
{
    return GetAIDifficultyLevelList().FindByName(name);
}

CAIDifficultyLevel* FindOrCreateAIDifficultyLevel(const char* name)
{
    return GetAIDifficultyLevelList().FindOrCreate(name);
}

const char* FindAIDifficultyInternalName(const char* name)
{
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(name);
    if (level == nullptr) {
        return nullptr;
    }
    // The text belongs to the level. After the Release below, the list's own reference keeps it
    // alive, so the pointer must not be used once ClearAIDifficultyLevels has run.
    const char* internalName = level->GetInternalName();
    level->Release();
    return internalName;
}

const char* GetAIDifficultyInternalNameByIndex(int32_t index)
{
    CAIDifficultyLevel* level = GetAIDifficultyLevelByIndex(index);
    if (level == nullptr) {
        return nullptr;
    }
    const char* internalName = level->GetInternalName();
    level->Release();
    return internalName;
}

float GetAIDifficultyStartingGoldFactor(const char* name)
{
    CAIDifficultyLevel* level = FindAIDifficultyLevelByName(name);
    if (level == nullptr) {
        return 1.0f;
    }
    const float factor = level->GetStartingFundsRatio();
    level->Release();
    return factor;
}

int SaveAIDifficultyLevels(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIDifficultyLevelList().SaveAll(*archive) : 0;
}

int LoadAIDifficultyLevels(CSaveArchive* archive)
{
    return archive != nullptr ? GetAIDifficultyLevelList().LoadAll(*archive) : 0;
}

void ResetAIDifficultyLevels()
{
    GetAIDifficultyLevelList().ClearPass();
}

void ClearAIDifficultyLevels()
{
    GetAIDifficultyLevelList().DestroyPass();
}

// The caller owns only the forwarder. The list behind it lives until the process ends, so the
// plain pointer handed over cannot dangle.
std::unique_ptr<IDataDefTypeList> CreateAIDifficultyLevelDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetAIDifficultyLevelList());
}
