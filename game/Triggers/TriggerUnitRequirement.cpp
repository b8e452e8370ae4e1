/*
 * Stores a trigger result's unit condition field by field and answers it by asking
 * FindTriggerUnitOfType for a match.
 */
#include "game/Triggers/TriggerUnitRequirement.h"

#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Objects/Unit.h"
#include "game/Triggers/TriggerUnitLookup.h"

#include <strings.h>

int STriggerUnitRequirement::SetField(const char* name, const char* value)
{
    // A null value counts as empty text, so a null ReqUnitTypeName removes the requirement.
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "ReqUnitTypeName") == 0) {
        typeName = text;
    } else if (::strcasecmp(name, "ReqUnitAlive") == 0) {
        alive = ParseDataInt32(text);
    } else if (::strcasecmp(name, "ReqUnitOwner") == 0) {
        owner = ParseDataInt32(text);
    } else {
        return 0;
    }
    return 1;
}

bool STriggerUnitRequirement::IsMet() const
{
    if (typeName.empty()) {
        return true;
    }
    CUnit* unit = FindTriggerUnitOfType(typeName.c_str(), owner, alive);
    if (unit == nullptr) {
        return false;
    }
    // Only existence matters here, so the reference the lookup handed over is given back at once.
    unit->Release();
    return true;
}

void STriggerUnitRequirement::WriteXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // Without a type IsMet ignores alive and owner, so leaving them out loses no condition.
    if (!typeName.empty()) {
        writer.AddTextElement(element, "ReqUnitTypeName", typeName);
        writer.AddLongElement(element, "ReqUnitAlive", alive);
        writer.AddLongElement(element, "ReqUnitOwner", owner);
    }
}
