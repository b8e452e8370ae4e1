#pragma once

#include "engine/SceneNode.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

// A list of a view's scene items, one reference each. The node is filled
// on the main thread and drawn on the graphics thread a frame later, when
// the main thread may have taken an item out of the scene and let it go:
// the list keeps it alive until it is cleared or the node goes back to its
// pool. The storage is kept between fills.
class CDrawNodeItemList
{
public:
    CDrawNodeItemList() = default;
    CDrawNodeItemList(std::initializer_list<CSceneNode*> items)
    {
        for (CSceneNode* item : items) {
            push_back(item);
        }
    }
    CDrawNodeItemList(const CDrawNodeItemList&) = delete;
    CDrawNodeItemList& operator=(const CDrawNodeItemList&) = delete;
    ~CDrawNodeItemList() { clear(); }

    // Null is kept as it is, unheld.
    void push_back(CSceneNode* item)
    {
        if (item != nullptr) {
            item->AddRef();
        }
        m_Items.push_back(item);
    }

    void clear()
    {
        // Emptied before the releases: a last release may reach back here.
        std::vector<CSceneNode*> items;
        items.swap(m_Items);
        for (CSceneNode* item : items) {
            if (item != nullptr) {
                item->Release();
            }
        }
        items.clear();
        m_Items.swap(items);
    }

    size_t size() const { return m_Items.size(); }
    bool empty() const { return m_Items.empty(); }
    CSceneNode* operator[](size_t index) const { return m_Items[index]; }
    std::vector<CSceneNode*>::const_iterator begin() const { return m_Items.begin(); }
    std::vector<CSceneNode*>::const_iterator end() const { return m_Items.end(); }
    std::vector<CSceneNode*>::const_reverse_iterator rbegin() const { return m_Items.rbegin(); }
    std::vector<CSceneNode*>::const_reverse_iterator rend() const { return m_Items.rend(); }

    // For reordering in place (the HUD's sort): the references stay as
    // they are, so nothing may be added or removed through it.
    std::vector<CSceneNode*>& Items() { return m_Items; }

private:
    std::vector<CSceneNode*> m_Items;
};

using DrawNodeItemList = CDrawNodeItemList;
