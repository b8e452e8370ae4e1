#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DefValueTypes.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class CXMLFileCreator;

// One game object to be created on a map ("GameObjectCreationParams", type
// id 12): what kind of object, which definition it is made from, where it
// stands, which way it faces, who owns it and how its spawn behaves. Map
// stamps keep lists of them, the map editor builds them and the world
// creates objects from them.
//
// Lifetime: no type list holds these definitions (a stamp holds references,
// one read at the top of a file is held by nobody), so they are not kept
// alive: the last release frees them. Make them with new.
//
// Threads: filled by one thread, read-only afterwards.
class CGameObjectCreationParams : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GameObjectCreationParams";
    static constexpr int32_t TYPE_ID = 12;

    // Position 0, empty texts, facing and spawn option 0, desired spawn
    // rating, wander radius and owner -1, spawn count and level 1.
    CGameObjectCreationParams();
    ~CGameObjectCreationParams() override;

    // Base form; position x, y, z; kind, definition and display names;
    // facing, spawn option, desired spawn rating, wander radius, owner,
    // spawn count, level; battle identifier (stored above version 111, empty
    // for older forms). Load changes nothing when the form is cut short (0).
    // Save writes the form of the archive's version.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // No children: null, 0, null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // 1 when taken; 0 for an empty tag, a null value or a tag that is not
    // one of the twelve (exact letter case). "Position" is split at commas
    // into x, y, z; a missing part is 0.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // A file holding this one definition under "GameObjectCreationParamsDefs".
    // E_FAIL, with the file untouched, when one exists and overwrite is 0,
    // or when it cannot be written.
    HRESULT WriteXML(const char* path, int overwrite) override;

    // Appends this definition's element to the parent (the writer's root for
    // a null node). E_FAIL without a writer, else S_OK. Empty texts are left
    // out; the integers are always written.
    HRESULT WriteElement(CXMLFileCreator* writer, pugi::xml_node parent) const;

    void SetPosition(const SDefVector3& position) { m_Position = position; }
    const SDefVector3& GetPosition() const { return m_Position; }
    // Null texts store empty ones; the getters never return null.
    void SetObjectType(const char* kindName);
    const char* GetObjectType() const { return m_ObjectType.c_str(); }
    void SetDisplayName(const char* name);
    const char* GetDisplayName() const { return m_DisplayName.c_str(); }
    void SetDataTypeName(const char* name);
    const char* GetDataTypeName() const { return m_DataTypeName.c_str(); }
    void SetBattleIdentifier(const char* identifier);
    const char* GetBattleIdentifier() const { return m_BattleIdentifier.c_str(); }
    void SetFacing(int32_t facing) { m_Facing = facing; }
    int32_t GetFacing() const { return m_Facing; }
    void SetSpawnOption(int32_t option) { m_SpawnOption = option; }
    int32_t GetSpawnOption() const { return m_SpawnOption; }
    void SetDesiredSpawnRating(int32_t rating) { m_DesiredSpawnRating = rating; }
    int32_t GetDesiredSpawnRating() const { return m_DesiredSpawnRating; }
    void SetWanderRadius(int32_t radius) { m_WanderRadius = radius; }
    int32_t GetWanderRadius() const { return m_WanderRadius; }
    void SetOwner(int32_t player) { m_Owner = player; }
    int32_t GetOwner() const { return m_Owner; }
    void SetSpawnCount(int32_t count) { m_SpawnCount = count; }
    int32_t GetSpawnCount() const { return m_SpawnCount; }
    void SetLevel(int32_t level) { m_Level = level; }
    int32_t GetLevel() const { return m_Level; }

private:
    SDefVector3 m_Position;              // world units
    std::string m_ObjectType;            // a game-object kind name
    std::string m_DisplayName;
    std::string m_DataTypeName;          // internal name of the definition the object is made from
    int32_t m_Facing = 0;
    int32_t m_SpawnOption = 0;
    int32_t m_DesiredSpawnRating = -1;
    int32_t m_WanderRadius = -1;         // in tiles
    int32_t m_Owner = -1;                // player index
    int32_t m_SpawnCount = 1;
    int32_t m_Level = 1;
    std::string m_BattleIdentifier;
};

// A new, empty definition with one reference for the caller (the factory's
// "new object" for the tag); null when it cannot be allocated.
CGameObjectCreationParams* CreateGameObjectCreationParams();

// Fills the tag table of the twelve field tags once; later calls do nothing.
void BuildCreationParamsTagTable();
