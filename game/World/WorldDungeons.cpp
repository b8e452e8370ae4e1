// The world's dungeons: creation.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "game/Objects/Dungeon.h"
#include "game/Objects/GameObjectManager.h"

#include <string>

// Returns null for a missing type or when no dungeon could be made. The type check comes before
// the id is read, so a null type uses up no id, while a failed creation does.
CDungeon* CWorld::CreateDungeon(const char* name, int32_t x, int32_t y, CDungeonType* type, int32_t facing,
                                int32_t anchorX, int32_t anchorY)
{
    if (type == nullptr) {
        return nullptr;
    }
    const int32_t id = NextDungeonID;
    std::string objectName;
    if (name != nullptr) {
        objectName = name;
    } else {
        // An unnamed dungeon is numbered by its id: with id 12 and no text found it is called
        // "Dungeon 12".
        const char* text = GetGameTextOrKey("DefaultObjectNames", "Dungeon");
        objectName = std::string(text != nullptr && text[0] != '\0' ? text : "Dungeon") + " " + std::to_string(id);
    }
    CBasicGameObject* made = CreateDungeonObject(type, id, objectName.c_str());
    CDungeon* dungeon = dynamic_cast<CDungeon*>(made);
    // An object of another class is of no use here and is released, or its reference would be
    // lost.
    if (dungeon == nullptr && made != nullptr) {
        made->Release();
    }
    if (dungeon != nullptr) {
        dungeon->SetRegistered(true);
        dungeon->SetTilePosition(x, y, 0.0f, 0.0f, true);
        // The display name is set just for a given name; a made-up one stays the object name.
        if (name != nullptr) {
            dungeon->SetDisplayName(name);
        }
        dungeon->SetAnchorTile(anchorX, anchorY);
        dungeon->SetEntranceFacing(facing);
        AddDungeon(dungeon);
    }
    ++NextDungeonID;
    return dungeon;
}
