/*
 * Shows a file dialog and reports the chosen paths. ShowFileDialog builds a FileChooser from the
 * settings and gives it to OpenDialog along with a callback, which collects the paths and posts
 * them to the UI thread as a task. Cancelling reports an empty list. The chooser uses the
 * desktop's own dialog unless the mode needs Qt's widgets, and in kOpenOrCreateFile mode it asks
 * before accepting a file that does not exist.
 */
#include <QAbstractItemView>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/base/task_runner.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/open_dialog.h"

namespace ui {
namespace {

using Mode = FileDialog::Mode;

// Extensions png and jpg without a name become "*.png, *.jpg (*.png *.jpg)"; Qt reads the patterns
// from the parentheses.
QString ToNameFilter(const FileDialog::FileType& type) {
  QStringList patterns;
  for (const std::string& extension : type.extensions) {
    patterns << (extension == "*" ? "*" : "*." + QString::fromStdString(extension));
  }
  const QString name = type.name.empty() ? patterns.join(", ") : QString::fromStdString(type.name);
  return name + " (" + patterns.join(' ') + ")";
}

QFileDialog::FileMode ToFileMode(const FileDialog& settings) {
  if (settings.mode == Mode::kOpenFolder) return QFileDialog::Directory;
  if (settings.mode != Mode::kOpenFile) return QFileDialog::AnyFile;
  return settings.allows_multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
}

class FileChooser final : public QFileDialog {
 public:
  explicit FileChooser(const FileDialog& settings) : mode_(settings.mode), types_(settings.types) {
    // The desktop's own dialogs can do neither of these.
    const bool needs_own_views = mode_ == Mode::kOpenOrCreateFile ||
                                 (mode_ == Mode::kOpenFolder && settings.allows_multiple);
    // This comes before the other settings because AllowMultipleSelection looks for child views
    // that only Qt's own dialog has.
    setOption(DontUseNativeDialog, needs_own_views);
    setFileMode(ToFileMode(settings));
    setOption(ShowDirsOnly, mode_ == Mode::kOpenFolder);
    setAcceptMode(mode_ == Mode::kSaveFile ? AcceptSave : AcceptOpen);
    if (needs_own_views && settings.allows_multiple) AllowMultipleSelection();
    if (settings.shows_hidden) setFilter(filter() | QDir::Hidden);
    if (mode_ != Mode::kOpenFolder) SetTypes(settings.selected_type);

    if (!settings.title.empty()) setWindowTitle(QString::fromStdString(settings.title));
    if (!settings.accept_label.empty()) {
      setLabelText(Accept, QString::fromStdString(settings.accept_label));
    }
    // An empty or missing folder is passed over, and the starting folder is then left to Qt.
    if (QFileInfo(settings.folder).isDir()) setDirectory(QDir(settings.folder));
    selectFile(QString::fromStdString(settings.file_name));
  }

  // Returning without calling the base class keeps the dialog open. The question is answered
  // later, so the base accept runs from its handler on Yes, while No leaves the user in the dialog
  // to choose again.
  void accept() override {
    const QFileInfo file(selectedFiles().value(0));
    if (mode_ != Mode::kOpenOrCreateFile || file.exists()) return QFileDialog::accept();

    auto* const question =
        new QMessageBox(QMessageBox::Question, windowTitle(),
                        file.fileName() + " does not exist.\nDo you want to create it?",
                        QMessageBox::Yes | QMessageBox::No, this);
    // A file name may contain characters that Qt would otherwise take for markup.
    question->setTextFormat(Qt::PlainText);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QDialog::finished, this, [this](int button) {
      if (button == QMessageBox::Yes) QFileDialog::accept();
    });
    question->open();
  }

 private:
  void AllowMultipleSelection() {
    for (const char* name : {"listView", "treeView"}) {
      auto* const view = findChild<QAbstractItemView*>(name);
      if (view) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
  }

  void SetTypes(size_t selected) {
    QStringList filters;
    for (const FileDialog::FileType& type : types_) filters << ToNameFilter(type);
    setOption(HideNameFilterDetails);
    setNameFilters(filters);
    // An index past the end yields an empty string here instead of failing.
    selectNameFilter(filters.value(selected));
    if (mode_ != Mode::kSaveFile) return;
    UseExtensionOf(selected);
    connect(this, &QFileDialog::filterSelected,
            [this](const QString& filter) { UseExtensionOf(nameFilters().indexOf(filter)); });
  }

  // Sets the suffix that Qt adds to a name typed without one. Types {"jpg", "jpeg"} give "jpg"; a
  // type that starts with "*" gives none, and so does an index out of range, including the -1 of a
  // failed search, which turns into a huge size_t.
  void UseExtensionOf(size_t type) {
    const bool has_one = type < types_.size() && !types_[type].extensions.empty() &&
                         types_[type].extensions.front() != "*";
    setDefaultSuffix(has_one ? QString::fromStdString(types_[type].extensions.front()) : "");
  }

  const Mode mode_;
  const std::vector<FileDialog::FileType> types_;
};

}  // namespace

void ShowFileDialog(const FileDialog& settings,
                    std::function<void(std::vector<std::filesystem::path>)> done) {
  auto chooser = std::make_unique<FileChooser>(settings);
  // The raw pointer is taken before the chooser is moved away below. The paths are copied out at
  // once, so the posted task does not touch the dialog.
  const auto finished = [chooser = chooser.get(), done](int result) {
    std::vector<std::filesystem::path> paths;
    if (result == QDialog::Accepted) {
      for (const QString& file : chooser->selectedFiles()) paths.push_back(file.toStdString());
    }
    base::UiThread().PostTask(std::bind_front(done, std::move(paths)));
  };
  OpenDialog(std::move(chooser), settings.parent, finished);
}

}  // namespace ui
