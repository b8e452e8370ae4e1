#include "platform/anim/AnimControl.h"

#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::anim;

namespace
{
// Registers with the control while it lives; may drop another listener (or
// itself) when told of a loop, as a queue entry that finishes drops its own.
class CDroppingAnimListener final : public IAnimControlListener
{
public:
    CDroppingAnimListener(CAnimControl& control, std::vector<const char*>& heard, const char* name)
        : m_Control(control), m_Heard(heard), m_Name(name)
    {
        m_Control.AddListener(this);
    }
    ~CDroppingAnimListener() { m_Control.RemoveListener(this); }

    void OnLoopOverflow(CAnimControl&, float, uint32_t) override
    {
        m_Heard.push_back(m_Name);
        if (dropOnLoop != nullptr) {
            CDroppingAnimListener* dropped = *dropOnLoop;
            *dropOnLoop = nullptr;
            delete dropped;   // perhaps this one: nothing of it is touched after
        }
    }
    void OnLoopUnderflow(CAnimControl&, float, uint32_t) override {}
    void OnEasedIn(CAnimControl&, float) override { m_Heard.push_back(m_Name); }
    void OnEasedOut(CAnimControl&, float) override {}

    CDroppingAnimListener** dropOnLoop = nullptr;

private:
    CAnimControl& m_Control;
    std::vector<const char*>& m_Heard;
    const char* m_Name;
};
} // namespace

TEST(AnimControl, ListenerDroppedDuringAnUpdateIsToldNothingMore)
{
    auto* animation = new CAnimAnimation;
    animation->duration = 1.0f;
    animation->numFrames = 2;
    auto* binding = new CAnimBinding;
    binding->animation = animation;
    auto* control = new CAnimControl(binding);
    // Eased out, then easing in again: the ease ends with the next loop.
    control->EaseOut(0.25f);
    control->Update(0.25f);
    control->EaseIn(0.5f);

    std::vector<const char*> heard;
    auto* first = new CDroppingAnimListener(*control, heard, "first");
    auto* second = new CDroppingAnimListener(*control, heard, "second");
    // The first drops the second at the loop; the second drops itself. The
    // ease ends in the same step, so both would be told again.
    first->dropOnLoop = &second;
    second->dropOnLoop = &second;
    control->Update(1.0f);

    EXPECT_EQ(heard, (std::vector<const char*>{"first", "first"}));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(control->GetListenerCount(), 1u);
    delete first;
    control->RemoveReference();
    binding->RemoveReference();
}
