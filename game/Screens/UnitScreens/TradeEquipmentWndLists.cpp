// The trade equipment window's lists and what follows the selection: the
// sides' item lists in four groups from pooled rows, the shop's offer, the
// shopkeeper's scene, the stat rows with their previews, the load bars, the
// gold and the item panel.
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"

#include "game/Screens/UnitScreens/UnitDetailsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/UnitEncumbranceInfoCard.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsEquipmentRules.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace
{
// A colour byte of the item art as a picture tint; data outside 0..255 is
// held at the ends.
float TradeEquipmentTint(int32_t value)
{
    // The clamp works on the integer before the division, so the result stays within 0.0 to 1.0:
    // 51 gives 0.2, 300 is held at 255 and gives 1.0, and -5 gives 0.0.
    return float(std::clamp(value, 0, 255)) / 255.0f;
}

// The item picture's file under the items folder; empty for none.
std::string TradeEquipmentPicture(const std::string& file)
{
    // An empty name stays empty instead of becoming the bare folder path, so ShowItemPanel can
    // test the result with empty() before it asks for a backing picture.
    return file.empty() ? std::string() : std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + file;
}

// A width or height for a row: 16 bits, never negative.
uint16_t TradeEquipmentExtent(int32_t value)
{
    // The lower bound is 1, so a list that reports width 0 still yields a row one pixel wide. The
    // upper bound 32767 keeps the value positive even where it is read as a signed 16-bit number.
    return uint16_t(std::clamp(value, 1, 32767));
}

// Rows a list does not own: out of the list, then deleted with their
// controls.
template <typename TRow>
void TradeEquipmentDeleteRows(CCustomListBox* first, CCustomListBox* second, std::vector<TRow*>& rows)
{
    // Both lists are told to forget a row before it is deleted, because the caller need not know
    // which of them still holds it. Null rows and null lists are skipped, and the vector is
    // emptied at the end, so a second call finds nothing left to delete.
    for (TRow* row : rows) {
        if (row == nullptr) {
            continue;
        }
        for (CCustomListBox* list : {first, second}) {
            if (list != nullptr) {
                list->ForgetEntry(row);
            }
        }
        row->DeleteAllChildren();
        delete row;
    }
    rows.clear();
}

// The row's game item, held; null for a row without one.
SmartPtr<CGameItem> TradeEquipmentRowItem(const CUnitDesignEntryWnd* row)
{
    SmartPtr<CGameItem> item;
    if (row != nullptr) {
        // GetGameItem adds a reference for its caller. Attach takes that reference over without
        // adding another, so the holder's release balances it.
        item.Attach(row->GetGameItem());
    }
    return item;
}

// The buyer owner's shop level: a kingdom's progress in "Adventure", an
// empire's in "Domination", else 0.
int32_t TradeEquipmentShopLevel(const CUnit* buyer)
{
    // A missing buyer, world or owner gives level 0, which in FillShopList still lets through the
    // types that require level 0 or less.
    const CWorld* world = GetWorld();
    const CPlayer* owner = buyer != nullptr && world != nullptr ? world->GetPlayer(buyer->GetOwner()) : nullptr;
    if (owner == nullptr) {
        return 0;
    }
    const char* category = owner->IsKingdom() != 0 ? "Adventure" : owner->IsEmpire() ? "Domination" : nullptr;
    if (category == nullptr) {
        return 0;
    }
    const int32_t index = owner->FindTechCategoryIndex(category);
    // A negative index means that the player has no such category, and it counts as no progress.
    return index >= 0 ? owner->GetUnlockedCountInCategory(index) : 0;
}

// One listed item of a side.
struct STradeEquipmentRecord
{
    // Holds a reference, so the item stays alive while the groups are sorted and handed to rows.
    SmartPtr<CGameItem> item;
    // 1 for an item worn in a slot or as an accessory, 0 for a carried one. It becomes the row's
    // chosen mark.
    int32_t equipped = 0;
    // 1 for a carried item that is wearable in principle but not by this unit. Worn items are
    // recorded with 0.
    int32_t greyed = 0;
};

// Wraps both items in the entry type that the shared equipment rules compare, so the order is
// defined there and not here. Only the item is filled in. The comparison has to be a strict
// ordering, as std::stable_sort requires.
bool TradeEquipmentRecordBefore(const STradeEquipmentRecord& a, const STradeEquipmentRecord& b)
{
    SDetailsEquipmentEntry left;
    left.item = a.item;
    SDetailsEquipmentEntry right;
    right.item = b.item;
    return CompareItemRowsByTypeIndex(left, right);
}
} // namespace

// ---- Item lists ----

void CTradeEquipmentWnd::FillItemList(CCustomListBox* list, CUnit* unit)
{
    // Rebuilds one side's list from nothing. Worn slots, accessories and carried items are
    // collected into groups, and each group that has items gets a header, its rows and a
    // separator. The side's pool counter returns to zero first, so existing row objects are reused
    // from the front; the scroll position and the selected item are put back at the end.
    if (list == nullptr || unit == nullptr) {
        return;
    }
    // A list other than the first one counts as side two, which is the same rule GroupRowsOf
    // follows. The two must agree, or group rows would be filed under the wrong side.
    const int32_t side = list == GetList(CONTROL_LIST_1) ? 1 : 2;
    (side == 1 ? m_SideOnePoolUsed : m_SideTwoPoolUsed) = 0;
    const uint32_t scroll = list->GetScrollIndex();
    // The panel's item before the pool hands its rows new items.
    const SmartPtr<CGameItem> panelItem = TradeEquipmentRowItem(m_SelectedRow);
    // A pooled row may come back with a different item, so the pointer to it is dropped here and
    // set again only if a row for the same item turns up below.
    if (m_SelectedRow != nullptr && m_SelectedRow->GetOwnerList() == list) {
        m_SelectedRow = nullptr;
    }
    // Pooled item rows merely leave the list and wait for reuse, while headers and separators are
    // deleted and created anew on each fill.
    list->RemoveAllEntries();
    TradeEquipmentDeleteRows(list, nullptr, GroupRowsOf(list));

    const CUnitType* unitType = unit->GetUnitType();
    auto* champion = dynamic_cast<CChampion*>(unit);
    // Outside shop mode the city is null, which switches off the price test in the filter below.
    const CCity* city = m_ShopMode != 0 ? m_City.Get() : nullptr;
    // An item passes if the unit's type has art for it and, in shop mode, if its shop price is not
    // zero. A unit without a type skips the art test.
    const auto listed = [&](const CGameItemType& type) {
        if (unitType != nullptr && !unitType->HasItemArt(&type)) {
            return false;
        }
        return city == nullptr || CUnit::GetItemShopPrice(&type, city, 0) != 0;
    };
    // One bucket per group. The group functions of the equipment rules supply the index, so their
    // results must stay below GROUP_COUNT.
    std::vector<STradeEquipmentRecord> groups[GROUP_COUNT];
    const auto warnTypeless = [&](const CGameItem& item) {
        EchoDebugMessage("WARNING: CTradeEquipmentWnd: item %d of unit %d has no item type; it is not listed",
                         int32_t(item.GetItemID()), int32_t(unit->GetObjectID()));
    };
    // Only champions have slots and accessories; for other units the groups are filled from the
    // carried items alone.
    if (champion != nullptr) {
        // An item covering two slots (a spear with its shield) is listed once.
        std::vector<CGameItem*> worn;
        for (int32_t slot = 0; slot < CChampion::SLOT_KIND_NONE; ++slot) {
            SmartPtr<CGameItem> item;
            item.Attach(champion->GetEquippedItem(slot));
            // The check compares item objects, not types, so two separate items of one type in two
            // slots still give two rows.
            if (!item || std::find(worn.begin(), worn.end(), item.Get()) != worn.end()) {
                continue;
            }
            worn.push_back(item.Get());
            const CGameItemType* type = item->PeekItemType();
            if (type == nullptr) {
                warnTypeless(*item);
            } else if (listed(*type)) {
                groups[GetDetailsWornItemGroup(*type)].push_back({item, 1, 0});
            }
        }
        for (uint32_t index = 0; index < champion->GetAccessoryCount(); ++index) {
            SmartPtr<CGameItem> item;
            item.Attach(champion->GetAccessory(index));
            const CGameItemType* type = item ? item->PeekItemType() : nullptr;
            // An empty accessory place fails both conditions and gives neither a warning nor a
            // row.
            if (item && type == nullptr) {
                warnTypeless(*item);
            } else if (type != nullptr && listed(*type)) {
                groups[GetDetailsWornItemGroup(*type)].push_back({item, 1, 0});
            }
        }
    }
    for (uint32_t index = 0; index < unit->GetPersonalItemCount(); ++index) {
        CGameItem* item = unit->PeekPersonalItem(index);
        if (item == nullptr) {
            continue;
        }
        CGameItemType* type = item->PeekItemType();
        if (type == nullptr) {
            warnTypeless(*item);
            continue;
        }
        if (!IsDetailsCarriedItemListed(*type, champion != nullptr) || !listed(*type)) {
            continue;
        }
        // Only wearable items can be greyed. For a unit that is no champion that means each of
        // them, for a champion those that CanEquip refuses. An item that is neither equippable nor
        // an accessory stays ungreyed for both.
        const bool wearable = type->GetCanBeEquipped() != 0 || type->GetIsAccessory() != 0;
        const int32_t greyed = wearable && (champion == nullptr || champion->CanEquip(type, nullptr) == 0) ? 1 : 0;
        groups[GetDetailsCarriedItemGroup(*type)].push_back({SmartPtr<CGameItem>(item), 0, greyed});
    }

    CUnitDesignEntryWnd* reselected = nullptr;
    for (int32_t group = 0; group < GROUP_COUNT; ++group) {
        if (groups[group].empty()) {
            continue;
        }
        // The sort is stable, so items that compare equal keep the order in which they were
        // collected: worn slots, then accessories, then carried items.
        std::stable_sort(groups[group].begin(), groups[group].end(), TradeEquipmentRecordBefore);
        AddGroupHeader(list, GROUP_HEADER_KEYS[group]);
        for (const STradeEquipmentRecord& record : groups[group]) {
            // A null row means that memory ran out. That item is left out and the rest of the list
            // is still built.
            CUnitDesignEntryWnd* row = AcquireItemRow(side, list, record.item.Get());
            if (row == nullptr) {
                continue;
            }
            list->AddEntry(row, 0, false);
            // The Other group's records hold both states clear, so every
            // row takes them from its record.
            row->SetChosen(record.equipped);
            row->SetDisabled(record.greyed != 0, true);
            // The panel's item may have come from a row of the other list, so an item that has
            // just changed sides can be picked up here as well.
            if (panelItem && record.item.Get() == panelItem.Get()) {
                reselected = row;
            }
        }
        AddGroupSeparator(list);
    }
    // The rows are laid out before the old scroll index is put back and once more after it, so the
    // final placement takes in both the new rows and the restored position.
    list->LayoutRows();
    list->SetScrollIndex(scroll);
    list->LayoutRows();
    if (reselected != nullptr) {
        // SelectRow is not called here, so the panel, the action buttons and the previews are not
        // rebuilt by this step. If the item is no longer listed, the selection is not restored.
        list->SetSelectedEntry(reselected, false, false);
        m_SelectedRow = reselected;
    }
}

CUnitDesignEntryWnd* CTradeEquipmentWnd::AcquireItemRow(int32_t side, CCustomListBox* list, CGameItem* item)
{
    // The pool grows only when its rows run out. With 5 pooled rows and 7 items, the first five
    // calls reuse a row, the next two create one, and the counter ends at 7. A later fill with 3
    // items takes the first three rows and leaves four waiting.
    std::vector<CUnitDesignEntryWnd*>& pool = side == 1 ? m_SideOnePool : m_SideTwoPool;
    size_t& used = side == 1 ? m_SideOnePoolUsed : m_SideTwoPoolUsed;
    const CCoreRefCount* city = m_City.Get();
    if (used < pool.size()) {
        CUnitDesignEntryWnd* row = pool[used++];
        // The new item's card is created with the row's current error text; SetDisabled(false)
        // below empties that text on the card too, so nothing of the previous item's state
        // remains.
        row->SetGameItem(item, city);
        // A reused row forgets what it showed before.
        row->SetChosen(0);
        row->SetDisabled(false, true);
        return row;
    }
    // Reached only when each pooled row is in use. If the allocation fails, the pool and its
    // counter stay as they were.
    auto* row = new (std::nothrow) CUnitDesignEntryWnd(list, this, item, city);
    if (row == nullptr) {
        return nullptr;
    }
    pool.push_back(row);
    // The counter equalled the old pool size, so taking the new size moves it on by exactly one.
    used = pool.size();
    return row;
}

void CTradeEquipmentWnd::FillShopList(CCustomListBox* list, CUnit* buyer)
{
    // Shows item types on offer rather than single items. These rows are not pooled: each refill
    // deletes the old ones and creates new ones. A type is listed if it needs no higher shop level
    // than the buyer's owner has and if its price is not zero.
    if (list == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    TradeEquipmentDeleteRows(list, nullptr, m_ShopRows);
    // Without a city there is no offer, so the list is left empty but still laid out, which clears
    // the old rows from its layout.
    if (!m_City) {
        list->LayoutRows();
        return;
    }
    std::vector<CGameItemType*> offered;
    m_City->GetAvailableItemTypes(offered);
    const int32_t level = TradeEquipmentShopLevel(buyer);
    for (CGameItemType* type : offered) {
        // With level 2, types that require 0, 1 or 2 are offered and one that requires 3 is not.
        if (type != nullptr && type->GetShopAdventureLvlReq() <= level &&
            CUnit::GetItemShopPrice(type, m_City.Get(), 0) != 0) {
            auto* row = new (std::nothrow) CUnitDesignEntryWnd(list, this, type, m_City.Get(), 0);
            if (row != nullptr) {
                m_ShopRows.push_back(row);
                list->AddEntry(row, 0, false);
            }
        }
        // The offered types arrive with a reference for the caller. It is given back whether or
        // not the type got a row, since a listed row holds its own reference in m_ItemType.
        if (type != nullptr) {
            type->Release();
        }
    }
    list->LayoutRows();
}

void CTradeEquipmentWnd::SetUpShopkeeperScene(CUnitSceneViewWindow* scene, int32_t animation)
{
    // Clears the scene's old unit, state and camera before naming the cutscene, then adds a unit
    // created just for it. Once the scene is named, each way out calls RefreshScene, so the scene
    // is refreshed even if no shopkeeper could be made.
    if (scene == nullptr) {
        return;
    }
    scene->SetUnit(nullptr);
    scene->ResetScene();
    scene->ClearCamera();
    scene->SetCutSceneName(SHOP_SCENE);
    CWorld* world = GetWorld();
    // The music starts before the figure is looked up, so it does not depend on a shopkeeper being
    // found.
    if (world != nullptr) {
        world->PlaySubWindowMusic(SHOP_MUSIC, 1);
    }
    const CPlayer* owner = m_City ? m_City->GetOwnerPlayer() : nullptr;
    SmartPtr<CUnitType> type;
    const char* factionType = owner != nullptr ? owner->GetShopkeeperUnitType() : nullptr;
    // A missing or empty name, and equally a name that matches no unit type, falls through to the
    // default shopkeeper below.
    if (factionType != nullptr && factionType[0] != '\0') {
        type.Attach(FindUnitTypeByName(factionType));
    }
    if (!type) {
        type.Attach(FindUnitTypeByName(DEFAULT_SHOPKEEPER));
    }
    if (!type) {
        EchoDebugMessage("WARNING: Can't find unit type K_SimpleShopkeeper for shopkeeper, won't have a unit in the "
                         "cutscene");
        scene->RefreshScene();
        return;
    }
    SmartPtr<CMobileGameObject> figure;
    figure.Attach(CreateUnlistedUnitObject(SHOPKEEPER_NAME, type.Get()));
    // If the created object is not a unit, its holder releases it on return and the scene goes on
    // without a figure.
    auto* unit = dynamic_cast<CUnit*>(figure.Get());
    if (unit == nullptr) {
        scene->RefreshScene();
        return;
    }
    // The owner is set before the unit is handed over, so the scene receives it already belonging
    // to the city's player.
    if (m_City) {
        unit->SetOwner(m_City->GetOwnerPlayerId());
    }
    scene->SetUnit(unit);
    scene->SetAnimation(animation, -1);
    scene->RefreshScene();
}

// ---- Stats, bars, gold ----

void CTradeEquipmentWnd::UpdateStatRows(CUnit* unit, CCustomListBox* list,
                                        std::vector<CInfoCardShortStatEntryWnd*>& rows, bool initial,
                                        const CGameItemType* previewType)
{
    // Works in two modes. The initial pass empties the list, gives each row its breakdown card and
    // adds it; later passes only rewrite the values of rows already in place, which is how
    // SelectRow shows its previews without rebuilding anything.
    if (unit == nullptr) {
        return;
    }
    if (initial && list != nullptr) {
        list->RemoveAllEntries();
    }
    // FormatUnitStat takes a pointer to non-const, hence the cast; this method does not itself
    // change the type.
    CGameItemType* preview = const_cast<CGameItemType*>(previewType);
    // Names and rows are paired by index and the loop stops at the shorter of the two: 8 names
    // with 6 rows update six. A null row is skipped but keeps its index, so the pairs after it
    // stay aligned.
    for (size_t index = 0; index < m_StatNames.size() && index < rows.size(); ++index) {
        CInfoCardShortStatEntryWnd* row = rows[index];
        if (row == nullptr) {
            continue;
        }
        const char* name = m_StatNames[index].c_str();
        SmartPtr<CUnitStatType> type;
        type.Attach(FindUnitStatType(name));
        const std::string value = unit->FormatUnitStat(name, preview);
        // A stat name without a registered type loses only its icon; the formatted value is still
        // shown.
        row->SetStat(type ? unit->GetStatIcon(type.Get()) : nullptr, value.c_str(), initial);
        if (!initial) {
            continue;
        }
        // The card is given the unit and the stat's name, not a finished value, so it is attached
        // once and left alone by the later passes.
        SmartPtr<CToolTipData> card(new (std::nothrow) CUnitStatBreakdownInfoCard(unit, name));
        row->SetToolTipData(card.Get());
        if (list != nullptr) {
            list->AddEntry(row, 0, false);
        }
    }
    if (list != nullptr) {
        list->LayoutRows();
    }
}

void CTradeEquipmentWnd::UpdateEncumbrance(CUnit* unit, CUnitDesignEntryWnd* row)
{
    // Sets the two load bars of the unit's side, one for the load as it is and one for the load
    // computed with the row's item. Without a row or an item type both show the same value. A unit
    // that is on neither side is ignored.
    if (unit == nullptr) {
        return;
    }
    const bool sideOne = unit == m_SideOneUnit;
    if (!sideOne && unit != m_SideTwoUnit) {
        return;
    }
    const uint32_t without = sideOne ? CONTROL_ENCUMBRANCE_1 : CONTROL_ENCUMBRANCE_2;
    const uint32_t with = sideOne ? CONTROL_ENCUMBRANCE_WITH_1 : CONTROL_ENCUMBRANCE_WITH_2;
    const uint32_t icon = sideOne ? CONTROL_ENCUMBRANCE_ICON_1 : CONTROL_ENCUMBRANCE_ICON_2;
    CGameItemType* preview = row != nullptr ? row->PeekItemType() : nullptr;
    float weight = 0.0f;
    float capacity = 0.0f;
    // Weight and capacity are taken from the call without the item, so the card describes the
    // present load even during a preview.
    const int32_t now = unit->GetWeightPercent(nullptr, &weight, &capacity);
    const int32_t withItem = preview != nullptr ? unit->GetWeightPercent(preview, nullptr, nullptr) : now;
    if (CAnimatedSlider* bar = GetBar(without)) {
        // The bar is held to 0..100, so a load of 130 percent simply fills it. The overload shows
        // in the colour, which is chosen from the value before clamping.
        bar->SetValueAnimated(std::clamp(now, 0, 100), false);
    }
    if (CAnimatedSlider* bar = GetBar(with)) {
        bar->SetValueAnimated(std::clamp(withItem, 0, 100), false);
    }
    // Both bars take their colour from the load with the item, so a preview that goes over the
    // limit recolours the present load as well. A value of exactly OVERLOAD_PERCENT already counts
    // as over.
    const uint32_t colour = withItem < OVERLOAD_PERCENT ? BAR_COLOUR : BAR_OVER_COLOUR;
    SetControlTintColor(without, colour, false);
    SetControlTintColor(with, colour, false);
    SmartPtr<CToolTipData> card(new (std::nothrow) CUnitEncumbranceInfoCard(weight, capacity));
    // The icon and both bars share one card object; controls absent from the layout are passed
    // over.
    for (uint32_t index : {icon, with, without}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTip(index, card.Get());
        }
    }
}

void CTradeEquipmentWnd::UpdateGold()
{
    // Shows the local player's gold, whoever owns the two units. Without a world or a local player
    // the text is blanked, so no old amount stays on view.
    if (!m_ControlsMade || GetControl(CONTROL_GOLD) == nullptr) {
        return;
    }
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        SetStaticText(CONTROL_GOLD, "");
        return;
    }
    char text[32];
    // Fractions are rounded down, so 12.9 is shown as 12. A 64-bit long needs at most 20
    // characters and the terminator, which fits the buffer.
    std::snprintf(text, sizeof(text), "%ld", long(std::floor(double(local->GetGold()))));
    SetStaticText(CONTROL_GOLD, text);
}

// ---- The item panel and the selection ----

void CTradeEquipmentWnd::ShowItemPanel(CUnitDesignEntryWnd* row)
{
    // Remembers the row and fills in the name, price, picture and description of its item type,
    // then lets BuildActions set up the buttons. A null row, or one without a type, goes to
    // ClearItemPanel instead.
    m_SelectedRow = row;
    CGameItemType* type = row != nullptr ? row->PeekItemType() : nullptr;
    if (type == nullptr) {
        ClearItemPanel();
        return;
    }
    const int32_t side = GetSideOfRow(row);
    // A row on a shop's side is priced with mode 0, the same mode the list filters use, and a row
    // on a unit's side with mode 1.
    const bool onShopSide = (side == 1 && m_SideOneIsShop != 0) || (side == 2 && m_SideTwoIsShop != 0);
    const int32_t price = CUnit::GetItemShopPrice(type, m_City.Get(), onShopSide ? 0 : 1);
    // The art follows the unit on the row's own side. If side two has no unit, side one's is used
    // in its place.
    const CUnit* viewer = side == 2 && m_SideTwoUnit != nullptr ? m_SideTwoUnit : m_SideOneUnit;
    const char* modelType = viewer != nullptr ? viewer->GetArtKey() : nullptr;
    // An empty key becomes null, so the icon and tint lookups below get the same argument that the
    // list rows pass.
    if (modelType != nullptr && modelType[0] == '\0') {
        modelType = nullptr;
    }
    if (GetControl(CONTROL_ITEM_NAME) != nullptr) {
        SetStaticText(CONTROL_ITEM_NAME, type->GetDisplayName().c_str());
    }
    if (GetControl(CONTROL_ITEM_PRICE) != nullptr) {
        SmartPtr<CResourceType> gold;
        gold.Attach(FindResourceType("Gold"));
        char text[128];
        // A negative price is shown as 0. If the gold resource cannot be found, the number stands
        // without a name.
        std::snprintf(text, sizeof(text), "%lu %s", static_cast<unsigned long>(std::max(price, 0)),
                      gold ? gold->GetDisplayName().c_str() : "");
        SetStaticText(CONTROL_ITEM_PRICE, text);
    }
    if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
        const char* icon = type->GetIconFile(modelType);
        const std::string iconFile = TradeEquipmentPicture(icon != nullptr ? icon : "");
        // An item without an icon gets no backing either. Layer 0 is the tinted backing and layer
        // 1 the untinted icon above it.
        const std::string backFile =
            iconFile.empty() ? std::string() : TradeEquipmentPicture(type->GetIconBackgroundFile(modelType));
        SetMultilayerPictureFrame(CONTROL_ITEM_PICTURE, 0, backFile.c_str(),
                                  TradeEquipmentTint(type->GetTintR(modelType)),
                                  TradeEquipmentTint(type->GetTintG(modelType)),
                                  TradeEquipmentTint(type->GetTintB(modelType)), 1.0f, nullptr);
        SetMultilayerPictureFrame(CONTROL_ITEM_PICTURE, 1, iconFile.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (GetControl(CONTROL_ITEM_TEXT) != nullptr) {
        SetFormattedText(CONTROL_ITEM_TEXT, type->GetDescription().c_str());
    }
    BuildActions(row);
}

void CTradeEquipmentWnd::ClearItemPanel()
{
    // Empties the texts and the picture and hides the action buttons. It also forgets the selected
    // row, so the next FillItemList has no item to select again.
    if (!m_ControlsMade) {
        return;
    }
    m_SelectedRow = nullptr;
    if (GetControl(CONTROL_ITEM_NAME) != nullptr) {
        SetStaticText(CONTROL_ITEM_NAME, "");
    }
    if (GetControl(CONTROL_ITEM_PRICE) != nullptr) {
        SetStaticText(CONTROL_ITEM_PRICE, "");
    }
    if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
        ClearMultilayerPictureFrameLayers(CONTROL_ITEM_PICTURE);
    }
    if (GetControl(CONTROL_ITEM_TEXT) != nullptr) {
        SetFormattedText(CONTROL_ITEM_TEXT, " ");
    }
    for (uint32_t index : TRADE_ACTION_BUTTONS) {
        HideControl(index, true, false);
    }
}

void CTradeEquipmentWnd::SelectRow(CUnitDesignEntryWnd* row, bool dragging)
{
    // Moves the window's selection to one row: the panel, the tint, the stat values and the load
    // bars all follow it, with the row's item as the preview on both units. A row that belongs to
    // neither side changes nothing.
    const int32_t side = GetSideOfRow(row);
    if (side == 0) {
        return;
    }
    CCustomListBox* own = SideList(side);
    CCustomListBox* other = SideList(side == 1 ? 2 : 1);
    // At most one row may be selected across both lists, because the panel shows a single item.
    if (other != nullptr) {
        other->ClearSelection();
    }
    // A drag can begin on a row that is not the selected one. The old mark is then removed, so the
    // list does not highlight one item while the panel shows another.
    if (dragging && own != nullptr && own->GetSelectedEntry() != row) {
        own->ClearSelection();
    }
    ShowItemPanel(row);
    SetControlTintColor(CONTROL_ITEM_TINT, side == 1 ? m_SideOneColour : m_SideTwoColour, false);
    m_SelectionOnSideOne = side == 1 ? 1 : 0;
    const CGameItemType* preview = row->PeekItemType();
    UpdateStatRows(m_SideOneUnit, GetList(CONTROL_STATS_1), m_SideOneStatRows, false, preview);
    // A shop on side two has its stat rows left alone, since the preview concerns only the unit
    // that trades with it.
    if (m_SideTwoIsShop == 0) {
        UpdateStatRows(m_SideTwoUnit, GetList(CONTROL_STATS_2), m_SideTwoStatRows, false, preview);
    }
    UpdateEncumbrance(m_SideOneUnit, row);
    UpdateEncumbrance(m_SideTwoUnit, row);
}

void CTradeEquipmentWnd::SelectRowAt(int32_t index, CCustomListBox* list, bool wrap)
{
    // Selects the first item row at or after the index; headers and separators fail the cast and
    // are passed over. With wrap set, a second search runs backwards when nothing was found. For
    // header, item, item, separator and index 3, the forward search finds nothing and the backward
    // one selects row 2.
    if (list == nullptr) {
        return;
    }
    const int32_t count = int32_t(list->GetEntryCount());
    // A negative index starts the search at the top.
    index = std::max(index, 0);
    for (int32_t at = index; at < count; ++at) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(uint32_t(at)))) {
            list->SetSelectedEntry(row, false, false);
            SelectRow(row, false);
            return;
        }
    }
    if (!wrap) {
        return;
    }
    // An index past the end is brought back to the last row. In an empty list the start is -1, so
    // the loop does not run.
    for (int32_t at = std::min(index, count - 1); at >= 0; --at) {
        if (auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(uint32_t(at)))) {
            list->SetSelectedEntry(row, false, false);
            SelectRow(row, false);
            return;
        }
    }
}

// ---- Walks over a list's rows ----

void CTradeEquipmentWnd::RefreshEquippedMarks(CCustomListBox* list, CUnit* unit)
{
    // Brings the chosen marks into line with what the champion wears now, without rebuilding the
    // list. A unit that is no champion has no worn items to mark.
    const auto* champion = dynamic_cast<const CChampion*>(unit);
    if (champion == nullptr || list == nullptr) {
        return;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(index));
        const SmartPtr<CGameItem> item = TradeEquipmentRowItem(row);
        // This also covers entries that are not item rows: the helper returns null for a null row,
        // so the row is not used below.
        if (!item) {
            continue;
        }
        // Accessories are kept apart from the slots, so each kind is looked up with its own call.
        const bool worn = item->IsAccessory() ? champion->HasAccessory(item.Get()) : champion->IsItemEquipped(item.Get());
        if ((row->IsChosen() != 0) != worn) {
            row->SetChosen(worn ? 1 : 0);
        }
    }
}

CUnitDesignEntryWnd* CTradeEquipmentWnd::FindRowOfItem(CCustomListBox* list, const CGameItem* item)
{
    // Matches the item object itself, so another item of the same type is not taken for it. Shop
    // rows carry only a type and cannot match.
    if (list == nullptr || item == nullptr) {
        return nullptr;
    }
    for (uint32_t index = 0; index < list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(list->GetEntry(index));
        if (row != nullptr && TradeEquipmentRowItem(row).Get() == item) {
            return row;
        }
    }
    return nullptr;
}

int32_t CTradeEquipmentWnd::GetRowIndex(const CCustomListBoxEntry* row, CCustomListBox* list)
{
    if (row == nullptr || list == nullptr) {
        return 0;
    }
    const int32_t index = list->IndexOfEntry(row);
    // A row that is not in the list gives the entry count, one past the last index. Passed to
    // SelectRowAt with wrap, that selects the last item row.
    return index >= 0 ? index : int32_t(list->GetEntryCount());
}

// ---- Rows the window owns ----

void CTradeEquipmentWnd::AddGroupHeader(CCustomListBox* list, const char* key)
{
    // The header is filed with the side's group rows, so the next fill or DeleteGroupRows deletes
    // it.
    if (list != nullptr) {
        CUnitDetailsWnd::AddItemGroupHeader(list, STRING_TABLE, key, GroupRowsOf(list));
    }
}

void CTradeEquipmentWnd::AddGroupSeparator(CCustomListBox* list)
{
    auto* separator = new (std::nothrow) CCustomListBoxEntry(list);
    if (separator == nullptr) {
        return;
    }
    // The separator is a plain entry as wide as the list and one pixel high. It is no item row, so
    // the walks over item rows skip it. The list must not be null here; FillItemList has checked
    // it.
    separator->SetSize(TradeEquipmentExtent(int32_t(list->GetWidth())), 1);
    GroupRowsOf(list).push_back(separator);
    list->AddEntry(separator, 0, false);
}

void CTradeEquipmentWnd::DeletePooledRows()
{
    // Deletes the item rows of both pools and the shop rows for good, unlike a refill, which keeps
    // the pools. Both lists are passed along, so it does not matter which one still shows a row.
    CCustomListBox* first = GetList(CONTROL_LIST_1);
    CCustomListBox* second = GetList(CONTROL_LIST_2);
    TradeEquipmentDeleteRows(first, second, m_SideOnePool);
    TradeEquipmentDeleteRows(first, second, m_SideTwoPool);
    TradeEquipmentDeleteRows(first, second, m_ShopRows);
    // The counters return to zero with the emptied pools, so that the next fill starts from
    // matching values.
    m_SideOnePoolUsed = 0;
    m_SideTwoPoolUsed = 0;
}

void CTradeEquipmentWnd::DeleteGroupRows()
{
    // Group rows are only added to the list of their own side, so one list per call is enough.
    TradeEquipmentDeleteRows(GetList(CONTROL_LIST_1), nullptr, m_SideOneGroupRows);
    TradeEquipmentDeleteRows(GetList(CONTROL_LIST_2), nullptr, m_SideTwoGroupRows);
}

std::vector<CCustomListBoxEntry*>& CTradeEquipmentWnd::GroupRowsOf(const CCustomListBox* list)
{
    // The null test matters when the first list's control is absent: without it, null would equal
    // null and choose side one's rows.
    return list != nullptr && list == GetList(CONTROL_LIST_1) ? m_SideOneGroupRows : m_SideTwoGroupRows;
}

void CTradeEquipmentWnd::DeleteStatRows()
{
    // Each side's stat rows are taken out of both stat lists before deletion, so neither list
    // keeps a pointer to them.
    TradeEquipmentDeleteRows(GetList(CONTROL_STATS_1), GetList(CONTROL_STATS_2), m_SideOneStatRows);
    TradeEquipmentDeleteRows(GetList(CONTROL_STATS_1), GetList(CONTROL_STATS_2), m_SideTwoStatRows);
}
