#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CPlayer;
class CTechData;

// The research level-up popup's payload (popup kind 66): a title, a text
// and a picture (CMessageData's title, message text and picture fields) and
// the player whose research it announces.
//
// The player is kept as an index and looked up when the popup uses it: a
// queued payload may outlive the world it was made in, and a player left
// out of the world reads as none.
//
// Ownership: reference counted (CMessageData); holds no game object.
//
// Threads: made and read on the game thread.
class CResearchLevelUpWndMessageData : public CMessageData
{
public:
    // Empty texts; playerIndex -1 for none.
    explicit CResearchLevelUpWndMessageData(int32_t playerIndex);
    ~CResearchLevelUpWndMessageData() override;

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    // The world's player of that index now; borrowed; null without a world
    // or such a player.
    CPlayer* FindPlayer() const;
    // The learned technology's key (its internal name); "" for none.
    virtual const std::string& GetTechName() const;
    // The learned technology looked up by its key, with a reference for the
    // caller; null for none or a name no definition has.
    CTechData* FindTech() const;

private:
    int32_t m_PlayerIndex = -1;
};

// The payload for a technology the player has learned: the title "ResearchedTechTitle"
// of "ResearchLevelUpWnd", the text of "CompletedResearchSubWnd" telling
// the research under way and the queue's end ("MessageEnd",
// "MessageToEnd", "MessageNextAndEnd" by the queue's length), the tech's
// picture, and the tech by its internal name.
class CResearchLevelUpWndMessageData_LearnedTech : public CResearchLevelUpWndMessageData
{
public:
    static constexpr const char* WINDOW_TABLE = "ResearchLevelUpWnd";
    static constexpr const char* TEXT_TABLE = "CompletedResearchSubWnd";

    // tech may be null (no tech: title only). The player is read here for
    // the text and not kept.
    CResearchLevelUpWndMessageData_LearnedTech(int32_t playerIndex, const CTechData* tech);
    ~CResearchLevelUpWndMessageData_LearnedTech() override;

    const std::string& GetTechName() const override { return m_TechName; }

    // The text for the player's research now: the current research's
    // display name, then the first and last queued technologies' (the
    // queue after the current one). "" without a manager.
    static std::string FormatQueueText(const CPlayer* player);

private:
    std::string m_TechName;
};
