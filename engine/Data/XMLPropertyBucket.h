#pragma once

#include "engine/Data/PropertyBucket.h"

#include <pugixml.hpp>

// A stored bucket of settings read from and written to XML (layout objects,
// screen settings). Derived classes learn of a new content through OnChanged.
//
// Threads: one thread at a time.
class IXMLPropertyBucket : public CPropertyBucket
{
public:
    IXMLPropertyBucket() = default;
    IXMLPropertyBucket(const IXMLPropertyBucket& other) = default;
    IXMLPropertyBucket& operator=(const IXMLPropertyBucket& other) = default;
    ~IXMLPropertyBucket() override;

    // Copies the other's pairs (nothing when it is this bucket), then OnChanged.
    virtual void Assign(const IXMLPropertyBucket& other);
    // Called after the content was replaced; empty here.
    virtual void OnChanged();
    // Appends to the node, for every pair in map order, an element named
    // after the pair holding its value as text; pairs with an empty value are
    // not written. Nothing for a null node.
    virtual void WriteXML(pugi::xml_node node) const;
};
