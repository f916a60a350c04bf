// TapdashInput: the player's touches, mouse and keys on the page, handed to the game as the
// desktop's are. Pointer events serve touch, mouse and pen alike, each finger with its own
// pointerId, so two fingers tapping together are two taps. Space and Enter are the primary
// action (the speed button), Esc is back, as on the desktop. The browser's own gestures
// (scrolling, zooming, the long-press menu) never see a touch on the game.
//
// `game` receives what happened: pointer(phase, device, id, x, y) with phase 0 down, 1 move,
// 2 up, 3 cancelled, device 0 mouse, 1 finger, 2 pen, and x, y in the canvas's pixels;
// action(down, which) with 0 primary, 1 back; focusLost(); gesture() on every touch or key,
// which is what lets the page sound.
"use strict";

class TapdashInput {
  constructor(canvas, game) {
    this.canvas = canvas;
    this.game = game;
    // The pointers pressed on the game, whose moves and release count.
    this.down = new Set();
    this.stopped = false;
    const pointer = (phase) => (event) => this.pointer(phase, event);
    canvas.addEventListener("pointerdown", pointer(0));
    canvas.addEventListener("pointermove", pointer(1));
    canvas.addEventListener("pointerup", pointer(2));
    canvas.addEventListener("pointercancel", pointer(3));
    canvas.addEventListener("lostpointercapture", (event) => {
      if (this.down.has(event.pointerId)) this.pointer(3, event);
    });
    window.addEventListener("keydown", (event) => this.key(event, true));
    window.addEventListener("keyup", (event) => this.key(event, false));
    window.addEventListener("blur", () => {
      if (this.stopped) return;
      this.down.clear();
      game.focusLost();
    });
    // Browsers let a page sound from the first of these that counts as the player's gesture
    // (for a finger that is its release).
    for (const name of ["pointerdown", "pointerup", "touchend", "click", "keydown"]) {
      window.addEventListener(name, () => game.gesture(), { capture: true, passive: true });
    }
  }

  // The game has ended: nothing goes to it any more.
  stop() {
    this.stopped = true;
    this.down.clear();
  }

  static deviceOf(event) {
    if (event.pointerType === "touch") return 1;
    if (event.pointerType === "pen") return 2;
    return 0;
  }

  pointer(phase, event) {
    if (this.stopped) return;
    if (phase === 0) {
      // Only the mouse's main button presses; the others are not the game's.
      if (event.pointerType === "mouse" && event.button !== 0) return;
      event.preventDefault();
      // Keys go to the game from now on, also inside a portal's iframe.
      this.canvas.focus({ preventScroll: true });
      // The release comes here even off the canvas, so a press dragged away clicks nothing.
      if (this.canvas.setPointerCapture) {
        try { this.canvas.setPointerCapture(event.pointerId); } catch (ignored) { /* gone already */ }
      }
      this.down.add(event.pointerId);
    } else if (!this.down.has(event.pointerId)) {
      return;
    } else if (phase !== 1) {
      this.down.delete(event.pointerId);
    }
    const box = this.canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * this.canvas.width / box.width;
    const y = (event.clientY - box.top) * this.canvas.height / box.height;
    this.game.pointer(phase, TapdashInput.deviceOf(event), event.pointerId, x, y);
  }

  key(event, down) {
    if (this.stopped) return;
    let action = -1;
    if (event.code === "Space" || event.key === " " || event.key === "Enter") action = 0;
    if (event.key === "Escape") action = 1;
    if (action < 0 || event.ctrlKey || event.altKey || event.metaKey) return;
    // Space would scroll a page that embeds the game, Enter press a focused button.
    event.preventDefault();
    if (down && event.repeat) return;
    this.game.action(down, action);
  }
}
