#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CEffectAttachment;
class CGameItemTypeModel;
class CUnitType;
class ListBox;

// Page 5 of the sovereign creator, a developer tool without a tab (Ctrl+P
// with the cheat switch on): pick a particle effect, an object of the
// sovereign's model (the body or one of its equipment models) and an
// attachment point, type offset, rotation and scale, try the effect on the
// preview (Apply) and write the effect attachment's XML to the log (Export)
// to copy into the data files. The unit type file the creator saves holds
// no effect attachments: Export is the way to keep one.
//
// Made by the creator and attached to its page container; the one page is
// kept in g_pCreateSovereignParticleEditorSubWnd.
//
// Ownership: the lists are children (the tree deletes them) and borrowed
// here. The unit type, the model objects offered, the current attachment,
// its owner object and the unit type it was put on are held with a
// reference each.
//
// Threads: main thread.
class CCreateSovereignParticleEditorSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CCreateSovereignParticleEditorSubWnd";
    static constexpr const char* WINDOW_NAME = "CreateSovereignParticleEditorSubWnd";
    static constexpr const char* LAYOUT_FILE = "screens/CreateSovereignParticleEditorSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "CreateSovereignParticleEditorSubWnd";

    enum EControl : uint32_t
    {
        CONTROL_EFFECT_TITLE = 0,       // "Particle_List_Title"
        CONTROL_OBJECT_TITLE = 1,       // "Particle_List_Title_2"
        CONTROL_ATTACHMENT_TITLE = 2,   // "Particle_List_Title_3"
        CONTROL_EFFECT_LIST = 3,        // "Particle_List_1"
        CONTROL_OBJECT_LIST = 4,        // "Particle_List_2"
        CONTROL_ATTACHMENT_LIST = 5,    // "Particle_List_3"
        CONTROL_OFFSET_TITLE = 6,       // "Particle_Offset_Title"
        CONTROL_ROTATION_TITLE = 7,     // "Particle_Rotation_Title"
        CONTROL_OFFSET_X_TITLE = 8,     // "Particle_Offset_X_Title"
        CONTROL_OFFSET_Y_TITLE = 9,     // "Particle_Offset_Y_Title"
        CONTROL_OFFSET_Z_TITLE = 10,    // "Particle_Offset_Y_Title2"
        CONTROL_ROTATION_X_TITLE = 11,  // "Particle_Rotation_X_Title"
        CONTROL_ROTATION_Y_TITLE = 12,  // "Particle_Rotation_Y_Title"
        CONTROL_ROTATION_Z_TITLE = 13,  // "Particle_Rotation_Z_Title"
        CONTROL_SCALE_TITLE = 14,       // "Particle_Offset_Title2"
        CONTROL_OFFSET_X = 15,          // "Particle_Offset_X_Value"
        CONTROL_OFFSET_Y = 16,          // "Particle_Offset_Y_Value"
        CONTROL_OFFSET_Z = 17,          // "Particle_Offset_Z_Value"
        CONTROL_ROTATION_X = 18,        // "Particle_Rotation_X_Value"
        CONTROL_ROTATION_Y = 19,        // "Particle_Rotation_Y_Value"
        CONTROL_ROTATION_Z = 20,        // "Particle_Rotation_Z_Value"
        CONTROL_SCALE = 21,             // "Particle_Rotation_X_Value2"
        CONTROL_EXPORT = 22,            // "Particle_Editor_Button_1"
        CONTROL_APPLY = 23,             // "Particle_Editor_Button_2"
        CONTROL_COUNT = 24
    };

    // The attachment list's first line, "RootAttach": no attachment point.
    static constexpr int32_t ROOT_ATTACH_VALUE = -1;

    // The control names in index order (CONTROL_COUNT of them).
    static const char* const* GetControlNames();

    // Hidden, without parent unless given, named "CreateSovereignParticleEditorSubWnd".
    // Becomes g_pCreateSovereignParticleEditorSubWnd.
    explicit CCreateSovereignParticleEditorSubWnd(MWin* parent = nullptr);
    // The current attachment is taken off what it was put on and released
    // with its owner, the objects and the unit type.
    ~CCreateSovereignParticleEditorSubWnd() override;

    // ---- Window slots ----
    // Once: the controls and their texts, the entry fields' defaults, the
    // creator's key map "CreateSovereignWndKeys" (as the appearance page).
    void Initialize() override;
    // The creator's preview switches to its free camera (and keeps it),
    // then the base showing.
    void Show() override;
    // The effect list from the effect system, the object list from the unit
    // type's equipment; the attachment list is emptied.
    void Refresh() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- The creator's operations ----
    // Held with a reference. The page works on the creator's unit type when
    // a creator exists, else on this one. Null lets go of it and ends the
    // experiment: the current attachment is taken off, the objects and
    // attachment points are dropped (until the next Refresh).
    void SetUnitType(CUnitType* type);
    // Borrowed: the creator's type, else the held one; null without either.
    CUnitType* GetUnitType() const;

    // ---- Page operations ----
    // The attachment names of the selected object, then the list: "RootAttach"
    // (value -1) and each name (values 0, 1, ...).
    void FillAttachmentList();
    // The names of the named sub-objects and the mesh frames of the
    // selected object's model files (the unit type's model and skeleton for
    // line 0); a file that does not load adds nothing.
    void CollectAttachmentNames();
    // The effect attachment as XML to the log; the "NoSequencer" message
    // box without a selected effect. 1 when written.
    int ExportAttachment();
    // The previous attachment removed and the new one put on the selected
    // object (or the unit type), the preview refreshed; the "NoSequencer"
    // message box without a selected effect. 1 when applied; 0 without unit
    // type or effect.
    int ApplyAttachment();

    // ---- Read by tests and tools (borrowed) ----
    ListBox* GetEffectList() const { return m_EffectList; }
    ListBox* GetObjectList() const { return m_ObjectList; }
    ListBox* GetAttachmentList() const { return m_AttachmentList; }
    const std::vector<std::string>& GetEffectNames() const { return m_EffectNames; }
    const std::vector<std::string>& GetAttachmentNames() const { return m_AttachmentNames; }
    size_t GetObjectCount() const { return m_Objects.size(); }
    CEffectAttachment* GetCurrentAttachment() const { return m_CurrentAttachment.Get(); }
    // Null when the current attachment is on the unit type.
    CGameItemTypeModel* GetAttachmentOwner() const { return m_AttachmentOwner.Get(); }

private:
    void CreateControls();
    // The selected effect's index into the effect names, or -1 after the
    // "NoSequencer" message box.
    int32_t GetSelectedEffectIndex() const;
    // The selected attachment line's name; "" for "RootAttach" or none.
    std::string GetSelectedAttachmentPoint() const;
    float ReadFieldValue(uint32_t control) const;
    // The names of one model file; 0 when it does not load.
    int AddModelAttachmentNames(const std::string& path);
    void RemoveCurrentAttachment();

    ListBox* m_EffectList = nullptr;       // control 3
    ListBox* m_AttachmentList = nullptr;   // control 5
    ListBox* m_ObjectList = nullptr;       // control 4
    std::vector<std::string> m_EffectNames;   // in the effect list's order
    std::vector<SmartPtr<CGameItemTypeModel>> m_Objects;   // object list lines 1..n
    std::vector<std::string> m_AttachmentNames;            // attachment list lines 1..n
    SmartPtr<CEffectAttachment> m_CurrentAttachment;
    SmartPtr<CGameItemTypeModel> m_AttachmentOwner;
    // The type the current attachment went on when it has no owner object:
    // the creator may have rebuilt its type since.
    SmartPtr<CUnitType> m_AttachmentType;
    SmartPtr<CUnitType> m_UnitType;
    bool m_ControlsCreated = false;
};

// The one page; null before it is made and once it is deleted.
extern CCreateSovereignParticleEditorSubWnd* g_pCreateSovereignParticleEditorSubWnd;
