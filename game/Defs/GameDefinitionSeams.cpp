#include "game/Defs/GameDefinitionSeams.h"

#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/IUnitDefinitions.h"

#include <cstring>

namespace
{
class CUnitDefinitionAnswers : public IUnitDefinitions
{
public:
    void AddRefUnitType(CUnitType* type) const override
    {
        if (type != nullptr) {
            type->AddRef();
        }
    }

    CDataDefObject* FindSoundPackByName(const char* name) const override { return ::FindSoundPackByName(name); }
    // Not a counting look-up: finding a unit's item never hands out one more.
    CDataDefObject* FindGameItemType(const char* internalName) const override
    {
        return ::FindGameItemType(internalName, 0);
    }

    CDataDefObject* FindAbilityBonusOption(const char* internalName) const override
    {
        return ::FindAbilityBonusOption(internalName);
    }

    void CollectUnitTypeModifiers(const CUnitType* type, std::vector<COrvaneGameModifier*>& out) const override
    {
        if (type != nullptr) {
            type->CopyModifiers(out);
            type->CollectAbilityOptionModifiers(out);
        }
    }

    void CollectUnitTypeStatModifiers(const CUnitType* type, const char* statName,
                                      std::vector<COrvaneGameModifier*>& out) const override
    {
        if (type != nullptr) {
            type->GetStatModifiers(statName, out);
        }
    }

    void CollectUnitTypeAbilityOptions(const CUnitType* type, std::vector<CAbilityBonusOption*>& out) const override
    {
        for (int32_t i = 0; type != nullptr && i < type->GetAbilityBonusOptionCount(); ++i) {
            if (CAbilityBonusOption* option = type->GetAbilityBonusOptionByIndex(i)) {
                out.push_back(option);
            }
        }
    }

    void ReleaseUnitType(CUnitType* type) const override
    {
        if (type != nullptr) {
            type->Release();
        }
    }

    const char* GetUnitTypeInternalName(const CUnitType* type) const override { return type->GetInternalName(); }

    const char* GetUnitTypeText(const CUnitType* type, const char* name) const override
    {
        if (name == nullptr) {
            return "";
        }
        const char* text = nullptr;
        if (std::strcmp(name, "GroupingType") == 0) {
            text = type->GetGroupingType().c_str();
        } else if (std::strcmp(name, "SoundPack") == 0) {
            text = type->GetSoundPack().c_str();
        } else if (std::strcmp(name, "UnitModelType") == 0) {
            text = type->GetUnitModelType().c_str();
        } else if (std::strcmp(name, "ModelName") == 0) {
            text = type->GetModelPath().c_str();
        } else if (std::strcmp(name, "EyeTexture") == 0) {
            text = type->GetEyeTexture().c_str();
        } else if (std::strcmp(name, "Texture2") == 0) {
            // The model texts are the type's model, skeleton, eye texture
            // and animation pack, in that order.
            text = type->GetSkeletonPath().c_str();
        } else if (std::strcmp(name, "Text4") == 0) {
            text = type->GetAnimationPack().c_str();
        } else if (std::strcmp(name, "Class") == 0) {
            text = type->GetClassName().c_str();
        } else if (std::strcmp(name, "DisplayName") == 0) {
            text = type->GetDisplayName().c_str();
        }
        return text != nullptr ? text : "";
    }

    int32_t GetUnitTypeFlag(const CUnitType* type, const char* name) const override
    {
        if (name == nullptr) {
            return 0;
        }
        struct SFlag
        {
            const char* name;
            int32_t (CUnitType::*read)() const;
        };
        static const SFlag FLAGS[] = {
            {"HasWages", &CUnitType::HasWages},
            {"HasEssence", &CUnitType::HasEssence},
            {"IsSovereign", &CUnitType::IsSovereign},
            {"IsChampion", &CUnitType::IsChampion},
            {"IsNPC", &CUnitType::IsNPC},
            {"IsCaravan", &CUnitType::IsCaravan},
            {"GetPerksOnLevelUp", &CUnitType::GetPerksOnLevelUp},
            {"IsLimitedUnitType", &CUnitType::IsLimitedUnitType},
            {"IsSpellcaster", &CUnitType::IsSpellcaster},
            {"DividesBattleExp", &CUnitType::GetDividesBattleExp},
            {"CreatureType", &CUnitType::GetCreatureType},
            {"IsQuestUnit", &CUnitType::IsQuestUnit},
        };
        for (const SFlag& flag : FLAGS) {
            if (std::strcmp(name, flag.name) == 0) {
                return (type->*flag.read)();
            }
        }
        return 0;
    }

    float GetUnitTypeModelScale(const CUnitType* type) const override { return type->GetModelScale(); }

    int32_t GetUnitTypeMovementType(const CUnitType* type) const override { return type->GetMovementType(); }

    void WriteUnitTypeLevelStats(const CUnitType* type, int32_t level,
                                 std::map<std::string, float>& stats) const override
    {
        std::map<std::string, float> values;
        type->GetBaseStatsAtLevel(uint32_t(level), values);
        for (const auto& entry : values) {
            stats[entry.first] = entry.second;
        }
    }

    // ---- Grouping types and formations ----
    void AddRefGroupingType(CUnitGroupingType* type) const override
    {
        if (type != nullptr) {
            type->AddRef();
        }
    }

    void ReleaseGroupingType(CUnitGroupingType* type) const override
    {
        if (type != nullptr) {
            type->Release();
        }
    }

    void AddRefFormation(CUnitFormation* formation) const override
    {
        if (formation != nullptr) {
            formation->AddRef();
        }
    }

    void ReleaseFormation(CUnitFormation* formation) const override
    {
        if (formation != nullptr) {
            formation->Release();
        }
    }

    CUnitGroupingType* FindUnitGroupingType(const char* name) const override { return ::FindUnitGroupingType(name); }

    // The unit asks for id 1, its default grouping: the single troop.
    CUnitGroupingType* FindUnitGroupingTypeById(int32_t id) const override
    {
        return FindUnitGroupingTypeByTroopCount(id);
    }

    int32_t GetTroopCount(const CUnitGroupingType* type) const override { return type->GetTroopCount(); }

    CUnitFormation* FindUnitFormationForTroopCount(int32_t troopCount, int32_t randomPick) const override
    {
        return ::FindUnitFormationForTroopCount(troopCount, randomPick);
    }
};

CUnitDefinitionAnswers g_UnitAnswers;
} // namespace

void InstallGameDefinitionSeams()
{
    SetUnitDefinitions(&g_UnitAnswers);
    InstallImprovementTypeArtSeam();
}

void UninstallGameDefinitionSeams()
{
    UninstallImprovementTypeArtSeam();
    SetUnitDefinitions(nullptr);
}
