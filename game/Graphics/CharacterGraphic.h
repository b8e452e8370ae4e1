#pragma once

#include "engine/Animation/AnimationNode.h"

#include <cstdint>
#include <string>

class IScene;

// The interface id an animated character model answers (CCharacterGraphic).
constexpr uint32_t IID_CHARACTER_GRAPHIC = 15;

// An animated figure of the map: a model (.hkb data, whatever its name's
// extension) with the animations of an animation pack merged in, drawn with
// its effect and its 18 material colours, over a shadow decal. Once
// initialised it plays its default animation, the pack's first (the
// model's first when the pack brings none), in an endless loop.
//
// This is the least form the pedestrians need; the turning figures, the
// unit animations and the colour channels of the models wait for the
// object graphics that own them.
//
// Threads: as CAnimationNode: created, initialised and updated on the
// thread that owns the scene, drawn where the draw manager renders.
class CCharacterGraphic : public CAnimationNode
{
public:
    static constexpr int32_t COLOR_COUNT = 18;

    // colours holds colourCount colours of four floats (at most 18 are
    // kept, the rest stay zero); null texts are taken as empty.
    CCharacterGraphic(const char* modelFile, const char* animationPack, const char* effectFile,
                      const float (*colours)[4], int32_t colourCount, const char* shadowDecal);

    // Id 15 gives this node; the rest as the animation node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The model and the effect, then the pack merged in, every animation
    // bound and the default one started. The pack failing is logged and the
    // model plays what it has; the model failing fails.
    HRESULT Initialize(IRenderContext* context) override;

    const std::string& GetAnimationPackName() const { return m_AnimationPack; }
    const std::string& GetShadowDecalName() const { return m_ShadowDecal; }
    // The four floats of colour slot (0 .. 17); null outside.
    const float* GetColor(int32_t slot) const;
    // The animation index playing since Initialize; -1 for none.
    int32_t GetDefaultAnimation() const { return m_DefaultAnimation; }

protected:
    ~CCharacterGraphic() override = default;

private:
    // Starts the first animation of the pack (from firstPackAnimation) on
    // skeleton 0, looping without end.
    void StartDefaultAnimation(uint32_t firstPackAnimation);

    std::string m_AnimationPack;
    std::string m_ShadowDecal;
    float m_Colors[COLOR_COUNT][4] = {};
    int32_t m_DefaultAnimation = -1;
};

// A new figure initialised in the scene with one reference for the caller;
// null when the scene is missing, memory runs out or the model cannot be
// loaded (logged). The figure is not added to the scene's tree: its owner
// updates and draws it.
CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* animationPack,
                                          const char* effectFile, const float (*colours)[4], int32_t colourCount,
                                          const char* shadowDecal);
