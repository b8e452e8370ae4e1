// The appearance page's rows: made once per offered choice, added to the
// one main list by sub-page when they fit the unit type's model, with
// their headers and the spacers; the hot row's details.
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"
#include "game/Defs/UnitType.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"

#include <strings.h>

#include <cstdio>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// Fills the one list that the body, head, clothes and equipment sub-pages share. Each Fill method
// empties the list, makes its rows from the global definitions if it has none yet, adds those that
// fit the current unit type under their headers, and closes with FinishFill. The rows belong to
// the member vectors and not to the list, so a later fill only filters and ticks them again;
// DeleteAllRows is what forces them to be made anew. ShowRowDetails writes the title, price and
// stat bonuses for a row, and the Find methods look a row up by the definition it holds.
constexpr int32_t APPEARANCE_SLOT_KINDS = ITEM_SLOT_NONE;   // 0..11
constexpr const char* APPEARANCE_WEIGHT_STAT = "UnitStat_CurrentWeight";

// The rows leave the main list (which does not own them) and are deleted
// with their controls.
template <typename TRow>
void DeleteAppearanceRows(CCustomListBox* list, std::vector<TRow*>& rows)
{
    for (TRow* row : rows) {
        if (row != nullptr) {
            if (list != nullptr) {
                // The list must drop its pointer before the row is deleted, or it would keep a
                // dangling entry. With no list left, the rows are still deleted.
                list->ForgetEntry(row);
            }
            row->DeleteAllChildren();
            delete row;
        }
    }
    rows.clear();
}

// Takes the pointer by reference and nulls it, so that EnsureHeader sees the header as missing and
// makes a new one on the next fill.
template <typename TRow>
void DeleteAppearanceRow(CCustomListBox* list, TRow*& row)
{
    if (row != nullptr) {
        std::vector<TRow*> one{row};
        DeleteAppearanceRows(list, one);
        row = nullptr;
    }
}

bool AppearanceNamesEqual(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The comparison ignores case. A pack that names no model types fits none of them, and is listed
// only while m_IgnoreModelType is set.
bool AppearancePackFits(const COrvaneAnimationPack& pack, const std::string& modelType)
{
    for (const std::string& supported : pack.GetSupportedUnitModelTypes()) {
        if (AppearanceNamesEqual(supported, modelType)) {
            return true;
        }
    }
    return false;
}

// "%g" drops trailing zeros and keeps six significant digits: 2.0 gives "2", 0.5 gives "0.5", and
// 1234567 gives "1.23457e+06". The longest such text is well under 32 characters.
std::string AppearanceFormatG(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The item types of one first slot, each with a reference handed to the
// caller's holders.
std::vector<SmartPtr<CGameItemType>> AppearanceItemsForSlot(int32_t slot)
{
    std::vector<CGameItemType*> found;
    GetGameItemTypesForSlot(slot, found);
    std::vector<SmartPtr<CGameItemType>> items;
    items.reserve(found.size());
    for (CGameItemType* item : found) {
        SmartPtr<CGameItemType> held;
        // Attach takes the reference over without adding one, and the move below passes it on to
        // the result, so each item is released once when the caller's vector goes.
        held.Attach(item);
        if (held) {
            items.push_back(std::move(held));
        }
    }
    return items;
}
} // namespace

// Asked again on every fill, unlike IsItemOffered, so a new unit type or a switched
// m_IgnoreModelType needs no new rows. Without a unit type nothing fits unless the check is
// switched off.
bool CCreateSovereignAppearanceSubWnd::ItemFits(const CGameItemType* item) const
{
    return m_IgnoreModelType != 0 || (m_UnitType && m_UnitType->HasItemArt(item));
}

// Asked only while rows are being made. Rows already made do not notice a change of m_ShowAll;
// they have to be cleared first.
bool CCreateSovereignAppearanceSubWnd::IsItemOffered(const CGameItemType* item) const
{
    return item != nullptr && (m_ShowAll != 0 || item->IsAvailableForSovereignCustomization() != 0);
}

// The header is a reference to the member that keeps it, so it is made and given its text once and
// then reused. The result is null when there is no list or the allocation fails, and callers then
// add their rows without a header.
CCreateSovereignCategoryEntryWnd* CCreateSovereignAppearanceSubWnd::EnsureHeader(
    CCreateSovereignCategoryEntryWnd*& header, const char* key)
{
    if (header == nullptr && m_MainList != nullptr) {
        header = new (std::nothrow) CCreateSovereignCategoryEntryWnd(m_MainList);
        if (header != nullptr) {
            header->SetText(GetString(key, 0, 0));
        }
    }
    return header;
}

// Each slot has its own text key, so slot 3 uses "EquipmentType3". Slots outside the valid range
// get null and their rows go in without a header.
CCreateSovereignCategoryEntryWnd* CCreateSovereignAppearanceSubWnd::EnsureSlotHeader(int32_t slot)
{
    if (slot < 0 || slot >= APPEARANCE_SLOT_KINDS) {
        return nullptr;
    }
    // DeleteAllRows leaves this vector empty, so it is brought back to full size here before it is
    // indexed.
    if (m_SlotHeaders.size() < size_t(APPEARANCE_SLOT_KINDS)) {
        m_SlotHeaders.resize(size_t(APPEARANCE_SLOT_KINDS), nullptr);
    }
    const std::string key = "EquipmentType" + std::to_string(slot);
    return EnsureHeader(m_SlotHeaders[size_t(slot)], key.c_str());
}

// The callers have checked m_MainList and m_UnitType. A header goes in just before the first
// fitting row of its group, so a group with no fitting row shows no header. This relies on the
// rows being ordered by slot: fitting rows of slots 0, 0, 2 give one header for slot 0 and one for
// slot 2, while 0, 2, 0 would add the same slot 0 header twice.
void CCreateSovereignAppearanceSubWnd::AddItemRowsWithHeaders(const std::vector<CCreateSovereignItemEntryWnd*>& rows)
{
    const char* modelType = m_UnitType->GetUnitModelType().c_str();
    // -1 is no valid slot, so the first row with a valid slot starts a group.
    int32_t lastSlot = -1;
    bool accessoryHeaderAdded = false;
    for (CCreateSovereignItemEntryWnd* row : rows) {
        CGameItemType* item = row != nullptr ? row->GetItemType() : nullptr;
        if (item == nullptr || !ItemFits(item)) {
            continue;
        }
        // Accessories share one header whatever slot they name, and they leave lastSlot alone.
        if (item->GetIsAccessory() != 0) {
            if (!accessoryHeaderAdded) {
                accessoryHeaderAdded = true;
                if (CCreateSovereignCategoryEntryWnd* header = EnsureHeader(m_AccessoryHeader, "AccessoryHeader")) {
                    m_MainList->AddEntry(header, 0, false);
                }
            }
        } else if (item->GetSlotType(0) != lastSlot) {
            lastSlot = item->GetSlotType(0);
            if (CCreateSovereignCategoryEntryWnd* header = EnsureSlotHeader(lastSlot)) {
                m_MainList->AddEntry(header, 0, false);
            }
        }
        row->SetUnitModelType(modelType);
        // The tick is read from the type on each fill, so a row is right even if the type changed
        // while its sub-page was away.
        row->SetTicked(m_UnitType->HasEquipment(item) ? 1 : 0);
        m_MainList->AddEntry(row, 0, false);
    }
}

// Called at the start of each fill and before rows are deleted. The dragged row is dropped first,
// even without a list, because it may belong to the sub-page that is going.
void CCreateSovereignAppearanceSubWnd::EmptyMainList()
{
    m_DraggedRow = nullptr;
    if (m_MainList == nullptr) {
        return;
    }
    m_MainList->RemoveAllEntries();
    // The list leaves the rows it lets go as they were: a row of another
    // sub-page would stay shown (and take clicks) over this one's.
    for (const std::vector<CCreateSovereignItemEntryWnd*>* rows :
         {&m_SkinTextureRows, &m_EyeTextureRows, &m_AnimationPackRows, &m_HeadItemRows, &m_ClothesRows,
          &m_EquipmentRows}) {
        for (CCreateSovereignItemEntryWnd* row : *rows) {
            row->Hide();
        }
    }
    // Slots that never needed a header hold null here.
    for (CCreateSovereignCategoryEntryWnd* header : m_SlotHeaders) {
        if (header != nullptr) {
            header->Hide();
        }
    }
    for (CCreateSovereignCategoryEntryWnd* header :
         {m_AccessoryHeader, m_SkinTextureHeader, m_AnimationPackHeader, m_EyeTextureHeader}) {
        if (header != nullptr) {
            header->Hide();
        }
    }
    for (CCreateSovereignCategoryEntryWnd* spacer : m_SpacerRows) {
        spacer->Hide();
    }
}

void CCreateSovereignAppearanceSubWnd::FinishFill()
{
    // Released resources took the spacers too: they come back with the rows.
    EnsureSpacerRows();
    // The spacers go in after the rows and so stand at the end of the list. Layout runs once, when
    // all entries are in. The callers have checked m_MainList.
    for (CCreateSovereignCategoryEntryWnd* spacer : m_SpacerRows) {
        m_MainList->AddEntry(spacer, 0, false);
    }
    m_MainList->LayoutRows();
}

void CCreateSovereignAppearanceSubWnd::FillBodyList()
{
    if (m_MainList == nullptr || !m_UnitType) {
        return;
    }
    EmptyMainList();
    // An empty vector means the rows are not made yet. If no pack is offered it stays empty, and
    // the next fill simply searches again.
    if (m_AnimationPackRows.empty()) {
        for (int32_t index = 0; index < GetNumAnimationPacks(); ++index) {
            SmartPtr<COrvaneAnimationPack> pack;
            pack.Attach(GetAnimationPackAt(index));
            // What is offered is decided here once, while the model type is checked in the loop
            // further down on every fill.
            if (pack && (m_ShowAll != 0 || pack->GetAvailableForSovereignCustomization() != 0)) {
                if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, pack.Get())) {
                    m_AnimationPackRows.push_back(row);
                }
            }
        }
    }
    if (CCreateSovereignCategoryEntryWnd* header = EnsureHeader(m_AnimationPackHeader, "AnimationPackHeader")) {
        m_MainList->AddEntry(header, 0, false);
    }
    const std::string& modelType = m_UnitType->GetUnitModelType();
    for (CCreateSovereignItemEntryWnd* row : m_AnimationPackRows) {
        const COrvaneAnimationPack* pack = row->GetAnimationPack();
        if (pack == nullptr || (m_IgnoreModelType == 0 && !AppearancePackFits(*pack, modelType))) {
            continue;
        }
        // Compared by name without regard to case, the same test SelectAnimationPack uses to find
        // the row to untick.
        row->SetTicked(AppearanceNamesEqual(pack->GetInternalName(), m_UnitType->GetAnimationPack()) ? 1 : 0);
        m_MainList->AddEntry(row, 0, false);
    }
    FinishFill();
}

// Shows three kinds of row: hair and face items under their slot headers, then eye textures, then
// skin textures. Each kind has its own vector and is made separately when that vector is empty.
void CCreateSovereignAppearanceSubWnd::FillHeadList()
{
    if (m_MainList == nullptr || !m_UnitType) {
        return;
    }
    EmptyMainList();
    if (m_SkinTextureRows.empty()) {
        for (int32_t index = 0; index < GetUnitSkinTextureDefCount(); ++index) {
            SmartPtr<CUnitSkinTextureDef> texture;
            texture.Attach(GetUnitSkinTextureDefByIndex(index));
            if (texture && (m_ShowAll != 0 || texture->IsAvailableForSovereignCustomization() != 0)) {
                if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, texture.Get())) {
                    m_SkinTextureRows.push_back(row);
                }
            }
        }
    }
    if (m_EyeTextureRows.empty()) {
        for (int32_t index = 0; index < GetUnitEyeTextureDefCount(); ++index) {
            SmartPtr<CUnitEyeTextureDef> texture;
            texture.Attach(GetUnitEyeTextureDefByIndex(index));
            if (texture && (m_ShowAll != 0 || texture->IsAvailableForSovereignCustomization() != 0)) {
                if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, texture.Get())) {
                    m_EyeTextureRows.push_back(row);
                }
            }
        }
    }
    if (m_HeadItemRows.empty()) {
        // Going through the slots in rising order gives the rows the grouping that
        // AddItemRowsWithHeaders relies on.
        for (int32_t slot = 0; slot < APPEARANCE_SLOT_KINDS; ++slot) {
            for (const SmartPtr<CGameItemType>& item : AppearanceItemsForSlot(slot)) {
                if (IsItemOffered(item.Get()) && (item->IsHair() || item->IsFaceItem())) {
                    if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, item.Get())) {
                        m_HeadItemRows.push_back(row);
                    }
                }
            }
        }
    }
    AddItemRowsWithHeaders(m_HeadItemRows);

    std::string skin;
    m_UnitType->GetTexture(1, skin);
    // The two texture groups differ only in these four values. The table holds the address of each
    // header member, so that EnsureHeader can store a new header there, and a pointer to the local
    // skin, which must live until the loop is done.
    const struct
    {
        CCreateSovereignCategoryEntryWnd** header;
        const char* key;
        const std::vector<CCreateSovereignItemEntryWnd*>* rows;
        const std::string* worn;
    } groups[] = {{&m_EyeTextureHeader, "EyeTextureHeader", &m_EyeTextureRows, &m_UnitType->GetEyeTexture()},
                  {&m_SkinTextureHeader, "SkinTextureHeader", &m_SkinTextureRows, &skin}};
    for (const auto& group : groups) {
        if (CCreateSovereignCategoryEntryWnd* header = EnsureHeader(*group.header, group.key)) {
            m_MainList->AddEntry(header, 0, false);
        }
        for (CCreateSovereignItemEntryWnd* row : *group.rows) {
            // A row without a skin texture is asked for its eye texture, so the same loop serves
            // both groups.
            const CUnitTextureDef* texture = row->GetSkinTexture();
            if (texture == nullptr) {
                texture = row->GetEyeTexture();
            }
            if (texture == nullptr || (m_IgnoreModelType == 0 && !m_UnitType->FitsTextureDef(texture))) {
                continue;
            }
            // An empty name means the type has no texture set, and then no row is ticked, not even
            // one whose own file name is empty.
            row->SetTicked(!group.worn->empty() && AppearanceNamesEqual(texture->GetTextureFilename(), *group.worn)
                               ? 1
                               : 0);
            m_MainList->AddEntry(row, 0, false);
        }
    }
    FinishFill();
}

void CCreateSovereignAppearanceSubWnd::FillClothesList()
{
    if (m_MainList == nullptr || !m_UnitType) {
        return;
    }
    EmptyMainList();
    // Built like the head items, in slot order, but kept in a separate vector so that TickItemRow
    // and FindItemRow can search it.
    if (m_ClothesRows.empty()) {
        for (int32_t slot = 0; slot < APPEARANCE_SLOT_KINDS; ++slot) {
            for (const SmartPtr<CGameItemType>& item : AppearanceItemsForSlot(slot)) {
                if (IsItemOffered(item.Get()) && item->IsClothes()) {
                    if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, item.Get())) {
                        m_ClothesRows.push_back(row);
                    }
                }
            }
        }
    }
    AddItemRowsWithHeaders(m_ClothesRows);
    FinishFill();
}

void CCreateSovereignAppearanceSubWnd::FillEquipmentList()
{
    if (m_MainList == nullptr || !m_UnitType) {
        return;
    }
    EmptyMainList();
    if (m_EquipmentRows.empty()) {
        // Gear is what the head and clothes sub-pages do not list, less the quest items. The null
        // test comes first because the accessory loop passes what Attach was given, which may be
        // null.
        const auto isGear = [this](const CGameItemType* item) {
            return item != nullptr && !item->IsClothes() && !item->IsHair() && !item->IsFaceItem() &&
                   item->IsQuestItem() == 0 && IsItemOffered(item);
        };
        // An accessory that also names a slot is listed once, under the
        // accessories.
        for (int32_t slot = 0; slot < APPEARANCE_SLOT_KINDS; ++slot) {
            for (const SmartPtr<CGameItemType>& item : AppearanceItemsForSlot(slot)) {
                if (isGear(item.Get()) && item->GetIsAccessory() == 0) {
                    if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, item.Get())) {
                        m_EquipmentRows.push_back(row);
                    }
                }
            }
        }
        // Accessories are added after the slot gear, so their single header and rows come last.
        std::vector<CGameItemType*> accessories;
        GetAccessoryGameItemTypes(accessories);
        // An accessory that the search returns twice still gets one row. The set holds plain
        // pointers and is used for comparison only.
        std::unordered_set<const CGameItemType*> seen;
        for (CGameItemType* found : accessories) {
            SmartPtr<CGameItemType> item;
            item.Attach(found);
            if (isGear(item.Get()) && seen.insert(item.Get()).second) {
                if (auto* row = new (std::nothrow) CCreateSovereignItemEntryWnd(m_MainList, item.Get())) {
                    m_EquipmentRows.push_back(row);
                }
            }
        }
    }
    AddItemRowsWithHeaders(m_EquipmentRows);
    FinishFill();
    // The points may have changed since the sub-page was last shown, so the rows are opened or
    // closed again on each fill. It must come after the rows are made, since it works on
    // m_EquipmentRows.
    UpdateAffordability();
}

// The order matters: a list control that is already gone is forgotten first, the list is emptied
// while the rows still exist, and only then are they deleted. The spacers stay, as they do not
// depend on what is offered.
void CCreateSovereignAppearanceSubWnd::ClearRows()
{
    ForgetDeletedControls();
    EmptyMainList();
    DeleteAllRows(false);
}

// Leaves the row vectors empty and the header pointers null, which is what the fills and
// EnsureHeader read as "make them again". Spacers go only on request, and FinishFill makes them
// again when needed.
void CCreateSovereignAppearanceSubWnd::DeleteAllRows(bool spacersToo)
{
    m_DraggedRow = nullptr;
    for (std::vector<CCreateSovereignItemEntryWnd*>* rows :
         {&m_SkinTextureRows, &m_EyeTextureRows, &m_AnimationPackRows, &m_HeadItemRows, &m_ClothesRows,
          &m_EquipmentRows}) {
        DeleteAppearanceRows(m_MainList, *rows);
    }
    DeleteAppearanceRows(m_MainList, m_SlotHeaders);
    for (CCreateSovereignCategoryEntryWnd** header :
         {&m_AccessoryHeader, &m_SkinTextureHeader, &m_AnimationPackHeader, &m_EyeTextureHeader}) {
        DeleteAppearanceRow(m_MainList, *header);
    }
    if (spacersToo) {
        DeleteAppearanceRows(m_MainList, m_SpacerRows);
    }
}

void CCreateSovereignAppearanceSubWnd::ShowRowDetails(CCreateSovereignItemEntryWnd* row)
{
    if (row == nullptr) {
        return;
    }
    // The price is hidden first and shown again only for an item that is neither hair nor clothes,
    // so a price from the row before does not linger.
    HideControl(CONTROL_COST_TITLE, true, false);
    const auto title = [this](const std::string& text) {
        if (GetControl(CONTROL_DETAILS_TITLE) != nullptr) {
            SetStaticText(CONTROL_DETAILS_TITLE, text.c_str());
        }
    };
    CGameItemType* item = row->GetItemType();
    if (item == nullptr) {
        if (const CUnitTextureDef* texture = row->GetSkinTexture()) {
            title(texture->GetDisplayName());
        } else if (const CUnitTextureDef* eyes = row->GetEyeTexture()) {
            title(eyes->GetDisplayName());
        } else if (const COrvaneAnimationPack* pack = row->GetAnimationPack()) {
            title(pack->GetDisplayName());
        }
        return;
    }
    title(item->GetDisplayName());
    if (!item->IsHair() && !item->IsClothes() && GetControl(CONTROL_COST_TITLE) != nullptr) {
        const std::string cost =
            FormatScreenTextOrBare("CCreateSovereignAppearanceSubWnd: CustomizationCost",
                                   GetString("CustomizationCost", 0, 0),
                                   {SFormatArg::Int(item->GetCustomizationPointCost())});
        SetStaticText(CONTROL_COST_TITLE, cost.c_str());
        HideControl(CONTROL_COST_TITLE, false, false);
    }
    if (GetControl(CONTROL_DETAILS_TEXT) != nullptr) {
        SetFormattedText(CONTROL_DETAILS_TEXT, item->GetDescription().c_str());
    }
    if (m_EffectsList == nullptr) {
        return;
    }
    m_EffectsList->RemoveAllEntries();
    std::vector<COrvaneGameModifier*> found;
    item->GetModifiers(found);
    // All the references are taken over before the filter below runs, so modifiers that are
    // skipped are released as well.
    std::vector<SmartPtr<COrvaneGameModifier>> modifiers;
    for (COrvaneGameModifier* modifier : found) {
        SmartPtr<COrvaneGameModifier> held;
        held.Attach(modifier);
        modifiers.push_back(std::move(held));
    }
    for (const SmartPtr<COrvaneGameModifier>& modifier : modifiers) {
        // Only the plain stat bonuses: a modifier with its own requirements
        // (an effect) says more than one number can show.
        if (!modifier || !modifier->IsUnitStatModifier() || modifier->HasEffect()) {
            continue;
        }
        const char* statName = modifier->StrVal.c_str();
        SmartPtr<CUnitStatType> stat;
        stat.Attach(FindUnitStatType(statName));
        // Only attack and defence stats and the weight stat get an entry. The test for a missing
        // stat comes first because the last comparison reads its name.
        if (!stat || !(IsAttackUnitStat(statName) != 0 || IsDefenseUnitStat(statName) != 0 ||
                       strcasecmp(stat->GetInternalName(), APPEARANCE_WEIGHT_STAT) == 0)) {
            continue;
        }
        auto* effect = new (std::nothrow) CInfoCardShortStatEntryWnd(m_EffectsList);
        if (effect == nullptr) {
            continue;
        }
        effect->SetStat(ResolveScreenPicture(CLASS_NAME, stat->GetIcon()).c_str(),
                        AppearanceFormatG(modifier->Value).c_str(), true);
        effect->SetToolTipText(stat->GetDisplayName().c_str());
        m_EffectsList->AddEntry(effect, 0, false);
    }
    m_EffectsList->LayoutRows();
}

// Searches the head, clothes and equipment rows in that order and returns the first match by
// pointer. A sub-page that has not been filled yet has no rows, so null does not mean that the
// item is not offered.
CCreateSovereignItemEntryWnd* CCreateSovereignAppearanceSubWnd::FindItemRow(const CGameItemType* item) const
{
    if (item == nullptr) {
        return nullptr;
    }
    for (const std::vector<CCreateSovereignItemEntryWnd*>* rows : {&m_HeadItemRows, &m_ClothesRows, &m_EquipmentRows}) {
        for (CCreateSovereignItemEntryWnd* row : *rows) {
            if (row->GetItemType() == item) {
                return row;
            }
        }
    }
    return nullptr;
}

// Matches the definition object itself, not its file name. A null texture finds nothing, even if
// some row had none.
CCreateSovereignItemEntryWnd* CCreateSovereignAppearanceSubWnd::FindSkinTextureRow(
    const CUnitSkinTextureDef* texture) const
{
    for (CCreateSovereignItemEntryWnd* row : m_SkinTextureRows) {
        if (texture != nullptr && row->GetSkinTexture() == texture) {
            return row;
        }
    }
    return nullptr;
}

// Finds rows only after the head sub-page has been filled, since that fill makes them.
CCreateSovereignItemEntryWnd* CCreateSovereignAppearanceSubWnd::FindEyeTextureRow(
    const CUnitEyeTextureDef* texture) const
{
    for (CCreateSovereignItemEntryWnd* row : m_EyeTextureRows) {
        if (texture != nullptr && row->GetEyeTexture() == texture) {
            return row;
        }
    }
    return nullptr;
}

// Works on the rows the body sub-page made, including those left out of the list because they do
// not fit the current model.
CCreateSovereignItemEntryWnd* CCreateSovereignAppearanceSubWnd::FindAnimationPackRow(
    const COrvaneAnimationPack* pack) const
{
    for (CCreateSovereignItemEntryWnd* row : m_AnimationPackRows) {
        if (pack != nullptr && row->GetAnimationPack() == pack) {
            return row;
        }
    }
    return nullptr;
}
