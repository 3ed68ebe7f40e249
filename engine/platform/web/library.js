// The page's side of BrowserPage.cpp, linked in with --js-library.
mergeInto(LibraryManager.library, {
  starboard_page_query: function () {
    return allocateUTF8(window.location.search || "");
  },

  starboard_show_page_message: function (text) {
    var message = UTF8ToString(text);
    if (typeof Module.starboardMessage === "function") Module.starboardMessage(message);
  },

  starboard_storage_problem: function () {
    var storage = Module.starboardStorage || { problem: "the page's storage was never set up" };
    return allocateUTF8(storage.problem || "");
  },

  starboard_sync_save_folder: function () {
    Module.starboardSyncSaveFolder();
  },

  // storage.js counts the changes of its saveProblem, so the game reads the words only when they change.
  starboard_save_problem_changes: function () {
    return (Module.starboardStorage && Module.starboardStorage.changes) || 0;
  },

  starboard_save_problem: function () {
    return allocateUTF8((Module.starboardStorage && Module.starboardStorage.saveProblem) || "");
  },

  // SDL's Web Audio backend resumes its audio context on the first touch, click or key through
  // autoResumeAudioContext, and calls back through dynCall: both come in with the page's size, which
  // every run asks for.
  // Calls `callback` (a C function pointer) as the page goes hidden: another tab, the phone locked. It
  // runs at once, from the browser's own event: a hidden page gets no more frames, and may be ended
  // without a word, so what must survive cannot wait for SDL's events of the next frame.
  starboard_when_page_hides: function (callback) {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") {{{ makeDynCall("v", "callback") }}}();
    });
  },

  // A lost context that stays away this long (milliseconds) gets the page's message with its reload
  // button; the page's Module.starboardGraphicsLost(true) shows it, (false) takes it away.
  $starboardGraphics: { timer: 0, delay: 5000 },

  starboard_graphics_lost__deps: ["$starboardGraphics"],
  starboard_graphics_lost: function () {
    clearTimeout(starboardGraphics.timer);
    starboardGraphics.timer = setTimeout(function () {
      console.log("The graphics context stayed lost: offering to reload");
      if (typeof Module.starboardGraphicsLost === "function") Module.starboardGraphicsLost(true);
    }, starboardGraphics.delay);
  },

  // Emscripten turns the context's extensions on once, when it makes it; a restored context has none.
  starboard_graphics_restored__deps: ["$starboardGraphics", "$GL"],
  starboard_graphics_restored: function () {
    clearTimeout(starboardGraphics.timer);
    if (GL.currentContext) {
      GL.currentContext.initExtensionsDone = false;
      GL.initExtensions(GL.currentContext);
    }
    if (typeof Module.starboardGraphicsLost === "function") Module.starboardGraphicsLost(false);
  },

  // The Screen Wake Lock for WebDevice::KeepScreenOn: held while the game wants it and the page shows. The
  // browser lets go of it by itself when the page is hidden; it is asked for again when the page shows
  // while still wanted. A page without the API (not a secure context, an old browser) or a refusal
  // changes nothing else.
  $starboardWakeLock: function () {
    if (Module.starboardWakeLock) return Module.starboardWakeLock;
    var lock = (Module.starboardWakeLock = { wanted: false, sentinel: null, asking: false });
    var update = function () {
      var want = lock.wanted && document.visibilityState === "visible";
      if (want && !lock.sentinel && !lock.asking) {
        if (!navigator.wakeLock || typeof navigator.wakeLock.request !== "function") return;
        lock.asking = true;
        Promise.resolve()
          .then(function () {
            return navigator.wakeLock.request("screen");
          })
          .then(
            function (sentinel) {
              lock.asking = false;
              lock.sentinel = sentinel;
              if (sentinel && sentinel.addEventListener) {
                sentinel.addEventListener("release", function () {
                  if (lock.sentinel === sentinel) lock.sentinel = null;
                });
              }
              // The game may have let go while the browser was answering.
              update();
            },
            function () {
              lock.asking = false;
            }
          );
      } else if (!want && lock.sentinel) {
        var held = lock.sentinel;
        lock.sentinel = null;
        Promise.resolve()
          .then(function () {
            return held.release();
          })
          .catch(function () {});
      }
    };
    lock.update = update;
    document.addEventListener("visibilitychange", update);
    return lock;
  },

  starboard_keep_screen_on__deps: ["$starboardWakeLock"],
  starboard_keep_screen_on: function (on) {
    var lock = starboardWakeLock();
    lock.wanted = !!on;
    lock.update();
  },

  // FULL SCREEN is for a tab on a touch screen: an installed app (display-mode standalone or fullscreen)
  // has the screen already, and a desktop browser has its own key for it.
  starboard_can_full_screen: function () {
    var media = function (query) {
      return !!(window.matchMedia && window.matchMedia(query).matches);
    };
    var root = document.documentElement;
    if (!media("(pointer: coarse)")) return 0;
    if (media("(display-mode: standalone)") || media("(display-mode: fullscreen)")) return 0;
    if (!document.fullscreenEnabled || !root || typeof root.requestFullscreen !== "function") return 0;
    return document.fullscreenElement ? 0 : 1;
  },

  starboard_enter_full_screen: function () {
    try {
      var asked = document.documentElement.requestFullscreen({ navigationUI: "hide" });
      if (asked && asked.catch) asked.catch(function () {});
    } catch (e) {}
  },

  // Hands the export at `file` to the browser as a download named `name`, then removes it from memory.
  starboard_deliver_export: function (file, name) {
    var path = UTF8ToString(file);
    var bytes = FS.readFile(path);
    FS.unlink(path);
    var url = URL.createObjectURL(new Blob([bytes], { type: "application/vnd.sqlite3" }));
    var link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has read the bytes long before this.
    setTimeout(function () {
      URL.revokeObjectURL(url);
    }, 60000);
  },

  // Opens the page's file chooser; the file picked is copied to `copy` in memory and its name left for
  // starboard_import_choice. A file too large to be a profile is not read at all.
  starboard_choose_import: function (copy) {
    var target = UTF8ToString(copy);
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".sqlite3,application/vnd.sqlite3,application/x-sqlite3";
    input.style.display = "none";
    var answer = function (text) {
      Module.starboardImportChoice = text;
    };
    input.addEventListener("change", function () {
      var file = input.files && input.files[0];
      input.remove();
      if (!file) return;
      if (file.size > 1048576) {
        answer(file.name + "\nis too large to be a Starboard profile");
        return;
      }
      file.arrayBuffer().then(
        function (buffer) {
          try {
            FS.writeFile(target, new Uint8Array(buffer));
            answer(file.name);
          } catch (e) {
            answer(file.name + "\ncould not be read");
          }
        },
        function () {
          answer(file.name + "\ncould not be read");
        }
      );
    });
    input.addEventListener("cancel", function () {
      input.remove();
    });
    document.body.appendChild(input);
    input.click();
  },

  // The choice made since the last call ("name", or "name\nproblem"), or null.
  starboard_import_choice: function () {
    var text = Module.starboardImportChoice;
    if (typeof text !== "string") return 0;
    Module.starboardImportChoice = null;
    return allocateUTF8(text);
  },

  starboard_page_width__deps: ["$autoResumeAudioContext", "$dynCall"],
  starboard_page_width: function () {
    return window.innerWidth;
  },

  starboard_page_height: function () {
    return window.innerHeight;
  },

  // screen.js keeps Module.starboardScreen up to date.
  starboard_screen_changes: function () {
    return Module.starboardScreen.changes();
  },

  // 0 top, 1 right, 2 bottom, 3 left, in CSS pixels.
  starboard_screen_inset: function (side) {
    return Module.starboardScreen.insets[side] || 0;
  },

  starboard_screen_sideways: function () {
    return Module.starboardScreen.sideways ? 1 : 0;
  },
});
