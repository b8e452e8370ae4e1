/*
 * Keeps one inventory row's item, item type, art and title in step. Setting an item also sets its
 * type, and setting the type looks up the icon, derives the background name from it, reads the
 * tint and hands all of it to the base row. The title is one shared slot: the count and the
 * equipped text overwrite each other, so the last call decides what is seen. References are
 * counted by hand, with a new object held before the old one is let go.
 */
#include "game/Screens/MainImageScrollItemEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"

#include <cstdio>

namespace
{
constexpr const char* EQUIPPED_TEXT_TABLE = "MainImageScrollEntryWnd";

// A name from data that would reach outside the indexed folders.
bool IsUnsafeItemArtName(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    if (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':')) {
        return true;
    }
    // ".." as a whole part of the path, whatever the separator.
    size_t start = 0;
    // The bound is <= so that the part after a trailing separator is looked at too; compare
    // accepts a start equal to the size. "a/../b" gives "a", then "..", and is refused, while
    // "a..b" is one whole part and passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string ItemCountText(int32_t count)
{
    // Room for the longest 64-bit long, 20 characters with its sign, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof(text), "%ld", long(count));
    return text;
}
} // namespace

CMainImageScrollItemEntry::CMainImageScrollItemEntry(CCustomListBox* list, CGameItem* item, const char* artKey,
                                                     bool tiny)
    : CMainImageScrollEntryWnd(list, false, false)
{
    if (tiny) {
        MakeTiny();
    }
    SetItem(item, artKey);
    m_Count = 1;
}

CMainImageScrollItemEntry::~CMainImageScrollItemEntry()
{
    if (m_ItemType != nullptr) {
        m_ItemType->Release();
    }
    if (m_Item != nullptr) {
        m_Item->Release();
    }
}

void CMainImageScrollItemEntry::SetItem(CGameItem* item, const char* artKey)
{
    // The new item is held before the old one is released, so setting the same item again can't
    // drop its last reference in between.
    if (item != nullptr) {
        item->AddRef();
    }
    if (m_Item != nullptr) {
        m_Item->Release();
    }
    m_Item = item;
    // The peeked type is borrowed; SetItemType takes its own reference. A null item clears the
    // type and the art as well.
    SetItemType(item != nullptr ? item->PeekItemType() : nullptr, artKey);
}

std::string CMainImageScrollItemEntry::ResolveItemArt(const std::string& name)
{
    if (name.empty()) {
        return std::string();
    }
    if (IsUnsafeItemArtName(name)) {
        EchoDebugMessage("WARNING: CMainImageScrollItemEntry: item art '%s' refused: absolute or climbing with '..'",
                         name.c_str());
        return std::string();
    }
    // Only the file map answers: a name it does not know is no file to us.
    if (const char* path = FindResourceFilePath(name.c_str())) {
        return path;
    }
    // Second try with the bare file name: "icons/sword.dds" is looked up again as "sword.dds".
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        if (const char* path = FindResourceFilePath(name.c_str() + slash + 1)) {
            return path;
        }
    }
    EchoDebugMessage("WARNING: CMainImageScrollItemEntry: item art '%s' is not among the game's files",
                     name.c_str());
    return std::string();
}

std::string CMainImageScrollItemEntry::MakeBackgroundName(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot counts only after the last separator: "sword.dds" becomes "sword_bg.dds", but
    // "set.1/sword" becomes "set.1/sword_bg".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string background = name;
    background.insert(hasExtension ? dot : background.size(), "_bg");
    return background;
}

void CMainImageScrollItemEntry::SetItemType(CGameItemType* type, const char* artKey)
{
    if (type != nullptr) {
        type->AddRef();
    }
    if (m_ItemType != nullptr) {
        m_ItemType->Release();
    }
    m_ItemType = type;
    m_IconFile.clear();
    m_BackgroundFile.clear();
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (type != nullptr) {
        // An empty key is turned into null, so the icon and the three tint calls all get the same
        // form of "no key".
        const char* key = artKey != nullptr && artKey[0] != '\0' ? artKey : nullptr;
        const char* icon = type->GetIconFile(key);
        // Building a std::string from a null pointer is undefined, so a missing icon becomes "".
        const std::string iconName = icon != nullptr ? icon : "";
        m_IconFile = ResolveItemArt(iconName);
        // A refused icon gives no background either: one warning a row.
        if (!m_IconFile.empty()) {
            m_BackgroundFile = ResolveItemArt(MakeBackgroundName(iconName));
        }
        // Channels are scaled from 0..255 to 0..1, so 51 gives 0.2; alpha stays 1.
        tint[0] = float(type->GetTintR(key)) / 255.0f;
        tint[1] = float(type->GetTintG(key)) / 255.0f;
        tint[2] = float(type->GetTintB(key)) / 255.0f;
        // Not on the button: a control with a tooltip takes the pointer again.
        if (GetControl(CONTROL_BACK) != nullptr) {
            SmartPtr<CItemTypeInfoCard> card(new CItemTypeInfoCard(type, nullptr));
            SetControlToolTip(CONTROL_BACK, card.Get());
        }
    }
    // Also reached with a null type: empty names and a white tint then replace the previous art.
    SetImages(m_IconFile.c_str(), m_BackgroundFile.c_str(), tint, nullptr);
}

void CMainImageScrollItemEntry::SetCount(int32_t count)
{
    m_Count = count;
    if (count != 1) {
        SetTitle(ItemCountText(count).c_str());
    } else {
        SetTitle("");
    }
}

void CMainImageScrollItemEntry::IncrementCount()
{
    // The test uses the count before the step: 1 to 2 writes "2", while 0 to 1 leaves the title
    // alone.
    const int32_t old = m_Count;
    ++m_Count;
    if (old != 0) {
        SetTitle(ItemCountText(m_Count).c_str());
    }
}

void CMainImageScrollItemEntry::SetEquipped(bool equipped)
{
    m_Equipped = equipped;
    if (equipped) {
        SetTitle(GetTableString(EQUIPPED_TEXT_TABLE, "EquippedItemSubtext", 0, 0));
    } else {
        // The count keeps its value while the row is equipped, so SetCount can rebuild the title
        // from it.
        SetCount(m_Count);
    }
}

CGameItemType* CMainImageScrollItemEntry::GetItemType() const
{
    // The caller must release what it gets; the Peek variants add no reference.
    if (m_ItemType != nullptr) {
        m_ItemType->AddRef();
    }
    return m_ItemType;
}

CGameItem* CMainImageScrollItemEntry::GetGameItem() const
{
    if (m_Item != nullptr) {
        m_Item->AddRef();
    }
    return m_Item;
}

void CMainImageScrollItemEntry::PopOutToRoot()
{
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetImageState(IMAGE_DISABLED);
    }
    SetImageState(IMAGE_DISABLED);
    CMainImageScrollEntryWnd::PopOutToRoot();
}

void CMainImageScrollItemEntry::ReturnToOwner(bool drop)
{
    if (MWin* back = GetControl(CONTROL_BACK)) {
        back->SetImageState(IMAGE_NORMAL);
    }
    CMainImageScrollEntryWnd::ReturnToOwner(drop);
}
