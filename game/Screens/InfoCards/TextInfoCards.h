#pragma once

#include "engine/GUI/ToolTipData.h"

#include <cstdint>
#include <string>

class CPlayer;

// The info cards still shown as text in the generic tooltip window: each
// card builds its text when made and again when marked changed (the model
// may have moved on since). The player ability card stands in for its real
// card, which comes with the ability screens.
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
