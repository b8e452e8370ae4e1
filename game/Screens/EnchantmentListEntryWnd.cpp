/*
 * Builds one row of the enchantment list and answers for it when the list sorts or totals its
 * rows. The constructor loads the layout, attaches the tooltips and calls Fill, which writes the
 * spell's name and picture, then gets the target from ComputeTarget and the upkeep from Refresh.
 * Target and upkeep are kept after the first read, so the getters used by the three compare
 * functions work even where a control is absent. A click on the dispel button goes through
 * HandleMessage to AskDispel, which queues a question and leaves the enchantment itself untouched.
 */
#include "game/Screens/EnchantmentListEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PopupQueue.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/CancelEnchanmentMsgData_EnchantmentList.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"

#include <cstdio>
#include <new>
#include <strings.h>

namespace
{
// Indexed by EControl, so the order here must follow that enum. A name dropped from the list would
// still compile and leave a null pointer at the end of the array.
constexpr const char* ENCHANTMENT_ENTRY_CONTROL_NAMES[CEnchantmentListEntryWnd::CONTROL_COUNT] = {
    "Enchantments_Entry_back",    "Enchantments_Entry_Madallion", "Enchantments_Entry_Title_1",
    "Enchantments_Entry_Madallion2", "Enchantments_Entry_Title_3", "Enchantments_Entry_Button_1",
    "Enchantments_Entry_Title_4",
};
constexpr const char* ENCHANTMENT_LIST_TEXTS = "EnchantmentListWnd";
constexpr int32_t ENCHANTMENT_DISPEL_BOX_KIND = 61;

// Turns a missing table entry into an empty string, so callers can hand the result on without a
// null check.
const char* EnchantmentListText(const char* name)
{
    const char* text = classEditFieldWin::GetTableString(ENCHANTMENT_LIST_TEXTS, name, 0, 0);
    return text != nullptr ? text : "";
}

std::string EnchantmentSpellPicture(const CSpellDef& spell)
{
    // The spell's icon stands in for a definition without its own image.
    return !spell.GetImage().empty() ? spell.GetImage() : spell.GetIconFG();
}

// Accepts two kinds of control. A medallion box gets the resolved picture, or null when nothing
// resolves, which takes the place of the earlier image. Another kind of window gets a picture
// frame only when the picture resolves, and otherwise stays as it was. An absent control is
// skipped.
void ShowEnchantmentMedallionImage(classEditFieldWin& row, uint32_t control, const std::string& picture)
{
    auto* medallion = dynamic_cast<CMedallionBox*>(row.GetControl(control));
    const std::string resolved = ResolveScreenPicture("CEnchantmentListEntryWnd", picture);
    if (medallion != nullptr) {
        medallion->SetImage(resolved.empty() ? nullptr : resolved.c_str());
    } else if (row.GetControl(control) != nullptr && !resolved.empty()) {
        row.SetPictureFrame(control, resolved.c_str(), true);
    }
}

// A null object is passed on to the medallion as it is, which happens for a city without a hub.
// Controls that are not medallion boxes are left alone.
void ShowEnchantmentMedallionObject(classEditFieldWin& row, uint32_t control, CBasicGameObject* object)
{
    if (auto* medallion = dynamic_cast<CMedallionBox*>(row.GetControl(control))) {
        medallion->SetUnit(object);
    }
}

CEnchantmentListEntryWnd* AsEnchantmentListRow(CCustomListBoxEntry* row)
{
    return dynamic_cast<CEnchantmentListEntryWnd*>(row);
}
} // namespace

// A failed layout load does not stop the row: the later steps check for their control first, and
// the name, target and upkeep are still gathered for sorting and totals. A null enchantment is
// accepted too and gives a row with an empty name and no upkeep.
CEnchantmentListEntryWnd::CEnchantmentListEntryWnd(CCustomListBox* list, CActiveEnchantment* enchantment,
                                                   int32_t ownerPlayerIndex)
    : CCustomListBoxEntry(list), m_Enchantment(enchantment), m_OwnerPlayerIndex(ownerPlayerIndex)
{
    SetName("EnchantmentListEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(ENCHANTMENT_ENTRY_CONTROL_NAMES[index], index);
    }
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        WarnMissingControls("CEnchantmentListEntryWnd", ENCHANTMENT_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
        // The row takes its size from the background control, so the list can stack rows by the
        // size the layout gives them. Without that control the size is left unchanged.
        if (const MWin* back = GetControl(CONTROL_BACK)) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        }
        RouteButtonMessagesToSelf();
        // The medallions are initialized before Fill, at the end of the constructor, gives them
        // their pictures.
        for (uint32_t control : {CONTROL_SPELL_PICTURE, CONTROL_TARGET_PICTURE}) {
            if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(control))) {
                medallion->Initialize();
            }
        }
    }
    const CSpellDef* spell = enchantment != nullptr ? enchantment->GetSpell() : nullptr;
    if (spell != nullptr) {
        // One card serves both the picture and the name. If the allocation fails the card is null
        // and the row simply has no spell tooltip.
        SmartPtr<CSpellDefInfoCard> card(new (std::nothrow)
                                             CSpellDefInfoCard(spell->GetInternalName(), nullptr, nullptr));
        for (uint32_t control : {CONTROL_SPELL_PICTURE, CONTROL_NAME}) {
            if (card && GetControl(control) != nullptr) {
                SetControlToolTip(control, card.Get());
            }
        }
    }
    if (GetControl(CONTROL_DISPEL) != nullptr) {
        SetControlToolTipText(CONTROL_DISPEL, EnchantmentListText("DispelDetails"), TOOLTIP_WINDOW_BASIC);
    }
    Fill();
}

CEnchantmentListEntryWnd::~CEnchantmentListEntryWnd() = default;

// Without a spell this returns early and leaves the target and the upkeep unread; the getters then
// read them on first use.
void CEnchantmentListEntryWnd::Fill()
{
    const CSpellDef* spell = m_Enchantment ? m_Enchantment->GetSpell() : nullptr;
    if (spell == nullptr) {
        return;
    }
    ShowEnchantmentMedallionImage(*this, CONTROL_SPELL_PICTURE, EnchantmentSpellPicture(*spell));
    // Stored before the control is checked, because the name order compares m_Name and not the
    // text on screen.
    m_Name = spell->GetDisplayName();
    if (GetControl(CONTROL_NAME) != nullptr) {
        SetStaticText(CONTROL_NAME, m_Name.c_str());
    }
    ComputeTarget();
    if (GetControl(CONTROL_TARGET) != nullptr) {
        SetStaticText(CONTROL_TARGET, m_TargetText.c_str());
    }
    if (GetControl(CONTROL_DISPEL) != nullptr) {
        SetButtonText(CONTROL_DISPEL, EnchantmentListText("DispelColumn"));
    }
    // Called from the constructor by way of Fill, so this class's Refresh runs here even if a
    // derived class overrides it.
    Refresh();
}

// Runs once per row: m_TargetKind also serves as the "done" mark, and later changes to the target
// are not picked up by this row. Only the first target counts, and a unit is preferred to a city,
// a city to a tile.
void CEnchantmentListEntryWnd::ComputeTarget()
{
    if (m_TargetKind != TARGET_UNKNOWN) {
        return;
    }
    // Set before the early return below, so that an enchantment without targets also counts as
    // worked out and is not examined again on each call.
    m_TargetKind = TARGET_OTHER;
    m_TargetText.clear();
    if (!m_Enchantment || m_Enchantment->GetTargetCount() == 0) {
        return;
    }
    const SEnchantmentTarget& target = m_Enchantment->GetTarget(0);
    if (target.unit != nullptr) {
        m_TargetKind = TARGET_UNIT;
        const char* name = target.unit->GetDisplayName();
        m_TargetText = name != nullptr ? name : "";
        ShowEnchantmentMedallionObject(*this, CONTROL_TARGET_PICTURE, target.unit);
        return;
    }
    if (target.city != nullptr) {
        m_TargetKind = TARGET_CITY;
        const char* name = target.city->GetName();
        m_TargetText = name != nullptr ? name : "";
        // The hub is held only until its picture is set; the row keeps no pointer to it.
        SmartPtr<CImprovement> hub;
        hub.Attach(target.city->GetCityHub());
        ShowEnchantmentMedallionObject(*this, CONTROL_TARGET_PICTURE, hub.Get());
        return;
    }
    // A tile needs both coordinates; -1 in either one leaves the text empty and the kind at
    // TARGET_OTHER. Tile 12, 7 gives "12, 7".
    if (target.tileX != -1 && target.tileY != -1) {
        // Large enough for two 64-bit numbers: 20 characters each, 2 for the separator and 1 for
        // the terminator make 43.
        char tile[48];
        std::snprintf(tile, sizeof(tile), "%ld, %ld", long(target.tileX), long(target.tileY));
        m_TargetText = tile;
        ShowEnchantmentMedallionImage(*this, CONTROL_TARGET_PICTURE, TILE_PICTURE);
        for (uint32_t control : {CONTROL_TARGET_PICTURE, CONTROL_TARGET}) {
            if (GetControl(control) != nullptr) {
                SetControlToolTipText(control, "", TOOLTIP_WINDOW_BASIC);
            }
        }
    }
}

void CEnchantmentListEntryWnd::Refresh()
{
    // The enchantment's own mark that its upkeep changed is saved state:
    // the row reads the upkeep afresh while it is set and leaves the mark to
    // the model.
    if (m_Enchantment && (m_ManaUpkeep < 0.0f || m_Enchantment->GetFurtherFlag() != 0)) {
        m_ManaUpkeep = m_Enchantment->GetMaintenanceCost("Mana");
    }
    if (GetControl(CONTROL_MANA) != nullptr) {
        std::string text;
        // An upkeep that is still unread or came back negative is shown as zero, while the member
        // keeps its negative value so that the next call reads it again.
        FormatNumber(text, m_ManaUpkeep < 0.0f ? 0.0f : m_ManaUpkeep, 1, false);
        SetStaticText(CONTROL_MANA, text.c_str());
    }
}

// The low 16 bits of the message hold the control number, the rest the code.
intptr_t CEnchantmentListEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == MWIN_BUTTON_CLICKED) {
        if ((message & 0xFFFFu) == CONTROL_DISPEL) {
            AskDispel();
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CEnchantmentListEntryWnd::AskDispel()
{
    COrvanePopupManager* manager = GetOrvanePopupManager();
    if (!m_Enchantment || manager == nullptr) {
        return;
    }
    // The box receives the enchantment and the list but no pointer to this row, so it does not
    // rely on the row still existing when the player answers.
    SmartPtr<CCancelEnchanmentMsgData_EnchantmentList> box(new (std::nothrow) CCancelEnchanmentMsgData_EnchantmentList(
        m_OwnerPlayerIndex, m_Enchantment.Get(), GetOwnerList()));
    if (!box) {
        return;
    }
    CPopupRequest request(ENCHANTMENT_DISPEL_BOX_KIND);
    request.SetMessageData(box.Get());
    // The question opens over the kingdom window, which stays.
    request.m_MayOpenOver = 1;
    manager->QueuePopupNext(request);
}

int32_t CEnchantmentListEntryWnd::GetTargetKind()
{
    ComputeTarget();
    return m_TargetKind;
}

const std::string& CEnchantmentListEntryWnd::GetTargetText()
{
    ComputeTarget();
    return m_TargetText;
}

// Reads through Refresh on first use, which also writes the mana control. After that the stored
// value is returned without looking at the enchantment's change mark; only Refresh does that. The
// result is not below zero, so totals can add it directly.
float CEnchantmentListEntryWnd::GetManaUpkeep()
{
    if (m_ManaUpkeep < 0.0f) {
        Refresh();
    }
    return m_ManaUpkeep < 0.0f ? 0.0f : m_ManaUpkeep;
}

int CompareEnchantmentRowsByName(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    CEnchantmentListEntryWnd* first = AsEnchantmentListRow(a);
    CEnchantmentListEntryWnd* second = AsEnchantmentListRow(b);
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    return strcasecmp(first->GetEnchantmentName().c_str(), second->GetEnchantmentName().c_str());
}

// Text decides only within one kind, so a unit "Zora" comes before a city "Abel". Tiles compare as
// text as well: "10, 5" comes before "9, 5" because '1' sorts before '9'.
int CompareEnchantmentRowsByTarget(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    CEnchantmentListEntryWnd* first = AsEnchantmentListRow(a);
    CEnchantmentListEntryWnd* second = AsEnchantmentListRow(b);
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    // GetTargetKind works the target out first, so the kinds compared here are 0, 1 or 2 and not
    // the -1 of an unread row.
    const uint32_t kindA = uint32_t(first->GetTargetKind());
    const uint32_t kindB = uint32_t(second->GetTargetKind());
    if (kindA != kindB) {
        return kindA < kindB ? -1 : 1;
    }
    return strcasecmp(first->GetTargetText().c_str(), second->GetTargetText().c_str());
}

int CompareEnchantmentRowsByMana(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    CEnchantmentListEntryWnd* first = AsEnchantmentListRow(a);
    CEnchantmentListEntryWnd* second = AsEnchantmentListRow(b);
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    const float manaA = first->GetManaUpkeep();
    const float manaB = second->GetManaUpkeep();
    // Compared both ways instead of subtracted, since a difference converted to int would lose
    // fractions: 1.5 against 1.2 gives 1 here, where 0.3 would become 0 and count as equal.
    return manaA < manaB ? -1 : (manaB < manaA ? 1 : 0);
}
