#include "game/Screens/LobbySlots.h"

#include <algorithm>

std::vector<ELobbySlot> PlanLobbySlots(int32_t filledRows, int32_t slotCount, bool host, int32_t maxPlayers)
{
    const int32_t players = std::max(filledRows, 0);
    std::vector<ELobbySlot> rows(size_t(players), ELobbySlot::PLAYER);
    int32_t index = players;
    for (; index < slotCount; ++index) {
        rows.push_back(ELobbySlot::OPEN);
    }
    // Only the host may open a place, so only the host sees one to open.
    if (host && index < maxPlayers) {
        rows.push_back(ELobbySlot::CLOSED);
    }
    return rows;
}

int32_t StepAllyNumber(int32_t ally, int32_t slotCount, bool up)
{
    const int32_t last = std::max(slotCount, 1);
    if (up) {
        return ally >= last || ally < 1 ? 1 : ally + 1;
    }
    return ally <= 1 || ally > last ? last : ally - 1;
}
