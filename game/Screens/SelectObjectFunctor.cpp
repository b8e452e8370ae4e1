/*
 * Projects a visited object to the screen and adds it to the current sector mapper's selection or
 * removes it, depending on the rectangle.
 */
#include "game/Screens/SelectObjectFunctor.h"

#include "engine/BasicGameObject.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SectorMapper.h"

CSelectObjectFunctor::CSelectObjectFunctor(const ICamera* camera, float left, float top, float right, float bottom,
                                           CBasicGameObject** lastSelected)
    : m_Camera(camera), m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom), m_LastSelected(lastSelected)
{
    m_RegisteredOnly = true;
    m_SkipDestroyed = true;
}

void CSelectObjectFunctor::Visit(CBasicGameObject* object)
{
    CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();
    // A hidden object is passed over entirely: its selection state stays as it was.
    if (object == nullptr || m_Camera == nullptr || mapper == nullptr || object->IsHiddenFromLocalPlayer()) {
        return;
    }
    // The map's height is its third coordinate, the scene's its second.
    const SMapPosition position = object->GetPosition();
    GFXVector2 screen;
    m_Camera->Project(&screen, GFXVector3{position.x, position.z, position.y});
    // Needs left <= right and top <= bottom; with swapped edges nothing matches and visited
    // objects are deselected.
    if (screen.x >= m_Left && screen.x <= m_Right && screen.y >= m_Top && screen.y <= m_Bottom) {
        mapper->AddToSelection(object);
        // The last match of the walk wins. Without a match the caller's pointer is untouched, so
        // it must be set beforehand.
        if (m_LastSelected != nullptr) {
            *m_LastSelected = object;
        }
    } else {
        mapper->RemoveFromSelection(object, true);
    }
}
