#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CDataDefObject;

// Walks one top-level element of a definition document and its descendants,
// creating definitions through the factory and handing fields to the
// definition they belong to (see GenericXMLLoader.h for the reading rules).
//
// Each open definition remembers the depth of the element that made it, and
// leaving that depth closes it. So an element that made no definition (an
// unknown tag without a name, a factory refusal) never costs the enclosing
// definition its place: the fields after it still go to their owner.
//
// Every definition on the stack holds a reference, which the walker releases
// when it closes it or is destroyed; the output list gets one reference of
// its own per definition created.
//
// Threads: one walk, one thread.
class CGenericXMLWalker
{
public:
    // A non-null start definition is the bottom of the stack; it receives the
    // fields of the walked element. The list may be null. The source path is
    // one PoolDefText gave.
    CGenericXMLWalker(CDataDefObject* start, std::vector<CDataDefObject*>* output,
                      const std::string& pooledSourcePath, int32_t origin);
    ~CGenericXMLWalker();

    CGenericXMLWalker(const CGenericXMLWalker&) = delete;
    CGenericXMLWalker& operator=(const CGenericXMLWalker&) = delete;

    // Walks the element's descendants in document order. The element's own
    // attributes (its "InternalName" aside, which named it) are never
    // applied: they describe the container, not a field.
    void Walk(pugi::xml_node element);

private:
    struct SOpenDef
    {
        CDataDefObject* def;   // one reference
        int depth;             // of the element that made it; 0 for the walked element
    };

    // Reads one element at the depth given (1 for the walked element's
    // children). Answers whether the walk goes down from it, to the child
    // put in below.
    bool Visit(pugi::xml_node node, int nodeDepth, pugi::xml_node& below);
    // Gives the new definition the source path and origin and records it in
    // the output list (with a reference for the list).
    void AdoptCreated(CDataDefObject* def);
    // The definition that receives fields now: the innermost open one.
    CDataDefObject* GetOwner() const;
    void ApplyAttributes(pugi::xml_attribute first);

    std::vector<SOpenDef> m_Open;
    std::vector<CDataDefObject*>* m_Output;
    const std::string& m_SourcePath;   // pooled
    int32_t m_Origin;
};
