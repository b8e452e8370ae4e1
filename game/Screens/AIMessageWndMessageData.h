#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CCity;
class CUnit;
class MWin;

// The computer-player message window's payloads (popup kind 35,
// AIMessageWnd.h): a computer player's message with its speaker, a general
// notice with a title, picture and text (optionally a checkbox, a yes/no
// question or a tutorial page to watch), and the notice of a caravan turned
// away by a city at war.
//
// Ownership: reference counted (CMessageData); each holds its unit or city
// with one reference from construction to destruction. Players are kept as
// indices and looked up when shown: a player that dies while the message
// waits costs the window one warning, never a dangling pointer.
//
// Threads: game thread.

// A message from a computer player to the local player. Its answer is the
// base's: nothing happens.
class CAIMessageWndMessageData : public CMessageData
{
public:
    // playerIndex: the sending player, -1 for none (the text only is shown).
    // senderId: the creator's, not read by the window. text may be null
    // (empty); unit may be null (the sender's sovereign speaks).
    CAIMessageWndMessageData(int32_t playerIndex, int32_t senderId, const char* text, CUnit* unit);
    ~CAIMessageWndMessageData() override;

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetSenderId() const { return m_SenderId; }
    const std::string& GetText() const { return m_Text; }
    // Borrowed; null when no unit speaks.
    CUnit* GetUnit() const { return m_Unit.Get(); }

private:
    int32_t m_PlayerIndex = -1;
    int32_t m_SenderId = 0;
    std::string m_Text;
    SmartPtr<CUnit> m_Unit;
};

// A general notice. With a tutorial page its two buttons are Watch and
// Skip; waiting for a result (SetWaitForResult(1)) they are Yes and No;
// otherwise a single Done.
class CAIMessageWndMessageGenericData : public CMessageData
{
public:
    // The answers the window reports.
    static constexpr int32_t RESULT_NO = 0;
    static constexpr int32_t RESULT_YES = 2;
    // The lore book's popup kind, which a watched tutorial page opens.
    static constexpr int32_t POPUP_KIND_LORE_BOOK = 56;

    CAIMessageWndMessageGenericData() = default;
    // Null texts are taken as empty.
    CAIMessageWndMessageGenericData(const char* title, const char* text, const char* image);
    ~CAIMessageWndMessageGenericData() override = default;

    // Result 2 with a tutorial page opens the lore book on that page (popup
    // kind 56, right after the popup showing); anything else does nothing.
    void OnResult(MWin* window, int32_t result) override;
    // The checkbox state is the caller's to read; the base passes only the
    // value and the result on to OnResult.
    virtual void OnResultWithCheckbox(MWin* window, int32_t checkboxState, int32_t result);

    // The title, text and picture are the base's (GetTitle, GetMessageText,
    // GetPicture; SetTitle, SetMessageText, SetPicture).
    int32_t GetCheckboxState() const { return m_CheckboxState; }
    const std::string& GetCheckboxText() const { return m_CheckboxText; }
    const std::string& GetTutorialPage() const { return m_TutorialPage; }

    void SetCheckboxState(int32_t state) { m_CheckboxState = state != 0 ? 1 : 0; }
    // Null texts clear the field.
    void SetCheckboxText(const char* text);
    void SetTutorialPage(const char* page);

private:
    int32_t m_CheckboxState = 0;
    std::string m_CheckboxText;
    std::string m_TutorialPage;
};

// The notice that a caravan was turned away by a city whose owner is at war
// with the caravan's: title and text from the table
// "RejectCaravanWarMessageBox" ("Title"; "Message" a format taking the
// city's name), picture "Highway.png". A "Message" that does not take one
// text logs one warning for the run and shows as it stands.
class CRejectCaravanWarAIMessageWndData : public CAIMessageWndMessageGenericData
{
public:
    static constexpr const char* STRING_TABLE = "RejectCaravanWarMessageBox";
    static constexpr const char* PICTURE = "Highway.png";

    // city may be null (the format gets an empty name).
    explicit CRejectCaravanWarAIMessageWndData(CCity* city);
    ~CRejectCaravanWarAIMessageWndData() override;

    // Borrowed; null without a city.
    CCity* GetCity() const { return m_City.Get(); }

private:
    SmartPtr<CCity> m_City;
};
