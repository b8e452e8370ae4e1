/*
 * Shows one player's name and turn state in a list row. The constructor loads the row's layout,
 * takes its size from the entry control and then runs the first update through SetTurnDone, which
 * does all later updates too. The player is looked up by index each time, so the row holds no
 * pointer that could outlive the player.
 */
#include "game/Screens/MPPlayerStatusEntryWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

namespace
{
// The position in this table is the control's index, so the order has to match the CONTROL_
// constants.
constexpr const char* PLAYER_ROW_CONTROL_NAMES[CMPPlayerStatusEntryWnd::CONTROL_COUNT] = {
    "Unit_Details_Stats_Entry",
    "Unit_Details_Stats_Entry_Value",
    "Unit_Details_Stats_Entry_Icon",
};
// Black, faded once the turn is done.
constexpr uint32_t PLAYER_NAME_COLOUR_DONE = 0x64000000;
constexpr uint32_t PLAYER_NAME_COLOUR_WAITING = 0xFF000000;
} // namespace

CMPPlayerStatusEntryWnd::CMPPlayerStatusEntryWnd(CCustomListBox* list, int32_t playerId)
    : CCustomListBoxEntry(list), m_PlayerId(playerId)
{
    SetName("MPPlayerStatusEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(PLAYER_ROW_CONTROL_NAMES[index], index);
    }
    if (SUCCEEDED(LoadRowLayout(LAYOUT_FILE))) {
        WarnMissingControls("CMPPlayerStatusEntryWnd", PLAYER_ROW_CONTROL_NAMES, CONTROL_COUNT);
        if (MWin* entry = GetControl(CONTROL_ENTRY)) {
            SetSize(uint16_t(entry->GetWidth()), uint16_t(entry->GetHeight()));
        }
    }
    // m_TurnDone starts at 1, so this 0 counts as a change and fills in the name and hourglass;
    // with a start value of 0 the call would return early and leave the row unfilled.
    SetTurnDone(0);
}

CMPPlayerStatusEntryWnd::~CMPPlayerStatusEntryWnd() = default;

void CMPPlayerStatusEntryWnd::SetTurnDone(int32_t done)
{
    if (done == m_TurnDone) {
        return;
    }
    m_TurnDone = done;
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(m_PlayerId) : nullptr;
    if (player == nullptr) {
        SetStaticText(CONTROL_VALUE, "");
        return;
    }
    const std::string name = FormatPlayerName(player->GetName(), player->IsAI());
    SetStaticText(CONTROL_VALUE, name.c_str());
    if (done != 0) {
        SetControlTextColor(CONTROL_VALUE, PLAYER_NAME_COLOUR_DONE);
        SetPictureFrame(CONTROL_ICON, nullptr, true);
    } else {
        SetControlTextColor(CONTROL_VALUE, PLAYER_NAME_COLOUR_WAITING);
        SetPictureFrame(CONTROL_ICON, HOURGLASS_PICTURE, true);
    }
}

std::string CMPPlayerStatusEntryWnd::FormatPlayerName(const char* name, bool computer)
{
    // A null name is shown as empty, so a computer player without a name still gets its tag in
    // brackets.
    const char* shown = name != nullptr ? name : "";
    if (!computer) {
        return shown;
    }
    const char* tag = GetTableString(STRING_TABLE, "AIPlayer", 0, 0);
    return FormatScreenText("CMPPlayerStatusEntryWnd: AIPlayer", "%s (%s)", "%s",
                            {SFormatArg::Text(shown), SFormatArg::Text(tag != nullptr ? tag : "")});
}
