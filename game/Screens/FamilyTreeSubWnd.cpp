/*
 * Rebuilds a player's family tree inside a 3D view and shows the details of the selected member
 * beside it. SetupControls binds the layout's controls once; each Refresh then runs BuildTree,
 * which ends in ShowSelectedMember, and FrameTree, which sets the camera from the new root. A
 * click on the tree goes through HandleMessage and PickAt to the crest window under it, while
 * SelectMember and SelectNode move the selection. The selected member and the root node are
 * counted references, changed through HoldReference. When the view has a scene, the nodes are
 * built with m_TreeSink in force.
 */
#include "game/Screens/FamilyTreeSubWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/BoundingBox.h"
#include "engine/CutScene.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/ISceneSink.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/CutScene/CutSceneData.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/FamilyTree.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/Screens/CutSceneViewWindow.h"
#include "game/Screens/DynastyCrestNodeWnd.h"
#include "game/Screens/DynastyEntries.h"
#include "game/Screens/DynastyPortrait.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// SetupControls files each name under its array index, so the order must follow EControl. A name
// inserted in the middle would shift all later controls to wrong numbers.
constexpr const char* DYNASTY_CONTROL_NAMES[CFamilyTreeSubWnd::CONTROL_COUNT] = {
    "Dynasty_Title",
    "Dynasty_SubWnd_Done_Button",
    "Dynasty_Tree_Back",
    "Dynasty_Info_Card_Tint_Back",
    "Dynasty_Unit_Window",
    "Dynasty_Stats_Crest_Image",
    "Dynasty_Unit_Name_Title",
    "Dynasty_Unit_Qoute_Name",
    "Dynasty_Unit_Window_Picture",
    "Dynasty_Unit_Info_List_Back",
    "Dynasty_Stats_Gridlist",
};

// Compared with the result of GetMWinCode in HandleMessage, not with the raw message.
constexpr uint32_t FAMILY_TREE_MSG_BUTTON_COMMAND = 0x8020;
constexpr uint32_t MSG_ROW_SELECTED = 0x8405;
constexpr float HALF_PI = 1.5707963f;
// The tree's width up to which the start distance frames it whole.
constexpr float FRAMED_WIDTH = 30.0f;
// Lies below FRAMED_WIDTH, so a page without a root gets exactly the start distance.
constexpr float EMPTY_TREE_WIDTH = 10.0f;

// Held with one reference; null lets go.
template <class T>
void HoldReference(T*& slot, T* object)
{
    // The same object keeps the one reference already held; the count does not change.
    if (slot == object) {
        return;
    }
    // The new reference is taken before the old one is released, so an object kept alive only
    // through the old one survives the swap.
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

const char* NameOf(const CDynastyMember* member)
{
    return member != nullptr ? member->GetName().c_str() : "";
}

// The names joined by " & ", the missing ones left out.
std::string JoinNames(const std::vector<const CDynastyMember*>& members)
{
    std::string joined;
    for (const CDynastyMember* member : members) {
        if (member == nullptr) {
            continue;
        }
        // The separator depends on what has been joined so far, not on the position: a null first
        // entry followed by "A" and "B" gives "A & B", with no leading separator.
        if (!joined.empty()) {
            joined += " & ";
        }
        joined += member->GetName();
    }
    return joined;
}
} // namespace

// The order here is the order of the rows. Each name is also the key by which ShowPictureOrUnit
// asks the unit for the row's value.
const char* const CFamilyTreeSubWnd::STAT_NAMES[CFamilyTreeSubWnd::STAT_COUNT] = {
    "UnitStat_CombinedPhysicalAttack", "UnitStat_Moves",     "UnitStat_CombatSpeed",
    "UnitStat_CombinedPhysicalDefense", "UnitStat_HitPoints", "UnitStat_Sight",
};

// No control exists yet after construction. Hide already runs this class's override here, which is
// why that method must cope with a null m_UnitView.
CFamilyTreeSubWnd::CFamilyTreeSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    m_PlayerIndex = -1;
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    SetDynastyCrestPage(this);
    SetFamilyTreeCrestMaker(&MakeDynastyCrest);
}

CFamilyTreeSubWnd::~CFamilyTreeSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Cleared only while it still names this page, so the registration of another page is left
    // alone.
    if (GetDynastyCrestPage() == this) {
        SetDynastyCrestPage(nullptr);
    }
    SetSelectedMember(nullptr);
    SetRootNode(nullptr);
    // The nodes' graphics stand in the tree view's scene, which goes with
    // the page: they go first, through the sink that made them.
    if (m_TreeSink) {
        CSceneSinkScope scope(*m_TreeSink);
        ClearFamilyTreeNodes();
    }
    // The cached pointer is used only if the control table still holds the same list. The list is
    // emptied before the rows are deleted, so it keeps no pointers to dead rows.
    if (m_StatsList != nullptr && GetControl(CONTROL_STATS_LIST) == m_StatsList) {
        m_StatsList->RemoveAllEntries();
    }
    for (CDynastyStatsEntryWnd* row : m_StatRows) {
        delete row;
    }
    m_StatRows.clear();
}

// The controls are bound before the base class initialises, and a second call does nothing.
void CFamilyTreeSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CFamilyTreeSubWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so the setup is tried once even if controls turn out to be
    // missing.
    m_ControlsMade = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DYNASTY_CONTROL_NAMES[index], index);
    }
    // PollResources initialises with the layout already there; a direct call to Initialize may
    // come earlier and loads it here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, DYNASTY_CONTROL_NAMES, CONTROL_COUNT);
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    }
    SetupTreeView();
    m_UnitView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_UNIT_VIEW));
    // The cast gives null both for a missing control and for one of another type. This warning
    // covers the wrong type; a missing control is left to WarnMissingControls.
    if (GetControl(CONTROL_UNIT_VIEW) != nullptr && m_UnitView == nullptr) {
        EchoDebugMessage("WARNING: CFamilyTreeSubWnd: control '%s' is no unit scene view; the member's unit is not "
                         "shown",
                         DYNASTY_CONTROL_NAMES[CONTROL_UNIT_VIEW]);
    }
    if (m_UnitView != nullptr) {
        m_UnitView->SetMessageCallback(&NotifyParent);
        m_UnitView->Show();
    }
    m_RelationsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RELATIONS_LIST));
    m_StatsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS_LIST));
    if (MWin* crest = GetControl(CONTROL_CREST)) {
        crest->Initialize();
        SetControlMouseTransparent(CONTROL_CREST, true, false);
    }
    // Must follow the lookup of m_StatsList, since CreateStatRows returns without making rows
    // while that pointer is null.
    CreateStatRows();
}

void CFamilyTreeSubWnd::SetupTreeView()
{
    m_TreeView = dynamic_cast<CSceneViewWindow*>(GetControl(CONTROL_TREE_VIEW));
    if (m_TreeView == nullptr) {
        if (GetControl(CONTROL_TREE_VIEW) != nullptr) {
            EchoDebugMessage("WARNING: CFamilyTreeSubWnd: control '%s' is no scene view; the family tree is not shown",
                             DYNASTY_CONTROL_NAMES[CONTROL_TREE_VIEW]);
        }
        return;
    }
    m_TreeView->SetMessageCallback(&NotifyParent);
    m_TreeView->ClearScene(true);
    SmartPtr<CCutSceneData> data;
    // Attach takes over the reference the lookup returns, so the smart pointer releases it without
    // a further AddRef.
    data.Attach(FindCutSceneDataByName(TREE_CUT_SCENE));
    if (!data) {
        EchoDebugMessage("WARNING: CFamilyTreeSubWnd: no cut scene %s; the tree stands in an empty scene",
                         TREE_CUT_SCENE);
    } else {
        SmartPtr<CCutScene> cutScene;
        cutScene.Attach(data->CreateCutScene());
        if (cutScene) {
            cutScene->SetSceneViewWindow(m_TreeView);
        }
    }
    // The pitch may go a quarter turn either way. Target and zoom set here are starting values,
    // which FrameTree replaces at each Refresh.
    if (ICamera* camera = m_TreeView->GetCamera()) {
        camera->SetPitchRange(-HALF_PI, HALF_PI);
        camera->SetZoomRange(CAMERA_MIN_DISTANCE, CAMERA_MAX_DISTANCE);
        camera->SetTarget(CAMERA_START_X, CAMERA_START_Y);
        camera->SetZoom(CAMERA_START_DISTANCE, true);
    }
    m_TreeView->Show();
}

void CFamilyTreeSubWnd::CreateStatRows()
{
    // Rows are made once; a filled vector means they already belong to the page.
    if (m_StatsList == nullptr || !m_StatRows.empty()) {
        return;
    }
    // The page owns its six rows: they outlive every emptying of the list.
    m_StatsList->SetOwnsEntries(false);
    for (const char* stat : STAT_NAMES) {
        auto* row = new (std::nothrow) CDynastyStatsEntryWnd(m_StatsList, stat);
        // A failed allocation leaves its row out, so m_StatRows can be shorter than STAT_COUNT and
        // must be walked by its own size.
        if (row == nullptr) {
            continue;
        }
        m_StatRows.push_back(row);
        m_StatsList->AddEntry(row, STATS_SHOWN, false);
    }
    SetStatsShown(false);
}

CDynastyStatsEntryWnd* CFamilyTreeSubWnd::GetStatRow(int32_t index) const
{
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    // An index outside the rows gives null.
    return index >= 0 && size_t(index) < m_StatRows.size() ? m_StatRows[size_t(index)] : nullptr;
}

// The rows and crest windows have layouts of their own, queued ahead of the page's. PollResources
// waits for the same three files, so both lists must be changed together.
void CFamilyTreeSubWnd::LoadResources()
{
    QueueExtraLayouts(m_ExtraLayoutsQueued, {CDynastyRelationsEntryWnd::LAYOUT_FILE, CDynastyStatsEntryWnd::LAYOUT_FILE,
                                             CDynastyCrestNodeWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CFamilyTreeSubWnd::PollResources()
{
    // Initialize creates stat rows, so it is held back until their layout is ready; until then the
    // page reports 0 and the base class is not polled.
    if (!AreExtraLayoutsReady({CDynastyRelationsEntryWnd::LAYOUT_FILE, CDynastyStatsEntryWnd::LAYOUT_FILE,
                               CDynastyCrestNodeWnd::LAYOUT_FILE})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CFamilyTreeSubWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        const CWorld* world = GetWorld();
        const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
        // Title and tint come from the local player, whatever m_PlayerIndex says. Without a world
        // or a local player both are left as they are.
        if (local != nullptr) {
            const char* sovereign = local->GetSovereignName();
            SetStaticText(CONTROL_TITLE, FormatCheckedText("dynasty page title", GetString("Title", 0, 0), "%s",
                                                           {SFormatArg::Text(sovereign)})
                                             .c_str());
            SetControlTintColor(CONTROL_TINT_BACK, local->GetDisplayColor(0), true);
        }
    }
    classEditFieldWin::OnFirstShow();
}

void CFamilyTreeSubWnd::Refresh()
{
    if (m_UnitView != nullptr) {
        m_UnitView->ApplyPostEffectSettings();
    }
    // The tree comes before the framing, since FrameTree measures the root node that BuildTree has
    // just set.
    BuildTree(m_PlayerIndex);
    FrameTree();
    classEditFieldWin::Refresh();
}

void CFamilyTreeSubWnd::Hide(bool flag)
{
    // The unit's scene is dropped at each call, whatever the flag; ShowPictureOrUnit fills it
    // again when a living unit is shown.
    if (m_UnitView != nullptr) {
        m_UnitView->ResetScene();
    }
    classEditFieldWin::Hide(flag);
}

void CFamilyTreeSubWnd::ReleaseResources()
{
    if (m_TreeView != nullptr) {
        m_TreeView->ClearScene(true);
    }
    if (m_UnitView != nullptr) {
        m_UnitView->ResetScene();
    }
    if (m_RelationsList != nullptr) {
        m_RelationsList->RemoveAllEntries();
    }
    // Emptying the list does not delete the stat rows, because CreateStatRows turned its ownership
    // off.
    if (m_StatsList != nullptr) {
        m_StatsList->RemoveAllEntries();
    }
    SetSelectedMember(nullptr);
    SetRootNode(nullptr);
    // With the index back at -1, the next Refresh shows the local player's dynasty unless
    // SetPlayerIndex is called first.
    m_PlayerIndex = -1;
    m_ShownPlayerIndex = -1;
    classEditFieldWin::ReleaseResources();
    // The stat rows come back into the emptied list for the next showing.
    if (m_StatsList != nullptr) {
        for (CDynastyStatsEntryWnd* row : m_StatRows) {
            m_StatsList->AddEntry(row, STATS_SHOWN, false);
        }
        SetStatsShown(false);
    }
}

void CFamilyTreeSubWnd::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    classEditFieldWin::UpdateNodeTree(parentNode, force);
    // m_TreeSink exists once BuildTree has found a scene in the tree view. The scope makes
    // whatever the crest windows create during the redraw go into that scene.
    if (!IsHidden(false) && m_TreeSink) {
        CSceneSinkScope scope(*m_TreeSink);
        UpdateAllFamilyTreeNodeWindows();
    }
}

intptr_t CFamilyTreeSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // A result of 1 marks the message as handled, 0 leaves it to others. Mouse moves, right clicks
    // and row selections are swallowed without any action.
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
    case MSG_ROW_SELECTED:
        return 1;
    case MWIN_LEFT_CLICK:
        // Clicks from windows other than the tree view are passed on with 0.
        if (window != nullptr && window == m_TreeView) {
            PickAt(data);
            return 1;
        }
        return 0;
    case FAMILY_TREE_MSG_BUTTON_COMMAND:
        // Done is the page's only button.
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            // Closes the whole kingdom window, not just this page.
            kingdom->Hide(true);
        }
        return 1;
    default:
        return 0;
    }
}

void CFamilyTreeSubWnd::PickAt(uintptr_t data)
{
    if (m_TreeView == nullptr) {
        return;
    }
    // Each half of data is a signed 16-bit coordinate. For 0xFFF6000A the low half gives x = 10
    // and the high half y = -10; without the int16_t step y would read 65526.
    int32_t x = int32_t(int16_t(data & 0xFFFF));
    int32_t y = int32_t(int16_t((data >> 16) & 0xFFFF));
    m_TreeView->LocalToScreen(x, y);
    GFXVector3 point{0.0f, 0.0f, 0.0f};
    SmartPtr<CSceneNode> node;
    node.Attach(m_TreeView->PickNodeWithPoint(x, y, &point));
    if (!node) {
        return;
    }
    IMWin3DGraphic* graphic = nullptr;
    // A successful query hands out a reference, which is released below once the window pointer
    // has been read.
    if (!node->QueryInterface(IID_MWIN_3D_GRAPHIC, reinterpret_cast<void**>(&graphic)) || graphic == nullptr) {
        return;
    }
    auto* crest = dynamic_cast<CDynastyCrestNodeWnd*>(graphic->GetWindow());
    graphic->Release();
    if (crest == nullptr) {
        return;
    }
    // The quad's world matrix takes the window's layout pixels into the
    // scene: its inverse brings the hit back.
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    GFXMatrix inverse;
    // A matrix without an inverse, such as one scaled to zero, cannot map the hit back, so the
    // click is dropped.
    if (!GFXMatrixInverse(&inverse, world)) {
        return;
    }
    const GFXVector3 local = TransformCoord(point, inverse);
    crest->ClickAt(local.x, local.y);
}

void CFamilyTreeSubWnd::BuildTree(int32_t playerIndex)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    if (m_TreeView != nullptr) {
        m_TreeView->ClearScene(true);
    }
    // The old selection goes before the build, so the check after it can tell whether a member was
    // selected meanwhile.
    SetSelectedMember(nullptr);
    CPlayer* player = playerIndex >= 0 ? world->GetPlayer(playerIndex) : nullptr;
    if (player == nullptr) {
        player = world->GetLocalPlayer();
    }
    // Stores the player actually shown, so after the fallback it differs from the requested index.
    m_ShownPlayerIndex = player != nullptr ? player->GetPlayerIndex() : -1;
    const CDynasty* dynasty = player != nullptr ? player->GetDynasty() : nullptr;
    // A player without a dynasty loses the old root as well; with no selection left,
    // ShowSelectedMember then just hides the stats.
    if (dynasty == nullptr) {
        SetRootNode(nullptr);
        ShowSelectedMember();
        return;
    }
    CFamilyTreeNode* root = nullptr;
    if (m_TreeView != nullptr && m_TreeView->GetScene() != nullptr) {
        // The nodes are made in the tree view's own scene.
        if (!m_TreeSink) {
            // Made at the first build that finds a scene and reused by later ones.
            m_TreeSink = std::make_unique<CGameSceneSink>(m_TreeView->GetScene());
        }
        CSceneSinkScope scope(*m_TreeSink);
        root = BuildFamilyTree(*world, *dynasty, nullptr);
    } else {
        root = BuildFamilyTree(*world, *dynasty, nullptr);
    }
    SetRootNode(root);
    if (root != nullptr) {
        // SetRootNode holds its own reference, so the one returned by the build is given back.
        // This also balances when the same root comes back, since HoldReference then adds none.
        root->Release();
        if (m_SelectedMember == nullptr) {
            SelectNode(m_RootNode, false);
        }
    }
    ShowSelectedMember();
}

void CFamilyTreeSubWnd::ComputeFraming(float width, float& distance, float& viewX, float& viewY)
{
    // Only the width beyond FRAMED_WIDTH moves the camera back. Width 40 is 10 over, giving
    // distance 70 and viewY -21; any width up to 30 gives 50 and -15. The distance reaches
    // CAMERA_MAX_DISTANCE at width 505.
    const float over = std::max(0.0f, width - FRAMED_WIDTH);
    distance = CAMERA_START_DISTANCE + 2.0f * over;
    viewX = 0.0f;
    viewY = -0.3f * distance;
}

void CFamilyTreeSubWnd::FrameTree()
{
    // The root reports half its extent, hence the doubling.
    const float width = m_RootNode != nullptr ? m_RootNode->GetHalfExtent() * 2.0f : EMPTY_TREE_WIDTH;
    float distance = 0.0f;
    float viewX = 0.0f;
    float viewY = 0.0f;
    ComputeFraming(width, distance, viewX, viewY);
    ICamera* camera = m_TreeView != nullptr ? m_TreeView->GetCamera() : nullptr;
    if (camera != nullptr) {
        camera->SetTarget(viewX, viewY);
        camera->SetZoom(distance, true);
    }
}

void CFamilyTreeSubWnd::SelectMember(CDynastyMember* member, CDynastyCrestNodeWnd* asking)
{
    if (m_SelectedMember != nullptr) {
        SmartPtr<CFamilyTreeNode> shown;
        // Looked up while m_SelectedMember is still the old member; the node may show that member
        // on either side. Both sides are cleared below, so it need not be known which one was
        // marked.
        shown.Attach(FindFamilyTreeNodeForMemberOrSpouse(m_SelectedMember->GetDynastyID()));
        const bool drawnByAsking =
            shown && asking != nullptr && shown->GetCrest() != nullptr && shown->GetCrest()->GetCrestWindow() == asking;
        if (shown && !drawnByAsking) {
            shown->SelectMemberSide(0);
            shown->SelectSpouseSide(0);
        }
    }
    // Tested after the clearing, so choosing the same member through another crest still removes
    // the mark from the first node.
    if (member == m_SelectedMember) {
        return;
    }
    SetSelectedMember(member);
    ShowSelectedMember();
}

void CFamilyTreeSubWnd::SelectNode(CFamilyTreeNode* node, bool spouseSide)
{
    if (node == nullptr) {
        return;
    }
    CDynastyMember* member = spouseSide ? node->GetSpouse() : node->GetMember();
    if (member == nullptr) {
        return;
    }
    if (spouseSide) {
        node->SelectSpouseSide(1);
    } else {
        node->SelectMemberSide(1);
    }
    if (m_SelectedMember != nullptr) {
        SmartPtr<CFamilyTreeNode> previous;
        previous.Attach(FindFamilyTreeNodeForMemberOrSpouse(m_SelectedMember->GetDynastyID()));
        // The node just marked is left out, because clearing it would wipe the new mark.
        if (previous && previous.Get() != node) {
            previous->SelectMemberSide(0);
            previous->SelectSpouseSide(0);
        }
    }
    if (member == m_SelectedMember) {
        return;
    }
    SetSelectedMember(member);
    ShowSelectedMember();
}

const char* CFamilyTreeSubWnd::GetOrdinalSuffixKey(int32_t rank)
{
    // The last two digits decide: 11, 12 and 13 (also 111, 112, 113) read
    // "th".
    const int32_t lastTwo = (rank < 0 ? -rank : rank) % 100;
    if (lastTwo >= 11 && lastTwo <= 13) {
        return "FourthSuffix";
    }
    // Reached by 0 to 10 and 14 to 99. For 22 the last digit 2 gives "SecondSuffix"; for 20 it is
    // 0 and falls to the default.
    switch (lastTwo % 10) {
    case 1:
        return "FirstSuffix";
    case 2:
        return "SecondSuffix";
    case 3:
        return "ThirdSuffix";
    default:
        return "FourthSuffix";
    }
}

int32_t CFamilyTreeSubWnd::GetStanceAnimation(int32_t stanceKind)
{
    // Uses the unit's equip slot mapping as the animation number, so a change to that mapping also
    // changes what the unit view plays.
    return CUnit::GetEquipSlotControlId(stanceKind);
}

std::string CFamilyTreeSubWnd::FormatSuccessionLine(const CWorld& world, const CDynastyMember& member) const
{
    // Tested first, so a member whose unit is lost reads as dead whatever its rank.
    if (member.HasLostUnit(world)) {
        return GetString("SuccessionDead", 0, 0);
    }
    const CPlayer* player = world.GetPlayer(member.GetPlayer());
    const char* faction = player != nullptr ? player->GetFactionShortName().c_str() : "";
    const int32_t rank = member.GetSuccessionNumber();
    // Rank 0 means no place in the line and leads to the king or queen text below. Rank 2 fills
    // the format with 2, the "SecondSuffix" text and the faction.
    if (rank != 0) {
        return FormatCheckedText("dynasty succession", GetString("SuccessionNormal", 0, 0), "%d%s %s",
                                 {SFormatArg::Int(rank), SFormatArg::Text(GetString(GetOrdinalSuffixKey(rank), 0, 0)),
                                  SFormatArg::Text(faction)});
    }
    const char* key = member.IsFemale() != 0 ? "SuccessionQueen" : "SuccessionKing";
    return FormatCheckedText("dynasty succession", GetString(key, 0, 0), "%s", {SFormatArg::Text(faction)});
}

void CFamilyTreeSubWnd::ShowSelectedMember()
{
    CWorld* world = GetWorld();
    if (m_SelectedMember == nullptr || world == nullptr) {
        // Name, crest, relatives and quote keep their last content here.
        SetStatsShown(false);
        return;
    }
    const CDynastyMember& member = *m_SelectedMember;
    SetStaticText(CONTROL_NAME, member.GetName().c_str());
    ShowDynastyPortrait(dynamic_cast<CMedallionBox*>(GetControl(CONTROL_CREST)), &member, CLASS_NAME);
    FillRelationsList(*world, member);

    const std::string first = FormatSuccessionLine(*world, member);
    // Age counts in turns: at turn 120 a member aged 30 was born in turn 90. One older than the
    // game gets a negative turn, for example 10 - 25 = -15.
    const int32_t bornTurn = world->TurnNumber - member.GetAge();
    const std::string date = world->FormatGameDate(bornTurn);
    // The succession line comes first, then the age label and birth date on a second line. The
    // strings are kept in named variables because the arguments are built from their c_str
    // pointers.
    const std::string quote = FormatCheckedText("dynasty birth", "%s\n%s %s", "%s\n%s %s",
                                                {SFormatArg::Text(first.c_str()),
                                                 SFormatArg::Text(GetString("AgeDisplay", 0, 0)),
                                                 SFormatArg::Text(date.c_str())});
    SetStaticText(CONTROL_QUOTE, quote.c_str());
    ShowPictureOrUnit(*world, member);
}

void CFamilyTreeSubWnd::FillRelationsList(const CWorld& world, const CDynastyMember& member)
{
    if (m_RelationsList == nullptr) {
        return;
    }
    m_RelationsList->RemoveAllEntries();
    const bool female = member.IsFemale() != 0;
    auto addRow = [this](const char* title, const std::string& names) {
        auto* row = new (std::nothrow) CDynastyRelationsEntryWnd(m_RelationsList, title, names.c_str());
        if (row != nullptr) {
            m_RelationsList->AddEntry(row, 0, false);
        }
    };
    SmartPtr<CDynastyMember> mother;
    mother.Attach(member.GetMother(world));
    SmartPtr<CDynastyMember> father;
    father.Attach(member.GetFather(world));
    if (mother || father) {
        // The title follows the sex of the selected member, not that of the parents. One known
        // parent is enough for the row, as JoinNames skips the other.
        addRow(GetString(female ? "ParentTitleFemale" : "ParentTitleMale", 0, 0), JoinNames({mother.Get(), father.Get()}));
    }
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(member.GetSpouse(world));
    if (spouse) {
        // One child in the couple is enough for the child title.
        const bool child = member.IsChild() || spouse->IsChild();
        addRow(GetString(child ? "MarriageTitleChild" : "MarriageTitle", 0, 0), NameOf(spouse.Get()));
    }
    if (member.GetChildCount() > 0) {
        // The vector of raw pointers owns nothing; this one keeps each child referenced until
        // JoinNames has read the names.
        std::vector<SmartPtr<CDynastyMember>> held;
        std::vector<const CDynastyMember*> children;
        for (int32_t index = 0; index < member.GetChildCount(); ++index) {
            SmartPtr<CDynastyMember> child;
            child.Attach(member.GetChild(world, index));
            children.push_back(child.Get());
            held.push_back(child);
        }
        addRow(GetString(female ? "ChildrenTitleFemale" : "ChildrenTitleMale", 0, 0), JoinNames(children));
    }
    m_RelationsList->RefreshAllEntries();
}

void CFamilyTreeSubWnd::ShowPicture(const char* picture)
{
    // The first flag is the hidden state, so false brings the picture up; ShowPictureOrUnit passes
    // true when the unit takes its place.
    HideControl(CONTROL_PICTURE, false, false);
    if (GetControl(CONTROL_PICTURE) != nullptr) {
        SetPictureFrame(CONTROL_PICTURE, picture, false);
    }
    if (m_UnitView != nullptr) {
        m_UnitView->Hide();
    }
    SetStatsShown(false);
}

void CFamilyTreeSubWnd::ShowPictureOrUnit(const CWorld& world, const CDynastyMember& member)
{
    const bool female = member.IsFemale() != 0;
    // The order of the cases matters: a child gets its picture before any unit is looked at, an
    // adult with unit ID -1 a portrait, and one whose unit is gone or destroyed the tomb.
    if (member.IsChild()) {
        ShowPicture(female ? BABY_GIRL_PICTURE : BABY_BOY_PICTURE);
        return;
    }
    if (member.GetUnitID() == -1) {
        ShowPicture(female ? FEMALE_ADULT_PICTURE : MALE_ADULT_PICTURE);
        return;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(member.GetUnit(world));
    if (!unit || unit->IsDestroyed()) {
        ShowPicture(TOMB_PICTURE);
        return;
    }
    for (CDynastyStatsEntryWnd* row : m_StatRows) {
        row->SetValue(unit->GetUnitStat(row->GetStatName().c_str()));
    }
    SetStatsShown(true);
    HideControl(CONTROL_PICTURE, true, false);
    if (m_UnitView != nullptr) {
        m_UnitView->Show();
        // The old scene is cleared first, then cut scene, unit and animation are set, and
        // RefreshScene comes last so that it works with all three.
        m_UnitView->ResetScene();
        m_UnitView->SetCutSceneName(UNIT_CUT_SCENE);
        m_UnitView->SetUnit(unit.Get());
        m_UnitView->SetAnimation(GetStanceAnimation(unit->GetWeaponStance()), -1);
        m_UnitView->RefreshScene();
    }
}

void CFamilyTreeSubWnd::SetStatsShown(bool shown)
{
    if (m_StatsList == nullptr) {
        return;
    }
    // Each stat row carries STATS_SHOWN as its user data, so filtering for STATS_HIDDEN matches
    // none of them and the rows disappear without being removed.
    m_StatsList->SetFilter(uint32_t(shown ? STATS_SHOWN : STATS_HIDDEN), false);
    m_StatsList->ApplyFilter();
}

void CFamilyTreeSubWnd::SetSelectedMember(CDynastyMember* member)
{
    // Changes the reference alone; callers update the marks in the tree and the details shown.
    HoldReference(m_SelectedMember, member);
}

void CFamilyTreeSubWnd::SetRootNode(CFamilyTreeNode* node)
{
    // Null drops the root, after which FrameTree falls back to EMPTY_TREE_WIDTH.
    HoldReference(m_RootNode, node);
}
