/*
 * Builds the picture row that stands for an item type, a game item, a perk or an upgrade rule.
 * Each constructor loads the layout, stores its one subject, draws the pictures, attaches an info
 * card and then records the owner window. Items get a card of their own, while perks and rules get
 * a generic card that refers back to the row, so it has to be detached before the row goes. Grey
 * state and error text live in the row and are applied again when pictures or cards are renewed.
 * Drags are passed on to the owner window.
 */
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"
#include "game/Screens/InfoCards/InfoCardEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardLineRows.h"
#include "game/Screens/InfoCards/InfoCardListGridEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDesignRules.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace
{
// The order must follow EControl, because BuildRow registers each name under its index.
constexpr const char* ENTRY_CONTROL_NAMES[CUnitDesignEntryWnd::CONTROL_COUNT] = {
    "Unit_Design_Entry_Back", "Unit_Design_Entry_Image", "Unit_Design_Entry_Image2", "Unit_Design_Entry_Equiped"};

// ApplyRowPictures fills both pictures alike. BuildRow also uses the position in this pair to
// choose the layer count, so the order matters there.
constexpr const uint32_t DESIGN_ROW_PICTURES[] = {CUnitDesignEntryWnd::CONTROL_IMAGE, CUnitDesignEntryWnd::CONTROL_IMAGE2};
// Right-aligned text (the info-card rows' format flags).
constexpr int32_t DESIGN_ROW_ALIGN_RIGHT = 2;

// An art tint byte as a colour component; data outside 0..255 is held at
// the ends.
float DesignRowTint(int32_t value)
{
    return float(std::clamp(value, 0, 255)) / 255.0f;
}

// "gfx/items/" + the file; empty for an item without that picture, so that
// no layer asks for a file named after the folder.
std::string DesignRowItemPicture(const std::string& file)
{
    return file.empty() ? std::string() : std::string(CUnitDesignEntryWnd::ITEM_ICON_FOLDER) + file;
}

const char* DesignRowTableText(const char* table, const char* key)
{
    return classEditFieldWin::GetTableString(table, key, 1, 0);
}

// The training turns a perk adds, truncated toward zero; a value beyond an
// int (or not a number) is held at the int's bounds.
int64_t DesignRowTrainingTurns(float turns)
{
    // NaN has to be caught first: std::clamp would pass it through, and converting it to an
    // integer is undefined.
    if (std::isnan(turns)) {
        return 0;
    }
    // The clamp is done in double because a float cannot hold INT32_MAX exactly. Examples: 2.9
    // gives 2, and -2.9 gives -2.
    return int64_t(std::clamp(double(std::trunc(turns)), double(INT32_MIN), double(INT32_MAX)));
}
} // namespace

const char* const* CUnitDesignEntryWnd::GetControlNames()
{
    return ENTRY_CONTROL_NAMES;
}

std::string CUnitDesignEntryWnd::FormatPerkTrainingTurns(const CAbilityBonusOption& perk)
{
    return FormatScreenTextOrBare("CUnitDesignEntryWnd: LaborCost", DesignRowTableText("ItemTypeInfoCard", "LaborCost"),
                                  {SFormatArg::Int(DesignRowTrainingTurns(perk.GetAdditionalTrainingTurns()))});
}

CUnitDesignEntryWnd::CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CGameItemType* itemType,
                                         const CCoreRefCount* gameObject, int32_t placement)
    : CCustomListBoxEntry(list)
{
    // Two layers per picture, the backing below and the icon above it. Perk and rule rows ask for
    // one on the first picture, since they fill only layer 0.
    BuildRow(2, 2);
    SetItemType(itemType, gameObject, placement);
    m_RowOwner.Reset(owner);
}

CUnitDesignEntryWnd::CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CGameItem* item,
                                         const CCoreRefCount* gameObject)
    : CCustomListBoxEntry(list)
{
    BuildRow(2, 2);
    SetGameItem(item, gameObject);
    m_RowOwner.Reset(owner);
}

CUnitDesignEntryWnd::CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CAbilityBonusOption* perk)
    : CCustomListBoxEntry(list)
{
    BuildRow(1, 2);
    SetPerk(perk);
    m_RowOwner.Reset(owner);
}

CUnitDesignEntryWnd::CUnitDesignEntryWnd(CCustomListBox* list, MWin* owner, CEquipmentUpgradeDef* rule)
    : CCustomListBoxEntry(list)
{
    BuildRow(1, 2);
    SetUpgradeRule(rule);
    m_RowOwner.Reset(owner);
}

CUnitDesignEntryWnd::~CUnitDesignEntryWnd()
{
    // The card window may still show (or keep) the card after the row goes.
    DetachGenericCard();
}

// Has to run before the setters, which draw into the controls it loads. If the layout fails to
// load, those controls are absent and the checks in ApplyRowPictures pass over them.
void CUnitDesignEntryWnd::BuildRow(uint32_t layersImage1, uint32_t layersImage2)
{
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(ENTRY_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    WarnMissingControls("CUnitDesignEntryWnd", ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    const uint32_t layers[] = {layersImage1, layersImage2};
    for (uint32_t which = 0; which < 2; ++which) {
        if (MWin* picture = GetControl(DESIGN_ROW_PICTURES[which])) {
            SetMultilayerPictureFrameNumLayers(DESIGN_ROW_PICTURES[which], layers[which]);
            // A drag of either picture is the row's drag.
            picture->SetDraggable(true);
            picture->Initialize();
        }
    }
    // The mark lets the mouse through, so it takes neither hover nor drags away from what lies
    // beneath it.
    SetControlMouseTransparent(CONTROL_EQUIPPED, true, true);
}

// The type is stored first, because ApplyRowPictures reads it back through PeekItemType. A null
// type leaves the row without an item card.
void CUnitDesignEntryWnd::SetItemType(CGameItemType* itemType, const CCoreRefCount* gameObject, int32_t placement)
{
    m_ItemType = itemType;
    ApplyRowPictures();
    AttachItemCard(itemType, gameObject, placement);
}

// The trade window calls this again to give a pooled row another item, so pictures and card are
// both renewed. The type is read through the item; m_ItemType is not set here, since it would take
// precedence in PeekItemType.
void CUnitDesignEntryWnd::SetGameItem(CGameItem* item, const CCoreRefCount* gameObject)
{
    m_GameItem = item;
    ApplyRowPictures();
    AttachItemCard(item != nullptr ? item->PeekItemType() : nullptr, gameObject, INFO_CARD_AT_MOUSE);
}

// A null perk is stored, but it draws nothing and creates no card.
void CUnitDesignEntryWnd::SetPerk(CAbilityBonusOption* perk)
{
    m_Perk = perk;
    if (perk == nullptr) {
        return;
    }
    ApplyRowPictures();
    AttachGenericCard();
}

void CUnitDesignEntryWnd::SetUpgradeRule(CEquipmentUpgradeDef* rule)
{
    m_Rule = rule;
    if (rule == nullptr) {
        return;
    }
    ApplyRowPictures();
    AttachGenericCard();
}

// The state is kept as a number besides the control's mark, so the trade window can compare it and
// touch only the rows that changed.
void CUnitDesignEntryWnd::SetChosen(int chosen)
{
    m_Chosen = chosen;
    SetControlSelected(CONTROL_EQUIPPED, chosen != 0);
}

// The text is stored for each kind of row. An item row passes it on at once to the card already
// attached, while perk and rule rows read it when SetupGenericInfoCard fills their card.
void CUnitDesignEntryWnd::SetErrorText(const char* text)
{
    m_ErrorText = text != nullptr ? text : "";
    if (!IsItemTypeRow()) {
        return;
    }
    MWin* picture = GetControl(CONTROL_IMAGE);
    if (picture == nullptr) {
        return;
    }
    SmartPtr<CToolTipData> tip;
    tip.Attach(picture->GetToolTipData());
    // The picture and the background share one card object, so changing it through the picture
    // covers both.
    if (auto* card = dynamic_cast<CItemTypeInfoCard*>(tip.Get())) {
        card->SetExtraText(m_ErrorText.c_str());
    }
}

// Changes only the card attached now. A later SetItemType or SetGameItem creates a new card with a
// placement of its own, so this has to be called again afterwards.
void CUnitDesignEntryWnd::SetItemCardPlacement(int32_t placement)
{
    MWin* picture = GetControl(CONTROL_IMAGE);
    if (picture == nullptr) {
        return;
    }
    SmartPtr<CToolTipData> tip;
    tip.Attach(picture->GetToolTipData());
    if (auto* card = dynamic_cast<CItemTypeInfoCard*>(tip.Get())) {
        card->SetPlacement(placement);
    }
}

// Adds a reference that the caller must release; PeekItemType gives the same pointer without one.
CGameItemType* CUnitDesignEntryWnd::GetItemType() const
{
    CGameItemType* type = PeekItemType();
    if (type != nullptr) {
        type->AddRef();
    }
    return type;
}

// The caller owns the added reference and must release it or attach it to a holder. The result is
// null for a row without a game item. GetPerk and GetUpgradeRule follow the same rule.
CGameItem* CUnitDesignEntryWnd::GetGameItem() const
{
    if (m_GameItem) {
        m_GameItem->AddRef();
    }
    return m_GameItem.Get();
}

CAbilityBonusOption* CUnitDesignEntryWnd::GetPerk() const
{
    if (m_Perk) {
        m_Perk->AddRef();
    }
    return m_Perk.Get();
}

CEquipmentUpgradeDef* CUnitDesignEntryWnd::GetUpgradeRule() const
{
    if (m_Rule) {
        m_Rule->AddRef();
    }
    return m_Rule.Get();
}

// The row's own type comes first and the game item's type second, so drawing, cards and
// comparisons need not tell the two kinds of item row apart.
CGameItemType* CUnitDesignEntryWnd::PeekItemType() const
{
    if (m_ItemType) {
        return m_ItemType.Get();
    }
    return m_GameItem ? m_GameItem->PeekItemType() : nullptr;
}

bool CUnitDesignEntryWnd::IsItemTypeRow() const
{
    return PeekItemType() != nullptr;
}

// Compares pointers. Null matches nothing, not even a row that has no type.
bool CUnitDesignEntryWnd::HasItemType(const CGameItemType* item) const
{
    return item != nullptr && PeekItemType() == item;
}

bool CUnitDesignEntryWnd::HasPerk(const CAbilityBonusOption* perk) const
{
    return perk != nullptr && m_Perk.Get() == perk;
}

// A row without a rule accepts no item.
bool CUnitDesignEntryWnd::RuleAccepts(const CGameItemType* item) const
{
    return m_Rule && m_Rule->IsCandidateItem(item);
}

bool CUnitDesignEntryWnd::IsWeaponRuleRow() const
{
    return m_Rule && m_Rule->IsWeaponUpgrade();
}

// Lifting the grey state also clears the error text, which is shown as the reason for it; greying
// leaves the text as it is. The pictures are redrawn in both cases, because their alpha depends on
// the state.
void CUnitDesignEntryWnd::SetDisabled(bool disabled, bool /*grey*/)
{
    // Not the window's disabled state: the list would no longer hand a
    // greyed row the mouse, and a greyed row still shows why on its card
    // and may be dropped onto the preview.
    m_Greyed = disabled ? 1 : 0;
    if (!disabled) {
        SetErrorText(nullptr);
    }
    ApplyRowPictures();
}

void CUnitDesignEntryWnd::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(state);
}

// Returns 1 for a drag start and a hover, even when there was nobody to inform, and 0 for other
// messages.
intptr_t CUnitDesignEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                            uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_DRAG_START: {
        MWin* owner = m_RowOwner.Get();
        CUnitDesignWnd* page = GetUnitDesignWnd();
        // The owner is compared with the current design page, and below with the trade window, to
        // learn which of them to tell. The null test keeps a row without an owner from matching a
        // window that is not open.
        if (owner != nullptr && owner == page) {
            page->SetDraggedRow(this);
        }
        CTradeEquipmentWnd* trade = GetTradeEquipmentWnd();
        if (owner != nullptr && owner == trade) {
            trade->BeginDrag(this);
        }
        return 1;
    }
    case MWIN_HOVER: {
        CCustomListBox* list = GetOwnerList();
        // The row is highlighted only if both the row and its list have tracking switched on.
        if (m_HotTracking && list != nullptr && list->HasHoverTracking()) {
            list->SetHotEntry(this, true);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Fills the generic card's window from the perk or, failing that, from the rule. An error text is
// added last, below either, so a card can consist of that line alone.
void CUnitDesignEntryWnd::SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid)
{
    if (window == nullptr || listGrid == nullptr) {
        return;
    }
    if (m_Perk) {
        FillPerkCard(window, listGrid);
    } else if (m_Rule) {
        FillRuleCard(window, listGrid);
    }
    if (m_ErrorText.empty()) {
        return;
    }
    if (auto* label = dynamic_cast<CInfoCardLabelEntryWnd*>(window->AcquireEntryWnd(Label))) {
        label->SetLabelText(m_ErrorText.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        listGrid->AddEntry(label, 0, false);
    }
}

// Redraws from the current subject and grey state; the setters and SetDisabled all come through
// here. An item is tried first, then a perk, then a rule. With none of them the pictures stay as
// they are.
void CUnitDesignEntryWnd::ApplyRowPictures()
{
    const float alpha = m_Greyed != 0 ? GREYED_ICON_ALPHA : 1.0f;
    if (const CGameItemType* item = PeekItemType()) {
        const char* icon = item->GetIconFile(nullptr);
        const std::string iconFile = DesignRowItemPicture(icon != nullptr ? icon : "");
        // An item without an icon gets no backing either, so both layers are empty.
        const std::string backingFile = iconFile.empty() ? std::string()
                                                         : DesignRowItemPicture(item->GetIconBackgroundFile(nullptr));
        const float red = DesignRowTint(item->GetTintR(nullptr));
        const float green = DesignRowTint(item->GetTintG(nullptr));
        const float blue = DesignRowTint(item->GetTintB(nullptr));
        for (uint32_t picture : DESIGN_ROW_PICTURES) {
            if (GetControl(picture) == nullptr) {
                continue;
            }
            // The backing stays opaque: a greyed item reads as a faded icon
            // on its usual ground.
            SetMultilayerPictureFrame(picture, 0, backingFile.c_str(), red, green, blue, 1.0f, nullptr);
            SetMultilayerPictureFrame(picture, 1, iconFile.c_str(), 1.0f, 1.0f, 1.0f, alpha, nullptr);
        }
        return;
    }
    const char* file = nullptr;
    if (m_Perk) {
        file = m_Perk->GetIcon().c_str();
    } else if (m_Rule) {
        file = m_Rule->IsWeaponUpgrade() ? WEAPON_RULE_ICON : ARMOUR_RULE_ICON;
    }
    if (file == nullptr) {
        return;
    }
    for (uint32_t picture : DESIGN_ROW_PICTURES) {
        if (GetControl(picture) != nullptr) {
            // Perks and rules have no backing, so greying fades the whole picture here.
            SetMultilayerPictureFrame(picture, 0, file, 1.0f, 1.0f, 1.0f, alpha, nullptr);
        }
    }
}

// A generic card left from an earlier subject is detached first. The new card takes over the
// stored error text, so a reason set earlier is kept. For a null type, or if the allocation fails,
// both tooltips are set to null.
void CUnitDesignEntryWnd::AttachItemCard(const CGameItemType* itemType, const CCoreRefCount* gameObject,
                                         int32_t placement)
{
    DetachGenericCard();
    SmartPtr<CItemTypeInfoCard> card;
    if (itemType != nullptr) {
        card = SmartPtr<CItemTypeInfoCard>(new (std::nothrow) CItemTypeInfoCard(itemType, gameObject));
    }
    if (card) {
        card->SetPlacement(placement);
        card->SetExtraText(m_ErrorText.c_str());
    }
    SetControlToolTip(CONTROL_IMAGE, card.Get());
    SetControlToolTip(CONTROL_BACK, card.Get());
}

void CUnitDesignEntryWnd::AttachGenericCard()
{
    DetachGenericCard();
    // The row keeps its own reference besides those handed to the controls, because
    // DetachGenericCard needs the card later to cut its link to the row.
    m_GenericCard = SmartPtr<CGenericInfoCard>(new (std::nothrow) CGenericInfoCard(this, 0, 1));
    SetControlToolTip(CONTROL_IMAGE, m_GenericCard.Get());
    SetControlToolTip(CONTROL_BACK, m_GenericCard.Get());
}

void CUnitDesignEntryWnd::DetachGenericCard()
{
    // The link back to the row is cut before the reference is dropped, since another holder may
    // keep the card alive. Item rows have no generic card, so nothing happens for them.
    if (m_GenericCard) {
        m_GenericCard->DetachSubject();
        m_GenericCard = nullptr;
    }
}

// Expects a perk, which SetupGenericInfoCard has checked. Title, spacer and training turns share
// one line; a divider and the description follow only if there is a description. Each piece that
// cannot be acquired is left out.
void CUnitDesignEntryWnd::FillPerkCard(CInfoCardWnd* window, CCustomListGrid* listGrid) const
{
    const CAbilityBonusOption& perk = *m_Perk.Get();
    if (auto* line = dynamic_cast<CInfoCardListGridEntryWnd*>(window->AcquireEntryWnd(ListGrid))) {
        if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
            title->SetFittedText(perk.GetDisplayName().c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
            line->AddCell(title, 0, false, true);
        }
        if (CInfoCardEntryWnd* spacer = window->AcquireEntryWnd(Spacer)) {
            // The height is at least 1, even if the line has none yet.
            spacer->SetSize(PERK_CARD_SPACER_WIDTH, uint16_t(std::max<int32_t>(1, line->GetHeight())));
            line->AddCell(spacer, 0, false, false);
        }
        if (CInfoCardEntryWnd* turns = window->AcquireEntryWnd(SingleLine)) {
            turns->SetTextFormatFlags(DESIGN_ROW_ALIGN_RIGHT);
            turns->SetText(FormatPerkTrainingTurns(perk).c_str());
            // The width is fitted after the text is set, because it depends on that text.
            turns->FitWidthToContent();
            line->AddCell(turns, 0, false, false);
        }
        listGrid->AddEntry(line, 0, false);
    }
    if (perk.GetDescription().empty()) {
        return;
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        listGrid->AddEntry(divider, 0, false);
    }
    if (CInfoCardEntryWnd* text = window->AcquireEntryWnd(Text)) {
        text->SetText(perk.GetDescription().c_str());
        listGrid->AddEntry(text, 0, false);
    }
}

void CUnitDesignEntryWnd::FillRuleCard(CInfoCardWnd* window, CCustomListGrid* listGrid) const
{
    // Only the design page has a preview unit to ask what the rule gives.
    MWin* owner = m_RowOwner.Get();
    CUnitDesignWnd* page = GetUnitDesignWnd();
    // Returning here leaves the card without title and description, but SetupGenericInfoCard still
    // adds an error text.
    if (owner == nullptr || owner != page) {
        return;
    }
    SmartPtr<CGameItemType> item;
    // The best item may be null; the title then uses the text for no item instead of one with the
    // item's name in it.
    item.Attach(page->GetUpgradeBestItem(m_Rule.Get()));
    if (auto* title = dynamic_cast<CInfoCardTitleEntryWnd*>(window->AcquireEntryWnd(Title))) {
        const std::string text =
            item ? FormatScreenTextOrBare("CUnitDesignEntryWnd: UpgradeDefTitle",
                                          DesignRowTableText(CUnitDesignWnd::STRING_TABLE, "UpgradeDefTitle"),
                                          {SFormatArg::Text(item->GetDisplayName().c_str())})
                 : FormatScreenTextOrBare("CUnitDesignEntryWnd: UpgradeDefTitle_None",
                                          DesignRowTableText(CUnitDesignWnd::STRING_TABLE, "UpgradeDefTitle_None"), {});
        title->SetFittedText(text.c_str(), -1, INFO_CARD_DEFAULT_COLOUR);
        listGrid->AddEntry(title, 0, false);
    }
    if (CInfoCardEntryWnd* divider = window->AcquireEntryWnd(DividerLine)) {
        listGrid->AddEntry(divider, 0, false);
    }
    if (CInfoCardEntryWnd* text = window->AcquireEntryWnd(Text)) {
        std::string description;
        GetUpgradeDescription(m_Rule.Get(), description);
        text->SetText(description.c_str());
        listGrid->AddEntry(text, 0, false);
    }
}
