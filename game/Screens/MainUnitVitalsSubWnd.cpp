/*
 * Describes the selected unit, army, caravan or map object in one panel: a name, a status bar,
 * stat rows and a strip of items and abilities, or a plain description. A Show operation sets up
 * the controls once, clears the last contents and runs the matching fill, which records or checks
 * the mode and reads the game object. Rows come from pools that outlive a fill and are owned here,
 * not by the lists, so a list must be emptied before its rows are reused or deleted. Clicks on the
 * strip arrive through HandleMessage.
 */
#include "game/Screens/MainUnitVitalsSubWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Road.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Spells/SpellDef.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/ArmyStatBreakdownInfoCard.h"
#include "game/Screens/InfoCards/ResourceHoardInfoCard.h"
#include "game/Screens/InfoCards/UnitStatBreakdownInfoCard.h"
#include "game/Screens/ItemMessageBoxes.h"
#include "game/Screens/InfoCards/InfoCardThreatLevelEntryWnd.h"
#include "game/Screens/MainImageScrollEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainImageScrollItemEntry.h"
#include "game/Screens/MainUnitVitalsEntryWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/ItemMessageBoxes.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Set by the constructor and cleared by the destructor, so GetMainUnitVitalsSubWnd returns null
// while no panel exists. The pointer is borrowed and carries no ownership.
CMainUnitVitalsSubWnd* g_MainUnitVitalsSubWnd = nullptr;

constexpr const char* VITALS_LAYOUT = "screens\\MainContextVitalsWnd.zudedo";
// The same path as the one CMainUnitVitalsEntryWnd loads for itself. The two must stay equal, or
// the panel would queue and wait for a layout that its rows do not use.
constexpr const char* VITALS_PANEL_ROW_LAYOUT = "screens/MainContextVitalsEntryWnd.zudedo";
constexpr const char* OWN_TABLE = "MainUnitVitalsSubWnd";
constexpr const char* DETAILS_TABLE = "MainDetailsSubWnd";
constexpr const char* STRIP_TABLE = "MainImageScrollSubWnd";
constexpr const char* REFUSED_TRADE_SOUND = "Click_Button4_1";
constexpr const char* TRADE_SOUND = "EquipItem_01";   // also the equip sound
constexpr const char* UNEQUIP_SOUND = "UnequipItem_01";
constexpr const char* CITY_ICON = "City_Level_Icon.png";
constexpr const char* NO_ABILITY_ICON = "Profession_Royalty.png";
constexpr uint32_t VITALS_WINDOW_FLAG_0x80 = 0x80;
constexpr int32_t VITALS_ACTION_BUILD_TOWN = 1;
// The position in this array is the control index given to SetControlName, so the order has to
// follow the control enum. A name put in the wrong place would bind a different control to that
// index.
constexpr const char* VITALS_CONTROL_NAMES[CMainUnitVitalsSubWnd::CONTROL_COUNT] = {
    "Main_Context_Vitals_Back",
    "Main_Context_Vitals_Context_Container",
    "Main_Context_Vitals_Name_Title",
    "Main_Context_Vitals_Name_Tint_Back",
    "Main_Context_Vitals_Crest_Image",
    "Main_Context_Vitals_ThreatLevel_Listgrid",
    "Main_Context_Vitals_ListGrid",
    "Main_Context_Vitals_Items_Back",
    "Main_Context_Vitals_ScrollList_Back",
    "Main_Context_Vitals_Items_Back_Button",
    "Main_Context_Vitals_Items_Next_Button",
    "Main_Context_Vitals_ScrollList_Title",
    "Main_Context_Vitals_Status",
    "Main_Context_Vitals_Status_Value",
    "Generic_Context_Back",
    "Generic_Context_Discription_Text"};

const char* VitalsTableText(const char* table, const char* name)
{
    // A text the table does not have becomes "", because callers turn the result into a
    // std::string or pass it to a "%s", and neither accepts null.
    const char* text = classEditFieldWin::GetTableString(table, name, 0, 0);
    return text != nullptr ? text : "";
}

std::string VitalsWholeUp(float value)
{
    return CUnit::FormatWholeNumberRoundedUp(value);
}

std::string VitalsPair(const std::string& a, const std::string& b)
{
    return a + "/" + b;
}

std::string VitalsOneDecimal(float value)
{
    std::string text;
    FormatNumber(text, value, 1, false);
    return text;
}

std::string VitalsLongText(long value)
{
    // 24 bytes hold the longest 64-bit value: 19 digits, a sign and the terminator make 21.
    char text[24];
    std::snprintf(text, sizeof(text), "%ld", value);
    return text;
}

CPlayer* VitalsLocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

bool VitalsIsLocalOwner(const CBasicGameObject* object)
{
    CWorld* world = GetWorld();
    // Without the test of LocalPlayerIndex, an unowned object with owner -1 would count as the
    // local player's whenever the world has no local player and the index is -1 too.
    return object != nullptr && world != nullptr && world->LocalPlayerIndex >= 0 &&
           object->GetOwner() == world->LocalPlayerIndex;
}

// A stat row's card: the army's stat and each member's share in the army
// view, else the unit's sources of the stat (count 0: the row holds it).
CToolTipData* VitalsStatCard(const CUnit* unit, const char* statName, bool army)
{
    // The new card has no holder yet. AddStatRow wraps it in a SmartPtr for the length of the
    // call, so the result should be passed straight there and not kept as a bare pointer.
    if (army) {
        return new CArmyStatBreakdownInfoCard(unit, statName);
    }
    return new CUnitStatBreakdownInfoCard(unit, statName);
}

// What would let the local player harvest the hoard's resource: the hoard's
// card says it (the technology to research, the improvement to build, or
// that the resource cannot be used).
std::string HoardHarvestHint(const CResourceHoard& hoard)
{
    // The card is a local object, built just to read its text. It ends with this function and must
    // not be handed to a control, which would keep a pointer to it.
    const CResourceHoardInfoCard card(&hoard);
    return card.GetHarvestText();
}

// Puts an object into a counted slot. The new reference is taken before the old one is dropped, so
// storing the object already held cannot free it. A null object simply empties the slot; callers
// cast that null to a pointer type, because T is deduced from both arguments and a bare nullptr
// would not match.
template <typename T>
void VitalsHold(T*& slot, T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}
} // namespace

CMainUnitVitalsSubWnd* GetMainUnitVitalsSubWnd()
{
    return g_MainUnitVitalsSubWnd;
}

CMainUnitVitalsSubWnd::CMainUnitVitalsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("MainUnitVitalsSubWnd");
    SetLayoutFile(VITALS_LAYOUT);
    // The names are registered here, but the controls themselves are made later by SetupControls.
    // Until Initialize has run, the list and crest pointers are not usable.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(VITALS_CONTROL_NAMES[index], index);
    }
    ClearFlags(VITALS_WINDOW_FLAG_0x80);
    // The qualified call runs the base Hide alone. This class's own Hide would also switch off the
    // forced tile yield icons on the map, which making a panel should not touch.
    classEditFieldWin::Hide();
    g_MainUnitVitalsSubWnd = this;
}

CMainUnitVitalsSubWnd::~CMainUnitVitalsSubWnd()
{
    ReleaseShown();
    DeletePools();
    // The pointer is cleared only if it still names this panel. If a second panel was made before
    // this one was destroyed, the second stays registered.
    if (g_MainUnitVitalsSubWnd == this) {
        g_MainUnitVitalsSubWnd = nullptr;
    }
}

void CMainUnitVitalsSubWnd::Initialize()
{
    // Each Show operation calls this first, so calls after the first have to be cheap and leave
    // the existing controls alone.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CMainUnitVitalsSubWnd::SetupControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so a nested call made while the controls are being created
    // returns at once and nothing is set up twice.
    m_ControlsMade = true;
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls("CMainUnitVitalsSubWnd", VITALS_CONTROL_NAMES, CONTROL_COUNT);
    // The cast gives null both when the control is missing and when it is of another class. That
    // is why the fills and row helpers test the list pointers before they use them.
    m_RowsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ROWS_LIST));
    if (m_RowsList != nullptr) {
        // The rows belong to m_StatRows and are deleted in DeletePools. A list that owned its
        // entries as well would delete the same rows a second time.
        m_RowsList->SetOwnsEntries(false);
    }
    m_ItemsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ITEMS_LIST));
    if (m_ItemsList != nullptr) {
        m_ItemsList->SetHorizontal(true);
        m_ItemsList->SetOwnsEntries(false);
        m_ItemsList->SetHoverTracking(true);
        m_ItemsList->AddLinkedControl(GetControl(CONTROL_ITEMS_BACK_BUTTON), -1);
        m_ItemsList->AddLinkedControl(GetControl(CONTROL_ITEMS_NEXT_BUTTON), 1);
    }
    m_ThreatList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_THREAT_LIST));
    if (m_ThreatList != nullptr) {
        m_ThreatList->SetOwnsEntries(false);
    }
    // DeletePools reaches the lists through these handles. The plain pointers are not reset when a
    // list window is deleted, so they cannot tell whether the list still exists.
    m_ListHandles[0].Reset(m_RowsList);
    m_ListHandles[1].Reset(m_ItemsList);
    m_ListHandles[2].Reset(m_ThreatList);
    m_Crest = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_CREST));
    if (m_Crest != nullptr) {
        m_Crest->Initialize();
    }
    // The owner's colour tints these two.
    for (uint32_t index : {CONTROL_NAME_TINT, CONTROL_STATUS}) {
        if (MWin* control = GetControl(index)) {
            control->EnableTint(true);
        }
    }
    if (MWin* tint = GetControl(CONTROL_NAME_TINT)) {
        // Keeps the layout's own tint before ShowOwnerHeader paints over it; ShowMapObjectLayout
        // puts it back. The colour is packed as alpha, red, green, blue from the top byte down but
        // stored as red, green, blue, alpha. For example, 0xFF804020 gives about 0.502, 0.251,
        // 0.125 and 1.0.
        const uint32_t argb = tint->GetTintColor();
        m_NameTint[0] = float((argb >> 16) & 0xFF) / 255.0f;
        m_NameTint[1] = float((argb >> 8) & 0xFF) / 255.0f;
        m_NameTint[2] = float(argb & 0xFF) / 255.0f;
        m_NameTint[3] = float((argb >> 24) & 0xFF) / 255.0f;
    }
    // The value text carries the status bar's tooltip, set in SetStatusBar, so it has to receive
    // the mouse.
    SetControlMouseTransparent(CONTROL_STATUS_VALUE, false, false);
}

void CMainUnitVitalsSubWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    // The city sites a described founder showed go with the panel.
    SetForceTileYieldIcons(0);
}

void CMainUnitVitalsSubWnd::LoadResources()
{
    // These layouts belong to rows that are made later, during a fill, and so are not part of the
    // panel's own layout. PollResources must name the same three: one that is queued here but not
    // polled there would not be waited for.
    QueueExtraLayouts(m_ResourcesLoaded, {VITALS_PANEL_ROW_LAYOUT, CMainImageScrollEntryWnd::GetLayoutFileName(),
                                          CInfoCardThreatLevelEntryWnd::LAYOUT});
    classEditFieldWin::LoadResources();
}

int CMainUnitVitalsSubWnd::PollResources()
{
    // Returning 0 keeps the panel unready until the row layouts have arrived; only then is the
    // base class asked about the panel's own resources.
    if (!AreExtraLayoutsReady({VITALS_PANEL_ROW_LAYOUT, CMainImageScrollEntryWnd::GetLayoutFileName(),
                               CInfoCardThreatLevelEntryWnd::LAYOUT})) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CMainUnitVitalsSubWnd::Refresh()
{
}

void CMainUnitVitalsSubWnd::ReleaseResources()
{
    // The rows and the shown object go first, while the controls and lists that ClearDetails works
    // on are still there.
    Clear();
    classEditFieldWin::ReleaseResources();
}

void CMainUnitVitalsSubWnd::Clear()
{
    // ClearDetails uses the plain list pointers and therefore needs living lists. The destructor
    // cannot count on that, so it skips this step and calls ReleaseShown and DeletePools directly.
    ClearDetails();
    ReleaseShown();
    // The pooled item rows hold the items shown last: the game's objects.
    DeletePools();
}

void CMainUnitVitalsSubWnd::DeletePools()
{
    // The window tree deletes a window's children before the window: the
    // lists may be gone already (and then hold no row to forget).
    for (const CMWinHandle& handle : m_ListHandles) {
        // The lists forget their rows before the rows are deleted below, or they would be left
        // with dangling pointers. A handle whose window is gone gives null here and is passed
        // over.
        if (auto* list = dynamic_cast<CCustomListBox*>(handle.Get())) {
            list->RemoveAllEntries();
        }
    }
    for (CMainImageScrollItemEntry* row : m_ItemRows) {
        delete row;
    }
    m_ItemRows.clear();
    for (CMainImageScrollEntryWnd* row : m_ImageRows) {
        delete row;
    }
    m_ImageRows.clear();
    // The cursor has to return to 0 together with the pool. If it stayed at 3 over an empty pool,
    // NextImageRow would add a single row and then read index 3, past the end.
    m_NextImageRow = 0;
    for (CMainUnitVitalsEntryWnd* row : m_StatRows) {
        delete row;
    }
    m_StatRows.clear();
    m_NextStatRow = 0;
    delete m_ThreatRow;
    m_ThreatRow = nullptr;
}

void CMainUnitVitalsSubWnd::ReleaseShown()
{
    // The three slots are emptied together whatever the mode is, so a Show operation need not know
    // what was described before it.
    VitalsHold(m_Unit, static_cast<CUnit*>(nullptr));
    VitalsHold(m_Caravan, static_cast<CCaravan*>(nullptr));
    VitalsHold(m_MapObject, static_cast<CBasicGameObject*>(nullptr));
}

void CMainUnitVitalsSubWnd::ClearDetails()
{
    // Takes the rows off the lists but leaves them in their pools, so that the next fill can reuse
    // them without loading their layouts again. The held unit and caravan stay; ReleaseShown is
    // the step that lets those go.
    for (CCustomListBox* list : {m_RowsList, m_ItemsList, m_ThreatList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    if (m_Crest != nullptr) {
        m_Crest->ClearImage();
    }
    // With the lists empty, handing out rows can start again from the first. Doing this while rows
    // were still listed would let one row be added twice.
    m_NextStatRow = 0;
    m_NextImageRow = 0;
    VitalsHold(m_MapObject, static_cast<CBasicGameObject*>(nullptr));
}

// ---- Show operations ----

void CMainUnitVitalsSubWnd::ShowArmy(CUnit* unit)
{
    // Initialize has to come first, since it finds the lists that the clearing and the fill work
    // on. The caller must hold its own reference to the unit during the call, because ReleaseShown
    // lets go of the panel's before VitalsHold takes a new one.
    Initialize();
    ClearDetails();
    ReleaseShown();
    HideControl(CONTROL_GENERIC_BACK, true, false);
    HideControl(CONTROL_CONTEXT_CONTAINER, false, false);
    // The mode and the unit are both set before the fill, which returns without drawing anything
    // unless it finds them in place.
    m_Mode = MODE_ARMY;
    VitalsHold(m_Unit, unit);
    FillUnitDetails(0, false);
}

void CMainUnitVitalsSubWnd::ShowUnit(CUnit* unit)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    HideControl(CONTROL_GENERIC_BACK, true, false);
    HideControl(CONTROL_CONTEXT_CONTAINER, false, false);
    // In this mode FillUnitDetails shows the unit's own figures even when the unit leads an army;
    // ShowArmy is the way to the totals.
    m_Mode = MODE_UNIT;
    VitalsHold(m_Unit, unit);
    FillUnitDetails(0, false);
}

void CMainUnitVitalsSubWnd::ShowCaravan(CCaravan* caravan)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    HideControl(CONTROL_GENERIC_BACK, true, false);
    HideControl(CONTROL_CONTEXT_CONTAINER, false, false);
    // FillCaravanDetails tests for this mode and for the held caravan, so both are stored before
    // it is called.
    m_Mode = MODE_CARAVAN;
    VitalsHold(m_Caravan, caravan);
    FillCaravanDetails();
}

void CMainUnitVitalsSubWnd::ShowImprovement(CImprovement* improvement)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    HideControl(CONTROL_GENERIC_BACK, true, false);
    HideControl(CONTROL_CONTEXT_CONTAINER, false, false);
    m_Mode = MODE_IMPROVEMENT;
    // Kept in the slot for general map objects, hence the cast to the base type.
    // FillImprovementDetails gets the improvement back with a dynamic_cast.
    VitalsHold(m_MapObject, static_cast<CBasicGameObject*>(improvement));
    FillImprovementDetails();
}

void CMainUnitVitalsSubWnd::ShowGoodieHut(CGoodieHut* hut)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    // The hut itself is not held: its texts are written into the controls at once. The refresh
    // operations therefore have nothing to read again for a hut, and the same goes for quest
    // locations and hoards.
    FillGoodieHut(hut);
}

void CMainUnitVitalsSubWnd::ShowQuestLocation(CQuestLocation* location)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    FillQuestLocation(location);
}

void CMainUnitVitalsSubWnd::ShowResourceHoard(CResourceHoard* hoard)
{
    Initialize();
    ClearDetails();
    ReleaseShown();
    FillResourceHoard(hoard);
}

void CMainUnitVitalsSubWnd::RefreshSelection()
{
    if (IsHidden(false)) {
        return;
    }
    if (m_Unit != nullptr) {
        // A refresh passes on the strip's present scroll position, so the items do not jump back
        // to the start while the player is looking further along.
        FillUnitDetails(m_ItemsList != nullptr ? m_ItemsList->GetScrollIndex() : 0, false);
    } else if (m_Caravan != nullptr) {
        FillCaravanDetails();
    }
}

void CMainUnitVitalsSubWnd::RefreshSelectionStats()
{
    if (IsHidden(false)) {
        return;
    }
    if (m_Unit != nullptr) {
        // With the second argument true the item strip is left as it is, so the scroll index of 0
        // is not used.
        FillUnitDetails(0, true);
    } else if (m_Caravan != nullptr) {
        FillCaravanDetails();
    }
}

// ---- Rows ----

CMainUnitVitalsEntryWnd* CMainUnitVitalsSubWnd::NextStatRow()
{
    // The pool grows by one row when the cursor reaches its end: with 5 rows and the cursor at 5,
    // a sixth is made, index 5 is returned and the cursor moves to 6. A reused row still shows its
    // old contents, so the caller has to set all of them.
    if (m_NextStatRow >= m_StatRows.size()) {
        m_StatRows.push_back(new CMainUnitVitalsEntryWnd(m_RowsList));
    }
    return m_StatRows[m_NextStatRow++];
}

void CMainUnitVitalsSubWnd::AddStatRow(const char* statName, const std::string& value, const char* toolTip,
                                       CToolTipData* card, const char* icon)
{
    if (m_RowsList == nullptr) {
        return;
    }
    // Held for the call: the rows take their own references.
    SmartPtr<CToolTipData> held(card);
    CMainUnitVitalsEntryWnd* row = NextStatRow();
    row->SetStat(statName, value.c_str(), toolTip, held.Get(), icon);
    m_RowsList->AddEntry(row, 0, false);
}

void CMainUnitVitalsSubWnd::AddRow(const std::string& title, const std::string& value, const char* icon,
                                   const std::string& toolTip)
{
    if (m_RowsList == nullptr) {
        return;
    }
    CMainUnitVitalsEntryWnd* row = NextStatRow();
    row->SetRow(title.c_str(), value.c_str(), icon, toolTip.c_str());
    m_RowsList->AddEntry(row, 0, false);
}

CMainImageScrollEntryWnd* CMainUnitVitalsSubWnd::NextImageRow()
{
    if (m_NextImageRow >= m_ImageRows.size()) {
        // These rows are tied to the item strip and serve both a unit's abilities and an
        // improvement's upgrades. Whatever one use sets on a row, the other must set again.
        m_ImageRows.push_back(new CMainImageScrollEntryWnd(m_ItemsList, false, true));
    }
    return m_ImageRows[m_NextImageRow++];
}

void CMainUnitVitalsSubWnd::SetStatusBar(int32_t value, int32_t range, const std::string& text,
                                         const std::string& toolTip)
{
    HideControl(CONTROL_STATUS, false, false);
    if (GetControl(CONTROL_STATUS) != nullptr) {
        // The range is kept at 1 or more, so a caller with nothing to measure, such as 0 of 0,
        // gets an empty bar of 0 out of 1 instead of a scale without length.
        SetControlValueAndRange(CONTROL_STATUS, value, std::max(range, 1), 0);
        SetControlToolTipText(CONTROL_STATUS, toolTip.c_str(), TOOLTIP_WINDOW_BASIC);
    }
    if (GetControl(CONTROL_STATUS_VALUE) != nullptr) {
        SetStaticText(CONTROL_STATUS_VALUE, text.c_str());
        SetControlToolTipText(CONTROL_STATUS_VALUE, toolTip.c_str(), TOOLTIP_WINDOW_BASIC);
    }
}

void CMainUnitVitalsSubWnd::SetItemsTitle(const std::string& text)
{
    // Setting the title also makes it visible. Fills that want no title hide it and do not write
    // an empty text.
    HideControl(CONTROL_ITEMS_TITLE, false, false);
    if (GetControl(CONTROL_ITEMS_TITLE) != nullptr) {
        SetStaticText(CONTROL_ITEMS_TITLE, text.c_str());
    }
}

void CMainUnitVitalsSubWnd::ShowNoItemsIfEmpty()
{
    // Has to run after the fill has added its rows, since it judges by the entry count.
    // TradeDraggedItem calls it too, when the last item may just have left the strip.
    if (m_ItemsList != nullptr && m_ItemsList->GetEntryCount() == 0) {
        SetItemsTitle(VitalsTableText(STRIP_TABLE, "NoItems"));
    }
}

void CMainUnitVitalsSubWnd::ShowOwnerHeader(int32_t ownerIndex)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(ownerIndex) : nullptr;
    // An index without a player, or a game without a world, hides the crest and ends here, before
    // the tints are set.
    if (owner == nullptr) {
        HideControl(CONTROL_CREST, true, false);
        return;
    }
    const uint32_t colour = owner->GetDisplayColor(0);
    SetControlTintColor(CONTROL_STATUS, colour, true);
    SetControlTintColor(CONTROL_NAME_TINT, colour, true);
    SmartPtr<CLogoType> logo;
    // Attach takes over the reference that comes with the returned logo, so it is released when
    // the function ends. Reset would add one more.
    logo.Attach(owner->GetLogoType());
    if (logo && m_Crest != nullptr) {
        HideControl(CONTROL_CREST, false, false);
        m_Crest->SetMedallion(logo.Get());
        const char* faction = owner->GetFactionDisplayName();
        SetControlToolTipText(CONTROL_CREST, faction != nullptr ? faction : "", TOOLTIP_WINDOW_BASIC);
    } else {
        HideControl(CONTROL_CREST, true, false);
    }
}

void CMainUnitVitalsSubWnd::AddThreatRow(CUnit* unit)
{
    if (m_ThreatList == nullptr) {
        return;
    }
    // A single row is enough, as one unit is described at a time. It is made on first use and kept
    // until DeletePools.
    if (m_ThreatRow == nullptr) {
        m_ThreatRow = new CInfoCardThreatLevelEntryWnd(m_ThreatList);
    }
    // The rating of the unit and the army it leads, read against the threat
    // levels: the shield in the level's colour, its name in the tooltip.
    const uint32_t rating = unit->GetPowerRating(0, 1);
    // The rating is unsigned while the row takes a signed value. Without the cap, a rating of
    // 3000000000 would turn negative in the cast; with it, the row gets 2147483647.
    m_ThreatRow->SetThreatValue(int32_t(std::min<uint32_t>(rating, uint32_t(INT32_MAX))));
    m_ThreatRow->UpdateShieldToolTip();
    m_ThreatList->AddEntry(m_ThreatRow, 0, true);
}

// ---- Units ----

void CMainUnitVitalsSubWnd::FillUnitDetails(uint32_t scrollIndex, bool statsOnly)
{
    // A guard for the refresh path as well: RefreshSelection calls this on the strength of m_Unit
    // alone, and the mode is checked here.
    if ((m_Mode != MODE_ARMY && m_Mode != MODE_UNIT) || m_Unit == nullptr || m_RowsList == nullptr ||
        m_ItemsList == nullptr) {
        return;
    }
    CUnit* unit = m_Unit;
    m_RowsList->RemoveAllEntries();
    if (m_ThreatList != nullptr) {
        m_ThreatList->RemoveAllEntries();
    }
    // Safe for reuse only because the rows list was emptied just above; the same row objects are
    // filled again and put back in order.
    m_NextStatRow = 0;
    // While a unit that can found a town is described, the map shows where
    // a city may stand.
    SetForceTileYieldIcons(unit->HasUnlockedAction(VITALS_ACTION_BUILD_TOWN) ? 1 : 0);
    ShowOwnerHeader(unit->GetOwner());
    // Both conditions count: a lone unit opened through ShowArmy has no army totals, so it is
    // shown with its own figures.
    const bool army = m_Mode == MODE_ARMY && unit->IsArmy();
    std::string name = unit->GetName();
    if (army) {
        name = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: ArmyName", VitalsTableText(OWN_TABLE, "ArmyName"),
                                      {SFormatArg::Text(unit->GetName().c_str())});
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, name.c_str());
    }
    AddThreatRow(unit);
    HideControl(CONTROL_ITEMS_BACK, false, false);

    // A member moves with its army: the army's moves left, the unit's own
    // allowance.
    const CMobileGameObject* source = unit->GetArmy() != nullptr ? static_cast<CMobileGameObject*>(unit->GetArmy())
                                                                 : static_cast<CMobileGameObject*>(unit);
    // Moves are counted in eighths of a whole move. With 12 left and 16 per turn, the formatter
    // gets 1.5 and 2.0.
    const std::string moves = VitalsPair(VitalsWholeUp(float(source->GetMovesLeft()) / 8.0f),
                                   VitalsWholeUp(float(unit->GetMovesPerTurn()) / 8.0f));
    AddStatRow("UnitStat_Moves", moves, "", VitalsStatCard(unit, "UnitStat_Moves", army), "");

    SetLevelProgress(unit);

    const std::string attack = VitalsWholeUp(army ? unit->GetArmyStat("UnitStat_CombinedAttack", nullptr)
                                            : unit->GetUnitStat("UnitStat_CombinedAttack"));
    // An army has no single attack icon, so it passes "", and SetStat then falls back to the
    // stat's own icon. A single unit shows the icon of its own kind of attack.
    AddStatRow("UnitStat_CombinedAttack", attack, "", VitalsStatCard(unit, "UnitStat_CombinedAttack", army),
               army ? "" : unit->GetAttackIcon().c_str());
    const std::string defence = VitalsWholeUp(army ? unit->GetArmyStat("UnitStat_DefenseDisplay", nullptr)
                                             : unit->GetUnitStat("UnitStat_DefenseDisplay"));
    const char* statIcon = GetUnitStatIcon("UnitStat_DefenseDisplay");
    AddStatRow("UnitStat_DefenseDisplay", defence, "", VitalsStatCard(unit, "UnitStat_DefenseDisplay", army),
               army ? (statIcon != nullptr ? statIcon : "") : unit->GetDefenseIcon().c_str());
    // Both halves must come from the same source: the army's totals, or the unit's own points.
    // Mixing them would set one member's health against the maximum of all.
    const std::string hitPoints =
        army ? VitalsPair(VitalsWholeUp(float(unit->GetArmyHitPoints(0))), VitalsWholeUp(float(unit->GetArmyMaxHitPoints(0))))
             : VitalsPair(VitalsWholeUp(float(unit->GetHitPoints())), VitalsWholeUp(float(unit->GetMaxHitPoints())));
    AddStatRow("UnitStat_HitPoints", hitPoints, "", VitalsStatCard(unit, "UnitStat_HitPoints", army), "");

    // The rows were added one by one above and are laid out once, when the list is complete.
    m_RowsList->LayoutRows();
    if (!statsOnly) {
        FillUsableItems(scrollIndex);
    }
}

void CMainUnitVitalsSubWnd::SetLevelProgress(CUnit* unit)
{
    const int32_t level = unit->GetLevel();
    const int32_t experience = unit->GetExperience();
    const int32_t next = unit->GetNextLevelExperience();
    // The text is cut at 127 characters if the table's word is very long; snprintf still ends it
    // properly.
    char text[128];
    std::snprintf(text, sizeof(text), "%s %lu", VitalsTableText(DETAILS_TABLE, "Level"), static_cast<unsigned long>(level));
    // The tooltip speaks of the level to come, hence the added one. At level 3 with 40 experience
    // and 60 needed, it is given 4, 40 and 60, and the bar stands at 40 of 60.
    const std::string toolTip =
        FormatScreenTextOrBare("CMainUnitVitalsSubWnd: LevelProgressTooltip",
                               VitalsTableText(DETAILS_TABLE, "LevelProgressTooltip"),
                               {SFormatArg::Int(level + 1), SFormatArg::Int(experience), SFormatArg::Int(next)});
    SetStatusBar(experience, next, text, toolTip);
}

CMainImageScrollItemEntry* CMainUnitVitalsSubWnd::FindOrMakeItemRow(CGameItem* item, const char* artKey)
{
    const CGameItemType* type = item->PeekItemType();
    // The pool keeps one row for each item type. That is enough because FillUsableItems merges
    // items of the same type, so a single fill does not ask for a type twice.
    for (CMainImageScrollItemEntry* row : m_ItemRows) {
        if (row->HasItemType(type)) {
            // A pooled row of the type shows this unit's item and art.
            row->SetItem(item, artKey);
            return row;
        }
    }
    auto* row = new CMainImageScrollItemEntry(m_ItemsList, item, artKey, true);
    // The pool becomes the owner. TradeDraggedItem also searches it to make sure that a dragged
    // row is one of this panel's.
    m_ItemRows.push_back(row);
    return row;
}

void CMainUnitVitalsSubWnd::FillUsableItems(uint32_t scrollIndex)
{
    if (m_ItemsList == nullptr || m_Unit == nullptr) {
        return;
    }
    CUnit* unit = m_Unit;
    HideControl(CONTROL_ITEMS_TITLE, true, false);
    m_ItemsList->RemoveAllEntries();
    m_NextImageRow = 0;
    const bool own = VitalsIsLocalOwner(unit);
    // The art key belongs to this unit. It is handed to pooled rows again on every fill, because
    // such a row may last have shown another unit's item.
    const char* artKey = unit->GetArtKey();
    std::vector<CMainImageScrollItemEntry*> shown;
    for (uint32_t index = 0; index < unit->GetPersonalItemCount(); ++index) {
        CGameItem* item = unit->PeekPersonalItem(index);
        const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
        // Leaves the items that are used up directly: anything worn in a slot, any accessory and
        // anything that cannot be used is passed over, as is an empty place or an item without a
        // type.
        if (type == nullptr || !type->GetSlotTypeList().empty() || type->GetIsAccessory() != 0 ||
            type->IsUsable() == 0) {
            continue;
        }
        // Looks in the rows shown in this fill, not in the whole pool, which also holds rows of
        // earlier units. Three items of one type thus give one row: the first sets its count to 1
        // and the next two raise it to 3.
        auto same = std::find_if(shown.begin(), shown.end(),
                                 [type](const CMainImageScrollItemEntry* row) { return row->HasItemType(type); });
        if (same != shown.end()) {
            (*same)->IncrementCount();
            continue;
        }
        CMainImageScrollItemEntry* row = FindOrMakeItemRow(item, artKey);
        row->SetKind(CMainImageScrollEntryWnd::KIND_USE_ITEM);
        // Set every time: the pooled row may have been an own unit's.
        row->SetDragEnabled(own);
        // A pooled row still has the count from its last use, so it starts over before any further
        // items of the type are added to it.
        row->SetCount(1);
        m_ItemsList->AddEntry(row, 0, false);
        shown.push_back(row);
    }
    std::vector<CAbilityBonusOption*> abilities;
    // Each option comes with a reference that this function has to give back. They are released in
    // a loop of their own further down, once the cards and icons have been made from them.
    unit->GetDisplayedAbilityBonusOptions(abilities);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (CAbilityBonusOption* ability : abilities) {
        if (ability == nullptr) {
            continue;
        }
        CMainImageScrollEntryWnd* row = NextImageRow();
        // On the back, as the row's text tooltips are; the unit's spells
        // show on the card of a spell rank.
        if (row->GetControl(CMainImageScrollEntryWnd::CONTROL_BACK) != nullptr) {
            SmartPtr<CAbilityBonusOptionInfoCard> card(new CAbilityBonusOptionInfoCard(ability, unit));
            row->SetControlToolTip(CMainImageScrollEntryWnd::CONTROL_BACK, card.Get());
        }
        row->SetKind(CMainImageScrollEntryWnd::KIND_SHOW_DETAILS);
        // Locked, disabled and drag are all set again because the row may last have stood for an
        // improvement's upgrade, which is shown locked and with its button off.
        row->SetLocked(false);
        row->SetButtonDisabled(false);
        row->SetDragEnabled(false);
        const std::string& icon = ability->GetIcon();
        // An ability without an icon gets a general one, so the row does not stay blank or keep
        // the picture of its last use.
        row->SetImages(icon.empty() ? NO_ABILITY_ICON : icon.c_str(), "", white, nullptr);
        m_ItemsList->AddEntry(row, 0, false);
    }
    for (CAbilityBonusOption* ability : abilities) {
        if (ability != nullptr) {
            ability->Release();
        }
    }
    ShowNoItemsIfEmpty();
    // The position is set after the rows are in, because it counts entries of the strip: set on
    // the empty list, it would have nothing to refer to.
    m_ItemsList->SetScrollIndex(scrollIndex);
    m_ItemsList->LayoutRows();
}

// ---- Caravans ----

void CMainUnitVitalsSubWnd::FillCaravanDetails()
{
    // RefreshSelection may call this at any time while a caravan is held, so the mode and the
    // lists are tested here and not by the callers.
    if (m_Mode != MODE_CARAVAN || m_Caravan == nullptr || m_RowsList == nullptr || m_ItemsList == nullptr) {
        return;
    }
    CCaravan* caravan = m_Caravan;
    m_RowsList->RemoveAllEntries();
    m_NextStatRow = 0;
    ShowOwnerHeader(caravan->GetOwner());
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, caravan->GetName().c_str());
    }
    HideControl(CONTROL_ITEMS_BACK, false, false);
    const std::string moves = VitalsPair(VitalsWholeUp(float(caravan->GetMovesLeft()) / 8.0f),
                                   VitalsWholeUp(float(caravan->GetMovesPerTurn()) / 8.0f));
    AddStatRow("UnitStat_Moves", moves, "", VitalsStatCard(caravan, "UnitStat_Moves", false), "");
    SetRoadProgress(caravan);
    CWorld* world = GetWorld();
    CCity* home = world != nullptr ? world->GetCityByID(caravan->GetHomeCityId()) : nullptr;
    CCity* partner = world != nullptr ? world->GetCityByID(caravan->GetTradeCityId()) : nullptr;
    // Handles the home city and the trade city with the same code. A city that cannot be found is
    // left out, so the panel may show both rows, one or none.
    for (auto [city, title, toolTip] : {std::tuple{home, "HomeCity", "HomeCityTooltip"},
                                        std::tuple{partner, "TradeCity", "TradeCityTooltip"}}) {
        if (city == nullptr) {
            continue;
        }
        const char* cityName = city->GetName() != nullptr ? city->GetName() : "";
        AddRow(FormatScreenTextOrBare("CMainUnitVitalsSubWnd: HomeCity", VitalsTableText(OWN_TABLE, title),
                                      {SFormatArg::Text(cityName)}),
               "", CITY_ICON,
               FormatScreenTextOrBare("CMainUnitVitalsSubWnd: HomeCityTooltip", VitalsTableText(OWN_TABLE, toolTip),
                                      {SFormatArg::Text(cityName)}));
    }
    if (const CResourceType* gold = FindResourceType("Gold")) {
        // The route's gold bonus is not part of the model's trade routes:
        // every caravan shows the plain route.
        const std::string& goldName = gold->GetDisplayName();
        AddRow(FormatScreenTextOrBare("CMainUnitVitalsSubWnd: ResourceBonusTitle",
                                      VitalsTableText(OWN_TABLE, "ResourceBonusTitle"), {SFormatArg::Text(goldName.c_str())}),
               VitalsTableText("LoreBookWnd", "TradeRouteNoBonus"), gold->GetIcon().c_str(),
               FormatScreenTextOrBare("CMainUnitVitalsSubWnd: NoResourceBonusTooltip",
                                      VitalsTableText(OWN_TABLE, "NoResourceBonusTooltip"),
                                      {SFormatArg::Text(goldName.c_str())}));
    }
    m_RowsList->LayoutRows();
    HideControl(CONTROL_ITEMS_TITLE, true, false);
    // A caravan has no strip, so rows left from a unit are taken off. They stay in their pools.
    m_ItemsList->RemoveAllEntries();
}

void CMainUnitVitalsSubWnd::SetRoadProgress(CCaravan* caravan)
{
    // The bar is emptied first. Each early return below then leaves an empty bar, not the
    // experience or building progress of whatever was shown before.
    SetStatusBar(0, 1, "", "");
    CWorld* world = GetWorld();
    CCity* home = world != nullptr ? world->GetCityByID(caravan->GetHomeCityId()) : nullptr;
    if (home == nullptr) {
        return;
    }
    SmartPtr<CRoad> road;
    road.Attach(home->GetTradeRoadTo(caravan->GetTradeCityId()));
    if (!road) {
        return;
    }
    const uint32_t level = uint32_t(road->GetRoadLevel());
    const int32_t cycles = home->GetRoadCyclesTo(caravan->GetTradeCityId());
    SmartPtr<CRoadLevelDef> current;
    current.Attach(FindRoadLevelDef(level));
    if (!current) {
        return;
    }
    SmartPtr<CRoadLevelDef> next;
    next.Attach(FindNextRoadLevelDef(level + 1));
    // 1 of 1 is the answer at the highest level, where there is no next level to measure against:
    // the bar is full.
    int32_t value = 1;
    int32_t range = 1;
    std::string toolTip;
    if (next) {
        // The bar measures the stretch between two levels, not the whole count. If this level
        // starts at 10 cycles, the next at 30 and 18 are done, the range is 20, the value 8 and
        // the tooltip says 12 are left. A span of 0 or less is replaced by 1.
        const int32_t span = next->GetCyclesToReachLevel() - current->GetCyclesToReachLevel();
        range = span > 0 ? span : 1;
        // Cycles below the level's own start would give a negative value, so the bar stops at 0.
        value = std::max(cycles - current->GetCyclesToReachLevel(), 0);
        toolTip = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: NextRoadLevelTooltip",
                                         VitalsTableText(OWN_TABLE, "NextRoadLevelTooltip"),
                                         {SFormatArg::Int(next->GetCyclesToReachLevel() - cycles)});
    } else {
        toolTip = VitalsTableText(OWN_TABLE, "MaxRoadLevelTooltip");
    }
    SetStatusBar(value, range, current->GetDisplayName(), toolTip);
}

// ---- Improvements ----

void CMainUnitVitalsSubWnd::FillImprovementDetails()
{
    // Unlike the fills for units and caravans, this one does not empty the rows list or reset the
    // cursors. It relies on ShowImprovement having called ClearDetails just before.
    auto* improvement = dynamic_cast<CImprovement*>(m_MapObject);
    if (m_Mode != MODE_IMPROVEMENT || improvement == nullptr || m_RowsList == nullptr) {
        return;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(improvement->GetImprovementType(true));
    if (!type) {
        return;
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, improvement->GetName().c_str());
    }
    ShowOwnerHeader(improvement->GetOwner());
    SetConstructionProgress(improvement);

    CWorld* world = GetWorld();
    CCity* linked = improvement->GetOwnerCity();
    // An outpost belongs to no city: it is linked to the city it serves.
    if (linked == nullptr && world != nullptr && improvement->IsStandaloneOutpost() &&
        improvement->GetServedCityID() != -1) {
        linked = world->GetCityByID(improvement->GetServedCityID());
    }
    SmartPtr<CCity> heldLinked;   // the lookup's reference, let go at the end
    heldLinked.Attach(linked);
    if (linked != nullptr) {
        const char* cityName = linked->GetName() != nullptr ? linked->GetName() : "";
        AddRow(cityName, "", CITY_ICON,
               FormatScreenTextOrBare("CMainUnitVitalsSubWnd: LinkedCityTooltip",
                                      VitalsTableText(OWN_TABLE, "LinkedCityTooltip"), {SFormatArg::Text(cityName)}));
    } else {
        SmartPtr<CCity> nearest;
        if (world != nullptr) {
            nearest.Attach(world->FindNearestCity(improvement->GetTileX(), improvement->GetTileY()));
        }
        // The nearest city is offered as a hint only if the improvement's owner also owns it;
        // another player's city is dropped and the plain "not linked" tooltip stays.
        if (nearest && nearest->GetOwnerPlayerId() != improvement->GetOwner()) {
            nearest.Reset();
        }
        SmartPtr<CImprovement> hub;
        if (nearest) {
            hub.Attach(nearest->GetCityHub());
        }
        std::string toolTip = VitalsTableText(OWN_TABLE, "NoLinkedCityTooltip");
        if (hub) {
            // Diagonal steps count as one, so the distance is the larger of the two differences: 3
            // tiles one way and 5 the other make 5.
            const int32_t distance = std::max(std::abs(hub->GetTileX() - improvement->GetTileX()),
                                              std::abs(hub->GetTileY() - improvement->GetTileY()));
            toolTip = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: CloseLinkedCityTooltip",
                                             VitalsTableText(OWN_TABLE, "CloseLinkedCityTooltip"),
                                             {SFormatArg::Int(distance), SFormatArg::Text(nearest->GetName())});
        }
        AddRow(VitalsTableText(OWN_TABLE, "NotLinked"), "", CITY_ICON, toolTip);
    }
    // Yields: the resources the improvement gives anything of.
    for (int32_t index = 0; index < GetResourceTypeCount(); ++index) {
        SmartPtr<CResourceType> resource;
        resource.Attach(GetResourceTypeByIndex(index));
        if (!resource) {
            continue;
        }
        const std::string& kind = resource->GetType();
        const std::string& display = resource->GetDisplayName();
        // Population is shown as room for more people and not as a yield per turn, so it is read
        // from the storage bonus and gets texts of its own.
        if (kind == "Population") {
            const float bonus = improvement->GetResourceStorageBonus(kind.c_str());
            if (bonus == 0.0f) {
                continue;
            }
            AddRow(VitalsTableText(OWN_TABLE, "PopCapTitle"), VitalsLongText(long(bonus)), resource->GetIcon().c_str(),
                   FormatScreenTextOrBare("CMainUnitVitalsSubWnd: PopCapTooltip", VitalsTableText(OWN_TABLE, "PopCapTooltip"),
                                          {SFormatArg::Text(VitalsOneDecimal(bonus).c_str())}));
            continue;
        }
        const float yield = improvement->GetResourceYield(kind.c_str(), 0);
        // Only an exact zero is left out; a negative yield still gets its row.
        if (yield == 0.0f) {
            continue;
        }
        // The row shows the whole part and the tooltip one decimal: a yield of 2.5 appears as "2"
        // with 2.5 in the tooltip.
        AddRow(display, VitalsLongText(long(yield)), resource->GetIcon().c_str(),
               FormatScreenTextOrBare("CMainUnitVitalsSubWnd: PerTurnResourceTooltip",
                                      VitalsTableText(OWN_TABLE, "PerTurnResourceTooltip"),
                                      {SFormatArg::Text(VitalsOneDecimal(yield).c_str()), SFormatArg::Text(display.c_str()),
                                       SFormatArg::Text(VitalsTableText("General", "Turn"))}));
    }
    m_RowsList->LayoutRows();
    if (improvement->IsConstructionComplete()) {
        HideControl(CONTROL_ITEMS_TITLE, true, false);
    }
    if (m_ItemsList != nullptr && linked != nullptr && improvement->IsCityOwnedAndUnupgradable()) {
        std::vector<CImprovement*> attached;
        // The collected upgrades each carry a reference, which the loop gives back once the row
        // has been filled. A new early exit from the loop would have to release them as well.
        improvement->CollectAttachedUpgrades(attached, 1);
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (CImprovement* upgrade : attached) {
            CMainImageScrollEntryWnd* row = NextImageRow();
            row->SetRowToolTip(upgrade->GetName().c_str());
            row->SetKind(CMainImageScrollEntryWnd::KIND_SHOW_DETAILS);
            // Upgrades are shown for information: the row is locked, its button is off and it
            // cannot be dragged. FillUsableItems undoes these settings when it reuses the row.
            row->SetLocked(true);
            row->SetButtonDisabled(true);
            row->SetDragEnabled(false);
            SmartPtr<CImprovementType> upgradeType;
            upgradeType.Attach(upgrade->GetImprovementType(true));
            // An upgrade whose type cannot be found gets an empty icon, which also removes the
            // picture left from the row's last use.
            const std::string icon = upgradeType ? upgradeType->GetDrawnIcon(nullptr) : std::string();
            row->SetImages(icon.c_str(), "", white, nullptr);
            m_ItemsList->AddEntry(row, 0, false);
            upgrade->Release();
        }
        m_ItemsList->LayoutRows();
    }
}

void CMainUnitVitalsSubWnd::SetConstructionProgress(CImprovement* improvement)
{
    if (!improvement->IsConstructionComplete()) {
        const int32_t total = improvement->GetTurnsToBuild();
        const int32_t left = improvement->GetTurnsToComplete();
        const char* turns = VitalsTableText("General", "Turns");
        const std::string text = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: TurnsLeft",
                                                        VitalsTableText("MainGeneralContextSubWnd", "TurnsLeft"),
                                                        {SFormatArg::Int(left), SFormatArg::Text(turns)});
        const std::string toolTip = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: ConstructionTooltip",
                                                           VitalsTableText(OWN_TABLE, "ConstructionTooltip"),
                                                           {SFormatArg::Int(left), SFormatArg::Text(turns)});
        // The bar fills as the turns run out: 8 turns in total with 3 left gives 5 of 8. If more
        // turns are left than the total, the value is held at 0.
        SetStatusBar(std::max(total - left, 0), total, text, toolTip);
        HideControl(CONTROL_ITEMS_BACK, false, false);
        if (m_ItemsList != nullptr) {
            m_ItemsList->RemoveAllEntries();
        }
        SetItemsTitle(VitalsTableText(OWN_TABLE, "UnderConstruction"));
        return;
    }
    const std::string& spawned = improvement->GetLimitedUnitType();
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(improvement->GetOwner()) : nullptr;
    // A finished improvement that produces no limited unit, or has no owner whose cap could be
    // read, has nothing to measure, so the bar is hidden.
    if (spawned.empty() || owner == nullptr) {
        HideControl(CONTROL_STATUS, true, false);
        return;
    }
    SmartPtr<CUnitType> unitType;
    unitType.Attach(FindUnitTypeByName(spawned.c_str()));
    // If the unit type is not found, its plain type name is shown in place of the display name.
    const std::string name = unitType ? unitType->GetDisplayName() : spawned;
    const int32_t limit = owner->GetLimitedUnitCap(spawned.c_str());
    const int32_t count = owner->GetLimitedUnitCount(spawned.c_str());
    const char* turns = VitalsTableText("General", "Turns");
    HideControl(CONTROL_ITEMS_BACK, false, false);
    if (count < limit) {
        // The period is raised to at least 1 before it serves as the upper bound, because
        // std::clamp needs a bound that is not below the lower one. With an interval of 5 and a
        // counter of 2, the bar shows 2 of 5 and the text says 3 turns.
        const int32_t period = std::max(improvement->GetLimitedUnitTurnInterval(), 1);
        const int32_t progress = std::clamp(improvement->GetLimitedUnitTurnCounter(), 0, period);
        const std::string text = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: TurnsLeft",
                                                        VitalsTableText("MainGeneralContextSubWnd", "TurnsLeft"),
                                                        {SFormatArg::Int(period - progress), SFormatArg::Text(turns)});
        const std::string toolTip = FormatScreenTextOrBare(
            "CMainUnitVitalsSubWnd: SpawnLimitedUnitTooltip", VitalsTableText(OWN_TABLE, "SpawnLimitedUnitTooltip"),
            {SFormatArg::Int(period - progress), SFormatArg::Text(turns), SFormatArg::Text(name.c_str())});
        SetStatusBar(progress, period, text, toolTip);
        SetItemsTitle(FormatScreenTextOrBare("CMainUnitVitalsSubWnd: SpawnLimitedUnit",
                                             VitalsTableText(OWN_TABLE, "SpawnLimitedUnit"),
                                             {SFormatArg::Text(name.c_str())}));
        return;
    }
    const std::string reached = FormatScreenTextOrBare(
        "CMainUnitVitalsSubWnd: LimitedUnitCapReached", VitalsTableText(OWN_TABLE, "LimitedUnitCapReached"),
        {SFormatArg::Int(limit), SFormatArg::Text(name.c_str())});
    // At the cap no further unit is on its way, so the bar is empty, with the short notice on it
    // and the full sentence in the tooltip.
    SetStatusBar(0, 100, VitalsTableText(OWN_TABLE, "LimitUnitCapReachedShort"), reached);
    SetItemsTitle(reached);
}

// ---- Map objects ----

void CMainUnitVitalsSubWnd::ShowMapObjectLayout(int32_t mode, const std::string& name)
{
    // Swaps the two halves of the panel: the rows part is hidden and the description part shown.
    // The Show operations for units, caravans and improvements do the reverse.
    HideControl(CONTROL_CONTEXT_CONTAINER, true, false);
    HideControl(CONTROL_GENERIC_BACK, false, false);
    HideControl(CONTROL_CREST, true, false);
    m_Mode = mode;
    // Turns a share of 0 to 1 back into a byte. Adding 0.5 rounds to the nearest value, so a byte
    // divided by 255 in SetupControls comes back unchanged and not one too low through float
    // error.
    auto byte = [](float value) { return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Map objects have no owner header, so the name's tint goes back to the layout's colour;
    // otherwise it would keep that of the last owner shown. The stored order is red, green, blue,
    // alpha, hence index 3 for the top byte.
    const uint32_t tint = (byte(m_NameTint[3]) << 24) | (byte(m_NameTint[0]) << 16) | (byte(m_NameTint[1]) << 8) |
                          byte(m_NameTint[2]);
    SetControlTintColor(CONTROL_NAME_TINT, tint, false);
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, name.c_str());
    }
}

void CMainUnitVitalsSubWnd::FillGoodieHut(CGoodieHut* hut)
{
    if (hut == nullptr) {
        return;
    }
    ShowMapObjectLayout(MODE_GOODIE_HUT, hut->GetName());
    std::string text;
    // The level lines are for huts with a level and no quest; other huts start directly with their
    // description.
    if (!hut->HasQuest() && hut->GetLevel() > 0) {
        const std::string level = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: GoodieHutLevel",
                                                         VitalsTableText("LocationInfoCards", "GoodieHutLevel"),
                                                         {SFormatArg::Int(hut->GetLevel())});
        std::string yours;
        if (CPlayer* local = VitalsLocalPlayer()) {
            yours = FormatScreenTextOrBare("CMainUnitVitalsSubWnd: YourLevel", VitalsTableText("LocationInfoCards", "YourLevel"),
                                           {SFormatArg::Int(int64_t(local->GetAbilityValue("A_GoodieRating")))});
        }
        // The cast gives both pointers the same type, which the braced list needs. Without a local
        // player the second text is empty and its line is left out.
        for (const std::string* line : {&level, static_cast<const std::string*>(&yours)}) {
            if (!line->empty()) {
                text += *line;
                text += "\n";
            }
        }
        text += "\n";
    }
    text += hut->GetDescription();
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetFormattedText(CONTROL_DESCRIPTION, text.c_str());
    }
}

void CMainUnitVitalsSubWnd::FillQuestLocation(CQuestLocation* location)
{
    if (location == nullptr) {
        return;
    }
    ShowMapObjectLayout(MODE_QUEST_LOCATION, location->GetName());
    const char* description = location->GetDescription();
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetFormattedText(CONTROL_DESCRIPTION, description != nullptr ? description : "");
    }
}

void CMainUnitVitalsSubWnd::FillResourceHoard(CResourceHoard* hoard)
{
    if (hoard == nullptr) {
        return;
    }
    SmartPtr<CResourceType> resource;
    resource.Attach(hoard->GetResourceType());
    if (!resource) {
        return;
    }
    ShowMapObjectLayout(MODE_RESOURCE_HOARD, resource->GetDisplayName());
    // The harvest hint comes first, then a blank line, then the resource's general description.
    std::string text = HoardHarvestHint(*hoard);
    text += "\n\n";
    text += resource->GetDescription();
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        SetFormattedText(CONTROL_DESCRIPTION, text.c_str());
    }
}

// ---- Messages and item use ----

void CMainUnitVitalsSubWnd::OnItemsListSelection(CCustomListBoxEntry* entry)
{
    auto* row = dynamic_cast<CMainImageScrollEntryWnd*>(entry);
    if (row == nullptr) {
        return;
    }
    // The row's kind, set by the fill, decides what a click does. Details can be opened for any
    // player's unit, while an item can be used only from a unit of the local player.
    const int32_t kind = row->GetKind();
    if (kind == CMainImageScrollEntryWnd::KIND_SHOW_DETAILS && (m_Mode == MODE_ARMY || m_Mode == MODE_UNIT) &&
        m_Unit != nullptr) {
        OpenUnitDetails(m_Unit, 1, VitalsIsLocalOwner(m_Unit) ? 0 : 1);
    } else if (kind == CMainImageScrollEntryWnd::KIND_USE_ITEM && m_Unit != nullptr && VitalsIsLocalOwner(m_Unit)) {
        if (auto* itemRow = dynamic_cast<CMainImageScrollItemEntry*>(row)) {
            ActivateInventoryItem(itemRow->PeekGameItem(), m_Unit, 1);
        }
    }
    if (m_ItemsList != nullptr) {
        // The rows act as buttons, so none stays marked as selected after its click has been dealt
        // with.
        m_ItemsList->ClearSelection();
    }
}

intptr_t CMainUnitVitalsSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // These messages end here with 1 and do not reach the base class. A click on the strip is
    // acted on through the row selection message instead.
    if (code == MWIN_MOUSE_MOVE || code == MWIN_LEFT_CLICK || code == MWIN_RIGHT_CLICK ||
        code == MWIN_BUTTON_CLICKED || code == CCustomListBox::MSG_ROW_DOUBLE_CLICKED) {
        return 1;
    }
    if (code == CCustomListBox::MSG_ROW_SELECTED && m_ItemsList != nullptr) {
        auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
        // The other lists of the panel report selections too, so the row's owner list is compared.
        // Selections outside the strip go on to the base class.
        if (row != nullptr && row->GetOwnerList() == m_ItemsList) {
            OnItemsListSelection(row);
            return 1;
        }
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMainUnitVitalsSubWnd::ActivateInventoryItem(CGameItem* item, CUnit* unit, int32_t fromPanel)
{
    CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    if (type == nullptr || unit == nullptr) {
        return;
    }
    const bool own = VitalsIsLocalOwner(unit);
    std::string reason;
    // If the item cannot be used at all, the second test is not run and the reason stays empty;
    // otherwise that test may fill it in for the message below.
    if (type->IsUsable() == 0 || !type->CanApplyModifiersTo(unit, &reason)) {
        // Messages are for the local player's own units; for another player's unit the refusal is
        // silent.
        if (own && !type->GetSlotTypeList().empty()) {
            ShowCantWearItemMessage(type);
        } else if (own) {
            ShowCantUseItemMessage(type, 1, reason.c_str());
        }
        return;
    }
    const std::string typeName = type->GetInternalName() != nullptr ? type->GetInternalName() : "";
    auto* champion = dynamic_cast<CChampion*>(unit);
    if (!type->GetSlotTypeList().empty()) {
        // Only champions wear things. For any other unit, a slot item or an accessory ends here
        // without a request.
        if (champion == nullptr) {
            return;
        }
        // The same action puts an item on and takes it off, depending on whether this very item is
        // worn now. The first entry of the type's slot list names the slot in both requests.
        if (champion->IsItemEquipped(item)) {
            unit->RequestUnequipItem(type->GetSlotTypeList().front());
            if (own) {
                PlayNamedSound(UNEQUIP_SOUND);
            }
        } else {
            unit->RequestEquipItem(type->GetSlotTypeList().front(), item);
            if (own) {
                PlayNamedSound(TRADE_SOUND);
            }
        }
        return;
    }
    if (type->GetIsAccessory() != 0) {
        if (champion == nullptr) {
            return;
        }
        // Accessories follow the same on and off pattern, but their requests name the item type
        // and no slot.
        if (champion->HasAccessory(item)) {
            unit->RequestUnequipAccessory(typeName.c_str());
            if (own) {
                PlayNamedSound(UNEQUIP_SOUND);
            }
        } else {
            unit->RequestEquipAccessory(typeName.c_str());
            if (own) {
                PlayNamedSound(TRADE_SOUND);
            }
        }
        return;
    }
    if (type->IsQuestItem() != 0) {
        return;
    }
    // An item with a spell is kept as the casting item while the map picks
    // the spell's target.
    if (item->HasUseSpellModifier()) {
        SmartPtr<CSpellDef> spell;
        spell.Attach(item->GetUseSpell());
        // Without a spell or a map view no target can be picked, and the item goes on to the
        // ordinary use below. Otherwise the item is stored on the unit before the casting starts,
        // so it is in place when the target is chosen.
        if (spell && CurrentMainMapView != nullptr) {
            unit->SetPendingUseItem(item);
            CurrentMainMapView->BeginSpellCast(spell.Get(), unit);
            return;
        }
    }
    // From the panel the player is asked first whether to use the item
    // (the box's Yes uses it); the unit details window uses it at once.
    if (fromPanel != 0) {
        AskWantToUseItem(unit, item);
        return;
    }
    unit->RequestUseItem(typeName.c_str());
}

int32_t CMainUnitVitalsSubWnd::TradeDraggedItem(CMainImageScrollItemEntry* row, CUnit* target)
{
    if (IsHidden(false) || row == nullptr || m_Unit == nullptr || m_ItemsList == nullptr) {
        return 0;
    }
    // A dragged row is out of the list (on the root) but keeps the list as
    // its owner: that is what makes it this panel's.
    if (row->GetOwnerList() != m_ItemsList ||
        std::find(m_ItemRows.begin(), m_ItemRows.end(), row) == m_ItemRows.end()) {
        return 0;
    }
    CUnit* unit = m_Unit;
    const CGameItemType* type = row->PeekItemType();
    // Neighbouring tiles count in all eight directions, and so does the same tile: a difference of
    // 1 and -1 is near, one of 2 and 0 is not.
    const bool near = target != nullptr && std::abs(target->GetTileX() - unit->GetTileX()) <= 1 &&
                      std::abs(target->GetTileY() - unit->GetTileY()) <= 1;
    // A trade needs another unit of the same owner close by, and that owner must be the local
    // player. Anything else plays the refusal sound and ends the drag with the row still in use.
    if (target == nullptr || target == unit || target->GetOwner() != unit->GetOwner() || !near ||
        type == nullptr || !VitalsIsLocalOwner(unit)) {
        PlayNamedSound(REFUSED_TRADE_SOUND);
        if (row->IsDragging()) {
            row->SetDragging(false, false);
        }
        return 0;
    }
    unit->RequestTradeItemToUnit(type->GetInternalName(), target, 1);
    // The panel adjusts its own row at once. With a count of 3 the row stays and shows 2; with a
    // count of 1 the last item has gone and the row leaves the strip.
    const int32_t count = row->GetCount();
    if (count < 2) {
        if (row->IsDragging()) {
            // The second argument is true only here, where nothing is left to show; the other two
            // calls pass false because the row goes on being used.
            row->SetDragging(false, true);
        } else {
            m_ItemsList->DetachEntry(row);
        }
        // Comes after the row has left, so that an empty strip gets its "no items" title.
        ShowNoItemsIfEmpty();
    } else {
        if (row->IsDragging()) {
            row->SetDragging(false, false);
        }
        row->SetCount(count - 1);
    }
    PlayNamedSound(TRADE_SOUND);
    return 1;
}
