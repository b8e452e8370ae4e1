#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CDrawManagerNode;
class CDynastyMember;
class CFamilyTreeSubWnd;

// The small window drawn on every node of the dynasty page's family tree
// (its window-in-scene quad shows it): the member's name and crest, and
// beside it the spouse's crest once a spouse is set. A click on a crest
// selects that person on the dynasty page.
//
// Made by the family-tree node (CFamilyTreeNode::CreateGraphics); holds a
// reference on the member and on the spouse. Threads: game thread.
class CDynastyCrestNodeWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "DynastyCrestNodeWnd";
    static constexpr const char* LAYOUT_FILE = "screens/DynastyCrestNodeWnd.zudedo";
    static constexpr const char* SIZE_CONTROL = "Dynasty_Crest_Node_Back";

    enum EControl : uint32_t
    {
        CONTROL_NAME = 0,          // "Dynasty_Crest_Label_Title"
        CONTROL_LABEL_BACK = 1,    // "Dynasty_Crest_Label_Back"
        CONTROL_MEMBER_BACK = 2,   // "Dynasty_Crest_Large_Back"
        CONTROL_MEMBER_IMAGE = 3,  // "Dynasty_Crest_Large_Image"
        CONTROL_SPOUSE_BACK = 4,   // "Dynasty_Crest_Small_Back"
        CONTROL_SPOUSE_IMAGE = 5,  // "Dynasty_Crest_Small_Image"
        CONTROL_COUNT = 6
    };

    // Loads the layout (cached by the dynasty page), sizes itself from
    // "Dynasty_Crest_Node_Back"; the spouse crest and the label back hidden.
    explicit CDynastyCrestNodeWnd(MWin* parent = nullptr);
    ~CDynastyCrestNodeWnd() override;

    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
    void Show() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Kept with a reference; the name to control 0, the portrait to the
    // member's medallion.
    void SetMember(CDynastyMember* member);
    // Kept when given; the spouse crest shown, its portrait set.
    void SetSpouse(CDynastyMember* spouse);
    // Control 1: the part rendered into the node's label texture.
    MWin* GetLabelWindow() const;
    // Both medallions from the member and the spouse again.
    void RefreshPortraits();
    // The member's crest selected, in front and tinted with its player's
    // colour; the spouse's deselected and untinted.
    void SelectMemberLook();
    // The same with the spouse's crest.
    void SelectSpouseLook();
    // Both crests deselected and untinted, the member's in front.
    void ClearSelectionLook();
    // A click at a point of the window's own layout pixels (the tree
    // view's pick): on the spouse's crest when shown and hit, else on the
    // member's, as that crest's button.
    void ClickAt(float x, float y);
    // Which crest looks selected: 0 none, 1 the member's, 2 the spouse's.
    int32_t GetSelectionLook() const { return m_SelectionLook; }

    // Borrowed; null when unset.
    CDynastyMember* GetMember() const { return m_Member; }
    CDynastyMember* GetSpouse() const { return m_Spouse; }

private:
    void SetCrestLook(uint32_t selected, uint32_t other, const CDynastyMember* owner);
    void OnCrestButton(uint32_t control);

    CDynastyMember* m_Member = nullptr;   // one reference
    CDynastyMember* m_Spouse = nullptr;   // one reference
    int32_t m_SelectionLook = 0;
};

// The dynasty page the crest windows tell about a click; null lets go. The
// page sets itself while it lives.
void SetDynastyCrestPage(CFamilyTreeSubWnd* page);
CFamilyTreeSubWnd* GetDynastyCrestPage();
// The family-tree nodes' crest maker (SetFamilyTreeCrestMaker): a crest
// window for the node, owned by it.
class IFamilyTreeCrest;
class CFamilyTreeNode;
IFamilyTreeCrest* MakeDynastyCrest(CFamilyTreeNode& node);
