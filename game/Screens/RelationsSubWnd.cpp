/*
 * Fills and drives the page that lists the factions the local player can deal with and shows one
 * of them in detail. Refresh rebuilds the faction list; a row-selected message then reaches
 * HandleMessage, which calls ShowFactionDetails to rebuild the details and relations lists. The
 * Speak button and a double click both end in SpeakWith, which opens diplomacy and hides the
 * kingdom window. SetupControls has to run first, because it fetches the three list pointers that
 * the fill methods work on. Faction rows hold a player index, so the player is looked up in the
 * world again for each action.
 */
#include "game/Screens/RelationsSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/AI/AIOpponent.h"
#include "game/AI/AIRelationWeight.h"
#include "game/AI/AITraitType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Player/Treaty.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/LoreBook/HelpStatEntryWnd.h"
#include "game/Screens/RelationsSubWndEntries.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/DiplomacyOpeners.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{
// Indexed by EControl: SetupControls files entry i under index i, so the order here must follow
// the enum. The strings name controls in the layout, so their spelling, odd or not, has to agree
// with it.
constexpr const char* RELATIONS_CONTROL_NAMES[CRelationsSubWnd::CONTROL_COUNT] = {
    "Relations_Screen_Title",        "Relations_Speak_Button",        "Relations_Done_Button",
    "Relations_Faction_Name_Title",  "Relations_Foreign_Policy_List2", "Relations_Info_Card_Tint_Back",
    "Relations_Sovereign_Portriat",  "Relations_List_Back_1",          "Relations_Foreign_Policy_List",
    "Relations_Relations_List",
};

// The row layouts, in the order they are queued.
#define RELATIONS_ROW_LAYOUTS                                                                                  \
    {                                                                                                          \
        CRelationsSubWndEntry::LAYOUT_FILE, CRelationsSubStatEntry::LAYOUT_FILE,                                \
            CRelationsSubStatEntry::NO_ICON_LAYOUT_FILE, CRelationsLongSubHeaderEntry::LAYOUT_FILE,             \
            CRelationsShortSubHeaderEntry::LAYOUT_FILE, CHelpStatEntryWnd::LAYOUT_FILE                          \
    }

constexpr const char* EXPERIENCE_ICON = "Icon_Experience.png";
constexpr const char* STRUCTURE_ICON = "Structure_Icon.png";
constexpr const char* POWER_ICON = "Partical_Icon.png";
constexpr const char* NO_TREATY_ICON = "Event_MeetFaction.png";

// Returns an empty string when no type has that name. A stat row accepts an empty icon: it keeps
// its picture control and sets no image. Attach takes over the reference the lookup returns, and
// the smart pointer gives it back on return.
std::string RelationsResourceIcon(const char* typeName)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(typeName));
    return type ? type->GetIcon() : std::string();
}

// Turns a missing text into an empty one, so that callers can hand the result straight to
// std::string or a formatter. Building a std::string from a null pointer is undefined, and
// FillRelationsList builds one from this result for the stance.
const char* RelationsTableText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

// The players the faction list offers: in the game, not the local one,
// alive, a major faction (no minor or champion faction) that has met the
// local player and is not at permanent war with it.
bool IsListedFaction(const CPlayer* player, int32_t localIndex, int32_t& level)
{
    // level is written only after these tests have passed, so a caller gives it a starting value
    // and relies on it only when the result is true.
    if (!IsLivingPlayer(player) || player->GetPlayerIndex() == localIndex) {
        return false;
    }
    if (player->IsMinorFaction() != 0 || player->IsChampNPCFaction() != 0 || player->IsMajorFaction() == 0) {
        return false;
    }
    level = int32_t(player->GetRelationLevelWith(localIndex));
    return level != 0 && level != 1;
}

// Makes a row, adds it to the list and returns it for further set-up. The list owns the row, so
// the pointer is borrowed and ends with the next RemoveAllEntries. Null means no list or no
// memory, and callers that go on to use the row test for it. Text travels as plain pointers, so a
// string behind c_str() must live until the call ends; a temporary in the calling expression does.
template <typename TRow, typename... TArgs>
TRow* AddRelationsRow(CCustomListBox* list, TArgs... args)
{
    if (list == nullptr) {
        return nullptr;
    }
    auto* row = new (std::nothrow) TRow(list, args...);
    if (row != nullptr) {
        list->AddEntry(row, 0, false);
    }
    return row;
}

// A trait's icon, name and description; nothing for anything else.
void AddRelationsTraitRow(CCustomListBox* list, CDataDefObject* def)
{
    // dynamic_cast yields null for a null def as well as for another type, so callers can pass a
    // trait pointer without testing it.
    const auto* trait = dynamic_cast<const CAITraitType*>(def);
    if (trait == nullptr) {
        return;
    }
    AddRelationsRow<CHelpStatEntryWnd>(list, trait->GetIcon().c_str(), trait->GetDisplayName().c_str(),
                              static_cast<const char*>(nullptr), trait->GetDescription().c_str());
}
} // namespace

CRelationsSubWnd::CRelationsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CRelationsSubWnd::~CRelationsSubWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // Only this object's own entry is cleared: if the shared pointer already names another page,
    // that one stays in place.
    if (GetRelationsSubWnd() == this) {
        SetRelationsSubWnd(nullptr);
    }
}

void CRelationsSubWnd::Initialize()
{
    // A repeated call returns here, which keeps SetupControls from creating the controls twice.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CRelationsSubWnd::SetupControls()
{
    // The names are filed before CreateControlsFromLayout runs, so that each created control can
    // be tied to its index. The GetControl calls further down depend on that order.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RELATIONS_CONTROL_NAMES[index], index);
    }
    // A layout that is already attached is kept; only a page without one loads it through the
    // cache.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, RELATIONS_CONTROL_NAMES, CONTROL_COUNT);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    }
    if (GetControl(CONTROL_SPEAK) != nullptr) {
        SetButtonText(CONTROL_SPEAK, GetString("SpeakButton", 0, 0));
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, RelationsTableText("General", "Done"));
    }
    if (MWin* portrait = GetControl(CONTROL_PORTRAIT)) {
        portrait->Initialize();
        // One layer is enough: FillDetailsList draws the sovereign's portrait into layer 0, and
        // clears the layers when there is no sovereign.
        SetMultilayerPictureFrameNumLayers(CONTROL_PORTRAIT, 1);
        SetControlMouseTransparent(CONTROL_PORTRAIT, true, false);
    }
    // The cast gives null both for a missing control and for one that is not a list box, which is
    // why the fill methods test their list before using it.
    auto list = [this](uint32_t index) { return dynamic_cast<CCustomListBox*>(GetControl(index)); };
    m_FactionList = list(CONTROL_FACTION_LIST);
    m_DetailsList = list(CONTROL_DETAILS_LIST);
    m_RelationsList = list(CONTROL_RELATIONS_LIST);
    // The rows tell their list's parent; frames between a list and the page
    // pass it on.
    for (CCustomListBox* box : {m_FactionList, m_DetailsList, m_RelationsList}) {
        if (box == nullptr) {
            continue;
        }
        // The walk starts at the list's parent and stops before this page, so only the frames in
        // between get the forwarding callback. For a list that sits directly on the page the body
        // does not run.
        for (MWin* up = box->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
}

void CRelationsSubWnd::LoadResources()
{
    // The same macro feeds this call and the readiness test in PollResources, so a row layout
    // added to it is both queued and waited for.
    QueueExtraLayouts(m_ExtraLayoutsQueued, RELATIONS_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CRelationsSubWnd::PollResources()
{
    // 0 means still waiting. The base class is polled only once the row layouts are ready, because
    // rows load their layouts in their constructors while the lists are being filled.
    if (!AreExtraLayoutsReady(RELATIONS_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CRelationsSubWnd::Refresh()
{
    FillFactionList();
}

void CRelationsSubWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        classEditFieldWin::OnFirstShow();
    }
}

void CRelationsSubWnd::ReleaseResources()
{
    // The rows go but the list pointers stay, so a later Refresh can fill the same lists again.
    for (CCustomListBox* box : {m_FactionList, m_DetailsList, m_RelationsList}) {
        if (box != nullptr) {
            box->RemoveAllEntries();
        }
    }
    m_ShownPlayerIndex = -1;
    SetFirstShowPending(0);
}

intptr_t CRelationsSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    // The code part of the message picks the case; for a button the low 16 bits carry the control
    // index. The three notifications dealt with here return 1 even when they lead to no action,
    // and everything else returns 0.
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        OnButton(message & 0xFFFFu);
        return 1;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        // data carries a CCustomListBoxEntry pointer, so it is turned back into exactly that type
        // first, and the dynamic_cast then checks the real row type. Casting the integer straight
        // to the derived class would skip that check.
        auto* row = dynamic_cast<CRelationsSubWndEntry*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (row != nullptr && row->GetRelationLevel() != 0) {
            SpeakWith(row);
        }
        return 1;
    }
    case CCustomListBox::MSG_ROW_SELECTED: {
        auto* row = dynamic_cast<CRelationsSubWndEntry*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (row == nullptr) {
            return 1;
        }
        CWorld* world = GetWorld();
        // The player is fetched at the moment of selection. Without a world null is passed on, and
        // ShowFactionDetails then leaves the page as it was.
        ShowFactionDetails(world != nullptr ? world->GetPlayer(row->GetPlayerIndex()) : nullptr);
        // A campaign's story decides whom the player meets: Speak stays off,
        // though a double click on the row still opens the talk.
        const bool speak = row->GetRelationLevel() != 0 && !GetGameContext().IsCampaign();
        SetControlDisabled(CONTROL_SPEAK, !speak, !speak);
        return 1;
    }
    default:
        return 0;
    }
}

void CRelationsSubWnd::FillFactionList()
{
    if (m_FactionList == nullptr) {
        return;
    }
    m_FactionList->RemoveAllEntries();
    // Speak goes off before the return for a missing local player and before the loop, so a list
    // that ends up empty cannot leave it enabled from an earlier selection.
    SetControlDisabled(CONTROL_SPEAK, true, true);
    CWorld* world = GetWorld();
    // A local player can only come from a world, so the one null test below covers both pointers
    // and the loop may use world freely.
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    const int32_t localIndex = local->GetPlayerIndex();
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* player = world->GetPlayer(index);
        int32_t level = 0;
        if (!IsListedFaction(player, localIndex, level)) {
            continue;
        }
        auto* row = new (std::nothrow) CRelationsSubWndEntry(m_FactionList);
        if (row == nullptr) {
            continue;
        }
        row->SetEntryId(index);
        // SetRelation reads its values out of the relation and stores no pointer to it, so the
        // reference can be dropped at the end of each pass.
        SmartPtr<CPlayerRelationsType> relation;
        relation.Attach(player->GetRelationWith(localIndex));
        row->SetRelation(relation.Get(), player);
        m_FactionList->AddEntry(row, 0, false);
    }
    // Layout is done once, after the last row has been added, and the selection follows so that it
    // acts on the finished list. Nothing here fills the other two lists; that is the work of the
    // row-selected case in HandleMessage.
    m_FactionList->LayoutRows();
    m_FactionList->SelectFirstEntry();
}

void CRelationsSubWnd::ShowFactionDetails(CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    m_ShownPlayerIndex = player->GetPlayerIndex();
    if (GetControl(CONTROL_FACTION_NAME) != nullptr) {
        const char* displayName = player->GetFactionDisplayName();
        SetStaticText(CONTROL_FACTION_NAME, displayName != nullptr ? displayName : "");
    }
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        const char* description = player->GetFactionDescription();
        SetFormattedText(CONTROL_DESCRIPTION, description != nullptr ? description : "");
    }
    if (GetControl(CONTROL_TINT_BACK) != nullptr) {
        SetControlTintColor(CONTROL_TINT_BACK, player->GetDisplayColor(0), true);
    }
    // Both lists are rebuilt from the player on each call, so showing the same faction again also
    // picks up values that have changed since.
    FillDetailsList(player);
    FillRelationsList(player);
}

void CRelationsSubWnd::OnButton(uint32_t controlIndex)
{
    switch (controlIndex) {
    case CONTROL_SPEAK:
        // The row is looked up at the time of the click. With no row selected the result is null
        // and the click does nothing.
        if (const CRelationsSubWndEntry* row = GetSelectedFactionRow()) {
            if (row->GetRelationLevel() != 0) {
                SpeakWith(row);
            }
        }
        break;
    case CONTROL_DONE:
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            kingdom->Hide(true);
        }
        break;
    default:
        break;
    }
}

void CRelationsSubWnd::SpeakWith(const CRelationsSubWndEntry* row)
{
    if (row == nullptr || row->GetRelationLevel() == 0) {
        return;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || world->GetPlayer(row->GetPlayerIndex()) == nullptr) {
        EchoDebugMessage("WARNING: CRelationsSubWnd: player %d is gone; nobody to speak with",
                         int(row->GetPlayerIndex()));
        return;
    }
    // The talk delay decides: the greeting, or the busy message.
    OpenDiplomacyIfContactAllowed(row->GetPlayerIndex());
    // The kingdom window is hidden whichever of the two was opened; only the early returns above
    // leave it up.
    if (CKingdomWnd* kingdom = GetKingdomWnd()) {
        kingdom->Hide(true);
    }
}

void CRelationsSubWnd::FillDetailsList(CPlayer* player)
{
    CCustomListBox* list = m_DetailsList;
    if (list == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    // The player hands out a counted reference: held here, so that showing
    // a faction does not keep its ruler alive for ever.
    SmartPtr<CUnit> held;
    held.Attach(player->GetSovereign());
    if (CUnit* sovereign = held.Get()) {
        AddRelationsRow<CRelationsShortSubHeaderEntry>(list, GetString("LeaderDetails", 0, 0));
        std::string portrait;
        sovereign->GetPortraitImage(portrait);
        if (GetControl(CONTROL_PORTRAIT) != nullptr) {
            SetMultilayerPictureFrame(CONTROL_PORTRAIT, 0, portrait.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
            SmartPtr<CUnitToolTipData> toolTip(new (std::nothrow) CUnitToolTipData(sovereign, 0));
            if (toolTip) {
                SetControlToolTip(CONTROL_PORTRAIT, toolTip.Get());
            }
        }
        const char* name = player->GetSovereignName();
        // The portrait name fetched above serves twice, for the large picture and as this row's
        // icon. The row can be null when memory runs out, so the tooltip is set only inside the
        // test.
        if (auto* row = AddRelationsRow<CHelpStatEntryWnd>(list, portrait.c_str(), name != nullptr ? name : "",
                                                  static_cast<const char*>(nullptr),
                                                  static_cast<const char*>(nullptr))) {
            row->SetUnitToolTip(sovereign);
        }
        const int32_t level = sovereign->GetLevel();
        const std::string levelText = FormatScreenText(
            "CRelationsSubWnd: EntryText_Level", "%s %ld", "%s %ld",
            {SFormatArg::Text(GetString("EntryText_Level", 0, 0)), SFormatArg::Int(level)});
        // The tip speaks of the level to come: a sovereign at level 4 fills it with 5, the
        // experience held now and the experience needed for the next level.
        const std::string levelTip = FormatScreenTextOrBare(
            "CRelationsSubWnd: LevelProgressTooltip", RelationsTableText("MainDetailsSubWnd", "LevelProgressTooltip"),
            {SFormatArg::Int(level + 1), SFormatArg::Int(sovereign->GetExperience()),
             SFormatArg::Int(sovereign->GetNextLevelExperience())});
        AddRelationsRow<CHelpStatEntryWnd>(list, EXPERIENCE_ICON, levelText.c_str(), static_cast<const char*>(nullptr),
                                  levelTip.c_str());
        if (const auto* champion = dynamic_cast<const CChampion*>(sovereign)) {
            SmartPtr<CDataDefObject> first;
            first.Attach(champion->GetFirstAITrait());
            SmartPtr<CDataDefObject> last;
            last.Attach(champion->GetLastAITrait());
            AddRelationsTraitRow(list, first.Get());
            // When the first and last trait are the same object, this test keeps it from being
            // listed twice. Two null results are equal as well and add nothing.
            if (last.Get() != first.Get()) {
                AddRelationsTraitRow(list, last.Get());
            }
        }
    } else if (GetControl(CONTROL_PORTRAIT) != nullptr) {
        // Without this branch the picture and tooltip of the faction shown before would remain,
        // since the code above replaces them only when there is a sovereign.
        ClearMultilayerPictureFrameLayers(CONTROL_PORTRAIT);
        SetControlToolTip(CONTROL_PORTRAIT, nullptr);
    }

    AddRelationsRow<CRelationsShortSubHeaderEntry>(list, GetString("Vitals", 0, 0));
    // Every vital has the same shape: icon, label from the string table, value. The strings passed
    // in are held by the calling expression until the lambda returns, so their c_str() pointers
    // stay valid while the row is built.
    auto stat = [this, list](const std::string& icon, const char* key, const std::string& value) {
        AddRelationsRow<CRelationsSubStatEntry>(list, icon.c_str(), GetString(key, 0, 0), value.c_str(),
                                       static_cast<const char*>(nullptr));
    };
    // Kept in a variable because both the tax and the income row use it.
    const std::string goldIcon = RelationsResourceIcon("Gold");
    stat(RelationsResourceIcon("Population"), "EntryText_Population", std::to_string(long(player->GetTotalPopulation())));
    stat(STRUCTURE_ICON, "EntryText_Cities", std::to_string(long(player->GetNumCities())));
    stat(goldIcon, "EntryText_TaxRate",
         // The rate's whole percent; the small bias keeps 0.29 from reading 28.
         std::to_string(long(player->GetTaxRateValue() * 100.0f + 0.0001f)) + "%");
    std::string income;
    FormatNumber(income, player->GetResourcePerTurn("Gold", 1), 1, false);
    stat(goldIcon, "EntryText_Income", income);
    stat(POWER_ICON, "EntryText_PowerRating", std::to_string(long(player->GetPowerRating())));

    AddRelationsRow<CRelationsShortSubHeaderEntry>(list, GetString("Resources", 0, 0));
    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t index = 0; index < typeCount; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        // The type's reference is given back at the end of each pass, also when continue skips the
        // row.
        if (!type || type->IsShownInGlobalDisplay() == 0) {
            continue;
        }
        // The cast to a whole number comes before the zero test, so an amount of 0.6 would get no
        // row instead of one reading 0, and 12.7 would read 12.
        const long amount = long(player->GetResourceAmountOfType(type.Get()));
        if (amount == 0) {
            continue;
        }
        AddRelationsRow<CRelationsSubStatEntry>(list, type->GetIcon().c_str(), type->GetDisplayName().c_str(),
                                       std::to_string(amount).c_str(), static_cast<const char*>(nullptr));
    }
    list->LayoutRows();
}

void CRelationsSubWnd::FillRelationsList(CPlayer* player)
{
    CCustomListBox* list = m_RelationsList;
    CWorld* world = GetWorld();
    if (list == nullptr) {
        return;
    }
    // Old rows are removed before the world is tested, so without a world the list ends up empty
    // instead of still describing the previous faction.
    list->RemoveAllEntries();
    if (world == nullptr) {
        return;
    }
    const int32_t localIndex = world->LocalPlayerIndex;

    // A computer player's reasons for its stance towards us; a human has
    // none to show.
    if (const auto* computer = dynamic_cast<const CAIOpponent*>(player)) {
        std::vector<CAIRelationWeight*> weights;
        computer->GetRelationWeightsFor(weights, localIndex);
        bool titled = false;
        for (CAIRelationWeight* weight : weights) {
            // The heading is added together with the first weight, so a computer player without
            // weights gets no empty section. The foreign policy loop below works the same way.
            if (!titled) {
                titled = true;
                AddRelationsRow<CRelationsLongSubHeaderEntry>(list, GetString("RelationsWithUs", 0, 0));
            }
            const std::string& description = weight->GetDescription();
            // A weight without a description falls back to its internal name. Either way name is a
            // copy of its own.
            const std::string name = description.empty() ? std::string(weight->GetInternalName()) : description;
            // The value is cut to a whole number before sign and colour are chosen. 3 reads "+3";
            // -2 reads "-2", with the minus coming from to_string. Zero counts as positive and
            // reads "+0" in green.
            const int32_t value = int32_t(weight->GetWeight());
            const std::string valueText = (value >= 0 ? "+" : "") + std::to_string(value);
            // Three strings after the list select the stat row constructor without an icon; the
            // calls with four select the one with an icon.
            if (auto* row = AddRelationsRow<CRelationsSubStatEntry>(list, name.c_str(), valueText.c_str(),
                                                           static_cast<const char*>(nullptr))) {
                if (value < 0) {
                    row->SetValueColor(1.0f, 0.0f, 0.0f, 1.0f);
                } else {
                    row->SetValueColor(0.0f, 1.0f, 0.0f, 1.0f);
                }
            }
            // Each weight comes with a reference that is given back here. This has to be the last
            // use in the pass, because description may refer to text inside the weight.
            weight->Release();
        }
    }

    AddRelationsRow<CRelationsLongSubHeaderEntry>(list, GetString("TreatiesHeader", 0, 0));
    std::vector<CTreaty*> treaties;
    // player needs no null test: ShowFactionDetails, the one caller, has already turned null away.
    player->GetTreaties(treaties);
    size_t shown = 0;
    for (CTreaty* treaty : treaties) {
        const CTreatyType* type = treaty->GetType();
        const CPlayer* second = world->GetPlayer(treaty->GetSecondIndex());
        // A treaty without a type gets no row and is not counted, but its reference is still
        // released below.
        if (type != nullptr) {
            const std::string title = FormatScreenText(
                "CRelationsSubWnd: treaty title", "%s (%s)", "%s (%s)",
                {SFormatArg::Text(type->GetDisplayName().c_str()),
                 SFormatArg::Text(second != nullptr ? second->GetFactionShortName().c_str() : "")});
            std::string value;
            // A duration of -1 marks a treaty without an end. Otherwise the text counts the turns
            // gone by: start turn 40, current turn 52 and a duration of 30 give "12/30" after the
            // word for turn.
            if (type->GetDuration() == -1) {
                value = GetString("InfiniteDuration", 0, 0);
            } else {
                value = FormatScreenText("CRelationsSubWnd: treaty turns", "%s %ld/%ld", "%s %ld/%ld",
                                         {SFormatArg::Text(RelationsTableText("General", "Turn")),
                                          SFormatArg::Int(world->TurnNumber - treaty->GetStartTurn()),
                                          SFormatArg::Int(type->GetDuration())});
            }
            AddRelationsRow<CRelationsSubStatEntry>(list, type->GetImage().c_str(), title.c_str(), value.c_str(),
                                           type->GetDescription().c_str());
            ++shown;
        }
        treaty->Release();
    }
    // The count of rows decides, not the size of the vector, so treaties that were all passed over
    // still lead to the no-treaty row.
    if (shown == 0) {
        AddRelationsRow<CRelationsSubStatEntry>(list, NO_TREATY_ICON, GetString("NoTreatyInfo", 0, 0),
                                       static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    }

    bool titled = false;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        // The local player is left out because that relation already stands in the faction list.
        // Minor factions are not excluded here, and nothing asks whether the local player has met
        // the other one, so this section can name players the faction list does not.
        if (!IsLivingPlayer(other) || other == player || index == localIndex ||
            index == world->WildCreaturesPlayerIndex || index == world->WildlandsPlayerIndex ||
            other->IsChampNPCFaction() != 0) {
            continue;
        }
        if (!titled) {
            titled = true;
            AddRelationsRow<CRelationsLongSubHeaderEntry>(list, GetString("ForeignPolicy", 0, 0));
        }
        SmartPtr<CPlayerRelationsType> relation;
        relation.Attach(player->GetRelationWith(index));
        // A missing relation has a text of its own. A relation whose key has no table entry gives
        // an empty stance, and the line is then just the name and the colon.
        const std::string stance = relation ? std::string(RelationsTableText("General", relation->GetRelationsTextKey().c_str()))
                                            : std::string(GetString("UnknownRelations", 0, 0));
        const std::string line = other->GetFactionShortName() + ": " + stance;
        const char* logo = other->GetLogoName();
        AddRelationsRow<CRelationsSubStatEntry>(list, logo != nullptr ? logo : "", line.c_str(),
                                       static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    }
    list->LayoutRows();
}

CRelationsSubWndEntry* CRelationsSubWnd::GetSelectedFactionRow() const
{
    // dynamic_cast passes null through, so one null test at the caller covers no list, no
    // selection and a row of another type.
    return m_FactionList != nullptr ? dynamic_cast<CRelationsSubWndEntry*>(m_FactionList->GetSelectedEntry())
                                    : nullptr;
}
