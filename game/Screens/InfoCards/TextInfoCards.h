#pragma once

#include "engine/GUI/ToolTipData.h"

#include <cstdint>
#include <string>

class CPlayer;
class CTechData;

// The info cards of the resource bar and the research and tax docks, as
// text in the generic tooltip window: each card builds its lines' text when
// made and again when marked changed (the model may have moved on since).
// Waits for: CInfoCardWnd (the cards' own windows, their lines and pictures)
//
// Players are kept by index and looked up when the text is built: a card
// is reference counted and may outlive the world it was made in.
//
// Threads: main thread.
class CTextInfoCard : public CToolTipData
{
public:
    CTextInfoCard() : CToolTipData(0) {}

    // The text built anew and the card marked to be shown anew even while
    // an equal card is on screen.
    void MarkChanged();
    // Where the card window shows the card (screen pixels; -1, -1: by the
    // pointer).
    void SetAnchor(int32_t x, int32_t y)
    {
        m_AnchorX = x;
        m_AnchorY = y;
    }
    int32_t GetAnchorX() const { return m_AnchorX; }
    int32_t GetAnchorY() const { return m_AnchorY; }
    void SetCardName(const std::string& name) { m_CardName = name; }
    const std::string& GetCardName() const { return m_CardName; }

protected:
    // Sets the text from the model as it is now.
    virtual void BuildText() = 0;

private:
    int32_t m_AnchorX = -1;
    int32_t m_AnchorY = -1;
    std::string m_CardName;
};

// A tax rate: its name, then the local player's gold and research per turn
// under it and, with a rate to compare with, the difference from that
// rate's figures. Rates by internal name; compareWith null or "" for none.
// Named "<rate>_<compareWith>".
class CTaxRateInfoCard : public CTextInfoCard
{
public:
    CTaxRateInfoCard(const char* rate, const char* compareWith);
    const std::string& GetRateName() const { return m_Rate; }
    const std::string& GetCompareName() const { return m_CompareWith; }

protected:
    void BuildText() override;

private:
    std::string m_Rate;
    std::string m_CompareWith;
};

// The technology being researched: its name and the turns it still needs
// (left out when turnsLeft is below 0).
class CTechDataInfoCard : public CTextInfoCard
{
public:
    CTechDataInfoCard(const CTechData* tech, const CPlayer* player, int32_t turnsLeft);

protected:
    void BuildText() override;

private:
    std::string m_TechName;
    std::string m_DisplayName;
    int32_t m_PlayerIndex = -1;   // kept for the card windows' figures
    int32_t m_TurnsLeft = -1;
};

// A player ability: its display name and the player's value of it, whole.
class CPlayerAbilityBreakdownInfoCard : public CTextInfoCard
{
public:
    CPlayerAbilityBreakdownInfoCard(const CPlayer* player, const char* abilityName);

protected:
    void BuildText() override;

private:
    int32_t m_PlayerIndex = -1;
    std::string m_AbilityName;
};
