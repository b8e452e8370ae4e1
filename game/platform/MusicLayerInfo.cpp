/*
 * Keeps the current level in the private layer and the fade's target beside it.
 */
#include "game/platform/MusicLayerInfo.h"

#include <algorithm>

void CMusicLayerInfo::SetLayer(CMusicLayer* layer)
{
    m_Layer.Reset(layer);
}

float CMusicLayerInfo::GetLevel() const
{
    return m_Layer ? m_Layer->GetVolume() : 0.0f;
}

void CMusicLayerInfo::SetLevel(float level)
{
    if (m_Layer) {
        m_Layer->SetVolume(level);
    }
}

void CMusicLayerInfo::SetTargetLevel(float level)
{
    // NaN becomes 0 and 1.5 becomes 1; unlike a layer's own volume, the target may reach 0.
    m_TargetLevel = level == level ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}
