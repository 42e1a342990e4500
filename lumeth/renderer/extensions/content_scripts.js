// Runs an extension's content scripts in its world of a document, at the times that they ask for.
// The world's source is this function, called with what the browser says of the extension and
// its scripts, and with the function that makes their `chrome` object.
(extension, api) => {
  const post = globalThis.__halvekExtensionPost;
  delete globalThis.__halvekExtensionPost;
  // Other documents are not the web's: privileged pages, extensions' own pages, error pages.
  const kSchemes = ['http:', 'https:', 'file:', 'ftp:'];
  const kDefaultPorts = { 'http:': '80', 'https:': '443', 'ftp:': '21' };

  const escape = (text) => text.replace(/[.+^${}()|[\]\\/?]/g, '\\$&');
  // "*" for any text; with `single`, "?" for one character.
  const glob = (pattern, text, single) => {
    const pieces = pattern.split('*').map((piece) =>
      single ? piece.split('?').map(escape).join('.') : escape(piece));
    return new RegExp(`^${pieces.join('.*')}$`, 's').test(text);
  };
  const isAddress = (host) => host.startsWith('[') || /^[\d.]+$/.test(host);

  const patternMatches = (pattern, url) => {
    if (!kSchemes.includes(url.protocol)) return false;
    if (pattern.scheme === '') return true;
    const scheme = url.protocol.slice(0, -1);
    if (pattern.scheme === '*' ? scheme !== 'http' && scheme !== 'https' : pattern.scheme !== scheme)
      return false;
    if (scheme !== 'file' && pattern.host) {
      const host = url.hostname;
      const below = pattern.subdomains && !isAddress(host) && host.endsWith(`.${pattern.host}`);
      if (host !== pattern.host && !below) return false;
    }
    if (pattern.port !== null && String(pattern.port) !== (url.port || kDefaultPorts[url.protocol]))
      return false;
    return glob(pattern.path, url.pathname + url.search, false);
  };

  // A blank or srcdoc frame is matched by the document that made it, if it may be.
  const documentURL = (script) => {
    if (!/^about:(blank|srcdoc)$/.test(location.href)) return new URL(location.href);
    if (!script.match_about_blank || window.parent === window) return null;
    try {
      return new URL(window.parent.location.href);
    } catch {
      return null;
    }
  };

  const scriptMatches = (script) => {
    if (window.top !== window && !script.all_frames) return false;
    const url = documentURL(script);
    if (!url) return false;
    const any = (patterns) => patterns.some((pattern) => patternMatches(pattern, url));
    const anyGlob = (globs) => globs.some((pattern) => glob(pattern, url.href, true));
    if (!any(script.matches) || any(script.exclude_matches)) return false;
    if (script.include_globs.length && !anyGlob(script.include_globs)) return false;
    return !anyGlob(script.exclude_globs);
  };

  const scripts = extension.scripts.filter(scriptMatches);
  if (!scripts.length || typeof post !== 'function') return;
  globalThis.chrome = Object.assign(globalThis.chrome ?? {},
    api(extension.description, post, '__halvekExtensionReceive'));

  const evaluate = (code, url) => {
    try {
      (0, eval)(`${code}\n//# sourceURL=${url}`);
    } catch (error) {
      console.error(error);
    }
  };
  const run = (runAt) => {
    for (const script of scripts) {
      if (script.run_at === runAt) for (const { url, code } of script.js) evaluate(code, url);
    }
  };
  // Sheets that the world adopts apply to the document, which cannot take them away unseen.
  const addStyles = () => {
    const sheets = scripts.flatMap((script) => script.css).map((text) => {
      const sheet = new CSSStyleSheet();
      sheet.replaceSync(text);
      return sheet;
    });
    if (sheets.length) document.adoptedStyleSheets = [...document.adoptedStyleSheets, ...sheets];
  };

  // This runs before the document has an element, and so before any of its scripts.
  const atStart = (task) => {
    if (document.documentElement) return task();
    new MutationObserver((records, observer) => {
      if (!document.documentElement) return;
      observer.disconnect();
      task();
    }).observe(document, { childList: true });
  };
  const atEnd = (task) => {
    if (document.readyState !== 'loading') return task();
    document.addEventListener('DOMContentLoaded', task, { once: true });
  };
  // At the load event, or a little after the document is parsed if that takes long.
  const atIdle = (task) => {
    let done = false;
    const once = () => {
      if (done) return;
      done = true;
      task();
    };
    if (document.readyState === 'complete') return once();
    addEventListener('load', once, { once: true });
    atEnd(() => setTimeout(once, 200));
  };

  atStart(() => {
    addStyles();
    run('document_start');
  });
  atEnd(() => run('document_end'));
  atIdle(() => run('document_idle'));
}
