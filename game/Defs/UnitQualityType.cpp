/*
 * Holds one training grade and moves it between XML, the save archive and memory. SetField and
 * AddChild fill it from elements, with CreateChild making the child objects. Load and Save carry
 * the same fields in one fixed order, so a change to either needs the same change in the other.
 * Modifiers and prerequisites sit in two vectors that own a reference on each entry, given back by
 * Reset and the destructor. After loading, LinkTechBonuses hands the prerequisites on once,
 * guarded by a flag that Reset lowers.
 */
#include "game/Defs/UnitQualityType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechUnlockBonuses.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
// A child of the tag made through the registry, one reference for the
// caller; null when it is not of class T.
template <class T>
T* NewQualityChild(const char* tag, const char* name)
{
    // The registry picks the class from the tag, so the result is checked here. An object of
    // another class is released at once, since the caller sees only null and could not give the
    // reference back.
    CDataDefObject* child = CreateUnlistedDataDef(tag, name);
    T* typed = dynamic_cast<T*>(child);
    if (typed == nullptr && child != nullptr) {
        child->Release();
    }
    return typed;
}

// Reads one count-prefixed block of children, refusing a count over the cap
// before anything is made.
template <class T>
bool AppendQualityChildren(CSaveArchive* archive, const char* tag, int32_t typeID, std::vector<T*>& children)
{
    // The count is only peeked at, because AppendDefChildren reads it again as part of the block.
    // With the cap at 256, a count of 256 goes on and 257 is refused. A failed peek, a zero or a
    // negative count is left for AppendDefChildren to deal with.
    int32_t count = 0;
    if (archive->Peek(&count, sizeof(count)) != 0 && uint32_t(count) > CUnitQualityType::MAX_STORED_CHILDREN &&
        count > 0) {
        archive->SetError("UnitQualityType: more children than a quality can hold");
        return false;
    }
    // Children are made without a name here, unlike in CreateChild, where the element supplies
    // one.
    return AppendDefChildren(archive, typeID, children, [tag] { return NewQualityChild<T>(tag, nullptr); });
}
} // namespace

CUnitQualityType::CUnitQualityType() = default;

CUnitQualityType::~CUnitQualityType()
{
    ReleaseDefChildren(m_Modifiers);
    ReleaseDefChildren(m_Prereqs);
}

int CUnitQualityType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    archive->ReadString(m_Image);
    m_TrainingMultiplier = archive->ReadFloat();
    // The error check comes before the lists so that no count is taken from a stream that already
    // ran short. On failure the fields and children read so far stay in the object;
    // LoadUnitQualityTypes then destroys the whole type.
    if (archive->HasError() ||
        !AppendQualityChildren(archive, COrvaneGameModifier::TAG, COrvaneGameModifier::TYPE_ID, m_Modifiers) ||
        !AppendQualityChildren(archive, CPrereqType::TAG, CPrereqType::TYPE_ID, m_Prereqs)) {
        return 0;
    }
    return 1;
}

int CUnitQualityType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteString(m_Image);
    archive->WriteFloat(m_TrainingMultiplier);
    // Modifiers go before prerequisites, as Load expects them. The two blocks carry no tag in this
    // function, so their order tells them apart.
    if (WriteDefChildren(archive, m_Modifiers) == 0 || WriteDefChildren(archive, m_Prereqs) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CUnitQualityType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CUnitQualityType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // The type id chooses the list and the cast confirms the class. An object whose id matches but
    // whose class does not falls through to the 0 at the end, with no reference taken.
    if (child->GetTypeID() == CPrereqType::TYPE_ID) {
        if (auto* prereq = dynamic_cast<CPrereqType*>(child)) {
            prereq->AddRef();
            m_Prereqs.push_back(prereq);
            return 1;
        }
    } else if (child->GetTypeID() == COrvaneGameModifier::TYPE_ID) {
        if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(child)) {
            modifier->AddRef();
            m_Modifiers.push_back(modifier);
            return 1;
        }
    }
    return 0;
}

CDataDefObject* CUnitQualityType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CPrereqType::TAG)) {
        // The class's own TAG is passed on rather than the caller's text, so the registry gets one
        // spelling whatever the letter case of the element.
        return NewQualityChild<CPrereqType>(CPrereqType::TAG, name);
    }
    if (platform::EqualsNoCase(tag, COrvaneGameModifier::TAG)) {
        return NewQualityChild<COrvaneGameModifier>(COrvaneGameModifier::TAG, name);
    }
    return nullptr;
}

int CUnitQualityType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text, which clears a text field instead of failing.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "Description")) {
        m_Description = text;
    } else if (platform::EqualsNoCase(name, "Image")) {
        m_Image = text;
    } else if (platform::EqualsNoCase(name, "TrainingMultiplier")) {
        m_TrainingMultiplier = ParseDefFloat(text);
    } else {
        return 0;
    }
    return 1;
}

int CUnitQualityType::OnEndLoadData()
{
    return 1;
}

HRESULT CUnitQualityType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CUnitQualityType::ClearData()
{
    Reset();
}

void CUnitQualityType::Reset()
{
    m_Description.clear();
    m_Image.clear();
    ReleaseDefChildren(m_Modifiers);
    ReleaseDefChildren(m_Prereqs);
    // The flag must fall together with the prerequisites. Left set, it would make LinkTechBonuses
    // skip the ones loaded next.
    m_TechBonusesLinked = false;
}

void CUnitQualityType::LinkTechBonuses()
{
    // Every end of load runs the pass: a second run would hand each
    // technology the same bonuses again.
    if (m_TechBonusesLinked) {
        return;
    }
    // Prerequisites added after this point are not linked until a Reset and another pass. The
    // texts are passed as they stand now, so the fields must be filled before the call.
    m_TechBonusesLinked = true;
    AddGenericPrereqTechBonuses(m_Prereqs, "UnitQualityType", GetInternalName(), m_DisplayName, m_Description,
                                m_Image);
}
