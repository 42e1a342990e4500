#include "platform/content/qt/page/dialog_controllers.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <span>

#include "platform/base/logging.h"
#include "platform/content/qt/page/qt_page.h"

// The engine hands each controller to a virtual function of this private class. Nothing public
// overrides those, so we replace their entries in its virtual table. An entry is found by the
// address of the exported function, not by its position: a Qt that differs is noticed at once.
class QWebEnginePagePrivate {
 public:
  const QObject* holdingQObject() const;
};

namespace content {
namespace {

void* FindSymbol(const char* name) {
  void* const address = dlsym(RTLD_DEFAULT, name);
  CHECK(address) << "This Qt WebEngine has no " << name;
  return address;
}

std::span<void*> PageVirtualTable() {
  void* const table = FindSymbol("_ZTV21QWebEnginePagePrivate");
  Dl_info info;
  ElfW(Sym)* symbol = nullptr;
  CHECK(dladdr1(table, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) && symbol);
  return {static_cast<void**>(table), symbol->st_size / sizeof(void*)};
}

void ReplaceVirtualFunction(void* original, void* replacement) {
  const std::span<void*> table = PageVirtualTable();
  const auto entry = std::ranges::find(table, original);
  CHECK(entry != table.end());

  const uintptr_t page_size = sysconf(_SC_PAGESIZE);
  void* const page = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&*entry) & -page_size);
  CHECK(mprotect(page, page_size, PROT_READ | PROT_WRITE) == 0);
  *entry = replacement;
  mprotect(page, page_size, PROT_READ);
}

template <typename Controller>
void Divert(const char* function_name, ControllerHandler<Controller> new_handler) {
  using Function = void (*)(QWebEnginePagePrivate*, QSharedPointer<Controller>);
  static const auto handler = new_handler;
  static const auto original = reinterpret_cast<Function>(FindSymbol(function_name));
  const Function replacement = [](QWebEnginePagePrivate* self,
                                  QSharedPointer<Controller> controller) {
    const auto* const page = dynamic_cast<const QtPage*>(self->holdingQObject());
    page ? handler(page->engine_page(), controller) : original(self, controller);
  };
  ReplaceVirtualFunction(reinterpret_cast<void*>(original), reinterpret_cast<void*>(replacement));
}

}  // namespace

void TakeOverControllers(ControllerHandler<QtWebEngineCore::JavaScriptDialogController> handler) {
  Divert(
      "_ZN21QWebEnginePagePrivate16javascriptDialog"
      "E14QSharedPointerIN15QtWebEngineCore26JavaScriptDialogControllerEE",
      handler);
}

void TakeOverControllers(ControllerHandler<QtWebEngineCore::FilePickerController> handler) {
  Divert(
      "_ZN21QWebEnginePagePrivate14runFileChooser"
      "E14QSharedPointerIN15QtWebEngineCore20FilePickerControllerEE",
      handler);
}

}  // namespace content
