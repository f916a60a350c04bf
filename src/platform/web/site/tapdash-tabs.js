// One tab plays at a time. Two tabs of the game share one progress in localStorage, and each
// keeps its own copy in memory: two playing at once would save over each other, and the older
// copy would take back what the newer one earned or bought. So a tab plays only while it holds
// a lock named for the progress; another tab says that the game is open elsewhere and offers to
// play here. Playing here asks the playing tab to stand down: it saves, stops for good (no
// frame and no save after that) and only then lets the lock go, and this tab reads the progress
// after the lock is its own, so it starts from everything the other tab saved.
//
// The lock is the Web Locks API's, which the browser frees when a tab closes or crashes. Where
// it is missing, the tabs agree over a BroadcastChannel instead: a new tab asks whether one
// plays and plays when none answers. Where both are refused (a frame sandboxed without an
// origin of its own, which has no storage to share either), the tab plays.
class TapdashTabs {
  // name: the progress's storage key (the lock and the channel are named for it).
  // standDown(): saves and stops the game for good; called once, before the lock is let go.
  constructor(name, standDown) {
    this.name = name + ".playing";
    this.standDown = standDown;
    // "waiting" (asking for the lock), "playing", or "elsewhere" (another tab plays).
    this.tab = "waiting";
    this.listeners = [];
    this.release = null;
    this.channel = null;
    try {
      if (typeof BroadcastChannel === "function") this.channel = new BroadcastChannel(this.name);
    } catch (refused) {
      // No channel: nobody to agree with.
    }
    if (this.channel) this.channel.onmessage = (event) => this.heard(event.data);
  }

  // The Web Locks API, or null where it is missing or refused to this page.
  static locks() {
    try {
      return navigator.locks || null;
    } catch (refused) {
      return null;
    }
  }

  // Asks for the lock; a request that is refused, at once or later, lets the tab play.
  request(options, granted) {
    try {
      TapdashTabs.locks().request(this.name, options, granted).catch((error) => this.noLock(error));
    } catch (error) {
      this.noLock(error);
    }
  }

  // Calls listener(tab) at every change of `tab`.
  onChange(listener) { this.listeners.push(listener); }

  // Plays at once when no other tab does; otherwise the tab is "elsewhere" until playHere().
  claim() {
    if (TapdashTabs.locks()) {
      this.request({ ifAvailable: true }, (lock) => {
        if (!lock) return this.become("elsewhere");
        return this.hold();
      });
    } else {
      this.askWhoPlays();
    }
  }

  // Plays without asking: no other tab can share what this one keeps.
  alone() { this.play(); }

  // The player wants to play in this tab: the playing tab stands down first.
  playHere() {
    if (this.tab === "playing") return;
    this.takingOver = true;
    this.become("waiting");
    this.post({ kind: "stand-down" });
    if (TapdashTabs.locks()) {
      this.request({}, () => this.hold());
    } else {
      // A tab that plays answers at once; none answering means none plays (it was closed).
      clearTimeout(this.unanswered);
      this.unanswered = setTimeout(() => this.play(), TapdashTabs.ANSWER_MS);
    }
  }

  // Held until this tab stands down (or closes: the browser lets it go then).
  hold() {
    this.play();
    return new Promise((resolve) => { this.release = resolve; });
  }

  play() {
    clearTimeout(this.unanswered);
    if (this.tab === "playing") return;
    this.become("playing");
  }

  // A browser that offers the locks and then refuses them (a sandboxed frame may): the tab
  // plays, as it would in a browser without tabs.
  noLock(error) {
    console.warn("tapdash: the tabs cannot agree which one plays (" + (error && error.message) + ")");
    this.play();
  }

  askWhoPlays() {
    this.unanswered = setTimeout(() => this.play(), TapdashTabs.ANSWER_MS);
    this.post({ kind: "who-plays" });
  }

  heard(message) {
    if (!message) return;
    if (message.kind === "stand-down" && this.tab === "playing") {
      this.standDown();
      this.become("elsewhere");
      if (this.release) this.release();
      this.post({ kind: "stood-down" });
    } else if (message.kind === "who-plays" && this.tab === "playing") {
      this.post({ kind: "playing" });
    } else if (message.kind === "playing" && !TapdashTabs.locks()) {
      clearTimeout(this.unanswered);
      if (this.tab === "waiting" && !this.takingOver) this.become("elsewhere");
    } else if (message.kind === "stood-down" && !TapdashTabs.locks() && this.tab === "waiting") {
      this.play();
    }
  }

  post(message) {
    if (this.channel) this.channel.postMessage(message);
  }

  become(tab) {
    this.tab = tab;
    for (const listener of this.listeners) listener(tab);
  }
}

// How long a tab waits for a playing tab to answer over the channel.
TapdashTabs.ANSWER_MS = 300;

// The page's own tab asks whether it may play as soon as this script runs, the first of the
// page's: the browser answers a while later, and the game's main waits for that answer, so
// it is asked before the game's scripts run, not after. The page's own script takes the tab
// over (TapdashTabs.page) with its stand-down and its listener.
TapdashTabs.PLAY_HERE = "tapdash.play-here";

// The player asked the page before this one to play here (the button of the screen that says
// another tab plays), once. That page reloaded itself to ask, so a page that was not reloaded
// does not look: the first look at the session's storage waits on the browser (milliseconds,
// in the middle of a first visit's start).
TapdashTabs.askedToPlayHere = function () {
  try {
    const navigation = performance.getEntriesByType("navigation")[0];
    if (navigation && navigation.type !== "reload") return false;
    const asked = sessionStorage.getItem(TapdashTabs.PLAY_HERE) === "1";
    sessionStorage.removeItem(TapdashTabs.PLAY_HERE);
    return asked;
  } catch (refused) {
    return false;
  }
};

TapdashTabs.begin = function () {
  const tabs = new TapdashTabs("tapdash.progress", () => {});
  // A page without an origin shares its progress with no other tab: it plays at once.
  if (window.origin === "null") tabs.alone();
  else if (TapdashTabs.askedToPlayHere()) tabs.playHere();
  else tabs.claim();
  return tabs;
};

TapdashTabs.page = TapdashTabs.begin();
