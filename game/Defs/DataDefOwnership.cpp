/*
 * Clears the keep-alive word before the release, because that release may be the last.
 */
#include "game/Defs/DataDefOwnership.h"

#include "engine/Data/DataDefObject.h"

void ReleaseOwnedDataDef(CDataDefObject* definition)
{
    if (definition == nullptr) {
        return;
    }
    definition->SetKeepAlive(0);
    definition->Release();
}
