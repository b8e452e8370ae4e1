#include "game/Screens/IMainGameScreen.h"

#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

namespace
{
IMainGameScreen g_DefaultScreen;
IMainGameScreen* g_Screen = nullptr;
} // namespace

void IMainGameScreen::FocusFirstFrame()
{
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    // Selecting centres the view on the sovereign, or on the city or army
    // that holds it.
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(local->GetSovereign());
    SelectUnit(sovereign.Get(), 1);
}

void SetMainGameScreen(IMainGameScreen* screen)
{
    g_Screen = screen;
}

IMainGameScreen& GetMainGameScreen()
{
    return g_Screen != nullptr ? *g_Screen : g_DefaultScreen;
}
