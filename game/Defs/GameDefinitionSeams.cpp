#include "game/Defs/GameDefinitionSeams.h"

#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/IUnitDefinitions.h"
#include "game/Player/IPlayerDefinitions.h"

#include <cstring>

namespace
{
// A definition of a tag whose class is not built yet, found by exact
// internal name in its type's list; a reference added, or null.
CDataDefObject* FindListedDefinition(const char* tag, const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    if (list == nullptr) {
        return nullptr;
    }
    std::vector<CDataDefObject*> definitions;
    list->CollectDefinitions(definitions);
    for (CDataDefObject* definition : definitions) {
        if (std::strcmp(definition->GetInternalName(), name) == 0) {
            definition->AddRef();
            return definition;
        }
    }
    return nullptr;
}

const CResourceType* AsResource(const CDataDefObject* definition)
{
    return dynamic_cast<const CResourceType*>(definition);
}

const CFactionConfig* AsFaction(const CDataDefObject* definition)
{
    return dynamic_cast<const CFactionConfig*>(definition);
}

class CPlayerDefinitionAnswers : public IPlayerDefinitions
{
public:
    CDataDefObject* FindResourceType(const char* name) const override
    {
        if (name == nullptr) {
            return nullptr;
        }
        // By internal name first, then by the economic key.
        if (CResourceType* type = FindResourceTypeTimed(name)) {
            return type;
        }
        return ::FindResourceType(name);
    }

    const char* GetResourceDisplayName(const CDataDefObject* type) const override
    {
        const CResourceType* resource = AsResource(type);
        if (resource != nullptr && !resource->GetDisplayName().empty()) {
            return resource->GetDisplayName().c_str();
        }
        return type->GetInternalName();
    }

    int32_t IsResourceStored(const CDataDefObject* type) const override
    {
        const CResourceType* resource = AsResource(type);
        return resource != nullptr ? resource->IsStored() : 0;
    }

    int32_t IsGoldResource(const CDataDefObject* type) const override
    {
        return std::strcmp(type->GetInternalName(), "Gold") == 0 ? 1 : 0;
    }

    int32_t DoesResourceNeedUnlock(const CDataDefObject* type) const override
    {
        const CResourceType* resource = AsResource(type);
        return resource != nullptr ? resource->NeedsToBeUnlocked() : 0;
    }

    CDataDefObject* FindTaxRateDefByName(const char* name) const override { return ::FindTaxRateDefByName(name); }

    float GetTaxRateValue(const CDataDefObject* rate) const override
    {
        const CTaxRateDef* taxRate = dynamic_cast<const CTaxRateDef*>(rate);
        return taxRate != nullptr ? taxRate->GetTaxRate() : 0.0f;
    }

    float GetTaxRateUnrest(const CDataDefObject* rate) const override
    {
        const CTaxRateDef* taxRate = dynamic_cast<const CTaxRateDef*>(rate);
        return taxRate != nullptr ? taxRate->GetUnrest() : 0.0f;
    }

    const char* GetDefaultTaxRateName() const override
    {
        const COrvaneDefs* defs = GetGlobalDefs();
        return defs != nullptr ? defs->DefaultTaxRateDef.c_str() : nullptr;
    }

    CDataDefObject* FindCityWallSet(const char* name) const override { return ::FindCityWallSet(name); }

    CDataDefObject* FindUnitTypeByNameHash(int32_t nameHash) const override
    {
        return ::FindUnitTypeByNameHash(nameHash);
    }

    const char* GetFactionShortName(const CDataDefObject* faction) const override
    {
        const CFactionConfig* config = AsFaction(faction);
        return config != nullptr ? config->GetShortName().c_str() : "";
    }

    int32_t GetFactionKind(const CDataDefObject* faction) const override
    {
        const CFactionConfig* config = AsFaction(faction);
        return config != nullptr ? config->GetFactionKind() : 0;
    }

    CDataDefObject* GetFactionLogoType(const CDataDefObject* faction) const override
    {
        const CFactionConfig* config = AsFaction(faction);
        if (config == nullptr) {
            return nullptr;
        }
        return FindListedDefinition("LogoType", config->GetPreferredLogoType().c_str());
    }

    const char* GetFactionCityWallSetName(const CDataDefObject* faction) const override
    {
        const CFactionConfig* config = AsFaction(faction);
        return config != nullptr ? config->GetDefaultCityWallSet().c_str() : "";
    }
};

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

    // ---- Grouping types, formations and treasures ----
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

    int32_t GetTreasureWeight(const CDataDefObject* treasure) const override
    {
        const auto* typed = dynamic_cast<const CTreasureDef*>(treasure);
        return typed != nullptr ? typed->GetLikelihood() : 0;
    }
};

CPlayerDefinitionAnswers g_PlayerAnswers;
CUnitDefinitionAnswers g_UnitAnswers;
} // namespace

void InstallGameDefinitionSeams()
{
    SetPlayerDefinitions(&g_PlayerAnswers);
    SetUnitDefinitions(&g_UnitAnswers);
    InstallImprovementTypeArtSeam();
}

void UninstallGameDefinitionSeams()
{
    UninstallImprovementTypeArtSeam();
    SetPlayerDefinitions(nullptr);
    SetUnitDefinitions(nullptr);
}
