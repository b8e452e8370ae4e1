/*
 * Builds the payloads for the computer-player message window and handles the answers to its
 * notices. An answer reaches OnResult directly or through OnResultWithCheckbox, and a Yes on a
 * notice with a tutorial page queues the lore book. The caravan notice fills its base's title,
 * text and picture itself, passing both table texts through a format check first.
 */
#include "game/Screens/AIMessageWndMessageData.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/World/GameText.h"

#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
// A std::string must not be made from a null pointer, so null becomes an empty text here.
const char* AIMessageTextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The table's text used as a format with the arguments; a text that does
// not take them shows as it stands, with one warning for the run per key.
std::string FormatCaravanNoticeText(const char* table, const char* key, std::initializer_list<SFormatArg> args)
{
    static std::set<std::string> warned;
    const char* format = GetGameText(table, key);
    const std::vector<SFormatArg> list(args);
    // The text comes from a table, so it is checked against the arguments before it is used as a
    // format.
    if (!IsCheckedFormatSafe(format, list.data(), list.size())) {
        std::string id(table);
        id += '/';
        id += key;
        // The insert reports true only for a new id, such as "RejectCaravanWarMessageBox/Message",
        // so building the same notice again logs nothing more.
        if (warned.insert(id).second) {
            EchoDebugMessage("WARNING: CRejectCaravanWarAIMessageWndData: text \"%s\" of table \"%s\" does not "
                             "take its arguments; shown as it stands",
                             key, table);
        }
        return format;
    }
    return FormatCheckedText(key, format, "", args);
}
} // namespace

CAIMessageWndMessageData::CAIMessageWndMessageData(int32_t playerIndex, int32_t senderId, const char* text,
                                                   CUnit* unit)
    : m_PlayerIndex(playerIndex)
    , m_SenderId(senderId)
    , m_Text(AIMessageTextOrEmpty(text))
    , m_Unit(unit)
{
}

CAIMessageWndMessageData::~CAIMessageWndMessageData() = default;

CAIMessageWndMessageGenericData::CAIMessageWndMessageGenericData(const char* title, const char* text,
                                                                 const char* image)
{
    SetTitle(title);
    SetMessageText(text);
    SetPicture(image);
}

void CAIMessageWndMessageGenericData::OnResult(MWin* /*window*/, int32_t result)
{
    // Done also answers 2, so the page name has to be tested as well: 2 with an empty page returns
    // here, and so does 0 with a page set.
    if (result != RESULT_YES || m_TutorialPage.empty()) {
        return;
    }
    SmartPtr<CLoreBookWndMessageData_Tutorial> page(new (std::nothrow)
                                                        CLoreBookWndMessageData_Tutorial(m_TutorialPage.c_str()));
    if (page) {
        // The help window opens on the tutorial's page.
        QueueGamePopup(POPUP_KIND_LORE_BOOK, page.Get(), true);
    }
}

void CAIMessageWndMessageGenericData::OnResultWithCheckbox(MWin* window, int32_t /*checkboxState*/, int32_t result)
{
    // Goes through the virtual OnResult, so a kind that overrides only that one still receives the
    // answers of notices with a checkbox.
    OnResult(window, result);
}

void CAIMessageWndMessageGenericData::SetCheckboxText(const char* text)
{
    m_CheckboxText = AIMessageTextOrEmpty(text);
}

void CAIMessageWndMessageGenericData::SetTutorialPage(const char* page)
{
    m_TutorialPage = AIMessageTextOrEmpty(page);
}

CRejectCaravanWarAIMessageWndData::CRejectCaravanWarAIMessageWndData(CCity* city) : m_City(city)
{
    const std::string title = FormatCaravanNoticeText(STRING_TABLE, "Title", {});
    const std::string name = city != nullptr ? city->GetCityName() : std::string();
    // The name is kept in a local string because the argument is made from its character pointer,
    // which must stay valid until the text is formatted.
    const std::string text = FormatCaravanNoticeText(STRING_TABLE, "Message", {SFormatArg::Text(name.c_str())});
    SetTitle(title.c_str());
    SetMessageText(text.c_str());
    SetPicture(PICTURE);
}

CRejectCaravanWarAIMessageWndData::~CRejectCaravanWarAIMessageWndData() = default;
