// The settings folder in IndexedDB (see WebPrefsSync.h for what "committed" means here).
// Loaded before the game's own code (emcc --pre-js), so it runs in the module's scope.

Module.chitinMountPrefs = function (dir) {
  try {
    FS.mkdir(dir);
  } catch (e) {
    // already there
  }
  FS.mount(IDBFS, {}, dir);
  const sync = { running: false, again: false, copies: 0, failures: 0 };
  Module.chitinPrefsSync = sync;
  Module.chitinPersist = function () {
    if (sync.running) {
      sync.again = true;
      return;
    }
    sync.running = true;
    // The commit that asked for this copy finishes first: the copy starts on the next turn.
    setTimeout(function () {
      FS.syncfs(false, function (err) {
        sync.running = false;
        if (err) {
          sync.failures++;
          console.warn("chitin: saving settings to IndexedDB failed:", err);
        } else {
          sync.copies++;
        }
        if (sync.again) {
          sync.again = false;
          Module.chitinPersist();
        }
      });
    }, 0);
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") Module.chitinPersist();
  });
  window.addEventListener("pagehide", Module.chitinPersist);
  FS.syncfs(true, function (err) {
    // A store IndexedDB cannot give back starts fresh; the game still plays and saves.
    if (err) console.warn("chitin: reading settings from IndexedDB failed:", err);
    Module._chitin_web_start();
  });
};
