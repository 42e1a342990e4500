/*
 * Does the file work for a page's DevTools: saves and appends, the list of folders shown, and
 * indexing and searching in them. Requests come in through the overrides, and answers go out by
 * function name through CallDevToolsFunction. A URL must be saved before it can be appended to, as
 * the save records its path in saved_files_; a folder must be in the preferences before it can be
 * indexed or searched. Callbacks that use `this` go through devtools_lifetime_.Guard, as they can
 * come late.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/common_web_contents_delegate.h"
#include "ostrel/browser/ui/file_dialog.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/prefs/pref_service.h"
#include "platform/base/task_runner.h"
#include "platform/content/web_contents.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {
namespace {

// The engine registers no file system for a folder, so the front end can list it, index it and
// search it, but not open its files.
base::Value FileSystemValue(const std::string& path) {
  return {{"fileSystemName", ""}, {"rootURL", ""}, {"fileSystemPath", path}};
}

// What the save dialog offers: the last part of the URL's path.
std::filesystem::path DefaultSavePath(const std::string& url) {
  // The query and fragment go first, so that a slash in them does not count: "x/js/app.js?v=1/2"
  // gives "app.js".
  std::string name = url.substr(0, url.find_first_of("?#"));
  // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
  name = name.substr(name.find_last_of('/') + 1);
  // These three name no file; "x/js/" ends up here as "".
  return name.empty() || name == "." || name == ".." ? "download" : name;
}

// Appends to a file that exists, and to nothing that waits for a writer.
bool AppendToFile(const std::filesystem::path& path, std::string_view content) {
  // Without O_CREAT a missing file is a failure. O_NONBLOCK makes opening a pipe that has no
  // reader fail at once, where it would otherwise hold up the file thread.
  const base::ScopedFd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  // Asked of the open descriptor and not of the path, so the file checked is the file written. A
  // pipe that does have a reader, or a device, is refused here.
  return file && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
         base::WriteAll(file.get(), content);
}

}  // namespace

void CommonWebContentsDelegate::CallDevToolsFunction(const std::string& name,
                                                     const base::Value* arg1,
                                                     const base::Value* arg2,
                                                     const base::Value* arg3) {
  // Without DevTools the answer is dropped. The arguments point to the callers' locals, so they
  // are good only during this call.
  if (sanvo::InspectableWebContents* const inspectable = GetManagedInspectable())
    inspectable->CallClientFunction(name, arg1, arg2, arg3);
}

base::PrefService* CommonWebContentsDelegate::prefs() const {
  if (!managed_web_contents_) return nullptr;
  auto* const context =
      dynamic_cast<sanvo::BrowserContext*>(&managed_web_contents_->GetBrowserContext());
  // Null for a context of another type too; the folder functions then treat the list as empty or
  // do nothing.
  return context ? &context->prefs() : nullptr;
}

bool CommonWebContentsDelegate::IsDevToolsFileSystem(const std::string& path) const {
  if (!prefs()) return false;
  const base::Value& paths = prefs()->GetValue(prefs::kDevToolsFileSystemPaths);
  // The folders are the keys of an object and must match to the letter: with "/src" listed,
  // "/src/lib" and "/src/" are not.
  return paths.is_object() && paths.contains(path);
}

void CommonWebContentsDelegate::DevToolsSaveToFile(const std::string& url,
                                                   const std::string& content, bool save_as) {
  // Only a URL saved before skips the dialog, and "save as" asks even then.
  if (const auto saved = saved_files_.find(url); saved != saved_files_.end() && !save_as)
    return SaveDevToolsFile(url, saved->second, content);
  file_dialog::DialogSettings settings;
  settings.parent_window = owner_window();
  settings.title = url;
  settings.default_path = DefaultSavePath(url);
  file_dialog::ShowSaveDialog(
      settings, devtools_lifetime_.Guard(
                    [this, url, content](bool success, const std::filesystem::path& path) {
                      // A cancelled "save as" leaves the earlier path of the URL in place.
                      if (!success || path.empty()) {
                        const base::Value url_value = url;
                        return CallDevToolsFunction("DevToolsAPI.canceledSaveURL", &url_value);
                      }
                      // Recorded before the write ends, so that an append right after finds the
                      // path. It stays even if the write fails.
                      saved_files_[url] = path;
                      SaveDevToolsFile(url, path, content);
                    }));
}

void CommonWebContentsDelegate::SaveDevToolsFile(const std::string& url,
                                                 const std::filesystem::path& path,
                                                 std::string content) {
  // The task owns its path and content, since the caller's may be gone by the time the file thread
  // runs it.
  base::PostTaskAndReply(
      base::FileThread(),
      [path, content = std::move(content)] { return base::WriteFileAtomically(path, content); },
      devtools_lifetime_.Guard([this, url](bool written) {
        const base::Value url_value = url;
        // The front end waits for one of the two, and must not take a failure for a save.
        CallDevToolsFunction(written ? "DevToolsAPI.savedURL" : "DevToolsAPI.canceledSaveURL",
                             &url_value);
      }));
}

void CommonWebContentsDelegate::DevToolsAppendToFile(const std::string& url,
                                                     const std::string& content) {
  const auto saved = saved_files_.find(url);
  // Nothing tells where the content should go, so it is dropped without an answer.
  if (saved == saved_files_.end()) return;
  base::PostTaskAndReply(
      base::FileThread(), [path = saved->second, content] { return AppendToFile(path, content); },
      devtools_lifetime_.Guard([this, url](bool appended) {
        // A failure is only logged: the front end is not told that the content was appended.
        if (!appended) {
          LOG(ERROR) << "DevTools could not append to the file of " << url;
          return;
        }
        const base::Value url_value = url;
        CallDevToolsFunction("DevToolsAPI.appendedToURL", &url_value);
      }));
}

void CommonWebContentsDelegate::DevToolsRequestFileSystems() {
  // Sent even when it stays empty, so the front end gets an answer without preferences too.
  base::Value file_systems = base::Value::array();
  if (prefs()) {
    const base::Value& paths = prefs()->GetValue(prefs::kDevToolsFileSystemPaths);
    if (paths.is_object()) {
      for (const auto& [path, unused] : paths.items())
        file_systems.push_back(FileSystemValue(path));
    }
  }
  CallDevToolsFunction("DevToolsAPI.fileSystemsLoaded", &file_systems);
}

// The front end names no folder of its own: that would let a page that took it over read any.
void CommonWebContentsDelegate::DevToolsAddFileSystem(const std::filesystem::path& path) {
  if (!path.empty()) {
    LOG(ERROR) << "DevTools may add a folder only through the dialog: " << path;
    return;
  }
  file_dialog::DialogSettings settings;
  settings.parent_window = owner_window();
  settings.properties = file_dialog::kOpenDirectory;
  file_dialog::ShowOpenDialog(
      settings, devtools_lifetime_.Guard([this](bool success, const file_dialog::Paths& paths) {
        // Only the first folder chosen is added; a cancelled dialog changes nothing.
        if (success && !paths.empty()) AddDevToolsFileSystem(paths.front());
      }));
}

void CommonWebContentsDelegate::AddDevToolsFileSystem(const std::filesystem::path& path) {
  base::PrefService* const prefs = this->prefs();
  if (!prefs || path.empty()) return;
  const std::string folder = path.string();
  // A copy is changed and then stored whole through Set.
  base::Value paths = prefs->GetValue(prefs::kDevToolsFileSystemPaths);
  // A preference of another type is replaced by an empty list.
  if (!paths.is_object()) paths = base::Value::object();
  // A folder already listed is neither stored nor announced again.
  if (paths.contains(folder)) return;
  // Only the key counts; the readers here ignore the value.
  paths[folder] = nullptr;
  prefs->Set(prefs::kDevToolsFileSystemPaths, std::move(paths));
  const base::Value file_system = FileSystemValue(folder);
  CallDevToolsFunction("DevToolsAPI.fileSystemAdded", &file_system);
}

void CommonWebContentsDelegate::DevToolsRemoveFileSystem(const std::filesystem::path& path) {
  RemoveDevToolsFileSystem(path);
}

void CommonWebContentsDelegate::RemoveDevToolsFileSystem(const std::filesystem::path& path) {
  base::PrefService* const prefs = this->prefs();
  if (!prefs) return;
  const std::string folder = path.string();
  base::Value paths = prefs->GetValue(prefs::kDevToolsFileSystemPaths);
  // Stored only if the folder was listed, but the front end is told of the removal either way.
  if (paths.is_object() && paths.erase(folder))
    prefs->Set(prefs::kDevToolsFileSystemPaths, std::move(paths));
  const base::Value folder_value = folder;
  CallDevToolsFunction("DevToolsAPI.fileSystemRemoved", &folder_value);
}

void CommonWebContentsDelegate::DevToolsIndexPath(int request_id,
                                                  const std::string& file_system_path) {
  const base::Value id = request_id;
  const base::Value path = file_system_path;
  // A folder that is not listed is reported as done at once, with no total and no work, so the
  // request does not stay open.
  if (!IsDevToolsFileSystem(file_system_path))
    return CallDevToolsFunction("DevToolsAPI.indexingDone", &id, &path);
  // A second job under the same id would push the running one out of the map, and
  // DevToolsStopIndexing could no longer reach it.
  if (devtools_indexing_jobs_.contains(request_id)) return;
  devtools_indexing_jobs_[request_id] = devtools_file_system_indexer_.IndexPath(
      file_system_path, devtools_lifetime_.Guard([this, id, path](int total_work) {
        const base::Value total = total_work;
        CallDevToolsFunction("DevToolsAPI.indexingTotalWorkCalculated", &id, &path, &total);
      }),
      devtools_lifetime_.Guard([this, id, path](int worked) {
        const base::Value work = worked;
        CallDevToolsFunction("DevToolsAPI.indexingWorked", &id, &path, &work);
      }),
      devtools_lifetime_.Guard([this, request_id, id, path] {
        devtools_indexing_jobs_.erase(request_id);
        CallDevToolsFunction("DevToolsAPI.indexingDone", &id, &path);
      }));
}

void CommonWebContentsDelegate::DevToolsStopIndexing(int request_id) {
  const auto job = devtools_indexing_jobs_.find(request_id);
  // A finished job has taken itself out of the map, so a stop that comes late finds nothing.
  if (job == devtools_indexing_jobs_.end()) return;
  // Stopped before it is erased, as afterwards the iterator is no longer valid. No "indexingDone"
  // is sent from here.
  job->second->Stop();
  devtools_indexing_jobs_.erase(job);
}

void CommonWebContentsDelegate::DevToolsSearchInPath(int request_id,
                                                     const std::string& file_system_path,
                                                     const std::string& query) {
  const base::Value id = request_id;
  const base::Value path = file_system_path;
  // The answer for a folder that is not listed looks like a search without matches.
  if (!IsDevToolsFileSystem(file_system_path)) {
    const base::Value none = base::Value::array();
    return CallDevToolsFunction("DevToolsAPI.searchCompleted", &id, &path, &none);
  }
  // The id and path are captured by value and go back with the result, so that the front end can
  // tell which search it belongs to.
  devtools_file_system_indexer_.SearchInPath(
      file_system_path, query,
      devtools_lifetime_.Guard([this, id, path](const std::vector<std::string>& found) {
        const base::Value files = found;
        CallDevToolsFunction("DevToolsAPI.searchCompleted", &id, &path, &files);
      }));
}

}  // namespace ostrel
