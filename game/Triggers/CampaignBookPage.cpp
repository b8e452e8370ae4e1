/*
 * Fills one campaign book page from the definition reader or from a saved game, and writes it back
 * as archive data or XML. From a definition, CreateChild makes each objective, AddChild puts it in
 * the required list whatever its kind, and OnEndLoadData then moves the optional ones out, so the
 * two lists are only right after that call. Load fills both lists directly and needs no such step.
 * Both lists own a reference on each entry, given up in the destructor and before Load refills
 * them.
 */
#include "game/Triggers/CampaignBookPage.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Quests/ObjectiveDef.h"

#include <strings.h>

#include <utility>

namespace
{
void WriteObjectiveXML(CXMLFileCreator& writer, pugi::xml_node parent, const CObjectiveDef& objective)
{
    pugi::xml_node element = writer.AddElement(parent, CObjectiveDef::TAG);
    // The reader takes no empty value: empty texts are left out.
    if (!objective.GetIcon().empty()) {
        writer.AddTextElement(element, "Icon", objective.GetIcon());
    }
    if (!objective.GetText().empty()) {
        writer.AddTextElement(element, "Text", objective.GetText());
    }
    // Written for required objectives too, since IsOptional is what OnEndLoadData sorts by.
    writer.AddLongElement(element, "IsOptional", objective.IsOptional());
}

// Adds to the end of the caller's list without emptying it. The caller must release each entry it
// was given.
void AppendHeld(const std::vector<CObjectiveDef*>& from, std::vector<CObjectiveDef*>& out)
{
    for (CObjectiveDef* objective : from) {
        objective->AddRef();
        out.push_back(objective);
    }
}
} // namespace

COpenCampaignBookPage::COpenCampaignBookPage()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

COpenCampaignBookPage::~COpenCampaignBookPage()
{
    ReleaseDefChildren(m_Objectives);
    ReleaseDefChildren(m_OptionalObjectives);
}

int COpenCampaignBookPage::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    for (std::string* text : {&m_LargeHeaderText, &m_MediumHeaderText, &m_SmallHeaderText, &m_BodyText,
                              &m_ImagePath}) {
        archive->ReadString(*text);
    }
    // Emptied first, so that a page loaded again from a stream without a sound does not keep the
    // earlier one. Version 146 leaves it empty, version 147 reads it.
    m_Sound.clear();
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_SOUND) {
        archive->ReadString(m_Sound);
    }
    // The next calls append, so a second Load would otherwise add to the objectives already held.
    ReleaseDefChildren(m_Objectives);
    ReleaseDefChildren(m_OptionalObjectives);
    const auto make = [] { return NewOwnedDefChild<CObjectiveDef>(); };
    // Required before optional, as Save writes them. A failure in the first list skips the second
    // and leaves the page partly filled.
    if (!AppendDefChildren(archive, CObjectiveDef::TYPE_ID, m_Objectives, make) ||
        !AppendDefChildren(archive, CObjectiveDef::TYPE_ID, m_OptionalObjectives, make)) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int COpenCampaignBookPage::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    for (const std::string* text : {&m_LargeHeaderText, &m_MediumHeaderText, &m_SmallHeaderText, &m_BodyText,
                                    &m_ImagePath}) {
        archive->WriteString(*text);
    }
    // Must stay the same test as in Load: a sound written but not read would shift the objective
    // counts that follow it.
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_SOUND) {
        archive->WriteString(m_Sound);
    }
    return WriteDefChildren(archive, m_Objectives) != 0 && WriteDefChildren(archive, m_OptionalObjectives) != 0
               ? 1
               : 0;
}

// The tag alone decides and the name is ignored. The reference on the new objective belongs to the
// caller.
CDataDefObject* COpenCampaignBookPage::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || ::strcasecmp(tag, CObjectiveDef::TAG) != 0) {
        return nullptr;
    }
    return NewOwnedDefChild<CObjectiveDef>();
}

int COpenCampaignBookPage::AddChild(CDataDefObject* child)
{
    // An objective already held answers 1 without a second entry or reference, so it is neither
    // listed nor released twice.
    for (const CObjectiveDef* held : m_Objectives) {
        if (held == child) {
            return 1;
        }
    }
    return AdoptDefChild(child, m_Objectives);
}

// The name must not be null, which SetField checks first. The table points at this page's own
// members, so it is built on each call.
std::string* COpenCampaignBookPage::FindText(const char* name)
{
    const std::pair<const char*, std::string*> texts[] = {
        {"LargeHeaderText", &m_LargeHeaderText}, {"MediumHeaderText", &m_MediumHeaderText},
        {"SmallHeaderText", &m_SmallHeaderText}, {"BodyText", &m_BodyText},
        {"ImagePath", &m_ImagePath},             {"Sound", &m_Sound},
    };
    for (const auto& text : texts) {
        if (::strcasecmp(name, text.first) == 0) {
            return text.second;
        }
    }
    return nullptr;
}

int COpenCampaignBookPage::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value empties the text. A name outside the table goes to the base class, which is how
    // "InternalName" is taken.
    if (std::string* text = FindText(name)) {
        *text = value != nullptr ? value : "";
        return 1;
    }
    return CGameTriggerResult::SetField(name, value);
}

// Pointers change lists but reference counts stay as they are. With A, B (optional) and C read,
// the required list ends as A, C and the optional list gains B. A second call moves nothing.
int COpenCampaignBookPage::OnEndLoadData()
{
    std::vector<CObjectiveDef*> required;
    for (CObjectiveDef* objective : m_Objectives) {
        (objective->IsOptional() != 0 ? m_OptionalObjectives : required).push_back(objective);
    }
    // The old list dies with the local vector, which frees only the pointers and not the
    // objectives.
    m_Objectives.swap(required);
    return 1;
}

void COpenCampaignBookPage::WritePageXML(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    pugi::xml_node element = writer.AddElement(parent, TAG);
    writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    const std::pair<const char*, const std::string*> texts[] = {
        {"LargeHeaderText", &m_LargeHeaderText}, {"MediumHeaderText", &m_MediumHeaderText},
        {"SmallHeaderText", &m_SmallHeaderText}, {"BodyText", &m_BodyText},
        {"ImagePath", &m_ImagePath},             {"Sound", &m_Sound},
    };
    for (const auto& text : texts) {
        writer.AddTextElement(element, text.first, *text.second);
    }
    // Required objectives first; each group keeps its own order when the page is read again.
    for (const std::vector<CObjectiveDef*>* list : {&m_Objectives, &m_OptionalObjectives}) {
        for (const CObjectiveDef* objective : *list) {
            WriteObjectiveXML(writer, element, *objective);
        }
    }
}

void COpenCampaignBookPage::GetObjectives(std::vector<CObjectiveDef*>& out) const
{
    AppendHeld(m_Objectives, out);
}

void COpenCampaignBookPage::GetOptionalObjectives(std::vector<CObjectiveDef*>& out) const
{
    AppendHeld(m_OptionalObjectives, out);
}
