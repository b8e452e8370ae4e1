#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/Screens/TreeSceneViewWindow.h"

#include <cstdint>
#include <string>

class CSceneNode;
class MemManager;
struct GFXVector3;

// A developer stand-in for a research-tree entry, so that the tree view
// can be tried without the research screen: a window with a name, a
// technology card text and up to two unlock icons (CTreeViewTestUnlockWnd
// children). guiview's tree gallery and the tree view's tests use it.
//
// Layouts make them by the control types "TreeViewTestEntry" and
// "TreeViewTestUnlock" (RegisterTreeViewTestTypes).
//
// The points the view passes are world points on the entry's quad: the
// entry maps them back to its own pixels through the world matrix of the
// window graphic that shows it (SetSceneGraphic).
//
// Threads: game (GUI) thread.
class CTreeViewTestEntryWnd : public MWin, public IResearchTreeEntry
{
public:
    static constexpr const char* USER_TYPE_NAME = "TreeViewTestEntry";

    explicit CTreeViewTestEntryWnd(MWin* parent = nullptr);
    ~CTreeViewTestEntryWnd() override;

    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    // The window graphic showing the entry, held with a reference; null
    // forgets it (no point then lies on the entry).
    void SetSceneGraphic(CSceneNode* graphic);
    // The card's text; empty: no card is shown.
    void SetCardText(const char* text) { m_CardText = text != nullptr ? text : ""; }
    const std::string& GetCardText() const { return m_CardText; }

    // The world point in the entry's layout pixels (screen coordinates of
    // its rectangle); false without a graphic or when its matrix has no
    // inverse.
    bool MapToWindow(const GFXVector3& point, float& x, float& y) const;

    IResearchTreeUnlockEntry* FindUnlockEntryAt(float x, float y, float z) override;
    int GetUnlockTextAt(float x, float y, float z, std::string& text) override;
    // Shown through the tooltip manager; 0 without one or without a text.
    int ShowTechnologyCardAt(int32_t screenX, int32_t screenY) override;
    // Counted: the tree's screen would confirm its selected technology.
    void OnDoubleClick(float x, float y, float z) override;

    uint32_t GetDoubleClickCount() const { return m_DoubleClicks; }
    uint32_t GetCardShowCount() const { return m_CardShows; }

private:
    // The icon child whose rectangle holds the point; null when none.
    class CTreeViewTestUnlockWnd* FindIconAt(float x, float y, float z);

    SmartPtr<CSceneNode> m_Graphic;
    std::string m_CardText;
    uint32_t m_DoubleClicks = 0;
    uint32_t m_CardShows = 0;
};

// An unlock icon of a test entry: its unlock text names what the icon
// unlocks; its own tooltip record, when set (MWin::SetToolTipData), is what
// hovering it shows instead. The window's own text stays free for drawing.
class CTreeViewTestUnlockWnd : public MWin, public IResearchTreeUnlockEntry
{
public:
    static constexpr const char* USER_TYPE_NAME = "TreeViewTestUnlock";

    explicit CTreeViewTestUnlockWnd(MWin* parent = nullptr);

    static MWin* Create(MWin* parent, MemManager* pool, uint16_t id);

    void SetUnlockText(const char* text) { m_UnlockText = text != nullptr ? text : ""; }
    const std::string& GetUnlockText() const { return m_UnlockText; }

    // 1 when the icon has a tooltip record (shown through the tooltip
    // manager when there is one), 0 otherwise.
    int ShowToolTipAt(int32_t screenX, int32_t screenY) override;

    uint32_t GetToolTipShowCount() const { return m_ToolTipShows; }

private:
    std::string m_UnlockText;
    uint32_t m_ToolTipShows = 0;
};

// Registers both control types once with the layout system.
void RegisterTreeViewTestTypes();
