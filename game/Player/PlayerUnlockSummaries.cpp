// What a technology gives a player, one summary entry per thing, for the
// research screens and the technology's information card.
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/PlayerActionNames.h"
#include "game/Player/UnlockInfo.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

namespace
{
// The icon of an action unlock without its own.
constexpr const char* ACTION_UNLOCK_ICON = "Gfx\\Icons\\Icon_Level.png";

SUnlockInfo MakeEntry(const CDataDefObject* definition, const std::string& title, const std::string& icon)
{
    SUnlockInfo entry;
    entry.definition = definition;
    // The text goes in as an argument, not as the format, so a percent sign in a title or icon
    // path is never read as a placeholder.
    entry.title = FormatCheckedText("unlock title", "%s", "%s", {SFormatArg::Text(title.c_str())});
    entry.icon = FormatCheckedText("unlock icon", "%s", "%s", {SFormatArg::Text(icon.c_str())});
    return entry;
}

// The technology's bonuses of one kind, borrowed (the technology holds
// them while the caller holds the technology).
template <class TBonus>
std::vector<TBonus*> BonusesOfKind(const CTechData& tech)
{
    std::vector<TBonus*> found;
    for (int32_t i = 0; i < tech.GetTechBonusCount(); ++i) {
        // The cast drops null entries and other kinds, and accepts classes derived from TBonus.
        // Asking for CTechBonus itself therefore returns every bonus present.
        if (auto* bonus = dynamic_cast<TBonus*>(tech.PeekTechBonus(i))) {
            found.push_back(bonus);
        }
    }
    return found;
}

// The bonuses that stand for no definition: those written in the
// technology's own data and those made for a definition of a kind without
// an information card.
bool IsGenericBonus(const CTechBonus& bonus)
{
    // The type name catches bonuses written in the technology's data, the cast those made for a
    // definition.
    return platform::EqualsNoCase(bonus.GetTypeName(), "GenericTechBonus") ||
           dynamic_cast<const CGenericPrereqTechBonus*>(&bonus) != nullptr;
}

// The "%s" texts of the research window about an action; our own wording
// when the table lacks it or it takes anything but one text.
std::string FormatActionUnlock(const char* key, const std::string& actionText)
{
    // Any key other than "UnitActionUnlock" falls back to the city wording.
    const char* fallback = platform::EqualsNoCase(key, "UnitActionUnlock") ? "Unit action: %s" : "City action: %s";
    return FormatCheckedText("research action unlock", GetGameText("ResearchSubWnd", key), fallback,
                             {SFormatArg::Text(actionText.c_str())});
}

// The player's building style: the faction's "BuildingStyle", null without.
const char* BuildingStyleOf(const CDataDefObject* faction)
{
    const auto* config = dynamic_cast<const CFactionConfig*>(faction);
    // An empty style is turned into null, so callers have one value that means no style. A null
    // faction fails the cast and ends the same way.
    return config != nullptr && config->GetBuildingStyle()[0] != '\0' ? config->GetBuildingStyle() : nullptr;
}
} // namespace

void CollectTechTechUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list)
{
    if (tech == nullptr) {
        return;
    }
    for (CTechPrereqTechBonus* bonus : BonusesOfKind<CTechPrereqTechBonus>(*tech)) {
        SmartPtr<CTechData> unlocked;
        // Attach takes over the reference the lookup returns, and it is dropped at the end of each
        // pass. A name that finds no technology adds no entry.
        unlocked.Attach(FindTechData(bonus->GetUnlockedTech()));
        if (unlocked) {
            list.push_back(MakeEntry(unlocked.Get(), unlocked->GetDisplayName(), unlocked->GetImage()));
        }
    }
}

void CPlayer::CollectTechDefUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list) const
{
    if (tech == nullptr) {
        return;
    }
    for (CItemPrereqTechBonus* bonus : BonusesOfKind<CItemPrereqTechBonus>(*tech)) {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(bonus->GetItemName(), 0));
        // The item is listed only if this player meets its prerequisites, so the same technology
        // can give different lists to different players.
        if (item && item->ArePrereqsMetByPlayer(this, m_TechManager, 0)) {
            // The icon may be null, and building a std::string from null is undefined, hence the
            // empty text in its place.
            const char* icon = item->GetIconFile(nullptr);
            list.push_back(MakeEntry(item.Get(), item->GetDisplayName(), icon != nullptr ? icon : ""));
        }
    }
}

void CPlayer::CollectTechImprovementUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list,
                                            int32_t artText) const
{
    if (tech == nullptr) {
        return;
    }
    // Looked up once, as it depends on the player alone; it stays null for a faction without a
    // style.
    const char* style = BuildingStyleOf(m_Faction);
    for (CImprovementPrereqTechBonus* bonus : BonusesOfKind<CImprovementPrereqTechBonus>(*tech)) {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(bonus->GetImprovementName()));
        if (type && type->AreTechRequirementsMet(this, m_TechManager)) {
            // A non-zero artText puts the improvement's art definition in the icon field instead
            // of an icon drawn for the player's building style, so the caller must know which of
            // the two it asked for.
            const std::string icon = artText != 0 ? type->GetArtDef() : type->GetDrawnIcon(style);
            list.push_back(MakeEntry(type.Get(), type->GetDisplayName(), icon));
        }
    }
}

void CPlayer::CollectTechUnitTypeUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list) const
{
    if (tech == nullptr) {
        return;
    }
    for (CUnitTypePrereqTechBonus* bonus : BonusesOfKind<CUnitTypePrereqTechBonus>(*tech)) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(bonus->GetUnitTypeName()));
        // The unit type answers for its own availability, given this player and its technologies.
        // An unknown name leaves type empty and is skipped before that question is asked.
        if (type && type->IsAvailableToPlayer(this, m_TechManager)) {
            list.push_back(MakeEntry(type.Get(), type->GetDisplayName(), type->GetIcon()));
        }
    }
}

void CPlayer::CollectTechListedUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list) const
{
    if (tech == nullptr) {
        return;
    }
    for (CTechBonus* bonus : BonusesOfKind<CTechBonus>(*tech)) {
        // Bonuses that do name a definition are left to the other collectors, which keeps them
        // from being listed here a second time.
        if (!IsGenericBonus(*bonus)) {
            continue;
        }
        const char* icon = bonus->GetIcon();
        // There is no definition to point at, so the entry has to carry its own description and
        // number.
        SUnlockInfo entry = MakeEntry(nullptr, bonus->GetDisplayName(), icon != nullptr ? icon : "");
        entry.description = bonus->GetDescription();
        entry.number = int32_t(bonus->GetTechLevel());
        list.push_back(entry);
    }
}

void CPlayer::CollectTechAbilityUnlocks(const CTechData* tech, std::vector<SUnlockInfo>& list) const
{
    if (tech == nullptr) {
        return;
    }
    std::vector<COrvaneGameModifier*> modifiers;
    // The modifiers come with references that are given back after the loop. The loop must not
    // return early, or they would leak.
    tech->GetModifiers(modifiers);
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        // These refer to strings inside the modifier and are valid only while it is held.
        // MakeEntry builds new strings from them, so the entries outlive the release at the end.
        const std::string& attribute = modifier->Attribute;
        const std::string& provides = modifier->Provides;
        const std::string& icon = modifier->Icon;
        if (platform::EqualsNoCase(attribute, "AbilityBonus")) {
            SmartPtr<CPlayerAbilityType> ability;
            ability.Attach(FindPlayerAbilityTypeByName(modifier->StrVal.c_str()));
            if (ability) {
                // The modifier's own text and icon win, each on its own: one that gives only an
                // icon still takes the ability's display name.
                list.push_back(MakeEntry(nullptr, !provides.empty() ? provides : ability->GetDisplayName(),
                                         !icon.empty() ? icon : ability->GetIcon()));
            }
        } else if (platform::EqualsNoCase(attribute, "UnlockUnitAction") ||
                   platform::EqualsNoCase(attribute, "UnlockCityAction")) {
            // A city action is named by its display name; a unit action, or
            // a city action without one, by the name the modifier gives.
            const bool unitAction = platform::EqualsNoCase(attribute, "UnlockUnitAction");
            const char* key = unitAction ? "UnitActionUnlock" : "CityActionUnlock";
            // Unit actions skip the lookup, so their displayName is always null and StrVal is
            // used. With the fallback wording, a unit action whose StrVal is "Scout" and which
            // provides no text of its own is titled "Unit action: Scout".
            const char* displayName =
                unitAction ? nullptr : GetCityActionName(ParseCityActionName(modifier->StrVal.c_str()));
            const std::string actionText = displayName != nullptr ? displayName : modifier->StrVal;
            list.push_back(MakeEntry(nullptr, !provides.empty() ? provides : FormatActionUnlock(key, actionText),
                                     !icon.empty() ? icon : std::string(ACTION_UNLOCK_ICON)));
        } else if (platform::EqualsNoCase(attribute, "UnlockSpell")) {
            const CSpellRepository* spells = GetSpellRepository();
            SmartPtr<CSpellDef> spell;
            // Without a repository the pointer stays empty, and the test below drops the entry.
            if (spells != nullptr) {
                spell.Attach(spells->FindSpell(modifier->StrVal.c_str()));
            }
            // A spell whose player prerequisites are not met is left out, even though the
            // technology names it.
            if (spell && spell->ArePlayerPrerequisitesMet(this) != 0) {
                list.push_back(MakeEntry(spell.Get(), !provides.empty() ? provides : spell->GetDisplayName(),
                                         !icon.empty() ? icon : spell->GetImage()));
            }
        } else if (!icon.empty() && !provides.empty()) {
            list.push_back(MakeEntry(nullptr, provides, icon));
        }
    }
    // Comes last because the loop reads the modifiers' strings by reference.
    ReleaseAllAndClear(modifiers);
}
