#pragma once

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/QuestLocation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>

// The kind of game, this machine's side and the cheat switch, set by hand.
class CTestGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return m_GameType; }
    bool IsHost() const override { return m_Host; }
    bool AreCheatsEnabled() const override { return m_Cheats; }

    int32_t m_GameType = GAME_STANDARD;
    bool m_Host = false;
    bool m_Cheats = false;
};

// A map object that counts the live instances, so a test sees whether the
// world let go of everything it held. Placed on a tile's centre of the
// default 100-unit tiles.
class CCountedObject : public CBasicGameObject
{
public:
    CCountedObject(int32_t id, int32_t x, int32_t y)
    {
        ++s_Live;
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedObject() override { --s_Live; }

    static inline int32_t s_Live = 0;
};

// A goodie hut and a dungeon without a type, counted like CCountedObject.
class CCountedGoodieHut : public CGoodieHut
{
public:
    CCountedGoodieHut(int32_t id, int32_t x, int32_t y) : CGoodieHut(nullptr)
    {
        ++CCountedObject::s_Live;
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedGoodieHut() override { --CCountedObject::s_Live; }
};

class CCountedDungeon : public CDungeon
{
public:
    CCountedDungeon(int32_t id, int32_t x, int32_t y) : CDungeon(nullptr)
    {
        ++CCountedObject::s_Live;
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedDungeon() override { --CCountedObject::s_Live; }
};

// A unit for the world's unit lists, counted like CCountedObject.
class CCountedUnit : public CMobileGameObject
{
public:
    CCountedUnit(int32_t id, int32_t x, int32_t y)
    {
        ++CCountedObject::s_Live;
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedUnit() override { --CCountedObject::s_Live; }
};

// A hoard or shard without a type, counted like CCountedObject; freed by
// its last release.
class CCountedHoard : public CResourceHoard
{
public:
    CCountedHoard(int32_t id, int32_t x, int32_t y, int32_t kind) : CResourceHoard(nullptr, kind)
    {
        ++CCountedObject::s_Live;
        SetKeepAlive(0);
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedHoard() override { --CCountedObject::s_Live; }
};

// A quest location without a type, counted like CCountedObject and freed
// by its last release.
class CCountedQuestLocation : public CQuestLocation
{
public:
    CCountedQuestLocation(int32_t id, int32_t x, int32_t y) : CQuestLocation(nullptr)
    {
        ++CCountedObject::s_Live;
        SetKeepAlive(0);
        SetObjectID(id);
        SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
    }
    ~CCountedQuestLocation() override { --CCountedObject::s_Live; }
};

// The program's world for one test: made through CreateWorldObject and
// destroyed at the end, so the seams come and go with it.
class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCountedObject::s_Live = 0;
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
    }
    void TearDown() override
    {
        DestroyWorldObject();
        EXPECT_EQ(CCountedObject::s_Live, 0) << "the world kept objects alive";
    }

    // Made at count 0: the world's list holds the only reference.
    CCountedObject* Make(int32_t id, int32_t x = 0, int32_t y = 0) { return new CCountedObject(id, x, y); }
    CCountedGoodieHut* MakeHut(int32_t id, int32_t x = 0, int32_t y = 0) { return new CCountedGoodieHut(id, x, y); }
    CCountedDungeon* MakeDungeon(int32_t id, int32_t x = 0, int32_t y = 0) { return new CCountedDungeon(id, x, y); }

    CCountedUnit* MakeUnit(int32_t id, int32_t x = 0, int32_t y = 0) { return new CCountedUnit(id, x, y); }

    // An improvement without a type, at count 0 like Make's objects.
    CImprovement* MakeImprovement(int32_t id)
    {
        CImprovement* improvement = new CImprovement(nullptr);
        improvement->SetKeepAlive(0);
        improvement->SetObjectID(id);
        return improvement;
    }
    CCountedHoard* MakeHoard(int32_t id, int32_t x = 0, int32_t y = 0,
                             int32_t kind = GAME_OBJECT_KIND_RESOURCE_HOARD)
    {
        return new CCountedHoard(id, x, y, kind);
    }
    CCountedHoard* MakeShard(int32_t id, int32_t x = 0, int32_t y = 0)
    {
        return new CCountedHoard(id, x, y, GAME_OBJECT_KIND_ORVANE_SHARD);
    }

    CWorld* m_World = nullptr;
};
