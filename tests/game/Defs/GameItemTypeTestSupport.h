/*
 * Shared ground for the item type tests: the fixture wraps a body in a GameItemType element, reads
 * it into the registry, finishes the load and looks the item up by name. The free functions build
 * child elements to append to such a body.
 */
#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <string>

// The definitions registry with item types read from small XML elements.
class CGameItemTypeTest : public CDefinitionsTest
{
protected:
    static SmartPtr<CGameItemType> FindItem(const char* name)
    {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(name, 0));
        return item;
    }

    // One "GameItemType" element of that name and body, read and finished.
    static SmartPtr<CGameItemType> ReadItem(const std::string& name, const std::string& body)
    {
        // Name and body are pasted in as they are, so special characters must already be escaped
        // by the caller, as in "Sun &amp; Moon".
        ReadXml("<GameItemTypes><GameItemType InternalName=\"" + name + "\">" + body +
                "</GameItemType></GameItemTypes>");
        FinishGameItemTypes();
        return FindItem(name.c_str());
    }
};

inline std::string ItemCostXml(const char* resource, const char* amount)
{
    return std::string("<ProductionRequirement><Type>Resource</Type><Attribute>") + resource +
           "</Attribute><Value>" + amount + "</Value></ProductionRequirement>";
}

inline std::string ItemPrereqXml(const char* type, const char* attribute)
{
    // Target and value are fixed at Player and 1; callers vary only type and attribute.
    return std::string("<Prereq><Type>") + type + "</Type><Target>Player</Target><Attribute>" + attribute +
           "</Attribute><Value>1</Value></Prereq>";
}

inline std::string ItemStatModifierXml(const char* stat, const char* value)
{
    return std::string("<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>") + stat +
           "</StrVal><Value>" + value + "</Value></GameModifier>";
}
