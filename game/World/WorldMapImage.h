#pragma once

#include "game/Map/IMapImageWorld.h"

// The world's side of applying and capturing map images and of placing map
// stamps: it creates the map's objects through the world's factories and
// answers for the definitions of the kinds a map places. The world installs
// one while it exists (CreateWorldObject).
//
// Each kind's part lives beside that kind's world operations:
// WorldMapImageTerrain.cpp (forests, swamps, mountains, rivers, tile
// clearing), WorldMapImageHoards.cpp (shards, resource hoards, resource
// types), WorldMapImageHuts.cpp (goodie huts, dungeons),
// WorldMapImageWildlands.cpp (wildlands, stamps, world props),
// WorldMapImageImprovements.cpp (cities and improvements).
//
// Threads: the game thread.
class CWorldMapImage final : public IMapImageWorld
{
public:
    // ---- Applying ----
    void ClearWorldTile(int32_t x, int32_t y, bool terrainOnly) override;
    void RebuildTerrainObjects(int32_t x, int32_t y) override;
    int32_t CreateWildlands(const std::string& typeName, int32_t x, int32_t y, float rotationRadians) override;
    void CreateForest(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record, bool tactical) override;
    void CreateSwamp(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record) override;
    // Hands each kind to its own creation below.
    void CreateMapObject(const SMapFileObject& record, int32_t x, int32_t y, bool tactical) override;
    void CreateGoodieHut(const std::string& typeName, const std::string& name, int32_t x, int32_t y, int32_t owner,
                         bool tactical, int32_t value1, int32_t value2) override;
    void CreateResourceHoard(const std::string& typeName, int32_t x, int32_t y, int32_t owner) override;
    // ---- Placing map stamps ----
    void CreateObjectFromParams(const CGameObjectCreationParams& params, float x, float y, float z,
                                float rotationRadians, int32_t stampWidth, int32_t stampHeight) override;
    void OnStampPlaced(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    // ---- Definitions ----
    int32_t FindGoodieHutType(const std::string& name, SMapGoodieHutTypeInfo& info) const override;
    void GetGoodieHutTypes(std::vector<SMapGoodieHutTypeInfo>& types) const override;
    void GetResourceTypes(std::vector<std::string>& names, std::vector<float>& rarities) const override;
    // WorldMapImageSpawns.cpp: the unit types a random spawn may take, the
    // quests of the map's quest spawns and the minor factions.
    void GetNPCCandidates(std::vector<SMapSpawnCandidate>& candidates) const override;
    void GetCreatureCandidates(std::vector<SMapSpawnCandidate>& candidates) const override;
    int32_t FindQuest(const std::string& name, int32_t& level) const override;
    std::string DrawRandomQuest(int32_t level) const override;
    void GetMinorFactionNames(std::vector<std::string>& names) const override;
    // ---- Capturing ----
    int32_t GetTerrainObjectAt(int32_t x, int32_t y, SMapFileForest& record) const override;
    // Cities and improvements, then each kind's own capture below, in the
    // capture order.
    void CaptureMapObjects(CMapSaver& image) const override;

private:
    void CreateShard(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateDungeon(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateHoard(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateProp(const SMapFileObject& record, int32_t x, int32_t y, bool tactical);

    void CaptureCitiesAndImprovements(CMapSaver& image) const;
    void CaptureWorldProps(CMapSaver& image) const;
    void CaptureShards(CMapSaver& image) const;
    void CaptureDungeons(CMapSaver& image) const;
    void CaptureResourceHoards(CMapSaver& image) const;
    void CaptureGoodieHuts(CMapSaver& image) const;
};
