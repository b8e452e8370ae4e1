/*
 * Finds prop models through the registry's list for PROP_MODEL_TYPE_ID and reads their text
 * through the generic definition class; a failed cast at either step gives null.
 */
#include "game/TileDesigns/TileDesignPropModels.h"

#include "game/Defs/DataDefTypeList.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"

CDataDefObject* FindBoundPropModel(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const auto* list = dynamic_cast<const CDataDefTypeList*>(GetDataDefTypeList(PROP_MODEL_TYPE_ID));
    CDataDefObject* model = list != nullptr ? list->FindByName(name) : nullptr;
    // The list's answer is checked by type id again, and a reference is added only after that
    // check, so a refused definition needs no Release.
    if (model == nullptr || !IsBoundPropModel(model)) {
        return nullptr;
    }
    model->AddRef();
    return model;
}

bool IsBoundPropModel(const CDataDefObject* definition)
{
    return definition != nullptr && definition->GetTypeID() == PROP_MODEL_TYPE_ID;
}

const char* GetBoundPropModelText(const CDataDefObject* definition, const char* field)
{
    const auto* generic = dynamic_cast<const CGenericDataDef*>(definition);
    return generic != nullptr ? generic->FindFieldValue(field) : nullptr;
}
