#pragma once

#include "game/Screens/MainImageScrollEntryWnd.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CGameItem;
class CGameItemType;

// The picture row of one kind of item in a unit's inventory: the item
// type's art (icon and its "_bg" background, tinted by the art variant), a
// count, and dragging onto a unit to hand one item over. Hovering the row
// shows the item type's card.
//
// The art files are found through the resource manager's file map only: a
// name that is absolute or climbs with ".." is refused with one warning and
// the row stays without art.
//
// Ownership: one reference to the item type and one to the game item.
//
// Threads: main thread.
class CMainImageScrollItemEntry : public CMainImageScrollEntryWnd
{
public:
    // Neither small nor tiny at first; tiny then makes it 38 by 38 with its
    // title shown. Count 1.
    CMainImageScrollItemEntry(CCustomListBox* list, CGameItem* item, const char* artKey, bool tiny);
    ~CMainImageScrollItemEntry() override;

    void SetItem(CGameItem* item, const char* artKey);
    // The icon and background of the type's art variant for the key (an
    // empty or unknown key: the type's first variant).
    void SetItemType(CGameItemType* type, const char* artKey);
    // The title shows the count unless it is 1.
    void SetCount(int32_t count);
    // The title shows the new count unless the old one was 0.
    void IncrementCount();
    void SetEquipped(bool equipped);
    bool IsEquipped() const { return m_Equipped; }
    int32_t GetCount() const { return m_Count; }
    bool HasItemType(const CGameItemType* type) const { return type != nullptr && type == m_ItemType; }
    bool HasItem(const CGameItem* item) const { return item != nullptr && item == m_Item; }
    // With a reference for the caller (null allowed).
    CGameItemType* GetItemType() const;
    CGameItem* GetGameItem() const;
    // Borrowed: the row keeps them alive.
    CGameItemType* PeekItemType() const { return m_ItemType; }
    CGameItem* PeekGameItem() const { return m_Item; }
    // The art files the last SetItemType chose ("" when refused or none).
    const std::string& GetIconFile() const { return m_IconFile; }
    const std::string& GetBackgroundFile() const { return m_BackgroundFile; }

    // The background and row show dragged (4), then the row leaves its list.
    void PopOutToRoot() override;
    void ReturnToOwner(bool drop) override;

    // The art file of an item type's picture under the item art folder:
    // the file map's path, or "" (one warning) for a name that is absolute,
    // climbs with "..", or is not in the map. Exposed for the tests.
    static std::string ResolveItemArt(const std::string& name);
    // "<stem>_bg<extension>" of a file name (no folder handling: the name
    // is a plain file name).
    static std::string MakeBackgroundName(const std::string& name);

private:
    CGameItemType* m_ItemType = nullptr;   // one reference
    CGameItem* m_Item = nullptr;           // one reference
    int32_t m_Count = 1;
    bool m_Equipped = false;
    std::string m_IconFile;
    std::string m_BackgroundFile;
};
