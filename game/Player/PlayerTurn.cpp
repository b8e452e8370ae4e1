#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "game/World/IGameContext.h"

int32_t CPlayer::TakeTurn()
{
    if (IsAI()) {
        SetWantsToEndTurn(1);
    }
    return 0;
}

void CPlayer::ProcessTurnEconomy()
{
    // The treaties' income of their last turn step is paid now, which is
    // why it arrives one turn after the treaties computed it.
    if (m_IncomeBonus != 0.0f) {
        AdjustResource("Gold", m_IncomeBonus, 0, 0.0f, 1);
    }
    if (m_ResearchPointsBonus != 0.0f) {
        AdjustResource("Research", m_ResearchPointsBonus, 0, 0.0f, 1);
    }
    if (m_TributeFromOthers != 0.0f) {
        AdjustResource("Gold", m_TributeFromOthers, 0, 0.0f, 1);
    }
    if (m_TributeToOthers != 0.0f) {
        AdjustResource("Gold", m_TributeToOthers, 0, 0.0f, 1);
    }
    UpdateTemporaryModifiers();
    AgeHeldModifiers();
    UpdateActiveEnchantments();
    // TODO: improvement yields, the units' and cities' turn steps, research
    // and the resource report join here as those parts take turn steps of
    // their own.
    m_LastTurnMana = GetResourceAmount("Mana");
    m_PendingBattlePopups = 0;
    MarkResourcesDirty(0);
}

void CPlayer::RecalculateResources()
{
    RecalculateResourcesPerTurn();
}

void CPlayer::UpdateTreaties(uint32_t turn)
{
    (void)turn;
    // TODO: expiry and the bonus and tribute figures once treaties exist.
}

int32_t CPlayer::HasCityAwaitingOrders() const
{
    return 0;
}
