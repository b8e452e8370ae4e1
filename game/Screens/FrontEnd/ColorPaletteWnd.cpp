/*
 * Gives a grid of swatch windows their fixed colours and turns a click on one into a message to
 * the parent that carries the swatch's tint. Initialize builds the controls, finds the swatches by
 * name and tints them from the table. HandleMessage later finds the clicked one by id and reads
 * the colour back from its tint, so a click does not consult the table. LoadResources runs
 * Initialize once the layout has come in.
 */
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"

#include <cstdio>
#include <new>

namespace
{
// Swatch n takes entry n - 1; alpha is added when tinting. Two oranges are
// the same on purpose: the grid keeps its rows of four even.
constexpr uint32_t PALETTE_SWATCH_RGB[CColorPaletteWnd::SWATCH_COUNT] = {
    0xFFE0C4, 0xFFD9B2, 0xFFCC99, 0xFFC282, 0xE5A563, 0xD99961, 0xB07A4A, 0x8A5F36,
    0x633F1E, 0x4F3014, 0x38210D, 0x210F05, 0x93C9A5, 0x47A363, 0x307545, 0x1E5430,
    0x9FB5CF, 0x5782AB, 0x336699, 0x1E3F63, 0xEB6161, 0xE32929, 0xA61C1C, 0x6B0F0F,
    0xFFFFCF, 0xF7F75E, 0xCFCF00, 0x949400, 0xED9154, 0xEB6E1C, 0xEB6E1C, 0x8A3D0D,
    0xB085C2, 0x8C4DA6, 0x663678, 0x541F66, 0xFFFFFF, 0xC8C8C8, 0x969696, 0x646464,
    0x323232, 0x000000, 0xFF0000, 0xFF6600, 0xFFFF00, 0x00FF00, 0x0000FF, 0x9900CC,
};
// ORed over a table entry, whose top byte is zero: 0x336699 becomes 0xFF336699.
constexpr uint32_t PALETTE_OPAQUE = 0xFF000000u;
// What a click on no known swatch hands on.
constexpr uint32_t PALETTE_NO_SWATCH_COLOR = 0xFFFFFFFFu;
} // namespace

CColorPaletteWnd::CColorPaletteWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ColorPaletteWnd");
    SetLayoutFile("screens/ColorPaletteWnd.zudedo");
}

MWin* CColorPaletteWnd::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    // A failed allocation gives null instead of an exception, hence the test before the id is set.
    // The id matters later: it is the low half of the message sent for a pick.
    CColorPaletteWnd* palette = new (std::nothrow) CColorPaletteWnd(parent);
    if (palette != nullptr) {
        palette->SetId(id);
    }
    return palette;
}

HRESULT CColorPaletteWnd::RegisterUserType()
{
    return RegisterEFUserType(USER_TYPE_NAME, &CColorPaletteWnd::Create);
}

uint32_t CColorPaletteWnd::GetSwatchColor(uint32_t swatch)
{
    // Numbers start at 1, so 0 must be refused before the subtraction, which would wrap round and
    // index far outside the table. Swatch 1 gives 0xFFFFE0C4, swatch 48 gives 0xFF9900CC and 49
    // gives all bits set.
    if (swatch < 1 || swatch > SWATCH_COUNT) {
        return PALETTE_NO_SWATCH_COLOR;
    }
    return PALETTE_OPAQUE | PALETTE_SWATCH_RGB[swatch - 1];
}

void CColorPaletteWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // The swatches stay out of the control table: their clicks arrive with
    // their own ids, which HandleMessage looks up below the palette.
    for (uint32_t swatch = 1; swatch <= SWATCH_COUNT; ++swatch) {
        char name[48];
        std::snprintf(name, sizeof(name), "ColorPicker_Swatch_Color_%lu", static_cast<unsigned long>(swatch));
        MWin* found = nullptr;
        // Searches each child's subtree in turn and stops at the first match, so of two windows
        // with the same name the one under the earlier child wins.
        for (uint32_t i = 0, count = GetChildCount(); i < count && found == nullptr; ++i) {
            MWin* child = GetChildAt(i);
            found = child != nullptr ? child->FindDescendantByName(name) : nullptr;
        }
        m_Swatches[swatch - 1].Reset(found);
        if (found != nullptr) {
            found->SetTintColor(GetSwatchColor(swatch), false);
        }
    }
    classEditFieldWin::Initialize();
}

void CColorPaletteWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    // Waits for the layout, because Initialize would otherwise load it on the spot. A call that
    // comes too early leaves the palette uninitialised, and a later one completes it.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
}

intptr_t CColorPaletteWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                        uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_BUTTON_CLICKED: {
        const uint16_t id = uint16_t(message & 0xFFFFu);
        MWin* swatch = nullptr;
        for (uint32_t i = 0, count = GetChildCount(); i < count && swatch == nullptr; ++i) {
            MWin* child = GetChildAt(i);
            swatch = child != nullptr ? child->FindDescendantById(id) : nullptr;
        }
        // The colour itself travels, not the swatch's number: a click on swatch 19 sends
        // 0xFF336699 as long as its tint is unchanged.
        const uint32_t colour = swatch != nullptr ? swatch->GetTintColor() : PALETTE_NO_SWATCH_COLOR;
        NotifyParent(this, MakeMWinMessage(MSG_SWATCH_PICKED, GetId()), uintptr_t(colour), 0);
        return 1;
    }
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    default:
        return 0;
    }
}

MWin* CColorPaletteWnd::GetSwatch(uint32_t swatch) const
{
    if (swatch < 1 || swatch > SWATCH_COUNT) {
        return nullptr;
    }
    return m_Swatches[swatch - 1].Get();
}
