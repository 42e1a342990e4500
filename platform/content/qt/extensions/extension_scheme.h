#pragma once

class QWebEngineUrlRequestJob;

namespace content {

class EngineProfile;

// Answers the requests for extensions' files, which come to the handler of privileged pages under
// the same scheme. Files are read on the file thread.
void ServeExtensionResource(EngineProfile& profile, QWebEngineUrlRequestJob& job,
                            bool is_awaited_by_application);

}  // namespace content
