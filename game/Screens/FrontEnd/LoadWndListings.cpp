// The load and save dialog's listings, one a kind: where the rows come from,
// what each row shows and in which order.

#include "game/Screens/FrontEnd/LoadWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TimeStamp.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Screens/FrontEnd/LoadEntryWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/IGameContext.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/MultiplayerMapData.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <vector>

namespace
{
constexpr const char* LOAD_LISTING_WHAT = "CLoadWnd";

// The map-size word of a map type: everything from its first "Maps" on cut
// off ("SmallMaps" is "Small"), looked up in the game list's table.
std::string LoadListingMapSize(const std::string& mapType)
{
    std::string key = mapType;
    const size_t maps = key.find("Maps");
    if (maps != std::string::npos) {
        key.erase(maps);
    }
    // A map of no known type (a hand-made one) shows no size.
    const char* text =
        key.empty() ? nullptr : classEditFieldWin::GetTableString("MultiplayerGameListWnd", key.c_str(), 1, 0);
    return text != nullptr ? text : "";
}

// The map list names each thumbnail by its file beside the map (in the
// install's or the user's Maps folder): shown when the file is there, as the
// world set-up shows the map; none is no fault.
std::string LoadListingMapPicture(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) ? path : std::string();
}
} // namespace

void CLoadWnd::AddSavedGame(const char* name, const char* timeText, const SDateTime& time, const char* path)
{
    SmartPtr<CGameSaveListItem> item(new (std::nothrow) CGameSaveListItem(name, path));
    if (!item) {
        return;
    }
    // A damaged file is kept for the player (a later version or a hand may
    // mend it), only not offered: loading it would fail half-way.
    if (!item->IsSavedGameArchive()) {
        DebugMessage("WARNING: CLoadWnd: %s is no readable saved game; not listed", path != nullptr ? path : "");
        return;
    }
    CLoadEntryWnd* row = AddEntry(item->GetPicture().c_str(), name, timeText, item.Get(), &time);
    if (row == nullptr) {
        return;
    }
    row->SetToolTipText(item->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
    row->SetTimeInGame(item->GetHours(), item->GetMinutes(), item->GetSeconds());
}

void CLoadWnd::ListSavedGames()
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        return;
    }
    const auto add = [this](const char* /*subFolder*/, const char* name, const char* timeText, SDateTime time,
                            const char* path) { AddSavedGame(name, timeText, time, path); };
    // A campaign's saves go to its own folder: saving there lists only it.
    if (m_Mode == MODE_LOAD || GetGameContext().GetGameType() != IGameContext::GAME_CAMPAIGN) {
        manager->EnumerateSaves(add, nullptr);
    }
    const char* campaign = GetTableString("SaveGames", "Campaign", 1, 0);
    if (campaign != nullptr && campaign[0] != '\0') {
        manager->EnumerateSaves(add, campaign);
    }
    if (CCustomListBox* list = GetList()) {
        list->SortEntries(&CLoadEntryWnd::CompareDetails, 0);
    }
}

void CLoadWnd::ListOnlineSaves()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return;
    }
    for (CMPSaveGameMsgData* save : client->GetSavedGames()) {
        if (save == nullptr) {
            continue;
        }
        // The picture is the client's download in the user folder, named by
        // the client, not by the service.
        CLoadEntryWnd* row = AddEntry(save->GetPicture().c_str(), save->GetTitleText().c_str(),
                                      save->GetSecondText().c_str(), save, nullptr);
        if (row == nullptr) {
            continue;
        }
        row->SetToolTipText(save->GetThirdText().c_str(), TOOLTIP_WINDOW_BASIC);
        row->SetUserValue(int32_t(save->GetSavedGameID()));
    }
    if (CCustomListBox* list = GetList()) {
        list->SortEntries(&CLoadEntryWnd::CompareDetails, 0);
    }
}

void CLoadWnd::ListMaps()
{
    MapManager* manager = GetMapManager();
    if (manager == nullptr) {
        return;
    }
    const bool editor = GetGameContext().GetGameType() == IGameContext::GAME_EDITOR;
    bool campaign = false;
    if (editor) {
        CPrefs* prefs = GetPrefs();
        campaign = prefs != nullptr && prefs->GetInt("GameOptions", "MapEditorCampaign", 0) != 0;
    }
    // In a networked game the manager hands out the multiplayer maps alone.
    std::vector<CMultiplayerMapData*> maps;
    manager->CollectMaps(maps, editor, editor, editor, campaign);
    std::stable_sort(maps.begin(), maps.end(), [](const CMultiplayerMapData* a, const CMultiplayerMapData* b) {
        return strcasecmp(a->GetDisplayName().c_str(), b->GetDisplayName().c_str()) < 0;
    });
    for (CMultiplayerMapData* map : maps) {
        const std::string picture = LoadListingMapPicture(map->GetThumbnailPath());
        CLoadEntryWnd* row = AddEntry(picture.c_str(), map->GetDisplayName().c_str(),
                                      LoadListingMapSize(map->GetMapType()).c_str(), map, nullptr);
        if (row != nullptr) {
            row->SetToolTipText(map->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
        }
        map->Release();
    }
}

void CLoadWnd::ListTileDesigns()
{
    const uint32_t count = CTileDesignManager::GetTileDesignCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesign> design;
        design.Attach(CTileDesignManager::GetTileDesign(i));
        if (!design || design->IsClone() != 0 || design->IsHiddenFromEditor() != 0) {
            continue;
        }
        // The editors' own scratch designs are no player's work to load.
        if (CTileEditorWnd::IsEditorTileDesignName(design->GetInternalName())) {
            continue;
        }
        SDateTime time;
        std::string stamp;
        CSaveGameFileManager::GetFileTimeText(design->GetSourceFile(), time, stamp);
        // A design's thumbnail names the data root with one leading
        // separator ("\\Game\\Gfx\\tile_icon.png", every design's default).
        std::string thumbnail = design->GetThumbnail();
        if (!thumbnail.empty() && (thumbnail[0] == '\\' || thumbnail[0] == '/')) {
            thumbnail.erase(0, 1);
        }
        const std::string picture = ResolveScreenPicture(LOAD_LISTING_WHAT, thumbnail);
        AddEntry(picture.c_str(), design->GetDisplayName().c_str(), stamp.c_str(), design.Get(),
                 stamp.empty() ? nullptr : &time);
    }
    if (CCustomListBox* list = GetList()) {
        list->SortEntries(&CLoadEntryWnd::CompareDetails, 0);
    }
}

void CLoadWnd::ListParticleEffects()
{
    std::vector<CEffectSequencerBlueprint*> effects;
    CollectEffectSequencers(effects);
    for (CEffectSequencerBlueprint* effect : effects) {
        SDateTime time;
        std::string stamp;
        CSaveGameFileManager::GetFileTimeText(effect->GetSourceFile(), time, stamp);
        AddEntry("", effect->GetName().c_str(), "", nullptr, stamp.empty() ? nullptr : &time);
        effect->Release();
    }
    if (CCustomListBox* list = GetList()) {
        list->SortEntries(&CLoadEntryWnd::CompareTitles, 1);
    }
}

void CLoadWnd::ListCustomFactions()
{
    const int32_t count = GetFactionCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetFactionByIndex(i, 0));
        if (!faction || (faction->IsCustom() == 0 && faction->GetOriginalFaction().empty())) {
            continue;
        }
        const std::string picture = ResolveScreenPicture(LOAD_LISTING_WHAT, faction->GetLogoName());
        AddEntry(picture.c_str(), faction->GetDisplayName().c_str(), faction->GetDescription().c_str(),
                 faction.Get(), nullptr);
    }
    if (CCustomListBox* list = GetList()) {
        list->SortEntries(&CLoadEntryWnd::CompareDetails, 0);
    }
}
