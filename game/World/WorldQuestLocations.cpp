// The world's quest locations: making them on a tile and taking them off.

#include "game/World/GameText.h"
#include "game/World/World.h"

#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WorldProp.h"
#include "game/World/IGameContext.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

namespace
{
// Builds the name from the localized text and the number, so number 12 gives "QuestLocation 12"
// when the text lookup returns null.
std::string QuestLocationDefaultName(int32_t number)
{
    const char* text = GetGameTextOrKey("DefaultObjectNames", "QuestLocation");
    return std::string(text != nullptr ? text : "QuestLocation") + " " + std::to_string(number);
}
} // namespace

// Makes, places and lists one quest location. In a multiplayer game or with a null type it returns
// early with out set to null and no number used up. A caller that passes out receives the creation
// reference and must release it.
void CWorld::CreateQuestLocation(const char* name, int32_t x, int32_t y, CQuestLocationType* type,
                                 const std::vector<int32_t>& players, int32_t facing, const char* text,
                                 CQuestLocation** out)
{
    if (out != nullptr) {
        *out = nullptr;
    }
    if (GetGameContext().IsMultiplayer() || type == nullptr) {
        return;
    }
    const int32_t id = NextQuestLocationID;
    const std::string locationName =
        name != nullptr && name[0] != '\0' ? std::string(name) : QuestLocationDefaultName(id);
    CBasicGameObject* made = CreateQuestLocationObject(type, id, locationName.c_str());
    auto* location = dynamic_cast<CQuestLocation*>(made);
    // An object of another class leaves location null, so no later step would release it; it is
    // let go here.
    if (location == nullptr && made != nullptr) {
        made->Release();
    }
    if (location != nullptr) {
        location->SetTilePosition(x, y, 0.0f, 0.0f, true);
        location->SetRegistered(true);
        // A quest site takes the place of the decoration on its tile.
        if (CWorldProp* prop = GetWorldPropAtTile(x, y, false)) {
            prop->SetDestroyed(true, true);
            prop->SetRegistered(false);
            prop->Release();
        }
        for (int32_t player : players) {
            location->AddKnownPlayer(player);
        }
        // Facings run from 0 to 7. Any other value, such as 9, asks for a random one: the draw
        // modulo 4, doubled, gives 0, 2, 4 or 6.
        if (facing < 0 || facing > 7) {
            facing = (platform::CrtRand() % 4) * 2;
        }
        location->SetFacing(facing);
        if (text != nullptr && text[0] != '\0') {
            location->SetQuestName(text);
        }
        AddQuestLocation(location);
    }
    // The number advances even when no object was made, so a failed creation leaves a gap but
    // never a repeated default name.
    ++NextQuestLocationID;
    if (location == nullptr) {
        return;
    }
    if (out != nullptr) {
        *out = location;
    } else {
        // Nobody asked for the location, so the creation reference is dropped here instead of
        // being handed over.
        location->Release();
    }
}

void CWorld::CreateQuestLocationSimple(const char* name, int32_t x, int32_t y, CQuestLocationType* type,
                                       int32_t facing, const char* text, CQuestLocation** out)
{
    // The empty list means no player is told of the location when it is made.
    CreateQuestLocation(name, x, y, type, std::vector<int32_t>(), facing, text, out);
}

// Removes the first live, registered location on the tile and stops. The entry stays in
// QuestLocations marked as destroyed, which is why the walks over that list test IsDestroyed.
void CWorld::RemoveQuestLocationAtTile(int32_t x, int32_t y)
{
    CRecursiveLockGuard hold(QuestLocationLock);
    for (CQuestLocation* location : QuestLocations) {
        if (location != nullptr && !location->IsDestroyed() && location->IsRegistered() &&
            location->GetTileX() == x && location->GetTileY() == y) {
            location->SetDestroyed(true, true);
            location->SetRegistered(false);
            return;
        }
    }
}

int32_t CWorld::CountLiveQuestLocations() const
{
    CRecursiveLockGuard hold(QuestLocationLock);
    int32_t count = 0;
    for (const CQuestLocation* location : QuestLocations) {
        // Registration is not tested here, so a location that is unregistered but not destroyed
        // still counts.
        count += location != nullptr && !location->IsDestroyed() ? 1 : 0;
    }
    return count;
}

void CWorld::RunQuestLocationsTurnZero()
{
    // Taken out under the lock and run without it: spawning guardians makes
    // units, which takes other locks.
    std::vector<CQuestLocation*> locations;
    {
        CRecursiveLockGuard hold(QuestLocationLock);
        for (CQuestLocation* location : QuestLocations) {
            if (location != nullptr && !location->IsDestroyed()) {
                // The extra reference keeps the location alive once the lock is gone; the Release
                // after SpawnGuardians pairs with it.
                location->AddRef();
                locations.push_back(location);
            }
        }
    }
    for (CQuestLocation* location : locations) {
        location->SpawnGuardians();
        location->Release();
    }
}
