#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CCustomListGrid;
class CInfoCardWnd;
class CUnit;

// The info card of one unit (card kind 1): the card shown when the player
// points at a unit or an army on the world map, a unit row of the ledger
// and relations tabs, a unit in the help pages. Top to bottom: a header
// (portrait, name, threat shield), four stat cells (moves, attack,
// defence, hit points), the spells acting on the unit and the status lines
// (why a wanderer cannot be recruited; how long the unit stays
// immobilized).
//
// Mode 0 is the plain unit card; any other mode the army card: when the
// unit leads an army the title, threat and stat cells describe the whole
// army and the effect and immobilize blocks are left out.
//
// The key is "<name>_<object id>". The card keeps a snapshot of what it
// showed (hit points, spell effects, immobilized, turn, recruit check) and
// answers IsSameToolTip false once any of them changed, so the rows are
// rebuilt after a new turn or a change of hit points.
//
// The card holds a reference to its unit; a copy takes its own (the world
// map view attaches a heap copy of the card it built for comparison).
// Cards are views: nothing here changes the unit.
//
// Threads: main thread.
class CUnitToolTipData : public CInfoCardToolTipBase
{
public:
    // The unit may be null (an empty card). The unit is not changed; the
    // reference count is the card's hold on it.
    CUnitToolTipData(const CUnit* unit, int32_t mode);
    CUnitToolTipData();
    // Every field copied; the copy takes its own reference to the unit.
    CUnitToolTipData(const CUnitToolTipData& other);
    CUnitToolTipData& operator=(const CUnitToolTipData&) = delete;
    ~CUnitToolTipData() override;
    // What the card holds goes (the world is clearing).
    void DropGameObjects() override;

    // Releases the held unit and holds this one; a unit sets the key.
    void SetUnit(const CUnit* unit);
    // The unit released, mode 0, then the base's (key emptied, kind 0).
    void Clear() override;
    // The base's key test, the same kind of card, mode and anchoring, then
    // the snapshot of the last build against the unit as it is now.
    bool IsSameToolTip(const CToolTipData* other) const override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    // The owner's display colour (relation colouring allowed); opaque black
    // without a world, a unit or an owner.
    void GetTitleTintColor(float colour[4]) const override;
    // The unit's world tile while it stands registered on the world map;
    // the outputs unchanged otherwise.
    void GetAnchorTile(int32_t& tileX, int32_t& tileY, int32_t& isTactical) const override;
    bool FitWidthToRows() const override { return true; }

    // The recruit and immobilize lines.
    virtual void AddStatusLines(CInfoCardWnd* window, CCustomListGrid* listGrid);
    // The spells acting on the unit; true when a line was added.
    virtual bool AddEffectLines(CInfoCardWnd* window, CCustomListGrid* listGrid);

    // Borrowed; null for an empty card.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetMode() const { return m_Mode; }
    float GetShownHitPoints() const { return m_ShownHitPoints; }
    int32_t GetShownTurn() const { return m_ShownTurn; }

protected:
    // The card's header and stat grid (army: the army's values).
    void AddHeader(CInfoCardWnd* window, CCustomListGrid* listGrid, bool army);
    void AddStatGrid(CInfoCardWnd* window, CCustomListGrid* listGrid, bool army);
    // The hit points the card shows now: the battle's while the unit
    // fights, the army's with a mode, else the unit's.
    float GetCurrentHitPoints() const;
    // The spell effects counted now (the battle's while the unit fights).
    int32_t CountCurrentSpellEffects() const;
    void SetShownSpellEffects(int32_t count) { m_ShownSpellEffects = count; }

private:
    SmartPtr<CUnit> m_Unit;
    float m_ShownHitPoints = 0.0f;
    int32_t m_ShownImmobilized = 0;
    int32_t m_ShownTurn = 0;
    std::string m_RecruitReason;
    int32_t m_RecruitResult = 1;
    int32_t m_Mode = 0;
    int32_t m_ShownSpellEffects = 0;
};
