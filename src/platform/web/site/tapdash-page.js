// The page around the game: it fits the canvas to the screen, keeps the browser's own gestures
// away from the player's fingers, fetches the game (counted by the loading screen,
// tapdash-loading.js) and starts it with the page's drawing, sound and input
// (tapdash-canvas.js, tapdash-text.js, tapdash-sound.js, tapdash-input.js), tells it when the
// page is hidden, shows the ended screen when the game quits, registers the service worker
// that keeps the game playable offline, and offers window.tapdash for tests.
(function () {
  "use strict";

  // The game's screen is 720x1280 logical pixels: 9:16.
  const SCREEN_COLUMNS = 9;
  const SCREEN_ROWS = 16;
  const canvas = document.getElementById("game");
  // A page whose origin is nobody's: a frame sandboxed without allow-same-origin. Everything
  // it fetches is a cross-origin request, which its server must allow (CORS); it has no
  // storage, no service worker and no tab lock of its own.
  const opaque = window.origin === "null";

  // The largest 9:16 rectangle that fits the window, centred, with black around it. Its size
  // is chosen in device pixels, so the drawing buffer is exactly 9:16 and one buffer pixel is
  // one screen pixel (crisp text at any device pixel ratio). A drawing buffer given another size
  // is blank: the game, which may be sleeping on a still screen, is told to draw it again.
  let canvasResized = null;
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const viewWidth = window.innerWidth;
    const viewHeight = window.innerHeight;
    const fit = Math.min(viewWidth * ratio / SCREEN_COLUMNS, viewHeight * ratio / SCREEN_ROWS);
    const unit = Math.max(1, Math.floor(fit));
    const width = unit * SCREEN_COLUMNS;
    const height = unit * SCREEN_ROWS;
    const resized = canvas.width !== width || canvas.height !== height;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    canvas.style.left = (viewWidth - width / ratio) / 2 + "px";
    canvas.style.top = (viewHeight - height / ratio) / 2 + "px";
    canvas.style.display = "block";
    if (resized && canvasResized) canvasResized();
  }
  fitCanvas();
  window.addEventListener("resize", fitCanvas);
  window.addEventListener("orientationchange", fitCanvas);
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

  // While saves fail (storage full, or refused by the browser) the page says so; a save that
  // succeeds again takes the banner away.
  const unsaved = document.getElementById("unsaved");
  function savesFailing(failing) {
    if (failing && !unsaved.firstChild) {
      const more = document.createElement("small");
      more.textContent = "浏览器的存储已满或不让本页存储，关掉页面会丢失这次的进度";
      unsaved.append("进度无法保存…", more);
    }
    unsaved.hidden = !failing;
  }

  // Storage refused for good (a portal's sandboxed frame, site data blocked): the game plays
  // with its progress in memory, and the page says so once, in the banner's place. The note
  // goes a while after the player has started to play, and never comes back.
  const NOTE_MS = 8000;
  let note = null;
  let gestured = false;
  let noteTimer = null;
  function playingInMemory() {
    tapdash.storage = "memory";
    if (note) return;
    note = document.createElement("div");
    note.id = "note";
    note.setAttribute("role", "status");
    note.textContent = "这里无法保存进度，关闭页面后进度会丢失";
    document.body.append(note);
    noteCountdown();
  }
  // The note is read on a page that is shown, after the player's first touch.
  function noteCountdown() {
    if (!note || noteTimer !== null || !gestured || document.visibilityState === "hidden") return;
    noteTimer = setTimeout(() => { note.hidden = true; }, NOTE_MS);
  }
  document.addEventListener("visibilitychange", noteCountdown);

  // The browser is asked to keep the game's storage when it runs short of space, at the
  // player's first gesture (some browsers ask the player); the answer is in state(). A frame
  // without storage of its own may refuse the very question.
  let storagePersisted = null;
  function askToPersist() {
    if (storagePersisted !== null) return;
    storagePersisted = false;
    try {
      if (!navigator.storage || !navigator.storage.persist) return;
      navigator.storage.persist().then((granted) => { storagePersisted = granted; },
                                       () => { storagePersisted = false; });
    } catch (refused) {
      // Not kept, as the answer says.
    }
  }

  // Landscape: a short line beside the game (index.html shows it only then, on a phone).
  document.getElementById("turn").textContent = "竖着拿手机，画面更大";

  // The downloads the head has asked for, each counted by the loading bar as it comes, begun
  // by tapdash-loading.js before this script ran.
  const loading = TapdashLoading.page;
  const font = "fonts/tapdash-cjk.woff2";
  const text = new TapdashText(loading.take(font, () => loading.bytes(font).then(TapdashLoading.fontFace)));
  // The other screens' pictures and the sounds come after the first screen, in a package of
  // their own.
  const later = new TapdashLater("tapdash-later.data");
  const video = new TapdashCanvas(canvas, text, later);
  const sound = TapdashSound.create(later);

  const tapdash = {
    // True once the game has played its first frame.
    ready: false,
    // True once a frame has shown everything in it (every picture decoded, every label drawn).
    drawn: false,
    // True when the game could not start (its files could not be downloaded or read); `reason`
    // says why, in a line for whoever hosts the page. A host page of another origin hears the
    // same as a message: { tapdash: "failed", reason }.
    failed: false,
    reason: null,
    // Where the progress is kept: "local" (localStorage), "memory" (storage refused: the
    // progress lasts while the page is open), null before the game has started.
    storage: null,
    // True once the game has quit (its ended screen is shown).
    ended: false,
    // The same JSON object as tapdash-sim's `state` line (null before the game runs).
    state: function () { return null; },
    // Where the game shows a target (an object's path, or "ad:close"), in the page's CSS
    // pixels: { x, y, width, height }. Throws when it is not shown.
    rect: function () { throw new Error("the game is not running yet"); },
    // What sounds: the audio context's state and each busy channel (null without sound).
    sound: function () { return sound ? sound.report() : null; },
    // The lines a label of `text` is broken into, as the game's labels are.
    lines: function (words, pixelSize, width, bold) {
      return text.lines(words, TapdashText.fontOf({ pixelSize, bold: !!bold }, text.family), width,
                        pixelSize);
    },
  };
  window.tapdash = tapdash;

  // One tab plays at a time (tapdash-tabs.js, which has asked already whether this one may).
  // The game's main runs only once this tab plays, so it reads the progress after any tab
  // before it has saved and stood down.
  let module = null;
  let started = false;
  const tabs = TapdashTabs.page;
  tabs.standDown = standDown;
  // "waiting", "playing" or "elsewhere" (another tab plays), for tests.
  function tabChanged(tab) {
    tapdash.tab = tab;
    showElsewhere(tab === "elsewhere");
    startWhenPlaying();
  }
  tabs.onChange(tabChanged);

  function startWhenPlaying() {
    if (started || !module || tabs.tab !== "playing") return;
    started = true;
    performance.mark("tapdash-main");
    module.callMain([]);
    if (tapdash.storage === null) tapdash.storage = "local";
  }

  // The game saves and stops for good; a game that never started here has nothing to save.
  function standDown() {
    if (!started) return;
    module._tapdash_stand_down();
    stopPlaying();
  }

  // No input goes to the game any more and it is silent for good.
  function stopPlaying() {
    if (tapdash.stopInput) tapdash.stopInput();
    if (sound) sound.end();
  }

  // A tab that has played holds an old copy of the progress: to play here again it starts
  // afresh, and its new page takes over at once (TapdashTabs.begin).
  function playHere() {
    if (!started) return tabs.playHere();
    try {
      sessionStorage.setItem(TapdashTabs.PLAY_HERE, "1");
    } catch (refused) {
      // The new page shows the notice again, and its button plays there.
    }
    location.reload();
  }

  let elsewhere = null;
  function showElsewhere(shown) {
    if (shown && !elsewhere) {
      const made = pageScreen("elsewhere", "游戏已在另一个标签页中打开", "在此处玩");
      made.button.addEventListener("click", playHere);
      elsewhere = made.screen;
    }
    if (elsewhere) elsewhere.hidden = !shown;
    canvas.style.visibility = shown ? "hidden" : "";
  }

  // What the tab has heard before this script ran.
  tabChanged(tabs.tab);

  // A screen of the page's own over the game: one line and one button.
  function pageScreen(id, line, label) {
    const screen = document.createElement("div");
    screen.id = id;
    const title = document.createElement("p");
    title.textContent = line;
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    screen.append(title, button);
    document.body.append(screen);
    return { screen, button };
  }

  function showEnded() {
    const again = pageScreen("ended", "游戏已结束", "再玩一次").button;
    // The button appears where the finger (or the key) that ended the game still is: the click
    // that follows that very press must not start a new game. It plays again only after a
    // press of its own began on it.
    let pressed = false;
    const press = function () { pressed = true; };
    again.addEventListener("pointerdown", press);
    again.addEventListener("keydown", function (event) {
      if (event.key === "Enter" || event.key === " ") press();
    });
    again.addEventListener("click", function () { if (pressed) location.reload(); });
    canvas.style.visibility = "hidden";
    again.focus();
  }

  function connect(game) {
    tapdash.state = function () {
      const state = JSON.parse(game.UTF8ToString(game._tapdash_state()));
      // What only a page has: whether the browser keeps its storage (null: not asked yet).
      state.page = { storagePersisted };
      return state;
    };
    tapdash.rect = function (target) {
      const answer = JSON.parse(game.ccall("tapdash_rect", "string", ["string"], [target]));
      if (answer.error) throw new Error(answer.error);
      const box = canvas.getBoundingClientRect();
      const across = box.width / canvas.width;
      const down = box.height / canvas.height;
      return { x: box.left + answer.x * across, y: box.top + answer.y * down,
               width: answer.w * across, height: answer.h * down };
    };
    // Panels appear and go without their short fade when the player asks for less motion.
    const lessMotion = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    if (lessMotion) {
      game._tapdash_reduced_motion(lessMotion.matches ? 1 : 0);
      lessMotion.addEventListener("change", () => game._tapdash_reduced_motion(lessMotion.matches ? 1 : 0));
    }
    canvasResized = function () { game._tapdash_resized(); };
    const bindings = JSON.parse(game.UTF8ToString(game._tapdash_bindings()));
    const input = new TapdashInput(canvas, {
      pointer: function (phase, device, id, x, y) { game._tapdash_pointer(phase, device, id, x, y); },
      action: function (down, which) { game._tapdash_action(down ? 1 : 0, which); },
      focusLost: function () { game._tapdash_focus_lost(); },
      gesture: function () {
        if (sound) sound.unlock();
        askToPersist();
        gestured = true;
        noteCountdown();
      },
    }, bindings);
    // A hidden page is a phone's application in the background: it is silent, and the game
    // goes to the background (it saves there: a hidden page may be killed without another
    // word). Shown again, both come back.
    function hidden() {
      if (sound) sound.suspend();
      game._tapdash_page_hidden(1);
    }
    function shown() {
      game._tapdash_page_hidden(0);
      if (sound && !tapdash.ended) sound.resume();
    }
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") hidden(); else shown();
    });
    window.addEventListener("pagehide", hidden);
    window.addEventListener("pageshow", function (event) { if (event.persisted) shown(); });
    tapdash.stopInput = function () { input.stop(); };
  }

  // After one visit the service worker serves every file of the site, so the game starts and
  // plays with no network. It is registered once the first screen is shown and the page's
  // downloads are handed over to it (TapdashLoading.handToWorker: the loading screen's, and
  // the later package once it is here): it fills its cache from those and the browser's HTTP
  // cache, so the first visit downloads nothing twice. A frame that may not register one (a
  // sandboxed portal: there even looking at navigator.serviceWorker throws) still plays; a
  // page without an origin does not even try.
  function keepOffline() {
    if (opaque) return;
    const noCopy = function (error) {
      console.warn("tapdash: no offline copy (" + (error && error.message) + "); the game needs the network");
    };
    try {
      if (!("serviceWorker" in navigator)) return;
    } catch (refused) {
      noCopy(refused);
      return;
    }
    later.files().then(function () { return Promise.all(loading.handed); }).then(function () {
      return navigator.serviceWorker.register("service-worker.js");
    }).catch(noCopy);
  }

  // What the first screen does not need: the home screen's icons.
  function nameIcons() {
    const icon = document.querySelector('link[rel="icon"]');
    icon.type = "image/png";
    icon.href = "icons/icon-192.png";
    const touch = document.createElement("link");
    touch.rel = "apple-touch-icon";
    touch.href = "icons/icon-192.png";
    document.head.append(touch);
  }

  // The game cannot start: the page says so (never a blank screen), window.tapdash says why,
  // and so does a message to the page that frames this one.
  function cannotLoad(error) {
    if (tapdash.failed) return;
    tapdash.failed = true;
    const why = error && error.message || String(error);
    // A fetch refused by CORS fails as any network failure does: a TypeError, no status.
    const refused = opaque && error instanceof TypeError;
    tapdash.reason = refused
      ? "the game's files were refused to this sandboxed frame (" + why + "): their server must " +
        "send Access-Control-Allow-Origin, or the frame must be allowed its own origin"
      : "the game cannot be loaded (" + why + ")";
    if (refused) loading.failed(tapdash.reason, "游戏无法在这个页面中加载", "请直接打开游戏的网址");
    else loading.failed(tapdash.reason, "游戏无法加载，请检查网络后刷新页面");
    if (window.parent !== window) window.parent.postMessage({ tapdash: "failed", reason: tapdash.reason }, "*");
    window.dispatchEvent(new Event("tapdash-failed"));
  }

  const game = {
    canvas: canvas,
    // main runs when this tab plays (startWhenPlaying).
    noInitialRun: true,
    tapdashVideo: video,
    tapdashSound: sound,
    // The wasm compiled while it downloaded (tapdash-loading.js began it), its bytes counted on
    // the way; here it only meets the game's imports.
    instantiateWasm: function (imports, receive) {
      loading.take("tapdash.wasm", () => WebAssembly.compileStreaming(loading.fetch("tapdash.wasm", "application/wasm")))
        .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => {
          performance.mark("tapdash-wasm");
          receive(instance, compiled);
        }))
        .catch(cannotLoad);
      return {};
    },
    // The data package's loader asks for the package at once and wants it whole when the game
    // starts: it gets a buffer of the package's size now, filled as the bytes stream in, and
    // the start waits for the last of them (preInit below).
    // The start screen's pictures are begun as soon as their bytes have streamed in, before the
    // game could ask for them (TapdashCanvas.beginFirstPictures).
    getPreloadedPackage: function (name, size) {
      const buffer = new ArrayBuffer(size);
      const into = new Uint8Array(buffer);
      const pictures = TapdashCanvas.firstPictures(document.querySelector('meta[name="tapdash-first-pictures"]')
        ?.content);
      let at = 0;
      let over = false;
      const data = loading.take(name, () => loading.stream(name, "application/octet-stream"));
      game.dataArrived = data.take((chunk) => {
        if (at + chunk.byteLength > size) over = true;
        if (over) return;
        into.set(chunk, at);
        at += chunk.byteLength;
        video.beginFirstPictures(into.subarray(0, at), pictures);
      }).then(() => {
        if (over) throw new Error(`${name}: more than ${size} bytes`);
        if (at !== size) throw new Error(`${name}: ${at} bytes instead of ${size}`);
      });
      return buffer;
    },
    preInit: function () {
      game.addRunDependency("tapdash-data");
      game.dataArrived.then(() => {
        performance.mark("tapdash-data");
        game.removeRunDependency("tapdash-data");
      }, cannotLoad);
    },
    // The wasm and the data are both here (not only the data: the wasm may still be on its
    // way, and the bar would then stand at its end while most of the bytes are still coming).
    onRuntimeInitialized: function () {
      loading.starting();
      connect(this);
      module = this;
      startWhenPlaying();
    },
    onFirstFrame: function () {
      performance.mark("tapdash-first-frame");
      tapdash.ready = true;
      window.dispatchEvent(new Event("tapdash-ready"));
    },
    onFirstCompleteFrame: function () {
      performance.mark("tapdash-first-complete-frame");
      tapdash.drawn = true;
      loading.handOver();
      later.files();
      nameIcons();
      keepOffline();
    },
    onGameEnded: function () {
      tapdash.ended = true;
      stopPlaying();
      showEnded();
    },
    onSavesFailing: savesFailing,
    onStorageRefused: playingInMemory,
    onGameFailed: function () { cannotLoad(new Error("the game's data cannot be read")); },
  };
  createTapdash(game);
})();
