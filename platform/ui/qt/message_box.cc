/*
 * Shows a message box with an icon, a heading, text and buttons, and reports which button was
 * pressed. MessageDialog builds its contents from the box and then fits them to the screen in two
 * stages: AddText puts long text in a scrolling field of its own, and FitToScreen scrolls the
 * whole contents if they are still too large. A pressed button closes the dialog with a result
 * code that holds its index. ShowMessageBox turns that code back into the index and posts it to
 * the UI thread.
 */
#include <QBoxLayout>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <map>

#include "platform/base/task_runner.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/qt/open_dialog.h"

namespace ui {
namespace {

using Kind = MessageBox::Button::Kind;

// Result codes from here on name a button.
constexpr int kFirstButtonResult = QDialog::Accepted + 1;
// Also the width at which AddText measures how tall a wrapped label gets.
constexpr int kMinimumTextWidth = 280;
constexpr int kSpacing = 12;
// What the window manager's frame and panels may take of the screen.
constexpr int kScreenMargin = 80;
// A label can hold no more in its share of the screen, and is slow to measure with more.
constexpr qsizetype kLongestLabelText = 8192;
// The toolkit lays out a line in a time that grows with the square of its length.
constexpr qsizetype kLongestLine = 4096;

// Breaks lines after kLongestLine characters, at a blank if there is one near the end.
QString BreakLongLines(const QString& text) {
  QStringList lines;
  for (QStringView line : QStringView(text).split(u'\n')) {
    while (line.size() > kLongestLine) {
      const qsizetype blank = line.first(kLongestLine).lastIndexOf(u' ');
      // A blank in the first half is ignored, as breaking there would leave a short line, and so
      // is the -1 for no blank at all. Without blanks, 10000 characters become lines of 4096, 4096
      // and 1808. A blank at 4000 ends the line there and is itself dropped.
      const bool at_blank = blank > kLongestLine / 2;
      lines.append(line.first(at_blank ? blank : kLongestLine).toString());
      line = line.sliced(at_blank ? blank + 1 : kLongestLine);
    }
    lines.append(line.toString());
  }
  return lines.join(u'\n');
}

QDialogButtonBox::StandardButton ToStandardButton(Kind kind) {
  static const std::map<Kind, QDialogButtonBox::StandardButton> buttons = {
      {Kind::kOk, QDialogButtonBox::Ok},       {Kind::kYes, QDialogButtonBox::Yes},
      {Kind::kNo, QDialogButtonBox::No},       {Kind::kCancel, QDialogButtonBox::Cancel},
      {Kind::kRetry, QDialogButtonBox::Retry}, {Kind::kClose, QDialogButtonBox::Close}};
  // Throws for a kind that is not in the map, so AddButton deals with kPlain and kCommandLink
  // before it calls this.
  return buttons.at(kind);
}

// Not a QMessageBox, which has no command links and decides for itself what Escape presses.
class MessageDialog final : public QDialog {
 public:
  explicit MessageDialog(const MessageBox& box) {
    setWindowTitle(QString::fromStdString(box.title));
    auto* const contents = new QWidget(this);
    auto* const grid = new QGridLayout(contents);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(kSpacing);
    grid->setColumnMinimumWidth(1, kMinimumTextWidth);
    grid->addLayout(body_, 0, 1);
    // The buttons span both columns, so they also run beneath the icon.
    grid->addWidget(button_row_, 1, 0, 1, 2);
    if (const QIcon icon = IconOf(box); !icon.isNull()) {
      auto* const label = new QLabel;
      label->setPixmap(icon.pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
      grid->addWidget(label, 0, 0, Qt::AlignTop);
    }

    if (!box.heading.empty()) AddText(box.heading, QFont::Bold);
    AddText(box.text, QFont::Normal);
    for (size_t index = 0; index < box.buttons.size(); ++index) {
      QPushButton* const button = AddButton(box.buttons[index]);
      // Accepted is 1, so the button at index 0 ends the dialog with 2, which ShowMessageBox maps
      // back to 0.
      connect(button, &QPushButton::clicked, [this, index] { done(kFirstButtonResult + index); });
      // If default_button is past the end, no button is picked here.
      if (index != box.default_button) continue;
      button->setDefault(true);
      button->setFocus();
    }
    if (button_row_->sizeHint().width() > Room().width()) {
      button_row_->setOrientation(Qt::Vertical);
    }
    // This must come last, since it measures the finished contents, including the direction of the
    // button row.
    FitToScreen(contents);
  }

 private:
  // A screen with 1920 by 1080 available leaves 1840 by 1000.
  QSize Room() const { return screen()->availableSize() - QSize(kScreenMargin, kScreenMargin); }

  // Contents that the screen cannot hold scroll.
  void FitToScreen(QWidget* contents) {
    auto* const layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins({});
    const QSize wanted = contents->sizeHint();
    // Bounding changes nothing only if the contents fit in both directions.
    if (wanted.boundedTo(Room()) == wanted) return layout->addWidget(contents);

    auto* const scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(contents);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A scroll bar for one direction takes space from the other, which would then need a bar too.
    // With 1840 by 1000 of room and a bar of 15, contents of 500 by 1500 get 515 by 1000, and the
    // full width of 500 stays visible.
    scroller->setFixedSize((wanted + QSize(bar, bar)).boundedTo(Room()));
    layout->addWidget(scroller);
  }

  QIcon IconOf(const MessageBox& box) const {
    if (!box.icon.IsEmpty()) return gfx::ToQIcon(box.icon);
    switch (box.symbol) {
      case MessageBox::Symbol::kInformation:
        return style()->standardIcon(QStyle::SP_MessageBoxInformation);
      case MessageBox::Symbol::kWarning:
        return style()->standardIcon(QStyle::SP_MessageBoxWarning);
      case MessageBox::Symbol::kError:
        return style()->standardIcon(QStyle::SP_MessageBoxCritical);
      case MessageBox::Symbol::kNone:
        break;
    }
    return {};
  }

  // Uses a plain label if the text fits within half the screen's width and a third of its height,
  // and otherwise a read-only field that scrolls.
  void AddText(const std::string& text, QFont::Weight weight) {
    QFont text_font = font();
    text_font.setWeight(weight);
    const QString qtext = QString::fromStdString(text);
    const QSize screen_size = screen()->availableSize();
    const QSize limit(screen_size.width() / 2, screen_size.height() / 3);
    int wanted_height = limit.height();
    if (qtext.size() <= kLongestLabelText) {
      auto label = std::make_unique<QLabel>();
      // Left to itself, a label would guess whether the text is markup and might not show it as
      // written.
      label->setTextFormat(Qt::PlainText);
      label->setText(qtext);
      label->setWordWrap(true);
      label->setFont(text_font);
      // The minimum width grows with the longest word that cannot be wrapped, so one very long
      // word is enough to rule out the label.
      const QSize wanted(label->minimumSizeHint().width(),
                         label->heightForWidth(kMinimumTextWidth));
      if (wanted.boundedTo(limit) == wanted) return body_->addWidget(label.release());
      wanted_height = wanted.height();
    }

    // Or it would push the buttons off the screen.
    auto* const scroller = new QPlainTextEdit(BreakLongLines(qtext));
    scroller->setReadOnly(true);
    scroller->setFont(text_font);
    scroller->setFixedSize(limit.width(),
                           std::clamp(wanted_height, limit.height() / 3, limit.height()));
    body_->addWidget(scroller);
  }

  QPushButton* AddButton(const MessageBox::Button& button) {
    const QString label = QString::fromStdString(button.label);
    if (button.kind == Kind::kPlain) {
      return button_row_->addButton(label, QDialogButtonBox::ActionRole);
    }
    if (button.kind != Kind::kCommandLink) {
      return button_row_->addButton(ToStandardButton(button.kind));
    }
    auto* const link = new QCommandLinkButton(label);
    // Command links are stacked under the text and not put in the button row, but their clicks are
    // reported in the same way.
    body_->addWidget(link);
    return link;
  }

  QVBoxLayout* const body_ = new QVBoxLayout;
  QDialogButtonBox* const button_row_ = new QDialogButtonBox;
};

}  // namespace

void ShowMessageBox(const MessageBox& box, std::function<void(std::optional<size_t>)> done) {
  OpenDialog(std::make_unique<MessageDialog>(box), box.parent, [done](int result) {
    std::optional<size_t> pressed;
    // Escape and the window's close button end the dialog with Rejected, which is 0 and below the
    // first button's code, so the caller gets an empty optional.
    if (result >= kFirstButtonResult) pressed = result - kFirstButtonResult;
    base::UiThread().PostTask(std::bind_front(done, pressed));
  });
}

}  // namespace ui
