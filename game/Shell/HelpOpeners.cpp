/*
 * Turns a definition, a tutorial name or no subject at all into a message object for the popup
 * queue, under the help window's popup kind. The openers test their arguments and the popup
 * manager first, then build the message with a non-throwing new. QueueHelpRequest ends each path:
 * it queues the message and settles its reference.
 */
#include "game/Shell/HelpOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/LoreBookWndMessageData.h"

#include <new>

namespace
{
void QueueHelpRequest(CLoreBookMessages* request, int32_t next)
{
    // A new request has no reference: the holder keeps it while the queue
    // takes its own.
    SmartPtr<CLoreBookMessages> held(request);
    // Null means the allocation failed, as the openers pass on the result of new unchecked; the
    // request is then dropped silently.
    if (request != nullptr) {
        QueueGamePopup(CHelpWnd::POPUP_KIND, request, next != 0);
    }
}

template <typename TRequest> void QueueNamedHelpRequest(const CDataDefObject* subject, int32_t next)
{
    if (subject == nullptr || GetOrvanePopupManager() == nullptr || GetHelpWnd() == nullptr) {
        return;
    }
    auto* request = new (std::nothrow) TRequest();
    if (request != nullptr) {
        // Only the internal name goes into the request, so TRequest needs a default constructor
        // and SetName.
        request->SetName(subject->GetInternalName());
    }
    QueueHelpRequest(request, next);
}
} // namespace

void OpenHelpIndex(int32_t next)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueHelpRequest(new (std::nothrow) CLoreBookWndMessageData_IndexMode(0), next);
}

void OpenHelpForDef(CDataDefObject* definition, int32_t next)
{
    if (definition == nullptr || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueHelpRequest(new (std::nothrow) CLoreBookWndMessageData_DataDefObject(definition), next);
}

void OpenHelpOnTech(const CDataDefObject* tech, int32_t next)
{
    QueueNamedHelpRequest<CLoreBookWndMessageData_TechData>(tech, next);
}

void OpenHelpOnImprovement(const CDataDefObject* improvement, int32_t next)
{
    QueueNamedHelpRequest<CLoreBookWndMessageData_ImprovementType>(improvement, next);
}

void OpenHelpOnSpell(const CDataDefObject* spell, int32_t next)
{
    QueueNamedHelpRequest<CLoreBookWndMessageData_SpellDef>(spell, next);
}

void OpenHelpOnTutorial(const char* tutorialName, int32_t next)
{
    // The null test must come first, as the next one reads the name's first character.
    if (tutorialName == nullptr || tutorialName[0] == '\0' || GetOrvanePopupManager() == nullptr) {
        return;
    }
    QueueHelpRequest(new (std::nothrow) CLoreBookWndMessageData_Tutorial(tutorialName), next);
}
