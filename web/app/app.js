// What the packed page (web/pack.mjs) adds to the game's page: the content-hashed names of the
// game's files, the game server at the page's own address, the progress bar of resource files
// fetched on first use, and the service worker that keeps the game for offline play.
(function () {
  const build = window.velorinBuild;
  const query = new URLSearchParams(location.search);

  // velorin.js asks for velorin.wasm and velorin.data; the site has them under hashed names.
  Module.locateFile = (name, prefix) => (build.files[name] || prefix + name);

  // The game's log comes on stderr, a line each with its level first: the console gets each
  // line at its level, so that only errors show as errors.
  Module.printErr = (text) => {
    if (text.startsWith("[info]") || text.startsWith("[debug]")) console.info(text);
    else if (text.startsWith("[warning]")) console.warn(text);
    else console.error(text);
  };

  // The game server that served the page answers its API too, unless the page says otherwise.
  if (query.get("offline") !== "1" && !Module.arguments.includes("--backend") && /^https?:$/.test(location.protocol))
    Module.arguments.push("--backend", query.get("backend") || location.origin);

  // A bar across the top while resource files come, shown only once a fetch has taken longer
  // than a moment; several fetches at once share it.
  const kShowAfterMs = 300;
  let bar = null, timer = null;
  const active = new Set();
  function render() {
    let got = 0, total = 0;
    for (const f of active) { got += f.got; total += f.size; }
    if (!bar) {
      bar = document.createElement("div");
      bar.id = "resourceProgress";
      bar.setAttribute("role", "progressbar");
      bar.setAttribute("aria-label", "Loading");
      bar.style.cssText = "position:fixed;left:0;right:0;top:env(safe-area-inset-top,0);height:6px;" +
        "background:rgba(242,245,247,.25);pointer-events:none;z-index:10";
      bar.appendChild(document.createElement("div")).style.cssText = "height:100%;width:0;background:#f2c14e";
      document.body.appendChild(bar);
    }
    const share = total ? Math.min(1, got / total) : 0;
    bar.firstChild.style.width = (share * 100).toFixed(1) + "%";
    bar.setAttribute("aria-valuenow", String(Math.round(share * 100)));
  }
  window.velorinProgress = {
    begin(size) {
      const f = { got: 0, size };
      active.add(f);
      if (!timer && !(bar && !bar.hidden)) timer = setTimeout(() => { timer = null; if (active.size) { render(); bar.hidden = false; } }, kShowAfterMs);
      return {
        update(got) { f.got = got; if (bar && !bar.hidden) render(); },
        end() {
          active.delete(f);
          if (active.size) return;
          clearTimeout(timer);
          timer = null;
          if (bar) bar.hidden = true;
        },
      };
    },
  };

  // The service worker comes after the game has its files, so its copy of them on the first
  // visit comes from the browser's cache instead of racing the game for the network. The query
  // sw=0 leaves it out (a test that times the game's own fetches).
  const started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (started) started();
    if ("serviceWorker" in navigator && query.get("sw") !== "0") {
      navigator.serviceWorker.register("sw.js").then((registration) => {
        window.velorinServiceWorker = registration;
      }, (err) => console.warn("Offline play: the service worker did not register (" + err.message + ")"));
    }
  };
})();
