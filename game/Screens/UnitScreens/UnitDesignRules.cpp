/*
 * Decides which items the unit design page may offer and turns an item into an upgrade rule that
 * can be titled, described and scored. The item tests come first: MakeUpgradeRule uses the weapon
 * and armour tests to pick the comparison stats, the slots and, for some weapons, the weapon type
 * it writes into a new rule. The text and score functions later read those same fields back, so a
 * change in how rules are built also changes their titles and scores. The functions keep no state
 * of their own, but the random helpers at the end advance the shared CrtRand stream.
 */
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/CoreRandomMT.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/World/GameText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
constexpr const char* RULES_TEXT_TABLE = "UnitDesignWnd";
constexpr const char* ARMOUR_COMPARISON_STAT = "UnitStat_Defense_Pierce";

// A weapon type the rule must keep, or the rule would take every weapon of
// the slots: a bow or a staff fits no rule without a weapon type.
bool IsKeptWeaponType(int32_t weaponType)
{
    return weaponType == WEAPON_TYPE_BOW || weaponType == WEAPON_TYPE_STAFF;
}

std::string FormatDesignText(const char* key, const char* name)
{
    return FormatCheckedText(key, GetGameTextOrKey(RULES_TEXT_TABLE, key), "%s", {SFormatArg::Text(name)});
}

// Lets a rule without a comparison stat still be formatted: the name becomes empty text instead of
// a null pointer.
const char* StatDisplayNameOrEmpty(const char* statName)
{
    return statName != nullptr ? GetUnitStatDisplayName(statName) : "";
}
} // namespace

bool IsDesignWeapon(const CGameItemType* item)
{
    return item != nullptr && item->IsEquippableWeapon();
}

bool IsDesignArmour(const CGameItemType* item)
{
    // The mount slot is no armour either: a horse is chosen with the equipment.
    return item != nullptr && item->IsArmor();
}

bool IsAppearanceItem(const CGameItemType* item)
{
    return item != nullptr && (item->IsHair() || item->IsClothes() || item->IsFaceItem());
}

// Looks at the item alone, with no player or body involved, unlike IsDesignItemOffered.
bool IsUpgradableItem(const CGameItemType* item)
{
    if (item == nullptr || (item->GetCanBeEquipped() == 0 && item->GetIsAccessory() == 0)) {
        return false;
    }
    if (item->IsAvailableForUnitDesign() == 0) {
        return false;
    }
    // A hero-only item with a peasant likelihood of 0 is refused here; with 5 it goes on to the
    // weapon and armour tests.
    if (item->GetHeroOnly() != 0 && item->GetRandomUnitLikelihood(RANDOM_UNIT_PEASANT) <= 0) {
        return false;
    }
    return IsDesignWeapon(item) || IsDesignArmour(item);
}

bool IsDesignItemOffered(const CGameItemType* item, const CUnitType* design, const CPlayer* player,
                         int32_t* outFirstStage)
{
    // Written before any test, so every early return leaves the caller with 0. An item that fails
    // only the last test returns false with 1 here.
    if (outFirstStage != nullptr) {
        *outFirstStage = 0;
    }
    if (item == nullptr || (item->GetCanBeEquipped() == 0 && item->GetIsAccessory() == 0)) {
        return false;
    }
    const char* modelType = design != nullptr ? design->GetUnitModelType().c_str() : "";
    if (!item->HasArtForModelType(modelType) || item->IsAvailableForUnitDesign() == 0) {
        return false;
    }
    if (item->GetHeroOnly() != 0 && item->GetRandomUnitLikelihood(RANDOM_UNIT_PEASANT) <= 0) {
        return false;
    }
    // Known technologies make an item coming; unlocked ones make it offered.
    if (!item->IsAvailableToPlayer(player, nullptr, 0)) {
        return false;
    }
    if (outFirstStage != nullptr) {
        *outFirstStage = 1;
    }
    return item->ArePrereqsMetByPlayer(player, nullptr, 0);
}

// A null item still yields a rule, with no stats and no slots, and kind 6. When the allocation
// fails, *outKind is left untouched.
CEquipmentUpgradeDef* MakeUpgradeRule(const CGameItemType* item, int32_t forUpgradeActionOnly, int32_t* outKind)
{
    int32_t kind = 6;
    CEquipmentUpgradeDef* rule = NewOwnedDefChild<CEquipmentUpgradeDef>();
    if (rule == nullptr) {
        return nullptr;
    }
    if (IsDesignArmour(item)) {
        // Armour rules carry a single stat, so the sum is simply that one bonus.
        rule->SetSelectionCriterion(CEquipmentUpgradeDef::MAXIMIZE_SUM);
        rule->AddComparisonAttribute(ARMOUR_COMPARISON_STAT);
        kind = 2;
    } else if (IsDesignWeapon(item)) {
        rule->SetSelectionCriterion(CEquipmentUpgradeDef::MAXIMIZE_BEST);
        if (const char* physical = item->GetPhysicalAttackStatName()) {
            rule->AddComparisonAttribute(physical);
        } else {
            // A weapon without a physical attack is a caster's: any magical
            // attack it improves makes another one better.
            UnitStatTypeList attacks;
            GetAttackStatTypes(attacks);
            // The list may hold empty entries, hence the test of the pointer before the stat is
            // asked anything.
            for (const SmartPtr<CUnitStatType>& stat : attacks) {
                if (stat && stat->IsPhysicalStat() == 0) {
                    rule->AddComparisonAttribute(stat->GetInternalName());
                }
            }
        }
        if (IsKeptWeaponType(item->GetWeaponType())) {
            rule->SetEquipmentWeaponType(item->GetWeaponType());
        }
        kind = 1;
    }
    if (item != nullptr) {
        for (int32_t slot : item->GetSlotTypeList()) {
            rule->AddEquipmentSlot(slot);
        }
    }
    rule->SetForUpgradeActionOnly(forUpgradeActionOnly);
    if (outKind != nullptr) {
        *outKind = kind;
    }
    return rule;
}

void GetUpgradeCategoryText(const CEquipmentUpgradeDef* rule, std::string& out)
{
    out.clear();
    if (rule == nullptr) {
        return;
    }
    // Tested ahead of the stat, so a bow rule gets the ranged title even when its stat is
    // physical. A staff has no such shortcut and is titled by its stat below.
    if (rule->GetEquipmentWeaponType() == WEAPON_TYPE_BOW) {
        out = GetGameTextOrKey(RULES_TEXT_TABLE, "UpgradeCategoryWeaponRanged");
        return;
    }
    const char* stat = rule->GetComparisonAttribute(0);
    const bool statExists = stat != nullptr && UnitStatTypeExists(stat);
    if (rule->IsWeaponUpgrade()) {
        // A weapon rule with a missing or unknown stat is titled as magical, whereas
        // GetUpgradeDescription leaves its text empty. The existence check must stay first, as it
        // keeps a null name from reaching IsPhysicalUnitStat.
        if (!statExists || IsPhysicalUnitStat(stat) == 0) {
            out = GetGameTextOrKey(RULES_TEXT_TABLE, "UpgradeCategoryWeaponMagical");
            return;
        }
        // Exactly one slot means one-handed; any other count takes the two-hand text.
        const char* key =
            rule->GetEquipmentSlotCount() == 1 ? "UpgradeCategoryWeaponOneHand" : "UpgradeCategoryWeaponTwoHand";
        out = FormatDesignText(key, GetUnitStatDisplayName(stat));
        return;
    }
    // Only the first slot names the group: slot 4 gives the key "UpgradeCategorySlot4".
    const std::string key = "UpgradeCategorySlot" + std::to_string(rule->GetEquipmentSlot(0));
    out = GetGameTextOrKey(RULES_TEXT_TABLE, key.c_str());
}

void GetUpgradeDescription(const CEquipmentUpgradeDef* rule, std::string& out)
{
    out.clear();
    if (rule == nullptr) {
        return;
    }
    const char* stat = rule->GetComparisonAttribute(0);
    if (rule->IsWeaponUpgrade()) {
        if (stat == nullptr || !UnitStatTypeExists(stat)) {
            return;
        }
        const char* key = IsPhysicalUnitStat(stat) != 0 ? "UpgradeDefDescription" : "UpgradeDefDescriptionMagical";
        out = FormatDesignText(key, GetUnitStatDisplayName(stat));
        return;
    }
    out = FormatDesignText("UpgradeDefDescription", StatDisplayNameOrEmpty(stat));
}

float GetUpgradeScore(const CEquipmentUpgradeDef* rule, const CGameItemType* item)
{
    if (rule == nullptr || item == nullptr) {
        return 0.0f;
    }
    float score = 0.0f;
    // The walk ends at the first null attribute, so a rule without stats scores 0. Bonuses of 3
    // and 5 give 8 as a sum and 5 as the best. Because the best starts from 0, a lone bonus of -2
    // scores 0 there but -2 as a sum.
    for (int32_t index = 0; const char* stat = rule->GetComparisonAttribute(index); ++index) {
        const float bonus = item->GetStatBonus(stat);
        if (rule->GetSelectionCriterion() == CEquipmentUpgradeDef::MAXIMIZE_BEST) {
            score = std::max(score, bonus);
        } else {
            score += bonus;
        }
    }
    return score;
}

CCoreRandomMT MakeDesignRandom()
{
    // Seeded from the game's own stream, so one game seed rolls the same
    // design on every machine, while the draws themselves are uniform over
    // their whole range (the 15-bit stream cannot give fine fractions).
    const uint32_t high = uint32_t(platform::CrtRand());
    // Drawn in a separate statement because C++ does not fix the evaluation order within one
    // expression; merged, the two draws could swap and the same game seed could give different
    // designs.
    const uint32_t low = uint32_t(platform::CrtRand());
    CCoreRandomMT random;
    // The shift clears the low 15 bits for the second draw, so the XOR just joins the two: 1 and 5
    // give 32768 ^ 5 = 32773.
    random.Seed((high << 15) ^ low);
    return random;
}

// Each call builds a fresh generator and so takes two draws from the game's stream; adding or
// dropping a call shifts everything drawn from it afterwards. A base scale of 2.0 ends between
// 1.96 and 2.04.
float DrawDesignModelScale(float baseScale)
{
    CCoreRandomMT random = MakeDesignRandom();
    return baseScale * float(random.RandomFloatRange(0.98, 1.02));
}

// Costs two draws of the game's stream as well, although only one of two values is needed.
int32_t DrawDesignBody()
{
    CCoreRandomMT random = MakeDesignRandom();
    return int32_t(random.RandomBelow(2));
}
