#include "engine/Data/GenericXMLWalker.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/DefinitionFieldContext.h"
#include "engine/Data/XMLTextCoding.h"

#include <cstring>

namespace
{
// What an element's attributes tell the walk, each value cleaned as it is
// read: one pass over them, where asking the library for each attribute by
// name walks them all again.
struct SElementAttributes
{
    bool noParse = false;
    const char* internalName = "";
};

SElementAttributes ReadElementAttributes(pugi::xml_attribute first)
{
    SElementAttributes read;
    bool named = false;
    for (pugi::xml_attribute attribute = first; attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        const char* value = CleanDefinitionXMLValue(attribute);
        if (std::strcmp(name, "NoParse") == 0) {
            read.noParse = true;
        } else if (!named && std::strcmp(name, "InternalName") == 0) {
            read.internalName = value;
            named = true;
        }
    }
    return read;
}

// Elements the reader never takes: the checksum block's lists and anything
// a writer marked as not for parsing.
bool IsPassedOver(const char* name, const SElementAttributes& attributes)
{
    // The first letter spares the comparisons on nearly every element.
    if ((name[0] == 'I' && std::strcmp(name, "Ignore") == 0) ||
        (name[0] == 'T' && std::strcmp(name, "Translate") == 0)) {
        return true;
    }
    return attributes.noParse;
}

bool IsValueNode(pugi::xml_node_type type)
{
    return type == pugi::node_pcdata || type == pugi::node_cdata;
}
} // namespace

CGenericXMLWalker::CGenericXMLWalker(CDataDefObject* start, std::vector<CDataDefObject*>* output,
                                     const std::string& pooledSourcePath, int32_t origin)
    : m_Output(output), m_SourcePath(pooledSourcePath), m_Origin(origin)
{
    if (start != nullptr) {
        start->AddRef();
        m_Open.push_back({start, 0});
    }
}

CGenericXMLWalker::~CGenericXMLWalker()
{
    while (!m_Open.empty()) {
        m_Open.back().def->Release();
        m_Open.pop_back();
    }
}

void CGenericXMLWalker::Walk(pugi::xml_node element)
{
    if (element.type() != pugi::node_element) {
        return;
    }
    // Walked by hand rather than by the library's traversal: that visits
    // every value node too and asks the library for more per element, and
    // the walk is most of a definition load. Every question put to the
    // library is a call into it, so none is asked twice.
    pugi::xml_node node = element.first_child();
    if (!node) {
        return;
    }
    int depth = 1;
    // Made once: even an empty handle is made by a call into the library.
    pugi::xml_node below;
    for (;;) {
        if (node.type() == pugi::node_element && Visit(node, depth, below)) {
            node = below;
            ++depth;
            continue;
        }
        // Up past every last child, then on to the next sibling.
        pugi::xml_node next = node.next_sibling();
        while (!next) {
            node = node.parent();
            if (--depth == 0) {
                return;
            }
            next = node.next_sibling();
        }
        node = next;
    }
}

bool CGenericXMLWalker::Visit(pugi::xml_node node, int nodeDepth, pugi::xml_node& below)
{
    // Close every definition opened at this depth or below it: the walk has
    // left those elements. One that made no definition opened nothing, so it
    // cannot take the enclosing definition's place with it; and the children
    // of an element passed over go to the definition enclosing it, never to
    // the sibling before it.
    while (!m_Open.empty() && m_Open.back().depth >= nodeDepth) {
        m_Open.back().def->Release();
        m_Open.pop_back();
    }
    // Empty elements and elements with attributes only add nothing.
    const pugi::xml_node first = node.first_child();
    if (!first) {
        return false;
    }
    const bool isValue = IsValueNode(first.type());
    // A value's element is a field, with nothing below it to walk but in
    // mixed content; any other element's children are walked.
    const bool walkBelow = !isValue || first.next_sibling();
    if (walkBelow) {
        below = first;
    }
    const char* name = node.name();
    // The document comes uncleaned: each element is visited once, so each
    // value read is cleaned once, here, before anything reads it.
    const pugi::xml_attribute firstAttribute = node.first_attribute();
    const bool hasAttributes = bool(firstAttribute);
    const SElementAttributes attributes = hasAttributes ? ReadElementAttributes(firstAttribute) : SElementAttributes();
    if (IsPassedOver(name, attributes)) {
        return walkBelow;
    }
    if (isValue) {
        const char* value = CleanDefinitionXMLValue(first);
        if (CDataDefObject* owner = GetOwner()) {
            const CDefinitionFieldScope field(m_SourcePath, name);
            owner->SetField(name, value);
        }
    } else {
        const char* internalName = attributes.internalName;
        CDataDefObject* owner = GetOwner();
        if (CDataDefObject* def = CreateDataDefThroughFactory(name, internalName, owner)) {
            AdoptCreated(def);
            if (owner == nullptr && *internalName == '\0') {
                // A definition of its own is found by its name; the factory
                // made one up, which no other definition knows.
                DebugMessage("WARNING: %s: a %s has no InternalName; it is known as '%s'", m_SourcePath.c_str(),
                             name, def->GetInternalName());
            }
            // The factory's reference becomes the stack's.
            m_Open.push_back({def, nodeDepth});
        }
    }
    if (hasAttributes) {
        ApplyAttributes(firstAttribute);
    }
    return walkBelow;
}

void CGenericXMLWalker::AdoptCreated(CDataDefObject* def)
{
    def->SetPooledSourceFile(m_SourcePath);
    def->SetOrigin(m_Origin);
    if (m_Output != nullptr) {
        def->AddRef();
        m_Output->push_back(def);
    }
}

CDataDefObject* CGenericXMLWalker::GetOwner() const
{
    return m_Open.empty() ? nullptr : m_Open.back().def;
}

void CGenericXMLWalker::ApplyAttributes(pugi::xml_attribute first)
{
    // A definition element's attributes go to the new definition; a field
    // element's to the definition that holds the field.
    CDataDefObject* owner = GetOwner();
    if (owner == nullptr) {
        return;
    }
    // Walked by hand: most elements have no attribute, and the range's
    // iterators cost calls into the library even then.
    for (pugi::xml_attribute attribute = first; attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        const char* value = attribute.value();
        if (name[0] != '\0' && value[0] != '\0') {
            const CDefinitionFieldScope field(m_SourcePath, name);
            owner->SetField(name, value);
        }
    }
}
