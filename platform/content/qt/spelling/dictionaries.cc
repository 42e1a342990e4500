/*
 * Builds spelling dictionaries for the engine out of the system's hunspell word lists. Prepare()
 * converts the list of the user's language unless an up-to-date result exists, and Build()
 * converts a copy with extra words under a name that the caller gives. Both leave the conversion
 * to a separate process through Convert() and report the outcome to `done`. The language is
 * settled at first use and then kept until the program ends.
 */
#include "platform/content/qt/spelling/dictionaries.h"

#include <signal.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"
#include "platform/os/launch.h"

namespace content {
namespace {

using Path = std::filesystem::path;

constexpr char kHunspellFolder[] = "/usr/share/hunspell";
// The largest of Debian's word lists has a few megabytes.
constexpr size_t kMaxWordListSize = 64 << 20;

// As hunspell names it: "en_US".
std::string SourceName() {
  // A language counts when both its files exist. If "de_DE" has a ".dic" but no ".aff", the choice
  // falls to "en_US", and if that is incomplete too, the name stays empty and Prepare() reports
  // failure.
  const std::string name = QLocale::system().name().toStdString();
  for (const std::string& candidate : {name, std::string("en_US")}) {
    if (base::PathExists(Path(kHunspellFolder) / (candidate + ".dic")) &&
        base::PathExists(Path(kHunspellFolder) / (candidate + ".aff")))
      return candidate;
  }
  return {};
}

Path Source(std::string_view extension) {
  // With an empty extension this gives the bare name, as in "/usr/share/hunspell/en_US", from
  // which language() takes its last part.
  static const std::string name = SourceName();
  return Path(kHunspellFolder) / (name + std::string(extension));
}

Path Binary(const std::string& name) { return Dictionaries::folder() / (name + ".bdic"); }

// Converts `dic`, beside which lies its ".aff", into `bdic`.
void Convert(const Path& dic, const Path& bdic, std::function<void(bool is_built)> done) {
  // Nobody waits for the process, so it has to delete itself in whichever handler reports the
  // outcome.
  auto* const process = new QProcess;
  QObject::connect(process, &QProcess::finished, [process, done] {
    process->deleteLater();
    done(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0);
  });
  QObject::connect(process, &QProcess::errorOccurred, [process, done](auto error) {
    // A process that failed to start never emits finished(). After a crash finished() does come,
    // so reporting here as well would call `done` twice.
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    done(false);
  });
  const QString tool =
      QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/qwebengine_convert_dict";
  os::MarkDescriptorsCloseOnExec();
  process->start(tool, {QString::fromStdString(dic), QString::fromStdString(bdic)});
}

bool IsUpToDate(const Path& built, const Path& source) {
  std::error_code error;
  const auto built_time = std::filesystem::last_write_time(built, error);
  // The error is tested again at the end because a failed call returns the earliest time there is,
  // which would make the built file look newer. Equal times count as up to date.
  return !error && built_time >= std::filesystem::last_write_time(source, error) && !error;
}

// Those that a process converts or rebuilds are named "<language>-<process id>-<count>".
void RemoveThoseOfEndedProcesses() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Dictionaries::folder(), error)) {
    const std::string stem = entry.path().stem().string();
    if (!stem.starts_with(Dictionaries::language())) continue;
    // For "en-US-1234-0" the rest is "-1234-0", which splits into an empty piece, "1234" and "0".
    // The finished "en-US" leaves nothing to split into three and is kept.
    const auto pieces = base::Split(stem.substr(Dictionaries::language().size()), "-");
    if (pieces.size() != 3) continue;
    const auto pid = base::ParseInteger<pid_t>(pieces[1]);
    // Signal 0 delivers nothing and just tells whether the process exists. Another error than
    // ESRCH, such as a lack of permission, means that it does. Zero and negative ids would address
    // process groups.
    if (pid && *pid > 0 && kill(*pid, 0) != 0 && errno == ESRCH) base::RemoveTree(entry.path());
  }
}

}  // namespace

void Dictionaries::Prepare(std::function<void(bool is_built)> done) {
  if (language().empty() || !base::CreatePrivateDirectory(Dictionaries::folder())) {
    // Posted rather than called, so that the caller has returned from Prepare() before it hears of
    // the outcome.
    return base::UiThread().PostTask([done = std::move(done)] { done(false); });
  }
  RemoveThoseOfEndedProcesses();
  const Path built = Binary(language());
  if (IsUpToDate(built, Source(".dic")) && IsUpToDate(built, Source(".aff"))) {
    return base::UiThread().PostTask([done = std::move(done)] { done(true); });
  }
  // Under a name of this process until it is whole: a conversion cut short must not leave a
  // dictionary that looks up to date.
  const Path converting = Binary(language() + "-" + std::to_string(getpid()) + "-0");
  Convert(Source(".dic"), converting, [built, converting, done = std::move(done)](bool is_built) {
    std::error_code error;
    // Both names lie in one folder, so the rename replaces an older dictionary in a single step.
    if (is_built) std::filesystem::rename(converting, built, error);
    if (!is_built || error) {
      base::RemoveTree(converting);
      LOG(ERROR) << "Could not convert the dictionary " << Source(".dic").string();
    }
    done(is_built && !error);
  });
}

const std::filesystem::path& Dictionaries::folder() {
  static const Path folder =
      base::PathService::Get(base::PathKey::kUserData).value_or(Path()) / "Dictionaries";
  return folder;
}

const std::string& Dictionaries::language() {
  static const std::string language = [] {
    // "en_US" becomes "en-US". An empty source name gives an empty language.
    std::string name = Source("").filename().string();
    std::ranges::replace(name, '_', '-');
    return name;
  }();
  return language;
}

void Dictionaries::Build(const std::string& name, const std::set<std::string>& words,
                         std::function<void(bool is_built)> done) {
  const Path sources = Dictionaries::folder() / "Sources";
  base::PostTaskAndReply(
      base::FileThread(),
      [sources, name, words] {
        const auto original = base::ReadFile(Source(".dic"), kMaxWordListSize).contents;
        if (!original || !base::CreatePrivateDirectory(sources)) return false;
        // The first line of a ".dic" holds the number of its words, and a file without such a line
        // is turned down.
        const size_t line_end = original->find('\n');
        const auto count = base::ParseInteger<size_t>(
            base::TrimWhitespace(std::string_view(*original).substr(0, line_end)));
        if (!count || line_end == original->npos) return false;
        std::string added;
        size_t added_count = 0;
        for (const std::string& word : words) {
          // A slash would start the word's affix flags.
          if (word.find('/') != word.npos) continue;
          added += word + '\n';
          ++added_count;
        }
        // A list of "3", "a", "b", "c" with the added words "x" and "y/z" becomes "4", "a", "b",
        // "c", "x". A missing final line break is put in first, or "x" would be joined to "c".
        std::string contents = std::to_string(*count + added_count) + original->substr(line_end) +
                               (original->ends_with('\n') ? "" : "\n") + added;
        std::error_code error;
        // A link left over from an earlier attempt would make create_symlink() fail. That call
        // sets the error anew, so it does not matter if there was nothing to remove.
        std::filesystem::remove(sources / (name + ".aff"), error);
        std::filesystem::create_symlink(Source(".aff"), sources / (name + ".aff"), error);
        return !error && base::WriteFileAtomically(sources / (name + ".dic"), contents);
      },
      [sources, name, done = std::move(done)](bool is_written) {
        if (!is_written) return done(false);
        Convert(sources / (name + ".dic"), Binary(name), [sources, name, done](bool is_built) {
          // The copies go whether or not the conversion worked.
          for (const char* extension : {".dic", ".aff"})
            base::RemoveTree(sources / (name + extension));
          done(is_built);
        });
      });
}

void Dictionaries::Remove(const std::string& name) { base::RemoveTree(Binary(name)); }

}  // namespace content
