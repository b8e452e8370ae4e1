#include "game/Screens/FrontEnd/NameRaceMessageData.h"

#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/MessageBoxKindText.h"
#include "game/Screens/MessageBoxNameWnd.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
// The box's title, when the table has one.
constexpr const char* NAME_RACE_TITLE_KEY = "NameRaceTitle";
} // namespace

CNameRaceMessageData::CNameRaceMessageData(int32_t writeRaceFile, int32_t finish, const char* defaultText)
    : m_WriteRaceFile(writeRaceFile != 0 ? 1 : 0), m_Finish(finish != 0 ? 1 : 0)
{
    if (const char* title = FindGameText(STRING_TABLE, NAME_RACE_TITLE_KEY)) {
        SetTitle(title);
    }
    // The text is shown as it stands: with no arguments there is nothing to
    // format, and a '%' in it must not be read as a conversion.
    SetMessageText(GetMessageBoxKindText(STRING_TABLE, MESSAGE_KEY));
    SetPicture(PICTURE);
    SetOptionalNameText(1, defaultText != nullptr ? defaultText : "");
    SetRandomNameFlag(1);
    // OK alone, as the game's other naming boxes: Escape still backs out to
    // the editor, answering nothing.
    SetStyle(MESSAGE_BOX_STYLE_OK);
}

CNameRaceMessageData::~CNameRaceMessageData() = default;

bool CNameRaceMessageData::RefusesName(const std::string& trimmed) const
{
    return trimmed.empty() || trimmed.size() > size_t(CMessageBoxNameWnd::MAX_NAME_LENGTH);
}

void CNameRaceMessageData::OnResult(const char* text, int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_OK && result != MESSAGE_BOX_RESULT_ACCEPT) {
        return;
    }
    // The window trims and refuses first; a caller that answers the record
    // directly is held to the same rule.
    const std::string name = TrimMessageBoxName(text);
    if (RefusesName(name)) {
        return;
    }
    // An editor closed meanwhile (cancelled, or saved through another path)
    // has no faction waiting for the race.
    CCustomizeFactionWnd* editor = g_pCustomizeFactionWnd;
    if (editor == nullptr || editor->IsHidden(true)) {
        return;
    }
    editor->CreateCustomRace(name.c_str(), m_WriteRaceFile, m_Finish);
}
