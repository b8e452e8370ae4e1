#pragma once

#include <cstdint>
#include <string>

class CCity;
class CPlayer;
class CQuestData;
class CUnit;

// Who receives a treasure: the unit that found it, the player and city it
// goes to, the quest on whose behalf it is given, the tile that map
// effects land on, and the text naming where it came from (shown by the
// trophy windows). Giving a treasure fills in the name of a random item it
// gave.
//
// The unit, the city and the quest are held with one reference each; the
// player is borrowed (the world keeps its players).
//
// Threads: the game thread.
class CTreasureApplication
{
public:
    CTreasureApplication() = default;
    ~CTreasureApplication();
    CTreasureApplication(const CTreasureApplication&) = delete;
    CTreasureApplication& operator=(const CTreasureApplication&) = delete;

    // Back to the defaults: references released, texts empty, no player,
    // tile (-1, -1).
    void Init();
    // References released and texts emptied.
    void Clear();

    // Each stores with a reference, releasing the one held before.
    void SetUnit(CUnit* unit);
    void SetCity(CCity* city);
    // The quest's state; it keeps the objects the rewards make for it.
    void SetQuest(CQuestData* quest);
    void SetPlayer(CPlayer* player) { m_Player = player; }
    void SetTile(int32_t x, int32_t y);
    void SetSourceName(const char* name);
    void SetItemName(const char* name);

    CUnit* GetUnit() const { return m_Unit; }
    CCity* GetCity() const { return m_City; }
    CQuestData* GetQuest() const { return m_Quest; }
    CPlayer* GetPlayer() const { return m_Player; }
    int32_t GetTileX() const { return m_TileX; }
    int32_t GetTileY() const { return m_TileY; }
    const std::string& GetSourceName() const { return m_SourceName; }
    const std::string& GetItemName() const { return m_ItemName; }

private:
    CUnit* m_Unit = nullptr;           // one reference
    std::string m_SourceName;
    CQuestData* m_Quest = nullptr;     // one reference
    int32_t m_TileX = -1;
    int32_t m_TileY = -1;
    CPlayer* m_Player = nullptr;       // borrowed
    CCity* m_City = nullptr;           // one reference
    std::string m_ItemName;
};
