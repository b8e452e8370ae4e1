// The unit card editor: its controls, opening a card, the buttons and
// what Save writes.
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/SocialSnapshot.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>

namespace
{
// The position in this table is the control id: SetupControls hands each name over with its index,
// so the order must follow the CONTROL_ constants. A surplus name does not compile, while a
// missing one leaves a null pointer at the end.
constexpr const char* CARD_EDITOR_CONTROL_NAMES[CInfoCardSaveWnd::CONTROL_COUNT] = {
    "InfoCard_Save_Image",
    "InfoCard_Save_Pose_Title",
    "InfoCard_Save_Save_Button",
    "InfoCard_Save_Cancel_Button",
    "InfoCard_Save_Background_Title",
    "InfoCard_Save_Title_Frame",
    "InfoCard_Save_Stat_Title_3",
    "InfoCard_Save_Stat_Image_3",
    "InfoCard_Save_Stat_Image_2",
    "InfoCard_Save_Stat_Image_1",
    "InfoCard_Save_Stat_Title_1",
    "InfoCard_Save_Stat_Title_2",
    "InfoCard_Save_Stat_Value_1",
    "InfoCard_Save_Stat_Value_2",
    "InfoCard_Save_Stat_Value_3",
    "InfoCard_Save_Stat_Title_4",
    "InfoCard_Save_Stat_Value_4",
    "InfoCard_Save_Stat_Image_4",
    "InfoCard_Save_Stat_Title_5",
    "InfoCard_Save_Stat_Value_5",
    "InfoCard_Save_Stat_Image_5",
    "InfoCard_Save_Stat_Title_6",
    "InfoCard_Save_Stat_Value_6",
    "InfoCard_Save_Stat_Image_6",
    "InfoCard_Save_Pose_ListGrid",
    "InfoCard_Save_Pose_Up_Button",
    "InfoCard_Save_Pose_Down_Button",
    "InfoCard_Save_Background_ListGrid",
    "InfoCard_Save_Background_Up_Button",
    "InfoCard_Save_Background_Down_Button",
    "InfoCard_Save_Flip_Button",
    "Unit_Design_Unit_Cost_GridList",
    "Unit_Design_Unit_Cost_Title",
    "Unit_Design_Unit_Cost_Back",
    "Sovereign_FaceBook_Button",
};

// The layout's back: the editor takes its size.
constexpr const char* CARD_EDITOR_BACK_NAME = "InfoCard_Save_Back";

// The card figure moves at half the speed of a unit on the map.
constexpr float CARD_UNIT_MOVE_SPEED = 0.5f;

// The stats whose fixed short names and icons the editor shows; attack and
// defence take the card unit's own icons (Refresh).
struct SCardFixedStat
{
    const char* stat;
    uint32_t title;
    uint32_t image;   // CONTROL_COUNT: the unit's own
};
// CONTROL_COUNT in the image column means "no fixed icon", since no control has that index;
// SetFixedTexts then sets just the title.
constexpr SCardFixedStat CARD_FIXED_STATS[] = {
    {"UnitStat_HitPoints", CInfoCardSaveWnd::CONTROL_HIT_POINTS_TITLE, CInfoCardSaveWnd::CONTROL_HIT_POINTS_IMAGE},
    {"UnitStat_Moves", CInfoCardSaveWnd::CONTROL_MOVES_TITLE, CInfoCardSaveWnd::CONTROL_MOVES_IMAGE},
    {"UnitStat_CombatSpeed", CInfoCardSaveWnd::CONTROL_SPEED_TITLE, CInfoCardSaveWnd::CONTROL_SPEED_IMAGE},
    {"UnitStat_Sight", CInfoCardSaveWnd::CONTROL_SIGHT_TITLE, CInfoCardSaveWnd::CONTROL_SIGHT_IMAGE},
    {"UnitStat_CombinedAttack", CInfoCardSaveWnd::CONTROL_ATTACK_TITLE, CInfoCardSaveWnd::CONTROL_COUNT},
    {"UnitStat_DefenseDisplay", CInfoCardSaveWnd::CONTROL_DEFENSE_TITLE, CInfoCardSaveWnd::CONTROL_COUNT},
};

// A missing table entry becomes an empty string, so the caller is not handed null.
const char* CardFaceBookText()
{
    const char* text = classEditFieldWin::GetTableString("FaceBookGeneral", "FaceBook", 1, 0);
    return text != nullptr ? text : "";
}

// With a reference for the caller; null when it cannot be made.
CUnit* MakeCardEditorUnit(CUnitType& type, CUnit* givenUnit)
{
    // The cast gives null for no given unit as well as for one that is no champion; both then take
    // the second branch, which builds from the type alone.
    auto* givenChampion = dynamic_cast<CChampion*>(givenUnit);
    CMobileGameObject* made = nullptr;
    if (givenChampion != nullptr) {
        // Before any game no world has installed the unit factories yet.
        if (GetGameObjectFactories().constructUnit[UNIT_CLASS_CHAMPION] == nullptr) {
            RegisterUnitFactories();
        }
        // Id -1: neither a listener nor a map; no player's list holds it.
        made = CreateChampionObject(-1, CInfoCardSaveWnd::CARD_CHAMPION_NAME, 1, &type, nullptr, nullptr, 1);
    } else {
        made = CreateUnlistedUnitObject(CInfoCardSaveWnd::CARD_UNIT_NAME, &type);
    }
    auto* unit = dynamic_cast<CUnit*>(made);
    // Both ways of making the object end in the wider base type. An object that turns out to be no
    // unit still carries a reference, which has to be released here or it would leak.
    if (unit == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        return nullptr;
    }
    if (auto* champion = dynamic_cast<CChampion*>(unit)) {
        champion->SetRegistered(false);
        // The card champion gets the given champion's items and animation pack but stays an object
        // of its own, so the owner and move speed that MakeCard sets do not reach the given one.
        champion->CopyEquippedItems(*givenChampion);
        champion->SetAnimationPackName(givenChampion->GetAnimationPackName());
    }
    return unit;
}
} // namespace

const char* const* CInfoCardSaveWnd::GetControlNames()
{
    return CARD_EDITOR_CONTROL_NAMES;
}

CInfoCardSaveWnd::CInfoCardSaveWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    // The first editor made becomes the shared one. A later editor leaves that pointer in place,
    // and the destructor clears it only when it points to the editor being destroyed.
    if (GetInfoCardSaveWnd() == nullptr) {
        SetInfoCardSaveWnd(this);
    }
}

CInfoCardSaveWnd::~CInfoCardSaveWnd()
{
    ReleaseCard();
    m_Payload.Reset();
    UnregisterPopupWindow(CLASS_NAME, this);
    if (GetInfoCardSaveWnd() == this) {
        SetInfoCardSaveWnd(nullptr);
    }
}

void CInfoCardSaveWnd::Initialize()
{
    // SetMessageData and PollResources can both be the first to need the controls, so a second
    // call has to do nothing.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CInfoCardSaveWnd::SetupControls()
{
    if (m_ControlsSetUp) {
        return;
    }
    // Set before the work rather than after it, so a call that comes back in while the layout
    // loads does not build the controls twice.
    m_ControlsSetUp = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CARD_EDITOR_CONTROL_NAMES[index], index);
    }
    // PollResources initialises once the layout is in, but SetMessageData can get here earlier;
    // the layout is then loaded on the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, CARD_EDITOR_CONTROL_NAMES, CONTROL_COUNT, "what it shows is left out");
    RouteButtonMessagesToSelf();
    // The back has no entry in the name table and so no control id; it is looked up by name.
    // Without it the window keeps the size it had.
    if (MWin* back = FindDescendantByName(CARD_EDITOR_BACK_NAME)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    SetFixedTexts();

    // Each cast gives null for a missing control and for one of another class, so code that uses
    // these pointers has to test them first.
    m_PoseList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_POSE_LIST));
    m_BackgroundList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_BACKGROUND_LIST));
    m_CostGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_COST_GRID));
    const struct
    {
        CCustomListBox* list;
        uint32_t up;
        uint32_t down;
    } strips[] = {{m_PoseList, CONTROL_POSE_UP, CONTROL_POSE_DOWN},
                  {m_BackgroundList, CONTROL_BACKGROUND_UP, CONTROL_BACKGROUND_DOWN}};
    // Both strips are set up alike: sideways, owning their rows, with a step of 1 linked to the up
    // button and -1 to the down button. A strip the layout lacks is skipped, and its buttons stay
    // unlinked.
    for (const auto& strip : strips) {
        if (strip.list == nullptr) {
            continue;
        }
        strip.list->SetHorizontal(true);
        strip.list->SetOwnsEntries(true);
        strip.list->AddLinkedControl(GetControl(strip.up), 1);
        strip.list->AddLinkedControl(GetControl(strip.down), -1);
    }
    if (m_CostGrid != nullptr) {
        m_CostGrid->SetHorizontal(true);
        m_CostGrid->SetOwnsEntries(true);
    }

    m_CardView = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_IMAGE));
    if (m_CardView != nullptr) {
        // The card is a picture: the mouse neither turns nor moves it.
        m_CardView->SetAutoRotate(false);
        m_CardView->SetAutoRotateSpeed(0.0f);
        m_CardView->SetDragRotateEnabled(false);
        m_CardView->SetDragPanEnabled(false);
        m_CardView->SetOwner(this);
        m_CardView->Show();
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, "", MAX_NAME_LENGTH);
    }
}

void CInfoCardSaveWnd::SetFixedTexts()
{
    for (const SCardFixedStat& fixed : CARD_FIXED_STATS) {
        SetStaticText(fixed.title, GetUnitStatShortName(fixed.stat));
        if (fixed.image == CONTROL_COUNT) {
            continue;
        }
        const std::string icon = ResolveScreenPicture(CLASS_NAME, GetUnitStatIcon(fixed.stat));
        // An icon that cannot be resolved leaves the picture as the layout made it.
        if (!icon.empty()) {
            SetPictureFrame(fixed.image, icon.c_str(), true);
        }
    }
    SetStaticText(CONTROL_COST_TITLE, GetString("CostsTitle", 0, 0));
    SetStaticText(CONTROL_POSE_TITLE, GetString("PosesTitle", 0, 0));
    SetStaticText(CONTROL_BACKGROUND_TITLE, GetString("BackgroundTitle", 0, 0));
    SetButtonText(CONTROL_SAVE, GetString("SaveBtn", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetString("CancelBtn", 0, 0));
    SetButtonText(CONTROL_SNAPSHOT, CardFaceBookText());
    SetControlToolTipText(CONTROL_FLIP, GetString("FlipBackground", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetControlToolTipText(CONTROL_SNAPSHOT, GetString("SnapshotTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
}

void CInfoCardSaveWnd::Hide(bool notifyParent)
{
    // The view is tested because the constructor already hides the window, before any control
    // exists. The view holds a reference of its own to the unit, so it has to let go as well, or
    // the card unit would outlive ReleaseCard. After hiding, the editor needs a new SetMessageData
    // to show a card.
    if (m_CardView != nullptr) {
        m_CardView->ResetScene();
        m_CardView->SetUnit(nullptr);
    }
    ReleaseCard();
    classEditFieldWin::Hide(notifyParent);
}

void CInfoCardSaveWnd::LoadResources()
{
    // The stat rows have a layout of their own; PollResources waits for it.
    QueueExtraLayouts(m_StatRowsQueued, {STAT_ROW_LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CInfoCardSaveWnd::PollResources()
{
    // Returns 0 until the stat row layout is ready, without asking the base class. The controls
    // are set up after that, and only if the window's own layout has arrived too.
    if (!AreExtraLayoutsReady({STAT_ROW_LAYOUT_FILE})) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CInfoCardSaveWnd::ReleaseCard()
{
    // Drops the card and what it was made from. m_Payload and m_Player are left alone, so hiding
    // the window does not by itself forget who asked for the card.
    ClearStatCards();
    m_CardUnit.Reset();
    m_CardType.Reset();
    m_UnitType.Reset();
    m_GivenUnit.Reset();
}

bool CInfoCardSaveWnd::MakeCard()
{
    // Builds a working copy of the type and a unit to show it, so that pose, background and flip
    // can change without touching the real type before Save. m_UnitType must be set, as it is read
    // without a test; SetMessageData checks it before the call.
    CUnitType* type = m_UnitType.Get();
    // The copy keeps the type's name: what asks for the type by name (the
    // owner's upgrades, the portrait's key) answers for the card as for
    // the type.
    SmartPtr<CUnitType> copy(new (std::nothrow) CUnitType(type));
    if (!copy) {
        EchoDebugMessage("WARNING: %s: no working copy of the unit type %s; the card stays empty", CLASS_NAME,
                         type->GetInternalName());
        return false;
    }
    copy->SetKeepAlive(0);
    copy->SetInternalName(type->GetInternalName(), 1);
    copy->ChooseInfoCardBackground(type->GetInfoCardBackground());
    m_CardType = copy;

    SmartPtr<CUnit> unit;
    // Attach takes over the reference that MakeCardEditorUnit hands to its caller, so no further
    // release is needed.
    unit.Attach(MakeCardEditorUnit(*copy, m_GivenUnit.Get()));
    if (!unit) {
        EchoDebugMessage("WARNING: %s: no card unit of the unit type %s; the card stays empty", CLASS_NAME,
                         type->GetInternalName());
        // The copy was stored before the unit was made, so it is taken back here; a failed call
        // leaves no half-made card behind.
        m_CardType.Reset();
        return false;
    }
    if (m_Player != nullptr) {
        // The owner's id alone (colours, upgrades): the unit's own SetOwner
        // would list its resources with the player.
        unit->CMobileGameObject::SetOwner(m_Player->GetPlayerIndex());
    }
    unit->InitEquipment(-1);
    unit->SetMoveSpeed(CARD_UNIT_MOVE_SPEED);
    m_CardUnit = unit;
    return true;
}

void CInfoCardSaveWnd::SetMessageData(CMessageData* data)
{
    // The controls must exist before the name, the costs and the strips can be filled, and a
    // record may arrive before PollResources has set them up.
    if (!IsInitialized()) {
        Initialize();
    }
    if (m_CardView != nullptr) {
        m_CardView->ResetScene();
        m_CardView->SetUnit(nullptr);
    }
    ReleaseCard();
    m_Payload.Reset();
    m_Player = nullptr;

    // The cast gives null both for no record and for a record of another class. Either way the
    // editor opens empty, but only the second case is logged.
    auto* payload = dynamic_cast<CInfoCardSaveWndMessageData*>(data);
    if (payload != nullptr) {
        m_Payload = payload;
        m_Player = payload->GetPlayer();
        m_UnitType = payload->GetUnitType();
        m_GivenUnit = payload->GetUnit();
        // A given unit decides the type, even when the record names another one, so the card
        // always matches the unit it stands for.
        if (m_GivenUnit) {
            m_UnitType = m_GivenUnit->GetUnitType();
        }
    } else if (data != nullptr) {
        EchoDebugMessage("WARNING: %s: a record that names no card is ignored; the editor opens empty", CLASS_NAME);
    }
    // Without a card the type is let go too, which leaves Save no type to write to. A given unit
    // is kept and can still be renamed.
    if (m_UnitType && !MakeCard()) {
        m_UnitType.Reset();
    }

    const bool editable = payload == nullptr || payload->IsNameEditable();
    // The unit's own name goes before the type's. A unit called "Scout One" of the type "Scout"
    // opens as "Scout One", the type alone as "Scout", and with neither the field starts empty.
    const std::string name = m_GivenUnit ? m_GivenUnit->GetName()
                             : m_UnitType ? m_UnitType->GetDisplayName()
                                          : std::string();
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetEntryField(CONTROL_NAME, name, 0);
        SetEntryFieldReadOnly(CONTROL_NAME, !editable);
        if (editable) {
            MWin::SetKeyboardFocus(GetControl(CONTROL_NAME));
        }
    }
    // Costs are hidden only when a record asks for it; with no record they are not.
    HideControl(CONTROL_COST_BACK, payload != nullptr && !payload->ShowsCosts(), false);

    FillPoseList();
    FillBackgroundList();
    SelectStoredPose();
    SelectStoredBackground();
    if (MWin* parent = GetParent()) {
        // Centred in the parent: an editor 600 wide in a parent 1000 wide lands at x = (1000 -
        // 600) / 2 = 200.
        SetPosition((parent->GetWidth() - GetWidth()) / 2, (parent->GetHeight() - GetHeight()) / 2);
    }
}

const char* CInfoCardSaveWnd::GetEnteredName() const
{
    if (GetControl(CONTROL_NAME) == nullptr) {
        return "";
    }
    // The text is borrowed from the entry field, so Save copies it into a string of its own before
    // it goes on.
    const char* text = GetEntryFieldText(CONTROL_NAME);
    return text != nullptr ? text : "";
}

void CInfoCardSaveWnd::ReleaseResources()
{
    Clear();
    classEditFieldWin::ReleaseResources();
}

void CInfoCardSaveWnd::Clear()
{
    // A window already hidden skips Hide, so the view and the card are emptied below in any case.
    // Unlike Hide, this also forgets the record and the player and empties the strips and the cost
    // grid.
    if (!IsHidden(false)) {
        Hide(false);
    }
    if (m_CardView != nullptr) {
        m_CardView->ResetScene();
        m_CardView->SetUnit(nullptr);
    }
    ReleaseCard();
    m_Payload.Reset();
    m_Player = nullptr;
    ClearStrips();
    if (m_CostGrid != nullptr) {
        m_CostGrid->RemoveAllEntries();
    }
}

intptr_t CInfoCardSaveWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        // For a button message the low 16 bits hold the control id, which is the button's index in
        // the name table.
        switch (message & 0xFFFFu) {
        case CONTROL_SAVE: Save(); break;
        case CONTROL_CANCEL: Cancel(); break;
        case CONTROL_FLIP: Flip(); break;
        case CONTROL_SNAPSHOT: PostSnapshot(); break;
        default: break;
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        // The selected row arrives as a window pointer. Its owner list tells ApplySelection which
        // strip was meant; data that is null or no list row passes a null list.
        auto* row = dynamic_cast<CCustomListBoxEntry*>(reinterpret_cast<MWin*>(data));
        ApplySelection(row != nullptr ? row->GetOwnerList() : nullptr);
        return 1;
    }
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        // Mouse moves and clicks end here: 1 is returned and the base class does not get them.
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CInfoCardSaveWnd::Save()
{
    PlayButtonClickSound();
    const std::string name = GetEnteredName();
    // The type and the unit are handled separately, as either can be missing: a type opened
    // without a unit has nothing to rename, and a unit whose card could not be made has no type to
    // write to.
    if (m_UnitType) {
        ApplyCardToType(name);
    }
    if (m_GivenUnit) {
        RenameGivenUnit(name);
    }
    // Held past the editor's reference: the answer may open the next screen
    // or this editor again, and it is given once.
    SmartPtr<CInfoCardSaveWndMessageData> payload = m_Payload;
    m_Payload.Reset();
    // Hide releases m_UnitType and m_GivenUnit, so it has to follow the writes above. It also has
    // to come before the answer: if that opens this editor again, a later Hide would clear the new
    // card.
    Hide(false);
    if (payload) {
        payload->OnResult(nullptr, 0);
    }
}

void CInfoCardSaveWnd::ApplyCardToType(const std::string& name)
{
    CUnitType& type = *m_UnitType;
    type.SetDisplayName(name.c_str());
    type.SetUnitDisplayName(name.c_str());
    if (const CUnitType* card = m_CardType.Get()) {
        type.SetClothPoseIndex(card->GetClothPoseIndex());
        // Unchanged, the type's own record stays: a background it names that
        // this run does not know is kept by name.
        if (card->GetInfoCardBackground() != type.GetInfoCardBackground()) {
            type.ChooseInfoCardBackground(card->GetInfoCardBackground());
        }
        type.SetInfoCardBackgroundFlipped(card->GetInfoCardBackgroundFlipped());
    }
    // A design being made becomes the player's faction's. A type the
    // registry holds already (a unit shown in the lore book) keeps its
    // creator: stamping it would take it from every other faction.
    SmartPtr<CUnitType> registered;
    // The lookup goes by name but the test below compares objects, so a type that merely shares
    // its name with a registered one still gets the player's faction. A name the registry does not
    // know gives null, which differs from the type and is stamped as well.
    registered.Attach(FindUnitTypeByName(type.GetInternalName()));
    if (m_Player != nullptr && registered.Get() != &type) {
        type.SetCreatorFactionName(m_Player->GetFactionInternalName());
    }
}

void CInfoCardSaveWnd::RenameGivenUnit(const std::string& name)
{
    CUnit& unit = *m_GivenUnit;
    CWorld* world = GetWorld();
    // The id alone is not enough: the world must hold this very object under it. A unit outside
    // the world, or any unit while there is no world, is renamed directly, since no event could
    // find it.
    const bool inWorld = world != nullptr && FindWorldUnitByID(*world, unit.GetObjectID()).Get() == &unit;
    if (!inWorld) {
        unit.SetName(name);
        return;
    }
    // Every machine renames the unit (and its family member) as the event
    // centre applies the event.
    if (world->PostRenameObject(CEventData_RenameObject::KIND_UNIT, unit.GetObjectID(), name) != 0) {
        return;
    }
    // Renaming locally in a multiplayer game would leave this machine with a name the others do
    // not have, so the rename is given up. In a single-player game nobody else needs to know, and
    // the name is set directly below.
    if (GetGameContext().IsMultiplayer()) {
        EchoDebugMessage("ERROR: %s: the rename of unit %d could not be sent; its name stays", CLASS_NAME,
                         int(unit.GetObjectID()));
        return;
    }
    unit.SetName(name);
}

void CInfoCardSaveWnd::Cancel()
{
    PlayButtonClickSound();
    // The record is dropped without calling OnResult, so a cancelled edit gives no answer. The
    // changes go with the working copy when Hide releases it; the real type was not written to.
    m_Payload.Reset();
    Hide(false);
}

void CInfoCardSaveWnd::Flip()
{
    if (!m_CardType) {
        return;
    }
    // Any value but 0 counts as flipped: 0 becomes 1, and 1 becomes 0. Only the working copy
    // changes, and the card is rebuilt with the pose it already has; ApplyCardToType carries the
    // flag over on Save.
    m_CardType->SetInfoCardBackgroundFlipped(m_CardType->GetInfoCardBackgroundFlipped() == 0 ? 1 : 0);
    RebuildCard(m_CardType->GetClothPoseIndex());
}

int CInfoCardSaveWnd::PostSnapshot()
{
    // Without the card view there is no picture to take, and the result is 0.
    if (m_CardView == nullptr) {
        return 0;
    }
    return SnapshotForFacebook(m_CardView);
}

std::string CInfoCardSaveWnd::FormatMovePoints(int32_t movePoints)
{
    // Eight move points make one whole move, and the division is done in floats so that the
    // fraction survives for the rounding: 16 points give 2.0 and show as 2, while 12 give 1.5 and
    // show as 2 as well.
    return CUnit::FormatWholeNumberRoundedUp(float(movePoints) / 8.0f);
}
