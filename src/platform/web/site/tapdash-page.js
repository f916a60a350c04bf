// The page around the game: it fits the canvas to the screen, keeps the browser's own gestures
// away from the player's fingers, starts the WebAssembly game, tells it when the page is
// hidden, registers the service worker that keeps the game playable offline, and offers
// window.tapdash for tests and automation.
(function () {
  "use strict";

  // The game's screen is 720x1280 logical pixels: 9:16.
  const SCREEN_COLUMNS = 9;
  const SCREEN_ROWS = 16;
  const canvas = document.getElementById("game");

  // The largest 9:16 rectangle that fits the window, centred, with black around it. Its size
  // is chosen in device pixels, so the drawing buffer is exactly 9:16 and one buffer pixel is
  // one screen pixel (crisp text at any device pixel ratio).
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const viewWidth = window.innerWidth;
    const viewHeight = window.innerHeight;
    const fit = Math.min(viewWidth * ratio / SCREEN_COLUMNS, viewHeight * ratio / SCREEN_ROWS);
    const unit = Math.max(1, Math.floor(fit));
    const width = unit * SCREEN_COLUMNS;
    const height = unit * SCREEN_ROWS;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    canvas.style.left = (viewWidth - width / ratio) / 2 + "px";
    canvas.style.top = (viewHeight - height / ratio) / 2 + "px";
  }
  fitCanvas();
  window.addEventListener("resize", fitCanvas);
  // A change of zoom or a move to another screen changes the ratio without resizing.
  (function watchRatio() {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)")
      .addEventListener("change", function () { fitCanvas(); watchRatio(); }, { once: true });
  })();

  // No long-press menu, no double-tap zoom, no pinch, no scrolling or pull-to-refresh, no text
  // selection: every touch belongs to the game.
  const refuse = function (event) { event.preventDefault(); };
  document.addEventListener("contextmenu", refuse);
  document.addEventListener("selectstart", refuse);
  document.addEventListener("dblclick", refuse);
  document.addEventListener("touchmove", refuse, { passive: false });
  document.addEventListener("gesturestart", refuse);

  const tapdash = {
    // True once the game has played its first frame; false again never.
    ready: false,
    // True when the game's data could not be read and it did not start.
    failed: false,
    // The same JSON object as tapdash-sim's `state` line (null before the game runs).
    state: function () { return null; },
  };
  window.tapdash = tapdash;

  function connect(game) {
    tapdash.state = function () {
      return JSON.parse(game.UTF8ToString(game._tapdash_state()));
    };
    // A hidden page is a phone's application in the background: it may be killed without
    // another word, so the game saves then.
    document.addEventListener("visibilitychange", function () {
      game._tapdash_page_hidden(document.visibilityState === "hidden" ? 1 : 0);
    });
    window.addEventListener("pagehide", function () { game._tapdash_page_hidden(1); });
    window.addEventListener("pageshow", function (event) {
      if (event.persisted) game._tapdash_page_hidden(0);
    });
  }

  createTapdash({
    canvas: canvas,
    onRuntimeInitialized: function () { connect(this); },
    onFirstFrame: function () {
      performance.mark("tapdash-first-frame");
      tapdash.ready = true;
      window.dispatchEvent(new Event("tapdash-ready"));
    },
    onGameFailed: function () { tapdash.failed = true; },
  });

  // After one visit the service worker serves every file of the site, so the game starts and
  // plays with no network. A frame that may not register one (a sandboxed portal) still plays.
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("service-worker.js").catch(function (error) {
      console.warn("tapdash: no offline copy (" + error.message + "); the game needs the network");
    });
  }
})();
