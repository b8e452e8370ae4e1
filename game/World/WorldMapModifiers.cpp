// The world's list of game modifiers that act on the map for a time: keeping
// them, their turn step and taking a tile effect back.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

void CWorld::AddMapModifier(COrvaneGameModifierInstance* instance, int32_t x, int32_t y)
{
    if (instance == nullptr) {
        return;
    }
    instance->SetTargetTile(x, y);
    if (instance->IsApplyToTile() && MapData != nullptr && x >= 0 && y >= 0) {
        if (CMapTileInfo* tile = MapData->PeekTile(uint32_t(x), uint32_t(y))) {
            tile->AddModifier(instance);
        }
    }
    instance->AddRef();
    GameModifierInstances.push_back(instance);
}

void CWorld::RemoveMapModifier(COrvaneGameModifierInstance* instance)
{
    const auto found = std::find(GameModifierInstances.begin(), GameModifierInstances.end(), instance);
    if (instance == nullptr || found == GameModifierInstances.end()) {
        return;
    }
    GameModifierInstances.erase(found);
    SmartPtr<COrvaneGameModifierInstance> held;
    held.Attach(instance);
    EndMapModifier(instance, instance->GetTargetTileX(), instance->GetTargetTileY());
}

void CWorld::AgeMapModifiers()
{
    for (size_t index = 0; index < GameModifierInstances.size();) {
        COrvaneGameModifierInstance* instance = GameModifierInstances[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: World has a null temporary map modifier effect, removing it from this list");
            GameModifierInstances.erase(GameModifierInstances.begin() + std::ptrdiff_t(index));
            continue;
        }
        instance->IncrementTurnCount();
        if (!instance->HasExpired()) {
            ++index;
            continue;
        }
        GameModifierInstances.erase(GameModifierInstances.begin() + std::ptrdiff_t(index));
        EndMapModifier(instance, instance->GetTargetTileX(), instance->GetTargetTileY());
        instance->Release();
    }
}

void CWorld::EndMapModifier(COrvaneGameModifierInstance* instance, int32_t x, int32_t y)
{
    // TODO: world props, goodie huts, summons, revealed areas and blocked
    // tiles made by map modifiers once the world creates them.
    if (instance == nullptr || !instance->IsApplyToTile() || MapData == nullptr || x < 0 || y < 0) {
        return;
    }
    CMapTileInfo* tile = MapData->PeekTile(uint32_t(x), uint32_t(y));
    if (tile == nullptr) {
        return;
    }
    for (COrvaneGameModifierInstance* held : tile->GetModifierInstances()) {
        if (held == instance || (held != nullptr && platform::EqualsNoCase(held->GetName(), instance->GetName()))) {
            tile->RemoveModifier(held);
            return;
        }
    }
}
