/*
 * Saves, loads and writes out unit behaviours as an internal name plus a list of name and value
 * pairs. A concrete kind supplies its tag and its fields, and the base code turns them into
 * archive data or XML. The slot functions wrap this for an owner that may hold no behaviour: they
 * store a presence flag and the tag first, so that loading can create the right kind before it
 * reads the body.
 */
#include "game/AI/AIUnitBehavior.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"

#include <strings.h>

namespace
{
// More fields than any behaviour element holds.
constexpr uint32_t MAX_SAVED_FIELDS = 256;
} // namespace

CAIUnitBehavior::CAIUnitBehavior()
{
    SetKeepAlive(0);
}

CAIUnitBehavior::~CAIUnitBehavior() = default;

// Everything is read into local variables first, so a failed load leaves the behaviour as it was.
int CAIUnitBehavior::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::string name;
    archive->ReadString(name);
    const uint32_t count = archive->ReadCount(8);
    // Checked before the vector is sized, so a damaged count cannot cause a huge allocation.
    if (count > MAX_SAVED_FIELDS) {
        EchoDebugMessage("ERROR: CAIUnitBehavior: %u saved fields is more than a behaviour holds", count);
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> fields(count);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        archive->ReadString(fields[i].first);
        archive->ReadString(fields[i].second);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CAIUnitBehavior: the saved fields of a '%s' are cut short", GetBehaviorTag());
        return 0;
    }
    SetInternalName(name.c_str(), 1);
    // A field this kind no longer knows is passed over.
    for (const std::pair<std::string, std::string>& field : fields) {
        SetField(field.first.c_str(), field.second.c_str());
    }
    return 1;
}

// Writes the name, the field count and the pairs, in the order Load expects. The tag is not part
// of this; SaveAIUnitBehaviorSlot writes it ahead.
int CAIUnitBehavior::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> fields;
    CollectFields(fields);
    archive->WriteString(std::string(GetInternalName()));
    archive->WriteInt32(int32_t(fields.size()));
    for (const std::pair<std::string, std::string>& field : fields) {
        archive->WriteString(field.first);
        archive->WriteString(field.second);
    }
    return 1;
}

// Handles just the internal name, in any letter case, and returns 0 for other names.
int CAIUnitBehavior::SetField(const char* name, const char* value)
{
    if (name != nullptr && ::strcasecmp(name, "InternalName") == 0) {
        SetInternalName(value, 1);
        return 1;
    }
    return 0;
}

// The internal name becomes an attribute, left out when there is none; the fields become child
// elements with text.
void CAIUnitBehavior::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    pugi::xml_node element = writer.AddElement(parent, GetBehaviorTag());
    if (HasInternalName()) {
        writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    }
    std::vector<std::pair<std::string, std::string>> fields;
    CollectFields(fields);
    for (const std::pair<std::string, std::string>& field : fields) {
        writer.AddTextElement(element, field.first.c_str(), field.second);
    }
}

// A further kind has to be accepted here and also built in CreateAIUnitBehavior, which makes the
// same class for every accepted tag.
int32_t IsAIUnitBehaviorTag(const char* tag)
{
    return tag != nullptr && ::strcasecmp(tag, CAIUnitBehavior_WaveTowardsTarget::TAG) == 0 ? 1 : 0;
}

// The new behaviour is returned with a reference that the caller must release; a null or unknown
// tag gives null.
CAIUnitBehavior* CreateAIUnitBehavior(const char* tag)
{
    if (IsAIUnitBehaviorTag(tag) == 0) {
        return nullptr;
    }
    CAIUnitBehavior* behavior = new CAIUnitBehavior_WaveTowardsTarget();
    behavior->AddRef();
    return behavior;
}

void SaveAIUnitBehaviorSlot(CSaveArchive* archive, CAIUnitBehavior* behavior)
{
    archive->WriteInt32(behavior != nullptr ? 1 : 0);
    if (behavior != nullptr) {
        archive->WriteString(std::string(behavior->GetBehaviorTag()));
        behavior->Save(archive);
    }
}

// Returns 1 with a null out for an empty slot and 0 for a failure. The old value of out is
// overwritten without a release, so the caller must let go of it beforehand.
int LoadAIUnitBehaviorSlot(CSaveArchive* archive, CAIUnitBehavior*& out)
{
    out = nullptr;
    const int32_t held = archive->ReadInt32();
    // The flag means nothing after a failed read, so the error is tested before it is used.
    if (archive->HasError()) {
        return 0;
    }
    if (held == 0) {
        return 1;
    }
    std::string tag;
    archive->ReadString(tag);
    CAIUnitBehavior* behavior = CreateAIUnitBehavior(tag.c_str());
    if (behavior == nullptr) {
        EchoDebugMessage("ERROR: CAIUnitBehavior: a saved unit behaviour has the unknown tag '%s'", tag.c_str());
        return 0;
    }
    if (behavior->Load(archive) == 0) {
        // Drops the reference taken at creation; out is still null at this point.
        behavior->Release();
        return 0;
    }
    // The creation reference passes to the caller.
    out = behavior;
    return 1;
}
