#include "game/processes/TacticalBattleAnimateInitiativeListProcess.h"

#include "engine/GUI/MWin.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/ProcessTypes.h"

#include <cmath>

namespace
{
// The fall: 180 pixels a second at the start, 20 more every second.
constexpr float SLIDE_SPEED = 180.0f;
constexpr float SLIDE_ACCELERATION_HALF = 10.0f;
// The bounce: its height shrinks by 120 pixels a second from 50.
constexpr float BOUNCE_START = 50.0f;
constexpr float BOUNCE_DECAY = 120.0f;
constexpr float BOUNCE_DONE = 0.01f;
}

CTacticalBattleAnimateInitiativeListProcess::CTacticalBattleAnimateInitiativeListProcess(MWin* list,
                                                                                         int32_t slideHeight,
                                                                                         CTacticalUnit* turnUnit,
                                                                                         InitiativeEvent* firstEvent)
    : CProcess(ProcessType::TACTICAL_INITIATIVE_LIST), m_SlideHeight(slideHeight), m_List(list),
      m_TurnUnit(turnUnit), m_FirstEvent(firstEvent)
{
    SetName("CTacticalBattleAnimateInitiativeListProcess");
}

CTacticalBattleAnimateInitiativeListProcess::~CTacticalBattleAnimateInitiativeListProcess() = default;

void CTacticalBattleAnimateInitiativeListProcess::Kill()
{
    // A slide cut short (a newer order replaces it) puts the list back
    // where it stood, so the next slide starts from the list's place.
    if (m_Placed != 0 && !IsDead()) {
        if (MWin* list = m_List.Get()) {
            PlaceList(*list, 0);
        }
    }
    CProcess::Kill();
    m_TurnUnit.Reset();
    m_FirstEvent = nullptr;
}

void CTacticalBattleAnimateInitiativeListProcess::PlaceList(MWin& list, int32_t y) const
{
    list.SetPosition(list.GetX(), m_RestY + y);
    list.RecalculateRects();
}

void CTacticalBattleAnimateInitiativeListProcess::OnInitialize()
{
    if (MWin* list = m_List.Get()) {
        // The screen fits the list to its strip; the slide ends where it
        // was put, not at the top of its parent.
        m_RestY = list->GetY();
        m_Placed = 1;
        PlaceList(*list, -m_SlideHeight);
    }
}

InitiativeEvent* CTacticalBattleAnimateInitiativeListProcess::FindFirstEvent() const
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (m_FirstEvent == nullptr || battle == nullptr) {
        return nullptr;
    }
    // The order may have moved on during the slide and freed the entry.
    CTacticalTurnOrder& order = battle->GetTurnOrder();
    if (order.GetCurrentEntry() == m_FirstEvent) {
        return m_FirstEvent;
    }
    for (const auto& entry : order.GetWaitingEntries()) {
        if (entry.get() == m_FirstEvent) {
            return m_FirstEvent;
        }
    }
    return nullptr;
}

void CTacticalBattleAnimateInitiativeListProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    m_ClockSeconds += float(elapsedMs) / 1000.0f;
    MWin* list = m_List.Get();
    if (list == nullptr) {
        return;
    }
    const float t = m_ClockSeconds;
    int32_t y = 0;
    if (m_Phase == PHASE_SLIDE) {
        y = int32_t(SLIDE_ACCELERATION_HALF * t * t + SLIDE_SPEED * t) - m_SlideHeight;
        if (y >= 0) {
            m_ClockSeconds = 0.0f;
            m_Phase = PHASE_BOUNCE;
            IGamePresentation& presentation = GetGamePresentation();
            presentation.ShowTacticalTurnUnit(m_TurnUnit.Get());
            presentation.HandleTacticalInitiativeEvent(FindFirstEvent());
            y = 0;
        }
    } else {
        const float height = BOUNCE_START - BOUNCE_DECAY * t;
        y = int32_t(-height * std::sin(t));
        if (height < BOUNCE_DONE) {
            Kill();
        }
    }
    // The screen's calls may have deleted the list.
    if (MWin* shown = m_List.Get()) {
        PlaceList(*shown, y);
    }
}
