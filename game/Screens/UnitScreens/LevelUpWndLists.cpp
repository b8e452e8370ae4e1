// The level-up window's lists: the held perks, the offer, the stat rows and
// the preview, and taking the chosen perk.
#include "game/Screens/UnitScreens/LevelUpWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/LevelUpWndEntry_SmallPerk.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// Display names in ascending order, letters compared without their case
// (bytes outside ASCII as they are).
bool LevelUpPerkNameLess(const CAbilityBonusOption* a, const CAbilityBonusOption* b)
{
    const std::string& left = a->GetDisplayName();
    const std::string& right = b->GetDisplayName();
    // Comparing lowered letters puts "armor" before "Blade"; plain bytes would put 'B' (66) before
    // 'a' (97). The unsigned cast sorts bytes above 127 after ASCII, where a signed char would put
    // them first. A name that begins another comes before it.
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
        return static_cast<unsigned char>(platform::AsciiToLower(x)) <
               static_cast<unsigned char>(platform::AsciiToLower(y));
    });
}

// The unit's kept offer as options, each with a reference; a name that
// names no perk (a save from other data) is left out with a warning.
void CollectLevelUpOffer(CUnit& unit, std::vector<CAbilityBonusOption*>& out)
{
    for (const std::string& name : unit.OfferLevelUpPerks()) {
        // A found option arrives with a reference, which passes to the caller through the vector;
        // FillPerkLists releases it once the row is made.
        CAbilityBonusOption* option = FindAbilityBonusOption(name.c_str());
        if (option == nullptr) {
            EchoDebugMessage("WARNING: LevelUpWnd: unit %d is offered the unknown perk \"%s\"; it is left out",
                             unit.GetObjectID(), name.c_str());
            continue;
        }
        out.push_back(option);
    }
}
} // namespace

// Fills nothing, the medallion and titles included, unless both perk lists exist. Selecting the
// first offer at the end leads back into UpdateStatRows, so the stat rows must already hold their
// starting values.
void CLevelUpWnd::FillPerkLists()
{
    if (m_ChoiceList == nullptr || m_HeldList == nullptr) {
        return;
    }
    if (!m_Unit) {
        EchoDebugMessage("WARNING: LevelUpWnd has a null unit when FillPerkLists called");
        return;
    }
    CUnit& unit = *m_Unit.Get();
    if (m_Medallion != nullptr) {
        // Declared outside the lookup so that the logo lives until the medallion has taken it.
        // Without a world or an owner it stays null.
        SmartPtr<CLogoType> logo;
        const CWorld* world = GetWorld();
        if (const CPlayer* owner = world != nullptr ? world->GetPlayer(unit.GetOwner()) : nullptr) {
            logo.Attach(owner->GetLogoType());
        }
        m_Medallion->SetMedallion(logo.Get());
    }
    SetStaticText(CONTROL_UNIT_NAME, unit.GetName().c_str());
    if (unit.IsSovereign()) {
        SetStaticText(CONTROL_TITLE, GetString("Title_Sovereign", 0, 0));
    } else {
        const std::string title = FormatScreenText("LevelUpWnd: Title_Unit", GetString("Title_Unit", 0, 0), "%s",
                                                   {SFormatArg::Text(unit.GetName().c_str())});
        SetStaticText(CONTROL_TITLE, title.c_str());
    }

    std::vector<CAbilityBonusOption*> held;
    unit.GetDisplayedAbilityBonusOptions(held);
    m_HeldList->RemoveAllEntries();
    for (CAbilityBonusOption* option : held) {
        if (option == nullptr) {
            continue;
        }
        if (auto* row = new (std::nothrow) CLevelUpWndEntry_SmallPerk(m_HeldList, option, m_Unit.Get())) {
            m_HeldList->AddEntry(row, 0, false);
        }
        // The vector's reference is given back whether or not the row could be made; the row holds
        // one of its own.
        option->Release();
    }

    std::vector<CAbilityBonusOption*> choices;
    CollectLevelUpOffer(unit, choices);
    // Sorted before the rows are made, as the first name in order becomes the opening selection.
    std::sort(choices.begin(), choices.end(), LevelUpPerkNameLess);
    m_ChoiceList->RemoveAllEntries();
    for (CAbilityBonusOption* option : choices) {
        if (auto* row = new (std::nothrow) CLevelUpWndEntry_LargePerk(m_ChoiceList, option, m_Unit.Get())) {
            m_ChoiceList->AddEntry(row, 0, false);
        }
        option->Release();
    }
    m_HeldList->LayoutRows();
    m_ChoiceList->LayoutRows();
    // Selecting notifies the window, which previews the first perk.
    if (CCustomListBoxEntry* first = m_ChoiceList->GetEntry(0)) {
        m_ChoiceList->SetSelectedEntry(first, true, false);
    }
}

// Called once with initial set, then once per selection. If a stat opens at 10 and the chosen perk
// adds 2, the first call records 10 and the next shows 12 against it. The next selection again
// starts from the unit's own 10, because each preview is taken out before returning.
void CLevelUpWnd::UpdateStatRows(bool initial)
{
    if (m_StatsList == nullptr || !m_Unit) {
        return;
    }
    CUnit& unit = *m_Unit.Get();
    // The preview is in the unit's perks only while its stats are read: a
    // save, a turn or another screen never finds it there.
    CAbilityBonusOption* preview = initial ? nullptr : m_Selected.Get();
    // This append and the removal below are a pair: the loop between them may skip a row but must
    // not return, or the previewed perk would stay on the unit.
    if (preview != nullptr) {
        unit.AppendAbilityBonusOption(preview);
    }
    // Bounded by both sizes, as a failed allocation can leave fewer rows than names.
    for (size_t index = 0; index < m_StatNames.size() && index < m_StatRows.size(); ++index) {
        const char* name = m_StatNames[index].c_str();
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(name));
        CInfoCardStatTitleEntryWnd* row = m_StatRows[index];
        if (!stat || row == nullptr) {
            continue;
        }
        // The fraction is cut off, not rounded: 12.9 shows as 12. The starting value is cut the
        // same way, so a gain below one whole point may not show.
        const int32_t value = TruncateToInt32(double(unit.GetUnitStat(name)));
        row->SetStatValue(unit.GetStatIcon(stat.Get()), stat->GetDisplayName().c_str(), value, initial);
        if (initial) {
            SmartPtr<CUnitStatBreakdownInfoCard> card(new (std::nothrow) CUnitStatBreakdownInfoCard(&unit, name));
            row->SetToolTipData(card.Get());
        }
    }
    if (preview != nullptr) {
        unit.RemoveAbilityOption(preview);
    }
    m_StatsList->LayoutRows();
}

void CLevelUpWnd::SelectPerk(CAbilityBonusOption* option)
{
    if (option == nullptr || !m_Unit) {
        return;
    }
    // Stored before the rows are updated, since UpdateStatRows takes the perk to preview from
    // m_Selected.
    m_Selected = option;
    UpdateStatRows(false);
    ShowPerkContext(option);
}

void CLevelUpWnd::ShowPerkContext(const CAbilityBonusOption* option)
{
    if (option == nullptr) {
        SetStaticText(CONTROL_CONTEXT_TITLE, "");
        SetFormattedText(CONTROL_CONTEXT_TEXT, "");
        SetPictureFrame(CONTROL_CONTEXT_IMAGE, "", true);
        return;
    }
    SetStaticText(CONTROL_CONTEXT_TITLE, option->GetDisplayName().c_str());
    SetFormattedText(CONTROL_CONTEXT_TEXT, option->GetDescription().c_str());
    const std::string icon = ResolveScreenPicture(WINDOW_NAME, option->GetIcon());
    SetPictureFrame(CONTROL_CONTEXT_IMAGE, icon.c_str(), true);
}

// Takes the perk from the offer list's selected row, not from m_Selected, which is let go first.
// The row holds the perk, so its name is read before Hide empties the list.
void CLevelUpWnd::ApplySelectedPerk()
{
    if (m_Unit) {
        // Held: hiding lets the window's reference go.
        SmartPtr<CUnit> unit(m_Unit.Get());
        m_Selected.Reset();
        const auto* row = dynamic_cast<const CLevelUpWndEntry_LargePerk*>(
            m_ChoiceList != nullptr ? m_ChoiceList->GetSelectedEntry() : nullptr);
        if (row != nullptr && row->GetPerk() != nullptr) {
            // The perk's handler takes it and spends the pending level-up,
            // on every machine.
            unit->RequestApplyUnitPerk(row->GetPerk()->GetInternalName());
        } else {
            // Nothing was offered: the level-up is spent without a perk.
            unit->ConsumePerkOffer();
        }
        // The first number grows with the unit's level: level 1 gives 0.55, level 10 gives 1.0 and
        // level 20 gives 1.5.
        unit->PlayEffectOnUnit(LEVEL_UP_EFFECT, float(unit->GetLevel()) / 20.0f + 0.5f, 0.0f, 0.0f);
    }
    // Outside the test, so that OK also closes a window that has no unit.
    Hide(true);
}
