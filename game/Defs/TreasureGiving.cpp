// Giving a treasure to those who receive it, the loot treasure of a battle
// and the weighted choice among the treasures of one source.
#include "game/Defs/TreasureDef.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AISkeleton.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreasureApplication.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* TREASURE_RESOURCE_TABLE = "BattleReport";
// Our own wording when the string table's text is missing or does not take
// an amount and a name.
constexpr const char* TREASURE_RESOURCE_FALLBACK = "%d %s";
constexpr const char* TREASURE_BONUS_RESOURCE_FALLBACK = "%d %s (bonus)";

const char* TreasureUnitName(const CUnit* unit)
{
    return unit != nullptr ? unit->GetName().c_str() : "";
}

void WarnTreasureInstanceFailed(const char* modifier, const char* treasure, const CUnit* unit)
{
    EchoDebugMessage("WARNING: CTreasureDef::ApplyTreasureToObjects failed to create a modifier instance for "
                     "modifier %s from treasure %s used by unit %s",
                     modifier, treasure, TreasureUnitName(unit));
}

// An instance of the modifier that names the treasure as its source, one
// reference for the caller; null (logged) when it cannot be made.
COrvaneGameModifierInstance* NewTreasureInstance(const COrvaneGameModifier& modifier, const CDataDefObject& treasure,
                                                 const CUnit* unit)
{
    COrvaneGameModifierInstance* instance = CreateGameModifierInstance(&modifier);
    if (instance == nullptr) {
        WarnTreasureInstanceFailed(modifier.GetInternalName(), treasure.GetInternalName(), unit);
        return nullptr;
    }
    instance->SetSourceName(treasure.GetInternalName());
    instance->SetSourceType(CTreasureDef::TYPE_ID);
    return instance;
}

CPlayer* FindTreasurePlayer(const CWorld& world, const CTreasureApplication& record)
{
    if (record.GetPlayer() != nullptr) {
        return record.GetPlayer();
    }
    if (record.GetUnit() != nullptr) {
        return world.GetPlayer(record.GetUnit()->GetOwner());
    }
    if (record.GetCity() != nullptr) {
        return world.GetPlayer(record.GetCity()->GetOwnerPlayerId());
    }
    return nullptr;
}

// Experience given on a quest's behalf: raised by the player's adventure
// ability and given to every champion of the receiving unit's army as well.
void GiveTreasureQuestExperience(CWorld& world, const COrvaneGameModifier& modifier, const CDataDefObject& treasure,
                                 CUnit& unit, const CPlayer* player)
{
    SmartPtr<COrvaneGameModifier> copy;
    copy.Attach(COrvaneGameModifier::COrvaneGameModifierCopy(modifier));
    if (!copy) {
        WarnTreasureInstanceFailed(modifier.GetInternalName(), treasure.GetInternalName(), &unit);
        return;
    }
    const float adventure = player != nullptr ? player->GetAbilityValue("A_Adventure") : 0.0f;
    copy->Value = copy->Value * (100.0f + adventure) / 100.0f;
    for (uint32_t i = 0; i < unit.GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> member;
        member.Attach(unit.GetGroupedObject(i));
        auto* champion = dynamic_cast<CUnit*>(member.Get());
        if (champion == nullptr || !champion->IsChampion()) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> shared;
        shared.Attach(NewTreasureInstance(*copy, treasure, &unit));
        if (shared) {
            world.ApplyGameModifier_Unit(shared.Get(), champion, nullptr);
        }
    }
    SmartPtr<COrvaneGameModifierInstance> own;
    own.Attach(NewTreasureInstance(*copy, treasure, &unit));
    if (own) {
        world.ApplyGameModifier_Unit(own.Get(), &unit, nullptr);
    }
}

// A map effect lands on the record's tile; on a quest's behalf without a
// tile, on the unit's tile. Without a whole tile nothing is placed: the
// world's map effects need one.
void GiveTreasureMapEffect(CWorld& world, COrvaneGameModifierInstance& instance, const CTreasureApplication& record,
                           const CDataDefObject& treasure)
{
    int32_t x = record.GetTileX();
    int32_t y = record.GetTileY();
    if (record.GetQuest() != nullptr && record.GetUnit() != nullptr && x == -1) {
        x = record.GetUnit()->GetTileX();
        y = record.GetUnit()->GetTileY();
    }
    if (x == -1 || y == -1) {
        EchoDebugMessage("WARNING: CTreasureDef::ApplyTreasureToObjects: map modifier %s from treasure %s has no "
                         "tile to land on",
                         instance.GetName().c_str(), treasure.GetInternalName());
        return;
    }
    world.ApplyGameModifier_Map(&instance, x, y, 0);
}

void OfferTreasureTrophy(const CWorld& world, CPlayer& player, CAbilityBonusOption& option,
                         const CTreasureApplication& record)
{
    OfferTrophy(world, player, option, record.GetSourceName().c_str(), record.GetQuest() != nullptr ? 1 : 0);
}

void OfferTreasureTrophies(const CWorld& world, const CTreasureDef& treasure, CPlayer& player,
                           const CTreasureApplication& record)
{
    for (int32_t i = 0; i < treasure.GetCityTrophyCount(); ++i) {
        const char* name = treasure.GetCityTrophy(i);
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(name));
        if (!bonus) {
            continue;
        }
        if (bonus->HasAbilityBonusType(CAbilityBonus::KIND_CITY_TROPHY) == 0) {
            EchoDebugMessage("WARNING: CTreasureDef::ApplyTreasureToObjects failed to apply the ability bonus %s "
                             "from treasure %s because it was not of type City_Trophy",
                             name, treasure.GetInternalName());
            continue;
        }
        for (int32_t o = 0; o < bonus->GetOptionCount(); ++o) {
            SmartPtr<CAbilityBonusOption> option;
            option.Attach(bonus->GetOption(o));
            if (option) {
                OfferTreasureTrophy(world, player, *option.Get(), record);
            }
        }
    }
}

const char* TreasureResourceDisplayName(const char* resourceName)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceTypeTimed(resourceName));
    if (type && !type->GetDisplayName().empty()) {
        // The registry keeps the type, and with it the text, after our
        // reference goes.
        return type->GetDisplayName().c_str();
    }
    const char* byType = GetResourceTypeDisplayNameByType(resourceName);
    return byType != nullptr ? byType : resourceName;
}
} // namespace

void OfferTrophy(const CWorld& world, CPlayer& player, CAbilityBonusOption& option, const char* sourceName,
                 int32_t questTrophy)
{
    if (player.IsAI()) {
        if (auto* computer = dynamic_cast<CAISkeleton*>(&player)) {
            computer->GrantTrophy(&option);
        }
        return;
    }
    // Every machine keeps the trophy waiting for its human owner: the host
    // places only a pending trophy, and whoever applies the placement lets
    // it go.
    player.AddPendingTrophy(option.GetInternalName());
    if (player.GetPlayerIndex() != world.LocalPlayerIndex) {
        return;
    }
    const char* source = sourceName != nullptr ? sourceName : "";
    if (GetGamePresentation().OpenTrophyWindow(&option, source, questTrophy) == 0) {
        // Only the window places a human's trophy: without one it waits.
        EchoDebugMessage("WARNING: CTreasureDef::ApplyTreasureToObjects: no trophy window for trophy %s from %s, "
                         "trophy not placed",
                         option.GetInternalName(), source);
    }
}

void CTreasureDef::ApplyTreasureToObjects(CTreasureApplication& record) const
{
    CWorld* world = GetWorld();
    if (m_Disabled != 0 || world == nullptr) {
        return;
    }
    CPlayer* player = FindTreasurePlayer(*world, record);
    CUnit* unit = record.GetUnit();
    for (CDataDefObject* child : m_Modifiers) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(NewTreasureInstance(*modifier, *this, unit));
        if (!instance) {
            continue;
        }
        if (modifier->IsUnitModifier() && unit != nullptr) {
            if (platform::EqualsNoCase(modifier->Attribute, "GiveExperience") && record.GetQuest() != nullptr) {
                GiveTreasureQuestExperience(*world, *modifier, *this, *unit, player);
            } else {
                world->ApplyGameModifier_Unit(instance.Get(), unit, nullptr);
            }
        } else if (modifier->IsGiveItem() && unit != nullptr) {
            std::string given;
            world->ApplyGiveItemModifier(instance.Get(), unit, &given);
            if (!given.empty() && modifier->Attribute.empty()) {
                record.SetItemName(given.c_str());
            }
        } else if (modifier->IsPlayerWideModifier() && player != nullptr) {
            // One-time resources of a global resource count as the player's
            // too, so that the loot of a battle reaches the treasury.
            world->ApplyGameModifier_Player(instance.Get(), player);
        } else if (modifier->IsCityModifier() && record.GetCity() != nullptr) {
            world->ApplyGameModifier_City(instance.Get(), record.GetCity());
        } else if (modifier->IsMapModifier()) {
            GiveTreasureMapEffect(*world, *instance.Get(), record, *this);
        }
        if (record.GetQuest() != nullptr) {
            record.GetQuest()->RegisterSpawnedObject(*instance.Get());
        }
    }
    if (player != nullptr) {
        OfferTreasureTrophies(*world, *this, *player, record);
    }
}

CTreasureDef* CreateResourceTreasure(const char* resourceName, int32_t amount, int32_t bonus)
{
    const char* name = resourceName != nullptr ? resourceName : "";
    const char* key = bonus != 0 ? "BonusResourceDescription" : "ResourceDescription";
    const char* fallback = bonus != 0 ? TREASURE_BONUS_RESOURCE_FALLBACK : TREASURE_RESOURCE_FALLBACK;
    const char* format = FindGameText(TREASURE_RESOURCE_TABLE, key);
    // The table's text is data: it only reaches the formatter checked.
    const std::string text =
        FormatCheckedText(key, format != nullptr ? format : fallback, fallback,
                          {SFormatArg::Int(amount), SFormatArg::Text(TreasureResourceDisplayName(name))});

    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(dynamic_cast<CTreasureDef*>(CreateUnlistedDataDef(CTreasureDef::TAG, nullptr)));
    SmartPtr<COrvaneGameModifier> modifier;
    modifier.Attach(dynamic_cast<COrvaneGameModifier*>(CreateUnlistedDataDef(COrvaneGameModifier::TAG, "Mod1")));
    if (!treasure || !modifier) {
        EchoDebugMessage("ERROR: CreateResourceTreasure: no treasure for %d %s: the definition classes are not "
                         "registered",
                         amount, name);
        return nullptr;
    }
    treasure->SetField("Title", text.c_str());
    treasure->SetField("Desc", text.c_str());
    // A one-time resource of that name: the world's player dispatch gives
    // it to the treasury.
    modifier->StrVal = name;
    modifier->Value = float(amount);
    modifier->SetModType("Resource", 0);
    modifier->SetAttribute(name, 1);
    treasure->AddChild(modifier.Get());

    CTreasureDef* result = treasure.Get();
    result->AddRef();
    return result;
}

int32_t ChooseTreasureIndex(const std::vector<CTreasureDef*>& treasures)
{
    int64_t sum = 0;
    for (const CTreasureDef* treasure : treasures) {
        if (treasure != nullptr) {
            sum += std::max<int32_t>(0, treasure->GetLikelihood());
        }
    }
    // Nothing weighs: no treasure rather than a division by zero.
    if (sum <= 0) {
        return -1;
    }
    int64_t roll = int64_t(platform::CrtRand()) % sum + 1;
    int32_t last = -1;
    for (size_t i = 0; i < treasures.size(); ++i) {
        if (treasures[i] == nullptr || treasures[i]->GetLikelihood() <= 0) {
            continue;
        }
        last = int32_t(i);
        roll -= treasures[i]->GetLikelihood();
        if (roll < 1) {
            return last;
        }
    }
    return last;
}
