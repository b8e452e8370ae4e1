#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CEffectTriggerDef;
class CTileDesignObject;
class CTileEditorViewWindow;
class CTileEditorWnd;

// An entry of the tile editor's component grid ("TileEditorGridEntry",
// layout TileEditGridEntryWnd): the picture of one object or one effect of
// the design shown in the view. A left click selects it in the view and
// tells the editor window, whose palette then leaves the grid's own
// selection change alone.
//
// Ownership: made by the tile editor window on its component grid, which
// owns and deletes it; it holds a reference on its object or effect. The
// window and the view are borrowed: both outlive the grid's entries.
//
// Threads: main thread.
class CTileEditorGridEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr const char* EFFECT_ICON = "Gfx\\Icons\\Partical_Icon.png";

    // The entry's layout is loaded at once (a failure is logged; the entry
    // then keeps its fields without showing them).
    explicit CTileEditorGridEntryWnd(CCustomListBox* grid);
    ~CTileEditorGridEntryWnd() override;

    // "screens\\TileEditGridEntryWnd.zudedo".
    static const char* GetLayoutName();

    // The picture shows the object's prop model "Thumb" (none for another
    // kind of object) and its tooltip the object's display name.
    void SetObject(CTileDesignObject* object);
    // An empty path shows EFFECT_ICON.
    void SetEffect(CEffectTriggerDef* effect, const char* imagePath);
    void SetOwner(CTileEditorWnd* owner) { m_Owner = owner; }
    void SetView(CTileEditorViewWindow* view) { m_View = view; }
    // Borrowed; null for none.
    CTileDesignObject* GetObject() const { return m_Object.Get(); }
    CEffectTriggerDef* GetEffect() const { return m_Effect.Get(); }

    // Mouse moves and right clicks end here (1). A left click selects the
    // object, else the effect, in the view and marks the click in the
    // owner; it answers 0 so that the grid goes on to select the entry.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    // Whether the grid's click handling sends its selection notice for
    // this entry (the entry not yet selected, or a grid that reselects).
    bool WillGridNotifySelection() const;

    SmartPtr<CTileDesignObject> m_Object;
    SmartPtr<CEffectTriggerDef> m_Effect;
    CTileEditorWnd* m_Owner = nullptr;
    CTileEditorViewWindow* m_View = nullptr;
};
