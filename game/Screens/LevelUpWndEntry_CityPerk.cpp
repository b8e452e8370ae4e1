/*
 * Builds a perk row for a city on top of the large perk row, which supplies the layout, icon and
 * references. The constructor works out the description first, then hides the row's button,
 * rewrites the title and may replace the tooltip card. Both the description and the card are
 * decided by the option's first modifier: its calculators give the number in the text, and its
 * attribute tells whether a building card is due. Nothing is recomputed later, so a changed city
 * level needs a new row.
 */
#include "game/Screens/LevelUpWndEntry_CityPerk.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <new>

CLevelUpWndEntry_CityPerk::CLevelUpWndEntry_CityPerk(CCustomListBox* list, CAbilityBonusOption* option,
                                                     int32_t cityLevel)
    : CLevelUpWndEntry_LargePerk(list, option, nullptr), m_CityLevel(cityLevel)
{
    // Done before the layout test, so the description is there even for a row that stays empty.
    MakePerkText();
    if (GetControl(CONTROL_BACK) == nullptr) {
        return;
    }
    // Hiding it also keeps the large row's SetImageState from passing selected and hot states to
    // it.
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->Hide();
    }
    if (option != nullptr) {
        // The base constructor has already written a title, but from its own GetDisplayName, which
        // has no fallback to the internal name.
        SetStaticText(CONTROL_TITLE, GetDisplayName());
    }
    AttachImprovementCard();
}

CLevelUpWndEntry_CityPerk::~CLevelUpWndEntry_CityPerk() = default;

CAbilityBonusOption* CLevelUpWndEntry_CityPerk::AcquireOption() const
{
    // The caller owes one Release for a non-null result; GetOption gives the same pointer without
    // that duty.
    CAbilityBonusOption* option = GetPerk();
    if (option != nullptr) {
        option->AddRef();
    }
    return option;
}

const char* CLevelUpWndEntry_CityPerk::GetDisplayName() const
{
    const CAbilityBonusOption* option = GetPerk();
    if (option == nullptr) {
        return "";
    }
    return option->GetDisplayName().empty() ? option->GetInternalName() : option->GetDisplayName().c_str();
}

void CLevelUpWndEntry_CityPerk::MakePerkText()
{
    const CAbilityBonusOption* option = GetPerk();
    if (option == nullptr) {
        return;
    }
    SmartPtr<CDataDefObject> first;
    // Attach takes over the reference GetModifier returns, so it is released when this method
    // ends.
    first.Attach(option->GetModifier(0));
    const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(first.Get());
    if (modifier != nullptr && !modifier->GetCalculators().empty()) {
        // The perk's value for this city's level, as its formulas give it.
        SmartPtr<COrvaneGameModifierInstance> instance(new (std::nothrow) COrvaneGameModifierInstance(modifier));
        if (instance) {
            instance->SetNamedValue("TargetCity", "CityLevel", float(m_CityLevel));
            // The rolled value is a multiplier: 1.25 becomes 25 percent and 0.9 becomes -10.
            const double percent = (double(instance->GetRolledValue()) - 1.0) * 100.0;
            m_Description = FormatScreenTextOrBare("CLevelUpWndEntry_CityPerk: description",
                                                   option->GetDescription().c_str(), {SFormatArg::Float(percent)});
        }
    }
    // Covers an option without a fitting modifier, a failed allocation and an empty formatted text
    // alike.
    if (m_Description.empty()) {
        m_Description = option->GetDescription();
    }
}

void CLevelUpWndEntry_CityPerk::AttachImprovementCard()
{
    const CAbilityBonusOption* option = GetPerk();
    if (option == nullptr) {
        return;
    }
    SmartPtr<CDataDefObject> first;
    first.Attach(option->GetModifier(0));
    const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(first.Get());
    if (modifier == nullptr || !platform::EqualsNoCase(modifier->Attribute, "UnlockImprovement")) {
        return;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(modifier->StrVal.c_str()));
    if (!type) {
        return;
    }
    SmartPtr<CImprovementTypeInfoCard> card(new (std::nothrow) CImprovementTypeInfoCard(type.Get(), true, true, nullptr));
    if (!card) {
        return;
    }
    // The building's card ends with the perk's rarity, in its colour.
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        const char* rarity = option->GetRarityDisplay().c_str();
        const SDefColor colour = defs->GetRarityColor(rarity, true);
        const std::string name = GetGameTextOrKey("OrvaneDefs", defs->GetRarityDisplayName(rarity, true).c_str());
        card->SetFooterText(name.c_str(), InfoCardColourToARGB(colour.r, colour.g, colour.b, colour.a));
    }
    // The row and its back control both get the building card; on the back it takes the place of
    // the perk card set by the base constructor.
    SetToolTipData(card.Get());
    SetControlToolTip(CONTROL_BACK, card.Get());
    // Set last, after every early return, so the flag is true only once the card is in place.
    m_ImprovementCard = true;
}
