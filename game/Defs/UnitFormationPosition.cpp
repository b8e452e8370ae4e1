#include "game/Defs/UnitFormationPosition.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <vector>

namespace
{
constexpr const char* FORMATION_POSITION_SEPARATORS = ", \t\n\r\v\f";
} // namespace

int CUnitFormationPosition::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_ReplacedBy);
    m_LODLevel = archive->ReadInt32();
    m_LeaderPosition = archive->ReadInt32();
    m_AttackingPosition = archive->ReadInt32();
    m_X = archive->ReadFloat();
    m_Y = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CUnitFormationPosition::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_ReplacedBy);
    archive->WriteInt32(m_LODLevel);
    archive->WriteInt32(m_LeaderPosition);
    archive->WriteInt32(m_AttackingPosition);
    archive->WriteFloat(m_X);
    archive->WriteFloat(m_Y);
    return archive->HasError() ? 0 : 1;
}

int CUnitFormationPosition::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "Position")) {
        std::vector<std::string> tokens;
        SplitDefTokens(value, FORMATION_POSITION_SEPARATORS, tokens);
        m_X = tokens.size() > 0 ? ParseDefFloat(tokens[0].c_str()) : 0.0f;
        m_Y = tokens.size() > 1 ? ParseDefFloat(tokens[1].c_str()) : 0.0f;
    } else if (platform::EqualsNoCase(name, "LODLevel")) {
        m_LODLevel = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "ReplacedBy")) {
        m_ReplacedBy = value != nullptr ? value : "";
    } else if (platform::EqualsNoCase(name, "LeaderPosition")) {
        m_LeaderPosition = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "AttackingPosition")) {
        m_AttackingPosition = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}

void CUnitFormationPosition::GetPosition2D(float& x, float& y) const
{
    x = m_X;
    y = m_Y;
}

void CUnitFormationPosition::GetPosition3D(float& x, float& height, float& z) const
{
    x = m_X;
    height = 0.0f;
    z = m_Y;
}
