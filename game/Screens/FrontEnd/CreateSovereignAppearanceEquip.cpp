// The appearance page's choices applied to the creator's unit type: the
// animation pack, the textures, gear and look items put on and taken off,
// and what gear costs in customisation points.
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"

#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Shell/IGamePresentation.h"

#include <strings.h>

#include <algorithm>
#include <string>

namespace
{
// Turns a chosen row into changes on the unit type in m_UnitType, keeping the rows' ticks and the
// creator's point balance in step. ApplyRow is the centre: it reads the points and gear cost
// before the change, hands the work to a texture branch or to the equip and remove methods, then
// books the difference and refreshes which gear rows are open. Clothes and hair are also
// remembered in m_LookItems, so that PutBackLookItems can restore a piece once the gear that
// displaced it is gone. Animation packs take their own path through SelectAnimationPack, which
// books no points.
constexpr int32_t APPEARANCE_SKIN_TEXTURE_SLOT = 1;
constexpr int32_t APPEARANCE_EYE_TEXTURE_SLOT = 13;

// Slot numbers outside 0 to ITEM_SLOT_NONE - 1 are skipped, so two items that both list "no slot"
// do not count as rivals.
bool AppearanceSharesSlot(const CGameItemType& a, const CGameItemType& b)
{
    for (int32_t slot : a.GetSlotTypeList()) {
        if (slot >= 0 && slot < ITEM_SLOT_NONE && b.HasSlotType(slot)) {
            return true;
        }
    }
    return false;
}

bool AppearanceIsLook(const CGameItemType& item)
{
    return item.IsClothes() || item.IsHair();
}

// Whether every slot the item takes is free on the type: a look item comes
// back only whole, never by pushing off the gear that covers part of it.
bool AppearanceSlotsFree(const CUnitType& type, const CGameItemType& item)
{
    for (int32_t slot : item.GetSlotTypeList()) {
        if (slot >= 0 && slot < ITEM_SLOT_NONE && type.HasEquipmentInSlot(slot)) {
            return false;
        }
    }
    return true;
}

// Without a creator window the balance reads as 0, which leaves open only the gear that is worn or
// has no positive net cost.
int32_t AppearancePointsRemaining()
{
    return g_pCreateSovereignWnd != nullptr ? g_pCreateSovereignWnd->GetPointsRemaining() : 0;
}
} // namespace

void CCreateSovereignAppearanceSubWnd::NotifyUnitTypeChanged(int32_t animation)
{
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->OnUnitTypeChanged(animation);
    }
}

void CCreateSovereignAppearanceSubWnd::SelectAnimationPack(CCreateSovereignItemEntryWnd* row)
{
    CUnitType* type = m_UnitType.Get();
    const COrvaneAnimationPack* pack = row != nullptr ? row->GetAnimationPack() : nullptr;
    if (m_MainList == nullptr || type == nullptr || pack == nullptr) {
        return;
    }
    // The old pack's row is found by the name still stored on the type, so this must run before
    // SetField replaces that name.
    for (CCreateSovereignItemEntryWnd* other : m_AnimationPackRows) {
        const COrvaneAnimationPack* held = other->GetAnimationPack();
        if (held != nullptr && strcasecmp(held->GetInternalName(), type->GetAnimationPack().c_str()) == 0) {
            other->SetTicked(0);
        }
    }
    // Ticked after the loop, so that choosing the pack already in use ends with its row ticked.
    row->SetTicked(1);
    type->SetField("AnimationPack", pack->GetInternalName());
    NotifyUnitTypeChanged(0);
}

void CCreateSovereignAppearanceSubWnd::ApplyRow(CCreateSovereignItemEntryWnd* row)
{
    CUnitType* type = m_UnitType.Get();
    if (m_MainList == nullptr || type == nullptr || row == nullptr) {
        return;
    }
    // Both totals are read before anything changes. With 10 points left and gear worth 4 exchanged
    // for gear worth 7, the new balance is 10 + 4 - 7 = 7. Comparing totals also counts whatever
    // else the change pushes off or puts back.
    const int32_t pointsBefore = AppearancePointsRemaining();
    const int32_t costBefore = GetEquipmentCost(type);

    if (const CUnitEyeTextureDef* eyes = row->GetEyeTexture()) {
        // As with the packs, the row to untick is recognised by the texture the type still has, so
        // the loop comes before SetTexture.
        for (CCreateSovereignItemEntryWnd* other : m_EyeTextureRows) {
            if (other->GetEyeTexture() != nullptr &&
                strcasecmp(other->GetEyeTexture()->GetTextureFilename().c_str(), type->GetEyeTexture().c_str()) ==
                    0) {
                other->SetTicked(0);
            }
        }
        row->SetTicked(1);
        type->SetTexture(APPEARANCE_EYE_TEXTURE_SLOT, eyes->GetTextureFilename().c_str());
        NotifyUnitTypeChanged(-1);
    } else if (const CUnitSkinTextureDef* skin = row->GetSkinTexture()) {
        std::string current;
        type->GetTexture(APPEARANCE_SKIN_TEXTURE_SLOT, current);
        for (CCreateSovereignItemEntryWnd* other : m_SkinTextureRows) {
            if (other->GetSkinTexture() != nullptr &&
                strcasecmp(other->GetSkinTexture()->GetTextureFilename().c_str(), current.c_str()) == 0) {
                other->SetTicked(0);
            }
        }
        row->SetTicked(1);
        type->SetTexture(APPEARANCE_SKIN_TEXTURE_SLOT, skin->GetTextureFilename().c_str());
        NotifyUnitTypeChanged(-1);
    } else if (CGameItemType* item = row->GetItemType()) {
        // Kept alive through the changes below, which may drop the type's
        // and the look list's references.
        SmartPtr<CGameItemType> held(item);
        if (item->IsFaceItem() || !type->HasEquipment(item)) {
            // Runs while the displaced items are still on the type, since it finds them there. It
            // also comes before the tick: a face item already worn is unticked here and ticked
            // again by the next call.
            UntickWornRowsInSlots(item);
            TickItemRow(item, true);
            if (AppearanceIsLook(*item)) {
                EquipLookItem(item);
            } else {
                EquipItem(item);
            }
            const char* sound = item->GetRandomEquipSFX(type->GetUnitModelType().c_str());
            if (sound != nullptr && sound[0] != '\0') {
                GetGamePresentation().PlaySound(sound, 1, 1);
            }
        } else {
            // A face item is never taken off by a second click: a face is
            // always worn.
            TickItemRow(item, false);
            if (AppearanceIsLook(*item)) {
                RemoveLookItem(item);
            } else {
                UnequipItem(item);
            }
        }
    } else {
        // A row with no texture and no item, such as an animation pack's, leaves the points and
        // the open rows as they are.
        return;
    }
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->SetPointsRemaining(pointsBefore + costBefore - GetEquipmentCost(type));
    }
    // Comes after the new balance is set, because it reads the points back from the creator
    // window.
    UpdateAffordability();
}

// New gear may take fewer slots than the piece it replaces, so remembered clothes or hair are
// tried again after the add and before the creator is told.
void CCreateSovereignAppearanceSubWnd::EquipItem(CGameItemType* item)
{
    if (!m_UnitType || item == nullptr) {
        return;
    }
    m_UnitType->AddEquipment(item);
    PutBackLookItems();
    NotifyUnitTypeChanged(-1);
}

void CCreateSovereignAppearanceSubWnd::EquipLookItem(CGameItemType* item)
{
    if (!m_UnitType || item == nullptr) {
        return;
    }
    SmartPtr<CGameItemType> held(item);
    // Remembered pieces that share a slot with the new one are forgotten; otherwise they would
    // return as soon as that slot was free. The item itself is spared and keeps its place in the
    // list. Each row is unticked before erase, while the iterator still points at its entry.
    for (auto look = m_LookItems.begin(); look != m_LookItems.end();) {
        if (look->Get() != item && AppearanceSharesSlot(**look, *item)) {
            TickItemRow(look->Get(), false);
            look = m_LookItems.erase(look);
        } else {
            ++look;
        }
    }
    if (std::find(m_LookItems.begin(), m_LookItems.end(), held) == m_LookItems.end()) {
        m_LookItems.push_back(held);
    }
    m_UnitType->AddEquipment(item);
    PutBackLookItems();
    NotifyUnitTypeChanged(-1);
}

// A look item must leave m_LookItems before it comes here, or PutBackLookItems would find its
// slots free and put it straight back on. RemoveLookItem keeps that order.
void CCreateSovereignAppearanceSubWnd::UnequipItem(CGameItemType* item)
{
    if (!m_UnitType || item == nullptr) {
        return;
    }
    m_UnitType->RemoveEquipment(item);
    PutBackLookItems();
    NotifyUnitTypeChanged(-1);
}

void CCreateSovereignAppearanceSubWnd::RemoveLookItem(CGameItemType* item)
{
    if (item == nullptr) {
        return;
    }
    SmartPtr<CGameItemType> held(item);
    const auto look = std::find(m_LookItems.begin(), m_LookItems.end(), held);
    if (look != m_LookItems.end()) {
        TickItemRow(item, false);
        m_LookItems.erase(look);
    }
    UnequipItem(item);
}

// Needs m_UnitType to be set and sends no notice itself; the callers do that once afterwards.
// Pieces still covered by gear stay in the list and wait for a later call.
void CCreateSovereignAppearanceSubWnd::PutBackLookItems()
{
    for (const SmartPtr<CGameItemType>& look : m_LookItems) {
        if (look && !m_UnitType->HasEquipment(look.Get()) && AppearanceSlotsFree(*m_UnitType, *look)) {
            m_UnitType->AddEquipment(look.Get());
            TickItemRow(look.Get(), true);
        }
    }
}

// Rows are matched by pointer. Sub-pages not yet filled have no rows to tick; their fill reads the
// state from the type instead.
void CCreateSovereignAppearanceSubWnd::TickItemRow(const CGameItemType* item, bool ticked)
{
    if (item == nullptr) {
        return;
    }
    for (const std::vector<CCreateSovereignItemEntryWnd*>* rows : {&m_HeadItemRows, &m_ClothesRows, &m_EquipmentRows}) {
        for (CCreateSovereignItemEntryWnd* row : *rows) {
            if (row->GetItemType() == item) {
                row->SetTicked(ticked ? 1 : 0);
            }
        }
    }
}

void CCreateSovereignAppearanceSubWnd::UntickWornRowsInSlots(const CGameItemType* item)
{
    if (!m_UnitType || item == nullptr) {
        return;
    }
    for (int32_t index = 0; index < m_UnitType->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> worn;
        // Attach takes over the reference handed out with the item, so each pass of the loop
        // releases it again.
        worn.Attach(m_UnitType->GetEquipmentByIndex(index));
        if (worn && AppearanceSharesSlot(*worn, *item)) {
            TickItemRow(worn.Get(), false);
        }
    }
}

void CCreateSovereignAppearanceSubWnd::UpdateAffordability()
{
    const CUnitType* type = m_UnitType.Get();
    if (type == nullptr) {
        return;
    }
    const int32_t points = AppearancePointsRemaining();
    for (CCreateSovereignItemEntryWnd* row : m_EquipmentRows) {
        const CGameItemType* item = row->GetItemType();
        if (item == nullptr) {
            continue;
        }
        // What costs nothing beyond the worn gear stays open even while the
        // points are below zero: it can only help the account.
        const int32_t netCost = GetNetCost(type, item);
        // Worn gear stays open so that it can be taken off. With 2 points left, an item costing 5
        // that replaces one worth 4 has a net cost of 1 and is open too.
        const bool affordable = type->HasEquipment(item) || netCost <= 0 || points >= netCost;
        row->SetDisabled(!affordable, false);
    }
}

int32_t CCreateSovereignAppearanceSubWnd::GetEquipmentCost(const CUnitType* type)
{
    return type != nullptr ? type->GetEquipmentCustomizationCost() : 0;
}

// The price less what the displaced gear gives back: an item costing 8 over worn gear worth 5
// comes to 3, over gear worth 10 to -2. Clothes and hair in the same slots give no credit, and
// without a type the full price is returned.
int32_t CCreateSovereignAppearanceSubWnd::GetNetCost(const CUnitType* type, const CGameItemType* item)
{
    if (item == nullptr) {
        return 0;
    }
    int32_t cost = item->GetCustomizationPointCost();
    if (type == nullptr) {
        return cost;
    }
    for (int32_t index = 0; index < type->GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> worn;
        worn.Attach(type->GetEquipmentByIndex(index));
        if (worn && worn.Get() != item && !AppearanceIsLook(*worn) && AppearanceSharesSlot(*worn, *item)) {
            cost -= worn->GetCustomizationPointCost();
        }
    }
    return cost;
}
