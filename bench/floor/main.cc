// The least that shows pages with the engine: a window for each URL, with a profile on disk and
// site isolation, as in the runtime.
//
//   floor [--echo] URL...

#include <unistd.h>

#include <QApplication>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

class Echo : public QObject {
  Q_OBJECT

 public:
  Q_INVOKABLE QString echo(const QString& text) { return text; }
};

int main(int argc, char** argv) {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking --site-per-process");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication application(argc, argv);
  QStringList urls = QApplication::arguments().mid(1);
  const bool echoes = urls.removeOne("--echo");

  QWebEngineProfile profile("floor");
  for (const QString& url : urls) {
    auto* const view = new QWebEngineView(&profile);
    if (echoes) {
      auto* const channel = new QWebChannel(view);
      channel->registerObject("echo", new Echo);
      view->page()->setWebChannel(channel);
    }
    view->resize(800, 600);
    view->load(QUrl(url));
    view->show();
  }
  return QApplication::exec();
}

#include "main.moc"
