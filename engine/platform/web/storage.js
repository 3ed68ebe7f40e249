// Runs before the game's main: the profile's folder is read in from IndexedDB, and the profile's lock
// taken, before the game opens its save. What happened is left in Module.starboardStorage for the game:
// { problem: "" } when the profile can be kept, otherwise a few words saying why not.
Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  var folder = "/save";
  var storage = (Module.starboardStorage = { problem: "" });
  FS.mkdir(folder);
  addRunDependency("starboard-save-folder");
  var finished = false;
  var done = function (problem) {
    if (finished) return;
    finished = true;
    if (problem) storage.problem = problem;
    // The game starts from here: outside the promise callbacks, so that whatever it throws reaches the
    // page's error handler instead of a promise's.
    setTimeout(function () {
      removeRunDependency("starboard-save-folder");
    }, 0);
  };

  // One tab at a time writes the profile: a second plays from a read-only copy, as a second game does on
  // a desktop. The lock is held for as long as the page lives.
  var takeLock = function () {
    if (!navigator.locks || !navigator.locks.request) {
      done("");
      return;
    }
    navigator.locks
      .request("starboard-profile", { ifAvailable: true }, function (lock) {
        if (!lock) {
          done("the game is open in another tab");
          return;
        }
        done("");
        return new Promise(function () {});
      })
      .catch(function () {
        done("");
      });
  };

  var idb = null;
  try {
    idb = window.indexedDB;
  } catch (e) {}
  if (!idb) {
    done("this browser does not let the game store data");
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    done("this browser does not let the game store data");
    return;
  }
  FS.syncfs(true, function (error) {
    if (error) {
      done("this browser does not let the game store data");
      return;
    }
    takeLock();
  });
});

// Copies the save folder out to IndexedDB after a save. Copies never overlap; asks made while one runs
// are folded into one more after it.
Module.starboardSyncSaveFolder = (function () {
  var running = false;
  var again = false;
  var sync = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.warn("[warning] The save could not be copied to the browser's storage: " + error);
      if (again) {
        again = false;
        sync();
      }
    });
  };
  return sync;
})();
