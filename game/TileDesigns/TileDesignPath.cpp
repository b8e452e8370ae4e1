/*
 * Keeps an ordered list of waypoints with one reference on each, and moves it to and from the
 * archive and out to XML. Load and AddWaypointCopy fill the list, while AddChild just sets the
 * holder of a waypoint. Clear undoes all of it and serves the destructor and ClearData too. The
 * path's scene node is held apart from the list, with a reference of its own.
 */
#include "game/TileDesigns/TileDesignPath.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/SceneNode.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
// The least a waypoint record takes: the base record's four texts and
// three words, then its own name and ten words.
constexpr size_t TILE_DESIGN_MIN_WAYPOINT_BYTES = 4 * 4 + 3 * 4 + 4 + 11 * 4;
} // namespace

CTileDesignPath::~CTileDesignPath()
{
    Clear();
}

int CTileDesignPath::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The old waypoints go only after the base record was read, so a failure there leaves the list
    // untouched. Each loses its holder before the release, since one that is kept alive elsewhere
    // must not go on naming this path.
    for (CTileDesignPathWaypoint* waypoint : m_Waypoints) {
        waypoint->ClearDesignParent();
        waypoint->Release();
    }
    m_Waypoints.clear();
    std::string name;
    archive->ReadString(name);
    SetDesignElementName(name);
    const uint32_t count = archive->ReadCount(TILE_DESIGN_MIN_WAYPOINT_BYTES);
    // The error test ends the loop after the first short record instead of making an empty
    // waypoint for each one still counted.
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        CTileDesignPathWaypoint* waypoint = new CTileDesignPathWaypoint();
        // Owned by this path alone: the last release frees it.
        waypoint->SetKeepAlive(0);
        waypoint->AddRef();
        // Listed before its record is read, so a waypoint whose Load fails is still owned and gets
        // released by Clear.
        m_Waypoints.push_back(waypoint);
        waypoint->SetDesignParent(this);
        waypoint->Load(archive);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CTileDesignPath::Load: path '%s' is cut short or holds a bad waypoint count",
                         GetInternalName());
        return 0;
    }
    return 1;
}

int CTileDesignPath::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // Name, count, then the records: Load reads by position, so a change of order here needs the
    // same change there.
    archive->WriteString(GetDesignElementName());
    archive->WriteInt32(int32_t(m_Waypoints.size()));
    for (CTileDesignPathWaypoint* waypoint : m_Waypoints) {
        waypoint->Save(archive);
    }
    return 1;
}

int CTileDesignPath::AddChild(CDataDefObject* child)
{
    // The cast gives null for a null child as well as for another type, so both answer 0. No
    // reference is taken on the waypoint.
    auto* waypoint = dynamic_cast<CTileDesignPathWaypoint*>(child);
    if (waypoint == nullptr) {
        return 0;
    }
    waypoint->SetDesignParent(this);
    return 1;
}

int CTileDesignPath::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr || !platform::EqualsNoCase(name, "InternalName")) {
        return 0;
    }
    SetDesignElementName(value);
    return 1;
}

void CTileDesignPath::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element)
{
    writer.AddAttribute(element, nullptr, "InternalName", GetDesignElementName());
    for (size_t i = 0; i < m_Waypoints.size(); ++i) {
        CTileDesignPathWaypoint* waypoint = m_Waypoints[i];
        // The stored waypoints are renamed too, not just the output, which is why this method is
        // not const. A path named "walk" with two waypoints gives "walk_waypoint0" and
        // "walk_waypoint1".
        waypoint->SetDesignElementName(GetDesignElementName() + "_waypoint" + std::to_string(i));
        waypoint->WriteXMLElement(writer, writer.AddElement(element, CTileDesignPathWaypoint::TAG));
    }
}

CTileDesignPathWaypoint* CTileDesignPath::GetWaypoint(uint32_t index) const
{
    if (index >= m_Waypoints.size()) {
        return nullptr;
    }
    m_Waypoints[index]->AddRef();
    return m_Waypoints[index];
}

int CTileDesignPath::AddWaypointCopy(const CTileDesignPathWaypoint* waypoint)
{
    if (waypoint == nullptr) {
        return 0;
    }
    CTileDesignPathWaypoint* copy = new CTileDesignPathWaypoint();
    copy->SetKeepAlive(0);
    // The source's reserved words are not copied; they stay zero in the new waypoint.
    copy->SetTagName(CTileDesignPathWaypoint::TAG);
    copy->SetTypeID(CTileDesignPathWaypoint::TYPE_ID);
    copy->SetPosition(waypoint->GetPosition());
    copy->SetDirection(waypoint->GetDirection());
    copy->SetTimeToWaypoint(waypoint->GetTimeToWaypoint());
    copy->SetAnimationID(waypoint->GetAnimationID());
    copy->AddRef();
    m_Waypoints.push_back(copy);
    return 1;
}

void CTileDesignPath::Clear()
{
    ClearDesignParent();
    RemoveGraphic();
    for (CTileDesignPathWaypoint* waypoint : m_Waypoints) {
        waypoint->ClearDesignParent();
        // Release returns the references left: anything but 0 means that another holder keeps the
        // waypoint. The message prints the path's name, so the name is emptied last.
        const int32_t left = waypoint->Release();
        if (left != 0) {
            EchoDebugMessage("Tile Design Path leaked path waypoint: %s %d references.",
                             GetDesignElementName().c_str(), int(left));
        }
    }
    m_Waypoints.clear();
    SetDesignElementName(std::string());
}

void CTileDesignPath::SetGraphic(CSceneNode* graphic)
{
    // Setting the same graphic again takes its count from 1 to 2 and back to 1; releasing first
    // could free the node. Unlike RemoveGraphic, this leaves the old node under its scene parent.
    if (graphic != nullptr) {
        graphic->AddRef();
    }
    CSceneNode* old = m_Graphic;
    m_Graphic = graphic;
    if (old != nullptr) {
        old->Release();
    }
}

CSceneNode* CTileDesignPath::GetGraphic() const
{
    if (m_Graphic != nullptr) {
        m_Graphic->AddRef();
    }
    return m_Graphic;
}

void CTileDesignPath::RemoveGraphic()
{
    CSceneNode* graphic = m_Graphic;
    m_Graphic = nullptr;
    if (graphic == nullptr) {
        return;
    }
    // The path's own reference, now in the local, keeps the node alive while its parent drops it.
    if (CSceneNode* parent = graphic->GetParent()) {
        parent->RemoveChild(graphic);
    }
    graphic->Release();
}
