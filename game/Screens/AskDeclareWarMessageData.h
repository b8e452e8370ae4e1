#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CBasicGameObject;
class CMobileGameObject;
class CPlayer;

// The question put to the player when a move or an attack of one of its
// units would start a war with a player it is at peace with: Yes declares
// the war and, when a unit was attacked and both still stand where they
// stood, orders the attack again; No cancels the move. Either answer lets
// the paused unit move again. A Yes/No box (popup 61) titled "Warnings"
// "Warning", with "AttackUnitDeclareWar" (an attacked object),
// "EnterTileDeclareWar" (none) or "EnterTileDeclareWarNoPlayer" (no such
// player); the attacked object stands in the medallion.
//
// Ownership: the moving and the attacked object by counted references; the
// asking player is the world's (borrowed; the record is answered or dropped
// while the game lasts).
//
// Threads: main thread.
class CAskDeclareWarMessageData : public CMessageBoxData
{
public:
    CAskDeclareWarMessageData(CPlayer* asking, CMobileGameObject* moving, int32_t otherPlayer,
                              CBasicGameObject* attacked);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;

    int32_t GetOtherPlayer() const { return m_OtherPlayer; }

private:
    CPlayer* m_Asking;   // borrowed
    SmartPtr<CMobileGameObject> m_Moving;
    int32_t m_OtherPlayer;
    SmartPtr<CBasicGameObject> m_Attacked;
};

// Pauses nothing itself (the view paused the unit) and queues the question
// behind the popups waiting. Nothing without a moving object.
void AskDeclareWar(CPlayer* asking, CMobileGameObject* moving, int32_t otherPlayer, CBasicGameObject* attacked);
