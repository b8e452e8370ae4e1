// The shell's mini cut-scene seams: both end in the mini cut-scene popup
// (popup kind 45, CMiniCutsceneWnd) through OpenMiniCutscene.
#include "game/Shell/ShellPresentation.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/StoryOpeners.h"
#include "game/World/World.h"

void CShellPresentation::ShowMiniCutScene(int32_t playerIndex, const CMiniCutSceneData& scene, CBasicGameObject* unit)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (player == nullptr) {
        // Without the player there is no one to tag the texts for: the tags
        // stand as the texts.
        OpenMiniCutscene(scene.GetKingdomCutScene().c_str(), scene.GetTitleTag().c_str(), scene.GetTextTag().c_str(),
                         nullptr);
        return;
    }
    // A fallen faction sees its own side's scene when the record has one.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player->GetFactionConfig());
    const bool fallen = faction.Get() != nullptr && !faction->IsKingdom() && !scene.GetFallenCutScene().empty();
    const std::string& movie = fallen ? scene.GetFallenCutScene() : scene.GetKingdomCutScene();
    player->ShowTaggedCutSceneMessage(movie.c_str(), scene.GetTitleTag().c_str(), scene.GetTextTag().c_str(),
                                      nullptr, dynamic_cast<CUnit*>(unit), nullptr);
}

void CShellPresentation::ShowCutSceneMessage(const char* cutScene, const char* title, const char* body,
                                             const char* extra)
{
    // The extra text is a sound cue when a raiser gives one.
    OpenMiniCutscene(cutScene, title, body, extra != nullptr && extra[0] != '\0' ? extra : nullptr);
}
