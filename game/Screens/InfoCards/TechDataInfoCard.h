#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CTechData;

// The card of a technology as one player sees it: its name, the
// technologies of other categories it requires, what it unlocks for that
// player and, unless turned off, its research status (turns remaining,
// completed, or never finishing). Keyed "<tech>_<player index>".
//
// The technology and the player are kept by name and index and looked up
// when the card is written: a card may outlive the world it was made in.
//
// Threads: main thread.
class CTechDataInfoCard : public CInfoCardToolTipBase
{
public:
    // Turns remaining: -1 the research will not finish, 0 completed, else
    // the turns left. A null technology gives a card that writes nothing.
    CTechDataInfoCard(const CTechData* tech, int32_t playerIndex, int32_t turnsRemaining);
    CTechDataInfoCard(const CTechDataInfoCard& other) = default;
    ~CTechDataInfoCard() override;

    // The same technology (internal name, exact), player and turns.
    bool IsFor(const CTechData* tech, int32_t playerIndex, int32_t turnsRemaining) const;

    // Player -1, no technology, turns -1, refresh-once off.
    void Clear() override;
    // Different keys, or other a technology card marked refresh-once (the
    // mark is then spent): different. Else the same when the turns agree.
    bool IsSameToolTip(const CToolTipData* other) const override;
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    bool FitWidthToRows() const override { return true; }

    // The status line (on by default; the help pages turn it off).
    void SetShowStatus(bool show) { m_ShowStatus = show ? 1 : 0; }
    bool GetShowStatus() const { return m_ShowStatus != 0; }

    const std::string& GetTechName() const { return m_TechName; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetTurnsRemaining() const { return m_TurnsRemaining; }

private:
    std::string m_TechName;
    int32_t m_PlayerIndex = -1;
    int32_t m_TurnsRemaining = -1;
    int32_t m_ShowStatus = 1;
};
