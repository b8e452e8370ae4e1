#pragma once

#include <cstdint>
#include <string>

class CMapData;
class CMapSettings;
class CSectorMapper;
class CTerrainType;

// What the world's set-up for a new game (CWorld::InitializeWorld) asks of
// the subsystems around it that are not the world's own: the game settings'
// player set-ups, the map generator, the loading screen, the command line's
// fog switch, the faction definitions' preferred environments, the
// wildlands, the terrain objects, the effect manager
// and the tutorial flag. The game shell installs its answers; the default
// has no player set-ups, no generator (a map without a file cannot be
// made), fog on, no wildlands, and does nothing for the rest.
//
// Threads: the game thread.
class IWorldStartServices
{
public:
    // Player slots of the game settings: 0 the human, i + 1 opponent i.
    static constexpr int32_t HUMAN_SLOT = 0;

    virtual ~IWorldStartServices() = default;

    // ---- Game settings ----
    virtual int32_t GetOpponentCount() const { return 0; }
    virtual bool HasPlayerSetup(int32_t slot) const { return false; }
    virtual std::string GetPlayerFactionName(int32_t slot) const { return std::string(); }
    virtual void GetPlayerStartTile(int32_t slot, int32_t& x, int32_t& y) const
    {
        x = -1;
        y = -1;
    }
    virtual void SetPlayerStartTile(int32_t slot, int32_t x, int32_t y) {}

    // ---- Map generator ----
    // Fills the grid (sized to the mapper's map) with a generated map for
    // the settings; 1 when done, 0 when no map could be made.
    virtual int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount)
    {
        return 0;
    }

    // ---- Around the set-up ----
    virtual bool IsFogDisabled() const { return false; }
    virtual void AdvanceLoadingProgress() {}
    // The preferred environment code of the faction of that name; -1 when
    // no faction has the name.
    virtual int32_t GetFactionEnvironment(const std::string& factionName) const { return -1; }
    virtual bool IsWildlandsTile(int32_t x, int32_t y) const { return false; }
    // Whether the terrain type refuses the environment (its environment
    // data says so).
    virtual bool DoesTerrainRejectEnvironment(const CTerrainType* type, int32_t environment) const { return false; }
    // Forests, swamps, mountains, cloth objects and river pieces from the
    // map data.
    virtual void CreateTerrainObjects() {}
    virtual void LoadEffectSet(const char* name) {}
    virtual void RefreshTutorialFlag() {}
};

// Borrowed: the installer keeps it alive until it installs null, which puts
// the default back.
void SetWorldStartServices(IWorldStartServices* services);
// Never null.
IWorldStartServices& GetWorldStartServices();
