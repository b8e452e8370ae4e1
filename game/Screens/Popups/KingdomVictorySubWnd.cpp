#include "game/Screens/Popups/KingdomVictorySubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
constexpr const char* VICTORY_CONTROL_NAMES[CKingdomVictorySubWnd::CONTROL_COUNT] = {
    "Kingdom_Victory_Container",
    "Kingdom_Victory_Title_Tint",
    "Kingdom_Victory_Sovereign_Picture",
    "Kingdom_Victory_Name_Title",
    "Kingdom_Victory_Conquest_Status2",
    "Kingdom_Victory_Conquest_Status_Title2",
    "Kingdom_Victory_Sovereign_Name_Title",
    "Kingdom_Victory_Level_Title",
    "Kingdom_Victory_Details_List",
    "Kingdom_Victory_Sovereign_Title3",
    "Kingdom_Victory_Sovereign_Picture2",
    "Kingdom_Victory_Conquest_List3",
    "Kingdom_Victory_Conquest_Title",
    "Kingdom_Victory_Conquest_Text",
    "Kingdom_Victory_Conquest_Status_Title",
    "Kingdom_Victory_Conquest_Status",
    "Kingdom_Victory_Conquest_Title2",
    "Kingdom_Victory_Conquest_List",
    "Kingdom_Victory_Diplomatic_Title",
    "Kingdom_Victory_Diplomatic_Text",
    "Kingdom_Victory_Diplomatic_Status_Title",
    "Kingdom_Victory_Diplomatic_Status",
    "Kingdom_Victory_Conquest_Title3",
    "Kingdom_Victory_Diplomatic_List",
    "Kingdom_Victory_Quest_Title",
    "Kingdom_Victory_Quest_Text",
    "Kingdom_Victory_Quest_Status_Title_1",
    "Kingdom_Victory_Quest_Status_1",
    "Kingdom_Victory_Quest_Status_Title_2",
    "Kingdom_Victory_Quest_Status_2",
    "Kingdom_Victory_Quest_Status_Title_3",
    "Kingdom_Victory_Quest_Status_3",
    "Kingdom_Victory_Quest_Status_Title_4",
    "Kingdom_Victory_Quest_Status_4",
    "Kingdom_Victory_Spell_Title",
    "Kingdom_Victory_Spell_Text",
    "Kingdom_Victory_Spell_Status_Title_3",
    "Kingdom_Victory_Spell_Status_3",
    "Kingdom_Victory_Spell_Status_Title_1",
    "Kingdom_Victory_Spell_Status_1",
    "Kingdom_Victory_Tower_1",
    "Kingdom_Victory_Tower_2",
    "Kingdom_Victory_Tower_3",
    "Kingdom_Victory_Tower_4",
    "Kingdom_Victory_Spell_Status_Title_2",
    "Kingdom_Victory_Spell_Status_2",
    "Kingdom_Victory_Types_Tint",
};

// The controls a least page fills; the others may be missing from a
// layout without a word (the page leaves them alone).
constexpr uint32_t FILLED_CONTROLS[] = {
    CKingdomVictorySubWnd::CONTROL_SOVEREIGN_PICTURE, CKingdomVictorySubWnd::CONTROL_SOVEREIGN_NAME,
    CKingdomVictorySubWnd::CONTROL_DETAILS_LIST,      CKingdomVictorySubWnd::CONTROL_FACTION_NAME,
    CKingdomVictorySubWnd::CONTROL_CONQUEST_TITLE,    CKingdomVictorySubWnd::CONTROL_DIPLOMATIC_TITLE,
    CKingdomVictorySubWnd::CONTROL_QUEST_TITLE,       CKingdomVictorySubWnd::CONTROL_SPELL_TITLE,
};

// The four kinds of victory: title control and key, text control and key.
struct SVictoryKind
{
    uint32_t titleControl;
    const char* titleKey;
    uint32_t textControl;
    const char* textKey;
};
constexpr SVictoryKind VICTORY_KINDS[] = {
    {CKingdomVictorySubWnd::CONTROL_CONQUEST_TITLE, "ConquestTitle", CKingdomVictorySubWnd::CONTROL_CONQUEST_TEXT,
     "ConquestText"},
    {CKingdomVictorySubWnd::CONTROL_DIPLOMATIC_TITLE, "DiplomaticTitle",
     CKingdomVictorySubWnd::CONTROL_DIPLOMATIC_TEXT, "DiplomaticText"},
    {CKingdomVictorySubWnd::CONTROL_QUEST_TITLE, "QuestTitle", CKingdomVictorySubWnd::CONTROL_QUEST_TEXT,
     "QuestText"},
    {CKingdomVictorySubWnd::CONTROL_SPELL_TITLE, "SpellTitle", CKingdomVictorySubWnd::CONTROL_SPELL_TEXT,
     "SpellText"},
};

#define VICTORY_ROW_LAYOUTS {CKingdomVictorySubWnd::DETAILS_ENTRY_LAYOUT}

std::string VictoryResourceIcon(const char* typeName)
{
    SmartPtr<CResourceType> type;
    type.Attach(FindResourceType(typeName));
    return type ? type->GetIcon() : std::string();
}
} // namespace

CKingdomVictorySubWnd::CKingdomVictorySubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
}

CKingdomVictorySubWnd::~CKingdomVictorySubWnd() = default;

void CKingdomVictorySubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    BuildControlMap();
    classEditFieldWin::Initialize();
}

void CKingdomVictorySubWnd::BuildControlMap()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(VICTORY_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    for (uint32_t index : FILLED_CONTROLS) {
        WarnMissingControls("CKingdomVictorySubWnd", &VICTORY_CONTROL_NAMES[index], 1);
    }
    m_DetailsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DETAILS_LIST));
    if (MWin* picture = GetControl(CONTROL_SOVEREIGN_PICTURE)) {
        picture->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_SOVEREIGN_PICTURE, 1);
    }
    for (const SVictoryKind& kind : VICTORY_KINDS) {
        if (GetControl(kind.titleControl) != nullptr) {
            SetStaticText(kind.titleControl, GetString(kind.titleKey, 0, 0));
        }
        if (GetControl(kind.textControl) != nullptr) {
            SetFormattedText(kind.textControl, GetString(kind.textKey, 0, 0));
        }
    }
    if (GetControl(CONTROL_NAME_TITLE) != nullptr) {
        SetStaticText(CONTROL_NAME_TITLE, GetString("Timeline", 0, 0));
    }
}

void CKingdomVictorySubWnd::Show()
{
    classEditFieldWin::Show();
    Initialize();
    FillDetails();
}

void CKingdomVictorySubWnd::Refresh()
{
    if (IsInitialized() && !IsHidden(true)) {
        FillDetails();
    }
}

void CKingdomVictorySubWnd::LoadResources()
{
    QueueExtraLayouts(m_ExtraLayoutsQueued, VICTORY_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CKingdomVictorySubWnd::PollResources()
{
    if (!AreExtraLayoutsReady(VICTORY_ROW_LAYOUTS)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

intptr_t CKingdomVictorySubWnd::HandleMessage(MWin* /*window*/, uint32_t /*message*/, uintptr_t /*param*/,
                                              uintptr_t /*data*/)
{
    return 0;
}

void CKingdomVictorySubWnd::FillDetails()
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    const uint32_t colour = player->GetDisplayColor(0);
    for (uint32_t tint : {uint32_t(CONTROL_TITLE_TINT), uint32_t(CONTROL_TYPES_TINT)}) {
        if (GetControl(tint) != nullptr) {
            SetControlTintColor(tint, colour, true);
        }
    }
    if (GetControl(CONTROL_FACTION_NAME) != nullptr) {
        SetStaticText(CONTROL_FACTION_NAME, player->GetFactionShortName().c_str());
    }
    const char* logo = player->GetLogoName();
    if (GetControl(CONTROL_FACTION_CREST) != nullptr && logo != nullptr && logo[0] != '\0') {
        SetPictureFrame(CONTROL_FACTION_CREST, logo, true);
    }
    const char* sovereignName = player->GetSovereignName();
    if (GetControl(CONTROL_SOVEREIGN_NAME) != nullptr) {
        SetStaticText(CONTROL_SOVEREIGN_NAME, sovereignName != nullptr ? sovereignName : "");
    }
    // The player hands out a reference of its own: held for the portrait only.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    if (sovereign.Get() != nullptr && GetControl(CONTROL_SOVEREIGN_PICTURE)) {
        std::string portrait;
        sovereign->GetPortraitImage(portrait);
        SetMultilayerPictureFrame(CONTROL_SOVEREIGN_PICTURE, 0, portrait.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    if (m_DetailsList == nullptr) {
        return;
    }
    m_DetailsList->RemoveAllEntries();
    auto add = [this](const std::string& icon, const char* key, const std::string& value) {
        if (auto* row = new (std::nothrow) CKingdomVictoryDetailsEntryWnd(m_DetailsList, icon.c_str(),
                                                                          GetString(key, 0, 0), value.c_str())) {
            m_DetailsList->AddEntry(row, 0, false);
        }
    };
    add(std::string(), "Sovereign", sovereignName != nullptr ? sovereignName : "");
    add(VictoryResourceIcon("Population"), "Population", std::to_string(long(player->GetTotalPopulation())));
    add("Structure_Icon.png", "Cities", std::to_string(long(player->GetNumCities())));
    add("Partical_Icon.png", "PowerRating", std::to_string(long(player->GetPowerRating())));
    m_DetailsList->LayoutRows();
}
