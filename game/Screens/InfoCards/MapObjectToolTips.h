#pragma once

#include "engine/GUI/ToolTipData.h"

#include <cstdint>
#include <string>
#include <vector>

class CGoodieHut;
class CQuestLocation;
class CResourceHoard;
class CUnit;

// The hover tooltips of the world map's objects: a title and a few lines
// read from the object when the tooltip is made, shown as text ("title",
// then a line each) in the generic tooltip window. The world map view keeps
// the one it shows and, on the next hover, makes a new one only when the
// content differs (HasSameContent), so moving between two objects that read
// alike does not rebuild the window.
// Waits for: CInfoCardWnd (the cards' own windows, with their pictures)
//
// Copies are plain (the view keeps a heap copy of the one it made on the
// stack); objects are not held, only what was read from them.
//
// Threads: main thread.
class CMapObjectToolTipData : public CToolTipData
{
public:
    CMapObjectToolTipData() : CToolTipData(0) {}

    // A card always has content, even before it is read.
    bool IsEmpty() const override { return false; }

    // The same kind of card with the same title and lines; false for null,
    // a plain tooltip or another kind of card.
    bool HasSameContent(const CToolTipData* other) const;
    // A copy on the heap with a new count, or null when memory runs out.
    virtual CMapObjectToolTipData* Clone() const = 0;

    const std::string& GetTitle() const { return m_Title; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }

protected:
    CMapObjectToolTipData(const CMapObjectToolTipData& other) = default;
    void SetTitle(const std::string& title);
    void AddLine(const std::string& line);

private:
    // The shown text: the title and each line, joined by line breaks.
    void RebuildText();

    std::string m_Title;
    std::vector<std::string> m_Lines;
};

// A unit: its name, its owner, the army it leads (leadsArmy: the unit's
// army members are counted) and its health.
class CUnitToolTipData : public CMapObjectToolTipData
{
public:
    CUnitToolTipData(const CUnit* unit, int32_t leadsArmy);
    CMapObjectToolTipData* Clone() const override;
    int32_t LeadsArmy() const { return m_LeadsArmy; }

private:
    int32_t m_LeadsArmy = 0;
};

// A goodie hut: its name and its type's description.
class CGoodieHutInfoCard : public CMapObjectToolTipData
{
public:
    explicit CGoodieHutInfoCard(const CGoodieHut* hut);
    CMapObjectToolTipData* Clone() const override;
};

// A quest location: its name and its type's description; "Visited" once a
// champion has been there.
class CQuestLocationInfoCard : public CMapObjectToolTipData
{
public:
    explicit CQuestLocationInfoCard(const CQuestLocation* location);
    CMapObjectToolTipData* Clone() const override;
};

// A resource hoard or shard: the resource's name, and whether the local
// player can work it yet.
class CResourceHoardInfoCard : public CMapObjectToolTipData
{
public:
    explicit CResourceHoardInfoCard(const CResourceHoard* hoard);
    CMapObjectToolTipData* Clone() const override;
};
