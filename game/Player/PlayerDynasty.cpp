#include "game/Player/Player.h"

#include "engine/Core/ContainerUtils.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/World/World.h"

void CPlayer::SetDynasty(CDynasty* dynasty)
{
    if (dynasty != nullptr) {
        dynasty->AddRef();
    }
    ReleaseAndNull(m_Dynasty);
    m_Dynasty = dynasty;
}

void CPlayer::AddDynastyMember(CDynastyMember* member)
{
    CWorld* world = GetWorld();
    if (m_Dynasty == nullptr || world == nullptr) {
        return;
    }
    m_Dynasty->AddMember(*world, member);
}
