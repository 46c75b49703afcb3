// The resource files left out of the first download (web/lazy-resources.txt), linked into the
// game's script (--pre-js). The packed page names them in velorinBuild.lazy: the game's path of
// each, the address of its content-hashed copy and its size. Each stands in the file system as an
// empty file, so the game finds it as it finds any other; the first read fetches it
// (src/platform/resources/resource_fetch_web.cpp) and a progress bar shows when that takes more
// than a moment.
(function () {
  const lazy = (typeof velorinBuild !== "undefined" && velorinBuild.lazy) || {};
  const fetched = new Set();
  const running = new Map();

  Module.preRun = [].concat(Module.preRun || [], [() => {
    for (const path of Object.keys(lazy)) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, new Uint8Array(0));
    }
  }]);

  Module.velorinResourcePending = (path) => (path in lazy && !fetched.has(path) ? 1 : 0);

  async function fetchOne(path) {
    const [url, size] = lazy[path];
    const progress = window.velorinProgress ? window.velorinProgress.begin(size) : null;
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error("HTTP " + response.status);
      let bytes;
      if (response.body && progress) {
        const parts = [];
        let got = 0;
        for (const reader = response.body.getReader(); ;) {
          const { done, value } = await reader.read();
          if (done) break;
          parts.push(value);
          got += value.length;
          progress.update(got);
        }
        bytes = new Uint8Array(got);
        let at = 0;
        for (const part of parts) { bytes.set(part, at); at += part.length; }
      } else {
        bytes = new Uint8Array(await response.arrayBuffer());
      }
      if (bytes.length !== size) throw new Error(bytes.length + " bytes where " + size + " were due");
      FS.writeFile(path, bytes);
      fetched.add(path);
      return 1;
    } catch (err) {
      console.warn("Resources: could not fetch " + url + " (" + err.message + ")");
      return 0;
    } finally {
      if (progress) progress.end();
    }
  }

  // Two reads of one file share its fetch.
  Module.velorinFetchResource = (path) => {
    if (!(path in lazy) || fetched.has(path)) return Promise.resolve(1);
    if (!running.has(path)) running.set(path, fetchOne(path).finally(() => running.delete(path)));
    return running.get(path);
  };
})();
