/*
 * Loads, saves and fills in a spellbook and owns its list of nodes, holding one reference to each.
 * Nodes arrive either from an archive through Load or one by one through CreateChild and AddChild,
 * and all of them leave through Reset.
 */
#include "game/Spells/SpellbookDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Spells/SpellbookDefNode.h"

#include <strings.h>

namespace
{
CSpellbookDefNode* MakeSpellbookNode()
{
    CSpellbookDefNode* node = new CSpellbookDefNode();
    node->SetKeepAlive(0);
    node->SetTagName(CSpellbookDefNode::TAG);
    node->SetTypeID(CSpellbookDefNode::TYPE_ID);
    // This is the reference handed to whoever asked for the node.
    node->AddRef();
    return node;
}
} // namespace

CSpellbookDef::~CSpellbookDef()
{
    Reset();
}

int CSpellbookDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Icon);
    m_IsAvailableForSovereignCustomization = archive->ReadInt32();
    m_Cost = archive->ReadInt32();
    // Old nodes go before new ones are appended, so loading twice does not mix two lists. The
    // fields above are already overwritten if a later step fails.
    Reset();
    if (!AppendDefChildren(archive, CSpellbookDefNode::TYPE_ID, m_Nodes, &MakeSpellbookNode)) {
        return 0;
    }
    // The single reads are not checked; the archive's error state is tested once here.
    return archive->HasError() ? 0 : 1;
}

int CSpellbookDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Icon);
    archive->WriteInt32(m_IsAvailableForSovereignCustomization);
    archive->WriteInt32(m_Cost);
    return WriteDefChildren(archive, m_Nodes);
}

int CSpellbookDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CSpellbookDefNode::TYPE_ID) {
        return 0;
    }
    auto* node = dynamic_cast<CSpellbookDefNode*>(child);
    if (node == nullptr) {
        return 0;
    }
    // The book takes its own reference, so the creator still has to release the one from
    // CreateChild.
    node->AddRef();
    m_Nodes.push_back(node);
    return 1;
}

CDataDefObject* CSpellbookDef::CreateChild(const char* tag, const char*)
{
    if (tag == nullptr || strcasecmp(tag, CSpellbookDefNode::TAG) != 0) {
        return nullptr;
    }
    return MakeSpellbookNode();
}

int CSpellbookDef::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value is treated as empty text, while a null name is refused.
    const char* text = value != nullptr ? value : "";
    if (strcasecmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
    } else if (strcasecmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
    } else if (strcasecmp(name, "Icon") == 0) {
        m_Icon = text;
    } else if (strcasecmp(name, "Cost") == 0) {
        m_Cost = ParseDefInt(text);
    } else if (strcasecmp(name, "IsAvailableForSovereignCustomization") == 0) {
        m_IsAvailableForSovereignCustomization = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

void CSpellbookDef::ClearData()
{
    Reset();
}

void CSpellbookDef::Reset()
{
    ReleaseDefChildren(m_Nodes);
}
