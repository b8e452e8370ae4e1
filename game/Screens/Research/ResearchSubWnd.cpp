/*
 * Runs the research page from three pieces of shared state: the borrowed player with its tech
 * manager, the selected category and the selected technology. FindPlayer fills the first lazily,
 * and Refresh, Show and the buttons lead to SelectCategory, which picks a technology and hands it
 * to SelectTech. SelectTech updates the details and buttons and arms a camera glide that later
 * update messages carry out. Research itself changes through a request to the player in
 * LearnSelectedTech. ClearResearchState undoes all this and has to run while the tree view and the
 * list can still be reached.
 */
#include "game/Screens/Research/ResearchSubWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/Slider.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/Research/ResearchTreeEntryNode.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

#include <cstdio>
#include <string>

namespace
{
// Indexed by EControl: the position in this table is the control's index, so a name added or moved
// here needs the same change in the enum. The title backs and buttons alternate for that reason.
constexpr const char* RESEARCH_CONTROL_NAMES[CResearchSubWnd::CONTROL_COUNT] = {
    "Tech_SubWnd_Points_Icon",
    "Tech_SubWnd_Tab_1",
    "Tech_SubWnd_Context_Title",
    "Tech_SubWnd_Context_Text",
    "Tech_SubWnd_Catagory_Title_1",
    "Tech_SubWnd_Catagory_Title_2",
    "Tech_SubWnd_Catagory_Title_3",
    "Tech_SubWnd_Points_Title",
    "Tech_SubWnd_Done_Button",
    "Tech_SubWnd_Learn_Button",
    "Tech_SubWnd_Help_Button",
    "Tech_SubWnd_Catagory_Title_Back_1",
    "Tech_SubWnd_Catagory_Button_1",
    "Tech_SubWnd_Catagory_Title_Back_2",
    "Tech_SubWnd_Catagory_Button_2",
    "Tech_SubWnd_Catagory_Title_Back_3",
    "Tech_SubWnd_Catagory_Button_3",
    "Tech_SubWnd_Catagory_Tint_1",
    "Tech_SubWnd_Catagory_Tint_2",
    "Tech_SubWnd_Catagory_Tint_3",
    "Tech_Available_Entry_Madallion_1",
    "Tech_Available_Entry_Madallion_2",
    "Tech_Available_Entry_Madallion_3",
    "Tech_SubWnd_Context_Image",
    "Tech_SubWnd_Details_List",
    "Tech_SubWnd_Catagory_Tab_1",
    "Tech_SubWnd_Catagory_Tab_2",
    "Tech_SubWnd_Catagory_Tab_3",
    "Tech_SubWnd_Catagory_Status_1",
    "Tech_SubWnd_Catagory_Status_2",
    "Tech_SubWnd_Catagory_Status_3",
    "Tech_SubWnd_Level_Back",
    "Tech_SubWnd_Tint_Frame",
    "Tech_Tab_Tint_Line_1",
    "Tech_Tab_Tint_Line_2",
    "Tech_Tab_Tint_Line_3",
};

// Compared with the upper 16 bits of a message; the lower 16 carry the control index. 0x80200009
// is thus a button message from control 9, the Learn button.
constexpr uint32_t MSG_MOUSE_MOVE = 0x8004;
constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;
constexpr uint32_t MSG_BUTTON = 0x8020;
constexpr uint32_t MSG_UPDATE = 0x8042;

// The click sound of each category's button, by category index.
constexpr const char* CATEGORY_SOUNDS[CResearchSubWnd::CATEGORY_COUNT] = {
    "Click_Tech_Civilization_1",
    "Click_Tech_Warfare_1",
    "Click_Tech_Magic_1",
};

// Fits the controls whose three indices follow one another: tab 25 with category 2 gives 27. The
// category buttons are two apart and need CategoryButtonControl.
uint32_t CategoryControl(uint32_t first, int32_t category)
{
    return first + uint32_t(category);
}

// The title backs and the category buttons interleave: back 11 + 2i,
// button 12 + 2i.
uint32_t CategoryButtonControl(int32_t category)
{
    return CResearchSubWnd::CONTROL_CATEGORY_BUTTON_1 + 2u * uint32_t(category);
}
} // namespace

const char* const* CResearchSubWnd::GetControlNames()
{
    return RESEARCH_CONTROL_NAMES;
}

CResearchSubWnd::CResearchSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    RegisterForUpdates();
}

CResearchSubWnd::~CResearchSubWnd()
{
    ClearResearchState();
    UnregisterPopupWindow(CLASS_NAME, this);
    // The shared pointer is reset just when it still names this window, so destroying an old page
    // leaves the entry of a newer one alone.
    if (GetResearchSubWnd() == this) {
        SetResearchSubWnd(nullptr);
    }
}

CTreeSceneViewWindow* CResearchSubWnd::GetTreeView() const
{
    // Null both for a missing control and for one of another class, so callers test the result
    // even when GetControl finds something.
    return dynamic_cast<CTreeSceneViewWindow*>(GetControl(CONTROL_TREE_VIEW));
}

CCustomListBox* CResearchSubWnd::GetDetailsList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DETAILS_LIST));
}

void CResearchSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    // Refresh goes ahead of RebuildTree because it finds the player, the tech manager and the
    // technologies by category and tier.
    Refresh();
    RebuildTree();
}

int CResearchSubWnd::PollResources()
{
    // Initialisation waits here until the layout has arrived; once it is done, the call just
    // passes on to the base.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CResearchSubWnd::SetupControls()
{
    if (m_ControlsSetUp) {
        return;
    }
    // Set before the work starts, so a call that comes in during the setup returns at once instead
    // of making the controls twice.
    m_ControlsSetUp = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RESEARCH_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, RESEARCH_CONTROL_NAMES, CONTROL_COUNT);
    // The labels differ from the control names: the Done control reads "Cancel" and the Learn
    // control reads "Done". OnButton goes by the control, so the Done control closes the window
    // and does not start research.
    if (GetControl(CONTROL_DONE_BUTTON) != nullptr) {
        SetButtonText(CONTROL_DONE_BUTTON, GetTableString("General", "Cancel", 0, 0));
    }
    if (GetControl(CONTROL_LEARN_BUTTON) != nullptr) {
        SetButtonText(CONTROL_LEARN_BUTTON, GetTableString("General", "Done", 0, 0));
    }
    if (GetControl(CONTROL_HELP_BUTTON) != nullptr) {
        SetButtonText(CONTROL_HELP_BUTTON, GetString("Help", 0, 0));
    }
    // A details control of the wrong class matters beyond the list itself: SelectTech returns at
    // once without a list, so no technology can be selected at all.
    if (GetControl(CONTROL_DETAILS_LIST) != nullptr && GetDetailsList() == nullptr) {
        EchoDebugMessage("WARNING: CResearchSubWnd: control '%s' is no list; the details are not shown",
                         RESEARCH_CONTROL_NAMES[CONTROL_DETAILS_LIST]);
    }
    RouteButtonMessagesToSelf();
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        const uint32_t medallion = CategoryControl(CONTROL_MEDALLION_1, category);
        if (MWin* box = GetControl(medallion)) {
            box->Initialize();
            SetControlMouseTransparent(medallion, true, false);
        }
        // The colour frames and the lines under the tabs take category colours.
        for (uint32_t tinted : {CategoryControl(CONTROL_CATEGORY_TINT_1, category),
                                CategoryControl(CONTROL_TAB_LINE_1, category)}) {
            // Tinting is switched on here once; the colours follow later, from SetCategoryHeaders
            // for the frames and from SelectCategory for the lines.
            if (MWin* control = GetControl(tinted)) {
                control->EnableTint(true);
            }
        }
        const uint32_t status = CategoryControl(CONTROL_CATEGORY_STATUS_1, category);
        if (MWin* slider = GetControl(status)) {
            SetControlMouseTransparent(status, true, false);
            slider->EnableTint(true);
        }
    }
    if (MWin* frame = GetControl(CONTROL_TINT_FRAME)) {
        frame->EnableTint(true);
    }
    if (GetControl(CONTROL_POINTS_ICON) != nullptr) {
        SetPictureFrame(CONTROL_POINTS_ICON, POINTS_ICON, false);
    }
    if (GetControl(CONTROL_LIST_TAB) != nullptr) {
        SetStaticText(CONTROL_LIST_TAB, GetString("ListTab", 0, 0));
    }
    if (GetControl(CONTROL_POINTS_TITLE) != nullptr) {
        // The label alone, until Refresh replaces it with the label followed by the points.
        SetControlToolTipText(CONTROL_POINTS_TITLE, PointsLabel().c_str(), 1);
    }
    SetupTreeView();
}

// The table's text is a format taking one string, filled with the "Turn" entry of the General
// table. The result heads the points tooltip.
std::string CResearchSubWnd::PointsLabel() const
{
    return FormatCheckedText("research points label", GetString("ResearchPointsPerTurn", 0, 0), "%s",
                             {SFormatArg::Text(GetTableString("General", "Turn", 0, 0))});
}

void CResearchSubWnd::FindPlayer()
{
    // The first player found is kept until ClearResearchState drops it, so repeated calls cost
    // nothing and the headers are set once per player.
    if (m_Player != nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    m_Player = player;
    m_TechManager = player->GetTechManager();
    m_LevelMaps.clear();
    if (m_TechManager != nullptr) {
        m_TechManager->GetTechsByCategoryAndTier(m_LevelMaps);
    }
    // Brings the list to exactly three entries, adding empty ones where the manager gave fewer or
    // where there is no manager, so that indexing by a valid category stays in range.
    m_LevelMaps.resize(size_t(CATEGORY_COUNT));
    SetCategoryHeaders();
}

void CResearchSubWnd::Refresh()
{
    classEditFieldWin::Refresh();
    CWorld* world = GetWorld();
    if (world != nullptr) {
        FindPlayer();
    }
    // The costs are brought up to date before SelectCategory, which refills the details through
    // SelectTech.
    if (m_TechManager != nullptr) {
        m_TechManager->UpdateTechCostsToReach();
    }
    if (world != nullptr && m_TechManager != nullptr) {
        SelectCategory();
    }
    RefreshCategoryStatus();
    // Without a player the line shows "0.0". With 12.34 points the title reads "12.3" and both
    // tooltips read the label, a colon and "12.3".
    const float points = m_Player != nullptr ? m_Player->GetResearchPerTurn(1, nullptr) : 0.0f;
    char text[64];
    std::snprintf(text, sizeof(text), "%0.1f", double(points));
    if (GetControl(CONTROL_POINTS_TITLE) != nullptr) {
        SetStaticText(CONTROL_POINTS_TITLE, text);
    }
    const std::string tip = PointsLabel() + ": " + text;
    for (uint32_t index : {uint32_t(CONTROL_POINTS_ICON), uint32_t(CONTROL_POINTS_TITLE)}) {
        if (GetControl(index) != nullptr) {
            SetControlToolTipText(index, tip.c_str(), 1);
        }
    }
}

void CResearchSubWnd::SetCategoryHeaders()
{
    if (m_Player == nullptr) {
        return;
    }
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        SmartPtr<CTechCategory> data;
        // Attach takes over the reference the call hands out without adding one; it is released at
        // the end of each pass.
        data.Attach(m_Player->GetTechCategory(category));   // the player's reference
        // A category without data keeps the title, medallion and colours it already has.
        if (!data) {
            continue;
        }
        if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(CategoryControl(CONTROL_MEDALLION_1, category)))) {
            medallion->SetImageAndFrame(data->GetMedallionImage().c_str(), "");
        }
        const uint32_t title = CategoryControl(CONTROL_CATEGORY_TITLE_1, category);
        if (GetControl(title) != nullptr) {
            SetStaticText(title, data->GetDisplayName().c_str());
        }
        SetControlTintColor(CategoryControl(CONTROL_CATEGORY_TINT_1, category), data->GetColor(), false);
        if (auto* slider = dynamic_cast<Slider*>(GetControl(CategoryControl(CONTROL_CATEGORY_STATUS_1, category)))) {
            slider->SetTint(data->GetColor());
        }
    }
}

void CResearchSubWnd::RefreshCategoryStatus()
{
    if (m_TechManager == nullptr) {
        return;
    }
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        const uint32_t status = CategoryControl(CONTROL_CATEGORY_STATUS_1, category);
        if (GetControl(status) == nullptr) {
            continue;
        }
        // The slider runs from 0 to the number of technologies in the category, and the unlocked
        // ones are its value. With 12 of 30 unlocked the range is 30 and the value 12. The range
        // is set first so that the value meets the new total.
        SetControlRange(status, m_TechManager->GetTechCountInCategory(category), 0);
        SetControlValue(status, m_TechManager->GetUnlockedCountInCategory(category));
    }
}

void CResearchSubWnd::Show()
{
    if (!IsInitialized()) {
        Initialize();
    }
    classEditFieldWin::Show();
    // Called again because the world may have appeared after Initialize ran; the status, tree and
    // category below need the player and the tech manager.
    FindPlayer();
    RefreshCategoryStatus();
    RebuildTree();
    SelectCategory();
    // The current research replaces whatever SelectCategory chose, even when it belongs to another
    // category; m_SelectedCategory is not changed by this. Selecting it also arms the glide to its
    // node, if it has one.
    if (m_TechManager != nullptr) {
        const std::string current = m_TechManager->GetCurrentResearchName();
        if (!current.empty()) {
            SmartPtr<CTechData> tech;
            tech.Attach(m_TechManager->FindTechByName(current.c_str()));
            if (tech) {
                SelectTech(tech.Get());
            }
        }
    }
    CWorld* world = GetWorld();
    if (world != nullptr) {
        SmartPtr<CTechData> current;
        current.Attach(m_Player != nullptr ? m_Player->GetCurrentResearchTech() : nullptr);
        // Has to come after the selections above: UpdateLearnButtons leaves Cancel enabled when
        // the selected technology cannot be learned, even with no research running. Here Cancel
        // depends on the current research alone.
        SetControlDisabled(CONTROL_DONE_BUTTON, !current, !current);
        if (m_Player != nullptr) {
            OpenTutorialPage(TUTORIAL_PAGE, m_Player->GetPlayerIndex(), nullptr);
        }
    }
}

void CResearchSubWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
}

void CResearchSubWnd::SelectCategoryIndex(int32_t category)
{
    // Checked before the value is stored, because m_SelectedCategory is added to control indices:
    // a 3 would turn tab 25 into 28, which is a status slider.
    if (category < 0 || category >= CATEGORY_COUNT) {
        EchoDebugMessage("WARNING: CResearchSubWnd: no category %d; the tab stays on %d", category,
                         m_SelectedCategory);
        return;
    }
    m_SelectedCategory = category;
    SelectCategory();
}

// Walks the three categories, showing the selected one and hiding the others. Without a tech
// manager the tabs and frames still switch, but no technology is chosen and no colour is set.
void CResearchSubWnd::SelectCategory()
{
    const int32_t selected = m_SelectedCategory;
    const uint32_t colour = m_TechManager != nullptr ? m_TechManager->GetTechCategoryColor(selected) : 0xFFFFFFFFu;
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        const uint32_t frame = CategoryControl(CONTROL_CATEGORY_TINT_1, category);
        const uint32_t tab = CategoryControl(CONTROL_CATEGORY_TAB_1, category);
        const uint32_t line = CategoryControl(CONTROL_TAB_LINE_1, category);
        if (category == selected) {
            SetControlSelected(frame, true);
            SetControlSelected(tab, true);
            if (m_TechManager != nullptr) {
                if (GetTreeView() != nullptr) {
                    // The number of unlocked technologies serves as the level for the background
                    // image. A null or empty image name leaves the present background in place.
                    const int32_t level = m_TechManager->GetUnlockedCountInCategory(selected);
                    const char* image = m_TechManager->GetTechCategoryResearchLevelImage(selected, level);
                    if (image != nullptr && image[0] != '\0') {
                        GetTreeView()->SetBackgroundImage(image);
                    }
                }
                SmartPtr<CTechData> choice;
                SmartPtr<CTechData> current;
                current.Attach(m_Player != nullptr ? m_Player->GetCurrentResearchTech() : nullptr);
                // The running research is preferred if it belongs to this category; otherwise
                // DefaultCategoryTech chooses. Its result comes with a reference, which Attach
                // takes over.
                if (current && m_TechManager->GetTechCategoryIndex(current->GetInternalName()) == selected) {
                    choice = current;
                } else {
                    choice.Attach(DefaultCategoryTech(selected));
                }
                if (choice) {
                    // SelectTech adds its own reference, so the one held by choice may end with
                    // this block.
                    SelectTech(choice.Get());
                }
                // Tests the selection and not choice: SelectTech changes nothing without a details
                // list, and an empty category gives no choice, so m_SelectedTech may be null or an
                // earlier technology.
                if (GetTreeView() != nullptr && m_SelectedTech != nullptr && HasNode(m_SelectedTech)) {
                    ApplyCameraBounds(selected);
                }
                SetControlTintColor(CONTROL_TINT_FRAME, colour, false);
            }
            SetCategoryNodesHidden(category, false);
            HideControl(line, true, false);
        } else {
            SetControlSelected(frame, false);
            SetControlSelected(tab, false);
            if (m_TechManager != nullptr) {
                SetControlTintColor(line, colour, false);
            }
            HideControl(line, false, false);
            SetCategoryNodesHidden(category, true);
        }
    }
    // Done after the loop, once all three categories have their nodes shown or hidden. The -1
    // passed next stands for all categories rather than one.
    AttachNodes();
    RefreshNodeTextures(-1);
    JumpCameraToFirstColumn();
}

void CResearchSubWnd::SelectTech(CTechData* tech)
{
    // Without a details list the selection itself stays as it was, not just the display.
    if (GetDetailsList() == nullptr || tech == nullptr) {
        return;
    }
    // The old path has to lose its highlight while m_SelectedTech still names its technology.
    if (m_SelectedTech != nullptr && m_TechManager != nullptr) {
        SetPathHighlighted(m_SelectedTech, false);
    }
    // The new reference is taken before the old one is dropped. When the same technology is
    // selected again, the reverse order could release its last reference and leave the pointer
    // dangling.
    tech->AddRef();
    if (m_SelectedTech != nullptr) {
        m_SelectedTech->Release();
    }
    m_SelectedTech = tech;
    if (m_TechManager != nullptr) {
        SetPathHighlighted(tech, true);
    }
    UpdateLearnButtons();
    FillDetailsList(GetDetailsList(), tech);
    if (GetControl(CONTROL_CONTEXT_TITLE) != nullptr) {
        SetStaticText(CONTROL_CONTEXT_TITLE, tech->GetDisplayName().c_str());
    }
    if (GetControl(CONTROL_CONTEXT_TEXT) != nullptr) {
        SetFormattedText(CONTROL_CONTEXT_TEXT, tech->GetDescription().c_str());
    }
    if (MWin* image = GetControl(CONTROL_CONTEXT_IMAGE)) {
        image->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_CONTEXT_IMAGE, 1);
        SetMultilayerPictureFrame(CONTROL_CONTEXT_IMAGE, 0, tech->GetImage().c_str(), 1.0f, 1.0f, 1.0f, 1.0f,
                                  nullptr);
        SetControlMouseTransparent(CONTROL_CONTEXT_IMAGE, true, false);
    }
    // The camera is not moved here; the target is stored and the wait starts again from 0, so a
    // further selection during the wait replaces the target. A technology without a node leaves
    // any earlier target pending.
    if (HasNode(tech)) {
        m_CameraTarget = NodePosition(tech);
        m_CameraPending = true;
        m_CameraDelay = 0;
    }
    RefreshNodeTextures(-1);
}

int CResearchSubWnd::SelectTechByName(const char* techName)
{
    SmartPtr<CTechData> tech;
    if (m_TechManager != nullptr && techName != nullptr) {
        tech.Attach(m_TechManager->FindTechByName(techName));
    }
    // The list is tested here as well because SelectTech returns silently without one, and the
    // caller would otherwise be told 1 for a selection that did not happen.
    if (!tech || GetDetailsList() == nullptr) {
        EchoDebugMessage("WARNING: CResearchSubWnd: no technology '%s' to select",
                         techName != nullptr ? techName : "(null)");
        return 0;
    }
    SelectTech(tech.Get());
    return 1;
}

// Three outcomes: for the current research or a known technology, Learn is disabled and Cancel
// enabled; for another technology, Learn is enabled and Cancel follows whether research is
// running; with no selection or manager, Learn is disabled and Cancel enabled.
void CResearchSubWnd::UpdateLearnButtons()
{
    bool learnDisabled = true;
    if (m_TechManager != nullptr && m_SelectedTech != nullptr) {
        learnDisabled = m_TechManager->IsCurrentResearch(m_SelectedTech) ||
                        m_TechManager->IsTechKnown(m_SelectedTech->GetInternalName());
    }
    bool cancelEnabled = true;
    if (m_TechManager != nullptr && !learnDisabled) {
        SmartPtr<CTechData> current;
        current.Attach(m_Player != nullptr ? m_Player->GetCurrentResearchTech() : nullptr);
        cancelEnabled = static_cast<bool>(current);
    }
    SetControlDisabled(CONTROL_LEARN_BUTTON, learnDisabled, learnDisabled);
    SetControlDisabled(CONTROL_DONE_BUTTON, !cancelEnabled, !cancelEnabled);
}

void CResearchSubWnd::LearnSelectedTech(bool closeAfter)
{
    FindPlayer();
    if (m_Player == nullptr || m_SelectedTech == nullptr || m_TechManager == nullptr) {
        return;
    }
    // Less strict than UpdateLearnButtons, which disables Learn for known technologies of either
    // kind: a known infinite one passes here when the call comes by another way than the button.
    if (m_TechManager->IsTechKnown(m_SelectedTech->GetInternalName()) && m_SelectedTech->GetInfinite() == 0) {
        return;
    }
    m_Player->RequestSetCurrentTechResearch(m_SelectedTech->GetInternalName());
    // The buttons are set outright, without asking the tech manager, so they are right even if the
    // request has not yet changed the current research.
    SetControlDisabled(CONTROL_LEARN_BUTTON, true, true);
    SetControlDisabled(CONTROL_DONE_BUTTON, false, false);
    GetGamePresentation().RequestMainScreenRefresh();
    if (closeAfter) {
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
    }
}

void CResearchSubWnd::CommitResearchChoice(int32_t hideKingdom)
{
    if (hideKingdom != 0) {
        LearnSelectedTech(true);
    }
}

void CResearchSubWnd::OnButton(uint32_t code)
{
    FindPlayer();
    uint32_t control = code & 0xFFFFu;
    // Turns a click on a title back into one on its button: 13 becomes 14, which the loop below
    // matches as category 1.
    if (control == CONTROL_CATEGORY_TITLE_BACK_1 || control == CONTROL_CATEGORY_TITLE_BACK_1 + 2u ||
        control == CONTROL_CATEGORY_TITLE_BACK_1 + 4u) {
        ++control;
    }
    if (control == CONTROL_DONE_BUTTON) {
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        // Cancel leaves the research alone but moves the held category to that of the running
        // research, so that the next Show opens there. With no research, or an unknown category,
        // the held one stays.
        if (m_TechManager != nullptr) {
            const std::string current = m_TechManager->GetCurrentResearchName();
            const int32_t category = current.empty() ? -1 : m_TechManager->GetTechCategoryIndex(current.c_str());
            if (category >= 0 && category < CATEGORY_COUNT) {
                m_SelectedCategory = category;
            }
        }
        return;
    }
    if (control == CONTROL_LEARN_BUTTON) {
        LearnSelectedTech(true);
        return;
    }
    if (control == CONTROL_HELP_BUTTON) {
        if (m_SelectedTech != nullptr) {
            GetGamePresentation().OpenLoreBookForTech(m_SelectedTech->GetInternalName());
        }
        return;
    }
    for (int32_t category = 0; category < CATEGORY_COUNT; ++category) {
        // A category answers to its button and to its colour frame: controls 16 and 19 both choose
        // category 2.
        if (control == CategoryButtonControl(category) || control == CategoryControl(CONTROL_CATEGORY_TINT_1, category)) {
            m_SelectedCategory = category;
            GetGamePresentation().PlaySound(CATEGORY_SOUNDS[category], 1, 0);
            SelectCategory();
            return;
        }
    }
}

void CResearchSubWnd::UpdateCameraGlide(uint32_t elapsedMs)
{
    if (m_CameraPending) {
        m_CameraDelay += elapsedMs;
        // The comparison is strict, so exactly 119 ms still waits. With updates of 40 ms the sum
        // goes 40, 80, 120 and the third one starts the glide.
        if (m_CameraDelay > CAMERA_DELAY_MS) {
            m_CameraPending = false;
            m_CameraDelay = 0;
            // Just x and z are passed on, since the camera moves over the ground plane.
            GlideCameraTo(m_CameraTarget.x, m_CameraTarget.z);
        }
    }
    // Runs on each update, with or without a glide, and is limited to the shown category because
    // the nodes of the others are hidden.
    RefreshNodeTextures(m_SelectedCategory);
}

intptr_t CResearchSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = message >> 16;
    const uint32_t index = message & 0xFFFFu;
    switch (code) {
    // Answering 1 here keeps mouse moves and right clicks from reaching the base's handler.
    case MSG_MOUSE_MOVE:
    case MSG_RIGHT_CLICK:
        return 1;
    case MSG_LEFT_CLICK:
        // The click may be recognised by control index or by the sending window. Left clicks
        // elsewhere on the page are answered with 1 too, but do nothing.
        if (GetTreeView() != nullptr && (index == CONTROL_TREE_VIEW || window == GetTreeView())) {
            PassClickToNode(message, param, data);
        }
        return 1;
    case MSG_BUTTON:
        OnButton(message);
        return 1;
    case MSG_UPDATE:
        // For this message param is the time passed in milliseconds, which the camera's wait adds
        // up.
        UpdateCameraGlide(uint32_t(param));
        return 1;
    case CCustomListBox::MSG_ROW_CLICKED:
        if (GetDetailsList() != nullptr && index == CONTROL_DETAILS_LIST) {
            OnDetailsRowClicked();
        }
        return 1;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CResearchSubWnd::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    // The node textures are refreshed before the base updates the tree, so that it works with the
    // new pictures.
    if (IsNodeTreeDirty() || force) {
        RefreshNodeTextures(-1);
    }
    classEditFieldWin::UpdateNodeTree(parentNode, force);
}

void CResearchSubWnd::ReleaseResources()
{
    // Goes before the base's release, because clearing looks up the tree view and the details list
    // through their controls.
    ClearResearchState();
    classEditFieldWin::ReleaseResources();
}

// May run more than once, as from ReleaseResources and then the destructor: the pointers are set
// to null, so a second pass releases nothing twice. The controls and m_ControlsSetUp are left as
// they are.
void CResearchSubWnd::ClearResearchState()
{
    if (GetTreeView() != nullptr) {
        GetTreeView()->ClearScene(true);
    }
    m_SelectedCategory = 0;
    m_LevelMaps.clear();
    m_CameraBounds.clear();
    if (GetDetailsList() != nullptr) {
        GetDetailsList()->RemoveAllEntries();
    }
    // With the player forgotten, the next FindPlayer searches the world again and sets the
    // category headers anew.
    m_Player = nullptr;
    m_TechManager = nullptr;
    if (m_SelectedTech != nullptr) {
        m_SelectedTech->Release();
        m_SelectedTech = nullptr;
    }
    if (GetTreeView() != nullptr) {
        GetTreeView()->ClearScene(false);
    }
    // The nodes go after the view's scene has been cleared, since the scene is what they were
    // bound to.
    ClearTreeNodes();
    // Resets the laid-out count too. RebuildTree does nothing while the count is unchanged, so a
    // count left over would keep the next tree from being built.
    m_Layout.Clear();
    m_CameraPending = false;
    m_CameraDelay = 0;
}
