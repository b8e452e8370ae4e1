#pragma once

// The world the map objects' benchmarks share: a headless game of two
// computer players on a generated large map (the bundled definitions, the
// game's own start), then map objects made through the world's own
// factories. Objects that clear their tile when made (huts, dungeons,
// hoards, shards, quest locations, props, improvements) each take a tile
// of their own, in order; forests, swamps, mountains, river pieces and
// cloth-map objects are laid over the tiles afterwards, so no factory
// clears another's object. Bench-only: each benchmark program builds it
// once.

#include "BenchGame.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/WildlandsType.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace mapobjectbench
{
constexpr const char* BENCH_STAMP = "Stamp_Bench_Wilds30";
constexpr const char* BENCH_WILDLANDS = "Wildlands_Bench30";
// The stamp of a bench area: STAMP_WIDTH x STAMP_HEIGHT, every cell a tile.
constexpr int32_t STAMP_WIDTH = 6;
constexpr int32_t STAMP_HEIGHT = 5;

// Counts of filed objects by kind, through the world sector mapper.
class CKindCounter : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override
    {
        ++m_ByKind[object->GetKind()];
        ++m_Total;
    }
    std::map<int32_t, int64_t> m_ByKind;
    int64_t m_Total = 0;
};

// Asks every filed object for a rebuild of its graphic.
class CRequestRebuildFunctor : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override { object->RequestRebuild(true); }
};

class CMapObjectBenchWorld
{
public:
    // Reads the definitions and starts the game; Ready() tells.
    explicit CMapObjectBenchWorld(const SHeadlessGameSetup& setup = benchgame::ContinentsSetup())
    {
        m_World = benchgame::StartBenchGame(setup);
        if (m_World == nullptr) {
            return;
        }
        m_Width = m_World->GetMapWidth();
        m_Height = m_World->GetMapHeight();
        m_Taken.assign(size_t(m_Width) * size_t(m_Height), 0);
        MakeWildlandsType();
    }

    ~CMapObjectBenchWorld()
    {
        if (m_World != nullptr) {
            // The huts go with the game, before their types.
            m_Huts.clear();
            EndHeadlessGame();
            m_WildlandsType.Reset();
            UnloadHeadlessDefinitions();
        }
    }

    CMapObjectBenchWorld(const CMapObjectBenchWorld&) = delete;
    CMapObjectBenchWorld& operator=(const CMapObjectBenchWorld&) = delete;

    bool Ready() const { return m_World != nullptr; }
    CWorld& World() { return *m_World; }
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }

    // Areas of the bench type laid out in rows from the map's corner, each
    // with creaturesPerArea wolves of the wildlands player on its tiles;
    // the areas then gather their objects as after turn zero. The number of
    // areas made.
    int32_t AddWildlands(int32_t areas, int32_t creaturesPerArea)
    {
        SmartPtr<CUnitType> wolf;
        wolf.Attach(FindUnitTypeByName("Monster_Wolf"));
        const int32_t owner = m_World->WildlandsPlayerIndex;
        int32_t made = 0;
        for (int32_t y = 1; y + STAMP_HEIGHT < m_Height && made < areas; y += STAMP_HEIGHT + 1) {
            for (int32_t x = 1; x + STAMP_WIDTH < m_Width && made < areas; x += STAMP_WIDTH + 1) {
                if (!Free(x, y, STAMP_WIDTH, STAMP_HEIGHT)) {
                    continue;
                }
                CWildlandsInstance* area =
                    m_World->CreateWildlandsInstance(m_WildlandsType.Get(), x, y, 0, 0.0f, false);
                if (area == nullptr) {
                    continue;
                }
                Take(x, y, STAMP_WIDTH, STAMP_HEIGHT);
                for (int32_t i = 0; i < creaturesPerArea && wolf.Get() != nullptr && owner != -1; ++i) {
                    CMobileGameObject* unit = m_World->CreateUnit(owner, "", x + (i * 2) % STAMP_WIDTH,
                                                                 y + (i * 2) / STAMP_WIDTH, wolf.Get(), 1, -1, 2);
                    if (unit != nullptr) {
                        unit->Release();
                        ++m_Creatures;
                    }
                }
                ++made;
            }
        }
        m_World->RecollectWildlandsObjects();
        return made;
    }

    // Huts of the type on free tiles, each spawning its guardians as at
    // turn zero; the number made.
    int32_t AddGoodieHuts(const char* typeName, int32_t count)
    {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType(typeName));
        int32_t made = 0;
        for (int32_t i = 0; i < count && type.Get() != nullptr; ++i) {
            int32_t x = 0;
            int32_t y = 0;
            if (!NextTile(x, y, 2)) {
                break;
            }
            CGoodieHut* hut = nullptr;
            m_World->CreateGoodieHut(nullptr, x, y, type.Get(), -1, nullptr, false, &hut, false);
            if (hut != nullptr) {
                hut->SpawnGuardians();
                m_Huts.emplace_back(hut);
                hut->Release();
                ++made;
            }
        }
        return made;
    }

    // The mixed world of the graphics and save benchmarks: about target
    // objects of every kind the world makes, wildlands tiles included.
    void AddMixedObjects(int32_t target)
    {
        AddWildlands(50, 2);
        const int32_t part = target / 20;
        AddGoodieHuts("Lair_WolfDen", part / 4);
        AddGoodieHuts("GoodieHut_Ruins", part / 4);
        AddExclusive(part * 2, [this](int32_t x, int32_t y) { return MakeImprovement(x, y); });
        AddExclusive(part / 2, [this](int32_t x, int32_t y) { return MakeDungeon(x, y); });
        AddExclusive(part * 2, [this](int32_t x, int32_t y) { return MakeHoard(x, y); });
        AddExclusive(part / 2, [this](int32_t x, int32_t y) { return MakeShard(x, y); });
        AddExclusive(part / 2, [this](int32_t x, int32_t y) { return MakeQuestLocation(x, y); });
        AddExclusive(part * 2, [this](int32_t x, int32_t y) {
            m_World->CreateWorldProp(nullptr, x, y, "Prop_BenchRocks", 1, 0, 0, nullptr, -1, 0, 1.0f, 1);
            return true;
        });
        // Laid over every tile, whatever stands there.
        SmartPtr<CForestType> forest;
        forest.Attach(FindForestType("Forest_Oakwood"));
        SmartPtr<CForestType> swamp;
        swamp.Attach(FindForestType("SwampForest01"));
        const int32_t tiles = m_Width * m_Height;
        const int32_t overlay[] = {part * 4, part, part * 3, part * 3, part / 2};
        int32_t cursor = 0;
        for (int32_t kind = 0; kind < 5; ++kind) {
            for (int32_t i = 0; i < overlay[kind]; ++i, cursor = (cursor + 7) % tiles) {
                const int32_t x = cursor % m_Width;
                const int32_t y = cursor / m_Width;
                switch (kind) {
                case 0: m_World->CreateForest(nullptr, x, y, forest.Get(), 1.0f, -1, 0, 0); break;
                case 1: m_World->CreateSwamp(nullptr, x, y, swamp.Get(), 1.0f, -1, 0, 0); break;
                case 2: m_World->CreateMountain(nullptr, x, y, 1, 1, nullptr); break;
                case 3: m_World->CreateRiverObject(nullptr, x, y, 1 + i % 4); break;
                default: m_World->CreateTerrainClothMapObject(nullptr, x, y, 0); break;
                }
            }
        }
    }

    // count objects of the kinds that take a tile of their own (huts and
    // lairs, dungeons, hoards, shards, quest locations, props), in turn,
    // on free tiles.
    void AddTiledObjects(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            switch (i % 6) {
            case 0: AddGoodieHuts(i % 12 == 0 ? "Lair_WolfDen" : "GoodieHut_Ruins", 1); break;
            case 1: AddExclusive(1, [this](int32_t x, int32_t y) { return MakeDungeon(x, y); }); break;
            case 2: AddExclusive(1, [this](int32_t x, int32_t y) { return MakeHoard(x, y); }); break;
            case 3: AddExclusive(1, [this](int32_t x, int32_t y) { return MakeShard(x, y); }); break;
            case 4: AddExclusive(1, [this](int32_t x, int32_t y) { return MakeQuestLocation(x, y); }); break;
            default:
                AddExclusive(1, [this](int32_t x, int32_t y) {
                    m_World->CreateWorldProp(nullptr, x, y, "Prop_BenchRocks", 1, 0, 0, nullptr, -1, 0, 1.0f, 1);
                    return true;
                });
                break;
            }
        }
    }

    // Marks tiles as held (a city's), so the objects above avoid them.
    void Reserve(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        if (x >= 0 && y >= 0) {
            Take(x, y, std::min(w, m_Width - x), std::min(h, m_Height - y));
        }
    }

    // Filed objects of the world map by kind.
    CKindCounter Count() const
    {
        CKindCounter counter;
        if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
            mapper->ForEachObjectOfKind(GAME_OBJECT_KIND_ANY, &counter);
        }
        return counter;
    }

    const std::vector<SmartPtr<CGoodieHut>>& Huts() const { return m_Huts; }
    int32_t Creatures() const { return m_Creatures; }

private:
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(m_Width) + size_t(x); }

    bool Free(int32_t x, int32_t y, int32_t w, int32_t h) const
    {
        for (int32_t dy = 0; dy < h; ++dy) {
            for (int32_t dx = 0; dx < w; ++dx) {
                if (x + dx >= m_Width || y + dy >= m_Height || m_Taken[Index(x + dx, y + dy)] != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    void Take(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        for (int32_t dy = 0; dy < h; ++dy) {
            for (int32_t dx = 0; dx < w; ++dx) {
                m_Taken[Index(x + dx, y + dy)] = 1;
            }
        }
    }

    // The next free tile in row order, stepping step tiles; it is taken.
    bool NextTile(int32_t& x, int32_t& y, int32_t step)
    {
        const int32_t tiles = m_Width * m_Height;
        for (; m_Cursor < tiles; m_Cursor += step) {
            if (m_Taken[size_t(m_Cursor)] == 0) {
                x = m_Cursor % m_Width;
                y = m_Cursor / m_Width;
                m_Taken[size_t(m_Cursor)] = 1;
                m_Cursor += step;
                return true;
            }
        }
        // Once round with step 2, then every tile left.
        if (step > 1) {
            m_Cursor = 0;
            return NextTile(x, y, 1);
        }
        return false;
    }

    template <typename Make>
    void AddExclusive(int32_t count, Make make)
    {
        for (int32_t i = 0; i < count; ++i) {
            int32_t x = 0;
            int32_t y = 0;
            if (!NextTile(x, y, 2)) {
                return;
            }
            make(x, y);
        }
    }

    bool MakeImprovement(int32_t x, int32_t y)
    {
        static const char* const TYPES[] = {"Farm", "Mine", "LumberMill", "Palisade"};
        CImprovementBuildInfo request(0, TYPES[(x + y) % 4]);
        request.SetTile(x, y, SubTileData(0xF), 0);
        request.Built = 1;
        CImprovement* improvement = m_World->CreateImprovement(&request);
        if (improvement == nullptr) {
            return false;
        }
        // The owner lists it, as loading a saved game does: the world's
        // creation leaves that to its callers, and only listed improvements
        // are saved.
        if (CPlayer* owner = m_World->GetPlayer(0)) {
            owner->AddImprovement(improvement, 1);
        }
        improvement->Release();
        return true;
    }

    bool MakeDungeon(int32_t x, int32_t y)
    {
        SmartPtr<CDungeonType> type;
        type.Attach(FindDungeonType("Dungeon_Cavern"));
        CDungeon* dungeon = m_World->CreateDungeon(nullptr, x, y, type.Get(), 0);
        if (dungeon == nullptr) {
            return false;
        }
        dungeon->Release();
        return true;
    }

    bool MakeHoard(int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed((x + y) % 2 == 0 ? "Resource_IronOre" : "Resource_Horses"));
        CResourceHoard* hoard = m_World->CreateResourceHoard(nullptr, x, y, type.Get(), -1, CWorld::NO_ID);
        if (hoard == nullptr) {
            return false;
        }
        hoard->Release();
        return true;
    }

    bool MakeShard(int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceShardType("Shard_Earth"));
        CResourceHoard* shard = m_World->CreateShard(nullptr, x, y, type.Get(), -1, -1);
        if (shard == nullptr) {
            return false;
        }
        shard->Release();
        return true;
    }

    bool MakeQuestLocation(int32_t x, int32_t y)
    {
        SmartPtr<CQuestLocationType> type;
        type.Attach(FindQuestLocationType("QuestSite_AshenShrine"));
        CQuestLocation* location = nullptr;
        m_World->CreateQuestLocationSimple(nullptr, x, y, type.Get(), -1, nullptr, &location);
        if (location == nullptr) {
            return false;
        }
        location->Release();
        return true;
    }

    // The bench wildlands type over a STAMP_WIDTH x STAMP_HEIGHT stamp
    // whose every cell is a tile; its creatures must all be defeated.
    void MakeWildlandsType()
    {
        SmartPtr<CMapStamp> stamp;
        stamp.Attach(CreateMapStamp(BENCH_STAMP, BENCH_STAMP));
        std::vector<SmartPtr<CMapTileInfo>> held;
        std::vector<CMapTileInfo*> tiles;
        for (int32_t y = 0; y < STAMP_HEIGHT; ++y) {
            for (int32_t x = 0; x < STAMP_WIDTH; ++x) {
                held.emplace_back(new CMapTileInfo());
                held.back()->SetLocalX(x);
                held.back()->SetLocalY(y);
                tiles.push_back(held.back().Get());
            }
        }
        if (stamp.Get() != nullptr) {
            stamp->SetContents(STAMP_WIDTH, STAMP_HEIGHT, tiles, {}, {}, {});
        }
        m_WildlandsType.Attach(FindOrCreateWildlandsType(BENCH_WILDLANDS));
        m_WildlandsType->SetField("Stamp", BENCH_STAMP);
        m_WildlandsType->SetField("ConquerCondition", "DefeatAllCreatures");
        m_WildlandsType->SetField("GuardianUnitType", "Monster_Wolf");
    }

    CWorld* m_World = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_Taken;   // [y * width + x]: 1 when an object or a city holds it
    int32_t m_Cursor = 0;
    SmartPtr<CWildlandsType> m_WildlandsType;
    std::vector<SmartPtr<CGoodieHut>> m_Huts;
    int32_t m_Creatures = 0;
};
} // namespace mapobjectbench
