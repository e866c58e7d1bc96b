/*
 * Checks that a component's warning travels from its object through the scene's platform to the
 * log, and is quietly dropped when any link in that chain is absent.
 */
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace platform {
namespace {

TEST(ComponentWarn, GoesToThePlatformLogAsAWarning) {
  Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  Platform platform{.log = &log};
  Scene scene{platform};
  Component& component = scene.CreateObject("thing").AddComponent<Component>();

  component.Warn("the thing has no picture");

  ASSERT_EQ(log.Captured().size(), 1u);
  EXPECT_TRUE(log.Captured()[0].warning);
  EXPECT_EQ(log.Captured()[0].text, "the thing has no picture");
}

TEST(ComponentWarn, IsDroppedWithoutALogOrWithoutAnObject) {
  Platform platform;  // no log at all, as in a bare test scene
  Scene scene{platform};
  scene.CreateObject("thing").AddComponent<Component>().Warn("nobody hears this");

  // Built outside any scene, this component belongs to no object and so cannot reach a platform,
  // let alone a log.
  const Component standalone;
  standalone.Warn("nor this");
}

}  // namespace
}  // namespace platform
