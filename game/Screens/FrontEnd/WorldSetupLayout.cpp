// The world set-up screen's controls: the layout's names bound to their
// indices, the texts, the spinners' entries and the preferences' choices.
#include "game/Screens/FrontEnd/WorldSetupWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/RandomPlacementReqDef.h"
#include "game/Map/MapType.h"
#include "game/OrvaneShell.h"
#include "game/Screens/FrontEnd/WorldSetupTables.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <string>

namespace
{
// The random events' default: the name in the middle of the list.
std::string DefaultRandomEventName()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Integer division picks the entry: five names give index 2, and four give index 2 as well.
    // Without the definitions, or when the name comes back null, the default is the Random entry.
    const char* name =
        defs != nullptr ? defs->GetRandomEventName(defs->GetRandomEventFrequencies().size() / 2) : nullptr;
    return name != nullptr ? name : CWorldSetupWnd::RANDOM_VALUE;
}

// A string key built from a format of our tables and one argument.
std::string FormatWorldSetupKey(const char* format, SFormatArg argument)
{
    // The format must take exactly one argument of the kind passed in: "RandomEventFreq_%s" with
    // an entry named "Rare" gives "RandomEventFreq_Rare".
    return FormatCheckedText("CWorldSetupWnd: string key", format, "", {argument});
}
} // namespace

void CWorldSetupWnd::AddPlacementEntry(CSpinner& spinner, const CRandomPlacementReqDef* definition)
{
    // A missing definition still gets an entry. Skipping it would shift the later ones, and the
    // spinner's index would no longer be the definition's index that PickPlacementFrequency hands
    // to the map settings.
    if (definition == nullptr) {
        spinner.AddValue(INVALID_FREQUENCY_TEXT, false, "");
        return;
    }
    spinner.AddValue(definition->DisplayName.c_str(), false, definition->GetInternalName());
}

std::string CWorldSetupWnd::ReadWorldSizePreference()
{
    const std::string name = ReadWorldSetupText("WorldSize", WORLD_SETUP_DEFAULT_WORLD_SIZE);
    SmartPtr<CMapType> type;
    // The type is looked up just to prove that the name is valid; the smart pointer lets go of it
    // when the method returns, and the caller gets the name.
    type.Attach(FindMapTypeByName(name.c_str()));
    if (type) {
        return name;
    }
    EchoDebugMessage("WARNING: CWorldSetupWnd: [WorldSetup] WorldSize '%s' names no map type; %s is used",
                     name.c_str(), FALLBACK_WORLD_SIZE);
    return FALLBACK_WORLD_SIZE;
}

std::string CWorldSetupWnd::ReadDifficultyPreference()
{
    const std::string name = ReadWorldSetupText("Difficulty", DEFAULT_DIFFICULTY);
    // Random is tested first because it is an entry of the spinner and not a difficulty level, so
    // the lookup below could not vouch for it.
    if (name == RANDOM_VALUE) {
        return name;
    }
    // The spinner's value names are the levels' own spelling.
    if (const char* level = FindAIDifficultyInternalName(name.c_str())) {
        return level;
    }
    EchoDebugMessage("WARNING: CWorldSetupWnd: [WorldSetup] Difficulty '%s' names no difficulty level; "
                     "%s is used",
                     name.c_str(), DEFAULT_DIFFICULTY);
    return DEFAULT_DIFFICULTY;
}

void CWorldSetupWnd::BuildLayout()
{
    // Names are bound to indices before the controls are created, then the texts are set, the
    // spinners filled, the preferences selected and the tooltips made. Each of these stages uses
    // what the one before it left behind.
    SetControlName("WorldSetup_Screen_Title", CONTROL_TITLE);
    SetControlName("WorldSetup_Back_Button", CONTROL_BACK);
    SetControlName("WorldSetup_Next_Button", CONTROL_NEXT);
    SetControlName("WorldSetup_Settting_Title", CONTROL_MAP_SETTINGS_TITLE);
    SetControlName("WorldSetup_Map_Title_1", CONTROL_MAP_NAME_TITLE);
    SetControlName("WorldSetup_Setting_Spinner_Value_4", CONTROL_MAP_NAME);
    SetControlName("WorldSetup_Load_Button", CONTROL_LOAD);
    SetControlName("WorldSetup_Random_Name_Button", CONTROL_RANDOM_MAP);
    // Titles and spinners alternate in the control indices, hence the step of 2. Row 0 binds the
    // names ending in 2 to CONTROL_WORLD_SIZE_TITLE and CONTROL_WORLD_SIZE; row 4 binds those
    // ending in 6 to the same two constants plus 8. Number 1 is the map name, bound above.
    for (uint32_t row = 0; row < 5; ++row) {
        const std::string number = std::to_string(row + 2);
        SetControlName(("WorldSetup_Map_Title_" + number).c_str(), CONTROL_WORLD_SIZE_TITLE + 2 * row);
        SetControlName(("WorldSetup_Map_Spinner_Back_" + number).c_str(), CONTROL_WORLD_SIZE + 2 * row);
    }
    SetControlName("WorldSetup_World_Title", CONTROL_GAME_OPTIONS_TITLE);
    // Here the titles form one run of indices and the spinners another, so the step is 1: row 2
    // binds the names ending in 3 to the first title plus 2 and to CONTROL_DIFFICULTY plus 2.
    // Renumbering the constants in the header would break both loops.
    for (uint32_t row = 0; row < 6; ++row) {
        const std::string number = std::to_string(row + 1);
        SetControlName(("WorldSetup_World_Title_" + number).c_str(), CONTROL_OPTION_TITLE_FIRST + row);
        SetControlName(("WorldSetup_World_Spinner_Back_" + number).c_str(), CONTROL_DIFFICULTY + row);
    }
    SetControlName("WorldSetup_Seed_Title", CONTROL_SEED_TITLE);
    SetControlName("WorldSetup_Seed_Value", CONTROL_SEED);
    SetControlName("WorldSetup_Seed_Value_Frame", CONTROL_SEED_FRAME);
    SetControlName("WorldSetup_World_Image", CONTROL_PICTURE);
    SetControlName("WorldSetup_Back", CONTROL_BACKGROUND);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The spinners notify their parent, the back: their changes must reach
    // this window.
    if (MWin* back = GetControl(CONTROL_BACKGROUND)) {
        back->SetMessageCallback(&NotifyParent);
    }

    const char* general = "General";
    SetStaticText(CONTROL_TITLE, GetString("CreateYourWorld", 0, 0));
    SetButtonText(CONTROL_BACK, GetTableString(general, "Back", 0, 0));
    SetButtonText(CONTROL_NEXT, GetTableString(general, "Next", 0, 0));
    SetStaticText(CONTROL_MAP_SETTINGS_TITLE, GetString("MapSettings", 0, 0));
    SetStaticText(CONTROL_MAP_NAME_TITLE, GetString("MapTitle", 0, 0));
    SetStaticText(CONTROL_MAP_NAME, GetString("RandomMap", 0, 0));
    SetButtonText(CONTROL_LOAD, GetTableString(general, "Load", 0, 0));
    SetControlToolTipText(CONTROL_LOAD, GetString("LoadMapTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    SetButtonText(CONTROL_RANDOM_MAP, GetString("Random", 0, 0));
    SetControlToolTipText(CONTROL_RANDOM_MAP, GetString("RandomizeTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    // The order must follow the rows bound above: entry 0 labels the title whose layout name ends
    // in 2. A new row needs a name, an index, a text and a higher loop bound together.
    const char* mapTitles[] = {"WorldSize", "MapType", "WildlandFreq", "ChampionFreq", "QuestFreq"};
    for (uint32_t row = 0; row < 5; ++row) {
        SetStaticText(CONTROL_WORLD_SIZE_TITLE + 2 * row, GetString(mapTitles[row], 0, 0));
    }
    SetStaticText(CONTROL_GAME_OPTIONS_TITLE, GetString("GameOptions", 0, 0));
    // Ordered like the option rows, so entry 2, "Pacing", lands on the title whose layout name
    // ends in 3.
    const char* optionTitles[] = {"Difficulty", "MonsterFreq", "Pacing", "MagicStrength", "ResourceFreq",
                                  "RandomEventFreq"};
    for (uint32_t row = 0; row < 6; ++row) {
        SetStaticText(CONTROL_OPTION_TITLE_FIRST + row, GetString(optionTitles[row], 0, 0));
    }
    SetStaticText(CONTROL_SEED_TITLE, GetString("Seed", 0, 0));

    // Filling has to come before selecting, since a name or an index can be selected only among
    // entries that exist.
    FillSpinners();
    // With all map options enabled the stored preferences are not applied, and the spinners keep
    // the selection that filling left them with.
    if (!AreAllMapOptionsEnabled()) {
        SelectPreferences();
    }
    // The seed controls are hidden but still exist, so ReadSeed can go on reading the field's
    // text.
    HideControl(CONTROL_SEED_TITLE, true, false);
    HideControl(CONTROL_SEED, true, false);
    HideControl(CONTROL_SEED_FRAME, true, false);
    // Done last because each tooltip is built from the entry selected at this moment.
    for (const SWorldSetupSpinnerRow& row : WORLD_SETUP_SPINNER_ROWS) {
        UpdateSpinnerTooltip(row.control);
    }
}

void CWorldSetupWnd::FillSpinners()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const char* random = GetString("Random", 0, 0);
    // These rows are known by their index: the real choices take 0 to n - 1 and Random takes n.
    // ChooseIndexOrDraw recognises Random by that position, so nothing may be added after it or in
    // front of the first choice.
    for (const SWorldSetupIndexRow& row : WORLD_SETUP_INDEX_ROWS) {
        CSpinner* spinner = GetSpinner(row.control);
        if (spinner == nullptr) {
            continue;
        }
        // Emptied first, so that filling again does not double the entries.
        spinner->RemoveAllValues();
        if (row.numberedPrefix != nullptr) {
            // The number goes straight behind the prefix and counts from 0: a count of 3 gives
            // keys ending in 0, 1 and 2, and puts Random at index 3. The key doubles as the
            // entry's value name.
            for (uint32_t number = 0; number < row.numberedCount; ++number) {
                const std::string key =
                    FormatCheckedText("CWorldSetupWnd: numbered key", "%s%lu", "",
                                      {SFormatArg::Text(row.numberedPrefix), SFormatArg::Int(number)});
                spinner->AddValue(GetString(key.c_str(), 0, 0), false, key.c_str());
            }
        } else {
            // Without the definitions there are no choices, and Random stands alone at index 0.
            const size_t count = defs != nullptr ? defs->GetRandomPlacementDefCount(row.placementKind) : 0;
            for (size_t i = 0; i < count; ++i) {
                SmartPtr<CRandomPlacementReqDef> definition;
                definition.Attach(defs->GetRandomPlacementDef(row.placementKind, i));
                AddPlacementEntry(*spinner, definition.Get());
            }
        }
        // The empty value name is enough here, because these spinners are saved and restored by
        // index. The difficulty and event spinners are saved by name, so their Random entry
        // carries RANDOM_VALUE.
        spinner->AddValue(random, false, "");
    }
    if (CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY)) {
        difficulty->RemoveAllValues();
        for (int32_t i = 0; i < GetAIDifficultyLevelCount(); ++i) {
            SmartPtr<CAIDifficultyLevel> level;
            level.Attach(GetAIDifficultyLevelByIndex(i));
            if (level) {
                difficulty->AddValue(level->GetDisplayName().c_str(), false, level->GetInternalName());
            }
        }
        difficulty->AddValue(random, false, RANDOM_VALUE);
    }
    if (CSpinner* events = GetSpinner(CONTROL_RANDOM_EVENTS)) {
        events->RemoveAllValues();
        if (defs != nullptr) {
            for (const SRandomEventFrequency& entry : defs->GetRandomEventFrequencies()) {
                const std::string key =
                    FormatWorldSetupKey("RandomEventFreq_%s", SFormatArg::Text(entry.name.c_str()));
                // The player sees the translated text, while the value name stays the definition's
                // own. That name is what the preferences store and what FillMapSettings looks up.
                events->AddValue(GetString(key.c_str(), 0, 0), false, entry.name.c_str());
            }
        }
        events->AddValue(random, false, RANDOM_VALUE);
    }
}

void CWorldSetupWnd::SelectPreferences()
{
    // These four spinners are restored by value name, which survives a change in the order of the
    // entries; the table rows further down are restored by index.
    if (CSpinner* sizes = GetSpinner(CONTROL_WORLD_SIZE)) {
        sizes->SelectByName(ReadWorldSizePreference().c_str());
    }
    if (CSpinner* styles = GetSpinner(CONTROL_MAP_STYLE)) {
        styles->SelectByName(ReadWorldSetupText("MapStyle", WORLD_SETUP_DEFAULT_MAP_STYLE).c_str());
    }
    if (CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY)) {
        difficulty->SelectByName(ReadDifficultyPreference().c_str());
    }
    if (CSpinner* events = GetSpinner(CONTROL_RANDOM_EVENTS)) {
        const std::string fallback = DefaultRandomEventName();
        const std::string stored = ReadWorldSetupText("RandomEventFrequency", fallback.c_str());
        events->SelectByName(stored.c_str());
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    for (const SWorldSetupIndexRow& row : WORLD_SETUP_INDEX_ROWS) {
        CSpinner* spinner = GetSpinner(row.control);
        if (spinner == nullptr) {
            continue;
        }
        int32_t fallback = row.defaultIndex;
        // A negative default in the table asks for the middle definition: five definitions give 2,
        // four give 2, and none gives 0.
        if (fallback < 0) {
            const size_t count = defs != nullptr ? defs->GetRandomPlacementDefCount(row.placementKind) : 0;
            fallback = int32_t(count / 2);
        }
        // A stored index outside the list leaves the first entry selected.
        const int32_t stored = ReadWorldSetupInt(row.preference, fallback);
        // The test must precede the cast, as -1 would otherwise turn into the index 4294967295.
        if (stored >= 0) {
            spinner->SetSelectedIndex(uint32_t(stored));
        }
    }
}

void CWorldSetupWnd::UpdateSpinnerTooltip(uint32_t controlIndex)
{
    const SWorldSetupSpinnerRow* found = nullptr;
    for (const SWorldSetupSpinnerRow& row : WORLD_SETUP_SPINNER_ROWS) {
        if (row.control == controlIndex) {
            found = &row;
        }
    }
    CSpinner* spinner = GetSpinner(controlIndex);
    // An unknown control, a missing spinner or one without entries keeps its old tooltip; the
    // selected name and index read below need at least one entry.
    if (found == nullptr || spinner == nullptr || spinner->GetValueCount() == 0) {
        return;
    }
    // The table row decides whether the key is built from the value name or from the index, and
    // its format must match: a text placeholder for the name, a number for the index.
    const SFormatArg argument = found->tooltipByName ? SFormatArg::Text(spinner->GetSelectedValueName())
                                                     : SFormatArg::Int(spinner->GetSelectedIndex());
    const std::string key = FormatWorldSetupKey(found->tooltipFormat, argument);
    const char* text = GetString(key.c_str(), 1, 0);
    // A key without a text sets an empty tooltip, so the one for the previous selection does not
    // linger.
    SetControlToolTipText(controlIndex, text != nullptr ? text : "", TOOLTIP_WINDOW_BASIC);
}
