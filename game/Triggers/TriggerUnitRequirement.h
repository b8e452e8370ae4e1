#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class CXMLFileCreator;

// A unit a result needs on the map before it acts: a unit of the type
// (empty: no requirement), owned by Owner unless that is -1, and living
// unless Alive is 0.
struct STriggerUnitRequirement
{
    std::string typeName;
    int32_t alive = 1;
    int32_t owner = -1;

    // "ReqUnitTypeName", "ReqUnitAlive", "ReqUnitOwner" (letter case
    // ignored); 1 when the name was one of them.
    int SetField(const char* name, const char* value);
    // 1 without a requirement or when such a unit exists.
    bool IsMet() const;
    // The three elements, only when a type is named.
    void WriteXML(CXMLFileCreator& writer, pugi::xml_node element) const;
};
