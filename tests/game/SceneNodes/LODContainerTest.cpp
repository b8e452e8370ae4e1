/*
 * Checks that a container node turns its scene's level-of-detail value into a fade on its
 * children, and hides itself when that value is nearly zero. The first test drives one container
 * through a run of values with SetLODValue and Update, then reads the fade back from a direct
 * child and from figures nested in a group. It goes on to a level without a calculator and a
 * container without a scene. The second test creates a container through the factory while the
 * scene node registry is up.
 */
#include "game/SceneNodes/LODContainer.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/LODObjectGraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(LODContainer, FadesHidesAndShowsItsChildrenByTheLevelsValue)
{
    std::unique_ptr<CScene> scene(CreateScene());
    scene->SetLODCalculatorCount(3);
    SmartPtr<CLODContainer> container(new CLODContainer(2));
    ASSERT_EQ(container->Initialize(scene.get()), S_OK);
    SmartPtr<CLODObjectGraphic> faded(new CLODObjectGraphic());
    // A child that is a bare scene node, so Update also has to cope with one that offers no
    // transparency fade.
    SmartPtr<CSceneNode> plain(new CSceneNode());
    // A group of figures, each with a transparency fade.
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    const std::vector<SmartPtr<CLODObjectGraphic>> figures = {SmartPtr<CLODObjectGraphic>(new CLODObjectGraphic()),
                                                              SmartPtr<CLODObjectGraphic>(new CLODObjectGraphic())};
    const float offset[3] = {0.0f, 0.0f, 0.0f};
    for (const SmartPtr<CLODObjectGraphic>& figure : figures) {
        group->AddMember(figure.Get(), offset, 0.0f, -1);
    }
    container->AddChild(faded.Get());
    container->AddChild(plain.Get());
    container->AddChild(group.Get());

    // Each row follows the one before: the container's state carries over.
    struct SCase { const char* name; float value; bool hidden; float transparency; };
    const SCase cases[] = {
        {"half way: shown, children half faded", 0.5f, false, 0.5f},
        {"nearly gone: hidden, fades kept", 0.00005f, true, 0.5f},
        {"a quarter: shown again", 0.25f, false, 0.75f},
        {"full: shown once, fades cleared", 1.0f, false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected fade is 1 minus the value: 0.25 gives 0.75. The nearly gone row expects the
        // 0.5 of the row before, not 0.99995, because a hidden container leaves the fades as they
        // were.
        scene->SetLODValue(2, c.value);
        EXPECT_EQ(container->Update(0.1f), S_OK);
        EXPECT_EQ(container->IsHidden(), c.hidden);
        EXPECT_FLOAT_EQ(faded->GetFOWTransparency(), c.transparency);
        for (const SmartPtr<CLODObjectGraphic>& figure : figures) {
            EXPECT_FLOAT_EQ(figure->GetFOWTransparency(), c.transparency);
        }
    }
    // Full again: the owner's own fade is left alone.
    faded->SetFOWTransparency(0.7f);
    // The value is still 1 from the last row. Clearing the fades belongs to the first update at
    // full, so this second one must not write 0 over the 0.7.
    container->Update(0.1f);
    EXPECT_FLOAT_EQ(faded->GetFOWTransparency(), 0.7f);

    // A level the scene has no calculator for stands at 1; no scene, no change.
    SmartPtr<CLODContainer> unknown(new CLODContainer(9));
    unknown->Initialize(scene.get());
    unknown->Update(0.1f);
    EXPECT_FALSE(unknown->IsHidden());
    SmartPtr<CLODContainer> loose(new CLODContainer(2));
    // A value of 0 is below the one that hid the first container, so this one stays shown only
    // because Initialize was not called on it.
    scene->SetLODValue(2, 0.0f);
    EXPECT_EQ(loose->Update(0.1f), S_OK);
    EXPECT_FALSE(loose->IsHidden());
    container->RemoveAllChildren();
}

TEST(LODContainer, TheFactoryRegistersAContainerAnsweringItsKind)
{
    InitializeSceneNodeRegistry();
    std::unique_ptr<CScene> scene(CreateScene());
    EXPECT_EQ(CreateLODContainer(nullptr, 0), nullptr);
    SmartPtr<CLODContainer> container;
    container.Attach(CreateLODContainer(scene.get(), 1));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetLODLevel(), 1);
    EXPECT_STREQ(container->GetName(), "LOD Container");
    // Attach takes over the factory's reference without adding one, so a count of 2 means there is
    // another holder besides this pointer.
    EXPECT_EQ(container->GetRefCount(), 2);
    void* out = nullptr;
    ASSERT_TRUE(container->QueryInterface(IID_LOD_CONTAINER, &out));
    static_cast<CSceneNode*>(out)->Release();
    container.Reset();
    ShutdownSceneNodeRegistry();
}
