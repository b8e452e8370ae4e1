/*
 * Presents one action of the current selection as a list row and keeps the row's image state.
 * SetActionInfo looks up the record's spell and calls SetAction, which empties the row, stores the
 * greyed state and hands over by kind to PresentSpell, PresentItem or PresentTableAction. These
 * reach the screen through SetIcon and SetTitle, which the concrete kinds supply, and through the
 * tooltip setters. BuildFromLayout sets m_LayoutLoaded; without it names and texts are still
 * remembered but not drawn. Presses arrive in HandleListMessage and show through SetImageState,
 * which weighs the asked state against the row's flags.
 */
#include "game/Screens/MainActionEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionTables.h"
#include "game/Screens/ScreenColours.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
constexpr const char* ACTION_ANTI_OVERLAY = "Anti_Icon.png";
constexpr int32_t ACTION_STATE_NORMAL = 1;
constexpr int32_t ACTION_STATE_PRESSED = 2;
constexpr int32_t ACTION_STATE_HOVER = 3;
constexpr int32_t ACTION_STATE_DISABLED = 4;
// Unit actions whose hover shows where a city may be founded.
constexpr int32_t UNIT_ACTION_BUILD_TOWN = 1;
constexpr int32_t UNIT_ACTION_FOUND_KINGDOM = 2;
constexpr int32_t UNIT_ACTION_BUILD_IMPROVEMENT = 12;

const float ACTION_WHITE_TINT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const uint32_t ACTION_TITLE_ENABLED = PackScreenColour(0.0f, 0.0f, 0.0f, 1.0f);
const uint32_t ACTION_TITLE_DISABLED = PackScreenColour(0.3f, 0.3f, 0.3f, 1.0f);

// A table text, or "" without one.
std::string ActionTableText(const char* table, const char* key)
{
    if (key == nullptr) {
        return std::string();
    }
    // Without a table the key is itself the text, so a row can carry literal wording. A key that
    // the table lacks gives "" below.
    if (table == nullptr) {
        return key;
    }
    const char* text = FindGameText(table, key);
    return text != nullptr ? text : std::string();
}

// A picture of the tables or of data; "" for none (a bad name is logged by
// the resolver). A row that draws no picture keeps the name unresolved: a
// lookup there would only warn of files it never shows.
std::string ActionPicture(const char* name, bool shown)
{
    if (name == nullptr || name[0] == '\0') {
        return std::string();
    }
    return shown ? ResolveScreenPicture("CMainActionEntryWnd", name) : std::string(name);
}

// The setters take null for "nothing". The pointer lives only as long as the string, so callers
// keep the text in a named local across the call.
const char* ActionNameOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}
} // namespace

// The action is not presented here: SetActionInfo reaches SetIcon and SetTitle, which are pure
// virtual in this class and cannot be called until a derived constructor runs. Each kind therefore
// builds its layout first and calls SetActionInfo from its own constructor.
CMainActionEntryWnd::CMainActionEntryWnd(CCustomListBox* list, const SMainActionInfo& info)
    : CCustomListBoxEntry(list), m_Info(info)
{
}

CMainActionEntryWnd::~CMainActionEntryWnd()
{
    m_Spell.Reset();
    m_InfoSpell.Reset();
    m_ItemUseModifier.Reset();
}

// A name's place in controlNames becomes its control number, so the first name must be the back:
// the row takes its size from control 0 and puts its tooltip there. m_LayoutLoaded is set last, so
// a failed load leaves it false and the setters that test it touch no control.
bool CMainActionEntryWnd::BuildFromLayout(const char* windowName, const char* layout,
                                          const char* const* controlNames, uint32_t controlCount)
{
    SetName(windowName);
    for (uint32_t index = 0; index < controlCount; ++index) {
        SetControlName(controlNames[index], index);
    }
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(layout))) {
        return false;
    }
    if (const MWin* back = GetControl(0)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    m_LayoutLoaded = true;
    return true;
}

// The order of the tests is the priority: the disabled look beats greying, which beats a press.
// For a pressed, enabled row, state 3 changes nothing; state 1 still draws 2 but then ends the
// press, so a second state 1 draws 1. With m_PressLocked the press survives, and each state 1
// keeps drawing 2.
void CMainActionEntryWnd::SetImageState(int32_t state)
{
    int32_t shown = state;
    if (m_DisabledLook) {
        shown = ACTION_STATE_DISABLED;
    } else if (m_Greyed && state == ACTION_STATE_HOVER) {
        shown = ACTION_STATE_NORMAL;
    } else if (m_Pressed) {
        if (state == ACTION_STATE_HOVER) {
            return;
        }
        shown = ACTION_STATE_PRESSED;
    }
    CCustomListBoxEntry::SetImageState(shown);
    // Tests the asked state, not the shown one: under a press the shown state is 2 and the press
    // would never end.
    if (state == ACTION_STATE_NORMAL && !m_PressLocked) {
        m_Pressed = false;
    }
}

intptr_t CMainActionEntryWnd::HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_MOUSE_MOVE) {
        // Each move sets the icons on or off, so passing from a city-founding row to another row
        // of this class clears them. The kind is tested too because action numbers are counted per
        // kind: a 1 of another kind is a different action.
        const bool sitesShown = m_Kind == MAIN_ACTION_UNIT &&
                                (m_ActionId == UNIT_ACTION_BUILD_TOWN || m_ActionId == UNIT_ACTION_FOUND_KINGDOM);
        SetForceTileYieldIcons(sitesShown ? 1 : 0);
        return CCustomListBoxEntry::HandleListMessage(message, param, data);
    }
    if (code == MWIN_LEFT_DOWN) {
        return PressFromList();
    }
    return CCustomListBoxEntry::HandleListMessage(message, param, data);
}

// Returning 1 consumes the press, so the base list row never sees it. The list's hot entry is
// dropped before m_Pressed is set, so a state change that this may cause cannot end the new press.
// A disabled row also becomes pressed but goes on showing state 4.
intptr_t CMainActionEntryWnd::PressFromList()
{
    if (CCustomListBox* list = GetOwnerList()) {
        list->SetHotEntry(nullptr, false);
    }
    m_Pressed = true;
    SetImageState(ACTION_STATE_PRESSED);
    return 1;
}

void CMainActionEntryWnd::SetEnabledLook(bool /*enabled*/)
{
}

// SetAction calls this after m_Count is stored and the action presented, so an override can read
// GetCount().
void CMainActionEntryWnd::UpdateCountText()
{
}

// ClearAction passes "" to wipe the count of the previous action, so an override must accept an
// empty text.
void CMainActionEntryWnd::SetCountText(const char* /*text*/)
{
}

// m_Pressed is set before the state is asked for, because SetImageState reads it. Unlocking clears
// it first, so state 1 is drawn at once instead of showing 2 one more time.
void CMainActionEntryWnd::SetPressLocked(bool locked)
{
    m_PressLocked = locked;
    m_Pressed = locked;
    SetImageState(locked ? ACTION_STATE_PRESSED : ACTION_STATE_NORMAL);
}

COrvaneGameModifier* CMainActionEntryWnd::GetItemUseModifier() const
{
    COrvaneGameModifier* modifier = m_ItemUseModifier.Get();
    if (modifier != nullptr) {
        // The caller gets a reference of its own, so the modifier outlives a later ClearAction on
        // this row. Each non-null result must be released once.
        modifier->AddRef();
    }
    return modifier;
}

// Leaves m_Kind, m_Count and the grey flags to SetAction, which overwrites them straight after.
// m_HotkeyNumber is not touched either, so a shown slot survives a change of action. A press lock
// does not: a panel that highlights the row must lock it again.
void CMainActionEntryWnd::ClearAction()
{
    m_Spell.Reset();
    m_InfoSpell.Reset();
    m_SpellEnabled = false;
    m_InfoSpellEnabled = false;
    m_Pressed = false;
    m_PressLocked = false;
    m_ItemName.clear();
    m_ItemUsesSpell = false;
    m_ItemUseModifier.Reset();
    // Stays -1 for spells, items and numbers without a table row; only PresentTableAction's kinds
    // get a number.
    m_ActionId = -1;
    // A reused row shows nothing of its last action.
    SetTitle("", ACTION_TITLE_ENABLED);
    SetIcon(nullptr, nullptr, ACTION_WHITE_TINT, nullptr);
    SetActionToolTipText(nullptr);
    SetCountText("");
}

void CMainActionEntryWnd::SetAction(int32_t actionId, CSpellDef* spell, bool enabled, bool showAntiOverlay,
                                    int32_t kind, bool altTitle, const std::string& toolTipText,
                                    const std::string& extraText, const std::string& itemName, int32_t count)
{
    // Runs before the arguments are used, so they must not be borrowed from this row: a reference
    // from GetItemName() would be empty by the time PresentItem reads it, and a pointer from
    // GetSpell() may have lost its last reference.
    ClearAction();
    m_Kind = kind;
    m_Greyed = !enabled;
    // Must be set before the presenting calls, since PresentItem reads m_DisabledLook to choose
    // the overlay, and before the final SetImageState, which turns state 1 into 4 for a disabled
    // row.
    m_DisabledLook = !enabled;
    SetGreyedRecursive(!enabled);
    m_Count = count;
    switch (kind) {
    case MAIN_ACTION_SPELL:
    case MAIN_ACTION_SPELL_WITH_CARD:
        PresentSpell(spell, enabled, kind == MAIN_ACTION_SPELL_WITH_CARD, toolTipText, extraText);
        break;
    case MAIN_ACTION_ITEM:
        PresentItem(itemName);
        break;
    default:
        // An unknown number leaves m_ActionId at -1 and the row as ClearAction left it, yet m_Kind
        // already holds the new kind.
        if (FindMainActionRow(kind, actionId) == nullptr) {
            break;
        }
        m_ActionId = actionId;
        PresentTableAction(toolTipText, extraText, altTitle, showAntiOverlay, enabled);
        break;
    }
    UpdateCountText();
    SetImageState(ACTION_STATE_NORMAL);
}

// Relies on m_Kind and m_ActionId having been set by SetAction, and looks the table row up again
// from them.
void CMainActionEntryWnd::PresentTableAction(const std::string& toolTipText, const std::string& extraText,
                                             bool altTitle, bool showAntiOverlay, bool enabled)
{
    const SMainActionTableRow* row = PeekMainActionRow(m_Kind, m_ActionId);
    if (row == nullptr) {
        return;
    }
    // altTitle picks the first of two titles and icons (unit action 2: the
    // kingdom's against the empire's).
    const bool useAlt = !altTitle && row->altTitleKey != nullptr;
    // With altTitle false and an altTitleKey in the row, the alternative title is taken; with
    // altTitle true, or no such key, titleKey is. The icons follow the same choice but fall back
    // one by one: a row with an alternative title and no altIconDisabled shows iconDisabled when
    // greyed.
    std::string title = ActionTableText(row->titleTable, useAlt ? row->altTitleKey : row->titleKey);
    if (m_Kind == MAIN_ACTION_UNIT && m_ActionId == UNIT_ACTION_BUILD_IMPROVEMENT) {
        // This action's table text is a pattern, and extraText fills its argument.
        title = FormatScreenTextOrBare("CMainActionEntryWnd: BuildImprovement", title.c_str(),
                                       {SFormatArg::Text(extraText.c_str())});
    }
    const char* iconName = enabled ? (useAlt && row->altIconEnabled != nullptr ? row->altIconEnabled
                                                                                : row->iconEnabled)
                                   : (useAlt && row->altIconDisabled != nullptr ? row->altIconDisabled
                                                                                 : row->iconDisabled);
    const std::string icon = ActionPicture(iconName, ShowsPicture());
    const bool overlay = showAntiOverlay && (m_Kind == MAIN_ACTION_UNIT || m_Kind == MAIN_ACTION_CITY ||
                                             m_Kind == MAIN_ACTION_RESOURCE_SITE || m_Kind == MAIN_ACTION_OBJECT);
    SetIcon(ActionNameOrNull(icon), nullptr, ACTION_WHITE_TINT, overlay ? ACTION_ANTI_OVERLAY : nullptr);
    SetTitle(title.c_str(), enabled ? ACTION_TITLE_ENABLED : ACTION_TITLE_DISABLED);

    const std::string hotkey = ActionTableText(row->hotkeyTable, row->hotkeyKey);
    std::string tip;
    // A given text replaces the default tip. For a unit action the default is the title, with the
    // hotkey text on a second line if there is one; for cities and improvements it is the hotkey
    // text alone. Kinds not listed keep an empty tip, which is passed on as null.
    switch (m_Kind) {
    case MAIN_ACTION_UNIT:
        tip = hotkey.empty() ? title : title + "\n" + hotkey;
        if (!toolTipText.empty()) {
            tip = toolTipText;
        }
        break;
    case MAIN_ACTION_CITY:
    case MAIN_ACTION_IMPROVEMENT:
        tip = !toolTipText.empty() ? toolTipText : hotkey;
        break;
    case MAIN_ACTION_RESOURCE_SITE:
        // The site's panel always says why or what: its text, empty or not.
        tip = toolTipText;
        break;
    default:
        break;
    }
    SetActionToolTipText(ActionNameOrNull(tip));
}

// The spell goes into m_InfoSpell for the kind with a card and into m_Spell otherwise, so
// HasSpell() and GetSpell() report nothing for a card row; use GetInfoSpell() there. A null spell
// leaves the row blank.
void CMainActionEntryWnd::PresentSpell(CSpellDef* spell, bool enabled, bool withCard, const std::string& toolTipText,
                                       const std::string& extraText)
{
    if (withCard) {
        m_InfoSpell.Reset(spell);
        m_InfoSpellEnabled = enabled;
    } else {
        m_Spell.Reset(spell);
        m_SpellEnabled = enabled;
    }
    if (spell == nullptr) {
        return;
    }
    const std::string icon = ActionPicture(spell->GetIconFG().c_str(), ShowsPicture());
    const std::string background = ActionPicture(spell->GetIconBG().c_str(), ShowsPicture());
    SetIcon(ActionNameOrNull(icon), ActionNameOrNull(background), spell->GetIconColor(), enabled ? nullptr : ACTION_ANTI_OVERLAY);
    SetTitle(spell->GetDisplayName().c_str(), enabled ? ACTION_TITLE_ENABLED : ACTION_TITLE_DISABLED);
    if (!withCard) {
        SetActionToolTipText(nullptr);
        return;
    }
    // Text wins over the card. A record made by CMainActionEntry::ToInfo carries text only when
    // disabled, so an enabled spell shows its card and a disabled one its reason, or the card if
    // the reason is empty.
    if (!toolTipText.empty()) {
        SetActionToolTipText(toolTipText.c_str());
        return;
    }
    // The spell's card; the extra text is its note.
    SmartPtr<CToolTipData> card(new (std::nothrow) CSpellDefInfoCard(
        spell->GetInternalName(), extraText.empty() ? nullptr : extraText.c_str(), nullptr));
    SetActionToolTipData(card.Get());
}

// The name is kept even when no such type exists, so GetItemName() still answers for a row without
// title or icon.
void CMainActionEntryWnd::PresentItem(const std::string& itemName)
{
    m_ItemName = itemName;
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(itemName.c_str(), 0));
    if (!type) {
        return;
    }
    // The first modifier that makes a unit use a spell decides, and later ones are not looked at.
    // Attach takes over the reference GetModifier returns, so those passed over are released at
    // the end of each turn.
    for (int32_t index = 0; index < type->GetModifierCount(); ++index) {
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(type->GetModifier(index));
        if (modifier && platform::EqualsNoCase(modifier->ModType, "Unit") &&
            platform::EqualsNoCase(modifier->Attribute, "UseSpell")) {
            m_ItemUsesSpell = true;
            m_ItemUseModifier = modifier;
            break;
        }
    }
    const char* iconFile = type->GetIconFile(nullptr);
    const std::string icon = ActionPicture(iconFile, ShowsPicture());
    SetIcon(ActionNameOrNull(icon), nullptr, ACTION_WHITE_TINT, m_DisabledLook ? ACTION_ANTI_OVERLAY : nullptr);
    // An item's title stays black: an item is never greyed by its text.
    SetTitle(type->GetDisplayName().c_str(), ACTION_TITLE_ENABLED);
    const std::string tip = type->GetDisplayName() + "\n\n" + type->GetDescription();
    SetActionToolTipText(tip.c_str());
}

// Without a repository or a spell of that name the pointer stays null, and a spell kind then shows
// an empty row. The local reference ends with this call; the row holds its own by then.
void CMainActionEntryWnd::SetActionInfo(const SMainActionInfo& info)
{
    m_Info = info;
    SmartPtr<CSpellDef> spell;
    if (!info.spellName.empty()) {
        if (CSpellRepository* repository = GetSpellRepository()) {
            spell.Attach(repository->FindSpell(info.spellName.c_str()));
        }
    }
    SetAction(info.actionId, spell.Get(), info.enabled != 0, info.showAntiOverlay != 0, info.kind, info.altTitle != 0,
              info.toolTipText, info.extraText, info.itemName, info.count);
}

void CMainActionEntryWnd::FillPictureLayers(uint32_t control, const char* icon, const char* background,
                                            const float* tint, const char* overlay)
{
    if (GetControl(control) == nullptr) {
        return;
    }
    const float* colour = tint != nullptr ? tint : ACTION_WHITE_TINT;
    // The count is set on each fill because rows are reused: a disabled spell uses three layers,
    // and an enabled one after it goes back to two, without the overlay. Layer 0 is the background
    // and the only one tinted; a missing picture is passed as "" so the numbering holds.
    SetMultilayerPictureFrameNumLayers(control, overlay != nullptr ? 3u : 2u);
    SetMultilayerPictureFrame(control, 0, background != nullptr ? background : "", colour[0], colour[1], colour[2],
                              colour[3], nullptr);
    SetMultilayerPictureFrame(control, 1, icon != nullptr ? icon : "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    if (overlay != nullptr) {
        SetMultilayerPictureFrame(control, 2, overlay, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}

void CMainActionEntryWnd::ShowIconPicture(uint32_t imageControl, uint32_t blankBackControl, const char* icon,
                                          const char* background, const float* tint, const char* overlay)
{
    // Stored before the layout test, so GetIconFile() and GetBackgroundFile() answer for a row
    // that has no controls.
    StoreIcon(icon, background, tint);
    if (!m_LayoutLoaded) {
        return;
    }
    // The overlay does not count: with neither icon nor background the layers are cleared and an
    // overlay is not drawn.
    const bool empty = icon == nullptr && background == nullptr;
    HideControl(blankBackControl, empty, false);
    if (empty) {
        ClearMultilayerPictureFrameLayers(imageControl);
        return;
    }
    FillPictureLayers(imageControl, icon, background, tint, overlay);
}

// The tint is copied, so the row does not depend on the caller's array. Null names become "", and
// a null tint becomes white.
void CMainActionEntryWnd::StoreIcon(const char* icon, const char* background, const float* tint)
{
    m_IconFile = icon != nullptr ? icon : "";
    m_BackgroundFile = background != nullptr ? background : "";
    const float* colour = tint != nullptr ? tint : ACTION_WHITE_TINT;
    for (int index = 0; index < 4; ++index) {
        m_IconTint[index] = colour[index];
    }
}

void CMainActionEntryWnd::RememberTitle(const char* text, uint32_t argb)
{
    m_TitleText = text != nullptr ? text : "";
    m_TitleColour = argb;
}

void CMainActionEntryWnd::SetActionToolTipText(const char* text)
{
    RememberToolTip(text);
    if (m_LayoutLoaded) {
        SetControlToolTipText(0, text, TOOLTIP_WINDOW_BASIC);
    }
}

// A card has no plain text to remember, so GetToolTipTextShown() returns "" while one is set.
void CMainActionEntryWnd::SetActionToolTipData(CToolTipData* toolTip)
{
    RememberToolTip(nullptr);
    if (m_LayoutLoaded) {
        SetControlToolTip(0, toolTip);
    }
}

void CMainActionEntryWnd::RememberToolTip(const char* text)
{
    m_ToolTipText = text != nullptr ? text : "";
}
