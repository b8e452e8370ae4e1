// The world's list of game modifiers laid on the map: placing them on a
// tile, finding them, their turn step and taking a tile effect back.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

void CWorld::PlaceGameModifierOnTile(int32_t x, int32_t y, COrvaneGameModifierInstance* instance, int32_t tactical)
{
    if (instance == nullptr) {
        return;
    }
    if (tactical != 0) {
        EchoDebugMessage("WARNING: CWorld::PlaceGameModifierOnTile: the world keeps no battle map tiles; %s not placed",
                         instance->GetName().c_str());
        return;
    }
    instance->SetTargetTile(x, y);
    if (MapData != nullptr && x >= 0 && y >= 0) {
        if (CMapTileInfo* tile = MapData->PeekTile(uint32_t(x), uint32_t(y))) {
            tile->AddModifier(instance);
        }
    }
    instance->AddRef();
    GameModifierInstances.push_back(instance);
    if (!instance->IsUnitModifier()) {
        return;
    }
    std::vector<CUnit*> units;
    CollectUnitsAtTile(x, y, units, true);
    for (CUnit* unit : units) {
        if (!unit->IsDestroyed()) {
            // Each unit carries its own instance, so that its turns and
            // rolled value are its own.
            SmartPtr<COrvaneGameModifierInstance> own;
            own.Attach(CreateGameModifierInstance(instance->PeekModifier()));
            if (own.Get() != nullptr) {
                own->SetSourceName(instance->GetSourceName().c_str());
                own->SetSourceType(instance->GetSourceType());
                own->SetCastID(instance->GetCastID());
                CUnit* caster = instance->GetActingUnit();
                own->SetActingUnit(caster);
                if (caster != nullptr) {
                    caster->Release();
                }
                own->SetTargetTile(x, y);
                ApplyGameModifierToObject(own.Get(), unit, nullptr);
            }
        }
        unit->Release();
    }
}

void CWorld::RemoveTileModifier(COrvaneGameModifierInstance* instance)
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

bool CWorld::HasTileModifierOfSpell(const char* spellName, int32_t x, int32_t y, int32_t tactical,
                                    int32_t exceptCastID) const
{
    if (spellName == nullptr || tactical != 0) {
        return false;
    }
    for (const COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && instance->GetTargetTileX() == x && instance->GetTargetTileY() == y &&
            instance->GetSourceType() == CSpellDef::TYPE_ID && instance->GetSourceName() == spellName &&
            (exceptCastID == -1 || instance->GetCastID() != exceptCastID)) {
            return true;
        }
    }
    return false;
}

COrvaneGameModifierInstance* CWorld::FindTileModifierInstance(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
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
    if (instance == nullptr || MapData == nullptr || x < 0 || y < 0) {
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
