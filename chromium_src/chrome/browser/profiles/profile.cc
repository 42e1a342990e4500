/*
 * Holds the process's one list of callbacks for new profiles, made on first use.
 */
#include "chromium_src/chrome/browser/profiles/profile.h"

base::CallbackList<Profile&>& Profile::CreationCallbacks() {
  static base::CallbackList<Profile&> callbacks;
  return callbacks;
}
