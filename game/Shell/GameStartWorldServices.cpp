#include "game/Shell/GameStartWorldServices.h"

#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "game/Map/MapData.h"
#include "game/MapGen/MapGenerator.h"
#include "game/OrvaneShell.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/PlayerSettings.h"
#include "game/World/IWorldStartServices.h"

namespace
{
class CGameStartWorldServices : public IWorldStartServices
{
public:
    int32_t GetOpponentCount() const override
    {
        const CGameSettings* settings = GetShellGameContext().GetGameSettings();
        return settings != nullptr ? settings->GetComputerPlayerCount() : 0;
    }

    bool HasPlayerSetup(int32_t slot) const override { return bool(GetSlot(slot)); }

    std::string GetPlayerFactionName(int32_t slot) const override
    {
        SmartPtr<CPlayerSettings> settings = GetSlot(slot);
        return settings ? settings->GetFaction() : std::string();
    }

    void GetPlayerStartTile(int32_t slot, int32_t& x, int32_t& y) const override
    {
        SmartPtr<CPlayerSettings> settings = GetSlot(slot);
        x = settings ? settings->GetStartTileX() : CPlayerSettings::NO_TILE;
        y = settings ? settings->GetStartTileY() : CPlayerSettings::NO_TILE;
    }

    void SetPlayerStartTile(int32_t slot, int32_t x, int32_t y) override
    {
        if (SmartPtr<CPlayerSettings> settings = GetSlot(slot)) {
            settings->SetStartTile(x, y);
        }
    }

    // A new world asks the generator for one start location more than
    // there are players.
    int32_t GenerateMap(CSectorMapper* mapper, CMapData* map, CMapSettings* settings, int32_t playerCount) override
    {
        if (mapper == nullptr || map == nullptr || settings == nullptr) {
            return 0;
        }
        GenerateRandomMap(map, mapper, settings, playerCount + 1, nullptr, 0, 0);
        // A generation that found no terrain types leaves the grid without
        // tiles or unfilled: no world can be played on it.
        return map->HasTiles() && map->GetTileTerrainTypeIndex(0, 0) >= 0 ? 1 : 0;
    }

    void AdvanceLoadingProgress() override { GetGameStartScreens().AdvanceLoadingScreen(1); }

    bool IsFogDisabled() const override
    {
        const COrvaneShell* shell = GetOrvaneShell();
        return shell != nullptr && shell->IsFogDisabled() != 0;
    }

    // The new world's effects play in a set of their own: the front end's
    // stand still while it is current.
    void LoadEffectSet(const char* name) override
    {
        if (IEffectManager* effects = GetEffectManager()) {
            effects->SetCurrentEffectSet(name);
        }
    }

private:
    static SmartPtr<CPlayerSettings> GetSlot(int32_t slot)
    {
        SmartPtr<CPlayerSettings> result;
        const CGameSettings* settings = GetShellGameContext().GetGameSettings();
        if (settings == nullptr) {
            return result;
        }
        // The lookups hand out a reference: the smart pointer adopts it.
        result.Attach(slot == HUMAN_SLOT ? settings->GetLocalPlayerSettings()
                                         : settings->GetComputerPlayerSettings(slot - 1));
        return result;
    }
};

CGameStartWorldServices g_GameStartWorldServices;
bool g_GameStartWorldServicesInstalled = false;
} // namespace

void InstallGameStartWorldServices()
{
    SetWorldStartServices(&g_GameStartWorldServices);
    g_GameStartWorldServicesInstalled = true;
}

void RemoveGameStartWorldServices()
{
    if (g_GameStartWorldServicesInstalled) {
        SetWorldStartServices(nullptr);
        g_GameStartWorldServicesInstalled = false;
    }
}
