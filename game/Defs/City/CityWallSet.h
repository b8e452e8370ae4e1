#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// The pieces that draw a city's wall (XML element "CityWallSet", type id
// 103): straight pieces, inner and outer corners, fillers and gates, their
// icons and selection icons, and the walls' defence bonus. Players take the
// set of their faction; a saved city names its set.
//
// Threads: filled by one loading thread, then read only.
class CCityWallSet : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CityWallSet";
    static constexpr int32_t TYPE_ID = 103;
    // Every faction's fallback.
    static constexpr const char* FALLBACK_NAME = "CityWalls_Fence";

    CCityWallSet();
    ~CCityWallSet() override;

    // After the base: the eight icon texts, DefenseBonus (int32), then the
    // Straight, InnerCorner, OuterCorner, Filler and Gate lists (int32 count
    // and strings each). Load appends to the lists. 1 when read whole; 0 for
    // a null archive or a short stream (nothing of the record is kept).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The fourteen tags in any letter case; a list tag appends. Answers 1
    // for every tag, one it does not hold included (nothing changes then).
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Writes nothing; answers 0.
    HRESULT WriteXML(const char* path, int flag) override;
    // Clear.
    void ClearData() override;

    void Clear();

    // Null texts are ignored.
    void AddStraight(const char* name);
    void AddInnerCorner(const char* name);
    void AddOuterCorner(const char* name);
    void AddFiller(const char* name);
    void AddGate(const char* name);

    // The piece at the index, borrowed; null when the index is not below the count.
    const char* GetStraight(uint32_t index) const;
    const char* GetInnerCorner(uint32_t index) const;
    const char* GetOuterCorner(uint32_t index) const;
    const char* GetFiller(uint32_t index) const;
    const char* GetGate(uint32_t index) const;
    uint32_t GetStraightCount() const { return uint32_t(m_Pieces[PIECE_STRAIGHT].size()); }
    uint32_t GetInnerCornerCount() const { return uint32_t(m_Pieces[PIECE_INNER_CORNER].size()); }
    uint32_t GetOuterCornerCount() const { return uint32_t(m_Pieces[PIECE_OUTER_CORNER].size()); }
    uint32_t GetFillerCount() const { return uint32_t(m_Pieces[PIECE_FILLER].size()); }
    uint32_t GetGateCount() const { return uint32_t(m_Pieces[PIECE_GATE].size()); }

    const char* GetStraightIcon() const { return m_Icons[ICON_STRAIGHT].c_str(); }
    const char* GetInnerCornerIcon() const { return m_Icons[ICON_INNER_CORNER].c_str(); }
    const char* GetOuterCornerIcon() const { return m_Icons[ICON_OUTER_CORNER].c_str(); }
    const char* GetGateIcon() const { return m_Icons[ICON_GATE].c_str(); }
    const char* GetStraightSelectionIcon() const { return m_Icons[ICON_STRAIGHT_SELECTION].c_str(); }
    const char* GetInnerCornerSelectionIcon() const { return m_Icons[ICON_INNER_CORNER_SELECTION].c_str(); }
    const char* GetOuterCornerSelectionIcon() const { return m_Icons[ICON_OUTER_CORNER_SELECTION].c_str(); }
    const char* GetGateSelectionIcon() const { return m_Icons[ICON_GATE_SELECTION].c_str(); }
    int32_t GetDefenseBonus() const { return m_DefenseBonus; }

private:
    enum EPiece
    {
        PIECE_STRAIGHT,
        PIECE_INNER_CORNER,
        PIECE_OUTER_CORNER,
        PIECE_FILLER,
        PIECE_GATE,
        PIECE_COUNT,
    };
    // In the order of the record.
    enum EIcon
    {
        ICON_STRAIGHT,
        ICON_INNER_CORNER,
        ICON_OUTER_CORNER,
        ICON_GATE,
        ICON_STRAIGHT_SELECTION,
        ICON_INNER_CORNER_SELECTION,
        ICON_OUTER_CORNER_SELECTION,
        ICON_GATE_SELECTION,
        ICON_COUNT,
    };

    const char* GetPiece(EPiece piece, uint32_t index) const;
    void AddPiece(EPiece piece, const char* name);

    std::vector<std::string> m_Pieces[PIECE_COUNT];
    std::string m_Icons[ICON_COUNT];
    int32_t m_DefenseBonus = 0;
};

class CPlayer;

// The list of wall sets; one reference held on each. Functions returning a
// set add a reference for the caller. Threads: every function locks.

// By name hash (any letter case); null for a null name or none.
CCityWallSet* FindCityWallSet(const char* name);
// A new unnamed set appended (the registry names it).
CCityWallSet* CreateCityWallSet();
void SaveAllCityWallSets(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's sets dropped again.
int LoadAllCityWallSets(CSaveArchive* archive);
void ResetCityWallSets();
void DeleteAllCityWallSets();

// The set named by the player's faction ("DefaultCityWallSet"); when the
// faction names none or an unknown one, "WARNING: Faction: %s does not have
// a default city wall set, using default: %s" and the "CityWalls_Fence" set.
// Without a player that set without a warning. Null when it is missing too.
CCityWallSet* GetPlayerCityWallSet(const CPlayer* player);

// A forwarder to the list for the definition registry (tag "CityWallSet").
std::unique_ptr<IDataDefTypeList> CreateCityWallSetDefList();
