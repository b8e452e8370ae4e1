/*
 * Keeps the current presentation in one atomic pointer and falls back to a do-nothing object while
 * none is set, so callers get a reference without a null test.
 */
#include "game/Shell/IGamePresentation.h"

#include "game/Battle/QuickBattle.h"

#include <atomic>

namespace
{
// Shows, plays and opens nothing: the game runs on without a window.
class CNullGamePresentation final : public IGamePresentation
{
public:
    void ShowMessageBox(const char*, const char*, const char*, int32_t) override {}
    void ShowAIMessage(const char*, const char*, const char*) override {}
    void RequestMainScreenRefresh() override {}
    void RequestTaxRateScreensRefresh() override {}
    void RequestMapViewRefresh() override {}
    void OnPlayerTurnStateChanged(int32_t) override {}
    void PlaySound(const char*, int32_t, int32_t) override {}
    void ShakeCamera(float, float, float, int32_t) override {}
    void SetWorldLightOverride(const SWorldLightOverride&) override {}
    void ShowMiniCutScene(int32_t, const CMiniCutSceneData&, CBasicGameObject*) override {}
};

CNullGamePresentation g_NullGamePresentation;
std::atomic<IGamePresentation*> g_GamePresentation{nullptr};
} // namespace

void IGamePresentation::StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results)
{
    // With no animation to wait for, the battle completes within this call. CNullGamePresentation
    // inherits this; an empty override there would skip the completion.
    CompleteQuickBattle(attacker, defender, results);
}

void SetGamePresentation(IGamePresentation* presentation)
{
    // Stores the bare pointer without taking ownership; null brings back the fallback.
    g_GamePresentation.store(presentation);
}

IGamePresentation& GetGamePresentation()
{
    // Loaded once, so the test and the dereference see the same pointer.
    IGamePresentation* presentation = g_GamePresentation.load();
    return presentation != nullptr ? *presentation : g_NullGamePresentation;
}
