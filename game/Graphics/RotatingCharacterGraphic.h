#pragma once

#include "engine/Renderer/GFXMath.h"
#include "game/Graphics/CharacterGraphic.h"

#include <cstdint>

// A character model that also spins steadily about its own x, y and z axes
// and is drawn at a fixed extra scale: the turning display models of the
// screens. Answers what the character answers. Made by
// CreateCharacterGraphic when one of its three spin speeds is 0.001 or
// more in magnitude.
//
// Threads: as CCharacterGraphic. Update on the thread that owns the scene
// writes the rotation matrix that PreRender reads; both hold the node lock.
class CRotatingCharacterGraphic : public CCharacterGraphic
{
public:
    // The character's arguments, then the spin speeds (radians per second),
    // the start angles (radians) and the uniform scale.
    CRotatingCharacterGraphic(const char* modelFile, const char* skeletonFile, const char* effectFile,
                              int32_t noAnimation, float speedX, float speedY, float speedZ, float startX,
                              float startY, float startZ, float scale);

    // While the cloth map is active neither the spin nor the character's
    // own update runs (S_OK); afterwards both go on from the same time.
    HRESULT Update(float seconds) override;
    // The character's own, then the rotation and the scaling.
    HRESULT PreRender(IRenderContext* context) override;
    HRESULT PostRender(IRenderContext* context) override;

    // For tests: the angles now (radians) and the seconds spun so far.
    float GetAngleX() const { return m_Angles[0]; }
    float GetAngleY() const { return m_Angles[1]; }
    float GetAngleZ() const { return m_Angles[2]; }
    float GetSpinSeconds() const { return m_ElapsedSeconds; }
    // Turned about z, then x, then y (row vectors).
    GFXMatrix GetRotationMatrix() const;
    const GFXMatrix& GetSpinScaleMatrix() const { return m_ScaleMatrix; }

protected:
    ~CRotatingCharacterGraphic() override;

private:
    float m_Speeds[3];
    float m_Angles[3];
    float m_StartAngles[3];
    float m_ElapsedSeconds = 0.0f;
    GFXMatrix m_RotationMatrix;
    GFXMatrix m_ScaleMatrix;
    int32_t m_PushedSpin = 0;   // graphics thread: what PreRender pushed
};
