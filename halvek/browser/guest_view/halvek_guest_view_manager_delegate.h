#pragma once

namespace content {
class BrowserContext;
}

namespace halvek {

class GuestViewManager;

// What the runtime adds to the guest views of one browser context: the types of guest that it
// knows, which live above this layer.
class HalvekGuestViewManagerDelegate {
 public:
  explicit HalvekGuestViewManagerDelegate(content::BrowserContext& context) : context_(context) {}

  void RegisterAdditionalGuestViewTypes(GuestViewManager& manager) const;

  content::BrowserContext& context() const { return context_; }

 private:
  content::BrowserContext& context_;
};

}  // namespace halvek
