// The options screen's rows: the builders and the three lists in order.
#include "game/Screens/FrontEnd/OptionsWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Spinner.h"
#include "engine/Renderer/GFXAdapterInfo.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererSettings.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvaneShell.h"
#include "game/Screens/FrontEnd/OptionsEntryWnd.h"
#include "game/Shell/OptionDefaults.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/platform/SoundSystem.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// These short tags go to NameEntryWindows together with the section and key. The HUD row uses the
// checkbox tag as well.
constexpr const char* OPTIONS_ROW_KIND_CHECKBOX = "Chk";
constexpr const char* OPTIONS_ROW_KIND_SLIDER = "Sld";
constexpr const char* OPTIONS_ROW_KIND_SPINNER = "Spin";
// Appended to an option's key when the row names no tooltip of its own, see GetTooltipText.
constexpr const char* OPTIONS_TOOLTIP_SUFFIX = "_Tooltip";
// The list and the page of each row are its place on the screen.
constexpr uint32_t OPTIONS_LIST_1 = 1;
constexpr uint32_t OPTIONS_LIST_2 = 2;
constexpr uint32_t OPTIONS_LIST_3 = 3;
constexpr int32_t OPTIONS_BASIC = COptionsWnd::PAGE_BASIC;
constexpr int32_t OPTIONS_ADVANCED = COptionsWnd::PAGE_ADVANCED;

// Display modes narrower or lower than this are not offered.
constexpr uint32_t OPTIONS_MIN_MODE_WIDTH = 1024;
// Both limits must be met: 1280 by 720 is left out because its height is below 768, although it is
// wide enough.
constexpr uint32_t OPTIONS_MIN_MODE_HEIGHT = 768;
// The renderer settings' markers after the modes.
constexpr uint32_t OPTIONS_CUSTOM_MODE = 0;
// A marker has this value in both width and height. It must be tested before the minimum size,
// since it would pass that test and be listed as a huge resolution.
constexpr uint32_t OPTIONS_DESKTOP_MODE = 0xFFFFFFFFu;
// The texture atlas is 1024 wide; its height doubles from 512 to the
// device's largest texture.
constexpr uint32_t OPTIONS_ATLAS_WIDTH = 1024;
constexpr uint32_t OPTIONS_ATLAS_MIN_HEIGHT = 512;
// The speaker names "SoundChannel0" to "SoundChannel10".
constexpr int32_t OPTIONS_SPEAKER_NAMES = SPEAKER_CONFIG_COUNT;

// The sliders' ranges.
constexpr int32_t OPTIONS_TURNS_MAX = 25;
constexpr int32_t OPTIONS_TOOLTIP_DELAY_MAX_MS = 5000;
constexpr int32_t OPTIONS_EDGE_DELAY_MAX_MS = 1000;
constexpr int32_t OPTIONS_PERCENT_MAX = 100;
// The ambient light runs in hundredths from 0 to 5, not to 100.
constexpr int32_t OPTIONS_AMBIENT_LIGHT_MAX = 5;

// Clearing the lowest set bit leaves 0 for a power of two: 8 & 7 is 0, while 6 & 5 is 4. The value
// 1 is refused on purpose of the first test, so no one-sample entry appears beside the "off" one.
bool IsOptionsPowerOfTwo(int32_t value)
{
    return value > 1 && (value & (value - 1)) == 0;
}

// The resolution and atlas rows both list and look up their entries by this text, for example
// "1920 X 1080". A change of format must reach both uses, which it does as long as they go through
// here.
std::string FormatOptionsSize(uint32_t width, uint32_t height)
{
    std::string text;
    FormatString(text, "%u X %u", width, height);
    return text;
}

// The position of text in the spinner's list as AddTextSpinnerEntry fills
// it (empty texts and repeats left out); 0 when it is not there.
uint32_t FindOptionsSpinnerIndex(const std::vector<std::string>& texts, const std::string& text)
{
    // Mirrors what the spinner will hold. For the texts "A", "", "A", "B" the spinner gets "A" and
    // "B", so "B" is found at 1 although it stands at 3 in the vector.
    std::vector<std::string> added;
    for (const std::string& entry : texts) {
        if (entry.empty() || std::find(added.begin(), added.end(), entry) != added.end()) {
            continue;
        }
        if (entry == text) {
            return uint32_t(added.size());
        }
        added.push_back(entry);
    }
    // An empty text also ends here, because empty entries are skipped before the comparison.
    // Callers with nothing remembered thus get the first entry.
    return 0;
}
} // namespace

// A tooltip name given by the row wins. Otherwise the name is built from the key, so "AutoTurn"
// looks up "AutoTurn_Tooltip".
const char* COptionsWnd::GetTooltipText(const char* key, const char* tooltip) const
{
    if (tooltip != nullptr) {
        return GetString(tooltip, 0, 0);
    }
    const std::string name = std::string(key != nullptr ? key : "") + OPTIONS_TOOLTIP_SUFFIX;
    return GetString(name.c_str(), 0, 0);
}

// Reads the stored value first and returns it whether or not a row could be made. The row is
// built, named, added to its list, filled, and then told which preference and option id it edits.
int32_t COptionsWnd::AddCheckboxEntry(const char* section, const char* key, const char* tooltip, int32_t page,
                                      uint32_t list, int32_t id)
{
    const int32_t value = ReadOptionPreference(section, key);
    CCustomListBox* box = GetList(list);
    auto* row = box != nullptr ? new (std::nothrow) CCheckboxOptionsEntryWnd(box) : nullptr;
    // Null stands for two cases, a missing list and a failed allocation. Both leave the screen
    // without this row and are not reported as errors.
    if (row == nullptr) {
        return value;
    }
    NameEntryWindows(row, OPTIONS_ROW_KIND_CHECKBOX, section, key);
    // From here the list owns the row. The pointer is used below just to finish setting it up and
    // must not be deleted.
    box->AddEntry(row, uint32_t(page), false);
    row->SetUp(GetString(key, 0, 0), GetTooltipText(key, tooltip), value);
    row->SetSectionAndKey(section, key);
    // The row keeps its id in 16 bits. The ids passed in this file run up to 78.
    row->SetId(int16_t(id));
    return value;
}

// Works as AddCheckboxEntry, with the slider's range added. The step argument is the number of
// stops, not the distance between them, and 0 means a slider without stops. A null formatter shows
// the plain number.
int32_t COptionsWnd::AddSliderEntry(const char* section, const char* key, const char* tooltip, int32_t maximum,
                                    int32_t page, uint32_t list, int32_t id, SliderLabel formatter, int32_t step)
{
    const int32_t value = ReadOptionPreference(section, key);
    CCustomListBox* box = GetList(list);
    auto* row = box != nullptr ? new (std::nothrow) CSliderOptionsEntryWnd(box, formatter) : nullptr;
    if (row == nullptr) {
        return value;
    }
    NameEntryWindows(row, OPTIONS_ROW_KIND_SLIDER, section, key);
    box->AddEntry(row, uint32_t(page), false);
    row->SetUp(GetString(key, 0, 0), GetTooltipText(key, tooltip), value, maximum, step);
    row->SetSectionAndKey(section, key);
    row->SetId(int16_t(id));
    return value;
}

// Unlike the checkbox and slider builders this one reads no preference: the caller decides which
// entry is selected. It returns the row so that the caller can reach the spinner, or null when no
// row was made.
COptionsEntryWnd* COptionsWnd::AddTextSpinnerEntry(const char* section, const char* key, const char* tooltip,
                                                   const std::vector<std::string>& texts, uint32_t selected,
                                                   int32_t page, uint32_t list, int32_t id, int32_t refreshFlag)
{
    CCustomListBox* box = GetList(list);
    auto* row = box != nullptr ? new (std::nothrow) CTextSpinnerOptionsEntryWnd(box, refreshFlag) : nullptr;
    if (row == nullptr) {
        return nullptr;
    }
    NameEntryWindows(row, OPTIONS_ROW_KIND_SPINNER, section, key);
    box->AddEntry(row, uint32_t(page), false);
    row->SetUp(GetString(key, 0, 0), GetTooltipText(key, tooltip));
    // Known before the selection: the row stores the index it is told of.
    row->SetSectionAndKey(section, key);
    // The id has to be set before the selection too. Until then it is -1, and a selection report
    // would apply that id instead of this option's.
    row->SetId(int16_t(id));
    if (CSpinner* spinner = row->GetSpinner()) {
        for (const std::string& text : texts) {
            // FindOptionsSpinnerIndex skips empty texts in the same way. The two must change
            // together, or the index it computes will point at a different entry.
            if (!text.empty()) {
                spinner->AddValue(text.c_str(), true, nullptr);
            }
        }
        // The index counts the entries the spinner really holds, not the positions in texts. The
        // two differ as soon as a text was empty or repeated.
        spinner->SetSelectedIndex(selected);
    }
    return row;
}

// Collects the six options into parallel arrays, because the row's SetUp takes one array for each
// property. Entry i of every array belongs to box i.
void COptionsWnd::AddMultiCheckboxEntry(int32_t page, uint32_t list, const char* title,
                                        const SBoxOption (&boxes)[BOX_OPTION_COUNT])
{
    // SetUp takes these as plain pointers and reads CMultiCheckboxOptionsEntryWnd::BOX_COUNT
    // entries from each. BOX_OPTION_COUNT must not be smaller than that, and the compiler does not
    // check it.
    int32_t checked[BOX_OPTION_COUNT] = {};
    const char* sections[BOX_OPTION_COUNT] = {};
    const char* keys[BOX_OPTION_COUNT] = {};
    int16_t ids[BOX_OPTION_COUNT] = {};
    const char* tooltips[BOX_OPTION_COUNT] = {};
    for (uint32_t i = 0; i < BOX_OPTION_COUNT; ++i) {
        checked[i] = ReadOptionPreference(boxes[i].section, boxes[i].key);
        sections[i] = boxes[i].section;
        keys[i] = boxes[i].key;
        ids[i] = int16_t(boxes[i].id);
        tooltips[i] = GetTooltipText(boxes[i].key, boxes[i].tooltip);
    }
    CCustomListBox* box = GetList(list);
    auto* row = box != nullptr ? new (std::nothrow) CMultiCheckboxOptionsEntryWnd(box) : nullptr;
    if (row == nullptr) {
        return;
    }
    // The row's windows are named after the first box, the one that stands for the whole row.
    NameEntryWindows(row, OPTIONS_ROW_KIND_CHECKBOX, boxes[0].section, boxes[0].key);
    box->AddEntry(row, uint32_t(page), false);
    row->SetUp(GetString(title, 0, 0), checked, sections, keys, ids, tooltips);
    row->SetSectionAndKey(boxes[0].section, boxes[0].key);
    row->SetId(ids[0]);
}

// For options whose stored value is the position in a fixed list of texts. The order of textKeys
// is therefore part of the saved data: moving an entry changes what an existing preference means.
void COptionsWnd::AddFixedSpinnerEntry(const char* section, const char* key, const char* tooltip,
                                       const std::vector<const char*>& textKeys, int32_t page, uint32_t list,
                                       int32_t id)
{
    std::vector<std::string> texts;
    for (const char* textKey : textKeys) {
        texts.emplace_back(GetString(textKey, 0, 0));
    }
    // A negative value is replaced by 0 below, since the cast to unsigned would turn -1 into
    // 4294967295.
    const int32_t stored = ReadOptionPreference(section, key);
    // A stored index outside the list leaves the first entry selected.
    AddTextSpinnerEntry(section, key, tooltip, texts, stored >= 0 ? uint32_t(stored) : 0, page, list, id, 1);
}

void COptionsWnd::AddHudEntry()
{
    // The order here is the order of the boxes in the row, and it need not follow the ids. The
    // first entry also gives the row its section, key and id, so moving another option to the
    // front changes how the screen finds the row. The tooltips are spelled out because the first
    // one does not follow from its key.
    static const SBoxOption boxes[BOX_OPTION_COUNT] = {
        {"Display", "DisplayHUD", "ShowCityHUD_Tooltip", 23},
        {"Display", "ShowNPCHUDs", "ShowNPCHUDs_Tooltip", 26},
        {"Display", "ShowGoodieHutHUDs", "ShowGoodieHutHUDs_Tooltip", 24},
        {"Display", "ShowQuestHUDs", "ShowQuestHUDs_Tooltip", 27},
        {"Display", "ShowMonsterLairHUDs", "ShowMonsterLairHUDs_Tooltip", 25},
        {"Display", "ShowResourceHUDs", "ShowResourceHUDs_Tooltip", 28},
    };
    AddMultiCheckboxEntry(OPTIONS_BASIC, OPTIONS_LIST_2, "HUDInfo", boxes);
}

// Lists the display modes that suit the current window mode and selects the one in use. The choice
// is tracked as text, because filtering and repeated sizes make a mode's position in the source
// list useless as a spinner index.
void COptionsWnd::AddResolutionEntry()
{
    CDrawManager* drawManager = GetDrawManager();
    IRendererSettings* settings = drawManager != nullptr ? drawManager->GetRendererSettings() : nullptr;
    if (settings == nullptr) {
        // Without renderer settings there are no modes to offer, so the row is left out and option
        // 21 is not applied.
        return;
    }
    std::vector<GFXResolution> modes;
    // The two kinds of list are built separately, and each must be built before it is fetched. The
    // choice follows the stored preference, not the state of the window.
    if (ReadOptionPreference("Video", "Fullscreen") != 0) {
        settings->BuildFullscreenResolutions();
        settings->GetFullscreenResolutions(&modes);
    } else {
        settings->BuildWindowedResolutions();
        settings->GetWindowedResolutions(&modes);
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the size is 0 by 0, which matches no listed mode because of the minimum
    // size.
    const int32_t width = shell != nullptr ? shell->GetDisplayWidth() : 0;
    const int32_t height = shell != nullptr ? shell->GetDisplayHeight() : 0;
    const bool desktop = ReadOptionPreference("Video", "UseDesktopResolution") != 0;
    const char* customText = GetString("CustomResolution", 0, 0);
    const char* desktopText = GetString("DesktopResolution", 0, 0);
    std::vector<std::string> texts;
    // The entry to select. The custom text is taken just when nothing was found before it, while a
    // matching size or the desktop entry replaces an earlier find. With a 1920 by 1080 display,
    // that mode is remembered first, and a desktop marker after it takes over if the desktop
    // preference is set. With a size that is not listed, the custom entry remains.
    std::string remembered;
    for (const GFXResolution& mode : modes) {
        // The custom marker has to be caught here, because its zero size would fail the minimum
        // test below and the entry would disappear.
        if (mode.width == OPTIONS_CUSTOM_MODE && mode.height == OPTIONS_CUSTOM_MODE) {
            texts.emplace_back(customText);
            if (remembered.empty()) {
                remembered = customText;
            }
        } else if (mode.width == OPTIONS_DESKTOP_MODE && mode.height == OPTIONS_DESKTOP_MODE) {
            texts.emplace_back(desktopText);
            if (desktop) {
                remembered = desktopText;
            }
        } else if (mode.width >= OPTIONS_MIN_MODE_WIDTH && mode.height >= OPTIONS_MIN_MODE_HEIGHT) {
            texts.push_back(FormatOptionsSize(mode.width, mode.height));
            // Both sides are widened to 64 bits so that an unsigned mode size and a signed display
            // size compare by value. In 32 bits a display width of -1 would equal 4294967295.
            if (int64_t(mode.width) == width && int64_t(mode.height) == height) {
                remembered = texts.back();
            }
        }
    }
    // The last argument is 0 because this row's index is not a stored preference: Refresh must not
    // read one and move the selection.
    COptionsEntryWnd* row = AddTextSpinnerEntry("Video", "Resolution", "Resolution_Tooltip", texts,
                                                FindOptionsSpinnerIndex(texts, remembered), OPTIONS_BASIC,
                                                OPTIONS_LIST_2, 21, 0);
    if (auto* spinnerRow = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(row)) {
        if (CSpinner* spinner = spinnerRow->GetSpinner(); spinner != nullptr && !remembered.empty()) {
            // Selects again by the text itself, so the result does not rest on the computed index
            // alone. With nothing remembered the first entry stays selected.
            spinner->SelectByText(remembered.c_str());
        }
    }
    // The 0 says that the player did not make this change. The call is made even when no row could
    // be built.
    ApplyOption(21, 0);
}

// Offers atlas sizes up to what the device can hold. The entry to select comes from two
// preferences, the stored width and height, while the row itself is tied to a third one,
// "TextureAtlasSize".
void COptionsWnd::AddTextureAtlasSizeEntry()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer) {
        return;
    }
    GFXCaps caps;
    // The device's largest texture height is the upper end of the list, so without the
    // capabilities no row is made.
    if (FAILED(renderer->GetDeviceCaps(&caps))) {
        return;
    }
    const int32_t storedWidth = ReadOptionPreference("Video", "MaxTextureAtlasWidth");
    const int32_t storedHeight = ReadOptionPreference("Video", "MaxTextureAtlasHeight");
    std::vector<std::string> texts;
    std::string remembered;
    // A device limit of 4096 gives four entries: 512, 1024, 2048 and 4096. A limit below 512 gives
    // an empty list.
    for (uint32_t atlasHeight = OPTIONS_ATLAS_MIN_HEIGHT; atlasHeight <= caps.maxTextureHeight; atlasHeight *= 2) {
        texts.push_back(FormatOptionsSize(OPTIONS_ATLAS_WIDTH, atlasHeight));
        // Width and height must both match. A stored width other than 1024 matches no entry, and
        // the first one is then selected.
        if (int64_t(OPTIONS_ATLAS_WIDTH) == storedWidth && int64_t(atlasHeight) == storedHeight) {
            remembered = texts.back();
        }
        // The doubling would wrap past the largest height a device reports.
        if (atlasHeight > UINT32_MAX / 2) {
            // The doubled heights reach 2147483648, which is just above UINT32_MAX / 2. One more
            // doubling would give 0, and a height of 0 passes the loop's test without end.
            break;
        }
    }
    COptionsEntryWnd* row = AddTextSpinnerEntry("Video", "TextureAtlasSize", "TextureAtlasSize_Tooltip", texts,
                                                FindOptionsSpinnerIndex(texts, remembered), OPTIONS_ADVANCED,
                                                OPTIONS_LIST_2, 61, 1);
    if (auto* spinnerRow = dynamic_cast<CTextSpinnerOptionsEntryWnd*>(row)) {
        if (CSpinner* spinner = spinnerRow->GetSpinner(); spinner != nullptr && !remembered.empty()) {
            spinner->SelectByText(remembered.c_str());
        }
    }
    ApplyOption(61, 0);
}

// Offers "off" and each power of two up to the device's largest sample count. The preference is
// compared here as a number of samples, not as a position in the list.
void COptionsWnd::AddMultisampleEntry()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    const int32_t most = drawManager->GetMaxMultisampleCount();
    const int32_t stored = ReadOptionPreference("Video", "Multisample");
    const char* name = GetString("Multisample", 0, 0);
    std::vector<std::string> texts;
    uint32_t selected = 0;
    // With a limit of 8 the entries are off, 2, 4 and 8. A stored 4 then selects index 2, and a
    // stored 3, which is not offered, leaves "off" selected.
    for (int32_t samples = 0; samples <= most; ++samples) {
        std::string text;
        if (samples == 0) {
            FormatString(text, "%s %s", name, GetString("MultisampleOff", 0, 0));
        } else if (IsOptionsPowerOfTwo(samples)) {
            FormatString(text, "%s %d%s", name, int(samples), GetString("MultisampleX", 0, 0));
        } else {
            continue;
        }
        texts.push_back(text);
        // The index is taken right after the text was added, so the skipped counts do not shift
        // it.
        if (samples == stored) {
            selected = uint32_t(texts.size() - 1);
        }
    }
    // Refresh is switched off for this row by the last 0. It would take the stored number for an
    // index, and a stored 2 would select the third entry, 4 samples, instead of the second.
    AddTextSpinnerEntry("Video", "Multisample", "Multisample_Tooltip", texts, selected, OPTIONS_BASIC, OPTIONS_LIST_2,
                        22, 0);
    ApplyOption(22, 0);
}

// The entry to select comes from the sound system's present configuration and not from the stored
// preference. Without a sound system there is no row.
void COptionsWnd::AddSpeakerConfigEntry()
{
    const CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    std::vector<std::string> texts;
    for (int32_t index = 0; index < OPTIONS_SPEAKER_NAMES; ++index) {
        // Looked up quietly: a configuration without a name is not offered.
        if (const char* text = GetStringFormatted("SoundChannel%d", index, 1, 0)) {
            texts.emplace_back(text);
        }
    }
    const int32_t selected = FindSpeakerConfigIndex(sound->GetSpeakerConfig());
    AddTextSpinnerEntry("Sound", "SpeakerConfig", "SpeakerConfig_Tooltip", texts, uint32_t(selected), OPTIONS_BASIC,
                        OPTIONS_LIST_3, 38, 1);
}

// The stored value is the position in this list, 0 for JPG up to 4 for DIB. A new format belongs
// at the end, so that saved values keep their meaning.
void COptionsWnd::AddScreenShotFormatEntry()
{
    AddFixedSpinnerEntry("GameOptions", "ScreenShotFormat", "ScreenShotFormat_Tooltip",
                         {"ScreenShotFormatJPG", "ScreenShotFormatBMP", "ScreenShotFormatTGA", "ScreenShotFormatPNG",
                          "ScreenShotFormatDIB"},
                         OPTIONS_ADVANCED, OPTIONS_LIST_1, 51);
}

// The values 0 to 2 match the digits in the text keys.
void COptionsWnd::AddBattleAnimSpeedEntry()
{
    AddFixedSpinnerEntry("GameOptions", "BattleAnimSpeed", "BattleAnimSpeed_Tooltip",
                         {"BattleAnimSpeed0", "BattleAnimSpeed1", "BattleAnimSpeed2"}, OPTIONS_BASIC, OPTIONS_LIST_1,
                         9);
}

// The key "EnvPropsTitle" serves as the preference's name and as the key of the row's title. Value
// 0 is the entry without props, and 1 to 5 match the digits in the text keys.
void COptionsWnd::AddEnvironmentPropsEntry()
{
    AddFixedSpinnerEntry("Display", "EnvPropsTitle", "EnvPropsTitle_Tooltip",
                         {"NoEnvProps", "EnvProps1", "EnvProps2", "EnvProps3", "EnvProps4", "EnvProps5"},
                         OPTIONS_ADVANCED, OPTIONS_LIST_2, 65);
}

// As the other fixed lists: the values 0 to 4 are the digits in the text keys, and a value outside
// them selects "UnitScale0".
void COptionsWnd::AddUnitScaleEntry()
{
    AddFixedSpinnerEntry("Display", "UnitScale", "UnitScale_Tooltip",
                         {"UnitScale0", "UnitScale1", "UnitScale2", "UnitScale3", "UnitScale4"}, OPTIONS_ADVANCED,
                         OPTIONS_LIST_2, 66);
}

// Adds the first list's rows, the basic page before the advanced one. A row's id is independent of
// its place: id 10 stands between 5 and 6 here. The id is what FindEntryById and ApplyOption go
// by, so rows can be moved freely but must keep their ids.
void COptionsWnd::BuildList1()
{
    CCustomListBox* box = GetList(OPTIONS_LIST_1);
    if (box == nullptr) {
        return;
    }
    const uint32_t l = OPTIONS_LIST_1;
    AddCheckboxEntry("GameOptions", "AutoLogin", nullptr, OPTIONS_BASIC, l, 0);
    // The client's choice wins over a stored one.
    if (const CMultiplayerClient* client = GetMultiplayerClient()) {
        CPrefs* prefs = GetPrefs();
        const int32_t choice = client->GetAutoLogin();
        // The client's choice is also the default, so a preference that was never stored counts as
        // equal and nothing is written. If 0 is stored and the client says 1, the preference
        // becomes 1.
        if (prefs != nullptr && prefs->GetInt("GameOptions", "AutoLogin", choice) != choice) {
            prefs->SetInt("GameOptions", "AutoLogin", choice);
            // The row was built above from the old value, so its box has to be corrected as well.
            // SetChecked changes the look alone and does not apply the option.
            if (COptionsEntryWnd* row = FindEntryById(0)) {
                row->SetChecked(choice);
            }
        }
    }
    AddCheckboxEntry("GameOptions", "AutoTurn", nullptr, OPTIONS_BASIC, l, 1);
    AddCheckboxEntry("GameOptions", "QuickMove", nullptr, OPTIONS_BASIC, l, 2);
    AddCheckboxEntry("Display", "EnableEdgeScroll", nullptr, OPTIONS_BASIC, l, 3);
    AddCheckboxEntry("GameOptions", "AutoSelectNextUnit", nullptr, OPTIONS_BASIC, l, 4);
    AddCheckboxEntry("GameOptions", "AutoStationNewUnits", nullptr, OPTIONS_BASIC, l, 5);
    AddCheckboxEntry("GameOptions", "AllowUnitBattleMovementWithinTile", nullptr, OPTIONS_BASIC, l, 10);
    AddCheckboxEntry("GameOptions", "TutorialPopups", nullptr, OPTIONS_BASIC, l, 6);
    AddCheckboxEntry("GameOptions", "EnableMods", nullptr, OPTIONS_BASIC, l, 42);
    AddCheckboxEntry("GameOptions", "AutoSave", nullptr, OPTIONS_BASIC, l, 7);
    // A null formatter shows the number of turns as it is.
    AddSliderEntry("GameOptions", "AutoSaveTurns", nullptr, OPTIONS_TURNS_MAX, OPTIONS_BASIC, l, 8, nullptr, 0);
    AddBattleAnimSpeedEntry();
    // The slider works in milliseconds and the formatter shows seconds, so a value of 1250 reads
    // "1.250s".
    AddSliderEntry("GameOptions", "ToolTipsDelay", nullptr, OPTIONS_TOOLTIP_DELAY_MAX_MS, OPTIONS_BASIC, l, 11,
                   &FormatToolTipDelayLabel, 0);
    AddCheckboxEntry("Setup", "SkipIntro", nullptr, OPTIONS_ADVANCED, l, 39);
    AddCheckboxEntry("GameOptions", "ZoomCityBuildMode", nullptr, OPTIONS_ADVANCED, l, 40);
    AddCheckboxEntry("GameOptions", "ManualImprovementPlacement", nullptr, OPTIONS_ADVANCED, l, 41);
    AddCheckboxEntry("GameOptions", "FollowSelectedUnit", nullptr, OPTIONS_ADVANCED, l, 43);
    AddCheckboxEntry("Video", "HardwareMouseCursor", nullptr, OPTIONS_ADVANCED, l, 44);
    AddCheckboxEntry("Display", "ZoomLimit", nullptr, OPTIONS_ADVANCED, l, 45);
    AddCheckboxEntry("Display", "SnapBack", nullptr, OPTIONS_ADVANCED, l, 46);
    AddCheckboxEntry("Display", "SmartPlayerColors", nullptr, OPTIONS_ADVANCED, l, 47);
    AddCheckboxEntry("GameOptions", "HighlightCursor", nullptr, OPTIONS_ADVANCED, l, 48);
    AddCheckboxEntry("GameOptions", "ZoomToCursor", nullptr, OPTIONS_ADVANCED, l, 49);
    AddCheckboxEntry("Display", "ScaleOnZoom", nullptr, OPTIONS_ADVANCED, l, 50);
    AddScreenShotFormatEntry();
    // Both the range and the number of stops come from preferences here, so they are read when the
    // list is built. A later change to either does not reach the existing slider.
    AddSliderEntry("Display", "EdgeScrollSpeed", nullptr, ReadOptionPreference("Display", "MaxEdgeScrollSpeed"),
                   OPTIONS_ADVANCED, l, 52, nullptr, ReadOptionPreference("Display", "NumScrollSpeedSettings"));
    AddSliderEntry("Display", "EdgeScrollDelay", nullptr, OPTIONS_EDGE_DELAY_MAX_MS, OPTIONS_ADVANCED, l, 53,
                   &FormatEdgeScrollDelayLabel, 0);
    // Shares the maximum of 25 with the autosave slider above. Changing OPTIONS_TURNS_MAX changes
    // both.
    AddSliderEntry("GameOptions", "BattleThreshold", nullptr, OPTIONS_TURNS_MAX, OPTIONS_ADVANCED, l, 54, nullptr, 0);
    // The rows are laid out once, after the last one has been added.
    box->LayoutRows();
}

// Adds the second list's rows. Several depend on the machine or the mode, so a row of this list
// may be missing, and a lookup by its id has to allow for that.
void COptionsWnd::BuildList2()
{
    CCustomListBox* box = GetList(OPTIONS_LIST_2);
    if (box == nullptr) {
        return;
    }
    const uint32_t l = OPTIONS_LIST_2;
    AddCheckboxEntry("Display", "ShowResearchAndTaxInfo", nullptr, OPTIONS_BASIC, l, 12);
    AddCheckboxEntry("Display", "ShowFactionPowerWnd", nullptr, OPTIONS_BASIC, l, 13);
    AddCheckboxEntry("Display", "ShowTerrainWnd", nullptr, OPTIONS_BASIC, l, 14);
    AddCheckboxEntry("Display", "DrawGrid", nullptr, OPTIONS_BASIC, l, 15);
    // Names its tooltip, because the key would lead to "DrawMoveRadius_Tooltip" instead.
    AddCheckboxEntry("Display", "DrawMoveRadius", "MoveRadius_Tooltip", OPTIONS_BASIC, l, 16);
    AddCheckboxEntry("Video", "ParticleEffects", nullptr, OPTIONS_BASIC, l, 17);
    AddCheckboxEntry("Video", "Outlines", nullptr, OPTIONS_BASIC, l, 18);
    // Every build of this program is 64-bit: the pedestrians are offered.
    AddCheckboxEntry("Display", "Pedestrians", nullptr, OPTIONS_BASIC, l, 19);
    AddCheckboxEntry("Display", "Shadows", nullptr, OPTIONS_BASIC, l, 20);
    AddResolutionEntry();
    const CBasicGameShell* shell = GetBasicGameShell();
    // With a render override the shell decides otherwise about rendering and the multisample row
    // is left out. Without a shell the row is offered.
    if (shell == nullptr || shell->GetRenderOverride() == nullptr) {
        AddMultisampleEntry();
    }
    AddHudEntry();
    // Asked once and used for both groups of rows below, so they agree with each other.
    const bool basicMode = IsBasicMode();
    if (!basicMode) {
        AddCheckboxEntry("Display", "ClothMapOnly", nullptr, OPTIONS_ADVANCED, l, 55);
    }
    AddCheckboxEntry("Display", "ShowPointOfInterestHUDsInCloth", nullptr, OPTIONS_ADVANCED, l, 56);
    AddCheckboxEntry("Display", "ShowTileYields", nullptr, OPTIONS_ADVANCED, l, 57);
    if (!basicMode) {
        AddSliderEntry("Display", "TacticalMapZoom", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, 58, nullptr,
                       0);
    }
    AddSliderEntry("Display", "ClothMapFogBrightness", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, 59, nullptr,
                   0);
    AddCheckboxEntry("Video", "HDRLighting", nullptr, OPTIONS_ADVANCED, l, 60);
    AddTextureAtlasSizeEntry();
    AddSliderEntry("Video", "AmbientLight", nullptr, OPTIONS_AMBIENT_LIGHT_MAX, OPTIONS_ADVANCED, l, 62, nullptr, 0);
    AddSliderEntry("Video", "Brightness", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, 63, nullptr, 0);
    AddSliderEntry("Video", "Contrast", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, 64, nullptr, 0);
    AddEnvironmentPropsEntry();
    AddUnitScaleEntry();
    const COrvaneShell* orvane = GetOrvaneShell();
    // The tone rows appear when debug lighting is on at the time the list is built. Switching it
    // on later does not add them to an existing list.
    if (orvane != nullptr && orvane->IsDebugLightingOn() != 0) {
        static const char* const hdrKeys[] = {"HDRMinTone",         "HDRMaxTone",         "HDRStride",
                                              "HDRBloomIntensity",  "HDRSceneSaturation", "HDRBloomSaturation",
                                              "HDRExposure",        "HDRGaussian",        "HDRBrightnessBias"};
        // The ids follow the order of the keys: "HDRMinTone" gets 68 and "HDRBrightnessBias" gets
        // 76. Moving a key changes its id, and a tenth key would get 77, which BuildList3 uses for
        // "MapEditorCampaign".
        int32_t id = 68;
        for (const char* key : hdrKeys) {
            AddSliderEntry("Video", key, nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, id++, nullptr, 0);
        }
    }
    box->LayoutRows();
}

// Adds the third list's rows. Volumes are sliders from 0 to 100, and the switches beside them are
// separate preferences: turning "Music" off does not change the stored "MusicVolume" in this code.
void COptionsWnd::BuildList3()
{
    CCustomListBox* box = GetList(OPTIONS_LIST_3);
    if (box == nullptr) {
        return;
    }
    const uint32_t l = OPTIONS_LIST_3;
    AddSliderEntry("Sound", "MovieVolume", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_BASIC, l, 29, nullptr, 0);
    AddSliderEntry("Sound", "MusicVolume", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_BASIC, l, 30, nullptr, 0);
    AddSliderEntry("Sound", "EventMusicVolume", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_BASIC, l, 31, nullptr, 0);
    AddSliderEntry("Sound", "AmbienceVolume", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_BASIC, l, 32, nullptr, 0);
    AddSliderEntry("Sound", "SFXVolume", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_BASIC, l, 33, nullptr, 0);
    AddCheckboxEntry("Sound", "Sfx", nullptr, OPTIONS_BASIC, l, 34);
    AddCheckboxEntry("Sound", "Music", nullptr, OPTIONS_BASIC, l, 35);
    AddCheckboxEntry("Sound", "EventMusic", nullptr, OPTIONS_BASIC, l, 36);
    AddCheckboxEntry("Sound", "AmbientSound", nullptr, OPTIONS_BASIC, l, 37);
    AddSpeakerConfigEntry();
    // The two map editor rows are left out in basic mode, while the row after them is offered in
    // both modes.
    if (!IsBasicMode()) {
        AddCheckboxEntry("GameOptions", "MapEditorCampaign", nullptr, OPTIONS_ADVANCED, l, 77);
        AddSliderEntry("Display", "EditorMapZoom", nullptr, OPTIONS_PERCENT_MAX, OPTIONS_ADVANCED, l, 78, nullptr, 0);
    }
    AddCheckboxEntry("Display", "FastMapTransition", nullptr, OPTIONS_ADVANCED, l, 67);
    // Has to stay after the conditional rows, so that the layout takes in those that were added.
    box->LayoutRows();
}
