#pragma once

#include "engine/Core/CoreRefCount.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSaveArchive;

// The base of every definition read from the XML data folders (unit types,
// spells, terrain, the global constants record, map tiles, ...). It holds
// what every definition shares: the internal name and its hash (the key of
// every lookup), the tag it was created from, its type id, the file it came
// from, an origin word from the loader's caller and a creation sequence
// number; and the virtual interface through which the XML reader fills a
// definition, parents own children, and the binary image and saved games
// carry it.
//
// A definition is kept alive (keep-alive word 1): a release that brings its
// count to 0 does not delete it. Its type's list or its owning definition
// deletes it; derived classes never rely on Release for destruction, although
// the factory, the reader and lookups take and drop references all the same.
//
// Threads: a definition is filled by one loading thread and read-only after
// the end-of-load passes; the reference count itself is atomic.
class CDataDefObject : public CCoreRefCount
{
public:
    // Empty texts, origin 0, name hash -1, type id 0, sequence number 0.
    CDataDefObject();
    // A fresh count (0), kept alive, with every field copied (the name hash too).
    CDataDefObject(const CDataDefObject& other);
    // Copies the same fields; the references held on this object stay.
    CDataDefObject& operator=(const CDataDefObject& other);
    ~CDataDefObject() override;

    // Binary form: internal name, tag name, source file, auxiliary text (each
    // an int32 byte count and the bytes), then origin, sequence number and
    // type id (int32). A derived class calls the base first, then does its own.
    //
    // Load: 1 when the whole form was read. 0 for a null archive or a read
    // past the end of the stream, logged once with "ERROR: "; the caller
    // then fails its own load and uses nothing of this definition. The name
    // hash is recomputed from the internal name read.
    virtual int Load(CSaveArchive* archive);
    // 1 when written, 0 for a null archive.
    virtual int Save(CSaveArchive* archive);

    // The owned child of that internal name with a reference added for the
    // caller, or null. Whether the tag is compared is up to the class.
    virtual CDataDefObject* FindChild(const char* tag, const char* name) = 0;
    // Adopts a child (taking its own reference); nonzero when adopted.
    virtual int AddChild(CDataDefObject* child) = 0;
    // Creates a child for a tag this definition owns, with one reference
    // for the caller; the factory then offers it to AddChild. The base owns
    // no children and returns null.
    virtual CDataDefObject* CreateChild(const char* tag, const char* name);
    // Takes one named text read from XML: an attribute, or a leaf element
    // and its text. Nonzero when taken; the reader ignores the result.
    virtual int SetField(const char* name, const char* value) = 0;
    // The fix-up after every definition has been read (names resolved to
    // definitions, derived tables built). 0 reports a failure.
    virtual int OnEndLoadData() = 0;
    // Writes the definition as an XML file. S_OK or a failure code.
    virtual HRESULT WriteXML(const char* path, int flag) = 0;
    // Back to the freshly constructed content (lists cleared, owned children
    // released), so that a later element of the same name replaces this one
    // while every pointer to the object stays valid. The base does nothing.
    virtual void ClearData();

    // Never null.
    const char* GetInternalName() const { return m_InternalName.c_str(); }
    // With force 0 and a name already set: nothing changes and the result is
    // 0. Otherwise stores the name (null stores an empty text), sets the name
    // hash to HashDefName of it and returns that hash.
    int32_t SetInternalName(const char* name, int force);
    bool HasInternalName() const { return !m_InternalName.empty(); }
    // HashDefName of the internal name; -1 while no name was ever set.
    int32_t GetNameHash() const { return m_NameHash; }

    // Null stores an empty text. The getters never return null. The tag is
    // pooled (DefTextPool.h): every definition of a tag shares it.
    void SetTagName(const char* tag);
    const char* GetTagName() const { return m_TagName->c_str(); }
    // The path is pooled (DefTextPool.h): the definitions of one file share it.
    void SetSourceFile(const char* path);
    // A path PoolDefText gave: the walker pools a file's path once for all
    // the definitions of the file.
    void SetPooledSourceFile(const std::string& pooledPath) { m_SourceFile = &pooledPath; }
    const char* GetSourceFile() const { return m_SourceFile->c_str(); }
    void SetAuxText(const char* text);
    const char* GetAuxText() const { return m_AuxText.c_str(); }

    int32_t GetTypeID() const { return m_TypeID; }
    void SetTypeID(int32_t typeID) { m_TypeID = typeID; }
    int32_t GetSequenceNumber() const { return m_SequenceNumber; }
    void SetSequenceNumber(int32_t sequenceNumber) { m_SequenceNumber = sequenceNumber; }
    // A word from the loader's caller; the framework gives it no meaning.
    int32_t GetOrigin() const { return m_Origin; }
    void SetOrigin(int32_t origin) { m_Origin = origin; }

private:
    void AssignInternalName(std::string_view name);

    std::string m_InternalName;
    int32_t m_SequenceNumber = 0;      // the type's creation counter when the factory made it
    const std::string* m_TagName;      // pooled
    int32_t m_TypeID = 0;              // 1..182 once the factory stamped it; 0 for unknown tags
    const std::string* m_SourceFile;   // pooled; empty when not read from XML
    int32_t m_Origin = 0;
    std::string m_AuxText;             // carried by copies and the binary form only
    int32_t m_NameHash = -1;
};

// HashName of a C string (case-insensitive): the hash stored as a
// definition's name hash, for callers that look definitions up by name.
int32_t HashDefName(const char* name);

// List parsers for XML values. The text is split at every ',' and ' ', runs
// of them separating like one; each piece gives its leading number (0 when
// it has none). Every output is first set to 0; pieces beyond the count are
// ignored; a null or empty text leaves all outputs 0.

// 1 when three pieces were read, else 0.
int ParseIntTriple(const char* text, int32_t& a, int32_t& b, int32_t& c);
// 1 when four pieces were read, else 0.
int ParseIntQuad(const char* text, int32_t& a, int32_t& b, int32_t& c, int32_t& d);
void ParseVector3(const char* text, float& x, float& y, float& z);
void ParseVector2(const char* text, float& x, float& y);
