#pragma once

#include "engine/BasicGameObjectFunctor.h"

class CBasicGameObject;
class ICamera;

// The screen rectangle's test of the objects a sector mapper walks: an
// object shown to the local player whose projected position lies within
// the rectangle (borders included) joins the mapper's selection, any other
// leaves it. The camera is borrowed for the walk; the walk must not hold the mapper's
// object lock (the selection changes), so the caller collects first.
//
// Threads: the thread that runs the map views.
class CSelectObjectFunctor : public IBasicGameObjectBaseFunctor
{
public:
    CSelectObjectFunctor(const ICamera* camera, float left, float top, float right, float bottom,
                         CBasicGameObject** lastSelected);

    void Visit(CBasicGameObject* object) override;

private:
    const ICamera* m_Camera;
    float m_Left;
    float m_Top;
    float m_Right;
    float m_Bottom;
    CBasicGameObject** m_LastSelected;   // borrowed; may be null
};

