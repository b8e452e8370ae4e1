/*
 * Maps archive names to factories and makes empty objects through them; registering a name again
 * replaces its earlier factory.
 */
#include "game/Events/IEventEmbeddedObject.h"

#include <map>
#include <string>

namespace
{
std::map<std::string, EventEmbeddedObjectFactory>& GetFactories()
{
    // Built on first use, so a registration made during static initialisation already finds the
    // map.
    static std::map<std::string, EventEmbeddedObjectFactory> factories;
    return factories;
}

}   // namespace

void SetEventEmbeddedObjectFactory(const char* archiveName, EventEmbeddedObjectFactory factory)
{
    if (archiveName == nullptr || archiveName[0] == '\0') {
        return;
    }
    if (factory == nullptr) {
        GetFactories().erase(archiveName);
        return;
    }
    GetFactories()[archiveName] = factory;
}

IEventEmbeddedObject* CreateEventEmbeddedObject(const char* archiveName)
{
    if (archiveName == nullptr) {
        return nullptr;
    }
    const auto found = GetFactories().find(archiveName);
    return found != GetFactories().end() ? found->second() : nullptr;
}
