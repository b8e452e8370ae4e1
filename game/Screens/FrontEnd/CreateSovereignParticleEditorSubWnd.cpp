/*
 * Runs the page on which a particle effect is chosen, placed and tried on a unit type or on one of
 * its equipment models. Refresh fills the effect and object lists together with the vectors behind
 * them, and a choice in the object list makes HandleMessage load that object's model files and
 * fill the attachment list. Line positions serve as indices into those vectors, so a list and its
 * vector must be filled and emptied together. Apply and Export read the selections and entry
 * fields afresh on each call. At most one attachment is on trial: RemoveCurrentAttachment takes it
 * off before the next goes on, when the unit type is set to null, and on destruction.
 */
#include "game/Screens/FrontEnd/CreateSovereignParticleEditorSubWnd.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationLocator.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/ISkeletonLocalFrame.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/MapKeyTables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <new>

CCreateSovereignParticleEditorSubWnd* g_pCreateSovereignParticleEditorSubWnd = nullptr;

namespace
{
constexpr int32_t PARTICLE_EDITOR_POPUP_MESSAGE_BOX = 61;
constexpr int32_t PARTICLE_EDITOR_FIELD_LENGTH = 16;
// The pointer's moves, right clicks and the scene view's camera notices.
constexpr uint32_t PARTICLE_EDITOR_QUIET_CODES[] = {MWIN_MOUSE_MOVE, MWIN_RIGHT_CLICK, 0x8059, 0x805B};

// The position in this table is the control's index, because CreateControls registers entry i
// under index i; the order must therefore match EControl. The names do not always tell the role:
// entry 10, "Particle_Offset_Y_Title2", is the Z offset's title, and entry 21,
// "Particle_Rotation_X_Value2", is the scale field.
constexpr const char* PARTICLE_EDITOR_CONTROL_NAMES[] = {
    "Particle_List_Title",
    "Particle_List_Title_2",
    "Particle_List_Title_3",
    "Particle_List_1",
    "Particle_List_2",
    "Particle_List_3",
    "Particle_Offset_Title",
    "Particle_Rotation_Title",
    "Particle_Offset_X_Title",
    "Particle_Offset_Y_Title",
    "Particle_Offset_Y_Title2",
    "Particle_Rotation_X_Title",
    "Particle_Rotation_Y_Title",
    "Particle_Rotation_Z_Title",
    "Particle_Offset_Title2",
    "Particle_Offset_X_Value",
    "Particle_Offset_Y_Value",
    "Particle_Offset_Z_Value",
    "Particle_Rotation_X_Value",
    "Particle_Rotation_Y_Value",
    "Particle_Rotation_Z_Value",
    "Particle_Rotation_X_Value2",
    "Particle_Editor_Button_1",
    "Particle_Editor_Button_2",
};
// This compares the number of names only. A name added or dropped stops the build, but two names
// in the wrong order still compile and swap their controls.
static_assert(sizeof(PARTICLE_EDITOR_CONTROL_NAMES) / sizeof(PARTICLE_EDITOR_CONTROL_NAMES[0]) ==
              CCreateSovereignParticleEditorSubWnd::CONTROL_COUNT);

// Pairs a static text control with its string key. Offset and rotation share the axis keys, so
// "XAxis" labels both control 8 and control 11. The two buttons are not in the table because their
// texts go through SetButtonText.
struct SParticleEditorText
{
    uint32_t control;
    const char* key;
};
constexpr SParticleEditorText PARTICLE_EDITOR_TEXTS[] = {
    {CCreateSovereignParticleEditorSubWnd::CONTROL_EFFECT_TITLE, "EffectListTitle"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OBJECT_TITLE, "ObjectListTitle"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ATTACHMENT_TITLE, "AttachmentListTitle"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_TITLE, "OffsetTitle"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_TITLE, "RotationTitle"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_X_TITLE, "XAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_Y_TITLE, "YAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_Z_TITLE, "ZAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_X_TITLE, "XAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_Y_TITLE, "YAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_Z_TITLE, "ZAxis"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_SCALE_TITLE, "Scale"},
};

// Pairs an entry field with the text it starts with. An untouched form describes no offset, no
// rotation and a scale of 1; the scale must not start at 0.0 like the others.
struct SParticleEditorField
{
    uint32_t control;
    const char* text;
};
constexpr SParticleEditorField PARTICLE_EDITOR_FIELDS[] = {
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_X, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_Y, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_OFFSET_Z, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_X, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_Y, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_ROTATION_Z, "0.0"},
    {CCreateSovereignParticleEditorSubWnd::CONTROL_SCALE, "1.0"},
};

// A free function has no page to ask for its strings, so it names the string table itself. Without
// memory for the box nothing is queued.
void QueueParticleEditorNoEffectBox()
{
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    const char* table = CCreateSovereignParticleEditorSubWnd::STRING_TABLE;
    box->SetTitle(classEditFieldWin::GetTableString(table, "MessageTitle", 0, 0));
    box->SetMessageText(classEditFieldWin::GetTableString(table, "NoSequencer", 0, 0));
    QueueGamePopup(PARTICLE_EDITOR_POPUP_MESSAGE_BOX, box.Get(), false);
}

// The selected line's index when it names one of count lines, else -1.
int32_t GetParticleEditorSelectedLine(const ListBox* list, size_t count)
{
    if (list == nullptr) {
        return -1;
    }
    const int32_t line = list->GetSelectedIndex();
    // A line index equal to the count is already past the end.
    return line >= 0 && size_t(line) < count && uint32_t(line) < list->GetItemCount() ? line : -1;
}
} // namespace

const char* const* CCreateSovereignParticleEditorSubWnd::GetControlNames()
{
    return PARTICLE_EDITOR_CONTROL_NAMES;
}

// Only the window's name, its layout file and the global pointer are set here. The controls come
// with Initialize, so the list pointers are null until then and the methods that use them test for
// that.
CCreateSovereignParticleEditorSubWnd::CCreateSovereignParticleEditorSubWnd(MWin* parent)
    : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    g_pCreateSovereignParticleEditorSubWnd = this;
}

CCreateSovereignParticleEditorSubWnd::~CCreateSovereignParticleEditorSubWnd()
{
    // The attachment is this page's experiment: it never outlives the page
    // on a definition that others keep.
    RemoveCurrentAttachment();
    m_Objects.clear();
    m_UnitType.Reset();
    // A page made later takes the pointer over in its constructor. Deleting the older page must
    // then leave the pointer alone.
    if (g_pCreateSovereignParticleEditorSubWnd == this) {
        g_pCreateSovereignParticleEditorSubWnd = nullptr;
    }
}

void CCreateSovereignParticleEditorSubWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    UseDefaultKeyMap(1);
    SetKeyMap(CCreateSovereignAppearanceSubWnd::KEY_MAP_NAME, GetCreateSovereignWndKeys(), &OnCreateSovereignKey);
    classEditFieldWin::Initialize();
}

void CCreateSovereignParticleEditorSubWnd::CreateControls()
{
    if (m_ControlsCreated) {
        return;
    }
    // Set before the work starts, so that a further call returns at once, even one made while the
    // controls are still being built.
    m_ControlsCreated = true;
    // The names are registered before the controls are created from the layout. Everything below
    // addresses the controls by these indices.
    for (uint32_t i = 0; i < CONTROL_COUNT; ++i) {
        SetControlName(PARTICLE_EDITOR_CONTROL_NAMES[i], i);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    for (const SParticleEditorText& text : PARTICLE_EDITOR_TEXTS) {
        SetStaticText(text.control, GetString(text.key, 0, 0));
    }
    SetButtonText(CONTROL_EXPORT, GetString("ExportBtn", 0, 0));
    SetButtonText(CONTROL_APPLY, GetString("ApplyBtn", 0, 0));
    for (const SParticleEditorField& field : PARTICLE_EDITOR_FIELDS) {
        SetEntryField(field.control, field.text, PARTICLE_EDITOR_FIELD_LENGTH);
    }
    // The cast gives null when the layout has no such control or has another kind under that name.
    // The page then works on without that list.
    m_EffectList = dynamic_cast<ListBox*>(GetControl(CONTROL_EFFECT_LIST));
    m_ObjectList = dynamic_cast<ListBox*>(GetControl(CONTROL_OBJECT_LIST));
    m_AttachmentList = dynamic_cast<ListBox*>(GetControl(CONTROL_ATTACHMENT_LIST));
    // The lists tell the page of a choice, whatever frame holds them.
    for (ListBox* list : {m_EffectList, m_ObjectList, m_AttachmentList}) {
        if (list != nullptr) {
            list->SetOwner(this);
        }
    }
}

void CCreateSovereignParticleEditorSubWnd::Show()
{
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->SetFreeCamera();
    }
    classEditFieldWin::Show();
}

// Keeps lists and vectors in step: line i of the effect list is m_EffectNames[i], and line k of
// the object list, for k above 0, is m_Objects[k - 1]. The vectors are filled even when a list
// control is missing.
void CCreateSovereignParticleEditorSubWnd::Refresh()
{
    m_EffectNames.clear();
    // Sorted: the sequencers' own order is that of their name hashes.
    std::list<std::string> names;
    ListEffectSequencerNamesSorted(names);
    m_EffectNames.assign(names.begin(), names.end());
    if (m_EffectList != nullptr) {
        m_EffectList->RemoveAllItems();
        for (size_t i = 0; i < m_EffectNames.size(); ++i) {
            m_EffectList->AddItem(m_EffectNames[i].c_str(), int32_t(i), ListBox::PLACE_END, 0, 0);
        }
    }

    m_Objects.clear();
    if (m_ObjectList != nullptr) {
        m_ObjectList->RemoveAllItems();
        m_ObjectList->AddItem(GetString("DefaultObject", 0, 0), 0, ListBox::PLACE_END, 0, 0);
    }
    if (CUnitType* type = GetUnitType()) {
        const char* modelType = type->GetUnitModelType().c_str();
        for (int32_t i = 0, count = type->GetEquipmentCount(); i < count; ++i) {
            SmartPtr<CGameItemType> item;
            // Attach takes over the reference that comes with the pointer, so it is given back
            // when the variable goes out of scope. The models below are treated the same way, and
            // those kept in m_Objects hold a reference of their own.
            item.Attach(type->GetEquipmentByIndex(i));
            if (!item) {
                continue;
            }
            std::vector<CGameItemTypeModel*> models;
            item->GetModels(models, modelType);
            for (size_t j = 0; j < models.size(); ++j) {
                SmartPtr<CGameItemTypeModel> model;
                model.Attach(models[j]);
                if (!model) {
                    continue;
                }
                if (m_ObjectList != nullptr) {
                    char line[256];
                    // An item with two models appears as "Name(0)" and "Name(1)". A name too long
                    // for the buffer is cut, not overrun.
                    std::snprintf(line, sizeof(line), "%s(%d)", item->GetDisplayName().c_str(), int32_t(j));
                    m_ObjectList->AddItem(line, i + 1, ListBox::PLACE_END, 0, 0);
                }
                m_Objects.push_back(model);
            }
        }
    }

    // The old names belonged to an object of the previous list. Until an object is chosen again,
    // the attachment point reads as empty, which means the root.
    m_AttachmentNames.clear();
    if (m_AttachmentList != nullptr) {
        m_AttachmentList->RemoveAllItems();
    }
}

intptr_t CCreateSovereignParticleEditorSubWnd::HandleMessage(MWin* /*window*/, uint32_t message,
                                                            uintptr_t /*param*/, uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits carry the index of the control that sent the message, so 22 there with a
    // click code is the Export button.
    const uint32_t index = message & 0xFFFFu;
    for (uint32_t quiet : PARTICLE_EDITOR_QUIET_CODES) {
        if (code == quiet) {
            return 1;
        }
    }
    switch (code) {
    case MWIN_BUTTON_CLICKED:
        if (index == CONTROL_EXPORT) {
            PlayButtonClickSound();
            ExportAttachment();
        } else if (index == CONTROL_APPLY) {
            PlayButtonClickSound();
            ApplyAttachment();
        }
        return 1;
    case ListBox::MSG_SELECTED:
        // Only the object list decides what another list shows. The chosen effect and attachment
        // point are read when Apply or Export runs, so selecting them needs no work here.
        if (index == CONTROL_OBJECT_LIST) {
            FillAttachmentList();
        }
        return 1;
    default:
        return 0;
    }
}

void CCreateSovereignParticleEditorSubWnd::SetUnitType(CUnitType* type)
{
    // Another type simply replaces the held one, and an attachment on trial stays where it is.
    // Letting go here cannot pull the type from under the removal below, as m_AttachmentType holds
    // its own reference.
    m_UnitType.Reset(type);
    if (type != nullptr) {
        return;
    }
    // The creator is done with its sovereign: an effect tried on an item's
    // model would otherwise stay on every unit that wears the item in the
    // game that follows, and the models would outlive their definitions.
    RemoveCurrentAttachment();
    m_Objects.clear();
    m_AttachmentNames.clear();
    // The effect list keeps its lines, since the effects do not depend on the unit type. The
    // object list loses even its default line until the next Refresh.
    for (ListBox* list : {m_ObjectList, m_AttachmentList}) {
        if (list != nullptr) {
            list->RemoveAllItems();
        }
    }
}

// The creator's type wins over the one given to SetUnitType, so two calls may return different
// types. Code that needs the type later must hold its own reference, as ApplyAttachment does with
// m_AttachmentType.
CUnitType* CCreateSovereignParticleEditorSubWnd::GetUnitType() const
{
    if (g_pCreateSovereignWnd != nullptr) {
        // The creator keeps its type alive while it is its type; only the
        // reference the getter added is given back here.
        SmartPtr<CUnitType> type;
        type.Attach(g_pCreateSovereignWnd->GetUnitType());
        if (type) {
            return type.Get();
        }
    }
    return m_UnitType.Get();
}

void CCreateSovereignParticleEditorSubWnd::FillAttachmentList()
{
    CollectAttachmentNames();
    if (m_AttachmentList == nullptr) {
        return;
    }
    m_AttachmentList->RemoveAllItems();
    // This first line shifts the rest: name i stands on line i + 1 although its value is i.
    // GetSelectedAttachmentPoint works with the line and undoes the shift.
    m_AttachmentList->AddItem(GetString("RootAttach", 0, 0), ROOT_ATTACH_VALUE, ListBox::PLACE_END, 0, 0);
    for (size_t i = 0; i < m_AttachmentNames.size(); ++i) {
        m_AttachmentList->AddItem(m_AttachmentNames[i].c_str(), int32_t(i), ListBox::PLACE_END, 0, 0);
    }
}

void CCreateSovereignParticleEditorSubWnd::CollectAttachmentNames()
{
    m_AttachmentNames.clear();
    CUnitType* type = GetUnitType();
    if (m_ObjectList == nullptr || type == nullptr) {
        return;
    }
    const int32_t line = m_ObjectList->GetSelectedIndex();
    if (line < 0) {
        return;
    }
    if (line == 0) {
        // Names from both files are appended without a search for duplicates. A name present in
        // both is listed twice, and either line yields the same attachment point because only the
        // name is used.
        AddModelAttachmentNames(type->GetModelPath());
        AddModelAttachmentNames(type->GetSkeletonPath());
        return;
    }
    if (size_t(line - 1) >= m_Objects.size()) {
        return;
    }
    const CGameItemTypeModel* model = m_Objects[size_t(line - 1)].Get();
    AddModelAttachmentNames(model->GetModelFile());
    AddModelAttachmentNames(model->GetSkeletonFile());
}

int CCreateSovereignParticleEditorSubWnd::AddModelAttachmentNames(const std::string& path)
{
    if (path.empty()) {
        return 0;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IAnimationCore> core;
    if (drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        return 0;
    }
    CAnimationHKBFileData* loaded = nullptr;
    // Both the result code and the pointer are tested, so a call that succeeds without delivering
    // a file also counts as not loaded.
    if (FAILED(core->LoadHKB(path.c_str(), &loaded, nullptr, false, nullptr, false, false)) || loaded == nullptr) {
        return 0;
    }
    SmartPtr<CAnimationHKBFileData> file;
    file.Attach(loaded);
    // The named objects first, then the frames of every skeleton, as the
    // scene looks an attachment point up among both.
    for (uint32_t i = 0; i < file->GetLocatorCount(); ++i) {
        SmartPtr<CAnimationLocator> locator;
        locator.Attach(file->GetLocator(i));
        // Objects without a name are left out. An empty name could not be told from the root, for
        // which GetSelectedAttachmentPoint returns an empty string.
        if (locator && !locator->GetName().empty()) {
            m_AttachmentNames.push_back(locator->GetName());
        }
    }
    for (uint32_t s = 0; s < file->GetSkeletonCount(); ++s) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(file->GetSkeleton(s));
        for (uint32_t f = 0; skeleton && f < skeleton->GetLocalFrameCount(); ++f) {
            SmartPtr<ISkeletonLocalFrame> frame;
            frame.Attach(skeleton->GetLocalFrame(f));
            if (frame && frame->GetName() != nullptr && *frame->GetName() != '\0') {
                m_AttachmentNames.push_back(frame->GetName());
            }
        }
    }
    // The result tells that the file was loaded, not that it held any names.
    return 1;
}

// Although const, this query may put a message box in the queue. Callers ask once per action and
// keep the answer.
int32_t CCreateSovereignParticleEditorSubWnd::GetSelectedEffectIndex() const
{
    const int32_t line = GetParticleEditorSelectedLine(m_EffectList, m_EffectNames.size());
    if (line < 0) {
        QueueParticleEditorNoEffectBox();
    }
    return line;
}

std::string CCreateSovereignParticleEditorSubWnd::GetSelectedAttachmentPoint() const
{
    // Line 0 is "RootAttach"; line b names attachment b - 1.
    const int32_t line = GetParticleEditorSelectedLine(m_AttachmentList, m_AttachmentNames.size() + 1);
    return line > 0 ? m_AttachmentNames[size_t(line - 1)] : std::string();
}

float CCreateSovereignParticleEditorSubWnd::ReadFieldValue(uint32_t control) const
{
    // atof reads as far as the text makes a number and reports no error: "2.5abc" gives 2.5, while
    // "abc" or an empty field gives 0. An emptied scale field therefore means a scale of 0, not
    // the starting 1.0.
    const char* text = GetEntryFieldText(control);
    return text != nullptr ? float(std::atof(text)) : 0.0f;
}

int CCreateSovereignParticleEditorSubWnd::ExportAttachment()
{
    // The form is written as it stands now, whether or not it was applied. No unit type is needed,
    // only a selected effect.
    const int32_t effect = GetSelectedEffectIndex();
    if (effect < 0) {
        return 0;
    }
    const std::string point = GetSelectedAttachmentPoint();
    EchoDebugMessage("<EffectAttachment>");
    // For the root the element is left out altogether, whereas ApplyAttachment sets the field to
    // an empty string.
    if (!point.empty()) {
        EchoDebugMessage("\t<Attachment>%s</Attachment>", point.c_str());
    }
    EchoDebugMessage("\t<EffectName>%s</EffectName>", m_EffectNames[size_t(effect)].c_str());
    // "%f" writes six decimals, so 0.25 becomes 0.250000 and anything finer is lost in the log.
    EchoDebugMessage("\t<EffectPosition>%f,%f,%f</EffectPosition>", double(ReadFieldValue(CONTROL_OFFSET_X)),
                     double(ReadFieldValue(CONTROL_OFFSET_Y)), double(ReadFieldValue(CONTROL_OFFSET_Z)));
    EchoDebugMessage("\t<EffectRotation>%f,%f,%f</EffectRotation>", double(ReadFieldValue(CONTROL_ROTATION_X)),
                     double(ReadFieldValue(CONTROL_ROTATION_Y)), double(ReadFieldValue(CONTROL_ROTATION_Z)));
    EchoDebugMessage("\t<EffectScale>%f</EffectScale>", double(ReadFieldValue(CONTROL_SCALE)));
    EchoDebugMessage("</EffectAttachment>");
    return 1;
}

int CCreateSovereignParticleEditorSubWnd::ApplyAttachment()
{
    // Checked before the effect, so that without a unit type the call ends quietly and no message
    // box appears.
    CUnitType* type = GetUnitType();
    if (type == nullptr) {
        return 0;
    }
    const int32_t effect = GetSelectedEffectIndex();
    if (effect < 0) {
        return 0;
    }
    // The earlier attachment goes only after both checks have passed; an Apply without a selected
    // effect leaves it in place. This call also clears both holder pointers, of which the code
    // below sets just one.
    RemoveCurrentAttachment();

    SmartPtr<CEffectAttachment> attachment(new (std::nothrow) CEffectAttachment());
    if (!attachment) {
        return 0;
    }
    // Made here and held only by this page and the list it joins.
    attachment->SetKeepAlive(0);
    attachment->SetEffectPosition(SDefVector3{ReadFieldValue(CONTROL_OFFSET_X), ReadFieldValue(CONTROL_OFFSET_Y),
                                              ReadFieldValue(CONTROL_OFFSET_Z)});
    attachment->SetEffectRotation(SDefVector3{ReadFieldValue(CONTROL_ROTATION_X),
                                              ReadFieldValue(CONTROL_ROTATION_Y),
                                              ReadFieldValue(CONTROL_ROTATION_Z)});
    char scale[64];
    // SetField takes text. Nine significant digits are enough to bring a float back unchanged: 0.1
    // is written as 0.100000001, and 1.0 as 1.
    std::snprintf(scale, sizeof(scale), "%.9g", double(ReadFieldValue(CONTROL_SCALE)));
    attachment->SetField("EffectScale", scale);
    attachment->SetField("Attachment", GetSelectedAttachmentPoint().c_str());
    attachment->SetField("EffectName", m_EffectNames[size_t(effect)].c_str());

    const int32_t object = m_ObjectList != nullptr ? m_ObjectList->GetSelectedIndex() : -1;
    if (object > 0 && size_t(object - 1) < m_Objects.size()) {
        m_AttachmentOwner = m_Objects[size_t(object - 1)];
        m_AttachmentOwner->AddEffectAttachment(attachment.Get());
    } else {
        // The holder is recorded with the attachment, because the selection or the creator's type
        // may differ by the time it has to come off.
        m_AttachmentType.Reset(type);
        type->AddEffectAttachment(attachment.Get());
    }
    m_CurrentAttachment = attachment;
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->RefreshScene(-1);
    }
    return 1;
}

// Works from the recorded holder, not from the current selection. Calling it with nothing applied
// is harmless, which lets the destructor and SetUnitType call it unconditionally.
void CCreateSovereignParticleEditorSubWnd::RemoveCurrentAttachment()
{
    if (m_CurrentAttachment) {
        if (m_AttachmentOwner) {
            m_AttachmentOwner->RemoveEffectAttachment(m_CurrentAttachment.Get());
        } else if (m_AttachmentType) {
            // The type hands its list's reference over, when it still lists it.
            const std::vector<CEffectAttachment*>& listed = m_AttachmentType->GetEffectAttachments();
            if (std::find(listed.begin(), listed.end(), m_CurrentAttachment.Get()) != listed.end()) {
                m_AttachmentType->RemoveEffectAttachment(m_CurrentAttachment.Get());
                // Gives back the reference that came from the type's list; the page's own goes
                // with the Reset below. The search above matters for this, since an attachment no
                // longer listed has no list reference left to release.
                m_CurrentAttachment->Release();
            }
        }
    }
    m_CurrentAttachment.Reset();
    m_AttachmentOwner.Reset();
    m_AttachmentType.Reset();
}
