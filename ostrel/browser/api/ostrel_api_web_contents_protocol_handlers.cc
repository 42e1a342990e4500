#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry_factory.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/browser/web_contents_permission_helper.h"

namespace ostrel::api {

void WebContents::RegisterProtocolHandler(const std::string& protocol, const GURL& url) {
  // The renderer holds pages to the same rule; one that breaks it is not believed.
  if (!ProtocolHandler::IsWebScheme(protocol)) return;
  content::BrowserContext& context = web_contents()->GetBrowserContext();
  if (context.IsOffTheRecord()) return;

  auto& registry = ProtocolHandlerRegistryFactory::GetForBrowserContext(context);
  const ProtocolHandler handler(protocol, url);
  if (registry.IsRegistered(handler)) return;

  WebContentsPermissionHelper(*web_contents())
      .RequestProtocolRegistrationPermission(
          [isolate = isolate(), &context, &registry, handler](bool allowed) {
            if (!allowed) return registry.DenyHandler(handler);
            registry.AcceptHandler(handler);
            // The event says that the scheme leads to the site, so it waits for the engine, and
            // for no longer than the session lives.
            const v8::HandleScope handles(isolate);
            const vexbind::Handle<Session> session = Session::CreateFrom(isolate, context);
            const int session_id = session ? session->ID() : 0;
            context.GetRequestContext().WhenChangesTaken([isolate, session_id, handler] {
              base::UiThread().PostTask([isolate, session_id, handler] {
                Session* const session = Session::FromWeakMapID(isolate, session_id);
                if (!session) return;
                const v8::HandleScope handles(isolate);
                session->Emit("register-navigator-handler", handler.protocol(), handler.url());
              });
            });
          });
}

}  // namespace ostrel::api
