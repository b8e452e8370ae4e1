// A surrender's hand-over: the surrendering player's sovereign joins the
// victor. Run on the game thread only, since it changes two players' lists.
#include "game/Player/Player.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

namespace
{
// The animation a handed-over sovereign plays for the victor watching.
constexpr int32_t SURRENDER_ANIMATION_STATUS = 16;
}

void CPlayer::RunPendingSurrender()
{
    const int32_t receiverIndex = m_PendingSurrenderTo.exchange(-1);
    CWorld* world = GetWorld();
    if (receiverIndex < 0 || world == nullptr) {
        return;
    }
    HandOverSovereign(world->GetPlayer(receiverIndex));
}

void CPlayer::HandOverSovereign(CPlayer* receiver)
{
    if (receiver == nullptr || receiver == this) {
        return;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (!sovereign || sovereign->IsDestroyed()) {
        return;
    }
    // A champion sovereign surrenders by its own rule (it stops being the
    // sovereign and takes the surrender ability); any other unit just
    // changes hands.
    if (auto* champion = dynamic_cast<CChampion*>(sovereign.Get())) {
        champion->Surrender(receiver);
    } else {
        TransferUnit(sovereign.Get(), receiver);
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && world->LocalPlayerIndex == receiver->GetPlayerIndex()) {
        SetSelectedObject(nullptr);
        SelectUnit(sovereign.Get(), 1);
        sovereign->SetAnimationStatus(SURRENDER_ANIMATION_STATUS);
    }
}
