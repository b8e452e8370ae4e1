/*
 * Builds, rebuilds and strips the unit design held in m_Design, and prepares its equipment upgrade
 * rules for saving. RandomizeDesign makes a fresh design from the player's faction, and ChangeBody
 * wraps it, carrying over what the new body may still use. Besides the design itself, the code
 * keeps the chosen marks in m_Choices and m_Upgrades and the remembered m_AppearanceItems in step
 * with it. Equipment, rules, perks and modifiers are gathered into local vectors that own
 * references, so each gathering path ends by releasing them.
 */
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/CoreRandomMT.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/GameText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr int32_t DESIGN_COLOR_SLOTS = CUnitType::COLOR_SLOT_COUNT;
constexpr int32_t DESIGN_SKIN_SLOT = 1;
constexpr int32_t DESIGN_HAIR_SLOT = 2;

// Bodies 1 and 2 have their own names; any other value, 0 or out of range included, gets the male
// type, so the lookup has a name to try whatever body is passed.
const std::string& GetDesignBodyTypeName(const CFactionConfig& faction, int32_t body)
{
    if (body == 1) {
        return faction.GetGenericFemaleUnitType();
    }
    if (body == 2) {
        return faction.GetGenericOtherUnitType();
    }
    return faction.GetGenericMaleUnitType();
}

// Two modifiers count as alike when they are the same object or carry the same non-empty internal
// name. An unnamed modifier therefore matches by identity alone. The modifier must not be null,
// which ChangeBody checks before calling.
bool DesignHasModifierLike(const CUnitType& design, const COrvaneGameModifier* modifier)
{
    const std::vector<COrvaneGameModifier*>& held = design.GetModifiers();
    const char* name = modifier->GetInternalName();
    return std::any_of(held.begin(), held.end(), [modifier, name](const COrvaneGameModifier* other) {
        return other == modifier ||
               (name != nullptr && name[0] != '\0' && std::strcmp(other->GetInternalName(), name) == 0);
    });
}

// The faction's appearance for every colour slot the randomizer left empty
// (skin and hair varied a little), and its textures where it lists some.
void ApplyFactionDesignAppearance(CUnitType& design, const CFactionConfig& faction, CCoreRandomMT& random)
{
    for (int32_t slot = 0; slot < DESIGN_COLOR_SLOTS; ++slot) {
        float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // A false result means the slot is empty. Slots that already have a colour keep it and get
        // no variation either.
        if (!design.GetColor(slot, rgba)) {
            const std::vector<std::array<float, 4>>& colors = faction.GetRandomColors(slot);
            if (!colors.empty()) {
                const std::array<float, 4>& drawn = colors[random.RandomIndex(uint32_t(colors.size()))];
                std::copy(drawn.begin(), drawn.end(), rgba);
            } else {
                faction.GetColor(slot, rgba);
            }
            if (slot == DESIGN_SKIN_SLOT || slot == DESIGN_HAIR_SLOT) {
                // One shift serves red, green and blue, so the colour gets lighter or darker as a
                // whole while alpha stays put. A draw of 5 gives 0.05: a channel at 0.40 becomes
                // 0.45, and one at 0.98 would reach 1.03 and is clamped to 1.0.
                const float shift = float(random.RandomIntRange(-7, 7)) / 100.0f;
                for (int32_t channel = 0; channel < 3; ++channel) {
                    rgba[channel] = std::clamp(rgba[channel] + shift, 0.0f, 1.0f);
                }
            }
            design.SetColor(slot, rgba);
        }
        // Textures are drawn whether or not the colour was already set, so a faction list replaces
        // the texture the randomizer picked for that slot.
        const std::vector<std::string>& textures = faction.GetRandomTextures(slot);
        if (!textures.empty()) {
            design.SetTexture(slot, textures[random.RandomIndex(uint32_t(textures.size()))].c_str());
        }
    }
}
} // namespace

// Returns 1 when a new design is in place and 0 otherwise. The choice rows, the remembered
// appearance items and the host are not updated here; ChangeBody does that after the call.
int32_t CUnitDesignRules::RandomizeDesign(int32_t body)
{
    if (m_Player == nullptr) {
        return 0;
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(m_Player->GetFaction());
    if (!faction) {
        return 0;
    }
    SmartPtr<CUnitType> base;
    base.Attach(FindUnitTypeByName(GetDesignBodyTypeName(*faction, body).c_str()));
    // A faction whose generic type can't be found falls back to its plain male type, whichever
    // body was asked for.
    if (!base) {
        base.Attach(FindUnitTypeByName(faction->GetMaleUnitType().c_str()));
    }
    if (!base) {
        return 0;
    }
    // The returns above leave the current design alone. From here on it is gone, so a failed
    // creation leaves the screen with no design.
    SetDesign(nullptr);
    CUnitType* made = CreateRandomizedUnitType(0, RANDOMIZED_TYPE_NAME, m_Player, base.Get(), RANDOM_UNIT_PEASANT,
                                               base->GetGender(), nullptr, 0, 1, 0);
    if (made == nullptr) {
        EchoDebugMessage("WARNING: Failed to randomize unit type in unit design screen");
        return 0;
    }
    CCoreRandomMT random = MakeDesignRandom();
    made->ClearInfoCardBackground();
    // The scale varies by up to two percent around the base: a base of 1.0 ends up between 0.98
    // and 1.02.
    made->SetModelScale(base->GetModelScale() * float(random.RandomFloatRange(0.98, 1.02)));
    made->SetDisplayName(GetGameTextOrKey("UnitDesignWnd", "DefaultUnitName"));
    made->SetDescription("");
    ApplyFactionDesignAppearance(*made, *faction, random);
    made->ClearEquipmentUpgrades();
    // Stored without another AddRef, so m_Design must not hold an older design at this point; the
    // SetDesign(nullptr) above sees to that.
    m_Design = made;   // the randomizer's reference
    return 1;
}

// Saves the old design's parts, makes a new design and puts back what still fits. The order
// matters: items go on first, then the list is filled and greyed, because perks and upgrade rules
// return only if their rows are listed.
void CUnitDesignRules::ChangeBody(int32_t body)
{
    std::vector<CGameItemType*> items;
    std::vector<CEquipmentUpgradeDef*> rules;
    std::vector<CAbilityBonusOption*> perks;
    std::vector<COrvaneGameModifier*> modifiers;
    if (m_Design != nullptr) {
        for (int32_t index = 0; index < m_Design->GetEquipmentCount(); ++index) {
            // Each item comes with a reference. Kept items pass it on to the vector, while
            // appearance items give it back at once.
            CGameItemType* item = m_Design->GetEquipmentByIndex(index);
            if (item != nullptr && !IsAppearanceItem(item)) {
                items.push_back(item);
            } else if (item != nullptr) {
                item->Release();
            }
        }
        m_Design->CopyEquipmentUpgrades(rules);
        m_Design->GetAbilityBonusOptions(perks, -1);
        m_Design->CopyModifiers(modifiers);
    }
    // The references gathered above keep the old parts alive once the old design lets go of them.
    SetDesign(nullptr);
    // The result is read from m_Design below. If no design could be made, the rebuilding is
    // skipped and the saved references are still released.
    RandomizeDesign(body);
    // The old body's hair and clothes must not come back on the new one.
    InitAppearanceItems();
    if (m_Design != nullptr) {
        for (CGameItemType* item : items) {
            // Each item is tested against the design with the earlier ones already on it, so
            // earlier items win. With a limit of two accessories and none on the new body, the
            // third saved accessory is dropped.
            const bool offered = IsDesignItemOffered(item, m_Design, m_Player, nullptr);
            if (offered && !WouldOverencumber(item) && (item->GetIsAccessory() == 0 || HasAccessoryRoom())) {
                m_Design->AddEquipment(item);
            }
        }
        // The new body's own modifiers are already there: adding them again
        // would count them twice.
        for (COrvaneGameModifier* modifier : modifiers) {
            if (modifier != nullptr && !DesignHasModifierLike(*m_Design, modifier)) {
                m_Design->AddModifier(modifier);
            }
        }
        FillDesignList();
        // Sets the greyed marks that the upgrade loop below tests, based on the load after the
        // items went back on.
        UpdateRowAvailability();
        const int32_t slots = GetPerkSlotCount();
        for (CAbilityBonusOption* perk : perks) {
            // The count includes perks the new body brought along: with three slots and one perk
            // already there, at most two old ones return.
            if (m_Design->GetAbilityBonusOptionCount() >= slots) {
                break;
            }
            const int32_t index = FindPerkChoice(perk);
            if (index >= 0 && IsChoiceListed(index)) {
                m_Design->AddSelectedPerk(perk);
                m_Choices[size_t(index)].chosen = 1;
            }
        }
        for (CEquipmentUpgradeDef* rule : rules) {
            const int32_t group = FindUpgradeGroup(rule);
            if (group < 0) {
                continue;
            }
            SUnitDesignChoice& upgrade = m_Upgrades[size_t(group)];
            if (IsUpgradeListed(group) && upgrade.greyed == 0) {
                m_Design->AddEquipmentUpgrade(rule);
                upgrade.chosen = 1;
            } else {
                upgrade.chosen = 0;
            }
        }
        // Must follow the rules, since a restored weapon rule already counts as being armed and no
        // backup is then added.
        EnsureBackupWeapon();
        if (m_Host != nullptr) {
            m_Host->OnNewUnitTypeBeingDesigned(0);
            m_Host->RefreshPreviewEquipment();
            m_Host->ShowPreviewStance();
        }
        // Run again because the perks, rules and backup weapon added since the first pass change
        // what still fits.
        UpdateRowAvailability();
    }
    ReleaseAndClearRefVector(items, 1);
    ReleaseAndClearRefVector(rules, 1);
    ReleaseAndClearRefVector(perks, 1);
    ReleaseAndClearRefVector(modifiers, 1);
}

// Takes off all equipment and upgrade rules, then puts the remembered appearance items back on.
// Modifiers are left alone, as are perks.
void CUnitDesignRules::ClearDesign()
{
    if (m_Design == nullptr) {
        return;
    }
    // Removes from the front until nothing is left. The guard starts at the item count, so three
    // items allow at most three passes even if a removal fails to shrink the list.
    for (int32_t guard = m_Design->GetEquipmentCount(); guard > 0 && m_Design->GetEquipmentCount() > 0; --guard) {
        SmartPtr<CGameItemType> item;
        item.Attach(m_Design->GetEquipmentByIndex(0));
        m_Design->RemoveEquipment(item.Get());
    }
    for (SUnitDesignChoice& choice : m_Choices) {
        // The perks stay on the design, so their marks stay too.
        if (choice.subject != SUnitDesignChoice::SUBJECT_PERK) {
            choice.chosen = 0;
        }
    }
    for (SUnitDesignChoice& upgrade : m_Upgrades) {
        upgrade.chosen = 0;
    }
    m_Design->ClearEquipmentUpgrades();
    for (CGameItemType* item : m_AppearanceItems) {
        m_Design->AddEquipment(item);
        MarkItemChoice(item, 1);
    }
    // Comes after the rules are cleared, because a weapon rule still on the design would make this
    // return early.
    EnsureBackupWeapon();
    if (m_Host != nullptr) {
        m_Host->RefreshPreviewEquipment();
        m_Host->RefreshPage();
        m_Host->ShowPreviewStance();
    }
    UpdateRowAvailability();
}

// Swaps each upgrade rule for the actual item found on the rule's first slot. The preview unit's
// gear is preferred, so the design gets what is being shown; without a unit the design works out
// the gear for the player. Row marks stay as they are; MarkUpgradesNotChosen handles those.
void CUnitDesignRules::ConvertUpgradesToItems(CUnit* previewUnit)
{
    if (m_Design == nullptr || !m_Design->HasEquipmentUpgrades()) {
        return;
    }
    std::vector<CGameItemType*> carried;
    // The gear is read while the rules are still on the design, before they are cleared below.
    if (previewUnit != nullptr) {
        previewUnit->GetEquippedItemTypes(carried);
    } else {
        m_Design->GetEquipmentForPlayerWith(carried, m_Player, nullptr, nullptr);
    }
    std::vector<CEquipmentUpgradeDef*> rules;
    m_Design->CopyEquipmentUpgrades(rules);
    m_Design->ClearEquipmentUpgrades();
    for (const CEquipmentUpgradeDef* rule : rules) {
        const int32_t slot = rule->GetEquipmentSlot(0);
        const auto found = std::find_if(carried.begin(), carried.end(), [slot](const CGameItemType* item) {
            return item != nullptr && item->HasSlotType(slot);
        });
        // A rule whose first slot is empty on the carried gear is dropped without a replacement.
        if (found != carried.end()) {
            m_Design->AddEquipment(*found);
        }
    }
    ReleaseAndClearRefVector(rules, 1);
    ReleaseAndClearRefVector(carried, 1);
}

void CUnitDesignRules::MarkUpgradesNotChosen()
{
    // Touches the marks alone; rules on the design stay there.
    for (SUnitDesignChoice& upgrade : m_Upgrades) {
        upgrade.chosen = 0;
    }
}

// Works in three steps: clears the slots covered by existing rules, adds a rule for each remaining
// upgradable item, then puts appearance items back where no item is in the way.
void CUnitDesignRules::PrepareUpgradesForSave()
{
    if (m_Design == nullptr) {
        return;
    }
    std::vector<CEquipmentUpgradeDef*> rules;
    m_Design->CopyEquipmentUpgrades(rules);
    for (const CEquipmentUpgradeDef* rule : rules) {
        for (int32_t index = 0; index < rule->GetEquipmentSlotCount(); ++index) {
            const int32_t slot = rule->GetEquipmentSlot(index);
            // A slot may hold several items, so removal repeats until it is empty, bounded by the
            // item count.
            for (int32_t guard = m_Design->GetEquipmentCount(); guard > 0 && m_Design->HasEquipmentInSlot(slot);
                 --guard) {
                m_Design->RemoveLastEquipmentInSlot(slot);
            }
        }
    }
    ReleaseAndClearRefVector(rules, 1);

    std::vector<int32_t> occupied;
    std::vector<CGameItemType*> items;
    for (int32_t index = 0; index < m_Design->GetEquipmentCount(); ++index) {
        if (CGameItemType* item = m_Design->GetEquipmentByIndex(index)) {
            items.push_back(item);
        }
    }
    for (CGameItemType* item : items) {
        const std::vector<int32_t>& slots = item->GetSlotTypeList();
        occupied.insert(occupied.end(), slots.begin(), slots.end());
        if (IsUpgradableItem(item)) {
            // The saved design keeps the piece and lets the upgrade actions
            // replace it with something better later.
            if (CEquipmentUpgradeDef* rule = MakeUpgradeRule(item, 1, nullptr)) {
                m_Design->AddEquipmentUpgrade(rule);
                rule->Release();
            }
        }
    }
    ReleaseAndClearRefVector(items, 1);
    for (CGameItemType* item : m_AppearanceItems) {
        const std::vector<int32_t>& slots = item->GetSlotTypeList();
        const bool free = std::none_of(slots.begin(), slots.end(), [&occupied](int32_t slot) {
            return std::find(occupied.begin(), occupied.end(), slot) != occupied.end();
        });
        // An item with slots needs all of them free: one on slots 3 and 7 stays off if 7 is taken.
        // Items still worn find their own slots occupied, so they aren't added twice. Slotless
        // items have nothing to compare and are looked up directly.
        if ((slots.empty() && !m_Design->HasEquipment(item)) || (!slots.empty() && free)) {
            m_Design->AddEquipment(item);
        }
    }
}
