// The diplomacy screen's two statistics lists: the size of each realm and
// how it stands with the other players.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/DiplomacyScrollCategoryEntryWnd.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
// Looks the resource type up by name and gives back its icon as a string of its own, so the caller
// can use it after the type has been released. An unknown name gives an empty string, and the row
// is still made.
std::string ResourceIconOf(const char* typeName)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(typeName));
    return type ? type->GetIcon() : std::string();
}

// One statistic; its height, 0 when no row could be made.
int32_t AddStatRow(CCustomListBox* list, const std::string& picture, const char* title,
                   const std::string& value)
{
    auto* row = new (std::nothrow) CDiplomacyScrollItemEntryWnd(list);
    if (row == nullptr) {
        // Zero leaves the caller's running height right, because no row was added to the list.
        return 0;
    }
    row->SetStat(picture.c_str(), title, value.c_str());
    list->AddEntry(row, 0, false);
    return row->GetHeight();
}

// Players the foreign policy lists: in the game, alive, neither party, and
// not one of the world's own sides (the wild creatures, the wildlands, the
// wandering champions).
bool IsForeignPolicyPlayer(const CWorld& world, const CPlayer* candidate, const CPlayer& player,
                           const CPlayer& otherPlayer)
{
    // The living check stands first because the candidate is dereferenced further down. Both
    // parties are recognised by address, so the three pointers must come from the same world.
    if (!IsLivingPlayer(candidate) || candidate == &player || candidate == &otherPlayer) {
        return false;
    }
    const int32_t index = candidate->GetPlayerIndex();
    return index != world.WildCreaturesPlayerIndex && index != world.WildlandsPlayerIndex &&
           candidate->IsChampNPCFaction() == 0;
}
} // namespace

// Rebuilds the list from nothing: four figures of the player's realm, then one row for each other
// player it has a relation with. The heights of the added rows are summed in total, which sizes
// the frame and the list at the end.
void CDiplomacyWnd::BuildStatsList(CPlayer* player, CPlayer* otherPlayer, CCustomListBox* list)
{
    if (player == nullptr || otherPlayer == nullptr || list == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    int32_t total = 0;
    // The cast to long drops any fraction, here and for the other whole-number rows. Income goes
    // through FormatNumber instead.
    total += AddStatRow(list, ResourceIconOf("Population"),
                        GetTableString("EndGameRankSubWnd", "Population", 0, 0),
                        std::to_string(long(player->GetTotalPopulation())));
    total += AddStatRow(list, "Structure_Icon.png", GetTableString("LoreBookWnd", "Cities", 0, 0),
                        std::to_string(long(player->GetNumCities())));
    std::string income;
    FormatNumber(income, player->GetResourcePerTurn("Gold", 0), 1, false);
    total += AddStatRow(list, ResourceIconOf("Gold"), GetString("NetIncome", 0, 0), income);
    total += AddStatRow(list, "Partical_Icon.png", GetTableString("LoreBookWnd", "PowerRating", 0, 0),
                        std::to_string(long(player->GetPowerRating())));

    if (CWorld* world = GetWorld()) {
        // The heading is made when the first listed player turns up, so a realm without foreign
        // relations gets no empty section.
        bool titled = false;
        for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
            const CPlayer* candidate = world->GetPlayer(index);
            if (!IsForeignPolicyPlayer(*world, candidate, *player, *otherPlayer)) {
                continue;
            }
            SmartPtr<CPlayerRelationsType> relation;
            relation.Attach(player->GetRelationWith(index));
            if (!relation) {
                continue;
            }
            if (!titled) {
                // Set before the allocation, so a heading that could not be made is not tried
                // again for the next player, and the rows follow without it.
                titled = true;
                if (auto* title = new (std::nothrow) CDiplomacyScrollCategoryEntryWnd(list)) {
                    title->SetText(GetTableString("RelationsSubWnd", "ForeignPolicy", 0, 0));
                    title->SetTintColor(player->GetDisplayColor(0), true);
                    list->AddEntry(title, 0, false);
                    total += title->GetHeight();
                }
            }
            const std::string line = candidate->GetFactionShortName() + ": " +
                                     GetTableString("General", relation->GetRelationsTextKey().c_str(), 0, 0);
            const char* logo = candidate->GetLogoName();
            // The insert runs only for a missing logo and reports true only the first time an
            // index goes in. The warning is therefore written once per player, although the list
            // may be rebuilt many times.
            if ((logo == nullptr || logo[0] == '\0') && m_CrestlessReported.insert(index).second) {
                // A faction whose data gives it no crest: the row shows none.
                EchoDebugMessage("WARNING: CDiplomacyWnd: player %d (%s) has no crest; its foreign policy row "
                                 "shows none",
                                 int(index), candidate->GetFactionShortName().c_str());
            }
            // The relation is already part of the title, after the faction's name and a colon, so
            // the value stays empty.
            total += AddStatRow(list, logo != nullptr ? logo : "", line.c_str(), std::string());
        }
    }

    // The frame around the list grows with it, by what the rows need beyond
    // the list's own layout height.
    if (MWin* frame = list->GetParent(); frame != nullptr && frame != this && total > 0) {
        // With a design height of 300 for the frame and 200 for the list, rows of 260 give 300 +
        // 260 - 200 = 360. Both are design heights, not the current ones an earlier build may have
        // set.
        const int32_t frameHeight = frame->GetDesignHeight() + total - list->GetDesignHeight();
        // Few rows in a short frame can bring the result to zero or below; the frame then keeps
        // its size.
        if (frameHeight > 0) {
            frame->SetPositionAndSize(frame->GetWidth(), frameHeight, frame->GetX(), frame->GetY(), true);
        }
    }
    if (total > 0) {
        list->SetPositionAndSize(list->GetWidth(), total, list->GetX(), list->GetY(), true);
    }
    // Runs after the resize, so the rows are placed in the list's new size.
    list->LayoutRows();
}
