/*
 * Holds the fields of trigger results that do not act, as plain name and value texts. SetField
 * collects them, Load and Save move them through an archive, and WriteElementXML puts them back as
 * elements in the same order. Run touches neither the player nor the unit; a mask shared by all
 * instances limits its warning to one per kind.
 */
#include "game/Triggers/UnbuiltTriggerResult.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"

#include <strings.h>

#include <atomic>

namespace
{
// One warning per kind for the program's run, so a repeatable trigger does
// not fill the log.
std::atomic<uint32_t> g_WarnedKinds{0};
} // namespace

CUnbuiltTriggerResult::CUnbuiltTriggerResult(int32_t kind, const char* tag, const char* defaultName)
    : m_Kind(kind), m_Tag(tag)
{
    SetInternalName(defaultName, 1);
}

int CUnbuiltTriggerResult::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const uint32_t count = archive->ReadCount(8);
    // Loading replaces the fields already held, and the error test in the loop ends it at the
    // first failed read.
    m_Fields.clear();
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::pair<std::string, std::string> field;
        archive->ReadString(field.first);
        archive->ReadString(field.second);
        m_Fields.push_back(std::move(field));
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CUnbuiltTriggerResult: the saved fields of a '%s' result are cut short", m_Tag);
        // The last field may have been read only in part, so all are dropped rather than kept
        // incomplete.
        m_Fields.clear();
        return 0;
    }
    return 1;
}

int CUnbuiltTriggerResult::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Fields.size()));
    for (const std::pair<std::string, std::string>& field : m_Fields) {
        archive->WriteString(field.first);
        archive->WriteString(field.second);
    }
    return 1;
}

int CUnbuiltTriggerResult::SetField(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    if (::strcasecmp(name, "InternalName") == 0) {
        return CGameTriggerResult::SetField(name, value);
    }
    // A repeated name adds another entry instead of replacing the first, so repeated elements
    // survive a write.
    m_Fields.emplace_back(name, value != nullptr ? value : "");
    return 1;
}

int CUnbuiltTriggerResult::Run(CPlayer* player, CUnit* unit)
{
    // One bit per kind, so kinds must lie in 0 to 31. For kind 5 the bit is 32: the first run
    // finds it clear in the old mask and warns, later runs find it set.
    const uint32_t bit = 1u << uint32_t(m_Kind);
    if ((g_WarnedKinds.fetch_or(bit) & bit) == 0) {
        EchoDebugMessage("WARNING: CUnbuiltTriggerResult: trigger results of kind %d ('%s') do not act in this "
                         "game yet; '%s' did nothing",
                         m_Kind, m_Tag, GetInternalName());
    }
    return 0;
}

void CUnbuiltTriggerResult::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    for (const std::pair<std::string, std::string>& field : m_Fields) {
        if (field.second.empty()) {
            writer.AddElement(element, field.first.c_str());
        } else {
            writer.AddTextElement(element, field.first.c_str(), field.second);
        }
    }
}
