// TapdashSound: what the game's WebAudio (src/platform/web/WebAudio.cpp) asks of Web Audio.
// Each sound is decoded once; each channel is a gain node playing one sound at a time (looping
// or not); one-shots get a source and a gain of their own, so quick coin sounds overlap.
//
// Browsers keep sound off until the player first touches the page or presses a key. Until then
// the channels only remember what they should be playing; the first gesture unlocks the sound
// (unlock(), called by TapdashInput) and what should be sounding starts then: the background
// music from its start, a short sound only if it would still be playing. A hidden page is
// silent (suspend()), and sounds again when it is shown.
"use strict";

class TapdashSound {
  // Null when the browser has no Web Audio. The audio context itself is made at the player's
  // first gesture (unlock()): made at load it costs the page's start time, and browsers keep
  // it silent until then anyway.
  // `later`: the TapdashLater of the package the sounds come in after the first screen (the
  // game hands over their stand-ins); none: every sound comes with its bytes.
  static create(later) {
    const Context = window.AudioContext || window.webkitAudioContext;
    return Context ? new TapdashSound(Context, later) : null;
  }

  constructor(Context, later) {
    this.Context = Context;
    this.later = later || null;
    this.context = null;
    this.sounds = [];
    this.channels = [];
    this.shotsPlaying = 0;
    this.unlocked = false;
    this.hidden = false;
    this.ended = false;
    for (let i = 0; i < TapdashSound.CHANNELS; ++i) {
      this.channels.push({ gain: null, volume: 1, source: null, wish: null, joined: false });
    }
  }

  // The context, its channels' gains, and every sound handed over so far decoded: in the
  // player's first gesture, which lets it sound. False when the browser refuses it.
  open() {
    let context;
    try {
      context = new this.Context();
    } catch (error) {
      console.warn(`tapdash: no sound (${error && error.message})`);
      this.ended = true;
      return false;
    }
    this.context = context;
    // A channel's gain joins the output only while the channel plays (start, silence): the
    // audio thread works through every node joined to it each moment, silent ones too, and
    // fifteen idle channels beside the music cost it a good part more than the music alone.
    for (const channel of this.channels) {
      channel.gain = context.createGain();
      channel.gain.gain.value = channel.volume;
    }
    const running = () => {
      if (context.state !== "running") return;
      this.unlocked = true;
      for (const channel of this.channels) {
        if (!channel.source) this.start(channel);
      }
    };
    context.addEventListener("statechange", running);
    running();
    this.sounds.forEach((sound, handle) => this.decode(sound, handle));
    return true;
  }

  channelCount() { return TapdashSound.CHANNELS; }

  static now() { return performance.now() / 1000; }

  running() { return this.context !== null && this.context.state === "running"; }

  // A sound file's bytes: decoded off the page's thread once there is a context (at once
  // after the player's first gesture). Answers its handle.
  addSound(bytes, file) {
    const sound = { file, state: 0, buffer: null, bytes };
    const handle = this.sounds.length;
    this.sounds.push(sound);
    if (this.context) this.decode(sound, handle);
    return handle;
  }

  decode(sound, handle) {
    if (!sound.bytes) return;
    const bytes = sound.bytes;
    sound.bytes = null;
    const decoded = (buffer) => {
      sound.buffer = buffer;
      sound.state = 1;
      for (const channel of this.channels) {
        if (channel.wish && channel.wish.sound === handle && !channel.source) this.start(channel);
      }
    };
    const failed = (error) => {
      if (sound.state < 0) return;
      sound.state = -1;
      console.warn(`tapdash: ${sound.file}: sound cannot be played (${error && error.message || error}); ` +
                   "the game goes on without it");
    };
    // Older Safari knows only the callbacks; the others also answer with a promise.
    const decodeNow = (whole) => {
      const promise = this.context.decodeAudioData(whole.buffer, decoded, failed);
      if (promise && promise.catch) promise.catch(failed);
    };
    // The sound plays once its bytes are here: a channel asked to play it waits till then.
    if (this.later) this.later.bytesOf(sound.file, bytes).then(decodeNow);
    else decodeNow(bytes);
  }

  // False when the sound cannot be played at all.
  play(channelNumber, handle, loop) {
    const sound = this.sounds[handle];
    if (sound.state < 0) return false;
    const channel = this.channels[channelNumber];
    this.silence(channel);
    channel.wish = { sound: handle, loop, at: TapdashSound.now() };
    this.start(channel);
    return true;
  }

  stop(channelNumber) {
    const channel = this.channels[channelNumber];
    channel.wish = null;
    this.silence(channel);
  }

  setVolume(channelNumber, volume) {
    const channel = this.channels[channelNumber];
    if (channel.volume === volume) return;
    channel.volume = volume;
    if (channel.gain) channel.gain.gain.value = volume;
  }

  // Dropped while the sound is locked or hidden, or when every one-shot is busy, as a phone
  // drops it.
  playOneShot(handle, volume) {
    const sound = this.sounds[handle];
    if (!this.running() || sound.state !== 1 || this.shotsPlaying >= TapdashSound.SHOTS) return;
    const gain = this.context.createGain();
    gain.gain.value = volume;
    gain.connect(this.context.destination);
    const source = this.context.createBufferSource();
    source.buffer = sound.buffer;
    source.connect(gain);
    ++this.shotsPlaying;
    source.onended = () => {
      --this.shotsPlaying;
      source.disconnect();
      gain.disconnect();
    };
    source.start();
  }

  // Starts what the channel should be playing, if the sound may sound and is decoded. A short
  // sound asked for a while ago starts where it would be by now, or not at all once over.
  start(channel) {
    const wish = channel.wish;
    if (!wish || !this.running()) return;
    const sound = this.sounds[wish.sound];
    if (sound.state !== 1) return;
    let offset = 0;
    if (!wish.loop) {
      offset = TapdashSound.now() - wish.at;
      if (offset >= sound.buffer.duration) {
        channel.wish = null;
        return;
      }
    }
    const source = this.context.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = wish.loop;
    source.connect(channel.gain);
    source.onended = () => {
      if (channel.source !== source) return;
      channel.source = null;
      channel.wish = null;
      source.disconnect();
      this.leave(channel);
    };
    source.start(0, offset);
    channel.source = source;
    this.join(channel);
  }

  join(channel) {
    if (!channel.joined) channel.gain.connect(this.context.destination);
    channel.joined = true;
  }

  leave(channel) {
    if (channel.joined) channel.gain.disconnect();
    channel.joined = false;
  }

  silence(channel) {
    const source = channel.source;
    if (!source) return;
    channel.source = null;
    source.onended = null;
    source.stop();
    source.disconnect();
    this.leave(channel);
  }

  // The player's first touch or key: the browser lets the page sound from now on.
  unlock() {
    if (this.unlocked || this.ended || this.hidden) return;
    if (!this.context && !this.open()) return;
    // iOS wants a sound started inside the gesture itself.
    const silent = this.context.createBufferSource();
    silent.buffer = this.context.createBuffer(1, 1, this.context.sampleRate);
    silent.connect(this.context.destination);
    silent.start();
    this.context.resume().catch(() => {});
  }

  // The page is hidden: nothing sounds until it is shown again.
  suspend() {
    this.hidden = true;
    if (this.running()) this.context.suspend().catch(() => {});
  }

  resume() {
    this.hidden = false;
    if (this.unlocked && !this.ended) this.context.resume().catch(() => {});
  }

  // The game has ended: silence for good.
  end() {
    this.ended = true;
    if (this.context) this.context.close().catch(() => {});
  }

  // What sounds now, for tests: the context's state and each busy channel's sound.
  report() {
    return {
      // "none" until the player's first gesture makes the context.
      state: this.context ? this.context.state : "none",
      channels: this.channels.map((channel, number) => ({
        number,
        file: channel.wish ? this.sounds[channel.wish.sound].file : null,
        loop: channel.wish ? channel.wish.loop : false,
        sounding: channel.source !== null,
        volume: channel.volume,
        // What the browser's gain node itself holds (the volume asked for until the first
        // gesture makes the nodes): what the player hears is scaled by it.
        gain: channel.gain ? channel.gain.gain.value : channel.volume,
      })).filter((channel) => channel.file !== null),
      shotsPlaying: this.shotsPlaying,
      // Channels whose gain is joined to the output now.
      joined: this.channels.filter((channel) => channel.joined).length,
    };
  }
}

TapdashSound.CHANNELS = 16;
TapdashSound.SHOTS = 32;
