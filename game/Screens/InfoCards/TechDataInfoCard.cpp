/*
 * Writes the card of one technology for one player: title, requirements from other categories,
 * what it unlocks and, if switched on, a status line. The technology is kept by name and the
 * player by index, and both are resolved each time the card is written, so the card holds no game
 * objects. Name and index form the tooltip key; the turns left are not part of it, so the sameness
 * test compares them separately.
 */
#include "game/Screens/InfoCards/TechDataInfoCard.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/Player/UnlockInfo.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardRowWidths.h"
#include "game/Screens/InfoCards/InfoCardStatRows.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <vector>

namespace
{
constexpr const char* TECH_CARD_TABLE = "ResearchTreeEntryWnd";
constexpr int16_t TECH_CARD_MIN_WIDTH = 150;
constexpr int32_t TECH_CARD_RIGHT_ALIGNED = 2;

const char* TechCardText(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(TECH_CARD_TABLE, key, 1, 0);
    return text != nullptr ? text : "";
}

// Null covers both a window without a free row and a row of another class, so callers make one
// test and leave the line out.
template <typename TRow>
TRow* AcquireTechCardRow(CInfoCardWnd* window, int32_t lineType)
{
    return dynamic_cast<TRow*>(window->AcquireEntryWnd(lineType));
}

void AddTechCardLabel(CInfoCardWnd* window, CCustomListGrid* grid, const char* key)
{
    if (auto* row = AcquireTechCardRow<CInfoCardLabelEntryWnd>(window, Label)) {
        row->SetTextFormatFlags(0);
        row->SetLabelText(TechCardText(key), -1, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(row, 0, false);
    }
}

// The status line: never finishing, done, or the turns left.
std::string TechCardStatus(int32_t turns)
{
    // Clear also sets -1, so a cleared card would read as never finishing.
    if (turns == -1) {
        return TechCardText("Tooltip_WontFinish");
    }
    if (turns == 0) {
        return TechCardText("Tooltip_Completed");
    }
    // Whatever is neither -1 nor 0 goes into the text as a number, so 5 is shown as 5 turns.
    return FormatScreenTextOrBare("ResearchTreeEntryWnd: Tooltip_TimeRemaining", TechCardText("Tooltip_TimeRemaining"),
                                  {SFormatArg::Int(turns)});
}
} // namespace

CTechDataInfoCard::CTechDataInfoCard(const CTechData* tech, int32_t playerIndex, int32_t turnsRemaining)
    : CInfoCardToolTipBase(INFO_CARD_TECH),
      m_TechName(tech != nullptr ? tech->GetInternalName() : ""),
      m_PlayerIndex(playerIndex),
      m_TurnsRemaining(turnsRemaining)
{
    // "Masonry" for player 2 gives "Masonry_2", and a null technology gives "_2". The name must be
    // set by then, which the initialiser list sees to.
    SetText((m_TechName + "_" + std::to_string(int64_t(m_PlayerIndex))).c_str());
}

CTechDataInfoCard::~CTechDataInfoCard() = default;

bool CTechDataInfoCard::IsFor(const CTechData* tech, int32_t playerIndex, int32_t turnsRemaining) const
{
    // Compares by name, not by pointer. A null technology matches nothing, not even a card that
    // was built from null.
    return tech != nullptr && playerIndex == m_PlayerIndex && turnsRemaining == m_TurnsRemaining &&
           m_TechName == tech->GetInternalName();
}

void CTechDataInfoCard::Clear()
{
    m_PlayerIndex = -1;
    m_TechName.clear();
    // Cancels a refresh that was asked for but not yet used.
    SetRefreshOnce(false);
    m_TurnsRemaining = -1;
}

bool CTechDataInfoCard::IsSameToolTip(const CToolTipData* other) const
{
    // With the same key, a card saying 4 turns and one saying 3 differ, so the new count gets
    // shown.
    const auto* card = dynamic_cast<const CTechDataInfoCard*>(other);
    if (!CInfoCardToolTipBase::IsSameToolTip(other)) {
        return false;
    }
    // Equal keys: a plain record of the same text counts as the same.
    return card == nullptr || card->m_TurnsRemaining == m_TurnsRemaining;
}

void CTechDataInfoCard::SetupInfoCard(CInfoCardWnd* window)
{
    const CWorld* world = GetWorld();
    CCustomListGrid* grid = window != nullptr ? window->GetListGrid() : nullptr;
    if (world == nullptr || grid == nullptr) {
        return;
    }
    // Emptied before the lookups, so a failed one leaves a blank card and not the rows of an
    // earlier technology. Without a world or grid the old rows stay.
    grid->RemoveAllEntries();
    const CPlayer* player = world->GetPlayer(m_PlayerIndex);
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(m_TechName.c_str()));
    if (player == nullptr || !tech) {
        EchoDebugMessage("WARNING: CTechDataInfoCard: no player %d or technology '%s'; the card is empty",
                         m_PlayerIndex, m_TechName.c_str());
        return;
    }

    if (auto* title = AcquireTechCardRow<CInfoCardTitleEntryWnd>(window, Title)) {
        title->SetFittedText(tech->GetDisplayName().c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        grid->AddEntry(title, 0, false);
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        grid->AddEntry(divider, 0, false);
    }

    // Requirements in other categories: those of its own category lie on
    // the same tree, where the player sees them already.
    const CTechManager* techs = player->GetTechManager();
    // These pointers are used without being released; the technology they come from is held for
    // the whole function.
    std::vector<CPrereqType*> prereqs;
    tech->GetTechPrereqs(prereqs);
    bool requiresShown = false;
    for (const CPrereqType* prereq : prereqs) {
        // Declared inside the loop so that each required technology is let go at the end of its
        // turn, also on continue.
        SmartPtr<CTechData> required;
        if (techs != nullptr) {
            required.Attach(techs->FindTechByName(prereq->GetAttribute().c_str()));
        }
        // Case is ignored, so "Military" and "military" are one category. Without a tech manager
        // nothing is resolved and every requirement is skipped here, which is why techs needs no
        // further test below.
        if (!required || platform::EqualsNoCase(required->GetCategory().c_str(), tech->GetCategory().c_str())) {
            continue;
        }
        // The label is written with the first requirement that passes the filter, so a technology
        // with none gets no empty heading.
        if (!requiresShown) {
            AddTechCardLabel(window, grid, "Tooltip_Requires");
            requiresShown = true;
        }
        if (auto* row = AcquireTechCardRow<CInfoCardSingleStatEntryWnd>(window, SingleStat)) {
            row->SetStat(required->GetImage().c_str(), required->GetDisplayName().c_str(), nullptr);
            // The colour is that of the required technology's category, marking which other tree
            // to look in.
            row->SetValueColor(
                techs->GetTechCategoryColor(techs->GetTechCategoryIndex(required->GetInternalName())));
            grid->AddEntry(row, 0, false);
        }
    }

    std::vector<SUnlockInfo> unlocks;
    // The five calls fill one list, and its order is the order of the rows on the card. Moving a
    // call moves its group.
    player->CollectTechDefUnlocks(tech.Get(), unlocks);
    player->CollectTechImprovementUnlocks(tech.Get(), unlocks, 0);
    player->CollectTechUnitTypeUnlocks(tech.Get(), unlocks);
    player->CollectTechListedUnlocks(tech.Get(), unlocks);
    player->CollectTechAbilityUnlocks(tech.Get(), unlocks);
    if (!unlocks.empty()) {
        AddTechCardLabel(window, grid, "Tooltip_Unlocks");
        for (const SUnlockInfo& unlock : unlocks) {
            if (auto* row = AcquireTechCardRow<CInfoCardSingleStatEntryWnd>(window, SingleStat)) {
                row->SetStat(unlock.icon.c_str(), unlock.title.c_str(), nullptr);
                grid->AddEntry(row, 0, false);
            }
        }
    }

    // The turns left still count in the sameness test when this line is switched off.
    if (m_ShowStatus != 0) {
        if (auto* status = AcquireTechCardRow<CInfoCardSingleLineEntryWnd>(window, SingleLine)) {
            status->SetTextFormatFlags(TECH_CARD_RIGHT_ALIGNED);
            status->SetText(TechCardStatus(m_TurnsRemaining).c_str());
            grid->AddEntry(status, 0, false);
        }
    }
    // Runs after the optional status line so that it too gets the common width, at least 150.
    EqualiseInfoCardRowWidths(grid, TECH_CARD_MIN_WIDTH);
}
