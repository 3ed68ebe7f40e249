// Runs before the game's main: watches what the page's screen asks of the game's layout and leaves it in
// Module.starboardScreen for BrowserPage.cpp. A phone's notch, rounded corners and home indicator come as
// env(safe-area-inset-*) (the page asks for them with viewport-fit=cover); the custom properties --sat,
// --sar, --sab and --sal on the page stand in for them where set. A hidden probe takes them as its padding,
// so the browser's own style rules resolve them, and a size observer hears when they change.
Module.starboardScreen = (function () {
  var screen = { insets: [0, 0, 0, 0], sideways: false, count: 1 };
  var probe = null;
  var coarse = window.matchMedia ? window.matchMedia("(pointer: coarse)") : null;
  var sides = ["top", "right", "bottom", "left"];
  var names = ["--sat", "--sar", "--sab", "--sal"];

  function read() {
    var insets = [0, 0, 0, 0];
    if (probe) {
      var style = getComputedStyle(probe);
      for (var i = 0; i < 4; i++) insets[i] = parseFloat(style["padding-" + sides[i]]) || 0;
    }
    // Only a touch screen asks to be turned: a desktop browser's window of any shape keeps the portrait
    // strip.
    var sideways = !!(coarse && coarse.matches) && window.innerWidth > window.innerHeight;
    var changed = sideways !== screen.sideways;
    for (var j = 0; j < 4; j++) changed = changed || insets[j] !== screen.insets[j];
    screen.insets = insets;
    screen.sideways = sideways;
    if (changed) screen.count++;
  }

  function watch() {
    probe = document.createElement("div");
    var padding = [];
    for (var i = 0; i < 4; i++) {
      padding.push("var(" + names[i] + ", env(safe-area-inset-" + sides[i] + ", 0px))");
    }
    probe.style.cssText =
      "position: fixed; left: 0; top: 0; width: 0; height: 0; visibility: hidden; pointer-events: none; " +
      "box-sizing: content-box; padding: " + padding.join(" ") + ";";
    probe.setAttribute("aria-hidden", "true");
    document.body.appendChild(probe);
    if (window.ResizeObserver) new ResizeObserver(read).observe(probe, { box: "border-box" });
    window.addEventListener("resize", read);
    window.addEventListener("orientationchange", read);
    if (coarse && coarse.addEventListener) coarse.addEventListener("change", read);
    read();
  }

  return {
    get insets() {
      return screen.insets;
    },
    get sideways() {
      return screen.sideways;
    },
    // Changes whenever the insets or the sideways flag did.
    changes: function () {
      if (!probe && document.body) watch();
      return screen.count;
    },
  };
})();

// Where a shown UI object of the game lies on the page, {x, y, width, height} in CSS pixels from the
// page's top left, or null when no active object has that name: for tests and the console.
Module.starboardFindUi = function (name) {
  var text = Module.ccall("starboard_find_ui", "string", ["string"], [String(name)]);
  if (!text) return null;
  var parts = text.split(" ").map(Number);
  return { x: parts[0], y: parts[1], width: parts[2], height: parts[3] };
};
