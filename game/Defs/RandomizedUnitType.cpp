/*
 * Makes a new unit type by copying a source of the wanted gender, then renaming it, rolling its
 * attributes and replacing its equipment and looks. The draws share one seeded generator, so their
 * number and order are part of the result: a draw added, dropped or moved changes everything that
 * follows it for the same seed. Item lists hold one reference per entry, which RandomizeEquipment
 * gives back at its end. Registration comes last, when the design is complete.
 */
#include "game/Defs/RandomizedUnitType.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/LevelMilestone.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/RandomItemPicker.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitTypeSharing.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{
// A rolled attribute never starts below this.
constexpr float RANDOMIZED_MIN_ATTRIBUTE = 10.0f;

// The source of the gender: the base when it has it (or there is no other
// parent), else the other parent, else the faction's unit type for the
// gender. With a reference; null when none is found.
CUnitType* ChooseRandomizedSource(CPlayer* player, CUnitType* baseType, int32_t gender, CUnitType* otherType)
{
    // Without a second parent the base is taken even when its gender differs, so the faction
    // fallback below is reached only with two parents that both have the wrong gender.
    if (baseType->GetGender() == gender || otherType == nullptr) {
        baseType->AddRef();
        return baseType;
    }
    if (otherType->GetGender() == gender) {
        otherType->AddRef();
        return otherType;
    }
    if (player == nullptr) {
        return nullptr;
    }
    SmartPtr<CFactionConfig> config;
    config.Attach(player->GetFactionConfig());
    if (config.Get() == nullptr) {
        return nullptr;
    }
    const std::string& typeName = gender == 1 ? config->GetFemaleUnitType() : config->GetMaleUnitType();
    return FindUnitTypeByName(typeName.c_str());
}

// A finite value, NaN and infinities as 0: a damaged milestone must not
// make the roll's range undefined.
float RandomizedFiniteValue(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// low + a draw over low..high (whole steps) + bonus.
float RollRandomizedAttribute(float baseValue, const CUnitType* otherType, float otherValue, uint32_t bonus)
{
    // With a base of 14, another parent of 18 and a bonus of 2, low is 14 and high 18, so the draw
    // adds 0 to 4 and the result is 16 to 20. A lone base of 6 is raised to 10 at both ends and
    // gives exactly 10.
    float high = std::max(RANDOMIZED_MIN_ATTRIBUTE, baseValue);
    float low = baseValue;
    if (otherType != nullptr) {
        high = std::max(high, otherValue);
        // A base of 0 counts as having no value: with 0 and 12, low becomes 12 and the roll gives
        // exactly 12 plus the bonus, not something between 10 and 12.
        if (baseValue > otherValue || baseValue == 0.0f) {
            low = otherValue;
        }
    }
    low = std::max(low, RANDOMIZED_MIN_ATTRIBUTE);
    // The draw is 15 bits wide; a wider span adds nothing but an overflow.
    const double span = std::min(double(high) - double(low), 1.0e9);
    // high is never below low, so there is at least one step and the remainder below never divides
    // by 0. The added 1 lets a whole-numbered span reach high itself. A draw is made even for a
    // single step, so the number of draws does not depend on the values.
    const int64_t steps = int64_t(span) + 1;
    return float(int64_t(platform::CrtRand()) % steps) + low + float(bonus);
}

void RollRandomizedMilestone(CLevelMilestone& milestone, const CUnitType& baseType, const CUnitType* otherType,
                             uint32_t bonus)
{
    const int32_t count = GetUnitStatTypeCount();
    // Index order decides which draw goes to which attribute, so the same seed needs the same stat
    // order.
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitStatType> stat;
        stat.Attach(GetUnitStatTypeByIndex(index));
        if (stat.Get() == nullptr || stat->IsBaseSovereignAttribute() == 0) {
            continue;
        }
        const char* name = stat->GetInternalName();
        // Values come from the parents at level 1, not from the copied source, which may be the
        // faction's own unit type.
        const float baseValue = RandomizedFiniteValue(baseType.GetBaseStatAtLevel(1, name));
        const float otherValue =
            otherType != nullptr ? RandomizedFiniteValue(otherType->GetBaseStatAtLevel(1, name)) : 0.0f;
        milestone.SetStatValue(name, RollRandomizedAttribute(baseValue, otherType, otherValue, bonus));
    }
    // Set after the loop, so these fixed values win over a rolled one of the same name.
    milestone.SetStatValue("UnitStat_CombatSpeed", 2.0f);
    milestone.SetStatValue("UnitStat_Sight", 2.0f);
    milestone.SetStatValue("UnitStat_HitPoints", 0.0f);
}

// The face items and the other items a random unit of the kind may wear,
// each with a reference. The first face item with art for the model is
// taken whatever its likelihood, so a face is always on offer.
void CollectRandomizedCandidates(const CUnitType& type, const CPlayer* player, int32_t randomUnitKind,
                                 std::vector<CGameItemType*>& faces, std::vector<CGameItemType*>& general)
{
    const int32_t count = GetGameItemTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        // Comes with a reference: each path below either hands it to one of the lists or releases
        // it.
        CGameItemType* item = GetGameItemTypeByIndex(index, 0);
        if (item == nullptr) {
            continue;
        }
        const bool isFace = item->HasSlotType(ITEM_SLOT_FACE);
        if (!item->HasArtForModelType(type.GetUnitModelType().c_str())) {
            item->Release();
        } else if (faces.empty() && isFace) {
            // This path also skips the tests for being equippable and for the player's
            // prerequisites. Face items after the first must pass them all.
            faces.push_back(item);
        } else if (item->GetRandomUnitLikelihood(randomUnitKind) != 0 && item->GetCanBeEquipped() != 0 &&
                   (player == nullptr || item->ArePrereqsMetByPlayer(player, nullptr, 0))) {
            (isFace ? faces : general).push_back(item);
        } else {
            item->Release();
        }
    }
}

void AddRandomizedItemForSlot(CUnitType& type, const std::vector<CGameItemType*>& general, int32_t slot,
                              int32_t randomUnitKind)
{
    RandomItemPicker picker(slot, randomUnitKind);
    SmartPtr<CGameItemType> item;
    // Collect returns the picker it was given, which allows the chained call. The smart pointer
    // takes over the picked item's reference; a null pick leaves the slot empty.
    item.Attach(RandomItemPicker::Collect(general, picker).PickWeighted());
    if (item.Get() != nullptr) {
        type.AddEquipment(item.Get());
    }
}

void RandomizeEquipment(CUnitType& type, const CPlayer* player, int32_t randomUnitKind, int32_t gender)
{
    std::vector<CGameItemType*> faces;
    std::vector<CGameItemType*> general;
    CollectRandomizedCandidates(type, player, randomUnitKind, faces, general);
    const COrvaneDefs* globals = GetGlobalDefs();
    for (int32_t slot = 0; slot < ITEM_SLOT_NONE; ++slot) {
        // A filled slot is passed over before the draw and so uses up no random number.
        if (type.HasEquipmentInSlot(slot)) {
            continue;
        }
        // The draw is 0 to 99, so a likelihood of 30 lets 0 to 29 through, 0 lets nothing through
        // and 100 everything. Without global definitions each empty slot gets a try, but the draw
        // is still made.
        const int32_t draw = platform::CrtRand() % 100;
        if (globals != nullptr && draw >= globals->GetRandomUnitSlotLikelihood(slot)) {
            continue;
        }
        AddRandomizedItemForSlot(type, general, slot, randomUnitKind);
    }
    if (!faces.empty()) {
        // The general list holds no face items, so the loop above cannot supply one. Here each
        // candidate has the same chance, whatever its likelihood.
        type.AddEquipment(faces[size_t(platform::CrtRand()) % faces.size()]);
    }
    // Gives an empty head slot a further try without the slot's likelihood test. It can still stay
    // empty when no candidate fits.
    if (gender != 0 && !type.HasEquipmentInSlot(ITEM_SLOT_HEAD)) {
        AddRandomizedItemForSlot(type, general, ITEM_SLOT_HEAD, randomUnitKind);
    }
    ReleaseAndClearRefVector(faces, 1);
    ReleaseAndClearRefVector(general, 1);
}

} // namespace

uint32_t GetRandomizedAttributeBonus(const CUnitType* baseType, const CUnitType* otherType)
{
    if (baseType == nullptr || otherType == nullptr) {
        return 0;
    }
    // A rating below -1 is as much "none" as -1; as unsigned it would give
    // a bonus of billions.
    uint32_t bonus = uint32_t(std::max(baseType->GetSpawnRating(), 0));
    // The other parent counts only when the base has no rating: ratings of -1 and 4 give 3, while
    // 2 and 4 give 1. A rating of 1 gives no bonus.
    if (bonus == 0) {
        bonus = uint32_t(std::max(otherType->GetSpawnRating(), 0));
    }
    return bonus != 0 ? bonus - 1 : 0;
}

CUnitType* CreateRandomizedUnitType(int32_t registerIt, const char* name, CPlayer* player, CUnitType* baseType,
                                    int32_t randomUnitKind, int32_t gender, CUnitType* otherType,
                                    int32_t randomizeStats, int32_t clearEssence, int32_t isSovereign)
{
    if (baseType == nullptr) {
        return nullptr;
    }
    SmartPtr<CUnitType> source;
    source.Attach(ChooseRandomizedSource(player, baseType, gender, otherType));
    if (source.Get() == nullptr) {
        return nullptr;
    }
    CUnitType* type = new (std::nothrow) CUnitType(source.Get());
    if (type == nullptr) {
        EchoDebugMessage("WARNING: Failed to copy base unit type in CreateRandomizedUnitType unit type suggestion");
        return nullptr;
    }
    // Without keep-alive the last release frees the type, so the reference added next is the one
    // the caller receives.
    type->SetKeepAlive(0);
    type->AddRef();
    source.Attach(nullptr);

    const std::string shownName = name != nullptr ? name : "";
    // Only the internal name gets the suffix; shownName stays as given for the texts players see.
    std::string internalName = shownName;
    AppendUniqueSuffix(internalName);
    type->SetInternalName(internalName.c_str(), 1);
    type->m_DisplayName = shownName;
    if (isSovereign != 0) {
        type->m_DisplayName = GetGameText("General", "Sovereign");
        type->m_UnitDisplayName = shownName;
    }
    type->m_IsSovereign = isSovereign;
    type->m_IsQuestUnit = 0;

    if (randomizeStats != 0) {
        // Drops every milestone copied from the source, so the rolled one at level 1 stands alone.
        type->m_LevelMilestones.Clear();
        SmartPtr<CLevelMilestone> milestone;
        milestone.Attach(NewOwnedDefChild<CLevelMilestone>());
        if (milestone.Get() != nullptr) {
            milestone->SetLevel(1);
            RollRandomizedMilestone(*milestone, *baseType, otherType,
                                    GetRandomizedAttributeBonus(baseType, otherType));
            type->m_LevelMilestones.Add(milestone.Get());
        }
    }
    if (clearEssence != 0) {
        type->m_HasEssence = 0;
    }
    // A lone parent is copied whatever its gender, so a wanted 1 has to be set here.
    if (gender != 0) {
        type->m_Gender = 1;
    }

    // The swap empties the type's list before the references go, so it never names a released
    // item, and RandomizeEquipment finds no slot filled by the source's equipment.
    std::vector<CGameItemType*> oldEquipment;
    oldEquipment.swap(type->m_Equipment);
    ReleaseAndClearRefVector(oldEquipment, 1);
    RandomizeEquipment(*type, player, randomUnitKind, gender);
    type->RandomizeSkinTexture(randomUnitKind);
    type->RandomizeEyeTexture(randomUnitKind);
    type->PickRandomClothPose();
    type->InheritColors(baseType, otherType, player);

    // The test keeps the remainder from dividing by 0. With no backgrounds, no number is drawn for
    // one.
    const int32_t backgroundCount = GetInfoCardBackgroundCount();
    if (backgroundCount > 0) {
        SmartPtr<CInfoCardBackground> background;
        background.Attach(GetInfoCardBackgroundByIndex(platform::CrtRand() % backgroundCount));
        if (background.Get() != nullptr) {
            type->m_InfoCardBackground = background.Get();
            type->m_InfoCardBackgroundName = background->GetInternalName();
        }
    }
    // Half the designs show their background mirrored.
    type->m_InfoCardBackgroundFlipped = platform::CrtRand() % 2;
    type->SetMedallionImage(0, "");

    // Comes last so that what is shared already has its final name, attributes, equipment and
    // looks.
    if (registerIt != 0) {
        // A networked game sends it to the other players and registers it here too.
        ShareNewUnitType(type);
    }
    return type;
}
