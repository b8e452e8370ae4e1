#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CDataDefObject;

// Reading definition files. A document is walked element by element: an
// element whose first child is a text (or CDATA) is a field of the current
// definition (CDataDefObject::SetField with its name and text); any other
// element asks the factory (DataDefFactory.h) for a definition of its tag and
// "InternalName", nested in the enclosing one. Attributes go to SetField
// too: those of a definition element to the new definition, those of a field
// element to the enclosing one. "NoParse" elements, "Ignore" and "Translate"
// are never read; comments, processing instructions and the document type
// are dropped; CDATA is kept; values are trimmed of leading and trailing
// white space. The five predefined entities and numeric character references
// in texts and attribute values are decoded (CDATA is taken as written).
// Files are read in the encoding their declaration names: "ISO-8859-1" (the
// house encoding) is converted to UTF-8 in memory, "UTF-8" taken as is.
//
// Output lists receive every definition created during a walk with one
// reference each, which the caller releases.
//
// Threads: several loading threads may read different files at once; each
// walk is private, the factory and the list of unknown definitions lock.

// E_INVALIDARG when no file exists at the path (nothing read, nothing
// logged: the caller names the failure). E_FAIL when the file cannot be read
// or its document does not parse whole (an empty file included), after an
// "ERROR: " line naming the file, the parser's description and the byte
// offset in the file: no definition of it is created or changed. The same
// for a document that nests elements more than 64 deep (no definition needs
// a tenth of that), after an "ERROR: " line naming the file. Otherwise S_OK. The parent and the list may be null.
HRESULT GenericLoadXMLFile(const char* path, CDataDefObject* parent, std::vector<CDataDefObject*>* output,
                           int32_t origin);
// As GenericLoadXMLFile for a file whose bytes the caller has read whole
// with ReadWholeFile (a zero byte after them), to look at them first: they
// are taken over and parsed where they lie. E_INVALIDARG for null bytes or a
// zero length, as for a file that is not there.
HRESULT GenericLoadXMLFileBytes(std::unique_ptr<char[]> bytes, size_t length, const char* path,
                                CDataDefObject* parent, std::vector<CDataDefObject*>* output, int32_t origin);
// E_INVALIDARG for a null text or a zero size; otherwise as a file, with the
// source name stored in the definitions as their source file and named in
// the log.
HRESULT GenericLoadXMLBuffer(const char* text, size_t size, const char* sourceName, CDataDefObject* parent,
                             std::vector<CDataDefObject*>* output, int32_t origin);

// The generic definition for an element whose tag no type registers: the
// one already made for that name (and, when the tag is not empty, that tag
// without regard to case), else a new CUnknownDataDefObject held by the
// global list; named, and tagged with the tag as given (when not empty),
// under the list's lock. One reference for the caller. Null for a null or
// empty name.
CDataDefObject* CreateUnknownDataDefObject(const char* tag, const char* name);
// OnEndLoadData on every unknown definition; 0 when there are none, else 1.
int FinishUnknownDataDefObjects();
// Drops the global list's reference on every unknown definition and empties
// it; a definition nobody else holds is freed. Run at the full unload.
void ReleaseUnknownDataDefObjects();
// How many unknown definitions the global list holds.
size_t GetUnknownDataDefObjectCount();

// The first non-null definition in [first, last) whose name hash equals the
// key, else last. Works on any range of pointers to definitions.
template <class Iterator>
Iterator FindDefByNameHash(Iterator first, Iterator last, int32_t key)
{
    for (; first != last; ++first) {
        if (*first != nullptr && (*first)->GetNameHash() == key) {
            break;
        }
    }
    return first;
}

// OnEndLoadData on every non-null definition in [first, last); answers how
// many reported a failure (returned 0).
template <class Iterator>
int CallOnEndLoadDataForEach(Iterator first, Iterator last)
{
    int failures = 0;
    for (; first != last; ++first) {
        if (*first != nullptr && (*first)->OnEndLoadData() == 0) {
            ++failures;
        }
    }
    return failures;
}
