// The least that shows pages with the engine: a window for each URL, with a profile on disk and
// site isolation, as in the runtime.
//
//   floor [--echo [--isolated-world]] URL...
//
// --isolated-world keeps the channel out of the page's sight, as the runtime does: its transport is
// in a world of its own, joined to the page by events on `performance`.

#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// Answers over QWebChannel, and requests for "echo:TEXT".
class Echo : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  Q_INVOKABLE QString echo(const QString& text) { return text; }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    auto* const body = new QBuffer(job);
    body->setData(job->requestUrl().path().toUtf8());
    job->reply("text/plain", body);
  }
};

// The runtime's relay, less its check of the page's origin.
QWebEngineScript RelayScript() {
  QWebEngineScript script;
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setSourceCode(QStringLiteral(R"js({
    const transport = qt.webChannelTransport;
    const receiving = new CustomEvent('floor-receive');
    transport.onmessage = ({ data }) => {
      receiving.initCustomEvent('floor-receive', false, false, data);
      performance.dispatchEvent(receiving);
    };
    performance.addEventListener('floor-send', ({ detail }) => transport.send(detail));
  })js"));
  return script;
}

// As the runtime marks the steps of its start with HALVEK_STARTUP_TRACE.
void MarkStartup(const char* step) {
  if (!std::getenv("HALVEK_STARTUP_TRACE")) return;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(stderr, "startup %s %.3f\n", step,
               std::chrono::duration<double, std::milli>(since_epoch).count());
}

int main(int argc, char** argv) {
  MarkStartup("main");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking --site-per-process");
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QWebEngineUrlScheme scheme("echo");
  scheme.setFlags(QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
  QApplication application(argc, argv);
  MarkStartup("toolkit");
  QStringList urls = QApplication::arguments().mid(1);
  const bool echoes = urls.removeOne("--echo");
  const bool isolated = urls.removeOne("--isolated-world");

  Echo echo;
  QWebEngineProfile profile("floor");
  MarkStartup("engine");
  if (echoes) profile.installUrlSchemeHandler("echo", &echo);
  for (const QString& url : urls) {
    auto* const view = new QWebEngineView(&profile);
    if (echoes) {
      auto* const channel = new QWebChannel(view);
      channel->registerObject("echo", &echo);
      if (isolated) {
        view->page()->scripts().insert(RelayScript());
        view->page()->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
      } else {
        view->page()->setWebChannel(channel);
      }
    }
    view->resize(800, 600);
    view->load(QUrl(url));
    view->show();
  }
  return QApplication::exec();
}

#include "main.moc"
