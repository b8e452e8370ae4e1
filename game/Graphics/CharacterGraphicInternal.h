#pragma once

#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "game/Graphics/CharacterGraphic.h"

#include <cstdint>

// What the character graphic's own source files share: its update and
// set-up, its interface and its drawing live in files of their own.

// A character this transparent counts as gone: it neither animates nor
// draws.
constexpr float CHARACTER_FADED_OUT = 0.9999f;
// The outline pass of the map views.
constexpr int32_t CHARACTER_OUTLINE_PASS = 3;

inline const char* CharacterOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// With a reference for the caller; null without a resource manager or file.
inline CTextureWrapper* FetchCharacterTexture(const char* name)
{
    CResourceManagerRef guard;
    return guard.Get() != nullptr ? guard.Get()->GetTexture(name, true, true) : nullptr;
}

inline void SetCharacterFloat(IGFXEffectParameter* parameter, float value)
{
    if (parameter != nullptr) {
        parameter->SetFloat(value);
    }
}

inline GFXMatrix CharacterScaling(float scale)
{
    GFXMatrix m;
    m.m[0] = scale;
    m.m[5] = scale;
    m.m[10] = scale;
    return m;
}

template <class TCall>
void CCharacterGraphic::PassOnToCharacters(bool children, TCall call)
{
    {
        CRecursiveLockGuard hold(GetNodeLock());
        const int32_t count = GetAttachedNodeCount();
        for (int32_t i = 0; i < count; ++i) {
            // The node comes with a reference of its own.
            SmartPtr<CSceneNode> node;
            node.Attach(GetAttachedNodeAt(i));
            void* face = nullptr;
            if (node && node->QueryInterface(IID_CHARACTER_GRAPHIC, &face)) {
                auto* character = static_cast<ICharacterGraphic*>(face);
                call(*static_cast<CCharacterGraphic*>(character));
                character->Release();
            }
        }
    }
    if (!children) {
        return;
    }
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        CSceneNode* node = GetChild(i);
        void* face = nullptr;
        if (node != nullptr && node->QueryInterface(IID_CHARACTER_GRAPHIC, &face)) {
            auto* character = static_cast<ICharacterGraphic*>(face);
            call(*static_cast<CCharacterGraphic*>(character));
            character->Release();
        }
    }
}
