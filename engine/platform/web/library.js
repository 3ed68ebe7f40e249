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
