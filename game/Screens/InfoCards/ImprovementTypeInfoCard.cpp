/*
 * Writes the card of a city improvement: title with build time, requirements, costs, benefits,
 * limits, footer and description, in that order. SetupInfoCard looks up the city by its id, then
 * hands the same grid to AddRequirements, AddCosts, AddBenefits and AddNotes, which append their
 * rows at the end. Costs, benefits and notes insert their header afterwards, at the row index
 * where the section began, so a section without rows leaves no header. The show flags and the
 * required tech mode decide which parts run, and the widths are evened out last, when all rows are
 * in place.
 */
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Screens/InfoCards/InfoCardImprovementRows.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardPictureRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardTextRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* IMPROVEMENT_CARD_TABLE = "ImprovementTypeInfoCard";
constexpr const char* IMPROVEMENT_CARD_BUILD_LIST_TABLE = "BuildListWnd";
constexpr int32_t IMPROVEMENT_CARD_ALIGN_RIGHT = 2;

// Turns a null table text into "", because the callers append the result to std::string or pass it
// on as a format or label.
const char* ImprovementCardTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : "";
}

uint32_t ImprovementCardRedColour()
{
    return InfoCardColourToARGB(1.0f, 0.0f, 0.0f, 1.0f);
}

uint32_t ImprovementCardGreenColour()
{
    return InfoCardColourToARGB(0.0f, 1.0f, 0.0f, 1.0f);
}

// A section header (a label no wider than the grid) put before the section's
// first row.
void ImprovementCardInsertSectionHeader(CInfoCardWnd* window, CCustomListGrid* grid, uint32_t start, const char* key)
{
    // The start index is the row count taken before the section was written, so inserting there
    // pushes the section's rows down by one. Without a header row the section simply stays
    // untitled.
    auto* header = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label));
    if (header == nullptr) {
        return;
    }
    header->SetTextFormatFlags(0);
    header->SetLabelText(ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, key), grid->GetWidth(), INFO_CARD_DEFAULT_COLOUR);
    grid->InsertEntry(header, start, 0, false);
}

// Returns the row it added, or null when the window gave none; AddNotes uses this to decide
// whether its header is needed.
CInfoCardEntryWnd* ImprovementCardAddSingleLine(CInfoCardWnd* window, CCustomListGrid* grid, const std::string& text)
{
    CInfoCardEntryWnd* row = window->AcquireEntryWnd(SingleLine);
    if (row != nullptr) {
        row->SetTextFormatFlags(0);
        row->SetText(text.c_str());
        grid->AddEntry(row, 0, false);
    }
    return row;
}

// Our own formats: a number and a data text.
std::string ImprovementCardFormatValueAndLabel(const char* format, double value, const char* label)
{
    // snprintf cuts a longer text at 255 characters and still terminates it. With "%+g %s", the
    // value -50 and the label "Gold" give "-50 Gold".
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, value, label != nullptr ? label : "");
    return buffer;
}

// The modifier's value as it stands in the city: its formulas evaluated
// with the city as "OwnerCity" on a private instance. A yield that only
// counts while the city builds nothing may name the value to show instead.
float ImprovementCardEvaluateForCity(const COrvaneGameModifier* modifier, CCity* city)
{
    // The allocation does not throw; if it fails, the modifier's plain Value is shown in place of
    // the evaluated one.
    SmartPtr<COrvaneGameModifierInstance> instance(new (std::nothrow) COrvaneGameModifierInstance(modifier));
    if (!instance) {
        return modifier->Value;
    }
    // The city has to be bound before GetModifier is called, since the formulas are evaluated
    // against it.
    instance->BindCityValueOwner(city, "OwnerCity");
    SmartPtr<COrvaneGameModifier> evaluated;
    evaluated.Attach(instance->GetModifier());
    if (!evaluated) {
        return modifier->Value;
    }
    // Both conditions are needed: a comparison value of zero counts as not set, and the evaluated
    // Value is used then.
    if (evaluated->IsProductionQueueEmpty != 0 && evaluated->UpgradeComparisonTooltipValue != 0.0f) {
        return evaluated->UpgradeComparisonTooltipValue;
    }
    return evaluated->Value;
}

// The percent flag only appends the sign. The caller has already scaled the value, so 25 becomes a
// text ending in "%", not 2500.
std::string ImprovementCardFormatDifference(float value, bool percent)
{
    std::string text;
    FormatNumber(text, value, 1, true);
    if (percent) {
        text += "%";
    }
    return text;
}
} // namespace

// The reference count is the only thing the card changes on the type.
CImprovementTypeInfoCard::CImprovementTypeInfoCard(const CImprovementType* type, bool showCosts, bool showBenefits,
                                                   const CCity* city)
    : CInfoCardToolTipBase(INFO_CARD_IMPROVEMENT_TYPE),
      m_Type(const_cast<CImprovementType*>(type)),
      m_CityId(city != nullptr ? city->GetCityID() : -1),
      m_ShowCosts(showCosts ? 1 : 0),
      m_ShowBenefits(showBenefits ? 1 : 0)
{
    // The key is the type's internal name alone; the city and the two show flags are not part of
    // it. A null type leaves the key unset.
    if (type != nullptr) {
        SetText(type->GetInternalName());
    }
}

// The memberwise copy is enough here: the type is held by a SmartPtr, which takes its own
// reference, and the city is only an id.
CImprovementTypeInfoCard::CImprovementTypeInfoCard(const CImprovementTypeInfoCard& other) = default;

CImprovementTypeInfoCard::~CImprovementTypeInfoCard() = default;

// Gives up the type but keeps the city id, the footer and the key. A later SetupInfoCard then logs
// its warning and returns.
void CImprovementTypeInfoCard::DropGameObjects()
{
    m_Type.Reset();
}

// Stores the footer for the next SetupInfoCard; rows already shown do not change. A null text
// counts as "", which means no footer row.
void CImprovementTypeInfoCard::SetFooterText(const char* text, int64_t colour)
{
    m_FooterText = text != nullptr ? text : "";
    m_FooterColour = colour;
}

// Resets the type and the city only. The footer, the show flags and the key keep their values.
void CImprovementTypeInfoCard::Clear()
{
    m_Type.Reset();
    m_CityId = -1;
}

void CImprovementTypeInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (grid == nullptr) {
        return;
    }
    // This check comes before RemoveAllEntries, so a card without a type leaves the rows already
    // in the grid as they were.
    if (!m_Type) {
        EchoDebugMessage("WARNING: CImprovementTypeInfoCard: card '%s' has no improvement type; its rows are left "
                         "out",
                         GetText().c_str());
        return;
    }
    grid->RemoveAllEntries();
    const CImprovementType& type = *m_Type.Get();
    SmartPtr<CCity> city;
    // An id of -1 means the card was made without a city and is no cause for a warning. A city
    // that can no longer be found is logged, and the card goes on with a null city: the benefits
    // are then written without upgrade comparisons.
    if (m_CityId != -1) {
        CWorld* world = GetWorld();
        city.Attach(world != nullptr ? world->GetCityByID(m_CityId) : nullptr);
        if (!city) {
            EchoDebugMessage("WARNING: CImprovementTypeInfoCard: city %d of card '%s' is gone; the card is shown "
                             "without it",
                             m_CityId, GetText().c_str());
        }
    }

    // The result -1 stands for no build time to show and selects the plain title. Any other count
    // goes into the value beside the name, together with the table's word for turns.
    const int32_t turns = type.GetTurnsToBuildInCity(city.Get());
    if (turns == -1) {
        if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
            title->SetFittedText(type.GetDisplayName().c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            grid->AddEntry(title, 0, false);
        }
    } else if (CInfoCardEntryWnd* title = window->AcquireEntryWnd(TitleWithValue)) {
        const std::string value =
            FormatScreenTextOrBare("BuildListWnd: TurnsRequired", ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "TurnsRequired"),
                                   {SFormatArg::Int(turns), SFormatArg::Text(ImprovementCardTableText("General", "Turns"))});
        title->SetTitleAndValue(type.GetDisplayName().c_str(), value.c_str());
        grid->AddEntry(title, 0, false);
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        grid->AddEntry(divider, 0, false);
    }

    // The sections append to the grid, so the order of these calls is the order on the card. The
    // notes depend on the benefits flag and have none of their own.
    AddRequirements(window, grid);
    if (m_ShowCosts != 0) {
        AddCosts(window, grid);
    }
    if (m_ShowBenefits != 0) {
        AddBenefits(window, grid, city.Get());
        AddNotes(window, grid);
    }
    if (!m_FooterText.empty()) {
        if (CInfoCardEntryWnd* footer = window->AcquireEntryWnd(SingleLine)) {
            footer->SetTextFormatFlags(IMPROVEMENT_CARD_ALIGN_RIGHT);
            // The colour is kept in 64 bits and compared with the default marker before it is
            // narrowed to 32; with the default the row's colour is not set here.
            if (m_FooterColour != INFO_CARD_DEFAULT_COLOUR) {
                footer->SetTextColor(uint32_t(m_FooterColour));
            }
            footer->SetText(m_FooterText.c_str());
            grid->AddEntry(footer, 0, false);
        }
    }
    if (!type.GetDescription().empty()) {
        // Avoids two dividers in a row. If no section wrote anything, the last row is still the
        // divider under the title; if only requirements were written, it is the one that closes
        // them.
        const uint32_t count = grid->GetEntryCount();
        const bool endsWithDivider =
            count > 0 && dynamic_cast<CInfoCardDividerLineEntryWnd*>(grid->GetEntry(count - 1)) != nullptr;
        if (!endsWithDivider) {
            if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
                grid->AddEntry(divider, 0, false);
            }
        }
        if (auto* text = dynamic_cast<CInfoCardTextEntryWnd*>(window->AcquireEntryWnd(Text))) {
            text->SetTextFormatFlags(0);
            text->SetText(type.GetDescription().c_str());
            grid->AddEntry(text, 0, false);
        }
    }
    EqualiseInfoCardRowWidths(grid, MIN_WIDTH);
}

// Writes what the local player still needs, in one of two modes, and closes the rows with a
// divider. Without a world or a local player nothing is written.
void CImprovementTypeInfoCard::AddRequirements(CInfoCardWnd* window, CCustomListGrid* grid) const
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    const CImprovementType& type = *m_Type.Get();
    bool block = false;
    // The modes exclude each other: with the mode set only the first tech prerequisite is looked
    // at, otherwise the required improvements and the upgrade source are.
    if (m_RequiredTechMode != 0) {
        const CPrereqType* prereq = type.GetFirstTechPrereq();
        const CTechManager* techs = player->GetTechManager();
        if (prereq != nullptr && techs != nullptr) {
            SmartPtr<CTechData> tech;
            tech.Attach(techs->FindTechByName(prereq->GetAttribute().c_str()));
            // A tech already unlocked, or one without a display name, gets no row.
            if (tech && techs->IsTechUnlocked(tech->GetInternalName()) == 0 && !tech->GetDisplayName().empty()) {
                if (auto* label = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label))) {
                    label->SetTextFormatFlags(0);
                    label->SetLabelText(FormatScreenTextOrBare("BuildListWnd: Requires",
                                                               ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "Requires"),
                                                               {SFormatArg::Text(tech->GetDisplayName().c_str())})
                                            .c_str(),
                                        -1, ImprovementCardRedColour());
                    grid->AddEntry(label, 0, false);
                    // Set only once a row is really in the grid, so the divider below never closes
                    // an empty block.
                    block = true;
                }
            }
        }
    } else {
        for (uint32_t hash : type.GetRequiredImprovements()) {
            SmartPtr<CImprovementType> required;
            // Required improvements are stored as name hashes; one that matches no known type is
            // passed over and the rest are still listed.
            required.Attach(FindImprovementTypeByNameHash(int32_t(hash)));
            if (!required) {
                continue;
            }
            if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(ImprovementTextAndValue)) {
                row->SetTitleAndValue(ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, "RequiredImprovement"), required->GetDisplayName().c_str());
                grid->AddEntry(row, 0, false);
                block = true;
            }
        }
        if (type.IsUpgradeTarget() != 0) {
            SmartPtr<CImprovementType> predecessor;
            // The source is sought for the local player here, while AddBenefits asks for the owner
            // of the card's city.
            predecessor.Attach(type.GetAvailableUpgradeSource(player));
            if (predecessor) {
                if (CInfoCardEntryWnd* row = window->AcquireEntryWnd(ImprovementTextAndValue)) {
                    row->SetTitleAndValue(ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, "ImprovementUpgradesFrom"),
                                          predecessor->GetDisplayName().c_str());
                    grid->AddEntry(row, 0, false);
                    block = true;
                }
            }
        }
    }
    if (block) {
        if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
            grid->AddEntry(divider, 0, false);
        }
    }
}

// Lists the construction costs, then the gold upkeep, both taken from modifiers with negative
// values.
void CImprovementTypeInfoCard::AddCosts(CInfoCardWnd* window, CCustomListGrid* grid) const
{
    const CImprovementType& type = *m_Type.Get();
    // Remembered so that the header can go above the section's first row, and so that an empty
    // section can be recognised.
    const uint32_t start = grid->GetEntryCount();
    std::vector<COrvaneGameModifier*> costs;
    type.GetModifiersOfType("ConstructionResourceCost", costs);
    for (COrvaneGameModifier* cost : costs) {
        // Costs are stored as negative values and keep their sign on the card: -50 reads "-50"
        // before the resource name. Zero and positive values are left out.
        if (cost->Value < 0.0f) {
            const char* name = GetResourceTypeDisplayNameByType(cost->Attribute.c_str());
            std::string text =
                ImprovementCardFormatValueAndLabel("%+g %s", cost->Value, name != nullptr ? name : ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, "UnknownResource"));
            if (cost->PerTurn != 0) {
                text += " ";
                text += ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, "PerTurn");
            }
            ImprovementCardAddSingleLine(window, grid, text);
        }
        // Every modifier in the filled list is released, shown or not, so an early continue in
        // this loop would have to release it as well. The modifiers from GetGameModifiers below
        // are only read.
        cost->Release();
    }
    for (const COrvaneGameModifier* modifier : type.GetGameModifiers()) {
        // Upkeep is a Gold resource modifier below zero. Its sign is turned for display: -2
        // becomes "+2" before the maintenance label.
        if (modifier->IsResourceModifier() && platform::EqualsNoCase(modifier->Attribute, "Gold") && modifier->Value < 0.0f) {
            ImprovementCardAddSingleLine(window, grid,
                          ImprovementCardFormatValueAndLabel("%+g %s", -modifier->Value, ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "Maintenance")));
        }
    }
    if (grid->GetEntryCount() > start) {
        ImprovementCardInsertSectionHeader(window, grid, start, "CostsHeader");
    }
}

// Writes at most one row per modifier, by the first case that fits: a comparison with the
// improvement being replaced, the modifier's own Provides text, or a plain resource bonus.
// Comparisons need a city, because formulas are evaluated for it.
void CImprovementTypeInfoCard::AddBenefits(CInfoCardWnd* window, CCustomListGrid* grid, CCity* city) const
{
    const CImprovementType& type = *m_Type.Get();
    const uint32_t start = grid->GetEntryCount();
    // Stays null without a city, without an owner or without an upgrade source; comparison rows
    // are then written with no old value.
    SmartPtr<CImprovementType> predecessor;
    if (city != nullptr && type.IsUpgradeTarget() != 0) {
        CWorld* world = GetWorld();
        const CPlayer* owner = world != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
        if (owner != nullptr) {
            predecessor.Attach(type.GetAvailableUpgradeSource(owner));
        }
    }
    for (const COrvaneGameModifier* modifier : type.GetGameModifiers()) {
        float newValue = modifier->Value;
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(modifier->Attribute.c_str()));
        const bool multiplier = modifier->IsResourceMultiplier();
        // An UpgradeComparisonID of -1 keeps a modifier out of the comparison. Other ids pair it
        // with the predecessor's modifier of the same id.
        if (city != nullptr && modifier->UpgradeComparisonID != -1) {
            float oldValue = 0.0f;
            bool noOldValue = true;
            if (predecessor) {
                for (const COrvaneGameModifier* before : predecessor->GetGameModifiers()) {
                    // The first modifier with the same id wins. For example, id 4 with value 2 on
                    // the predecessor and 3 on this type gives an old value of 2 and a new value
                    // of 3.
                    if (before->UpgradeComparisonID == modifier->UpgradeComparisonID) {
                        // A modifier without calculators has nothing to evaluate, so its stored
                        // Value is used directly.
                        oldValue = before->GetCalculators().empty() ? before->Value : ImprovementCardEvaluateForCity(before, city);
                        noOldValue = false;
                        break;
                    }
                }
            }
            if (!modifier->GetCalculators().empty()) {
                newValue = ImprovementCardEvaluateForCity(modifier, city);
            }
            std::string label = modifier->UpgradeComparisonText;
            const bool percentage = modifier->IsCostDiscount() != 0;
            // Scaling comes after the evaluation, so both sides are turned into percentages alike.
            // A multiplier of 1.25 becomes 25 and a discount of 0.5 becomes 50; the cast drops any
            // fraction toward zero.
            if (multiplier) {
                newValue = float(int32_t(newValue * 100.0f - 100.0f));
                oldValue = float(int32_t(oldValue * 100.0f - 100.0f));
            } else if (percentage) {
                newValue = float(int32_t(newValue * 100.0f));
                oldValue = float(int32_t(oldValue * 100.0f));
            }
            bool unrest = false;
            if ((modifier->IsResourceModifier() || multiplier) && resource) {
                // Unrest is picked out by its internal name, which does not depend on the
                // displayed text. It gets a percent sign and reverses the colour rule.
                unrest = std::strcmp(resource->GetInternalName(), "Unrest") == 0;
                // The modifier's own comparison text takes precedence; only an empty one is
                // replaced by the resource's name with a suffix for a multiplier or a per-turn
                // yield.
                if (label.empty()) {
                    label = resource->GetDisplayName() + " " +
                            ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, multiplier ? "BonusInCity" : "PerTurn");
                    if (modifier->IsProductionQueueEmpty != 0) {
                        label += " ";
                        label += ImprovementCardTableText(IMPROVEMENT_CARD_TABLE, "WhenCityIdle");
                    }
                }
            }
            const bool percent = unrest || multiplier || percentage;
            // More unrest is worse: its rise is the red one.
            const bool worse = unrest ? newValue > 0.0f : newValue < 0.0f;
            // The colour follows the sign of the new value alone, not its distance from the old
            // one, and zero counts as green.
            if (auto* row = dynamic_cast<CInfoCardImprovementUpgradeDifferencesEntryWnd*>(
                    window->AcquireEntryWnd(ImprovementUpgradeDifferences))) {
                row->SetDifference(label.c_str(), ImprovementCardFormatDifference(oldValue, percent).c_str(),
                                   ImprovementCardFormatDifference(newValue, percent).c_str(), worse ? ImprovementCardRedColour() : ImprovementCardGreenColour(),
                                   noOldValue);
                grid->AddEntry(row, 0, false);
            }
        } else if (!modifier->Provides.empty()) {
            // A Provides text stands in for the number, so a modifier that has one never reaches
            // the resource case below.
            ImprovementCardAddSingleLine(window, grid, modifier->Provides);
        } else if (newValue >= 0.0f && resource) {
            // Negative values do not get here; AddCosts lists those on Gold as maintenance.
            std::string number;
            if (modifier->IsResourceModifier()) {
                FormatNumber(number, newValue, 0, false);
                ImprovementCardAddSingleLine(window, grid, "+" + number + " " + resource->GetDisplayName());
            } else if (multiplier) {
                // A multiplier is shown as its gain over 1: 1.5 gives (1.5 - 1) * 100 = 50, hence
                // "+50% " before the resource name.
                FormatNumber(number, (modifier->Value - 1.0f) * 100.0f, 0, false);
                ImprovementCardAddSingleLine(window, grid, "+" + number + "% " + resource->GetDisplayName());
            }
        }
    }
    if (grid->GetEntryCount() > start) {
        ImprovementCardInsertSectionHeader(window, grid, start, "BenefitsHeader");
    }
}

// Writes a single row about how often the improvement may be built, under its own header, or
// nothing when no limit is set.
void CImprovementTypeInfoCard::AddNotes(CInfoCardWnd* window, CCustomListGrid* grid) const
{
    const CImprovementType& type = *m_Type.Get();
    // One note: the widest limit that applies.
    std::string note;
    // -1 means no limit. The checks run from city to faction to world, and each one that applies
    // overwrites the note: with 1 per city and 2 per faction only the faction text with 2 is
    // shown.
    if (type.GetIgnoreDuplicateImpLimit() == 0 && type.GetAllowedPerCity() != -1) {
        note = FormatScreenTextOrBare("BuildListWnd: LimitedCityPlacement",
                                      ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "LimitedCityPlacement"),
                                      {SFormatArg::Int(type.GetAllowedPerCity())});
    }
    if (type.GetAllowedPerFaction() != -1) {
        note = FormatScreenTextOrBare("BuildListWnd: LimitedFactionPlacement",
                                      ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "LimitedFactionPlacement"),
                                      {SFormatArg::Int(type.GetAllowedPerFaction())});
    }
    // Tested last, so a limit for the whole game replaces both others. Its text takes no number.
    if (type.GetAllowedPerGame() != -1) {
        note = FormatScreenTextOrBare("BuildListWnd: LimitedWorldPlacement",
                                      ImprovementCardTableText(IMPROVEMENT_CARD_BUILD_LIST_TABLE, "LimitedWorldPlacement"), {});
    }
    if (note.empty()) {
        return;
    }
    const uint32_t start = grid->GetEntryCount();
    // The header goes in only if the note's row was added; otherwise it would stand over nothing.
    if (ImprovementCardAddSingleLine(window, grid, note) != nullptr) {
        ImprovementCardInsertSectionHeader(window, grid, start, "NotesHeader");
    }
}
