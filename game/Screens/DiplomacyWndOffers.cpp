// The diplomacy screen's offer composition: assets from the scrolls into
// the two offers (amounts through the amount popup), out again from the
// trade and treaty lists, the computer player's valuation and verdict, and
// the accepted deal posted as one request the host checks and applies.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/ControlText.h"
#include "engine/GUI/CustomListBox.h"
#include "game/AI/AIFaction.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TreatyType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/TradeOffer.h"
#include "game/Screens/BuyPopupWndMessageData_Diplomacy.h"
#include "game/Screens/DiplomacyScrollItemEntryWnd.h"
#include "game/Screens/DiplomacyTradeListEntry.h"
#include "game/Shell/BuyPopupOpeners.h"
#include "game/World/World.h"

#include <cmath>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{
// The opaque red of a balance below 0.
constexpr uint32_t OFFER_NEGATIVE_COLOUR = 0xFFFF0000u;

// A computer player's enemies this many times as strong make a demand of
// surrender come too early.
constexpr uint32_t SURRENDER_ENEMY_POWER_FACTOR = 2;

std::string FormatWorth(float worth)
{
    // A worth that rounds to nothing reads 0, never "-0".
    double shown = std::nearbyint(double(worth));
    // Negative zero compares equal to 0.0, so this assignment looks idle but replaces -0.0 by
    // plain zero. A worth of -0.4 rounds to -0.0 and would print with its sign otherwise.
    if (shown == 0.0) {
        shown = 0.0;
    }
    char text[32];
    FormatIntoBuffer(SControlTextBuffer{text, int32_t(sizeof(text))}, "%.0f", shown);
    return text;
}

void RelayoutList(CCustomListBox* list)
{
    if (list != nullptr) {
        list->LayoutRows();
    }
}

// The first row of class TRow that passes the test, or null. Rows of another class are skipped,
// and a null list counts as an empty one, so the Find methods below need no check of their own.
template <class TRow, class TTest>
TRow* FindRowOf(CCustomListBox* list, TTest matches)
{
    if (list == nullptr) {
        return nullptr;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<TRow*>(list->GetEntry(index));
        if (row != nullptr && matches(*row)) {
            return row;
        }
    }
    return nullptr;
}

// The offer list's row of an asset shown at its new amount: the row found
// (null for none) filled again, taken out at 0, or made for a first one.
template <class TFill>
void ShowOfferedAmount(CCustomListBox* list, CDiplomacyTradeListEntry* entry, int32_t amount, TFill fill)
{
    // A found entry came out of this same list, so list cannot be null in this branch. The other
    // branch has to test it, because a page without offer lists passes null for both.
    if (entry != nullptr) {
        if (amount != 0) {
            fill(*entry);
        } else {
            list->RemoveEntry(entry);
        }
    } else if (list != nullptr && amount != 0) {
        if (auto* made = new (std::nothrow) CDiplomacyTradeListEntry(list)) {
            fill(*made);
            list->AddEntry(made, 0, false);
        }
    }
    // One layout at the end serves all three outcomes: a row refilled, removed or added.
    RelayoutList(list);
}

// Every item row of the scroll, in order.
template <class TVisit>
void ForEachScrollItem(CCustomListBox* scroll, TVisit visit)
{
    if (scroll == nullptr) {
        return;
    }
    for (uint32_t index = 0; index < scroll->GetEntryCount(); ++index) {
        if (auto* row = dynamic_cast<CDiplomacyScrollItemEntryWnd*>(scroll->GetEntry(index))) {
            visit(*row);
        }
    }
}
} // namespace

// Moves a clicked asset towards the deal. The left scroll holds the local player's goods and feeds
// the offer given; the right one holds the partner's and feeds the offer received. Champions and
// war targets have no amount and go in at once. Resources and knowledge only open the amount popup
// here, and the offer changes when an amount reaches ChangeOfferedResource or
// ChangeOfferedKnowledge.
void CDiplomacyWnd::SelectScrollItem(CDiplomacyScrollItemEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    const bool left = row->GetOwnerList() == m_LeftScroll;
    CTradeOffer* offer = left ? GetOfferGiven() : GetOfferReceived();
    CPlayer* sidePlayer = left ? GetLocalPlayer() : GetOtherPlayer();
    const platform::RECT anchor = row->GetLayoutRect();
    const int32_t placeRight = left ? 1 : 0;

    if (m_Mode == MODE_TRADE) {
        SetControlTextTo(CONTROL_OFFER_TITLE, GetString("TradeOfferTitle", 0, 0));
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("DefaultTradeResponse", 0, 0));
        CCustomListBox* target = left ? m_LeftTradeList : m_RightTradeList;
        if (target != nullptr && offer != nullptr) {
            switch (row->GetKind()) {
            case CDiplomacyScrollItemEntryWnd::KIND_RESOURCE: {
                // Attach takes over the reference the getter hands out, and the SmartPtr gives it
                // back at the end of the case.
                SmartPtr<CResourceType> resource;
                resource.Attach(row->GetResource());
                OpenResourceAmountPopup(resource.Get(), row->GetResourceAmount(), 0.0f, sidePlayer, 1, anchor,
                                        placeRight);
                break;
            }
            case CDiplomacyScrollItemEntryWnd::KIND_CHAMPION: {
                SmartPtr<CUnit> unit;
                unit.Attach(row->GetUnit());
                // The row is made only after the offer has taken the unit, so a refused unit
                // leaves no row that the offer knows nothing about.
                if (unit && offer->AddUnit(row->GetUnitId()) != 0) {
                    if (auto* entry = new (std::nothrow) CDiplomacyTradeListEntry(target)) {
                        entry->SetUnit(unit.Get());
                        target->AddEntry(entry, 0, false);
                    }
                }
                break;
            }
            case CDiplomacyScrollItemEntryWnd::KIND_KNOWLEDGE: {
                SmartPtr<CTechCategory> category;
                category.Attach(row->GetKnowledge());
                OpenKnowledgeAmountPopup(category.Get(), float(row->GetKnowledgeAmount()), 0.0f, sidePlayer, 1,
                                         anchor, placeRight);
                break;
            }
            case CDiplomacyScrollItemEntryWnd::KIND_WAR_TARGET: {
                const CWorld* world = GetWorld();
                const CPlayer* victim = world != nullptr ? world->GetPlayer(row->GetWarTarget()) : nullptr;
                // The target has to be a player who still exists, because the new row is filled
                // from the player object and not from its index.
                if (victim != nullptr && offer->AddWarTarget(row->GetWarTarget()) != 0) {
                    if (auto* entry = new (std::nothrow) CDiplomacyTradeListEntry(target)) {
                        entry->SetWarTarget(victim);
                        target->AddEntry(entry, 0, false);
                    }
                }
                break;
            }
            default:
                break;
            }
        }
        RelayoutList(target);
    } else if (m_Mode == MODE_TREATY) {
        // On this page a resource row opens the popup as in a trade, and a row of any other kind
        // is read as a treaty.
        SetControlShown(CONTROL_TREATY_CONTAINER, true);
        if (row->GetKind() == CDiplomacyScrollItemEntryWnd::KIND_RESOURCE) {
            SmartPtr<CResourceType> resource;
            resource.Attach(row->GetResource());
            OpenResourceAmountPopup(resource.Get(), row->GetResourceAmount(), 0.0f, sidePlayer, 1, anchor,
                                    placeRight);
        } else {
            SmartPtr<CTreatyType> type;
            type.Attach(row->GetTreatyType());
            // A treaty already in force or not on offer is ignored on click, even though its row
            // is in the scroll.
            if (type && row->IsExisting() == 0 && row->IsAvailable() != 0) {
                ChooseTreaty(*row, *type.Get());
            }
        }
    }
    // Runs for each click on a row, also when nothing was added, so the balance and the accept row
    // match the offers as they now stand.
    UpdateOfferValues();
}

// Puts the chosen treaty into the deal and shows its title and text. SelectScrollItem calls
// UpdateOfferValues right after this, which is where a computer partner's verdict can enable the
// accept row again.
void CDiplomacyWnd::ChooseTreaty(CDiplomacyScrollItemEntryWnd& row, CTreatyType& type)
{
    if (CCustomListBoxEntry* accept = FindDialogueRow(DIALOGUE_ACCEPT)) {
        accept->SetDisabled(true, true);
    }
    if (type.GetAllowsAdditionalTrading() == 0) {
        // The treaty is the whole deal: whatever was in the offers goes.
        ResetOffers();
        // Has to follow ResetOffers, which ends in EnableScrollRows and would switch these rows on
        // again.
        SetResourceRowsDisabled(1);
    } else {
        // A treaty that allows trading beside it keeps the goods already offered and opens the
        // resource rows, which an earlier exclusive treaty may have disabled.
        SetResourceRowsDisabled(0);
    }
    // ResetOffers hides this button and empties the treaty texts on the treaty page, so everything
    // shown is set after it.
    SetControlShown(CONTROL_TREATY_BUTTON, true);
    SetControlTextTo(CONTROL_OFFER_TITLE, GetString("TreatyOfferTitle", 0, 0));
    SetControlTextTo(CONTROL_TREATY_BUTTON_TITLE, type.GetDisplayName().c_str());
    SetControlTextTo(CONTROL_TREATY_TEXT, DescribeTreaty(type).c_str());
    SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("DefaultTreatyResponse", 0, 0));
    if (CTradeOffer* offer = GetOfferGiven()) {
        // The treaty is stored last because ResetOffers clears both offers. It goes into the given
        // offer alone, whichever scroll it came from, and UpdateOfferValues looks for it there.
        offer->SetTreaty(&type, row.GetValue());
    }
}

// Fills the treaty's value text with both factions' names and amounts. Where that text, a player,
// the matching treaty or one of the values is lacking, the plain description is returned, so no
// text with unfilled tokens reaches the screen.
std::string CDiplomacyWnd::DescribeTreaty(CTreatyType& type) const
{
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    const std::string& description = type.GetTreatyValueDescription();
    if (description.empty() || player == nullptr || other == nullptr) {
        return type.GetDescription();
    }
    std::string firstValue;
    std::string secondValue;
    SmartPtr<CTreatyType> matching;
    matching.Attach(type.GetMatchingTreatyType());
    // The operands run left to right, so the matching treaty is tested before it is used. Its
    // value is worked out with the players swapped, since it describes the same pact from the
    // partner's side.
    if (!FormatTreatyValueText(firstValue, &type, player, other) || !matching ||
        !FormatTreatyValueText(secondValue, matching.Get(), other, player)) {
        return type.GetDescription();
    }
    std::string text = description;
    const std::map<std::string, std::string> tokens = {
        {"[Player_1]", player->GetFactionShortName()},
        {"[Player_2]", other->GetFactionShortName()},
        {"[TreatyValue1WithUnits]", firstValue},
        {"[TreatyValue2WithUnits]", secondValue},
    };
    ReplaceTokens(text, tokens);
    return text;
}

// Takes a clicked row out of the offer it belongs to. The row's list tells the side; a row from
// neither side finds no offer, and then only the values are worked out again.
void CDiplomacyWnd::RemoveTradeEntry(CDiplomacyTradeListEntry* entry)
{
    if (entry == nullptr) {
        return;
    }
    CCustomListBox* list = entry->GetOwnerList();
    const bool left = list != nullptr && (list == m_LeftTradeList || list == m_LeftTreatyList);
    const bool right = list != nullptr && (list == m_RightTradeList || list == m_RightTreatyList);
    CTradeOffer* offer = left ? GetOfferGiven() : right ? GetOfferReceived() : nullptr;
    if (m_Mode == MODE_TRADE) {
        SetControlTextTo(CONTROL_OFFER_TITLE, GetString("TradeOfferTitle", 0, 0));
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("DefaultTradeResponse", 0, 0));
    }
    if ((m_Mode == MODE_TRADE || m_Mode == MODE_TREATY) && offer != nullptr) {
        SetResourceRowsDisabled(0);
        CWorld* world = GetWorld();
        // The giver is read from the offer itself. The amount methods below use this player both
        // to pick the side and to work out what remains in the scroll.
        CPlayer* giver = world != nullptr ? world->GetPlayer(offer->GetGiver()) : nullptr;
        SmartPtr<CResourceType> resource;
        // Resource and category are held by reference before anything is removed. Bringing an
        // amount to 0 takes the entry out of its list, so from then on the entry is no longer to
        // be used.
        resource.Attach(entry->GetResource());
        SmartPtr<CTechCategory> category;
        category.Attach(entry->GetKnowledge());
        // An id of 0 or more marks a champion row and a war target of 0 or more a war row. The
        // offer is changed before the row is removed, because the id is read from the row.
        if (entry->GetUnitId() >= 0) {
            offer->RemoveUnit(entry->GetUnitId());
            list->RemoveEntry(entry);
        } else if (entry->GetWarTarget() >= 0) {
            offer->RemoveWarTarget(entry->GetWarTarget());
            list->RemoveEntry(entry);
        } else if (resource) {
            // Gives the whole amount back: the entry goes and the scroll row
            // shows the full amount again.
            ChangeOfferedResource(resource.Get(), -offer->GetResourceAmount(resource.Get()), giver);
        } else if (category) {
            // Knowledge goes back the same way: with 40 offered the change is -40, the new amount
            // is 0, and ShowOfferedAmount removes the row.
            ChangeOfferedKnowledge(category.Get(), -offer->GetTechKnowledgeAmount(category.Get()), giver);
        }
        // The lists are laid out again for the champion and war rows, whose branches only remove
        // the entry.
        RelayoutList(list);
    }
    UpdateOfferValues();
}

void CDiplomacyWnd::OpenResourceAmountPopup(CResourceType* resource, float available, float initial, CPlayer* player,
                                            int32_t add, const platform::RECT& anchor, int32_t placeRight)
{
    // The available amount is cut to a whole number before the test, so 0.9 left counts as nothing
    // and no popup opens, while 1.2 opens one.
    if (resource == nullptr || player == nullptr || int32_t(available) <= 0) {
        return;
    }
    OpenBuyPopup(new CBuyPopupWndMessageData_DiplomacyResourceTrading(resource, available, initial,
                                                                      player->GetPlayerIndex(), add, &anchor,
                                                                      placeRight));
}

void CDiplomacyWnd::OpenKnowledgeAmountPopup(CTechCategory* category, float available, float initial,
                                             CPlayer* player, int32_t add, const platform::RECT& anchor,
                                             int32_t placeRight)
{
    // The same bounds as for resources: no popup without a category, a player or at least one
    // whole point to give.
    if (category == nullptr || player == nullptr || int32_t(available) <= 0) {
        return;
    }
    OpenBuyPopup(new CBuyPopupWndMessageData_DiplomacyKnowledgeTrading(category, available, initial,
                                                                       player->GetPlayerIndex(), add, &anchor,
                                                                       placeRight));
}

// The list that shows one side's offer on the current page. Pages other than trade and treaty have
// none, and the null is accepted by the row search and by ShowOfferedAmount.
CCustomListBox* CDiplomacyWnd::GetOfferTargetList(bool left) const
{
    if (m_Mode == MODE_TRADE) {
        return left ? m_LeftTradeList : m_RightTradeList;
    }
    if (m_Mode == MODE_TREATY) {
        return left ? m_LeftTreatyList : m_RightTreatyList;
    }
    return nullptr;
}

// Changes one side's offered amount by a difference, not to a total, and brings offer, offer list
// and scroll into line. With 1000 in stock, 100 offered and a change of 50, the offer holds 150,
// the list row shows 150 and the scroll row 850.
void CDiplomacyWnd::ChangeOfferedResource(CResourceType* resource, int32_t change, CPlayer* player)
{
    if (resource == nullptr || player == nullptr) {
        return;
    }
    // The side follows from whose goods they are: the local player's go into the given offer,
    // anyone else's into the received one.
    const bool left = player->GetPlayerIndex() == m_PlayerIndex;
    CTradeOffer* offer = left ? GetOfferGiven() : GetOfferReceived();
    if (offer == nullptr) {
        return;
    }
    const int32_t held = offer->GetResourceAmount(resource);
    // Never below nothing, whatever the caller's arithmetic.
    const int32_t newAmount = held + change < 0 ? 0 : held + change;
    // The offer gets the difference that is left after the clamp, not the change as asked. With
    // 300 held and a change of -500 the new amount is 0 and -300 is added; passing -500 on would
    // leave the offer at -200.
    offer->AddResource(resource, newAmount - held);

    CCustomListBox* list = GetOfferTargetList(left);
    ShowOfferedAmount(list, FindTradeEntryForResource(list, resource), newAmount,
                      [&](CDiplomacyTradeListEntry& row) { row.SetResource(resource, float(newAmount)); });

    CCustomListBox* scroll = left ? m_LeftScroll : m_RightScroll;
    if (CDiplomacyScrollItemEntryWnd* row = FindScrollRowForResource(scroll, resource)) {
        // What remains is worked out afresh from the player's stock, not from the number in the
        // row, so repeated changes do not add up errors.
        row->SetResource(resource, player->GetResourceAmountOfType(resource) - float(newAmount));
    }
    UpdateOfferValues();
}

// The counterpart of ChangeOfferedResource for knowledge, with the same clamp and the same order:
// offer, offer list, scroll, values.
void CDiplomacyWnd::ChangeOfferedKnowledge(CTechCategory* category, int32_t change, CPlayer* player)
{
    if (category == nullptr || player == nullptr) {
        return;
    }
    const bool left = player->GetPlayerIndex() == m_PlayerIndex;
    CTradeOffer* offer = left ? GetOfferGiven() : GetOfferReceived();
    if (offer == nullptr) {
        return;
    }
    const int32_t held = offer->GetTechKnowledgeAmount(category);
    const int32_t newAmount = held + change < 0 ? 0 : held + change;
    offer->AddTechKnowledge(category, newAmount - held);

    CCustomListBox* list = GetOfferTargetList(left);
    ShowOfferedAmount(list, FindTradeEntryForKnowledge(list, category), newAmount,
                      [&](CDiplomacyTradeListEntry& row) { row.SetKnowledge(category, newAmount); });

    CCustomListBox* scroll = left ? m_LeftScroll : m_RightScroll;
    if (CDiplomacyScrollItemEntryWnd* row = FindScrollRowForKnowledge(scroll, category)) {
        // The stock is turned into a whole number before the subtraction, as knowledge is offered
        // in whole points: 75 held and 30 offered leave 45 in the scroll.
        row->SetKnowledge(category, int32_t(player->GetKnowledgeForCategory(category)) - newAmount);
    }
    UpdateOfferValues();
}

// Shows what the deal is worth, sets the accept row by the computer player's verdict and picks its
// spoken answer. It is called after each change to the offers and reads them anew, so it keeps no
// state of its own.
void CDiplomacyWnd::UpdateOfferValues()
{
    if (m_Mode == MODE_GREETING || m_Mode == MODE_MARRIAGE_INTRODUCTION || m_Mode == MODE_MARRIAGE) {
        // The greeting and marriage pages show no worth. Their numbers and titles are blanked, and
        // the accept row is left as it is.
        for (uint32_t value : {CONTROL_GIVEN_VALUE, CONTROL_RECEIVED_VALUE, CONTROL_TREATY_VALUE}) {
            SetControlTextTo(value, "");
        }
        for (uint32_t title : {CONTROL_GIVEN_VALUE_TITLE, CONTROL_RECEIVED_VALUE_TITLE, CONTROL_TREATY_VALUE_TITLE}) {
            SetControlShown(title, false);
        }
        return;
    }
    CPlayer* other = GetOtherPlayer();
    // The cast of a null pointer gives null, so a missing partner is caught by the check on
    // computer. Past that check other is valid too, which the power comparison below relies on.
    const CAIFaction* computer = dynamic_cast<const CAIFaction*>(other);
    const CTradeOffer* given = GetOfferGiven();
    const CTradeOffer* received = GetOfferReceived();
    // A human on the other side speaks for itself: nothing to show.
    if (computer == nullptr || given == nullptr || received == nullptr) {
        return;
    }
    const float givenWorth = given->GetWorth();
    const float receivedWorth = received->GetWorth();
    if (m_Mode == MODE_TREATY) {
        // An exclusive treaty leaves nothing to weigh against it, so its balance is hidden rather
        // than shown as a number.
        if (given->HasExclusiveTreaty()) {
            SetControlShown(CONTROL_TREATY_VALUE_TITLE, false);
            SetControlTextTo(CONTROL_TREATY_VALUE, "");
        } else {
            SetControlShown(CONTROL_TREATY_VALUE_TITLE, true);
            // The balance is seen from the partner's side: 500 given against 800 received makes
            // -300, shown in red, and means the player asks for more than he offers.
            const float balance = givenWorth - receivedWorth;
            SetControlTextTo(CONTROL_TREATY_VALUE, FormatWorth(balance).c_str());
            // The colour is set only when the control exists.
            if (GetControl(CONTROL_TREATY_VALUE) != nullptr) {
                SetControlTextColor(CONTROL_TREATY_VALUE, balance < 0.0f ? OFFER_NEGATIVE_COLOUR : m_ValueTextColor);
            }
        }
    } else {
        // Every mode not dealt with above ends up here, with the two worths shown side by side
        // instead of one balance.
        SetControlShown(CONTROL_GIVEN_VALUE_TITLE, true);
        SetControlShown(CONTROL_RECEIVED_VALUE_TITLE, true);
        SetControlTextTo(CONTROL_GIVEN_VALUE, FormatWorth(givenWorth).c_str());
        SetControlTextTo(CONTROL_RECEIVED_VALUE, FormatWorth(receivedWorth).c_str());
    }

    CCustomListBoxEntry* accept = FindDialogueRow(DIALOGUE_ACCEPT);
    if (accept == nullptr) {
        return;
    }
    // The question is put in the negative, so 0 means the partner agrees. SetDisabled then takes
    // the opposite of that.
    const bool accepted = computer->IsTradeOfferUnacceptable(given, received) == 0;
    accept->SetDisabled(!accepted, !accepted);
    // With nothing on either side there is no deal to comment on, so the line already on the page
    // stays. The accept row has been set by now.
    if (given->IsEmpty() && received->IsEmpty()) {
        return;
    }
    const char* talk = nullptr;
    if (accepted) {
        // The tests look at the given offer only, since ChooseTreaty stores the treaty there.
        // Accepted deals have their own lines for tribute and surrender, and the rest share the
        // general one.
        if (given->HasTreatyOfKind(CTreatyType::KIND_GIVE_TRIBUTE)) {
            talk = "Talk_Potential_Trade_Accepted_Receive_Tribute";
        } else if (given->HasTreatyOfKind(CTreatyType::KIND_DEMAND_SURRENDER)) {
            talk = "TALK_POTENTIAL_TRADE_ACCEPTED_I_WILL_SURRENDER";
        } else {
            talk = "Talk_Potential_Trade_Accepted";
        }
    } else if (given->HasTreatyOfKind(CTreatyType::KIND_RECEIVE_TRIBUTE)) {
        talk = "Talk_Potential_Trade_Rejected_Demand_Tribute";
    } else if (given->HasTreatyOfKind(CTreatyType::KIND_GIVE_TRIBUTE)) {
        talk = "Talk_Potential_Trade_Rejected_Receive_Tribute";
    } else if (given->HasTreatyOfKind(CTreatyType::KIND_DEMAND_SURRENDER)) {
        // Its enemies overwhelm it: asking now is too early.
        const uint32_t enemies = other->GetEnemyMilitaryPower();
        const uint32_t own = other->GetMilitaryPower(1);
        // The product is formed in 64 bits, because twice a power above about 2.1 billion would
        // wrap in 32. The factor of 2 must be exceeded: with 100 of its own, 201 among its enemies
        // gives the "too early" line and 200 the plain refusal.
        talk = uint64_t(enemies) > uint64_t(SURRENDER_ENEMY_POWER_FACTOR) * own
                   ? "Talk_Potential_Trade_Rejected_Demand_Surrender_TooEarly"
                   : "Talk_Potential_Trade_Rejected_Demand_Surrender";
    } else if (given->HasTreatyOfKind(CTreatyType::KIND_OFFER_SURRENDER)) {
        talk = "Talk_Potential_Trade_Rejected_Offer_Surrender";
    } else {
        talk = "Talk_Potential_Trade_Rejected";
    }
    // The name is set first, as ShowTalkText is given no line of its own.
    SetTalkName(talk);
    ShowTalkText();
}

// Takes back the treaty alone. Goods offered beside it stay in the offers, unlike with
// ResetOffers, which empties everything.
void CDiplomacyWnd::ClearTreaty()
{
    SetControlShown(CONTROL_TREATY_BUTTON, false);
    SetControlTextTo(CONTROL_TREATY_TEXT, "");
    SetControlTextTo(CONTROL_OFFER_TITLE, "");
    if (CTradeOffer* given = GetOfferGiven()) {
        // A null type with a value of 0 stands for no treaty. Both offers are cleared, so it does
        // not matter which of them held it.
        given->SetTreaty(nullptr, 0.0f);
    }
    if (CTradeOffer* received = GetOfferReceived()) {
        received->SetTreaty(nullptr, 0.0f);
    }
    // An exclusive treaty may have disabled the resource rows; with it gone they open again, and
    // the values are then worked out without it.
    SetResourceRowsDisabled(0);
    UpdateOfferValues();
}

// Sets the scroll rows back to the player's full stock for each resource or knowledge entry in the
// offer list. The list tells which rows to touch, so this has to run before it is emptied.
// Champion and war entries carry no amount and are passed over.
void CDiplomacyWnd::RestoreScrollAmounts(CCustomListBox* list, CCustomListBox* scroll, CPlayer* player)
{
    if (list == nullptr || player == nullptr) {
        return;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* entry = dynamic_cast<CDiplomacyTradeListEntry*>(list->GetEntry(index));
        if (entry == nullptr) {
            continue;
        }
        SmartPtr<CResourceType> resource;
        resource.Attach(entry->GetResource());
        SmartPtr<CTechCategory> category;
        category.Attach(entry->GetKnowledge());
        if (resource) {
            // A scroll that is null or has no such row gives null, and the entry is skipped.
            if (CDiplomacyScrollItemEntryWnd* row = FindScrollRowForResource(scroll, resource.Get())) {
                row->SetResource(resource.Get(), player->GetResourceAmountOfType(resource.Get()));
            }
        } else if (category) {
            if (CDiplomacyScrollItemEntryWnd* row = FindScrollRowForKnowledge(scroll, category.Get())) {
                row->SetKnowledge(category.Get(), int32_t(player->GetKnowledgeForCategory(category.Get())));
            }
        }
    }
}

// Empties the deal and brings the current page back to its starting state. Lists and texts depend
// on the mode; the accept row, both offers and the scroll rows are reset in every mode.
void CDiplomacyWnd::ResetOffers()
{
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    if (m_Mode == MODE_TRADE) {
        // The scroll rows show the full amounts again, as on the treaty page.
        RestoreScrollAmounts(m_LeftTradeList, m_LeftScroll, player);
        RestoreScrollAmounts(m_RightTradeList, m_RightScroll, other);
        // The lists are emptied only now, after RestoreScrollAmounts has read from them which
        // scroll rows to refill.
        for (CCustomListBox* list : {m_LeftTradeList, m_RightTradeList}) {
            if (list != nullptr) {
                list->RemoveAllEntries();
            }
        }
        SetControlTextTo(CONTROL_OFFER_TITLE, "");
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("DefaultNoTradeText", 0, 0));
    } else if (m_Mode == MODE_TREATY) {
        // The treaty page has offer lists of its own but shares the two scrolls with the trade
        // page, so the same order applies: refill first, then empty.
        RestoreScrollAmounts(m_LeftTreatyList, m_LeftScroll, player);
        RestoreScrollAmounts(m_RightTreatyList, m_RightScroll, other);
        for (CCustomListBox* list : {m_LeftTreatyList, m_RightTreatyList}) {
            if (list != nullptr) {
                list->RemoveAllEntries();
            }
        }
        SetControlTextTo(CONTROL_OFFER_TITLE, "");
        SetControlTextTo(CONTROL_TREATY_BUTTON_TITLE, "");
        SetControlTextTo(CONTROL_TREATY_TEXT, "");
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("DefaultNoTreatyText", 0, 0));
        SetControlShown(CONTROL_TREATY_BUTTON, false);
    } else if (m_Mode == MODE_MARRIAGE) {
        // The marriage branch has no offer lists to restore and only clears its texts and hides
        // the treaty container.
        SetControlTextTo(CONTROL_OFFER_TITLE, "");
        SetControlTextTo(CONTROL_TREATY_BUTTON_TITLE, "");
        SetControlTextTo(CONTROL_TREATY_TEXT, "");
        SetControlTextTo(CONTROL_DIALOGUE_TEXT, GetString("NoMarriageResponse", 0, 0));
        SetControlShown(CONTROL_TREATY_CONTAINER, false);
    }
    // With the offers about to be emptied there is nothing left to agree to, so the row stays
    // disabled until UpdateOfferValues decides again.
    if (CCustomListBoxEntry* accept = FindDialogueRow(DIALOGUE_ACCEPT)) {
        accept->SetDisabled(true, true);
    }
    if (CTradeOffer* given = GetOfferGiven()) {
        given->Clear();
    }
    if (CTradeOffer* received = GetOfferReceived()) {
        received->Clear();
    }
    // Every scroll row opens again here except the treaties that cannot be offered. A caller that
    // wants rows disabled has to do so after this method.
    EnableScrollRows();
}

// Sends the deal, then clears the page and speaks the answer. A disabled accept row is checked
// here as well as in OnDialogueEntry, so another caller cannot send a deal the partner has not
// agreed to.
void CDiplomacyWnd::AcceptDeal()
{
    CCustomListBoxEntry* accept = FindDialogueRow(DIALOGUE_ACCEPT);
    if (accept == nullptr || accept->IsDisabled() || !m_Deal) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* player = GetLocalPlayer();
    CPlayer* other = GetOtherPlayer();
    if (world == nullptr || player == nullptr || other == nullptr) {
        EchoDebugMessage("WARNING: CDiplomacyWnd: player %d or %d is gone; the deal is not sent", m_PlayerIndex,
                         m_OtherPlayerIndex);
        return;
    }
    // Read before the offers are reset below, since afterwards neither of them holds a treaty.
    // Both halves are asked.
    const bool surrenderDemanded = GetOfferGiven()->HasTreatyOfKind(CTreatyType::KIND_DEMAND_SURRENDER) ||
                                   GetOfferReceived()->HasTreatyOfKind(CTreatyType::KIND_DEMAND_SURRENDER);
    // Both halves travel in one request; the host checks the sender and that
    // each giver can still pay, and every machine applies it once. Nothing
    // changes hands here.
    if (world->PostApplyTradeOffer(*m_Deal, m_PlayerIndex) == 0) {
        EchoDebugMessage("WARNING: CDiplomacyWnd: the deal with player %d could not be sent", m_OtherPlayerIndex);
        // When the request could not be sent, the offers and lists stay as they are and the player
        // can press accept again.
        return;
    }
    // The contact is recorded only for a deal that went out.
    player->RequestRecordContactTurn(m_OtherPlayerIndex);
    // The reset comes after posting, because the request is made from the same deal that is
    // emptied here.
    ResetOffers();
    if (surrenderDemanded) {
        SetTalkName("Talk_Offer_Surrender_Accepted");
        // An accepted surrender leads to a page of its own. After any other deal the player stays
        // on the current page with empty offers.
        SetMode(MODE_SURRENDER_ACCEPTED, false);
    } else {
        SetTalkName("Talk_Trade_Accepted");
    }
    Refresh();
    // The page's refresh leaves its default line: the answer is spoken last.
    ShowTalkText();
}

// Switches the resource rows of both scrolls together. Champions, knowledge, war targets and
// treaties keep their state.
void CDiplomacyWnd::SetResourceRowsDisabled(int32_t disabled)
{
    for (CCustomListBox* scroll : {m_LeftScroll, m_RightScroll}) {
        ForEachScrollItem(scroll, [disabled](CDiplomacyScrollItemEntryWnd& row) {
            if (row.GetKind() == CDiplomacyScrollItemEntryWnd::KIND_RESOURCE) {
                row.SetDisabled(disabled != 0, disabled != 0);
            }
        });
    }
}

// Enables the rows of both scrolls, whatever had disabled them. ResetOffers uses it to undo the
// block set by an exclusive treaty.
void CDiplomacyWnd::EnableScrollRows()
{
    for (CCustomListBox* scroll : {m_LeftScroll, m_RightScroll}) {
        ForEachScrollItem(scroll, [](CDiplomacyScrollItemEntryWnd& row) {
            // A treaty that cannot be offered stays greyed, as the scroll
            // was built.
            if (row.GetKind() == CDiplomacyScrollItemEntryWnd::KIND_NONE &&
                (row.IsAvailable() == 0 || row.IsExisting() != 0)) {
                // This leaves only the visit of the one row; the loop goes on with the next.
                return;
            }
            row.SetDisabled(false, false);
        });
    }
}

// The row already showing this resource in an offer list, or null. ChangeOfferedResource uses it
// to refill that row instead of adding a second one.
CDiplomacyTradeListEntry* CDiplomacyWnd::FindTradeEntryForResource(CCustomListBox* list,
                                                                   CResourceType* resource) const
{
    return FindRowOf<CDiplomacyTradeListEntry>(
        list, [resource](const CDiplomacyTradeListEntry& entry) { return entry.IsResource(resource); });
}

// The same search by knowledge category, used by ChangeOfferedKnowledge.
CDiplomacyTradeListEntry* CDiplomacyWnd::FindTradeEntryForKnowledge(CCustomListBox* list,
                                                                    CTechCategory* category) const
{
    return FindRowOf<CDiplomacyTradeListEntry>(
        list, [category](const CDiplomacyTradeListEntry& entry) { return entry.IsKnowledge(category); });
}

CDiplomacyScrollItemEntryWnd* CDiplomacyWnd::FindScrollRowForResource(CCustomListBox* scroll,
                                                                      CResourceType* resource) const
{
    // The kind is tested first, so the resource is compared only on resource rows and a row of
    // another kind cannot match.
    return FindRowOf<CDiplomacyScrollItemEntryWnd>(scroll, [resource](const CDiplomacyScrollItemEntryWnd& row) {
        return row.GetKind() == CDiplomacyScrollItemEntryWnd::KIND_RESOURCE && row.IsResource(resource);
    });
}

CDiplomacyScrollItemEntryWnd* CDiplomacyWnd::FindScrollRowForKnowledge(CCustomListBox* scroll,
                                                                       CTechCategory* category) const
{
    // As with resources, the kind is checked before the category, and the first matching row is
    // taken.
    return FindRowOf<CDiplomacyScrollItemEntryWnd>(scroll, [category](const CDiplomacyScrollItemEntryWnd& row) {
        return row.GetKind() == CDiplomacyScrollItemEntryWnd::KIND_KNOWLEDGE && row.IsKnowledge(category);
    });
}
