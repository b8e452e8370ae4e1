#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct SDescriptionElement;

// A handle to one element of a device description read by a small,
// forgiving XML reader: enough to find a gateway's services, not a general
// XML library (the game's data files have their own). Names are compared
// without regard to ASCII case throughout.
//
// Handles share the element: an element lives while its parent or any handle
// holds it, so a child taken from a tree outlives the tree's last handle
// (detached). An empty handle answers every question with nothing.
//
// The text comes from the network: Parse refuses texts longer than
// MAX_TEXT_BYTES and nesting deeper than MAX_DEPTH elements, so a hostile
// description costs bounded memory and stack.
//
// Threads: a tree belongs to the thread that parsed it.
class DescriptionNode
{
public:
    static constexpr size_t MAX_TEXT_BYTES = 1024 * 1024;
    static constexpr int MAX_DEPTH = 64;

    DescriptionNode() = default;

    // The first top element named name (declarations are searched through:
    // a document's elements sit inside its "<?xml" declaration); the top node
    // itself when name is null. Empty when the text does not parse or holds
    // no such element. Missing end tags are no failure: the end of the text
    // closes what is open.
    static DescriptionNode Parse(std::string_view text, const char* name);

    // Child elements whose whole name ("s:Body") equals name.
    int ChildCount(const char* name) const;
    // The index-th (from 0) child element whose local name (behind the first
    // ':') equals name; empty when there is none.
    DescriptionNode GetChild(const char* name, int index) const;
    // The index-th text of the element, entities decoded, or null. Valid
    // while this handle, or another holding the element, lives.
    const char* GetText(int index) const;

    bool IsEmpty() const { return m_Element == nullptr; }

private:
    explicit DescriptionNode(std::shared_ptr<SDescriptionElement> element);

    std::shared_ptr<SDescriptionElement> m_Element;
};
