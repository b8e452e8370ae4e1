/*
 * Draws the progress toward each victory from the local player and the world, one Fill method for
 * each part of the page. Show and Refresh both end in Fill, which looks up the player once and
 * passes it down; no figures are kept between two fills. BuildControlMap must have run before
 * that, as it finds the four list boxes the Fill methods clear and refill. Numbers go through the
 * Victory helpers, which hold them to int32 or to 0..100, and reach the controls through SetText,
 * SetBar and SetControlToolTip. A missing control, technology, tower or spell leaves its part
 * empty or at a default and the rest is still filled.
 */
#include "game/Screens/Popups/KingdomVictorySubWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/Popups/KingdomVictoryDetailsEntryWnd.h"
#include "game/Screens/Popups/KingdomVictoryFactionEntryWnd.h"
#include "game/Screens/Popups/KingdomVictoryTraitEntryWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>

namespace
{
// The position in this table is the control's EControl value, so the two must change together. A
// name does not tell the use: entry 4, "Kingdom_Victory_Conquest_Status2", is the timeline bar,
// and entry 11, "Kingdom_Victory_Conquest_List3", holds the traits. One name too many fails to
// compile, but one too few compiles and leaves a null pointer at the end.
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

// The relation colours by the whole relation level, channels in 255ths.
struct SVictoryRelationColor
{
    // Bytes here; GetRelationColor divides them by 255 for callers that want 0 to 1.
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
// Indexed by the truncated level, so a level of 6.8 takes entry 6, white. Levels 1 and 2 share a
// colour, and so do 10 and 11.
constexpr SVictoryRelationColor VICTORY_RELATION_COLORS[CKingdomVictorySubWnd::RELATION_COLOR_COUNT] = {
    {139, 139, 139}, {0, 0, 255},     {0, 0, 255},    {255, 138, 0},  {255, 240, 0},   {255, 250, 120},
    {255, 255, 255}, {238, 161, 228}, {0, 255, 222},  {52, 255, 138}, {114, 254, 0},   {114, 254, 0},
};

// A relation level of exactly this counts as an alliance.
constexpr float VICTORY_ALLIED_LEVEL = 10.0f;
// Above this the quest level's key falls back to the top one.
constexpr int32_t VICTORY_TOP_QUEST_LEVEL = 5;

// The quest and spell paths measure their research by the cost of one technology together with all
// its prerequisites.
constexpr const char* VICTORY_QUEST_PATH_TECH = "Breons_Letters";
constexpr const char* VICTORY_SPELL_PATH_TECH = "Book_Of_Mastery";
// In the order of the three quest bars; FillQuestPath pairs the two arrays by index.
constexpr const char* VICTORY_MASTERY_QUESTS[] = {"Quest_Mastery1", "Quest_Mastery2", "Quest_Mastery3"};
// Entry i goes with TOWER_IMAGE_PREFIXES[i] and with the control CONTROL_TOWER_1 + i, so a change
// of order must be made in all three places.
constexpr const char* VICTORY_TOWER_TYPES[CKingdomVictorySubWnd::TOWER_COUNT] = {
    "TowerOfMagic1", "TowerOfMagic2", "TowerOfMagic3", "TowerOfMagic4"};
constexpr const char* VICTORY_SPELL = "SpellOfMaking";

// The layouts of the row classes the Fill methods create. LoadResources queues this list and
// PollResources waits for the same one, so a new kind of row needs its layout added here only.
#define VICTORY_ROW_LAYOUTS                                                                                     \
    {CKingdomVictoryDetailsEntryWnd::LAYOUT_FILE, CKingdomVictoryFactionEntryWnd::LAYOUT_FILE,                \
     CKingdomVictoryTraitEntryWnd::LAYOUT_FILE}

// Truncated toward zero and held to the int32 range (a NaN reads as 0), so
// a missing technology's "largest float" cost never overflows a bar.
int32_t VictoryTrunc(double value)
{
    // Only a NaN differs from itself. It has to be caught first, because both range tests below
    // are false for it and it would reach the cast.
    if (!(value == value)) {
        return 0;
    }
    // Converting a double outside the int32 range is undefined in C++, so both ends are cut off
    // before the cast. Both limits are exact as doubles.
    if (value >= double(INT32_MAX)) {
        return INT32_MAX;
    }
    if (value <= double(INT32_MIN)) {
        return INT32_MIN;
    }
    // Drops the fraction on either side of zero: 3.9 gives 3 and -3.9 gives -3.
    return int32_t(value);
}

// A share in whole percent held to 0..100; 0 when nothing is needed.
int32_t VictoryPercent(double done, double needed)
{
    // Written as negated comparisons so that a NaN on either side also gives 0. It keeps the
    // division below from ever seeing a zero or negative need.
    if (!(needed > 0.0) || !(done > 0.0)) {
        return 0;
    }
    // The fraction is dropped, not rounded: 1 of 3 gives 33, and 199 of 200 gives 99, so 100
    // appears only once the need is fully met. 5 of 4 would be 125 and is held to 100.
    return std::clamp(VictoryTrunc(done * 100.0 / needed), 0, 100);
}

// A technology's research figure; 0 when the manager knows no technology of
// that name (it answers the largest float then).
int32_t VictoryResearchFigure(float figure)
{
    // Without this an unknown technology would show as a bar of INT32_MAX, since VictoryTrunc
    // holds the huge cost to that. As 0 it reads as no research to do, which FillSpellPath tests
    // for.
    return figure >= CTechManager::UNKNOWN_TECH_COST ? 0 : VictoryTrunc(figure);
}

// A null format is passed on as an empty one. The fallback has to suit the same arguments as the
// localized text: "%d / %d" goes with two integers, "%s: %d%%" with a text and an integer.
std::string VictoryFormat(const char* what, const char* format, const char* fallback,
                          std::initializer_list<SFormatArg> args)
{
    return FormatCheckedText(what, format != nullptr ? format : "", fallback, args);
}
} // namespace

// In the order of VICTORY_TOWER_TYPES. SetConstructionIcon adds the stage digit and ".png", so a
// half-built first tower uses "Gfx//Screens//VictorySubWnd_TowerOfTheWitchQueen_2.png".
const char* const CKingdomVictorySubWnd::TOWER_IMAGE_PREFIXES[TOWER_COUNT] = {
    "Gfx//Screens//VictorySubWnd_TowerOfTheWitchQueen_", "Gfx//Screens//VictorySubWnd_TowerOfTheSword_",
    "Gfx//Screens//VictorySubWnd_TowerOfThePadars_", "Gfx//Screens//VictorySubWnd_ForgeOfTheOverlord_"};

// Only the name and the layout path are set here. The controls are made by Initialize, and until
// then the four list pointers stay null.
CKingdomVictorySubWnd::CKingdomVictorySubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
}

CKingdomVictorySubWnd::~CKingdomVictorySubWnd() = default;

// Does nothing on a page already initialized, which lets Show call it at every opening. The
// control map is built before the base's own initialization runs.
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
    // Ties each layout name to its EControl index before the controls are created below. From then
    // on the page addresses its controls by index alone.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(VICTORY_CONTROL_NAMES[index], index);
    }
    // A page that already has its layout keeps it; otherwise it is loaded from the cache into this
    // window.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // A control the layout lacks leaves its part of the page empty.
    WarnMissingControls("CKingdomVictorySubWnd", VICTORY_CONTROL_NAMES, CONTROL_COUNT);
    // The cast gives null both for a control the layout lacks and for one that is no list box.
    // Each Fill method therefore tests its list before use, and the pointers are looked up only
    // here.
    m_DetailsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DETAILS_LIST));
    m_TraitsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TRAITS_LIST));
    m_ConquestList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CONQUEST_LIST));
    m_DiplomaticList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DIPLOMATIC_LIST));
    // One layer is enough: Fill writes the sovereign's portrait to layer 0 and uses no other.
    if (MWin* picture = GetControl(CONTROL_SOVEREIGN_PICTURE)) {
        picture->Initialize();
        SetMultilayerPictureFrameNumLayers(CONTROL_SOVEREIGN_PICTURE, 1);
    }
}

// Initialize has to come before Fill, which would otherwise find neither controls nor lists at the
// first opening.
void CKingdomVictorySubWnd::Show()
{
    classEditFieldWin::Show();
    Initialize();
    Fill();
}

// A page not yet initialized is passed over too, as its list pointers are still null.
void CKingdomVictorySubWnd::Refresh()
{
    if (IsInitialized() && !IsHidden(true)) {
        Fill();
    }
}

void CKingdomVictorySubWnd::LoadResources()
{
    QueueExtraLayouts(m_ExtraLayoutsQueued, VICTORY_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

// Answers 0 for as long as a row layout is not ready, and only then asks the base about the page's
// own. The Fill methods create rows on the spot, so their layouts have to be there before the page
// is shown.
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

// Takes whole labour figures, which FillSpellPath truncates beforehand. With a need of 200, 1 done
// is 0 % but stage 1, 99 done is 49 % and still stage 1, 100 done is stage 2, 199 done is 99 % and
// stage 2, and 200 done is stage 3. A null prefix or improvement leaves the icon as it was.
void CKingdomVictorySubWnd::SetConstructionIcon(uint32_t control, const char* prefix, int32_t needed, int32_t done,
                                                const CImprovementType* improvement)
{
    if (prefix == nullptr || improvement == nullptr) {
        return;
    }
    const int32_t percent = VictoryPercent(done, needed);
    const char* name = improvement->GetDisplayName().c_str();
    int32_t stage = 0;
    std::string toolTip;
    if (percent >= 100) {
        stage = 3;
        toolTip = VictoryFormat("tower complete tooltip",
                                GetString("SpellTooltip_ConstructionIcon_Complete", 0, 0), "%s",
                                {SFormatArg::Text(name)});
    } else if (done > 0 && needed > 0) {
        // Begun counts from the first labour, below a whole percent too.
        stage = percent >= 50 ? 2 : 1;
        toolTip = VictoryFormat("tower status tooltip", GetString("SpellTooltip_ConstructionIcon_Status", 0, 0),
                                "%s: %d%%", {SFormatArg::Text(name), SFormatArg::Int(percent)});
    } else {
        toolTip = VictoryFormat("tower not built tooltip",
                                GetString("SpellTooltip_ConstructionIcon_NotBeingBuilt", 0, 0), "%s",
                                {SFormatArg::Text(name)});
    }
    if (GetControl(control) == nullptr) {
        return;
    }
    // The stage digit selects one of the four pictures that share the prefix.
    const std::string image = FindPictureName(std::string(prefix) + std::to_string(stage) + ".png");
    SetPictureFrame(control, image.c_str(), true);
    SetControlToolTip(control, toolTip.c_str());
}

// A level of 9.7 takes entry 9, {52, 255, 138}, and gives about 0.204, 1.0 and 0.541. PackColor
// rounds when it turns these back into bytes, so 52 comes out as 52 again. Alpha is always 1.
void CKingdomVictorySubWnd::GetRelationColor(float level, float rgba[4])
{
    const int32_t index = std::clamp(VictoryTrunc(level), 0, RELATION_COLOR_COUNT - 1);
    const SVictoryRelationColor& color = VICTORY_RELATION_COLORS[index];
    rgba[0] = float(color.red) / 255.0f;
    rgba[1] = float(color.green) / 255.0f;
    rgba[2] = float(color.blue) / 255.0f;
    rgba[3] = 1.0f;
}

void CKingdomVictorySubWnd::Fill()
{
    // The player can only be found through a world, so once the player test has passed, world is
    // not null either and may be dereferenced below. Without a player the page keeps whatever it
    // showed before.
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    // The research figures are worked out afresh at each question, so no
    // totals need bringing up to date first.
    // The player hands out a reference of its own: held for the portrait only.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    if (sovereign.Get() != nullptr && GetControl(CONTROL_SOVEREIGN_PICTURE) != nullptr) {
        std::string portrait;
        sovereign->GetPortraitImage(portrait);
        SetMultilayerPictureFrame(CONTROL_SOVEREIGN_PICTURE, 0, portrait.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
    FillDetails(*player);
    SetText(CONTROL_FACTION_NAME, player->GetFactionShortName().c_str());
    const char* logo = player->GetLogoName();
    // A faction without a logo name, or with an empty one, leaves the crest picture as it is.
    if (GetControl(CONTROL_FACTION_CREST) != nullptr && logo != nullptr && logo[0] != '\0') {
        SetPictureFrame(CONTROL_FACTION_CREST, logo, true);
    }
    FillTraits(*player);
    FillTimeline(*world);
    FillConquest(*world, *player);
    FillDiplomacy(*world, *player);
    FillQuestPath(*player);
    FillSpellPath(*player);
}

void CKingdomVictorySubWnd::FillDetails(CPlayer& player)
{
    if (m_DetailsList == nullptr) {
        return;
    }
    // Cleared first, since every fill adds all the rows anew and a second Show would otherwise
    // double them.
    m_DetailsList->RemoveAllEntries();
    // Adds one row to the details list. If the row cannot be allocated, that line is left out and
    // the others still appear. The picture name is a temporary that lives until SetContents
    // returns.
    auto add = [this](const char* title, const std::string& value, const char* image) {
        if (auto* row = new (std::nothrow) CKingdomVictoryDetailsEntryWnd(m_DetailsList)) {
            row->SetContents(title, value.c_str(), FindPictureName(image).c_str());
            m_DetailsList->AddEntry(row, 0, false);
        }
    };
    add(GetString("Population", 0, 0), std::to_string(player.GetTotalPopulation()),
        "Gfx//Icons//Icon_Population.png");
    add(GetString("Settlements", 0, 0), std::to_string(player.GetNumCities()), "Gfx//Icons//Structure_Icon.png");
    add(GetString("PowerLevel", 0, 0), std::to_string(player.GetPowerRating()), "Gfx//Icons//AtWar.png");
    // Turns the rating into an odd level: 1 gives 1, 2 gives 3, 3 gives 5. It is worked out in 64
    // bits because the truncated rating may be as high as INT32_MAX, and doubling that would
    // overflow an int32.
    const int64_t champion = 2 * int64_t(VictoryTrunc(player.GetAbilityValue("A_NPCSpawnRating"))) - 1;
    const std::string championText =
        VictoryFormat("champion level", GetString("ChampionLevel", 0, 0), "%d", {SFormatArg::Int(champion)});
    // The number is already part of the title, so the value column stays empty; the quest row
    // below does the same.
    add(championText.c_str(), std::string(), "Gfx//Icons//HUD_NPC_01.png");
    int32_t questLevel = VictoryTrunc(player.GetAbilityValue("A_QuestingRating"));
    // A level from 0 to 5 picks its own text, so 3 reads "QuestLevel3". One outside that range, on
    // either side, reads "QuestLevel5", which keeps the key to six possible texts.
    if (questLevel < 0 || questLevel > VICTORY_TOP_QUEST_LEVEL) {
        questLevel = VICTORY_TOP_QUEST_LEVEL;
    }
    const std::string questKey = "QuestLevel" + std::to_string(questLevel);
    add(GetString(questKey.c_str(), 0, 0), std::string(), "Gfx//Icons//HUD_Quest_01.png");
    // Called once after the last row, as in the other lists, instead of after each AddEntry.
    m_DetailsList->LayoutRows();
}

void CKingdomVictorySubWnd::FillTraits(CPlayer& player)
{
    if (m_TraitsList != nullptr) {
        m_TraitsList->RemoveAllEntries();
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player.GetFaction());
    if (!faction) {
        return;
    }
    for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
        // The list is tested inside the loop and not at the top of the method, so that a layout
        // without the list still gets its two tints below.
        if (m_TraitsList == nullptr) {
            break;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        // A trait name with no matching option is skipped and the remaining traits still get their
        // rows.
        if (!option) {
            continue;
        }
        if (auto* row = new (std::nothrow) CKingdomVictoryTraitEntryWnd(m_TraitsList)) {
            row->SetContents(option->GetDisplayName().c_str(), option->GetIcon().c_str(),
                             option->GetDescription().c_str());
            m_TraitsList->AddEntry(row, 0, false);
        }
    }
    const uint32_t color = faction->GetPackedColor(CFactionConfig::COLOR_FACTION);
    // The title and the victory types backgrounds both take the faction's own colour.
    for (uint32_t tint : {uint32_t(CONTROL_TITLE_TINT), uint32_t(CONTROL_TYPES_TINT)}) {
        SetControlTintColor(tint, color, true);
    }
    if (m_TraitsList != nullptr) {
        m_TraitsList->LayoutRows();
    }
}

void CKingdomVictorySubWnd::FillTimeline(CWorld& world)
{
    SetText(CONTROL_NAME_TITLE, GetString("Timeline", 0, 0));
    const int32_t limit = world.GetGamePacingValue();
    const int32_t turn = world.TurnNumber;
    // A pacing value of -1 stands for a game without a turn limit; any other value is read as the
    // last turn.
    if (limit == -1) {
        SetText(CONTROL_DATE, GetString("NoTurnLimit", 0, 0));
        SetText(CONTROL_SEASONS_LEFT, "");
        SetText(CONTROL_SEASON, "");
        return;
    }
    SetText(CONTROL_DATE, world.FormatGameDate(turn));
    // Past the limit nothing is left to count, so the text is cleared. On the last turn itself it
    // still reads 0.
    if (limit < turn) {
        SetText(CONTROL_SEASONS_LEFT, "");
    } else {
        // With a limit of 200 on turn 50 the text starts with 150. The subtraction is done in 64
        // bits so that no pair of int32 values can overflow it.
        const std::string left = std::to_string(int64_t(limit) - turn) + " " + GetString("SeasonsRemaining", 0, 0);
        SetText(CONTROL_SEASONS_LEFT, left.c_str());
    }
    const std::string season = std::string(GetString("Season", 0, 0)) + " " + std::to_string(turn);
    SetText(CONTROL_SEASON, season.c_str());
    // The turn is held to the limit, so the bar stays full on later turns: turn 210 of 200 shows
    // 200 of 200.
    SetBar(CONTROL_TIMELINE_BAR, limit, std::min(turn, limit));
}

void CKingdomVictorySubWnd::FillConquest(CWorld& world, const CPlayer& local)
{
    SetText(CONTROL_CONQUEST_TITLE, GetString("ConquestVictory_Title", 0, 0));
    if (GetControl(CONTROL_CONQUEST_TEXT) != nullptr) {
        SetFormattedText(CONTROL_CONQUEST_TEXT, GetString("ConquestVictory_Desc", 0, 0));
    }
    SetText(CONTROL_CONQUEST_LIST_TITLE, GetString("ConquestVictory_ListTitle", 0, 0));
    if (m_ConquestList != nullptr) {
        m_ConquestList->RemoveAllEntries();
    }
    int32_t total = 0;
    int32_t destroyed = 0;
    // Goes through every player slot but the local one. An empty slot or a player that is no major
    // faction counts neither as a rival nor as destroyed.
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* other = index != local.GetPlayerIndex() ? world.GetPlayer(index) : nullptr;
        if (other == nullptr || other->IsMajorFaction() == 0) {
            continue;
        }
        const bool dead = other->IsDead() != 0;
        // Counted before the list is looked at, so the status text and the bar are right even when
        // the list is missing or a row could not be made. With four rivals, one of them dead, they
        // show "1 / 4" and a quarter of the bar.
        ++total;
        destroyed += dead ? 1 : 0;
        if (m_ConquestList == nullptr) {
            continue;
        }
        if (auto* row = new (std::nothrow) CKingdomVictoryFactionEntryWnd(m_ConquestList)) {
            // A dead rival keeps its row, with the word in place of its power.
            const std::string value = dead ? GetString("Dead", 0, 0) : std::to_string(other->GetPowerRating());
            row->SetContents(other->GetFactionShortName().c_str(), value.c_str(), other->GetLogoName());
            m_ConquestList->AddEntry(row, 0, false);
        }
    }
    if (m_ConquestList != nullptr) {
        m_ConquestList->LayoutRows();
    }
    SetText(CONTROL_CONQUEST_STATUS_TITLE,
            VictoryFormat("factions destroyed", GetString("FactionsDestroyed", 0, 0), "%d / %d",
                          {SFormatArg::Int(destroyed), SFormatArg::Int(total)})
                .c_str());
    SetBar(CONTROL_CONQUEST_BAR, total, destroyed);
}

void CKingdomVictorySubWnd::FillDiplomacy(CWorld& world, const CPlayer& local)
{
    SetText(CONTROL_DIPLOMATIC_TITLE, GetString("DiplomaticVictory_Title", 0, 0));
    if (GetControl(CONTROL_DIPLOMATIC_TEXT) != nullptr) {
        SetFormattedText(CONTROL_DIPLOMATIC_TEXT, GetString("DiplomaticVictory_Desc", 0, 0));
    }
    SetText(CONTROL_DIPLOMATIC_LIST_TITLE, GetString("DiplomaticVictory_ListTitle", 0, 0));
    if (m_DiplomaticList != nullptr) {
        m_DiplomaticList->RemoveAllEntries();
    }
    int32_t total = 0;
    int32_t allied = 0;
    for (int32_t index = 0; index < world.GetNumPlayers(); ++index) {
        const CPlayer* other = index != local.GetPlayerIndex() ? world.GetPlayer(index) : nullptr;
        // Dead rivals are left out altogether, unlike in FillConquest. The total therefore shrinks
        // as rivals fall: with four rivals, one dead and two allied, the text reads "2 / 3".
        if (other == nullptr || other->IsMajorFaction() == 0 || other->IsDead() != 0) {
            continue;
        }
        // The relation is asked of the rival toward the local player, and so is the relation type
        // below; the number chooses the colour and the type chooses the words.
        const float level = other->GetRelationLevelWithPlayer(&local);
        ++total;
        allied += level == VICTORY_ALLIED_LEVEL ? 1 : 0;
        if (m_DiplomaticList == nullptr) {
            continue;
        }
        auto* row = new (std::nothrow) CKingdomVictoryFactionEntryWnd(m_DiplomaticList);
        if (row == nullptr) {
            continue;
        }
        SmartPtr<CPlayerRelationsType> relation;
        relation.Attach(other->GetRelationWith(local.GetPlayerIndex()));
        // With no relation between the two, the key for level 0 is used, so the row still has a
        // text.
        const std::string key = relation ? relation->GetRelationsTextKey() : std::string("RelationsText0");
        // Read from the "General" table by name, where the page's other texts come through
        // GetString.
        row->SetContents(other->GetFactionShortName().c_str(), GetTableString("General", key.c_str(), 0, 0),
                         other->GetLogoName());
        float rgba[4];
        GetRelationColor(level, rgba);
        row->SetValueColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        m_DiplomaticList->AddEntry(row, 0, false);
    }
    if (m_DiplomaticList != nullptr) {
        m_DiplomaticList->LayoutRows();
    }
    SetText(CONTROL_DIPLOMATIC_STATUS_TITLE,
            VictoryFormat("factions allied", GetString("FactionsAllied", 0, 0), "%d / %d",
                          {SFormatArg::Int(allied), SFormatArg::Int(total)})
                .c_str());
    SetBar(CONTROL_DIPLOMATIC_BAR, total, allied);
}

void CKingdomVictorySubWnd::FillQuestPath(const CPlayer& player)
{
    SetText(CONTROL_QUEST_TITLE, GetString("QuestVictory_Title", 0, 0));
    if (GetControl(CONTROL_QUEST_TEXT) != nullptr) {
        SetFormattedText(CONTROL_QUEST_TEXT, GetString("QuestVictory_Desc", 0, 0));
    }
    SetText(CONTROL_QUEST_RESEARCH_TITLE, GetString("QuestResearch", 0, 0));
    SetText(CONTROL_QUEST1_TITLE, GetString("Quest1", 0, 0));
    SetText(CONTROL_QUEST2_TITLE, GetString("Quest2", 0, 0));
    SetText(CONTROL_QUEST3_TITLE, GetString("Quest3", 0, 0));
    if (const CTechManager* tech = player.GetTechManager()) {
        // Both figures include the prerequisites, so the bar moves while those are being
        // researched. A total of 500 with 200 remaining shows 300 of 500. For an unknown
        // technology both are 0.
        const int32_t total = VictoryResearchFigure(tech->GetTotalCostWithPrereqs(VICTORY_QUEST_PATH_TECH));
        const int32_t left = VictoryResearchFigure(tech->GetRemainingCostWithPrereqs(VICTORY_QUEST_PATH_TECH));
        SetBar(CONTROL_QUEST_RESEARCH_BAR, total, total - left);
    }
    const uint32_t bars[] = {CONTROL_QUEST1_BAR, CONTROL_QUEST2_BAR, CONTROL_QUEST3_BAR};
    const CQuestManager* quests = player.GetQuestManager();
    for (size_t i = 0; i < std::size(bars); ++i) {
        const char* name = VICTORY_MASTERY_QUESTS[i];
        // Completion is tested before activity, so a finished quest shows a full bar whatever its
        // objective index says.
        if (quests != nullptr && quests->IsQuestCompleted(name)) {
            SetBar(bars[i], 1, 1);
        } else if (quests != nullptr && quests->IsQuestActive(name)) {
            SmartPtr<CQuestDef> def;
            def.Attach(FindQuestDef(name));
            // The index of the current objective serves as the number already behind the player:
            // index 2 of 4 objectives fills half the bar.
            SetBar(bars[i], def ? def->GetNumObjectives() : 0, quests->GetCurrentObjectiveIndex(name));
        } else {
            // Reached for a quest not yet begun and also when the player has no quest manager; the
            // bar is then empty.
            SetBar(bars[i], 1, 0);
        }
    }
}

void CKingdomVictorySubWnd::FillSpellPath(const CPlayer& player)
{
    SetText(CONTROL_SPELL_TITLE, GetString("SpellVictory_Title", 0, 0));
    if (GetControl(CONTROL_SPELL_TEXT) != nullptr) {
        SetFormattedText(CONTROL_SPELL_TEXT, GetString("SpellVictory_Desc", 0, 0));
    }
    SetText(CONTROL_SPELL_RESEARCH_TITLE, GetString("SpellResearch", 0, 0));
    SetText(CONTROL_CONSTRUCTION_TITLE, GetString("Construction", 0, 0));
    SetText(CONTROL_CASTING_TITLE, GetString("SpellCastingTime", 0, 0));
    if (const CTechManager* tech = player.GetTechManager()) {
        const int32_t total = VictoryResearchFigure(tech->GetTotalCostWithPrereqs(VICTORY_SPELL_PATH_TECH));
        const int32_t left = VictoryResearchFigure(tech->GetRemainingCostWithPrereqs(VICTORY_SPELL_PATH_TECH));
        SetBar(CONTROL_SPELL_RESEARCH_BAR, total, total - left);
        // Signed and held to 0..100 %: a remainder above the total (figures
        // out of step) never wraps into a huge share.
        // Learnt only when there was research to do: a missing technology
        // (a total of 0) is not learnt.
        const std::string toolTip =
            left != 0 || total <= 0
                ? VictoryFormat("spell research tooltip", GetString("SpellTooltip_Research", 0, 0), "%d%%",
                                {SFormatArg::Int(VictoryPercent(double(total) - left, total))})
                : std::string(GetString("SpellTooltip_ResearchDone", 0, 0));
        SetControlToolTip(CONTROL_SPELL_RESEARCH_BAR, toolTip.c_str());
    }
    // Both sums stay in floats over all the towers and are truncated only for display, so the
    // fractions of the single towers are not lost.
    float neededSum = 0.0f;
    float doneSum = 0.0f;
    for (int32_t i = 0; i < TOWER_COUNT; ++i) {
        SmartPtr<CImprovementType> tower;
        tower.Attach(FindImprovementTypeByName(VICTORY_TOWER_TYPES[i]));
        // An unknown tower type adds to neither sum and leaves its icon untouched, so the share is
        // taken over the towers that exist.
        if (!tower) {
            continue;
        }
        const float needed = tower->GetLaborToBuild();
        const float done = player.GetImprovementConstructionProgress(tower.Get());
        // Relies on the tower controls having consecutive indices, 40 to 43.
        SetConstructionIcon(CONTROL_TOWER_1 + uint32_t(i), TOWER_IMAGE_PREFIXES[i], VictoryTrunc(needed),
                            VictoryTrunc(done), tower.Get());
        neededSum += needed;
        doneSum += done;
    }
    // If four towers need 100 each and 100, 50, 0 and 0 are done, the bar shows 150 of 400 and its
    // tooltip 37 %, from 37.5 truncated.
    SetBar(CONTROL_CONSTRUCTION_BAR, VictoryTrunc(neededSum), VictoryTrunc(doneSum));
    // Built only when there was labour to do: without towers nothing stands.
    const std::string construction =
        doneSum == neededSum && neededSum > 0.0f
            ? std::string(GetString("SpellTooltip_ConstructionDone", 0, 0))
            : VictoryFormat("construction tooltip", GetString("SpellTooltip_Construction", 0, 0), "%d%%",
                            {SFormatArg::Int(VictoryPercent(VictoryTrunc(doneSum), neededSum))});
    SetControlToolTip(CONTROL_CONSTRUCTION_BAR, construction.c_str());

    SmartPtr<CSpellDef> spell;
    // Without a repository the spell stays null, which the code below treats like a spell nobody
    // is casting.
    if (CSpellRepository* repository = GetSpellRepository()) {
        spell.Attach(repository->FindSpell(VICTORY_SPELL));
    }
    // UINT32_MAX is the answer for a spell not being cast. It is used for a missing spell as well,
    // so that the player is never asked with a null spell.
    const uint32_t fewest = spell ? player.GetFewestTurnsToCastSpell(spell->GetNameHash()) : UINT32_MAX;
    if (spell && fewest != UINT32_MAX) {
        const int32_t turns = VictoryTrunc(double(fewest));
        const int32_t time = VictoryTrunc(spell->GetCastTime());
        // The bar shows the turns already spent: a cast time of 10 with 3 turns left gives 7 of
        // 10, while the tooltip names the 3.
        SetBar(CONTROL_CASTING_BAR, time, time - turns);
        SetControlToolTip(CONTROL_CASTING_BAR,
                          VictoryFormat("spell cast tooltip", GetString("SpellTooltip_SpellBeingCast", 0, 0), "%d",
                                        {SFormatArg::Int(turns)})
                              .c_str());
    } else {
        SetBar(CONTROL_CASTING_BAR, 0, 1);
        SetControlToolTip(CONTROL_CASTING_BAR, GetString("SpellTooltip_SpellNotBeingCast", 0, 0));
    }
}

// Skips a control the layout lacks and shows null as empty text, so callers can pass a lookup's
// result straight on.
void CKingdomVictorySubWnd::SetText(uint32_t control, const char* text)
{
    if (GetControl(control) != nullptr) {
        SetStaticText(control, text != nullptr ? text : "");
    }
}

// Takes the whole first and the part second: SetBar(bar, 4, 1) shows one of four. The values are
// passed on as given, so any limiting is up to the caller, as FillTimeline does with the turn.
void CKingdomVictorySubWnd::SetBar(uint32_t control, int32_t range, int32_t value)
{
    SetControlRange(control, range, 0);
    SetControlValue(control, value);
}

// A missing control is skipped here, so callers need no test of their own. Every tooltip set
// through it uses the basic tooltip window.
void CKingdomVictorySubWnd::SetControlToolTip(uint32_t control, const char* text)
{
    if (MWin* window = GetControl(control)) {
        window->SetToolTipText(text, TOOLTIP_WINDOW_BASIC);
    }
}
