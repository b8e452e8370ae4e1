#pragma once

#include "engine/GUI/CustomListBoxEntry.h"
#include "game/hud/HUDYieldMap.h"

#include <cstdint>
#include <string>

// The row of the tile yield badge (CTileYieldHUDWnd): grain and materials,
// and in the essence row the essence too. Amounts are written with one
// decimal when they have one ("1.5"), without when they are whole ("2"); a
// missing grain or materials amount shows 0.
//
// Threads: as CTileYieldHUDWnd.
class CTileYieldHUDEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_GRAIN = 1;
    static constexpr uint32_t CONTROL_MATERIALS = 2;

    virtual void SetYields(const HUDYieldMap& yields);

protected:
    CTileYieldHUDEntryWnd(CCustomListBox* list, const char* rowName, const char* layoutFile, bool withEssence);
    // The amount into the static text: present, as above; absent, 0.
    void SetYieldText(uint32_t index, const HUDYieldMap& yields, const char* resource);
};

class CTileYieldHUDWithEssenceEntryWnd : public CTileYieldHUDEntryWnd
{
public:
    static constexpr uint32_t CONTROL_ESSENCE = 3;

    explicit CTileYieldHUDWithEssenceEntryWnd(CCustomListBox* list);
    void SetYields(const HUDYieldMap& yields) override;
};

class CTileYieldHUDWithoutEntryWnd : public CTileYieldHUDEntryWnd
{
public:
    explicit CTileYieldHUDWithoutEntryWnd(CCustomListBox* list);
};

// The text a yield amount is written as: FormatNumber with one decimal, no sign.
void FormatHUDYield(float amount, std::string& text);
