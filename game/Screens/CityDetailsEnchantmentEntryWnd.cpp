/*
 * Fills one enchantment row of the city details screen and lets the player ask to cancel the
 * spell. The constructor loads the layout and hands over to SetEnchantment, which switches the row
 * between used and free by showing either the cancel button or the free mark. SetEnchantment shows
 * the button for any used slot, so a screen that must not offer it calls SetCancelButtonHidden
 * afterwards. A click on the button reaches HandleMessage, and AskCancelEnchantment queues a
 * confirmation box; the row itself ends nothing.
 */
#include "game/Screens/CityDetailsEnchantmentEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/CancelEnchantmentMessageData_CityDetails.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/SpellDef.h"

#include <new>
#include <string>

namespace
{
constexpr int32_t CITY_DETAILS_CANCEL_BOX_KIND = 61;
// An icon drawn as its picture is, untinted.
constexpr uint32_t CITY_DETAILS_UNTINTED = 0xFFFFFFFFu;

uint32_t EnchantmentIconTint(const CSpellDef& spell)
{
    // A definition that names no colour keeps all four components at 0:
    // taken as it stands, the tint's alpha 0 would hide the icon.
    const float* colour = spell.GetIconColor();
    // Only alpha is tested: (0.2, 0.4, 1, 0) is drawn untinted, while the same colour with alpha 1
    // is packed and used as the tint.
    if (colour[3] <= 0.0f) {
        return CITY_DETAILS_UNTINTED;
    }
    return PackScreenColour(colour[0], colour[1], colour[2], colour[3]);
}

std::string EnchantmentIconPicture(const CSpellDef& spell)
{
    if (!spell.GetImage().empty()) {
        return spell.GetImage();
    }
    // The spell's icon stands in for a definition without its own image.
    if (!spell.GetIconFG().empty()) {
        return spell.GetIconFG();
    }
    // An empty name is a valid result: the slot stays usable without a picture, and the log names
    // the spell.
    EchoDebugMessage("WARNING: CCityDetailsEnchantmentEntryWnd: spell '%s' has no image; its slot shows none",
                     spell.GetInternalName());
    return std::string();
}
} // namespace

CCityDetailsEnchantmentEntryWnd::CCityDetailsEnchantmentEntryWnd(CCustomListBox* list,
                                                                 CActiveEnchantment* enchantment,
                                                                 int32_t ownerPlayerId)
    : CCustomListBoxEntry(list), m_OwnerPlayerId(ownerPlayerId)
{
    SetName("CityDetailsEnchantmentEntryWnd");
    SetControlName("City_Details_Enchantment_Entry_Image", CONTROL_IMAGE);
    SetControlName("City_Details_Enchantment_Entry_Picture", CONTROL_PICTURE);
    SetControlName("City_Details_Enchantment_Entry_Close", CONTROL_CANCEL);
    SetControlName("City_Details_Enchantment_Entry_Icon", CONTROL_FREE_MARK);
    // When the layout fails to load, size, button routing and tint are skipped but SetEnchantment
    // still runs, which is why it tests for each control before touching it.
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        if (const MWin* back = GetControl(CONTROL_IMAGE)) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        }
        RouteButtonMessagesToSelf();
        if (MWin* picture = GetControl(CONTROL_PICTURE)) {
            // Tinting is switched on once here; the colour itself follows in SetEnchantment for
            // each spell.
            picture->EnableTint(true);
        }
    }
    SetEnchantment(enchantment);
}

CCityDetailsEnchantmentEntryWnd::~CCityDetailsEnchantmentEntryWnd() = default;

// Can be called again on an existing row. The old reference is dropped first, then one of two
// branches sets the button, the mark and the tooltip for the new state.
void CCityDetailsEnchantmentEntryWnd::SetEnchantment(CActiveEnchantment* enchantment)
{
    m_Enchantment.Reset();
    if (enchantment == nullptr) {
        // A free slot has no caster, so an id given to the constructor together with a null
        // enchantment also ends up as -1.
        m_OwnerPlayerId = -1;
        if (GetControl(CONTROL_CANCEL) != nullptr) {
            HideControl(CONTROL_CANCEL, true, false);
        }
        if (GetControl(CONTROL_FREE_MARK) != nullptr) {
            HideControl(CONTROL_FREE_MARK, false, false);
        }
        if (GetControl(CONTROL_PICTURE) != nullptr) {
            const char* text = GetTableString("CityDetailsWnd", "AvailableSlot", 0, 0);
            SetControlToolTipText(CONTROL_PICTURE, text != nullptr ? text : "", TOOLTIP_WINDOW_BASIC);
        }
        return;
    }
    m_Enchantment = enchantment;
    const CSpellDef* spell = enchantment->GetSpell();
    // Without a spell the slot still counts as used, because the enchantment is already stored,
    // but picture, tooltip and buttons stay as they were.
    if (spell == nullptr) {
        return;
    }
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        SetControlTintColor(CONTROL_PICTURE, EnchantmentIconTint(*spell), false);
        const std::string picture =
            ResolveScreenPicture("CCityDetailsEnchantmentEntryWnd", EnchantmentIconPicture(*spell));
        SetPictureFrame(CONTROL_PICTURE, picture.c_str(), true);
        // If the card cannot be allocated, the picture is shown without a new tooltip; the rest of
        // the row is still set up.
        SmartPtr<CSpellDefInfoCard> card(new (std::nothrow) CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr));
        if (card) {
            SetControlToolTip(CONTROL_PICTURE, card.Get());
        }
    }
    if (GetControl(CONTROL_CANCEL) != nullptr) {
        HideControl(CONTROL_CANCEL, false, false);
    }
    if (GetControl(CONTROL_FREE_MARK) != nullptr) {
        HideControl(CONTROL_FREE_MARK, true, false);
    }
}

void CCityDetailsEnchantmentEntryWnd::SetCancelButtonHidden(bool hidden)
{
    if (GetControl(CONTROL_CANCEL) != nullptr) {
        // A free slot keeps the button hidden even when hidden is false, so a caller can pass its
        // ownership test without asking what kind of slot this is.
        HideControl(CONTROL_CANCEL, hidden || IsFreeSlot(), false);
    }
}

void CCityDetailsEnchantmentEntryWnd::AskCancelEnchantment()
{
    if (IsFreeSlot() || GetOrvanePopupManager() == nullptr) {
        return;
    }
    // The box gets the caster's player, the enchantment and the list holding this row, so the
    // answer can be handled apart from the row.
    SmartPtr<CCancelEnchantmentMessageData_CityDetails> box(new (std::nothrow) CCancelEnchantmentMessageData_CityDetails(
        m_OwnerPlayerId, m_Enchantment.Get(), GetOwnerList()));
    if (box) {
        QueueGamePopup(CITY_DETAILS_CANCEL_BOX_KIND, box.Get(), true);
    }
}

intptr_t CCityDetailsEnchantmentEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                        uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message carry the control's number, so 2 there means the cancel
        // button. A click on another control is swallowed below without effect.
        if ((message & 0xFFFFu) == CONTROL_CANCEL) {
            AskCancelEnchantment();
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
