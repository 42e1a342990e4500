#include "chromium_src/chrome/browser/ui/browser_list.h"

#include <gtest/gtest.h>

#include "chromium_src/chrome/browser/ui/window_browser.h"

constexpr WindowBrowser::CreateParams kParams;

TEST(BrowserListTest, FallsBackToTheBrowserThatWasActiveBefore) {
  WindowBrowser first(kParams);
  const WindowBrowser never_active(kParams);
  EXPECT_EQ(BrowserList::GetInstance().GetLastActive(), nullptr);
  {
    WindowBrowser second(kParams);
    for (WindowBrowser* browser : {&second, &first, &second, &second})
      BrowserList::SetLastActive(*browser);
    EXPECT_EQ(BrowserList::GetInstance().GetLastActive(), &second);
  }
  EXPECT_EQ(BrowserList::GetInstance().GetLastActive(), &first);
}

TEST(BrowserListTest, KeepsTheProcessAliveUntilTheLastBrowserGoes) {
  const KeepAliveRegistry& registry = KeepAliveRegistry::GetInstance();
  {
    const WindowBrowser first(kParams);
    { const WindowBrowser second(kParams); }
    EXPECT_TRUE(registry.IsKeepingAlive());
    EXPECT_FALSE(registry.IsRestartAllowed());
  }
  EXPECT_FALSE(registry.IsKeepingAlive());
  EXPECT_TRUE(registry.IsRestartAllowed());
}
