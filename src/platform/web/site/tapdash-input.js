// TapdashInput: the player's touches, mouse, keys and gamepads on the page, handed to the game
// as the desktop's are. Pointer events serve touch, mouse and pen alike, each finger with its
// own pointerId, so two fingers tapping together are two taps. Which key and gamepad control
// means which action is the game's own table (the same as the desktop's), received from the
// game: Space and Enter press (the focused button, else the speed button), Esc is back, Tab
// and the arrows move the focus; a gamepad in the standard layout is read every animation
// frame through the Gamepad API. The browser's own gestures (scrolling, zooming, the
// long-press menu) never see a touch on the game.
//
// `bindings` is that table: {keys: [{key, shift, action}], pads: [{button, axis, sign,
// action}], stickPressed, stickReleased}. `game` receives what happened: pointer(phase,
// device, id, x, y) with phase 0 down, 1 move, 2 up, 3 cancelled, device 0 mouse, 1 finger,
// 2 pen, and x, y in the canvas's pixels; action(down, which) with the action's number from
// the table; focusLost(); gesture() on every touch or key, which is what lets the page sound.
"use strict";

class TapdashInput {
  constructor(canvas, game, bindings) {
    this.canvas = canvas;
    this.game = game;
    this.bindings = bindings;
    // Per gamepad, which of the table's rows are held now.
    this.padsHeld = new Map();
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
    // Gamepads are read, not heard: every animation frame while one is connected (a pad
    // plugged in again starts the reading again).
    this.polling = false;
    window.addEventListener("gamepadconnected", () => this.startPolling());
    window.addEventListener("gamepaddisconnected", (event) => this.padGone(event.gamepad.index));
  }

  startPolling() {
    if (this.polling || !navigator.getGamepads) return;
    this.polling = true;
    const poll = () => {
      if (this.stopped || !this.pollPads()) {
        this.polling = false;
        return;
      }
      requestAnimationFrame(poll);
    };
    requestAnimationFrame(poll);
  }

  // A stick or trigger counts as pressed past one share of its travel and let go below a
  // smaller one, so one resting near the line does not flicker.
  static padValue(pad, row) {
    if (row.button >= 0) {
      const button = pad.buttons[row.button];
      return button ? Math.max(button.value, button.pressed ? 1 : 0) : 0;
    }
    const value = pad.axes[row.axis];
    return value === undefined ? 0 : value * row.sign;
  }

  // True while some gamepad is connected.
  pollPads() {
    let connected = false;
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      connected = true;
      if (!this.padsHeld.has(pad.index)) this.padsHeld.set(pad.index, new Set());
      const held = this.padsHeld.get(pad.index);
      this.bindings.pads.forEach((row, number) => {
        const value = TapdashInput.padValue(pad, row);
        if (!held.has(number) && value > this.bindings.stickPressed) {
          held.add(number);
          this.game.action(true, row.action);
        } else if (held.has(number) && value < this.bindings.stickReleased) {
          held.delete(number);
          this.game.action(false, row.action);
        }
      });
    }
    return connected;
  }

  // A gamepad unplugged lets go of whatever it held.
  padGone(index) {
    const held = this.padsHeld.get(index);
    if (!held || this.stopped) return;
    for (const number of held) this.game.action(false, this.bindings.pads[number].action);
    this.padsHeld.delete(index);
  }

  // The table's action for a key: a row for Shift first when Shift is held.
  actionOfKey(event) {
    // WebKitGTK names Shift+Tab "Unidentified" (the desktop's ISO_Left_Tab); its code is still
    // the key's, which for the keys of our table is the same word.
    const key = event.key === "Unidentified" ? event.code : event.key;
    let plain = -1;
    for (const row of this.bindings.keys) {
      if (row.key !== key) continue;
      if (row.shift === event.shiftKey) return row.action;
      if (!row.shift) plain = row.action;
    }
    return plain;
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
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const action = this.actionOfKey(event);
    if (action < 0) return;
    // Space would scroll a page that embeds the game, Enter press a focused button, Tab move
    // the page's own focus, the arrows scroll.
    event.preventDefault();
    if (down && event.repeat) return;
    this.game.action(down, action);
  }
}
