#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CFactionConfig;
class CUnitType;

// One colour of the custom faction editor's colours tab: the colour's name
// and a swatch in the faction's colour. Activating the row opens the colour
// picker beside the swatch; the picker's answer (OK: the colour mixed;
// cancel: the colour the swatch had) goes into the faction, the row repaints
// and the editor rebuilds its list and its 3D unit's colours.
//
// Ownership: the list owns the row; the row holds one reference to the
// faction and one to the unit type. While the picker's target, the row
// clears itself from the picker when it goes.
//
// Threads: main thread.
class CCustomizeFactionColorEntryWnd : public CCustomListBoxEntry, public IColorPickTarget
{
public:
    static constexpr const char* WINDOW_NAME = "CustomFactionColorEntry";
    static constexpr const char* LAYOUT_FILE = "screens\\CustomizeFactionColorEntryWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CustomizeFactionWnd";

    static constexpr uint32_t CONTROL_BACK = 0;     // "Customize_Faction_Color_Entry_Back"
    static constexpr uint32_t CONTROL_TITLE = 1;    // "Customize_Faction_Color_Title"
    static constexpr uint32_t CONTROL_SWATCH = 2;   // "Customize_Faction_Color_Swatch"
    static constexpr uint32_t CONTROL_COUNT = 3;

    static const char* const* GetControlNames();

    // Its layout loaded and its controls made; sized to its back.
    explicit CCustomizeFactionColorEntryWnd(CCustomListBox* list);
    ~CCustomizeFactionColorEntryWnd() override;

    // index: the entry of the faction's colour table (0..8); name: the
    // table key of the row's text ("FactionColor", "Color0".."Color7");
    // pairFlag 1: the row edits the faction's unit skin and hair pair
    // instead. The faction and unit type are held (earlier ones dropped);
    // the row is shown.
    void SetUp(int32_t index, const char* name, CFactionConfig* faction, CUnitType* unitType, int32_t pairFlag);

    // Fractions 0..1. Into the faction (without one, nothing is stored),
    // the row shown again, then the editor's list and display refreshed.
    void SetColor(float red, float green, float blue, float alpha);
    // The picker's answer.
    void OnColorPicked(float red, float green, float blue, float alpha) override;
    // Only with the picker hidden and a popup manager: the picker placed at
    // the swatch, queued (kind 9), this row its target, and both its
    // colours the swatch's tint. 1 when queued, else 0.
    int32_t OpenColorPicker();

    // -1 until set up.
    int32_t GetColorIndex() const { return m_ColorIndex; }
    const std::string& GetColorName() const { return m_ColorName; }
    int32_t GetPairFlag() const { return m_PairFlag; }
    CFactionConfig* GetFaction() const { return m_Faction.Get(); }
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }
    // The swatch's colour (A8R8G8B8) as the row shows it; opaque white
    // without a swatch.
    uint32_t GetSwatchColor() const;

    // A click selects the row in its list (or deselects a selected one in a
    // list of several selections); the pointer over it makes it the hot
    // row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void ShowColor();

    SmartPtr<CFactionConfig> m_Faction;
    SmartPtr<CUnitType> m_UnitType;
    std::string m_ColorName;
    int32_t m_ColorIndex = -1;
    int32_t m_PairFlag = 0;
};
