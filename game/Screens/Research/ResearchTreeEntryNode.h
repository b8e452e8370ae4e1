#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"

#include <cstddef>
#include <cstdint>

class CResearchTreeEntryWnd;
class CResearchTreeNodeGraphic;
class CSceneViewWindow;
class CTechData;
class CTechManager;
class IMWin3DGraphic;

// One technology of the research tree in the tab's 3D view: its node
// window (CResearchTreeEntryWnd) and the two scene graphics that draw it,
// the window graphic (the window as a quad on the ground plane) and the
// node graphic (the lines into it from its prerequisites, and the clip of
// its texts). The layout sizes the node by its width, the height following
// the window's own proportions.
//
// The nodes of every category live in module lists (below) from the tab's
// layout until the next layout or the tab's clear.
//
// Ownership: the node owns its window (closed with the node) and holds one
// reference on each graphic and on the technology; the tech manager is
// borrowed (the player's). Starts at count 0.
// Threads: game (GUI) thread.
class CResearchTreeEntryNode : public CCoreRefCount
{
public:
    static constexpr float DEFAULT_WIDTH = 255.0f;
    static constexpr float DEFAULT_HEIGHT = 75.0f;

    CResearchTreeEntryNode(CTechData* tech, CTechManager* manager);
    // Lets the graphics and the technology go and closes the window.
    ~CResearchTreeEntryNode() override;

    // Height = width x the window's height / its width (a window without a
    // width keeps the height). The node takes ownership; the previous
    // window is closed.
    void SetWindow(CResearchTreeEntryWnd* window);
    // A reference on the new graphic, the previous let go; the same one
    // changes nothing.
    void SetNodeGraphic(CResearchTreeNodeGraphic* graphic);
    void SetWindowGraphic(IMWin3DGraphic* graphic);
    // The window (initialised, given the manager and technology, shown)
    // and both graphics in the view's scene, each at the origin turned
    // flat; the node graphic clipped to the view. Nothing without
    // technology, manager, view, scene or a laid-out view; 1 when built.
    int CreateGraphics(CSceneViewWindow* view);
    // Both graphics at (x, 0, z) with the node's size; nothing without a
    // node graphic.
    void SetPosition(float x, float z);
    // The window graphic's position; (0, 0, 0) without one.
    GFXVector3 GetPosition() const;
    // A line (two points) held by the node graphic; nothing without one.
    void AddConnectionLine(const GFXVector3& start, const GFXVector3& end);
    // On the path of the selected technology: the window's selection frame
    // shown, and the colours of UpdateColor.
    void SetHighlighted(bool highlighted);
    // Highlighted: the category's hot colour on the selection frame and
    // the lines; else white. Nothing without node graphic or window.
    void UpdateColor();
    // Hides or shows both graphics.
    void SetHidden(bool hidden);
    // The window's draw nodes built again when it changed since the last
    // time (or always with force), so that an idle node costs nothing a
    // frame. 1 when built.
    int RefreshTexture(bool force);
    // The view's scene takes both graphics again (after its clear), marked
    // dirty; nothing for a null view.
    void AttachToView(CSceneViewWindow* view);

    // Borrowed.
    CResearchTreeEntryWnd* GetWindow() const { return m_Window; }
    CResearchTreeNodeGraphic* GetNodeGraphic() const { return m_NodeGraphic; }
    IMWin3DGraphic* GetWindowGraphic() const { return m_WindowGraphic; }
    CTechData* GetTech() const { return m_Tech.Get(); }
    CTechManager* GetTechManager() const { return m_TechManager; }
    bool IsHighlighted() const { return m_Highlighted; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

private:
    CResearchTreeEntryWnd* m_Window = nullptr;          // owned
    CResearchTreeNodeGraphic* m_NodeGraphic = nullptr;  // one reference
    IMWin3DGraphic* m_WindowGraphic = nullptr;          // one reference
    SmartPtr<CTechData> m_Tech;
    CTechManager* m_TechManager = nullptr;              // borrowed
    bool m_Highlighted = false;
    float m_Width = DEFAULT_WIDTH;
    float m_Height = DEFAULT_HEIGHT;
};

// The module lists of nodes, one per category 0..2. A category outside
// them gives null, 0 or nothing. Every pointer returned carries a
// reference for the caller.

// The node of the technology in its category's list (by the manager's
// category index), else a new one appended; null for a null argument or a
// technology of no category.
CResearchTreeEntryNode* FindOrCreateResearchTreeNode(CTechData* tech, CTechManager* manager);
// The node whose technology is that very definition; null if none.
CResearchTreeEntryNode* FindResearchTreeNode(const CTechData* tech, const CTechManager* manager);
// The first node over the categories in order whose technology has the
// internal name (any letter case).
CResearchTreeEntryNode* FindResearchTreeNodeByName(const char* name);
size_t GetResearchTreeNodeCount(int32_t category);
CResearchTreeEntryNode* GetResearchTreeNode(size_t index, int32_t category);
// The first node's technology the manager does not know yet, else the
// last node's; without a manager the last node's; null for none.
CTechData* GetDefaultCategoryTech(int32_t category, const CTechManager* manager);
void SetResearchCategoryHidden(int32_t category, bool hidden);
// Every node of the category (of every category below 0) re-renders its
// window, when it changed (force: every one).
void RefreshResearchTreeTextures(int32_t category, bool force = false);
// Every node's window refreshes its turns and progress and re-renders;
// with a view both graphics are added to its scene again.
void AttachResearchTreeNodes(CSceneViewWindow* view);
// Lets every node go and empties the lists.
void ClearResearchTreeNodes();
