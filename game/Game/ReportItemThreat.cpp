/*
 * Builds the notice of enemy units inside the local player's borders and steps through those units
 * on request. FindThreats refills m_Units from the world and puts the cursor back at the start;
 * GetFocusObject then walks the list, testing a unit again before offering it and dropping those
 * that no longer qualify. A listed unit carries one reference, given back when it is dropped, when
 * the list is refilled or when the notice dies.
 */
#include "game/Game/ReportItemThreat.h"

#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/GameText.h"
#include "game/World/UnitIsThreatToPlayerCriteria.h"
#include "game/World/World.h"

CReportItem_Threat::CReportItem_Threat()
{
    SetText(GetGameText("ReportItem", "ThreatMsg"));
    SetIconImage("Event_Important.png");
    SetCategory(THREAT_REPORT_CATEGORY);
    SetKind(THREAT_REPORT_KIND);
    SetExpanded(1);
    SetLifetime(0);
    const CWorld* world = GetWorld();
    if (world != nullptr) {
        if (const CPlayer* local = world->GetLocalPlayer()) {
            const char* logo = local->GetFactionLogoName();
            SetMedallionImage(logo != nullptr ? logo : "");
        }
    }
}

CReportItem_Threat::~CReportItem_Threat()
{
    for (CUnit* unit : m_Units) {
        unit->Release();
    }
}

int32_t CReportItem_Threat::FindThreats()
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The old references go before the list is cleared, since clearing a vector of raw pointers
    // releases nothing.
    for (CUnit* unit : m_Units) {
        unit->Release();
    }
    m_Units.clear();
    world->FindThreatsToPlayer(m_Units, world->LocalPlayerIndex);
    m_Cursor = 0;
    return int32_t(m_Units.size());
}

void CReportItem_Threat::Announce()
{
    // On the first turn the enemies stand where the map put them: the lesson
    // is for a threat that came.
    const CWorld* world = GetWorld();
    if (world != nullptr && world->TurnNumber > 1) {
        OpenTutorialPage("FIRST_THREAT_WITHIN_BORDERS", -1, nullptr);
    }
    GetGamePresentation().PlaySound("insect_move_1.wav", 0, 0);
}

CBasicGameObject* CReportItem_Threat::GetFocusObject(int32_t addReference)
{
    const CWorld* world = GetWorld();
    const CUnitIsThreatToPlayer threat(world != nullptr ? world->LocalPlayerIndex : -1, 1, 1);
    while (!m_Units.empty()) {
        if (m_Cursor >= m_Units.size()) {
            m_Cursor = 0;
        }
        CUnit* unit = m_Units[m_Cursor];
        if (threat.IsOffered(*unit) && threat.Test(unit) != 0) {
            ++m_Cursor;
            if (addReference != 0) {
                unit->AddRef();
            }
            return unit;
        }
        // No longer a threat: it leaves the list, and the next one is asked.
        unit->Release();
        // The cursor stays where it is: with units A, B, C and cursor 1, erasing B puts C at 1.
        // Erasing the last unit leaves the cursor past the end, and the wrap at the top of the
        // loop sets it to 0.
        m_Units.erase(m_Units.begin() + std::ptrdiff_t(m_Cursor));
    }
    return nullptr;
}
