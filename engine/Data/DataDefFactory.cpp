/*
 * Sends every request for a definition to one installed function, or to a fallback that makes
 * unknown definitions while none is installed. The pointer is atomic because loading threads may
 * read it at the same time.
 */
#include "engine/Data/DataDefFactory.h"

#include "engine/Data/DataDefObject.h"
#include "engine/Data/GenericXMLLoader.h"

#include <atomic>

namespace
{
std::atomic<DataDefFactoryFn> g_Factory{nullptr};

// Without the game's registry every tag counts as unregistered: a named
// element becomes an unknown definition (type id 0), a nameless one nothing.
CDataDefObject* CreateUnregisteredDef(const char* tag, const char* name, CDataDefObject* parent)
{
    if (tag == nullptr || tag[0] == '\0' || name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    CDataDefObject* def = CreateUnknownDataDefObject(tag, name);
    if (def == nullptr) {
        return nullptr;
    }
    def->SetTagName(tag);
    def->SetTypeID(0);
    def->SetInternalName(name, 0);
    // The result of AddChild is ignored: adopted or not, the definition is returned with the
    // caller's reference.
    if (parent != nullptr) {
        parent->AddChild(def);
    }
    return def;
}
} // namespace

void SetDataDefFactory(DataDefFactoryFn factory)
{
    g_Factory = factory;
}

DataDefFactoryFn GetDataDefFactory()
{
    return g_Factory.load();
}

CDataDefObject* CreateDataDefThroughFactory(const char* tag, const char* name, CDataDefObject* parent)
{
    // Loaded once, so the null test and the call use the same pointer even if another is installed
    // in between.
    const DataDefFactoryFn factory = g_Factory.load();
    if (factory != nullptr) {
        return factory(tag, name, parent);
    }
    return CreateUnregisteredDef(tag, name, parent);
}
