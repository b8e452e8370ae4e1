#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>

class MWin;

// What a popup shall show, handed from the code that queues the popup to the
// window that opens for it (classEditFieldWin::SetMessageData); the window may
// report the player's answer back through OnResult. The game's message boxes
// and event reports derive their records from it.
//
// Ownership: reference-counted; whoever stores a pointer holds a reference
// (a queued popup request, the window that shows it). Made with new.
//
// Threads: main thread.
class CMessageData : public CCoreRefCount
{
public:
    // The state while the sender waits for a result.
    static constexpr int32_t STATE_WAITING = 2;

    CMessageData() = default;
    ~CMessageData() override = default;

    // A set flag also puts the record into STATE_WAITING.
    virtual void SetWaitForResult(int32_t wait);
    // Called by the popup with its answer; the base ignores it.
    virtual void OnResult(MWin* window, int32_t result);
    virtual int32_t GetExtraValue();
    // Non-zero when what the record asks about is gone (a unit destroyed, an
    // improvement demolished): the popup queue drops such a record unshown.
    virtual int32_t IsObsolete() const { return 0; }

    // A null text clears the field.
    void SetPicture(const char* path);
    void SetMessageText(const char* text);
    void SetFurtherText(const char* text);
    void SetExtraText(const char* text);
    void SetTitle(const char* text);
    void SetSecondFurtherText(const char* text);
    void SetNameText(const char* text);
    // Stores the flag; the name text becomes the text while it is set, else
    // it is cleared.
    void SetOptionalNameText(int32_t flag, const char* text);
    // A position given as two floats' bits by message boxes; -1, -1 when none.
    void SetIdPair(int32_t first, int32_t second);

    const std::string& GetPicture() const { return m_Picture; }
    const std::string& GetMessageText() const { return m_MessageText; }
    const std::string& GetFurtherText() const { return m_FurtherText; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetSecondFurtherText() const { return m_SecondFurtherText; }
    const std::string& GetNameText() const { return m_NameText; }
    int32_t GetNameFlag() const { return m_NameFlag; }
    int32_t GetIdFirst() const { return m_IdFirst; }
    int32_t GetIdSecond() const { return m_IdSecond; }
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    int32_t GetWaitForResult() const { return m_WaitForResult; }

    // Words the game's records give their own meaning.
    int32_t m_Words[4] = {0, 0, 0, 0};
    int32_t m_Word = 0;
    int32_t m_TrailingWord = -1;
    int32_t m_TrailingPair[2] = {0, 0};

private:
    std::string m_Picture;             // an image path
    std::string m_MessageText;
    std::string m_FurtherText;
    std::string m_ExtraText;
    std::string m_Title;
    std::string m_SecondFurtherText;
    int32_t m_IdFirst = -1;
    int32_t m_IdSecond = -1;
    int32_t m_State = 0;
    int32_t m_WaitForResult = 0;
    int32_t m_NameFlag = 0;
    std::string m_NameText;
};
