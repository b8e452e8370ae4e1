// The diplomacy screen's two asset scrolls: what each side can put into an
// offer on the page shown, with what the computer player makes of it.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "game/AI/AIFaction.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerActionNames.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Player/TechManager.h"
#include "game/Screens/DiplomacyScrollCategoryEntryWnd.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <strings.h>
#include <vector>

namespace
{
// The diplomacy ability that lets champions change hands.
constexpr int32_t DIPLOMACY_ABILITY_TRADE_CHAMPIONS = 1;
// The tint of the "AvailableTreaties" header: a muted green.
constexpr uint32_t AVAILABLE_TREATIES_TINT = 0xFF5C7239u;
// The frames around a scroll: the scroll's back is this much taller than
// the list, and the frame around the back this much taller again.
constexpr int32_t SCROLL_BACK_EXTRA = 70;
// The two margins add up. A list 400 high gets a back of 470 and a frame of 484, unless the
// layout's design heights are larger.
constexpr int32_t SCROLL_FRAME_EXTRA = 14;
// A scroll never grows so tall that less than this is left of the screen.
constexpr int32_t SCREEN_HEIGHT_KEPT_FREE = 100;

// Gold and DiplomaticCapital get their own rows at the top of a scroll, so letting them through
// here would list them a second time on the trade page. Materials has no such row, so excluding it
// keeps it off the scrolls altogether. The names are compared without regard to case.
bool IsDiplomacyExcludedResourceType(const CResourceType& type)
{
    const char* name = type.GetType().c_str();
    return strcasecmp(name, "Gold") == 0 || strcasecmp(name, "DiplomaticCapital") == 0 ||
           strcasecmp(name, "Materials") == 0;
}

bool HasDiplomacyAbility(const CPlayer& player, int32_t ability)
{
    const std::vector<int32_t>& abilities = player.GetDiplomacyWndAbilities();
    return std::find(abilities.begin(), abilities.end(), ability) != abilities.end();
}

// A unit that embodies a member of the player's dynasty (its sovereign's
// family) never changes hands as a champion.
bool IsDynastyMemberUnit(const CPlayer& player, const CUnit& unit)
{
    // A player without a dynasty has no family to protect, so none of its units is held back by
    // this test.
    const CDynasty* dynasty = player.GetDynasty();
    if (dynasty == nullptr) {
        return false;
    }
    const int32_t unitId = unit.GetObjectID();
    for (const CDynastyMember* member : dynasty->GetMembers()) {
        // The match is by object id, not by pointer, and empty slots in the member list are passed
        // over.
        if (member != nullptr && member->GetUnitID() == unitId) {
            return true;
        }
    }
    return false;
}

// The relation level the treaty bounds are read at: the human side is
// asked how the computer player stands towards it.
int32_t TreatyRelationLevel(const CPlayer& player, const CPlayer& other)
{
    // With one human and one computer side, both argument orders read the same figure, the
    // computer player's stance towards the human. If both sides are human, the level is the one
    // the other player holds towards this one.
    if (!player.IsAI()) {
        return int32_t(other.GetRelationLevelWith(player.GetPlayerIndex()));
    }
    return int32_t(player.GetRelationLevelWith(other.GetPlayerIndex()));
}

// A caravan of each side finds its way from its own capital to the other's:
// a trade route needs the road both ways.
bool CanCaravansJoinCapitals(CPlayer& player, CPlayer& other)
{
    // Both capitals come back as references that have to be given back with ReleaseCityRef. The
    // answer is therefore kept in a local variable instead of being returned early, and each city
    // is released on its own check, so one missing capital doesn't leave the other one held.
    CCity* own = player.GetCapitalCity();
    CCity* theirs = other.GetCapitalCity();
    bool joined = false;
    if (own != nullptr && theirs != nullptr) {
        // The second search runs only if the first finds a way. A missing capital on either side
        // counts as no route.
        joined = CCaravan::CanPathfindTradeRouteBetweenCities(&player, own, theirs) != 0 &&
                 CCaravan::CanPathfindTradeRouteBetweenCities(&other, theirs, own) != 0;
    }
    if (own != nullptr) {
        ReleaseCityRef(own);
    }
    if (theirs != nullptr) {
        ReleaseCityRef(theirs);
    }
    return joined;
}

// Neither side already holds a treaty of the type's kind, nor of the kind
// its partner signs, with the other.
bool CanTreatyBeSigned(CTreatyType& type, const CPlayer& player, const CPlayer& other)
{
    const int32_t otherIndex = other.GetPlayerIndex();
    // This side is checked against the type's own kind. The other side is checked below against
    // the kind of the matching type, because the two partners of one treaty can hold different
    // types.
    if (player.HasTreatyOfKindWith(otherIndex, type.GetKind())) {
        return false;
    }
    SmartPtr<CTreatyType> matching;
    matching.Attach(type.GetMatchingTreatyType());
    // A type without a matching partner type leaves nothing to check on the other side, so the
    // first test alone decides.
    return !matching || !other.HasTreatyOfKindWith(player.GetPlayerIndex(), matching->GetKind());
}

// The row is created for the scroll but not yet listed in it. The caller fills in the content that
// belongs to the kind and then passes the row to AddEntry. The result is null when memory runs
// out, so each caller tests it before use.
CDiplomacyScrollItemEntryWnd* MakeItemRow(CCustomListBox* scroll, int32_t kind, const CPlayer& owner)
{
    auto* row = new (std::nothrow) CDiplomacyScrollItemEntryWnd(scroll);
    if (row != nullptr) {
        row->SetKind(kind);
        row->SetOwner(owner.GetPlayerIndex());
    }
    return row;
}

// A resource row of the player's stock of that type (found by its "Type").
void AddResourceRowOfType(CCustomListBox* scroll, CPlayer& player, const char* typeName, bool showZero)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(typeName));
    if (!type) {
        return;
    }
    const float amount = player.GetResourceAmountOfType(type.Get());
    // With an amount of 0 the row appears only if showZero is set. A negative amount gives no row
    // in either case.
    if (amount < 0.0f || (!showZero && amount <= 0.0f)) {
        return;
    }
    if (CDiplomacyScrollItemEntryWnd* row =
            MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_RESOURCE, player)) {
        row->SetResource(type.Get(), amount);
        scroll->AddEntry(row, 0, false);
    }
}
} // namespace

// ---- Category rows ----

namespace
{
// Like MakeItemRow, this leaves adding the row to the caller and returns null if the allocation
// fails. A missing header costs only the header, since the callers go on to add the item rows
// below it.
CDiplomacyScrollCategoryEntryWnd* MakeCategoryRow(CCustomListBox* list, const char* title, uint32_t tint)
{
    auto* row = new (std::nothrow) CDiplomacyScrollCategoryEntryWnd(list);
    if (row != nullptr) {
        row->SetText(title);
        row->SetTintColor(tint, true);
    }
    return row;
}
} // namespace

// Rebuilds one side's scroll from nothing, so it can be called again after a change of page or
// stock. Rows appear in the order they are added: the title, the two currencies, then the groups
// that belong to the current mode.
void CDiplomacyWnd::BuildScroll(CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    // The side is chosen by comparing with m_PlayerIndex. Any player with a different index is
    // drawn on the right, and its counterpart is then the local player.
    const bool local = player->GetPlayerIndex() == m_PlayerIndex;
    CCustomListBox* scroll = local ? m_LeftScroll : m_RightScroll;
    const uint32_t crest = local ? CONTROL_CREST_LEFT : CONTROL_CREST_RIGHT;
    CPlayer* other = local ? GetOtherPlayer() : GetLocalPlayer();
    // The crest is set before the scroll is looked at, so it is refreshed even if the list control
    // is missing or the page shows no assets.
    if (GetControl(crest) != nullptr) {
        const char* logo = player->GetFactionLogoName();
        SetMultilayerPictureFrame(crest, 0, logo != nullptr ? logo : "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (scroll == nullptr) {
        return;
    }
    // Clearing comes before the mode test, so that switching to a page without an offer leaves an
    // empty list and not the rows of the previous page.
    scroll->RemoveAllEntries();
    // The scrolls' backs show only on the pages that compose an offer.
    if (m_Mode != MODE_TRADE && m_Mode != MODE_TREATY && m_Mode != MODE_MARRIAGE) {
        scroll->LayoutRows();
        return;
    }
    if (CDiplomacyScrollCategoryEntryWnd* title =
            MakeCategoryRow(scroll, GetString("AssetsTitle", 0, 0), player->GetDisplayColor(1))) {
        scroll->AddEntry(title, 0, false);
    }
    // Diplomatic capital only when there is some to spend; gold always, so
    // that an empty treasury still reads as one.
    AddResourceRowOfType(scroll, *player, "DiplomaticCapital", false);
    AddResourceRowOfType(scroll, *player, "Gold", true);
    // Every group below is worked out relative to a counterpart. Without one, the scroll keeps
    // just its title and currency rows.
    if (other != nullptr) {
        switch (m_Mode) {
        case MODE_TRADE:
            AddResourceRows(scroll, player, other);
            AddKnowledgeAndUnitRows(scroll, player, other);
            AddDeclareWarRows(scroll, player, other);
            break;
        case MODE_TREATY:
            // Treaties are listed on the local side only. On this page the other side's scroll
            // ends after the currency rows.
            if (local) {
                AddTreatyRows(scroll, player, other);
            }
            break;
        case MODE_MARRIAGE:
            AddFamilyRows(scroll, player, other);
            break;
        default:
            break;
        }
    }
    // One layout pass after the last row covers everything added above. An early return placed
    // between the clearing and this line would need its own LayoutRows call, as the mode test has.
    scroll->LayoutRows();
}

void CDiplomacyWnd::AddResourceRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer)
{
    // The group is made from player's stock. otherPlayer serves only to find out which of the two
    // is the local side.
    if (scroll == nullptr || player == nullptr || otherPlayer == nullptr) {
        return;
    }
    // The resources unlocked for diplomacy are the local side's: what it
    // may ask for is what it may give.
    CPlayer* local = player->IsLocalPlayer()        ? player
                     : otherPlayer->IsLocalPlayer() ? otherPlayer
                                                    : GetLocalPlayer();
    // If no local player can be found, the side being listed is judged by its own unlocked
    // resources.
    if (local == nullptr) {
        local = player;
    }
    const std::vector<CResourceType*> unlocked = local->GetDiplomacyTradeResources();
    bool titled = false;
    for (CResourceType* type : unlocked) {
        // Only resources that are both global and stored can be traded as an amount.
        if (type == nullptr || type->IsGlobal() == 0 || type->IsStored() == 0 ||
            IsDiplomacyExcludedResourceType(*type)) {
            continue;
        }
        const float amount = player->GetResourceAmountOfType(type);
        if (amount <= 0.0f) {
            continue;
        }
        // The header waits for the first resource that passes all tests, so an empty group shows
        // no header. The flag is set before the allocation, so a header that could not be created
        // is not tried again in the middle of the group.
        if (!titled) {
            titled = true;
            if (CDiplomacyScrollCategoryEntryWnd* title =
                    MakeCategoryRow(scroll, GetString("ResourcesTitle", 0, 0), player->GetDisplayColor(1))) {
                scroll->AddEntry(title, 0, false);
            }
        }
        if (CDiplomacyScrollItemEntryWnd* row =
                MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_RESOURCE, *player)) {
            row->SetResource(type, amount);
            scroll->AddEntry(row, 0, false);
        }
    }
}

void CDiplomacyWnd::AddKnowledgeAndUnitRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer)
{
    if (scroll == nullptr || player == nullptr || otherPlayer == nullptr) {
        return;
    }
    const uint32_t tint = player->GetDisplayColor(1);
    // Both sides need a tech manager for knowledge to be listed. If either lacks one, only this
    // group is dropped and the champions below are still considered.
    if (CTechManager* techs = player->GetTechManager();
        techs != nullptr && otherPlayer->GetTechManager() != nullptr) {
        bool titled = false;
        for (int32_t index = 0; index < techs->GetTechCategoryCount(); ++index) {
            SmartPtr<CTechCategory> category;
            category.Attach(techs->GetTechCategory(index));
            if (!category) {
                continue;
            }
            // The cast drops any fraction, so a knowledge of 0.9 would count as 0 and get no row,
            // while 12.7 would be offered as 12. Resource rows differ here: they keep their
            // fractions.
            const int32_t amount = int32_t(player->GetKnowledgeForCategory(category.Get()));
            if (amount <= 0) {
                continue;
            }
            if (!titled) {
                titled = true;
                if (CDiplomacyScrollCategoryEntryWnd* title =
                        MakeCategoryRow(scroll, GetString("TechKnowledgeTitle", 0, 0), tint)) {
                    scroll->AddEntry(title, 0, false);
                }
            }
            if (CDiplomacyScrollItemEntryWnd* row =
                    MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_KNOWLEDGE, *player)) {
                row->SetKnowledge(category.Get(), amount);
                scroll->AddEntry(row, 0, false);
            }
        }
    }

    // Champions change hands only where the local side has learnt to trade
    // them; the other side's ability does not open it.
    const bool tradeChampions =
        (player->IsLocalPlayer() && HasDiplomacyAbility(*player, DIPLOMACY_ABILITY_TRADE_CHAMPIONS)) ||
        (otherPlayer->IsLocalPlayer() &&
         HasDiplomacyAbility(*otherPlayer, DIPLOMACY_ABILITY_TRADE_CHAMPIONS));
    // This test comes before the walk over the units, so nothing is created when champions can't
    // be traded.
    if (!tradeChampions) {
        return;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    // The rows are gathered first because the header has to be added ahead of them, and whether
    // one is needed is known only after the walk.
    std::vector<CDiplomacyScrollItemEntryWnd*> rows;
    player->ForEachUnit([&](CUnit* unit) {
        // The order matters: the null test must come first, and the unit class test is what the
        // cast to CNPCChamp further down relies on. The sovereign is excluded by pointer and the
        // rest of the family by id.
        if (unit == nullptr || unit->IsDestroyed() || unit == sovereign.Get() ||
            unit->GetUnitClass() != UNIT_CLASS_NPC_CHAMP || IsDynastyMemberUnit(*player, *unit)) {
            return;
        }
        CDiplomacyScrollItemEntryWnd* row =
            MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_CHAMPION, *player);
        if (row == nullptr) {
            return;
        }
        row->SetUnit(unit);
        // A computer player parts with a champion only at a premium.
        float value = float(static_cast<CNPCChamp*>(unit)->GetRecruitCostFor(otherPlayer, 0));
        // A recruit cost of 120 becomes a value of 1200 when the computer player owns the
        // champion, and stays 120 when a human does. The cost itself is worked out for the side
        // that would receive the champion.
        if (player->IsAI()) {
            value *= 10.0f;
        }
        row->SetValue(value);
        rows.push_back(row);
    });
    if (rows.empty()) {
        return;
    }
    if (CDiplomacyScrollCategoryEntryWnd* title =
            MakeCategoryRow(scroll, GetString("UnitsTitle", 0, 0), tint)) {
        scroll->AddEntry(title, 0, false);
    }
    for (CDiplomacyScrollItemEntryWnd* row : rows) {
        scroll->AddEntry(row, 0, false);
    }
}

void CDiplomacyWnd::AddDeclareWarRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer)
{
    // Lists the players that player could be asked to declare war on. The world is needed to
    // enumerate them, so without one the group is left out.
    CWorld* world = GetWorld();
    if (scroll == nullptr || player == nullptr || otherPlayer == nullptr || world == nullptr) {
        return;
    }
    const CPlayer* local = player->IsLocalPlayer()        ? player
                           : otherPlayer->IsLocalPlayer() ? otherPlayer
                                                          : GetLocalPlayer();
    // The local side matters here for one test only: a target must be someone it has a relation
    // with. This applies to both scrolls, so the computer player's list doesn't name factions the
    // local player has no relation with.
    if (local == nullptr) {
        local = player;
    }
    // Each pointer stays null for a human side, and also for a computer player that is not a
    // CAIFaction. The code below uses them to decide who sets the value.
    const auto* playerAI = player->IsAI() ? dynamic_cast<const CAIFaction*>(player) : nullptr;
    const auto* otherAI = otherPlayer->IsAI() ? dynamic_cast<const CAIFaction*>(otherPlayer) : nullptr;
    bool titled = false;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* target = world->GetPlayer(index);
        // The loop index doubles as the player index in the war, pact and relation tests. Only
        // player's own wars and pacts rule out a target, so a faction that otherPlayer is already
        // fighting can still be listed.
        if (!IsLivingPlayer(target) || target->IsMajorFaction() == 0 || target == player ||
            target == otherPlayer || player->IsAtWarWith(index) || player->IsBoundNotToAttack(index) ||
            local->HasRelationWith(index) == 0) {
            continue;
        }
        CDiplomacyScrollItemEntryWnd* row =
            MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_WAR_TARGET, *player);
        if (row == nullptr) {
            continue;
        }
        row->SetPlayer(target);
        // What the computer side asks for going to war, or offers for the
        // war the human side would wage.
        if (playerAI != nullptr) {
            // If both sides are computer players, the one that would go to war sets the value. If
            // neither pointer is set, the row gets no value from here.
            row->SetValue(playerAI->ValueDeclaringWarOn(target, otherPlayer));
        } else if (otherAI != nullptr) {
            row->SetValue(otherAI->ValueOtherDeclaringWarOn(target, player));
        }
        // The row already exists at this point, so the header is added only when at least one
        // target will follow it.
        if (!titled) {
            titled = true;
            if (CDiplomacyScrollCategoryEntryWnd* title =
                    MakeCategoryRow(scroll, "Declare War On...", player->GetDisplayColor(1))) {
                scroll->AddEntry(title, 0, false);
            }
        }
        scroll->AddEntry(row, 0, false);
    }
}

void CDiplomacyWnd::AddTreatyRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer)
{
    if (scroll == nullptr || player == nullptr || otherPlayer == nullptr) {
        return;
    }
    // The level depends only on the two players, so it is read once and used for each treaty type.
    const int32_t level = TreatyRelationLevel(*player, *otherPlayer);
    const int32_t otherIndex = otherPlayer->GetPlayerIndex();
    // Rows are sorted into three groups in a single pass and added afterwards. That way the
    // available treaties stand above the existing ones, whatever order the types come in.
    std::vector<CDiplomacyScrollItemEntryWnd*> available;
    std::vector<CDiplomacyScrollItemEntryWnd*> existing;
    std::vector<CDiplomacyScrollItemEntryWnd*> unavailable;
    // The caravan test walks the map; one answer serves every route type.
    int32_t caravansJoin = -1;
    for (int32_t index = 0; index < GetTreatyTypeCount(); ++index) {
        SmartPtr<CTreatyType> type;
        type.Attach(GetTreatyTypeByIndex(index));
        if (!type) {
            continue;
        }
        // The row is made before the type is judged, because its result is recorded on the row.
        // From here each path has to put the row into one of the three lists, or it would be lost.
        auto* row = new (std::nothrow) CDiplomacyScrollItemEntryWnd(scroll);
        if (row == nullptr) {
            continue;
        }
        row->SetEntryId(index);
        row->SetOwner(player->GetPlayerIndex());
        row->SetTreatyType(type.Get());
        SmartPtr<CTreatyType> copy;
        // The players are bound on the type that the row hands back, so SetTreatyType has to come
        // first.
        copy.Attach(row->GetTreatyType());
        if (copy) {
            copy->BindPlayers(player, otherPlayer);
        }
        // Active treaties are picked out before the other tests, so one already in force stays
        // listed even if the relation level or the prerequisites would no longer allow it. It gets
        // no value.
        if (player->HasActiveTreaty(otherIndex, type->GetInternalName())) {
            row->SetExisting(1);
            existing.push_back(row);
            continue;
        }
        // It is enough that one of the two sides meets the prerequisites, but the relation level
        // and the check for treaties already held must both pass.
        bool open = type->IsRelationLevelAllowed(level) &&
                    (type->ArePrerequisitesMet(player) || type->ArePrerequisitesMet(otherPlayer)) &&
                    CanTreatyBeSigned(*type, *player, *otherPlayer);
        // The route search runs only for a trade route treaty that has passed everything else. The
        // counter is -1 until the first search, then 0 or 1, so later route types reuse the
        // answer.
        if (open && type->IsTradeRouteTreaty()) {
            if (caravansJoin < 0) {
                caravansJoin = CanCaravansJoinCapitals(*player, *otherPlayer) ? 1 : 0;
            }
            open = caravansJoin == 1;
        }
        if (!open) {
            row->SetAvailable(0);
            unavailable.push_back(row);
            continue;
        }
        SmartPtr<CTreatyType> matching;
        matching.Attach(type->GetMatchingTreatyType());
        // The value is the difference between what each side sees in its own half of the treaty.
        // If this side rates its type at 50 and the other rates the matching one at 30, the row
        // shows 20. With no matching type, the full 50 stands.
        const float mine = player->GetTreatyPerceivedValue(type.Get(), otherPlayer);
        const float theirs = matching ? otherPlayer->GetTreatyPerceivedValue(matching.Get(), player) : 0.0f;
        row->SetValue(mine - theirs);
        available.push_back(row);
    }
    // These rows were never added to the scroll, so they have to be deleted here. The rows in the
    // other two lists go to the scroll and must not be deleted.
    for (CDiplomacyScrollItemEntryWnd* row : unavailable) {
        delete row;
    }
    if (!available.empty()) {
        if (CDiplomacyScrollCategoryEntryWnd* title =
                MakeCategoryRow(scroll, GetString("AvailableTreaties", 0, 0), AVAILABLE_TREATIES_TINT)) {
            scroll->AddEntry(title, 0, false);
        }
        for (CDiplomacyScrollItemEntryWnd* row : available) {
            scroll->AddEntry(row, 0, false);
        }
    }
    // Unlike the available group, this header takes the other player's colour.
    if (!existing.empty()) {
        if (CDiplomacyScrollCategoryEntryWnd* title = MakeCategoryRow(
                scroll, GetString("ExistingTreaties", 0, 0), otherPlayer->GetDisplayColor(1))) {
            scroll->AddEntry(title, 0, false);
        }
        for (CDiplomacyScrollItemEntryWnd* row : existing) {
            scroll->AddEntry(row, 0, false);
        }
    }
}

void CDiplomacyWnd::AddFamilyRows(CCustomListBox* scroll, CPlayer* player, CPlayer* otherPlayer)
{
    CWorld* world = GetWorld();
    if (scroll == nullptr || player == nullptr || otherPlayer == nullptr || world == nullptr ||
        player->GetDynasty() == nullptr) {
        return;
    }
    std::vector<CDynastyMember*> members;
    // The candidates arrive with a reference held on each, which the loop below gives back.
    // Returning between this call and the end of that loop would leak them.
    player->GetDynasty()->CollectMarriageCandidates(*world, members);
    if (!members.empty()) {
        if (CDiplomacyScrollCategoryEntryWnd* title =
                MakeCategoryRow(scroll, GetString("FamilyTitle", 0, 0), player->GetDisplayColor(1))) {
            scroll->AddEntry(title, 0, false);
        }
    }
    for (CDynastyMember* member : members) {
        if (CDiplomacyScrollItemEntryWnd* row =
                MakeItemRow(scroll, CDiplomacyScrollItemEntryWnd::KIND_FAMILY_MEMBER, *player)) {
            row->SetFamilyMember(member);
            scroll->AddEntry(row, 0, false);
        }
        // The release stands outside the test for the row, so it also happens when no row could be
        // created. It comes after SetFamilyMember, while the member is still held.
        member->Release();
    }
}

void CDiplomacyWnd::FitScrollHeight(CCustomListBox* scroll)
{
    if (scroll == nullptr || scroll->IsHidden(false)) {
        return;
    }
    // The list sits inside its back and the back inside the frame. All three have to exist, since
    // the new size is set on the frame and passed down from there.
    MWin* back = scroll->GetParent();
    MWin* frame = back != nullptr ? back->GetParent() : nullptr;
    if (back == nullptr || frame == nullptr || back->IsHidden(false)) {
        return;
    }
    int32_t screenHeight = 0;
    if (CDrawManager* drawManager = GetDrawManager()) {
        int32_t screenWidth = 0;
        drawManager->GetScreenSize(screenWidth, screenHeight);
    }
    // Without a usable screen height, the window's own height stands in, so that the limit below
    // doesn't turn negative.
    if (screenHeight <= 0) {
        screenHeight = GetHeight();
    }
    // The design sizes are the layout's: a scroll never shrinks below them.
    int32_t height = scroll->GetRowsHeight();
    // Rows as tall as the window or taller give up the list's top offset twice. In a window 900
    // high with an offset of 10, rows of 950 ask for 930, while rows of 850 ask for the full 850.
    if (height >= GetHeight()) {
        height -= 2 * scroll->GetStartOffsetY();
    }
    height = std::max<int32_t>(height, scroll->GetDesignHeight());
    // The screen limit is applied last, so it wins over the design height. On a screen 768 high
    // the limit is 668: rows of 900 are cut to 668, while rows of 200 with a design height of 300
    // give 300.
    height = std::min<int32_t>(height, screenHeight - SCREEN_HEIGHT_KEPT_FREE);
    // Nothing is moved when the list already has the wanted height, which spares a layout pass
    // when the row count changes without effect.
    if (height == scroll->GetHeight()) {
        return;
    }
    const int32_t backHeight = std::max<int32_t>(height + SCROLL_BACK_EXTRA, back->GetDesignHeight());
    // The back can already be at its target although the list is not, for example when its design
    // height exceeds the list plus the margin. The frame is then left alone too.
    if (backHeight == back->GetHeight()) {
        return;
    }
    const int32_t frameHeight = std::max<int32_t>(backHeight + SCROLL_FRAME_EXTRA, frame->GetDesignHeight());
    // Only the height changes; width and position are passed back as they are. The layout pass
    // belongs inside this test, because it is the new frame size that the back and the list adapt
    // to.
    if (frameHeight != frame->GetHeight() && frameHeight > 0) {
        frame->SetPositionAndSize(frame->GetWidth(), frameHeight, frame->GetX(), frame->GetY(), true);
        // The back and the list follow the frame by the layout's own rules.
        ApplyLayoutPositions(frame);
    }
}
