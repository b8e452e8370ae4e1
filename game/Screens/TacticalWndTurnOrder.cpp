// The battle screen's turn-order strip: a column of cards for the coming
// turns of the battle's initiative order, the next unit's card in the slot
// at the column's foot. The battle owns the order; the strip mirrors it
// whenever the battle says it changed, and hands the change-over to the
// list's slide.
#include "game/Screens/TacticalWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/TacticalTurnCardEntryWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/processes/ProcessTypes.h"
#include "game/processes/TacticalBattleAnimateInitiativeListProcess.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The next card's image states.
constexpr int32_t TURN_NEXT_CARD_NORMAL = 1;
constexpr int32_t TURN_NEXT_CARD_HOT = 3;

bool IsTurnEventLiving(const InitiativeEvent* event)
{
    return event != nullptr && event->GetUnit() != nullptr && event->GetUnit()->GetHitPoints() > 0;
}

// The coming events as they stand now: the refresh adds cards, and each
// card may look at the battle, so the walk does not run over the battle's
// own list.
std::vector<InitiativeEvent*> CopyComingTurnEvents(CTacticalBattle& battle)
{
    std::vector<InitiativeEvent*> events;
    for (const auto& entry : battle.GetTurnOrder().GetWaitingEntries()) {
        events.push_back(entry.get());
    }
    return events;
}

// The first coming event with a living unit; null when none.
InitiativeEvent* FindNextTurnEvent(const std::vector<InitiativeEvent*>& events, size_t* index)
{
    for (size_t i = 0; i < events.size(); ++i) {
        if (IsTurnEventLiving(events[i])) {
            if (index != nullptr) {
                *index = i;
            }
            return events[i];
        }
    }
    return nullptr;
}
} // namespace

void CTacticalWnd::RefreshTurnOrder()
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return;
    }
    const std::vector<InitiativeEvent*> coming = CopyComingTurnEvents(*battle);
    InitiativeEvent* current = battle->GetTurnOrder().GetCurrentEntry();
    InitiativeEvent* slideCurrent = nullptr;
    if (IsTurnEventLiving(current)) {
        if (m_FirstRefresh != 0) {
            RefreshActiveCard(current, 0);
        } else {
            slideCurrent = current;
        }
    }
    size_t nextIndex = coming.size();
    InitiativeEvent* next = FindNextTurnEvent(coming, &nextIndex);
    InitiativeEvent* slideNext = nullptr;
    if (next != nullptr) {
        if (m_FirstRefresh != 0) {
            SetNextTurnCard(next);
        } else {
            slideNext = next;
        }
    }
    if (m_TurnList != nullptr) {
        // Emptying an owning list closes the old cards.
        m_TurnList->SetOwnsEntries(true);
        m_TurnList->RemoveAllEntries();
        for (size_t i = nextIndex; i < coming.size(); ++i) {
            if (IsTurnEventLiving(coming[i])) {
                AddTurnCard(coming[i]);
            }
        }
        m_TurnList->LayoutRows();
    }
    if (m_FirstRefresh == 0) {
        CBasicGameShell* shell = GetBasicGameShell();
        if (shell != nullptr && shell->GetProcessManager() != nullptr) {
            // The slide ends by showing the current unit's card and the next
            // card; it checks the next event against the order it then finds.
            // A slide cut short leaves the list where it was; the new one
            // starts from the list's fitted place.
            MWin* slot = GetControl(CONTROL_NEXT_CARD);
            if (slot != nullptr && m_TurnCardHeight > 0) {
                int32_t capacity = 1;
                int32_t listHeight = 0;
                int32_t listY = 0;
                ComputeTurnListFit(std::abs(int32_t(slot->GetY())), m_TurnCardHeight, &capacity, &listHeight, &listY);
                m_TurnList->SetPosition(m_TurnList->GetX(), listY);
                m_TurnList->RecalculateRects();
            }
            auto* slide = new CTacticalBattleAnimateInitiativeListProcess(
                m_TurnList, m_TurnCardHeight, slideCurrent != nullptr ? slideCurrent->GetUnit() : nullptr,
                slideNext);
            shell->RemoveProcessesOfType(ProcessType::TACTICAL_INITIATIVE_LIST);
            shell->AddProcess(slide);
        }
    }
    m_FirstRefresh = 0;
}

void CTacticalWnd::SetNextTurnCard(InitiativeEvent* event)
{
    using Card = CTacticalTurnCardEntryWnd;
    if (event == nullptr) {
        return;
    }
    CTacticalUnit* unit = event->GetUnit();
    CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
    if (worldUnit == nullptr) {
        return;
    }
    const int32_t kind = event->GetKind();
    const bool hasImage = GetControl(CONTROL_NEXT_CARD_IMAGE) != nullptr;
    SmartPtr<CToolTipData> tip;
    if (kind == InitiativeEvent::KIND_UNIT_TURN) {
        SetControlTintColor(CONTROL_NEXT_CARD_TINT_BACK, Card::GetOwnerTint(worldUnit), false);
        HideControl(CONTROL_NEXT_CARD_HP_STATUS, false, false);
        if (hasImage) {
            Card::ShowPortrait(*this, CONTROL_NEXT_CARD_IMAGE, worldUnit);
        }
        SetControlTintColor(CONTROL_NEXT_CARD_HP_STATUS, Card::GetHitPointTint(unit), false);
        SetControlValueAndRange(CONTROL_NEXT_CARD_HP_STATUS, unit->GetHitPoints(), unit->GetMaxHitPoints(), 1);
        tip = SmartPtr<CToolTipData>(new CTacticalUnitToolTipData(unit));
    } else {
        CSpellDef* spell = event->GetSpell();
        const bool cast =
            kind == InitiativeEvent::KIND_AUTO_SPELLCAST || kind == InitiativeEvent::KIND_CHARGED_SPELLCAST;
        if (!cast || spell == nullptr) {
            return;
        }
        SetControlTintColor(CONTROL_NEXT_CARD_TINT_BACK, Card::GetOwnerTint(worldUnit), false);
        if (hasImage) {
            const std::string picture = ResolveScreenPicture("CTacticalWnd", spell->GetImage());
            SetPictureFrame(CONTROL_NEXT_CARD_IMAGE, picture.c_str(), true);
        }
        HideControl(CONTROL_NEXT_CARD_HP_STATUS, true, false);
        tip = SmartPtr<CToolTipData>(new CSpellDefInfoCard(spell->GetInternalName(), nullptr, worldUnit));
    }
    if (GetControl(CONTROL_NEXT_CARD) != nullptr) {
        SetControlToolTip(CONTROL_NEXT_CARD, tip.Get());
    }
}

void CTacticalWnd::AddTurnCard(InitiativeEvent* event)
{
    if (m_TurnList == nullptr || m_TurnList->GetEntryCount() >= uint32_t(m_TurnCardCapacity)) {
        return;
    }
    m_TurnList->AddEntryAtTop(new CTacticalTurnCardEntryWnd(m_TurnList, event), 0, false);
}

void CTacticalWnd::FitTurnList()
{
    MWin* slot = GetControl(CONTROL_NEXT_CARD);
    if (slot == nullptr) {
        slot = FindDescendantByName("Tactical_Next_Card");
    }
    if (slot == nullptr || m_TurnList == nullptr) {
        return;
    }
    const int32_t y = std::abs(int32_t(slot->GetY()));
    int32_t cardHeight = 0;
    {
        CTacticalTurnCardEntryWnd measure(nullptr, nullptr);
        cardHeight = measure.GetHeight();
    }
    int32_t capacity = 1;
    int32_t listHeight = 0;
    int32_t listY = 0;
    ComputeTurnListFit(y, cardHeight, &capacity, &listHeight, &listY);
    m_TurnCardHeight = int16_t(cardHeight);
    m_TurnCardCapacity = int16_t(capacity);
    // Only a positive height is taken: a card of height 0 leaves the list's
    // size as the layout made it.
    m_TurnList->SetPositionAndSize(m_TurnList->GetWidth(), listHeight, m_TurnList->GetX(), listY, true);
}

void CTacticalWnd::ComputeTurnListFit(int32_t nextCardY, int32_t cardHeight, int32_t* capacity,
                                      int32_t* listHeight, int32_t* listY)
{
    // A card of no height would divide by zero: it fits once.
    const int32_t fitted = cardHeight > 0 ? nextCardY / cardHeight + 1 : 1;
    // The 16-bit member holds it.
    const int32_t clamped = fitted > 32767 ? 32767 : fitted;
    const int32_t height = clamped * (cardHeight > 0 ? cardHeight : 0);
    if (capacity != nullptr) {
        *capacity = clamped;
    }
    if (listHeight != nullptr) {
        *listHeight = height;
    }
    // The last row lies on the next-card slot.
    if (listY != nullptr) {
        *listY = nextCardY + cardHeight - height;
    }
}

void CTacticalWnd::HighlightTurnUnit(CTacticalUnit* unit)
{
    if (unit == nullptr || unit->GetObjectID() == m_HighlightedUnitID) {
        return;
    }
    if (m_NextCard != nullptr) {
        CTacticalBattle* battle = GetTacticalBattle();
        const InitiativeEvent* next =
            battle != nullptr ? FindNextTurnEvent(CopyComingTurnEvents(*battle), nullptr) : nullptr;
        const bool isNext = next != nullptr && next->GetUnit() == unit;
        m_NextCard->SetImageState(isNext ? TURN_NEXT_CARD_HOT : TURN_NEXT_CARD_NORMAL);
    }
    m_HighlightedUnitID = unit->GetObjectID();
    if (m_TurnList == nullptr) {
        return;
    }
    const CUnit* worldUnit = unit->GetWorldUnit();
    for (uint32_t i = 0; i < m_TurnList->GetEntryCount(); ++i) {
        auto* card = dynamic_cast<CTacticalTurnCardEntryWnd*>(m_TurnList->GetEntry(i));
        if (card == nullptr) {
            continue;
        }
        card->SetHighlighted(worldUnit != nullptr && card->GetWorldUnit() == worldUnit ? 1 : 0);
    }
}

void CTacticalWnd::ClearTurnHighlight()
{
    if (m_HighlightedUnitID < 0) {
        return;
    }
    m_HighlightedUnitID = -1;
    if (m_NextCard != nullptr) {
        m_NextCard->SetImageState(TURN_NEXT_CARD_NORMAL);
    }
    if (m_TurnList == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < m_TurnList->GetEntryCount(); ++i) {
        if (auto* card = dynamic_cast<CTacticalTurnCardEntryWnd*>(m_TurnList->GetEntry(i))) {
            card->SetHighlighted(0);
        }
    }
}
