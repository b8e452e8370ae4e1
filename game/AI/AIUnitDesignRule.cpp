/*
 * Fills a design rule from parsed elements or from an archive, and writes it back. While elements
 * are parsed, CreateChild makes the limits, SetField takes the texts and AddChild queues the
 * limits; OnEndLoadData must then run to file them by resource name. Load and Save handle the base
 * data, the category and the limits in the same order, which has to stay in step.
 */
#include "game/AI/AIUnitDesignRule.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"

int CAIUnitDesignRule::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_UnitCategory);
    // A failed category read stops here, before the limits are read. The rule may then be partly
    // filled, so callers must heed the 0.
    if (archive->HasError() || !m_Limits.Load(archive)) {
        return 0;
    }
    return 1;
}

int CAIUnitDesignRule::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_UnitCategory);
    return m_Limits.Save(archive);
}

int CAIUnitDesignRule::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CAIUnitResourceLimit::TYPE_ID) {
        return 0;
    }
    auto* limit = dynamic_cast<CAIUnitResourceLimit*>(child);
    if (limit == nullptr) {
        return 0;
    }
    m_Limits.AddPending(limit);
    return 1;
}

CDataDefObject* CAIUnitDesignRule::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CAIUnitResourceLimit::TAG)) {
        return nullptr;
    }
    return NewOwnedDefChild<CAIUnitResourceLimit>();
}

int CAIUnitDesignRule::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 1);
    } else if (platform::EqualsNoCase(name, "AIUnitCategory")) {
        m_UnitCategory = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

int CAIUnitDesignRule::OnEndLoadData()
{
    m_Limits.FilePending([](const CAIUnitResourceLimit& limit) { return limit.GetResourceName(); });
    return 1;
}

// Resets only what this class adds; the internal name is not touched here.
void CAIUnitDesignRule::Clear()
{
    m_UnitCategory.clear();
    m_Limits.Clear();
}
