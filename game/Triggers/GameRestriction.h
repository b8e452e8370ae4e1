#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CXMLFileCreator;

// A scenario rule that takes something away from a player while it is
// active: moving units, one element of a screen, or a set of map tiles.
// Restrictions are read from a map's trigger file next to the triggers and
// held by the trigger manager, which answers the map view's and the
// screens' questions about them and lets triggers switch them. The base is
// kind -1 and restricts nothing; only the block-tiles kind changes the world
// when it is switched.
//
// Reference counted without keep-alive: whoever stores one holds a
// reference, and the last release deletes it.
//
// Threads: the game thread only.
class CGameRestriction : public CDataDefObject
{
public:
    static constexpr int32_t KIND_BASE = -1;
    static constexpr int32_t KIND_DISABLE_MOVEMENT = 0;
    static constexpr int32_t KIND_DISABLE_UI_ELEMENT = 1;
    static constexpr int32_t KIND_BLOCK_TILES = 2;

    CGameRestriction();
    ~CGameRestriction() override;

    // Saved-game form: the definition part, id, player, active flag, name,
    // then the kind's data. Load checks the archive's overrun flag and
    // answers 0 (logged) for a block cut short.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Children are accepted and not kept: 1 for a child, 0 for null.
    int AddChild(CDataDefObject* child) override;
    // "InternalName", "RestrictionID", "PlayerID", "IsActive"; 0 for others.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Written by the map writer through WriteElementXML, never alone: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    virtual int32_t GetRestrictionType() const { return KIND_BASE; }
    // The tag the trigger file uses for the kind.
    virtual const char* GetElementTag() const { return "GameRestriction"; }
    // The trigger file's element content: "InternalName", "PlayerID",
    // "IsActive" and the kind's fields. The id is given by the manager.
    virtual void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const;
    // The kind's effect on the world when it is switched on or off.
    virtual void Apply(int32_t active) {}

    // 0 and nothing done when the value is the current one; else stores it,
    // applies it and answers 1.
    int SetActive(int32_t value);
    // Applies the active state again (a loaded game's blocked tiles).
    void Reapply();

    int32_t GetRestrictionID() const { return m_RestrictionID; }
    void SetRestrictionID(int32_t id) { m_RestrictionID = id; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    void SetPlayerID(int32_t player) { m_PlayerID = player; }
    int32_t IsActive() const { return m_IsActive; }
    const std::string& GetName() const { return m_Name; }
    // The display name and, forced, the internal name (and its hash). Null
    // is taken as "".
    void SetName(const char* name);

protected:
    // The kind's saved data after the base's. Load answers 0 for a block
    // that cannot be used.
    virtual int LoadKindData(CSaveArchive* archive) { return 1; }
    virtual void SaveKindData(CSaveArchive* archive) const {}

    std::string m_Name = "New Restriction";

private:
    int32_t m_RestrictionID = -1;
    int32_t m_PlayerID = -1;
    int32_t m_IsActive = 0;
};

// Kind 0: the map view refuses the player's orders while it is active (the
// manager answers the question; the world is not changed).
class CGameRestriction_DisableMovement : public CGameRestriction
{
public:
    CGameRestriction_DisableMovement();

    int32_t GetRestrictionType() const override { return KIND_DISABLE_MOVEMENT; }
    const char* GetElementTag() const override { return "GameRestrictionDisableMovement"; }
};

// Kind 1: one named element of one screen is greyed out or refused.
class CGameRestriction_DisableUIElement : public CGameRestriction
{
public:
    CGameRestriction_DisableUIElement();

    // "ScreenName" and "ElementName", then the base's fields.
    int SetField(const char* name, const char* value) override;
    int32_t GetRestrictionType() const override { return KIND_DISABLE_UI_ELEMENT; }
    const char* GetElementTag() const override { return "GameRestrictionDisableUIElement"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    void SetScreenAndElement(const std::string& screen, const std::string& element);
    const std::string& GetScreenName() const { return m_ScreenName; }
    const std::string& GetElementName() const { return m_ElementName; }

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;

private:
    std::string m_ScreenName;
    std::string m_ElementName;
};

// Kind 2: its tiles are blocked on the world map while it is active. The
// blocked state each tile had before is kept, so switching the restriction
// off gives back what the map itself blocked instead of freeing it.
class CGameRestriction_BlockTiles : public CGameRestriction
{
public:
    using Tile = std::pair<int32_t, int32_t>;

    CGameRestriction_BlockTiles();

    // "BlockedTile" ("x,y", a missing part 0), then the base's fields.
    int SetField(const char* name, const char* value) override;
    int32_t GetRestrictionType() const override { return KIND_BLOCK_TILES; }
    const char* GetElementTag() const override { return "GameRestrictionBlockTiles"; }
    // Marks the tiles blocked (remembering their prior states) or gives the
    // prior states back. Nothing without a world or map.
    void Apply(int32_t active) override;

    void AddTile(int32_t x, int32_t y) { m_Tiles.emplace_back(x, y); }
    // Removes the first equal pair; 1 when one was removed.
    int RemoveTile(int32_t x, int32_t y);
    int HasTile(int32_t x, int32_t y) const;
    // Removes the pair when present, else appends it (the editor's clicks).
    void ToggleTile(int32_t x, int32_t y);
    const std::vector<Tile>& GetTiles() const { return m_Tiles; }
    // One "BlockedTile" element "x,y" per tile, in list order: the map file's
    // part of the restriction.
    void WriteTilesXML(CXMLFileCreator& writer, pugi::xml_node element) const;

protected:
    int LoadKindData(CSaveArchive* archive) override;
    void SaveKindData(CSaveArchive* archive) const override;

private:
    std::vector<Tile> m_Tiles;
    // The blocked value of each tile before the restriction blocked it, in
    // the tiles' order; empty while the restriction has not blocked them.
    std::vector<int32_t> m_PriorStates;
};
