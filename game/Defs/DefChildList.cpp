/*
 * Validates child definitions as they are read and supplies the registry-based way of making them.
 * AppendTaggedDefChildren turns a tag into its type id and a maker, and the header's template then
 * passes each loaded child through AcceptReadDefChild.
 */
#include "game/Defs/DefChildList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"

bool AcceptReadDefChild(CSaveArchive* archive, CDataDefObject* child, int loaded, int32_t typeID)
{
    if (loaded != 0 && !archive->HasError() && child->GetTypeID() == typeID) {
        // Children read from a stream keep their numbers; later ones must
        // not repeat them (a damaged stream may carry the largest number).
        RaiseDataDefCreationCounterPast(typeID, child->GetSequenceNumber());
        return true;
    }
    // Only a child that loaded but has the wrong type is logged here; a short read just sets the
    // archive's error below.
    if (loaded != 0 && child->GetTypeID() != typeID) {
        EchoDebugMessage("ERROR: a child definition '%s' of type %d stands where type %d belongs",
                         child->GetInternalName(), child->GetTypeID(), typeID);
    }
    archive->SetError("a child definition could not be read");
    return false;
}

bool AppendTaggedDefChildren(CSaveArchive* archive, const char* tag, std::vector<CDataDefObject*>& children)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        archive->SetError("a child definition of an unregistered tag");
        return false;
    }
    // The type id comes from the same tag the maker uses, so a child whose Load changes its type
    // is rejected.
    return AppendDefChildren(archive, row->typeID, children,
                             [tag]() { return CreateUnlistedDataDef(tag, nullptr); });
}
