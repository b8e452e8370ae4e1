#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CMessageData;
class COptionsEntryWnd;

// The settings screen (popup kind 11, "OptionsWnd"), also the pause menu of
// a running game: every user setting as a row in three lists, on a basic
// and an advanced page. A row writes its preference the moment the player
// changes it and asks ApplyOption to hand the value to the running game;
// there is no accept or cancel step. Settings that only take effect after a
// restart raise a flag, and the player is told once when the screen closes.
// From a game it offers back-to-game, main menu, save and retire.
//
// Made hidden by the shell's set-up screens and registered as the kind's
// window. The rows are built once (first Initialize or SetMessageData), so
// the conditions on rows (render override, basic mode, debug lighting, the
// sound system) are read once.
//
// Ownership: the lists own the rows.
//
// Threads: main thread.
class COptionsWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_HEADER_1 = 1;
    static constexpr uint32_t CONTROL_HEADER_2 = 2;
    static constexpr uint32_t CONTROL_HEADER_3 = 3;
    static constexpr uint32_t CONTROL_LIST_1 = 4;
    static constexpr uint32_t CONTROL_LIST_2 = 5;
    static constexpr uint32_t CONTROL_LIST_3 = 6;
    static constexpr uint32_t CONTROL_PAGE_TOGGLE = 7;
    static constexpr uint32_t CONTROL_BACK_TO_GAME = 8;
    static constexpr uint32_t CONTROL_MAIN_MENU = 9;
    static constexpr uint32_t CONTROL_SAVE = 10;
    static constexpr uint32_t CONTROL_RETIRE = 11;

    static constexpr int32_t PAGE_BASIC = 1;
    static constexpr int32_t PAGE_ADVANCED = 2;
    static constexpr uint32_t LIST_COUNT = 3;

    // Option ids run from 0 to LAST_OPTION_ID; others are ignored.
    static constexpr int32_t LAST_OPTION_ID = 78;

    // Registers as the kind's window.
    explicit COptionsWnd(MWin* parent);
    ~COptionsWnd() override;

    // Once: the controls, the three lists' rows, the basic page.
    void Initialize() override;
    // The four row layouts loaded and their texture packs queued once
    // (checkbox, multi-checkbox, slider, spinner), then the base.
    void LoadResources() override;
    // 0 until the four row layouts' textures are loaded (with a draw
    // manager); then the base answer.
    int PollResources() override;
    // Initialises when needed; takes a load/save answer, then the
    // from-battle mark of a COptionsWndMessageData.
    void SetMessageData(CMessageData* data) override;
    // Every row reads its preference again.
    void Refresh() override;
    // The basic page, the buttons enabled for the moment, the lighting and
    // battle speed rows read from the running values.
    void Show() override;
    // From shown: the restart notice once, the pending lighting, tint,
    // colour and shadow updates; the map view's update whenever a game runs.
    void Hide(bool notifyParent = false) override;
    // Both return to the game when one runs, else to the title menu.
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override;
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Hands option id's stored value to the running game. fromPlayer is
    // non-zero when the player made the change (rows after a click), 0 when
    // the screen itself selects a value; only the player's changes ask for
    // a restart, except id 19, which always does.
    void ApplyOption(int32_t id, int32_t fromPlayer);
    // The row with that option id: list 1, then 2, then 3, in row order;
    // null for none.
    COptionsEntryWnd* FindEntryById(int32_t id) const;
    // Writes the preference, checks the row with the id (when there is
    // one) and applies the option as the screen's own change.
    void SetOptionValue(const char* section, const char* key, int32_t id, int32_t value);
    // Anything but PAGE_BASIC and PAGE_ADVANCED is ignored.
    void SetPage(int32_t page);
    void ShowRestartNotice();
    void OnButton(uint32_t control);
    // Popup 59 while a game runs, else the title menu; then hides.
    void ReturnToGameOrTitle();

    // Renames window and its subtree "Opt_<kind>_<section>_<key>_<name>",
    // depth first, so a script finds a row's controls by name.
    static void NameEntryWindows(MWin* window, const char* kind, const char* section, const char* key);

    int32_t GetPage() const { return m_Page; }
    bool IsRestartNeeded() const { return m_NeedsRestart; }
    bool IsFromBattle() const { return m_FromBattle != 0; }
    bool IsMapViewChangePending() const { return m_MapViewChanged; }
    bool IsLightingChangePending() const { return m_LightingChanged; }
    bool IsTintChangePending() const { return m_TintChanged; }
    bool IsPlayerColorChangePending() const { return m_PlayerColorsChanged; }
    bool IsShadowChangePending() const { return m_ShadowsChanged; }
    // list: 1..3; null for a missing list or before the controls.
    CCustomListBox* GetList(uint32_t list) const;

private:
    // Turns a slider value into its label (FOptionsSliderLabel).
    using SliderLabel = void (*)(int32_t value, int32_t rangeWord, std::string& label);
    // One box of the six-box row.
    struct SBoxOption
    {
        const char* section;
        const char* key;
        const char* tooltip;
        int32_t id;
    };
    static constexpr uint32_t BOX_OPTION_COUNT = 6;

    void BuildLayout();
    // Each list's rows in the screen's order; nothing without the list.
    void BuildList1();
    void BuildList2();
    void BuildList3();

    // The builders: each reads its preference with the one default of
    // OptionDefaults.h, makes the row, names its windows, adds it to the
    // list under the page as filter value and answers the value read.
    // tooltip: the tooltip's key, null for the key followed by "_Tooltip".
    int32_t AddCheckboxEntry(const char* section, const char* key, const char* tooltip, int32_t page, uint32_t list,
                             int32_t id);
    int32_t AddSliderEntry(const char* section, const char* key, const char* tooltip, int32_t maximum, int32_t page,
                           uint32_t list, int32_t id, SliderLabel formatter, int32_t step);
    // Reads nothing: the texts (empty ones and repeats left out) in order,
    // the index selected; refreshFlag as CTextSpinnerOptionsEntryWnd's.
    // Null without the list.
    COptionsEntryWnd* AddTextSpinnerEntry(const char* section, const char* key, const char* tooltip,
                                          const std::vector<std::string>& texts, uint32_t selected, int32_t page,
                                          uint32_t list, int32_t id, int32_t refreshFlag);
    void AddMultiCheckboxEntry(int32_t page, uint32_t list, const char* title,
                               const SBoxOption (&boxes)[BOX_OPTION_COUNT]);
    // A spinner of fixed table texts selecting the stored index.
    void AddFixedSpinnerEntry(const char* section, const char* key, const char* tooltip,
                              const std::vector<const char*>& textKeys, int32_t page, uint32_t list, int32_t id);
    void AddHudEntry();
    void AddResolutionEntry();
    void AddTextureAtlasSizeEntry();
    void AddMultisampleEntry();
    void AddSpeakerConfigEntry();
    void AddScreenShotFormatEntry();
    void AddBattleAnimSpeedEntry();
    void AddEnvironmentPropsEntry();
    void AddUnitScaleEntry();
    // The tooltip text for a row: tooltip's text, or the key's "_Tooltip".
    const char* GetTooltipText(const char* key, const char* tooltip) const;
    // Option n of the shell's numbered table follows the stored value (the
    // table's write flag off). True when the option changed.
    bool SynchroniseOption(int32_t number, const char* section, const char* key);
    // Ids 21, 22 and 61: the chosen entry of the row written to the
    // preferences the device is made with; the player's change asks for a
    // restart.
    void ApplyResolution(int32_t fromPlayer);
    void ApplyMultisample(int32_t fromPlayer);
    void ApplyTextureAtlasSize(int32_t fromPlayer);
    void UpdateButtons();
    void HandleLoadWndAnswer(CMessageData* data);
    void SaveFromLoadWnd(const char* name);

    bool m_Initialized = false;
    bool m_RowPacksQueued = false;
    int32_t m_Page = PAGE_BASIC;
    bool m_NeedsRestart = false;
    bool m_LightingChanged = false;
    bool m_MapViewChanged = false;
    bool m_TintChanged = false;
    bool m_PlayerColorsChanged = false;
    bool m_ShadowsChanged = false;
    int32_t m_FromBattle = 0;
};

// The one options screen; null before the shell made it and once it is
// deleted.
COptionsWnd* GetOptionsWnd();
