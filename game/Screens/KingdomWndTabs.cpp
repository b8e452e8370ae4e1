// The kingdom window's tabs: choosing a context, leaving one, the tab
// captions and pictures.

#include "game/Screens/KingdomWnd.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/KingdomActions.h"
#include "game/Player/Player.h"
#include "game/Screens/CannotAccessSpellScreenMsg.h"
#include "game/Screens/FamilyTreeSubWnd.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Screens/RelationsSubWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <iterator>

namespace
{
using KingdomData = CKingdomWndMessageData;

// Relation levels that keep a player out of the count in CountRelationsPartners. They are compared
// with what GetRelationLevelWith returns, so both values must stay in step with that scale.
constexpr int32_t KINGDOM_RELATION_UNKNOWN = 0;
constexpr int32_t KINGDOM_RELATION_PERMANENT_WAR = 1;

// Kingdom action kinds of contexts 0..6 (0: none of its own).
constexpr uint32_t CONTEXT_ACTIONS[] = {2, 1, 0, 4, 5, 0, 7};

// Null without a world as well as when the world has no local player, so the callers need one test
// for both.
CPlayer* KingdomLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// Takes a page getter's result as it comes. A page that does not exist is skipped, so callers need
// no test of their own.
void HideKingdomPage(classEditFieldWin* page)
{
    if (page != nullptr) {
        page->Hide(true);
    }
}

void ShowKingdomPage(classEditFieldWin* page)
{
    if (page != nullptr) {
        page->Show();
    }
}
} // namespace


// Counts the players the relations page can deal with. With five players, where one is local, one
// dead, one at level 0, one at level 1 and one living ordinary player at level 3, the result is 1.
// SelectContext refuses the page below 1.
int32_t CKingdomWnd::CountRelationsPartners()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = KingdomLocalPlayer();
    if (world == nullptr || local == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayer(index);
        if (player == nullptr || player == local || player->IsDead() != 0) {
            continue;
        }
        // The level is looked up by player index, so this index must be the same one GetPlayer was
        // asked with.
        const int32_t level = int32_t(local->GetRelationLevelWith(index));
        if (level == KINGDOM_RELATION_UNKNOWN || level == KINGDOM_RELATION_PERMANENT_WAR || world->IsChampNPCPlayer(index) != 0) {
            continue;
        }
        ++count;
    }
    return count;
}

// Returns 1 when the context was taken and 0 when it was refused or is unknown. Each refusal
// returns before LeaveCurrentContext, so the old page stays up and m_CurrentContext still names
// it.
int32_t CKingdomWnd::SelectContext(int32_t context, int32_t subPage)
{
    // The research choice is committed whenever research is left, even when
    // the new page then refuses.
    if (m_CurrentContext == KingdomData::CONTEXT_RESEARCH && context != KingdomData::CONTEXT_RESEARCH) {
        if (CResearchSubWnd* research = GetResearchSubWnd()) {
            research->CommitResearchChoice(0);
        }
    }
    // A negative sub-page means the first one: -1 becomes 0, while 2 stays 2. The report and
    // ledger cases below are the ones that use it.
    const int32_t pageSubPage = subPage < 0 ? 0 : subPage;
    switch (context) {
    case KingdomData::CONTEXT_UNIT_DESIGN:
        // LeaveCurrentContext has to run before m_CurrentContext is overwritten, as it reads that
        // field to find the tab and page to put away. Choosing the same context again therefore
        // hides its page and then shows it again.
        LeaveCurrentContext();
        m_CurrentContext = context;
        ShowKingdomPage(GetUnitDesignsSubWnd());
        return 1;
    case KingdomData::CONTEXT_RESEARCH:
        // Research refuses silently without a local player, whereas spells and relations tell the
        // user why.
        if (KingdomLocalPlayer() == nullptr) {
            return 0;
        }
        LeaveCurrentContext();
        m_CurrentContext = context;
        ShowKingdomPage(GetResearchSubWnd());
        return 1;
    case KingdomData::CONTEXT_SPELLS:
        if (KingdomLocalPlayer() == nullptr) {
            ShowCannotAccessSpellScreenMessage();
            return 0;
        }
        // Spells have no page to show from here, and HideContextPage has no case for them either.
        // The context is only recorded.
        LeaveCurrentContext();
        m_CurrentContext = context;
        return 1;
    case KingdomData::CONTEXT_RELATIONS:
        if (KingdomLocalPlayer() == nullptr || CountRelationsPartners() < 1) {
            // Title, text and picture are switched by the same flag, so the campaign wording comes
            // with the campaign picture.
            const bool campaign = GetShellGameContext().IsCampaign();
            GetGamePresentation().ShowMessageBox(
                GetString(campaign ? "NoRelationsTitle_Campaign" : "NoRelationsTitle", 0, 0),
                GetString(campaign ? "NoRelations_Campaign" : "NoRelations", 0, 0),
                campaign ? "SMCampaign_Image_Act3_Square.png" : "Anti_Icon.png", 0);
            return 0;
        }
        LeaveCurrentContext();
        m_CurrentContext = context;
        ShowKingdomPage(GetRelationsSubWnd());
        return 1;
    case KingdomData::CONTEXT_REPORT:
        LeaveCurrentContext();
        m_CurrentContext = context;
        // The report and the ledger are opened through their sub-page choice instead of
        // ShowKingdomPage. The context counts as taken even when the page object is null.
        if (CKingdomReportSubWnd* report = GetKingdomReportSubWnd()) {
            report->SelectSubPage(pageSubPage);
        }
        return 1;
    case KingdomData::CONTEXT_DYNASTY:
        LeaveCurrentContext();
        m_CurrentContext = context;
        ShowKingdomPage(GetFamilyTreeSubWnd());
        return 1;
    case KingdomData::CONTEXT_LEDGER:
        LeaveCurrentContext();
        m_CurrentContext = context;
        if (CKingdomLedgerSubWnd* ledger = GetKingdomLedgerSubWnd()) {
            ledger->SelectSubPage(pageSubPage);
        }
        return 1;
    // CONTEXT_NONE (7) ends here too, so it cannot be used to close the current page.
    default:
        return 0;
    }
}

// Puts away the current tab and page but leaves m_CurrentContext as it is. The caller sets the new
// value straight after.
void CKingdomWnd::LeaveCurrentContext()
{
    const int32_t slot = FindTabButton(m_CurrentContext);
    if (slot >= 0) {
        // Each tab owns a run of TAB_CONTROL_STRIDE control ids, so slot 2 has its button at
        // CONTROL_BUTTON_1 plus two strides. The tab's body lies two ids below its button. A
        // change to the layout of ids must keep that distance.
        const uint32_t button = CONTROL_BUTTON_1 + uint32_t(slot) * TAB_CONTROL_STRIDE;
        SetControlSelected(button, false);
        if (MWin* body = GetControl(button - 2)) {
            body->SetImageState(1);
        }
    }
    HideContextPage(m_CurrentContext);
}

void CKingdomWnd::HideContextPage(int32_t context)
{
    switch (context) {
    // This context has two windows, the list of designs and the design window itself. Both are
    // hidden, whichever was open.
    case KingdomData::CONTEXT_UNIT_DESIGN:
        HideKingdomPage(GetUnitDesignsSubWnd());
        HideKingdomPage(GetUnitDesignWnd());
        break;
    case KingdomData::CONTEXT_RESEARCH:
        HideKingdomPage(GetResearchSubWnd());
        break;
    case KingdomData::CONTEXT_RELATIONS:
        HideKingdomPage(GetRelationsSubWnd());
        break;
    case KingdomData::CONTEXT_REPORT:
        HideKingdomPage(GetKingdomReportSubWnd());
        break;
    case KingdomData::CONTEXT_DYNASTY:
        HideKingdomPage(GetFamilyTreeSubWnd());
        break;
    case KingdomData::CONTEXT_LEDGER:
        HideKingdomPage(GetKingdomLedgerSubWnd());
        break;
    default:
        break;
    }
}

// Turns a context into the slot of its tab; the two differ because m_TabContexts sets the order.
// With contexts {4, 1, 0}, context 1 gives slot 1 and context 5 gives -1. The first match wins,
// and entries past TAB_COUNT are ignored.
int32_t CKingdomWnd::FindTabButton(int32_t context) const
{
    for (size_t slot = 0; slot < m_TabContexts.size() && slot < size_t(TAB_COUNT); ++slot) {
        if (m_TabContexts[slot] == context) {
            return int32_t(slot);
        }
    }
    return -1;
}

void CKingdomWnd::UpdateTabButtons()
{
    for (int32_t slot = 0; slot < TAB_COUNT && slot < int32_t(m_TabContexts.size()); ++slot) {
        const uint32_t base = uint32_t(slot) * TAB_CONTROL_STRIDE;
        const int32_t context = m_TabContexts[size_t(slot)];
        const char* title = GetContextTitle(context);
        const char* icon = GetContextIcon(context);
        // A context without a title gets an empty caption, while one without an icon keeps the
        // picture it had.
        if (GetControl(CONTROL_TAB_TITLE_1 + base) != nullptr) {
            SetButtonText(CONTROL_TAB_TITLE_1 + base, title != nullptr ? title : "");
        }
        if (icon != nullptr && GetControl(CONTROL_BUTTON_IMAGE_1 + base) != nullptr) {
            SetPictureFrame(CONTROL_BUTTON_IMAGE_1 + base, icon, false);
        }
    }
}

uint32_t CKingdomWnd::GetContextKingdomAction(int32_t context)
{
    // The test must come before the table is read: CONTEXT_NONE is 7 and the table ends at index
    // 6. Context 3 gives action 4, and context 2 gives 0.
    if (context < 0 || context >= int32_t(std::size(CONTEXT_ACTIONS))) {
        return 0;
    }
    return CONTEXT_ACTIONS[context];
}

// Null for contexts whose action is 0, such as spells and the dynasty, and for those out of range.
// UpdateTabButtons handles the null.
const char* CKingdomWnd::GetContextTitle(int32_t context) const
{
    const uint32_t action = GetContextKingdomAction(context);
    return action != 0 ? GetKingdomActionTitle(action) : nullptr;
}

const char* CKingdomWnd::GetContextIcon(int32_t context) const
{
    const uint32_t action = GetContextKingdomAction(context);
    return action != 0 ? GetKingdomActionImage(action) : nullptr;
}

// Gives 0 when the container is not found, so callers cannot tell that from a container of no
// width.
int32_t CKingdomWnd::GetContainerWidth()
{
    const MWin* container = FindDescendantByName(CONTAINER_NAME);
    return container != nullptr ? int32_t(container->GetWidth()) : 0;
}

int32_t CKingdomWnd::GetContainerHeight()
{
    const MWin* container = FindDescendantByName(CONTAINER_NAME);
    return container != nullptr ? int32_t(container->GetHeight()) : 0;
}

