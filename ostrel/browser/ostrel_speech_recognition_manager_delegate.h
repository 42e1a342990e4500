#pragma once

#include <functional>

namespace ostrel {

// Every page may use speech recognition, unfiltered. It takes an engine that has a recogniser.
class OstrelSpeechRecognitionManagerDelegate {
 public:
  using AllowedCallback = std::function<void(bool ask_user, bool is_allowed)>;

  void CheckRecognitionIsAllowed(int session_id, const AllowedCallback& done) const {
    done(/*ask_user=*/true, /*is_allowed=*/true);
  }
  bool FilterProfanities(int render_process_id) const { return false; }
};

}  // namespace ostrel
