#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One map a game can be set up on: a world or tactical map file found in a
// map folder, or a map named by a "MultiplayerMap" definition (both fill the
// same record, keyed by the internal name in any letter case). The map
// manager creates, owns and lists these records.
//
// Threads: filled on the loading thread, then read on the game thread.
class CMultiplayerMapData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MultiplayerMap";
    static constexpr int32_t TYPE_ID = 110;

    CMultiplayerMapData();
    ~CMultiplayerMapData() override;

    // After the base: display name, map type, map style, file path,
    // thumbnail path, description (texts), then map id, supported players,
    // seed map, tactical, world map, multiplayer (int32). The campaign flag
    // is not stored. 1 when read whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Maps own no children.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName", "MapID", "MapType", "MapStyle", "IsSeedMap",
    // "SupportedPlayers", "Description": 1; the numbers are decimal. Any
    // other name: 0.
    int SetField(const char* name, const char* value) override;
    // An empty display name becomes the internal name; an empty description
    // is composed from the "MultiplayerClient" string table. Always 1.
    int OnEndLoadData() override;
    // Maps are not written as definitions: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // The fields a definition file sets go back to their initial values;
    // what the folder registration found (paths, flags) stays.
    void ClearData() override;

    // The supported players when not 0; else the map type's
    // "MaxSupportedPlayers"; -1 when the map type is not known.
    int32_t GetSupportedPlayers() const;
    // Tactical, and world map its opposite.
    void SetTactical(bool tactical);

    const std::string& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const std::string& path) { m_FilePath = path; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    int32_t GetMapID() const { return m_MapID; }
    const std::string& GetMapType() const { return m_MapType; }
    void SetMapType(const std::string& mapType) { m_MapType = mapType; }
    const std::string& GetMapStyle() const { return m_MapStyle; }
    void SetMapStyle(const std::string& mapStyle) { m_MapStyle = mapStyle; }
    bool IsSeedMap() const { return m_SeedMap != 0; }
    void SetSeedMap(bool seedMap) { m_SeedMap = seedMap ? 1 : 0; }
    bool IsTactical() const { return m_Tactical != 0; }
    bool IsCampaign() const { return m_Campaign != 0; }
    void SetCampaign(bool campaign) { m_Campaign = campaign ? 1 : 0; }
    bool IsWorldMap() const { return m_WorldMap != 0; }
    // Offered for online games: set by the serialized definition image and
    // by a "MultiplayerMap" definition naming the map.
    bool IsMultiplayer() const { return m_Multiplayer != 0; }
    void SetMultiplayer(bool multiplayer) { m_Multiplayer = multiplayer ? 1 : 0; }
    bool IsUserMade() const { return m_UserMade != 0; }
    void SetUserMade(bool userMade) { m_UserMade = userMade ? 1 : 0; }
    const std::string& GetThumbnailPath() const { return m_ThumbnailPath; }
    void SetThumbnailPath(const std::string& path) { m_ThumbnailPath = path; }
    const std::string& GetDescription() const { return m_Description; }

private:
    // "MapTypeLabel TYPE", a line break, then the supported players, the map
    // type's default players or "NotSpecified", from the "MultiplayerClient" texts.
    void ComposeDescription();

    std::string m_FilePath;
    std::string m_DisplayName;
    int32_t m_MapID = 0;
    std::string m_MapType;
    std::string m_MapStyle;
    int32_t m_SeedMap = 0;
    int32_t m_Tactical = 0;
    int32_t m_Campaign = 0;
    int32_t m_WorldMap = 1;       // always the opposite of m_Tactical
    int32_t m_Multiplayer = 0;
    int32_t m_UserMade = 0;
    std::string m_ThumbnailPath;
    int32_t m_SupportedPlayers = 0;
    std::string m_Description;
};
