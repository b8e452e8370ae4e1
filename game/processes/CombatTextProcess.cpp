/*
 * Waits for the text's texture, hangs a quad over the target unit and animates it by counted time
 * until its alpha reaches zero. Each counted update adds to m_Elapsed first, because the motion
 * steps, the alpha and the colour all read it. The motion steps yield a displacement for one
 * update, which ApplyToQuad adds to the quad's screen offset, whereas scale, alpha and colour are
 * set as absolute values. A kind's constants are set in its first motion step, after the attempt
 * to make the quad, because some kinds also move the quad to a starting offset.
 */
#include "game/processes/CombatTextProcess.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerTask.h"
#include "engine/GUI/RenderMWinTextureTask.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "game/Objects/MobileObject.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/hud/HUDGraphic.h"
#include "game/hud/HUDManager.h"
#include "game/processes/ProcessTypes.h"
#include "platform/os/CrtRandom.h"

#include <cstdlib>

namespace
{
constexpr uint32_t COMBAT_TEXT_TEXTURE_SIZE = 256;
// World units above the unit's displayed position.
constexpr float COMBAT_TEXT_HEIGHT = 100.0f;
// Read by the warning only: a new kind needs a case in both SetUpKind and RunMotion as well as a
// new value here.
constexpr int32_t LAST_MOTION_KIND = 11;

// The fourth component is 1 in both end colours, so blending them leaves it at 1; the fade goes
// through SetAlpha instead.
void CopyColor(const float rgb[3], float rgba[4])
{
    for (int32_t index = 0; index < 3; ++index) {
        rgba[index] = rgb[index];
    }
    rgba[3] = 1.0f;
}
} // namespace

CCombatTextProcess::CCombatTextProcess(const SCombatTextRecord& record)
    : CProcess(ProcessType::TACTICAL_BATTLE), m_TargetId(record.objectId), m_Text(record.text),
      m_MotionKind(record.style)
{
    SetName("CCombatTextProcess");
    CopyColor(record.first, m_StartColor);
    CopyColor(record.second, m_EndColor);
    for (int32_t index = 0; index < 4; ++index) {
        m_CurrentColor[index] = m_StartColor[index];
    }
    CDrawManagerTask* task = nullptr;
    CTextureWrapper* texture = CHUDManager::CreateCombatTextTexture(m_Text.c_str(), &task);
    m_TextureTask.Attach(task);
    // The quad takes the texture again by name once the task has drawn it.
    if (texture != nullptr) {
        texture->Release();
    }
}

CCombatTextProcess::~CCombatTextProcess() = default;

void CCombatTextProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (IsDead()) {
        return;
    }
    // Waiting updates return before any time is counted, so a slow texture delays the text without
    // shortening it. Once m_QuadMade is 1, a quad that could not be made is not tried again.
    if (m_QuadMade == 0 && !CreateGraphic()) {
        return;
    }
    m_Elapsed += int32_t(elapsedMs);
    m_QuadMade = 1;

    RunMotion(m_MotionKind, float(elapsedMs));
    m_Alpha = ComputeAlpha();
    const float t = float(m_Elapsed);
    // The blend runs over the whole life, not just the fade: with a life of 2000 ms, a component
    // going from 1.0 to 0.0 stands at 0.75 after 500 ms. The test also keeps a kind without
    // constants, whose m_LifeEnd is 0, from dividing by zero.
    if (t < m_LifeEnd) {
        for (int32_t index = 0; index < 4; ++index) {
            m_CurrentColor[index] = m_StartColor[index] + t / m_LifeEnd * (m_EndColor[index] - m_StartColor[index]);
        }
    }
    ApplyToQuad();
    if (m_Alpha <= 0.0f) {
        Kill();
    }
}

void CCombatTextProcess::Kill()
{
    CProcess::Kill();
    // The quad must leave its parent while m_Quad still points to it. A repeated Kill finds the
    // pointer empty and skips this.
    if (m_Quad) {
        CSceneNode* parent = m_Quad->GetParent();
        if (parent != nullptr) {
            parent->RemoveChild(m_Quad.Get());
        }
        m_Quad.Reset();
    }
    m_TextureTask.Reset();
}

bool CCombatTextProcess::CreateGraphic()
{
    // Without a task (no draw manager, no tactical HUD window) no texture
    // will ever come: the text runs unseen rather than waiting for ever.
    if (m_TextureTask && !m_TextureTask->IsCompleted()) {
        return false;
    }
    IScene* scene = GetGamePresentation().GetTacticalMapViewScene();
    // A null task and a task of another type both give null here; either way the text runs without
    // a quad.
    const auto* renderTask = dynamic_cast<const CRenderMWinTextureTask*>(m_TextureTask.Get());
    if (scene == nullptr || renderTask == nullptr) {
        return true;
    }
    CWorld* world = GetWorld();
    CWorldUnit* unit = world != nullptr ? world->GetTacticalUnitByID(m_TargetId) : nullptr;
    if (unit == nullptr) {
        EchoDebugMessage("WARNING: CCombatTextProcess - no tactical unit %ld for the text \"%s\": it is not shown",
                         long(m_TargetId), m_Text.c_str());
        return true;
    }
    SmartPtr<CTextureWrapper> texture;
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        texture.Attach(resources.Get()->GetUnmanagedTexture(renderTask->GetTextureName().c_str(),
                                                            COMBAT_TEXT_TEXTURE_SIZE, COMBAT_TEXT_TEXTURE_SIZE, 1,
                                                            GFXFMT_A8R8G8B8, GFXACCESS_RENDERTARGET, true, true));
    }
    if (!texture) {
        return true;
    }
    CHUDGraphic* quad = CreateHUDGraphic(scene, texture.Get(), -1, 1, nullptr);
    if (quad == nullptr) {
        return true;
    }
    // The unit's position holds its in-tile offset; the scene's y is the height.
    const SVector3& position = unit->GetPosition();
    // The translation sits in the last row, and the unit's y becomes the scene's z. The position
    // is read just this once, so the text stays where the unit stood when the quad was made; later
    // movement comes from the screen offset alone.
    const float matrix[16] = {
        1.0f,       0.0f,                0.0f,       0.0f,
        0.0f,       1.0f,                0.0f,       0.0f,
        0.0f,       0.0f,                1.0f,       0.0f,
        position.x, COMBAT_TEXT_HEIGHT, position.y, 1.0f,
    };
    quad->SetWorldMatrix(matrix);
    quad->SetColor(m_CurrentColor);
    quad->SetAlpha(0.0f);
    scene->AddNode(quad);
    m_Quad.Attach(quad);
    return true;
}

void CCombatTextProcess::RunMotion(int32_t kind, float elapsedMs)
{
    // The flag is cleared before the switch, so a kind that borrows another kind's step keeps its
    // own constants: kind 5 calls RunMotion(4) with its own drift of 200, not the 100 of kind 4.
    if (m_KindSetUpPending != 0) {
        SetUpKind(kind);
        m_KindSetUpPending = 0;
    }
    switch (kind) {
    case 0:
        m_DisplacementY = -EvenMove(100.0f, 2000.0f, elapsedMs);
        break;
    case 1:
        RunMotion(0, elapsedMs);
        m_DisplacementY = -m_DisplacementY;
        break;
    case 2:
        Bounce(0.25f);
        ScaleRamp();
        break;
    case 3:
        Bounce(0.5f);
        Drift(elapsedMs);
        break;
    case 4:
    case 6:
        Drift(elapsedMs);
        Fall(elapsedMs);
        break;
    case 5:
    case 7:
        RunMotion(4, elapsedMs);
        m_DisplacementX = -m_DisplacementX;
        break;
    case 8:
        ScaleRamp();
        break;
    case 9:
        m_DisplacementX = 0.0f;
        m_DisplacementY = 0.0f;
        ScaleRamp();
        break;
    case 10:
        Bounce(0.5f);
        Drift(elapsedMs);
        ScaleRamp();
        break;
    case 11:
        Bounce(0.5f);
        Drift(elapsedMs);
        ScaleRamp();
        break;
    default:
        break;
    }
}

void CCombatTextProcess::SetUpKind(int32_t kind)
{
    const auto times = [this](float fadeInEnd, float fadeOutStart, float lifeEnd) {
        m_FadeInEnd = fadeInEnd;
        m_FadeOutStart = fadeOutStart;
        m_LifeEnd = lifeEnd;
    };
    const auto bounces = [this](int32_t count, float duration, float factor) {
        m_BounceCount = count;
        m_BounceDuration = duration;
        m_BounceFactor = factor;
    };
    const auto ramp = [this](float start, float end, float duration) {
        m_ScaleStart = start;
        m_ScaleEnd = end;
        m_ScaleDuration = duration;
    };
    // Its side is shown only, never part of the game's outcome: a stream of
    // its own, not the game's seeded one.
    const auto randomDrift = [this](float distance, float duration) {
        // One stream shared by all texts; an even number sends the text towards negative x, an odd
        // one towards positive x.
        static platform::CCrtRandomStream sides;
        m_DriftDistance = (sides.Next() % 2 == 0) ? -distance : distance;
        m_DriftDuration = duration;
    };
    // Kinds 5 and 7 run the step of kind 4 and mirror its x displacement:
    // their distances are given here as kind 4 would move.
    switch (kind) {
    case 0:
    case 1:
        times(750.0f, 1500.0f, 2000.0f);
        break;
    case 2:
        times(10.0f, 900.0f, 1500.0f);
        bounces(2, 700.0f, 6.5f);
        ramp(1.1f, 0.6f, 900.0f);
        break;
    case 3:
        times(500.0f, 1250.0f, 1750.0f);
        bounces(2, 1800.0f, 13.0f);
        randomDrift(20.0f, 1800.0f);
        break;
    case 4:
        times(450.0f, 1350.0f, 1450.0f);
        m_DriftDistance = 100.0f;
        m_DriftDuration = 250.0f;
        m_FallDistance = 100.0f;
        m_FallDuration = 100.0f;
        break;
    case 5:
        times(100.0f, 1350.0f, 1450.0f);
        m_DriftDistance = 200.0f;
        m_DriftDuration = 250.0f;
        break;
    case 6:
        times(100.0f, 950.0f, 1000.0f);
        m_DriftDistance = 80.0f;
        m_DriftDuration = 100.0f;
        m_FallDistance = 50.0f;
        m_FallDuration = 100.0f;
        // This offset is absolute and the drift adds to it, so the text starts at -80 and moves
        // back towards 0.
        PlaceQuadAt(-80.0f, 0.0f);
        break;
    case 7:
        times(450.0f, 1350.0f, 1450.0f);
        m_DriftDistance = 100.0f;
        m_DriftDuration = 250.0f;
        PlaceQuadAt(100.0f, 0.0f);
        break;
    case 8:
        times(500.0f, 501.0f, 1500.0f);
        ramp(2.5f, 0.0f, 1500.0f);
        break;
    case 9:
        times(100.0f, 901.0f, 1500.0f);
        ramp(0.9f, 1.3f, 150.0f);
        break;
    case 10:
        times(500.0f, 1250.0f, 1750.0f);
        bounces(2, 1800.0f, 13.0f);
        randomDrift(30.0f, 1800.0f);
        ramp(0.5f, 1.5f, 1750.0f);
        break;
    case 11:
        times(100.0f, 1250.0f, 1750.0f);
        bounces(2, 900.0f, 2.0f);
        randomDrift(20.0f, 900.0f);
        ramp(1.0f, 0.9f, 900.0f);
        break;
    default:
        EchoDebugMessage("WARNING: CCombatTextProcess - motion kind %ld is not one of 0 to %ld: the text \"%s\" "
                         "ends at once",
                         long(kind), long(LAST_MOTION_KIND), m_Text.c_str());
        break;
    }
}

// Gives the share of the distance that falls into this update, not the position reached: 100 over
// 2000 ms gives 1 for an update of 20 ms. It does not stop at the duration; the caller or the end
// of the text's life has to.
float CCombatTextProcess::EvenMove(float distance, float duration, float elapsedMs) const
{
    const float t = float(m_Elapsed);
    return (t / duration - (t - elapsedMs) / duration) * distance;
}

// Within each bounce u runs from -0.5 to 0.5, so the text moves up with falling speed, then down
// with rising speed. Kind 3 has two bounces in 1800 ms, a period of 900: at 90 ms u is -0.4 and
// the step is -0.4 * 13 = -5.2. At 900 ms u reaches 0.5, the next bounce begins and the factor
// drops to 6.5.
void CCombatTextProcess::Bounce(float decay)
{
    const float t = float(m_Elapsed);
    if (t >= m_BounceDuration || m_BounceCount <= 0) {
        m_DisplacementY = 0.0f;
        return;
    }
    const float period = m_BounceDuration / float(m_BounceCount);
    const float u = (t - float(m_BounceIndex) * period) / period - 0.5f;
    m_DisplacementY = u * m_BounceFactor;
    if (u >= 0.5f) {
        ++m_BounceIndex;
        m_BounceFactor *= decay;
    }
}

// The update that reaches the duration adds nothing, so the distance covered can fall a little
// short: 80 over 100 ms in updates of 16 ms stops at 76.8.
void CCombatTextProcess::Drift(float elapsedMs)
{
    const float t = float(m_Elapsed);
    m_DisplacementX = t / m_DriftDuration < 1.0f ? EvenMove(m_DriftDistance, m_DriftDuration, elapsedMs) : 0.0f;
}

void CCombatTextProcess::Fall(float elapsedMs)
{
    const float t = float(m_Elapsed);
    // The fall begins with the fade-out. Kinds 5 and 7 leave m_FallDuration at 0, which makes this
    // window empty, so they neither fall nor divide by zero.
    const bool falling = m_FadeOutStart < t && t <= m_FadeOutStart + m_FallDuration;
    m_DisplacementY = falling ? elapsedMs / m_FallDuration * m_FallDistance : 0.0f;
}

// The scale is computed from the total time and freezes at the first value on or past the end,
// without clamping: kind 9 reaches 1.1 at 75 ms, and an update landing on 160 ms leaves it at
// about 1.33 rather than 1.3.
void CCombatTextProcess::ScaleRamp()
{
    const bool growing = m_ScaleEnd > m_ScaleStart;
    const bool passed = growing ? m_Scale >= m_ScaleEnd : m_Scale <= m_ScaleEnd;
    if (!passed) {
        m_Scale = m_ScaleStart + float(m_Elapsed) / m_ScaleDuration * (m_ScaleEnd - m_ScaleStart);
    }
}

// For kind 0 this gives 0.5 at 375 ms, 1 from 750 ms, 0.5 again at 1750 ms and 0 from 2000 ms. An
// unknown kind has all three times at 0 and falls through to 0, which ends the text.
float CCombatTextProcess::ComputeAlpha() const
{
    const float t = float(m_Elapsed);
    if (t < m_FadeInEnd) {
        return t / m_FadeInEnd;
    }
    if (t < m_FadeOutStart) {
        return 1.0f;
    }
    if (t < m_LifeEnd) {
        return 1.0f - (t - m_FadeOutStart) / (m_LifeEnd - m_FadeOutStart);
    }
    return 0.0f;
}

void CCombatTextProcess::PlaceQuadAt(float x, float y)
{
    if (m_Quad) {
        m_Quad->SetScreenOffset(x, y);
    }
}

void CCombatTextProcess::ApplyToQuad()
{
    if (!m_Quad) {
        return;
    }
    m_Quad->SetColor(m_CurrentColor);
    m_Quad->SetAlpha(m_Alpha);
    m_Quad->SetScreenOffset(m_Quad->GetScreenOffsetX() + m_DisplacementX,
                            m_Quad->GetScreenOffsetY() + m_DisplacementY);
    m_Quad->SetScale(m_Scale, m_Scale);
}
