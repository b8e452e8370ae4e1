#pragma once

#include "engine/BasicGameObject.h"
#include "engine/SceneNode.h"
#include "game/Map/MapData.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The program's world for one test of the map objects: made through
// CreateWorldObject with the holder and destroyed with it, so that the
// objects ask the real world. Players, maps, cities and units are the
// world's own, added by the test.
class CScopedTestWorld
{
public:
    CScopedTestWorld() { CreateWorldObject(); }
    ~CScopedTestWorld() { DestroyWorldObject(); }
    CScopedTestWorld(const CScopedTestWorld&) = delete;
    CScopedTestWorld& operator=(const CScopedTestWorld&) = delete;

    CWorld* operator->() const { return GetWorld(); }
    CWorld& operator*() const { return *GetWorld(); }

    // A player at the next index, drawn in argb (0xAARRGGBB) while the world
    // has no local player; the world keeps it.
    CPlayer* AddPlayer(uint32_t argb = 0)
    {
        CPlayer* player = new CPlayer();
        player->SetZoneOfControlColor(int32_t(argb));
        EXPECT_NE(GetWorld()->AddPlayer(player), -1);
        return player;
    }

    // A unit of that id and owner in the world's list, which alone holds it.
    CUnit* AddUnit(int32_t objectId, int32_t owner)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(objectId);
        unit->SetOwner(owner);
        GetWorld()->AddUnit(unit);
        return unit;
    }

    // A map without terrain of width x height tiles of 100 units, every
    // tile on continent 1; the world keeps it.
    CMapData& MakeMap(uint32_t width, uint32_t height)
    {
        auto* map = new CMapData();
        EXPECT_EQ(map->Initialize(width, height, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                map->SetTileContinentID(x, y, 1);
            }
        }
        map->AddRef();
        GetWorld()->MapData = map;
        return *map;
    }
};

// A selectable object of a given kind and owner.
class CTestSelectable : public CSelectableObject
{
public:
    explicit CTestSelectable(int32_t kind = 1, int32_t owner = -1)
    {
        SetKind(kind);
        if (owner != -1) {
            SetOwner(owner);
        }
    }
};

// A selection ring that remembers its tint and placement.
class CRecordingCursor : public CSelectionCursorNode
{
public:
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }
    CSceneNode* GetParent() const override { return m_Parent; }
    void SetParent(CSceneNode* parent) override { m_Parent = parent; }
    HRESULT AddChild(CSceneNode*) override { return S_OK; }
    HRESULT RemoveChild(CSceneNode*) override { return E_FAIL; }
    bool HasSameName(const CSceneNode* other) const override { return m_Name == other->GetName(); }
    void SetWorldMatrix(const float* matrix) override
    {
        for (int i = 0; i < 16; ++i) {
            m_Matrix[i] = matrix[i];
        }
    }
    void SetTint(float red, float green, float blue, float alpha) override
    {
        m_Tint[0] = red;
        m_Tint[1] = green;
        m_Tint[2] = blue;
        m_Tint[3] = alpha;
    }

    std::string m_Name;
    bool m_Hidden = false;
    CSceneNode* m_Parent = nullptr;   // borrowed: set by the sector node it hangs under
    float m_Matrix[16] = {};
    float m_Tint[4] = {};
};

