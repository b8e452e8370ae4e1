#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CSpellDef;

// The rows of the city banner's two lists (CCityHUDWnd): four crest rows,
// one per city rank, each a multi-layer picture holding the owner's logo;
// and three kinds of enchantment cell: Full (an enchantment's icon over its
// colour), Empty (a free slot) and Blank (no slot). Each row loads its own
// layout in its constructor and takes the size of one named control.
//
// Threads: main thread, and the draw manager's task pass that fills the
// banner.
class CCityHUDEntry : public CCustomListBoxEntry
{
protected:
    // Named, laid out from the file, sized from the control of that name
    // (its size, when the layout has it). The control names are filed by
    // the derived constructor before it calls LoadEntryLayout.
    CCityHUDEntry(CCustomListBox* list, const char* rowName);
    void LoadEntryLayout(const char* layoutFile, const char* sizeControl);
};

class CCityHUDEnchantmentEntry_Blank : public CCityHUDEntry
{
public:
    explicit CCityHUDEnchantmentEntry_Blank(CCustomListBox* list);
};

class CCityHUDEnchantmentEntry_Empty : public CCityHUDEntry
{
public:
    explicit CCityHUDEnchantmentEntry_Empty(CCustomListBox* list);
};

class CCityHUDEnchantmentEntry_Full : public CCityHUDEntry
{
public:
    static constexpr uint32_t CONTROL_TINT = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;

    explicit CCityHUDEnchantmentEntry_Full(CCustomListBox* list);

    // Null does nothing; else the spell's icon colour, icon and name (as
    // tooltip).
    void SetSpell(const CSpellDef* spell);
    // The row's tint reaches every child; the colour control then takes
    // the spell's colour back, so that the cell shows its enchantment's.
    void SetTintColor(uint32_t argb, bool rgbOnly) override;

private:
    uint32_t m_IconColour = 0xFFFFFFFFu;
};

// A crest row: control 0 is a multi-layer picture with one layer.
class CCityHUDImageEntry : public CCityHUDEntry
{
public:
    static constexpr uint32_t CONTROL_CREST = 0;

protected:
    CCityHUDImageEntry(CCustomListBox* list, const char* rowName, const char* layoutFile, const char* crestControl);
};

class CCityHUDImageEntry_Basic : public CCityHUDImageEntry
{
public:
    explicit CCityHUDImageEntry_Basic(CCustomListBox* list);
};

class CCityHUDImageEntry_Conclave : public CCityHUDImageEntry
{
public:
    explicit CCityHUDImageEntry_Conclave(CCustomListBox* list);
};

class CCityHUDImageEntry_Fortress : public CCityHUDImageEntry
{
public:
    explicit CCityHUDImageEntry_Fortress(CCustomListBox* list);
};

class CCityHUDImageEntry_Trade : public CCityHUDImageEntry
{
public:
    explicit CCityHUDImageEntry_Trade(CCustomListBox* list);
};

// Layer 0 of the row's crest picture becomes the logo (untinted, no crop)
// and the row takes the colour as its tint. Null row does nothing.
void SetCrestEntryImage(CCityHUDImageEntry* row, const char* logo, uint32_t colour);
