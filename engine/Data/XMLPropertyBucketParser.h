#pragma once

#include "engine/Data/XMLPropertyBucket.h"

#include <pugixml.hpp>

// Fills a bucket from one XML element and its descendants (walked with
// node.traverse(parser)): the bucket is emptied, the element's attributes
// are added, then every descendant element whose first child holds a value
// adds (element name, value) and its attributes. Elements without children
// add nothing. With qualify set, attribute names are stored as
// "element|attribute". The target's OnChanged runs at the end.
//
// Threads: one walk, one thread.
class CXMLPropertyBucketParser : public pugi::xml_tree_walker
{
public:
    // The target is borrowed and must outlive the walk; without one the
    // parser fills its own bucket.
    explicit CXMLPropertyBucketParser(IXMLPropertyBucket* target = nullptr, bool qualify = false);
    CXMLPropertyBucketParser(const CXMLPropertyBucketParser&) = delete;
    CXMLPropertyBucketParser& operator=(const CXMLPropertyBucketParser&) = delete;

    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

    // The target, or the parser's own bucket.
    IXMLPropertyBucket& GetBucket() { return *m_Target; }

private:
    void ApplyAttributes(const pugi::xml_node& node);

    IXMLPropertyBucket m_OwnBucket;
    IXMLPropertyBucket* m_Target;   // borrowed, or &m_OwnBucket
    bool m_Qualify;
};
