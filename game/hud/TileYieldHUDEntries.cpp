/*
 * Fills the row of a tile's yields by looking amounts up by resource name and writing them into
 * static texts. The base constructor does the shared work of naming controls, loading the layout
 * and sizing the row; the two derived rows pass it their own layout and whether there is an
 * essence text. SetYields is virtual, and the essence row runs the base version before adding its
 * own amount.
 */
#include "game/hud/TileYieldHUDEntries.h"

#include "engine/Core/StringUtils.h"

namespace
{
constexpr const char* YIELD_GRAIN = "TileYieldGrain";
constexpr const char* YIELD_MATERIALS = "TileYieldMaterials";
constexpr const char* YIELD_ESSENCE = "TileYieldEssence";
} // namespace

CTileYieldHUDEntryWnd::CTileYieldHUDEntryWnd(CCustomListBox* list, const char* rowName, const char* layoutFile,
                                             bool withEssence)
    : CCustomListBoxEntry(list)
{
    SetName(rowName);
    SetControlName("Yields_Hud_Container", CONTROL_CONTAINER);
    SetControlName("Yields_Hud_Food_Title", CONTROL_GRAIN);
    SetControlName("Yields_Hud_Materials_Title", CONTROL_MATERIALS);
    if (withEssence) {
        // Named here and not in the derived constructor: the layout is loaded below, before a
        // derived constructor's body runs.
        SetControlName("City_Hud_Name_Title3", CTileYieldHUDWithEssenceEntryWnd::CONTROL_ESSENCE);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(layoutFile))) {
        return;
    }
    // Without a container the row keeps the size it had.
    if (MWin* container = GetControl(CONTROL_CONTAINER)) {
        SetSize(uint16_t(container->GetWidth()), uint16_t(container->GetHeight()));
    }
}

void CTileYieldHUDEntryWnd::SetYields(const HUDYieldMap& yields)
{
    SetYieldText(CONTROL_GRAIN, yields, YIELD_GRAIN);
    SetYieldText(CONTROL_MATERIALS, yields, YIELD_MATERIALS);
}

void CTileYieldHUDEntryWnd::SetYieldText(uint32_t index, const HUDYieldMap& yields, const char* resource)
{
    const auto found = yields.find(resource);
    // An absent resource writes 0 instead of returning early, so no older amount stays in the
    // text.
    if (found == yields.end()) {
        SetStaticTextNumber(index, 0, false, nullptr);
        return;
    }
    std::string text;
    FormatHUDYield(found->second, text);
    SetStaticText(index, text.c_str());
}

CTileYieldHUDWithEssenceEntryWnd::CTileYieldHUDWithEssenceEntryWnd(CCustomListBox* list)
    : CTileYieldHUDEntryWnd(list, "TileYieldHUDWithEntryWnd", "YieldHudWnd.zudedo", true)
{
}

void CTileYieldHUDWithEssenceEntryWnd::SetYields(const HUDYieldMap& yields)
{
    CTileYieldHUDEntryWnd::SetYields(yields);
    const auto essence = yields.find(YIELD_ESSENCE);
    // An amount of 0 or less leaves the essence text untouched, unlike grain and materials, which
    // are written whatever their amount.
    if (essence != yields.end() && essence->second > 0.0f) {
        SetYieldText(CONTROL_ESSENCE, yields, YIELD_ESSENCE);
    }
}

CTileYieldHUDWithoutEntryWnd::CTileYieldHUDWithoutEntryWnd(CCustomListBox* list)
    : CTileYieldHUDEntryWnd(list, "TileYieldHUDWithoutEntryWnd", "YieldHud2Wnd.zudedo", false)
{
}

void FormatHUDYield(float amount, std::string& text)
{
    FormatNumber(text, amount, 1, false);
}
