/*
 * Fills a list row with an improvement for a city or with a tile action, demolishing or clearing
 * forest, and sets its picture, title, subtext and upgrade icons to match. BuildLayout has to run
 * before a filling, because the fillers look up the row's controls and skip those that are absent.
 * SetImprovement ends in FillUpgradeList, while SetDemolish and SetClearForest share
 * SetTileAction. The constructor that takes a unit type builds the layout and fills the row
 * through SetUnit instead.
 */
#include "game/Screens/BuildListEntryWnd.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/MedallionList.h"
#include "engine/ResourceManager.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListUpgradeEntryWnd.h"
#include "game/Screens/InfoCards/ImprovementTypeInfoCard.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace
{
constexpr const char* BUILD_LIST_TABLE = "BuildListWnd";

const char* const ROW_CONTROL_NAMES[] = {"Build_List_Entry_Back", "Build_List_Entry_Image",
                                         "Build_List_Entry_Name_Title", "Build_List_Entry_Name_Value",
                                         CBuildListEntryWnd::UPGRADE_LIST_NAME};

// A press and a right click on a row go no further: the list handles the
// row's clicks through its own row handling.
constexpr uint32_t MSG_LEFT_BUTTON_UP = 0x8005;
constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;

// The type's picture for the style: its drawn icon, or, when the install
// has no such picture, its medallion for the environment under the city's
// hub (the picture the map's medallions show), else nothing. A type whose
// art names neither shows no picture (with the drawn icon's warning).
std::string ImprovementPicture(const CImprovementType& type, const char* style, const CCity* city)
{
    const std::string icon = type.GetDrawnIcon(style);
    // With no resource manager there is nothing to search, and an empty name cannot be found; both
    // count as indexed here, so the medallion is tried only for a named icon whose file lookup
    // failed.
    const bool indexed = CResourceManager::GetGlobal() == nullptr || icon.empty() ||
                         FindResourceFilePath(icon.c_str()) != nullptr;
    if (!indexed) {
        SmartPtr<CImprovementTypeArtSubPack> art;
        art.Attach(type.GetArtSubPack(style));
        const CMedallionList* medallions = art ? art->GetMedallions() : nullptr;
        int32_t environment = 0;
        const CWorld* world = GetWorld();
        SmartPtr<CImprovement> hub;
        if (city != nullptr) {
            hub.Attach(city->GetCityHub());
        }
        // Without a world, a city or a hub the environment stays 0, and the medallion for 0 is
        // asked for.
        if (world != nullptr && hub) {
            environment = world->GetTileEnvironmentOrBarren(hub->GetTileX(), hub->GetTileY());
        }
        const char* medallion = medallions != nullptr ? medallions->GetMedallionForEnvironment(environment) : nullptr;
        if (medallion != nullptr && medallion[0] != '\0') {
            return ResolveScreenPicture("CBuildListEntryWnd", medallion);
        }
    }
    return ResolveScreenPicture("CBuildListEntryWnd", icon);
}

const char* TableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 1, 0);
    return text != nullptr ? text : "";
}
} // namespace

CBuildListEntryWnd::CBuildListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("BuildListEntry");
}

CBuildListEntryWnd::CBuildListEntryWnd(CCustomListBox* list, CUnitType* unitType, CCity* city,
                                       CUnitGroupingType* grouping)
    : CBuildListEntryWnd(list)
{
    BuildLayout(LAYOUT_FILE);
    SetUnit(unitType, city, grouping);
}

CBuildListEntryWnd::~CBuildListEntryWnd()
{
    // The training is released before the city it was made for, whatever order the members are
    // declared in.
    m_ImprovementType.Reset();
    m_UnitInTraining.Reset();
    m_City.Reset();
}

HRESULT CBuildListEntryWnd::BuildLayout(const char* layoutName)
{
    // The array position becomes the control's number, so the order of ROW_CONTROL_NAMES must
    // agree with the CONTROL_ constants.
    for (uint32_t i = 0; i < std::size(ROW_CONTROL_NAMES); ++i) {
        SetControlName(ROW_CONTROL_NAMES[i], i);
    }
    const HRESULT result = LoadRowLayout(layoutName);
    if (FAILED(result)) {
        return result;
    }
    // The row's content changes only when it is filled.
    ClearFlags(FLAG_SELF_CHANGING);
    if (MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The row's card hangs on the back control, so the image lets the mouse through.
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    // Tinting is switched on once here; SetImageTint later changes only the colour.
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        image->EnableTint(true);
    }
    // The grid shows only once a filling gave it rows. Its icons carry
    // cards and nothing more: a click on the grid chooses the row.
    if (CCustomListBox* strip = GetUpgradeList()) {
        strip->SetPassesClicks(true);
        strip->Hide();
    }
    return result;
}

void CBuildListEntryWnd::SetImprovement(CImprovementType* type, CCity* city)
{
    // Stored before the null test: a null type empties the member and may still update the
    // building style, but the row keeps showing what it showed.
    m_ImprovementType = type;
    const CWorld* world = GetWorld();
    // Without a world or a city the style of an earlier filling stays in use. An owner without a
    // style gives an empty string, which is handed on as null below.
    if (world != nullptr && city != nullptr) {
        const CPlayer* owner = world->GetPlayer(city->GetOwnerPlayerId());
        const char* style = owner != nullptr ? owner->GetBuildingStyle() : nullptr;
        m_BuildingStyle = style != nullptr ? style : "";
    }
    if (type == nullptr) {
        return;
    }
    m_Demolish = false;
    m_ClearForest = false;
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        const std::string picture =
            ImprovementPicture(*type, m_BuildingStyle.empty() ? nullptr : m_BuildingStyle.c_str(), city);
        SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
        SetImageTint(IMPROVEMENT_IMAGE_TINT);
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, type->GetDisplayName().c_str());
    }
    // A result of -1 is no turn count but the mark for a city without production, so it gets its
    // own text.
    const int32_t turns = type->GetTurnsToBuildInCity(city);
    if (turns == -1) {
        SetSubtext(TableText(BUILD_LIST_TABLE, "NoProductionTurns"));
    } else {
        SetSubtext(FormatScreenTextOrBare("BuildListWnd: TurnsRequired", TableText(BUILD_LIST_TABLE, "TurnsRequired"),
                                          {SFormatArg::Int(turns), SFormatArg::Text(TableText("General", "Turns"))})
                       .c_str());
    }
    // The card sits right of the list, beside the row, and names the
    // technology the improvement still needs.
    if (GetControl(CONTROL_BACK) != nullptr) {
        SmartPtr<CImprovementTypeInfoCard> card(new CImprovementTypeInfoCard(type, true, true, city));
        card->SetPlacement(INFO_CARD_RIGHT);
        card->SetRequiredTechMode(true);
        SetControlToolTip(CONTROL_BACK, card.Get());
    }
    // Comes after the type is stored, since the upgrade chain starts from m_ImprovementType.
    FillUpgradeList(city);
}

// The flag parameter refers to m_Demolish or m_ClearForest itself, and comparing addresses tells
// which. SetClearForest(true) sets m_ClearForest, then the two comparisons give false for
// m_Demolish and true for m_ClearForest. Switching off clears only that flag and the improvement;
// the picture and texts stay.
void CBuildListEntryWnd::SetTileAction(bool on, bool& flag, const char* titleKey, const char* subtextKey)
{
    m_ImprovementType.Reset();
    flag = on;
    if (!on) {
        return;
    }
    // The other tile action and any improvement leave the row.
    m_Demolish = &flag == &m_Demolish;
    m_ClearForest = &flag == &m_ClearForest;
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        // Both tile actions use this picture; the title and subtext tell them apart.
        SetPictureFrame(CONTROL_IMAGE, DEMOLISH_PICTURE, true);
    }
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, TableText(BUILD_LIST_TABLE, titleKey));
    }
    // A row filled with an improvement before would otherwise keep that improvement's upgrade
    // icons.
    if (CCustomListBox* strip = GetUpgradeList()) {
        strip->RemoveAllEntries();
        strip->Hide();
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    // One of the two flags is set by now, so a false m_Demolish means clearing forest.
    const float cost = m_Demolish ? defs->CostToDemolish : defs->CostToClearForest;
    // A free action shows an empty subtext instead of a cost of zero.
    if (cost == 0.0f) {
        SetSubtext("");
        return;
    }
    std::string number;
    FormatNumber(number, cost, 1, false);
    const std::string what = std::string("BuildListWnd: ") + subtextKey;
    SetSubtext(FormatScreenTextOrBare(what.c_str(), TableText(BUILD_LIST_TABLE, subtextKey),
                                      {SFormatArg::Text(number.c_str())})
                   .c_str());
}

void CBuildListEntryWnd::SetDemolish(bool on)
{
    SetTileAction(on, m_Demolish, "DemolishTitle", "DemolishSubtext");
}

void CBuildListEntryWnd::SetClearForest(bool on)
{
    SetTileAction(on, m_ClearForest, "ClearForestTitle", "ClearForestSubtext");
}

// Changes the stored type only; picture, texts, card and upgrade icons wait for a filling.
void CBuildListEntryWnd::SetImprovementType(CImprovementType* type)
{
    m_ImprovementType = type;
}

CCustomListBox* CBuildListEntryWnd::GetUpgradeList() const
{
    // Null when the control is absent or is not a list box, so callers test the result.
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UPGRADE_LIST));
}

void CBuildListEntryWnd::FillUpgradeList(CCity* city)
{
    CCustomListBox* strip = GetUpgradeList();
    const CWorld* world = GetWorld();
    if (strip == nullptr || !m_ImprovementType || world == nullptr) {
        return;
    }
    // Emptied before the local player is looked up, so that a refilled row keeps no old icons even
    // when there is none.
    strip->RemoveAllEntries();
    const CPlayer* local = world->GetLocalPlayer();
    if (local == nullptr) {
        return;
    }
    // The player's own cloth-map colour, never its relation to anyone.
    const uint32_t tint = local->GetClothMapDisplayColor(0);

    // Definitions may lead an upgrade back to a type met before: such a
    // chain would never end, so a type already met ends it.
    std::vector<const CImprovementType*> met{m_ImprovementType.Get()};
    SmartPtr<CImprovementType> step;
    step.Attach(m_ImprovementType->GetAvailableUpgrade(local));
    // If A upgrades to B and B back to A, met starts as {A}, B is added and gets an icon, then A
    // is found in met and the loop ends with one icon.
    while (step && std::find(met.begin(), met.end(), step.Get()) == met.end()) {
        met.push_back(step.Get());
        // An icon that cannot be allocated is left out, and the walk goes on to the next upgrade.
        if (auto* row = new (std::nothrow) CBuildListUpgradeEntryWnd(strip, step.Get(), city, tint, 1)) {
            strip->AddEntry(row, 0, false);
        }
        // The next type is fetched while the current one is still held, because the call is made
        // on it.
        SmartPtr<CImprovementType> next;
        next.Attach(step->GetAvailableUpgrade(local));
        step = std::move(next);
    }
    if (strip->GetEntryCount() == 0) {
        return;
    }
    strip->Show();
    strip->LayoutRows();
    // Window sizes are 16-bit: a strip of very many icons is cut there.
    const int32_t width = std::clamp<int32_t>(strip->GetSummedRowWidth(), 0, INT16_MAX);
    // Only the width changes: a sum of 40000 is set as 32767, while height and position are kept.
    // The rows are laid out before their widths are summed, and the list is refreshed once it has
    // its new size.
    SetChildRect(strip, width, strip->GetHeight(), strip->GetX(), strip->GetY());
    strip->RefreshLayout(true);
}

void CBuildListEntryWnd::SetSubtext(const char* text)
{
    if (GetControl(CONTROL_SUBTEXT) != nullptr) {
        SetStaticText(CONTROL_SUBTEXT, text != nullptr ? text : "");
    }
}

std::string CBuildListEntryWnd::GetTitle() const
{
    const char* text = GetStaticText(CONTROL_NAME);
    return text != nullptr ? text : "";
}

std::string CBuildListEntryWnd::GetSubtext() const
{
    const char* text = GetStaticText(CONTROL_SUBTEXT);
    return text != nullptr ? text : "";
}

void CBuildListEntryWnd::SetImageTint(uint32_t argb)
{
    SetControlTintColor(CONTROL_IMAGE, argb, false);
}

uint32_t CBuildListEntryWnd::GetImageTint() const
{
    // A row without an image reports opaque white.
    const MWin* image = GetControl(CONTROL_IMAGE);
    return image != nullptr ? image->GetTintColor() : 0xFFFFFFFFu;
}

void CBuildListEntryWnd::SetRowDisabled(bool disabled)
{
    // The flag must change before the state is set, because SetImageState reads it: on enabling, a
    // flag still true would turn the 1 into a 4.
    m_Disabled = disabled;
    SetImageState(disabled ? 4 : 1);
}

void CBuildListEntryWnd::SetImageState(int32_t state)
{
    // While the row is disabled any requested state is replaced, so a 2 becomes 4; on an enabled
    // row the 2 passes through.
    CCustomListBoxEntry::SetImageState(m_Disabled ? 4 : state);
}

intptr_t CBuildListEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The reduced code serves only the comparison; the base class gets the message as it came.
    const uint32_t code = GetMWinCode(message);
    if (code == MSG_LEFT_BUTTON_UP || code == MSG_RIGHT_CLICK) {
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
