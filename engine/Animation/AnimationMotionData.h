#pragma once

#include "engine/Core/CoreRefCount.h"

class CSaveArchive;

// The root motion of one animation: the motion over the whole animation
// (three totals), the same per second (three rates) and a factor the game
// scales it by. The game derives its own motion data from it.
class CAnimationMotionData : public CCoreRefCount
{
public:
    // Seven floats in field order; nothing for a null archive.
    virtual void Save(CSaveArchive* archive) const;
    // The factor is read only from archives of stored version 2 or higher;
    // older ones keep the factor as it is.
    virtual void Load(CSaveArchive* archive);

    float m_Totals[3] = {0.0f, 0.0f, 0.0f};
    float m_Rates[3] = {0.0f, 0.0f, 0.0f};
    float m_Factor = 1.0f;
};
