/*
 * Keeps a profile's own words in a sorted set and brings each change to the engine by building a
 * whole new dictionary under a new name, then switching the profile to it. A successful add or
 * remove writes the words out on the file thread and asks for a rebuild. One rebuild runs at a
 * time, and requests made meanwhile fold into a single further one. Dictionaries finished before
 * StartChecking are only remembered; the newest is taken up then.
 */
#include "platform/content/qt/spelling/profile_dictionary.h"

#include <unistd.h>

#include <QCryptographicHash>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_context.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/spelling/dictionaries.h"

namespace content {
namespace {

constexpr char kFileName[] = "Custom Dictionary.txt";
constexpr std::string_view kChecksumPrefix = "checksum_v1 = ";
// The engine's limit.
constexpr size_t kMaxWordBytes = 99;
// Each word makes the dictionary that the engine rebuilds longer.
constexpr size_t kMaxWords = 50'000;
// Room for the fullest set: 50,000 words of 99 bytes with a newline each, and 64 bytes for the
// checksum line, which takes 14 + 32 = 46.
constexpr size_t kMaxFileSize = kMaxWords * (kMaxWordBytes + 1) + 64;
// Older rebuilt dictionaries that the engine may still be reading.
constexpr size_t kKeptDictionaries = 2;

// The file holds one word per line, so a newline inside a word would split it on the next load.
// The checksum prefix contains spaces, so no word accepted here can be mistaken for that line.
bool IsValidWord(std::string_view word) {
  return !word.empty() && word.size() <= kMaxWordBytes && base::IsValidUtf8(word) &&
         word.find_first_of(" \t\n\v\f\r") == word.npos;
}

std::optional<std::filesystem::path> FileOf(const EngineProfile& profile) {
  if (profile.context().IsOffTheRecord()) return std::nullopt;
  return profile.context().GetPath() / kFileName;
}

}  // namespace

CustomDictionary* CustomDictionary::ForContext(BrowserContext& context) {
  return context.engine_profile().GetUserData<ProfileDictionary>();
}

ProfileDictionary::ProfileDictionary(EngineProfile& profile)
    : profile_(profile), file_(FileOf(profile)) {
  Load();
}

ProfileDictionary::~ProfileDictionary() {
  for (const std::string& name : built_) Dictionaries::Remove(name);
}

bool ProfileDictionary::AddWord(const std::string& word) {
  // The insertion comes last, so a refused word leaves the set as it was. A duplicate returns
  // false without a write or a rebuild.
  if (!IsValidWord(word) || words_.size() >= kMaxWords || !words_.insert(word).second) return false;
  Save();
  Rebuild();
  return true;
}

bool ProfileDictionary::RemoveWord(const std::string& word) {
  if (!words_.erase(word)) return false;
  Save();
  Rebuild();
  return true;
}

void ProfileDictionary::StartChecking() {
  is_checking_ = true;
  profile_.qt_profile().setSpellCheckEnabled(true);
  UseNewestDictionary();
}

void ProfileDictionary::UseNewestDictionary() const {
  if (!is_checking_) return;
  const std::string& name = built_.empty() ? Dictionaries::language() : built_.back();
  profile_.qt_profile().setSpellCheckLanguages({QString::fromStdString(name)});
}

void ProfileDictionary::Load() {
  if (!file_) return;
  const std::optional<std::string> contents = base::ReadFile(*file_, kMaxFileSize).contents;
  if (!contents) return;
  for (const std::string& line : base::Split(*contents, "\n")) {
    if (words_.size() == kMaxWords) break;
    if (!line.starts_with(kChecksumPrefix) && IsValidWord(line)) words_.insert(line);
  }
}

// As the engine writes it: each word on a line, then the checksum of those lines.
void ProfileDictionary::Save() const {
  if (!file_) return;
  std::string contents;
  for (const std::string& word : words_) contents += word + '\n';
  // The hash is computed before += changes `contents`, so it covers the word lines alone.
  contents += std::string(kChecksumPrefix) +
              QCryptographicHash::hash(QByteArray::fromStdString(contents), QCryptographicHash::Md5)
                  .toHex()
                  .toStdString();
  base::FileThread().PostTask([path = *file_, contents] {
    if (!base::WriteFileAtomically(path, contents))
      LOG(ERROR) << "Could not write the custom dictionary " << path.string();
  });
}

void ProfileDictionary::Rebuild() {
  // Three words added during a build only set the flag; Built then starts one more build, which
  // has all three.
  if (std::exchange(is_building_, true)) {
    is_outdated_ = true;
    return;
  }
  // From 1 on: 0 is the language's own while it converts.
  static int count = 0;
  // For example "en-US-4321-1". The counter is shared by the profiles of the process, so their
  // names never collide.
  const std::string name =
      Dictionaries::language() + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  Dictionaries::Build(name, words_,
                      lifetime_.Guard([this, name](bool is_built) { Built(name, is_built); }));
}

void ProfileDictionary::Built(const std::string& name, bool is_built) {
  // Must be cleared before the Rebuild below, which would otherwise only mark the words outdated
  // again and build nothing.
  is_building_ = false;
  if (is_built) {
    built_.push_back(name);
    UseNewestDictionary();
    // The profile has already switched to the newest, so a third dictionary pushes out the first.
    // After a failed build the previous one stays in use.
    if (built_.size() > kKeptDictionaries) {
      Dictionaries::Remove(built_.front());
      built_.erase(built_.begin());
    }
  } else {
    LOG(ERROR) << "Could not rebuild the spelling dictionary";
  }
  if (std::exchange(is_outdated_, false)) Rebuild();
}

}  // namespace content
