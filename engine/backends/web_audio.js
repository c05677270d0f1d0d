// The page's half of the web audio backend: a Web Audio graph with one music channel and any number of effects.
//
//   music source -> music gain -> music duck ------------\
//   effect source -> gain -> pan -> effects gain -> effects duck --> destination
//   voice line source -> gain -> pan -> speech gain -> speech duck -/
//   name source -> gain -> pan -> names gain ------------/
//
// Names in front: while a name (an object or level name) sounds, the three duck gains lower the music, the other
// voice lines (a game's instructions, the title voice, a greeting) and the other effects, ramped over a few tens
// of milliseconds; the names have their own gain at the effects volume, and so have the voice lines.
//
// Files come from the module's file system (the loader puts them there, a file asked for early is waited for)
// and are decoded once by the browser. A grown-up's take comes as samples from the game and plays from a buffer
// of its own; its log entries carry take: true.
// Pausing remembers where each sound was and stops it; resuming starts a new source from there. As with the
// desktop mixer, pausing all effects holds those sounding now; an effect played afterwards sounds at once.
// Every call that reaches this side is appended to Module.pomvillaAudioLog when the page asks for it (tests), with
// the audio clock (t) and the game's virtual time (game); "sounding" entries mark a decoded sound starting (with
// the kind of sound: name, speech or effect), "duck" and "unduck" the mix giving way (with the three duck gains).

mergeInto(LibraryManager.library, {
  $PomvillaAudio: {
    ctx: null,
    musicGain: null,
    effectsGain: null,
    namesGain: null,
    speechGain: null,
    musicDuck: null,
    effectsDuck: null,
    speechDuck: null,
    ducking: {effects: 1, speech: 1, music: 1, down: 0.02, up: 0.08},
    ducked: false,
    buffers: null, // Map: path -> Promise<AudioBuffer|null> (made on first use: library objects hold no Map)
    music: null, // {name, path, loop, source, startedAt, offset, paused, buffer}
    musicToken: 0,
    effects: null, // Map: id -> {name, source, nodes, startedAt, offset, paused, buffer, loop, rate, gain, pan, kind}
    nextEffect: 1,
    musicVolume: 1,
    effectsVolume: 1,

    record: function (entry) {
      if (Module.pomvillaAudioLog) {
        entry.t = PomvillaAudio.ctx ? PomvillaAudio.ctx.currentTime : 0;
        entry.game = Module['_pomvilla_web_time'] ? Module['_pomvilla_web_time']() : 0;
        Module.pomvillaAudioLog.push(entry);
      }
    },

    context: function () {
      if (!PomvillaAudio.buffers) {
        PomvillaAudio.buffers = new Map();
        PomvillaAudio.effects = new Map();
      }
      if (!PomvillaAudio.ctx) {
        var ctx = Module.pomvillaAudioContext;
        if (!ctx) {
          var Ctor = window.AudioContext || window.webkitAudioContext;
          ctx = Ctor ? new Ctor() : null;
        }
        if (!ctx) {
          return null;
        }
        PomvillaAudio.ctx = ctx;
        PomvillaAudio.musicDuck = ctx.createGain();
        PomvillaAudio.musicDuck.connect(ctx.destination);
        PomvillaAudio.effectsDuck = ctx.createGain();
        PomvillaAudio.effectsDuck.connect(ctx.destination);
        PomvillaAudio.speechDuck = ctx.createGain();
        PomvillaAudio.speechDuck.connect(ctx.destination);
        PomvillaAudio.musicGain = ctx.createGain();
        PomvillaAudio.musicGain.connect(PomvillaAudio.musicDuck);
        PomvillaAudio.effectsGain = ctx.createGain();
        PomvillaAudio.effectsGain.connect(PomvillaAudio.effectsDuck);
        PomvillaAudio.speechGain = ctx.createGain();
        PomvillaAudio.speechGain.connect(PomvillaAudio.speechDuck);
        PomvillaAudio.namesGain = ctx.createGain();
        PomvillaAudio.namesGain.connect(ctx.destination);
      }
      return PomvillaAudio.ctx;
    },

    // The decoded file, or null when the browser cannot decode it (logged once, the sound stays silent).
    decode: function (path, name) {
      var known = PomvillaAudio.buffers.get(path);
      if (known) {
        return known;
      }
      var ctx = PomvillaAudio.context();
      // A file the page is still fetching is waited for; one it gave up on stays silent (the page said so).
      var arrived = Module.pomvillaWhenArrived ? Module.pomvillaWhenArrived(name) : Promise.resolve(true);
      var promise = arrived.then(function (present) {
        if (!present) {
          return null;
        }
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (err) {
          console.warn('audio: cannot read ' + name + '; it stays silent');
          return null;
        }
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        return new Promise(function (resolve, reject) {
          ctx.decodeAudioData(copy, resolve, reject);
        }).catch(function (err) {
          console.warn('audio: cannot decode ' + name + ' (' + (err && err.message ? err.message : err) +
                       '); it stays silent');
          return null;
        });
      });
      PomvillaAudio.buffers.set(path, promise);
      return promise;
    },

    startMusic: function () {
      var m = PomvillaAudio.music;
      var ctx = PomvillaAudio.ctx;
      if (!m || !m.buffer || m.paused || m.source) {
        return;
      }
      var source = ctx.createBufferSource();
      source.buffer = m.buffer;
      source.loop = m.loop;
      source.connect(PomvillaAudio.musicGain);
      var offset = m.loop ? m.offset % m.buffer.duration : Math.min(m.offset, m.buffer.duration);
      source.start(0, offset);
      m.source = source;
      m.startedAt = ctx.currentTime - offset;
      source.onended = function () {
        if (PomvillaAudio.music === m && m.source === source && !m.loop) {
          PomvillaAudio.music = null;
        }
      };
      PomvillaAudio.record({call: 'sounding', channel: 'music', file: m.name});
    },

    haltMusic: function () {
      var m = PomvillaAudio.music;
      if (m && m.source) {
        m.offset = PomvillaAudio.ctx.currentTime - m.startedAt;
        m.source.onended = null;
        m.source.stop();
        m.source.disconnect();
        m.source = null;
      }
    },

    startEffect: function (id) {
      var e = PomvillaAudio.effects.get(id);
      var ctx = PomvillaAudio.ctx;
      if (!e || !e.buffer || e.paused || e.source) {
        return;
      }
      var source = ctx.createBufferSource();
      source.buffer = e.buffer;
      source.loop = e.loop;
      source.playbackRate.value = e.rate;
      if (!e.nodes) {
        var gain = ctx.createGain();
        gain.gain.value = e.gain;
        var last = gain;
        if (ctx.createStereoPanner) {
          var pan = ctx.createStereoPanner();
          pan.pan.value = e.pan;
          gain.connect(pan);
          last = pan;
        }
        last.connect(e.isName ? PomvillaAudio.namesGain
                              : (e.isSpeech ? PomvillaAudio.speechGain : PomvillaAudio.effectsGain));
        e.nodes = {input: gain, output: last};
      }
      source.connect(e.nodes.input);
      var offset = e.loop ? e.offset % e.buffer.duration : e.offset;
      if (!e.loop && offset >= e.buffer.duration) {
        PomvillaAudio.dropEffect(id);
        return;
      }
      source.start(0, offset);
      e.source = source;
      e.startedAt = ctx.currentTime;
      e.startOffset = offset;
      source.onended = function () {
        if (PomvillaAudio.effects.get(id) === e && e.source === source) {
          PomvillaAudio.dropEffect(id);
        }
      };
      var sounding = {call: 'sounding', channel: 'effect', file: e.name, id: id,
                      kind: e.isName ? 'name' : (e.isSpeech ? 'speech' : 'effect')};
      if (e.take) {
        sounding.take = true;
      }
      PomvillaAudio.record(sounding);
      PomvillaAudio.duck();
    },

    // Lowers the music, the other voice lines and the other effects while a name sounds, and brings them back
    // when none does.
    duck: function () {
      var ctx = PomvillaAudio.ctx;
      if (!ctx || !PomvillaAudio.effects) {
        return;
      }
      var speaking = false;
      PomvillaAudio.effects.forEach(function (e) {
        speaking = speaking || (e.isName && e.source !== null);
      });
      if (speaking === PomvillaAudio.ducked) {
        return;
      }
      PomvillaAudio.ducked = speaking;
      var d = PomvillaAudio.ducking;
      var now = ctx.currentTime;
      var end = now + (speaking ? d.down : d.up);
      [[PomvillaAudio.effectsDuck, d.effects], [PomvillaAudio.speechDuck, d.speech],
       [PomvillaAudio.musicDuck, d.music]].forEach(function (pair) {
        var param = pair[0].gain;
        param.cancelScheduledValues(now);
        param.setValueAtTime(param.value, now);
        param.linearRampToValueAtTime(speaking ? pair[1] : 1, end);
      });
      PomvillaAudio.record({call: speaking ? 'duck' : 'unduck', channel: 'mix', effects: d.effects, speech: d.speech,
                            music: d.music});
    },

    haltEffect: function (e) {
      if (e.source) {
        e.offset = e.startOffset + (PomvillaAudio.ctx.currentTime - e.startedAt) * e.rate;
        e.source.onended = null;
        e.source.stop();
        e.source.disconnect();
        e.source = null;
        PomvillaAudio.duck();
      }
    },

    dropEffect: function (id) {
      var e = PomvillaAudio.effects.get(id);
      if (!e) {
        return;
      }
      PomvillaAudio.haltEffect(e);
      if (e.nodes) {
        e.nodes.input.disconnect();
        e.nodes.output.disconnect();
      }
      PomvillaAudio.effects.delete(id);
      PomvillaAudio.duck();
    },
  },

  pomvilla_audio_set_ducking__deps: ['$PomvillaAudio'],
  pomvilla_audio_set_ducking: function (effects, speech, music, down, up) {
    PomvillaAudio.ducking = {effects: effects, speech: speech, music: music, down: down, up: up};
  },

  pomvilla_audio_open__deps: ['$PomvillaAudio'],
  pomvilla_audio_open: function () {
    if (!PomvillaAudio.context()) {
      console.warn('audio: this browser has no Web Audio; the game plays silently');
    }
    PomvillaAudio.record({call: 'open'});
  },

  pomvilla_audio_play_music__deps: ['$PomvillaAudio'],
  pomvilla_audio_play_music: function (pathPtr, namePtr, loop) {
    var path = UTF8ToString(pathPtr);
    var name = UTF8ToString(namePtr);
    PomvillaAudio.record({call: 'play', channel: 'music', file: name, loop: !!loop});
    if (!PomvillaAudio.context()) {
      return;
    }
    PomvillaAudio.haltMusic();
    var token = ++PomvillaAudio.musicToken;
    var m = {name: name, path: path, loop: !!loop, source: null, startedAt: 0, offset: 0, paused: false, buffer: null};
    PomvillaAudio.music = m;
    PomvillaAudio.decode(path, name).then(function (buffer) {
      if (token !== PomvillaAudio.musicToken || PomvillaAudio.music !== m) {
        return; // stopped or replaced while decoding
      }
      if (!buffer) {
        PomvillaAudio.music = null;
        return;
      }
      m.buffer = buffer;
      PomvillaAudio.startMusic();
    });
  },

  pomvilla_audio_pause_music__deps: ['$PomvillaAudio'],
  pomvilla_audio_pause_music: function () {
    PomvillaAudio.record({call: 'pause', channel: 'music'});
    var m = PomvillaAudio.music;
    if (m && !m.paused) {
      PomvillaAudio.haltMusic();
      m.paused = true;
    }
  },

  pomvilla_audio_resume_music__deps: ['$PomvillaAudio'],
  pomvilla_audio_resume_music: function () {
    PomvillaAudio.record({call: 'resume', channel: 'music'});
    var m = PomvillaAudio.music;
    if (m && m.paused) {
      m.paused = false;
      PomvillaAudio.startMusic();
    }
  },

  pomvilla_audio_stop_music__deps: ['$PomvillaAudio'],
  pomvilla_audio_stop_music: function () {
    PomvillaAudio.record({call: 'stop', channel: 'music'});
    PomvillaAudio.haltMusic();
    PomvillaAudio.music = null;
    ++PomvillaAudio.musicToken;
  },

  pomvilla_audio_set_music_volume__deps: ['$PomvillaAudio'],
  pomvilla_audio_set_music_volume: function (volume) {
    PomvillaAudio.record({call: 'volume', channel: 'music', value: volume});
    PomvillaAudio.musicVolume = volume;
    if (PomvillaAudio.context()) {
      PomvillaAudio.musicGain.gain.value = volume;
    }
  },

  pomvilla_audio_play_effect__deps: ['$PomvillaAudio'],
  // kind: 1 a name, 2 another voice line, 0 any other effect.
  pomvilla_audio_play_effect: function (pathPtr, namePtr, loop, pitch, pan, gain, kind) {
    var path = UTF8ToString(pathPtr);
    var name = UTF8ToString(namePtr);
    var id = PomvillaAudio.nextEffect++;
    PomvillaAudio.record({call: 'play', channel: 'effect', file: name, loop: !!loop, pitch: pitch, pan: pan,
                          gain: gain, id: id});
    if (!PomvillaAudio.context()) {
      return id;
    }
    var e = {name: name, source: null, nodes: null, startedAt: 0, startOffset: 0, offset: 0,
             paused: false, buffer: null, loop: !!loop, rate: pitch > 0 ? pitch : 1,
             gain: gain, pan: pan, isName: kind === 1, isSpeech: kind === 2};
    PomvillaAudio.effects.set(id, e);
    PomvillaAudio.decode(path, name).then(function (buffer) {
      if (PomvillaAudio.effects.get(id) !== e) {
        return;
      }
      if (!buffer) {
        PomvillaAudio.effects.delete(id);
        return;
      }
      e.buffer = buffer;
      PomvillaAudio.startEffect(id);
    });
    return id;
  },

  // A grown-up's take in place of the shipped voice `name`: its samples (32-bit floats at `at` in the game's
  // memory) become a buffer of their own and play as that voice's effect would (kind as for an effect).
  pomvilla_audio_play_take__deps: ['$PomvillaAudio'],
  pomvilla_audio_play_take: function (namePtr, at, count, rate, kind) {
    var name = UTF8ToString(namePtr);
    var id = PomvillaAudio.nextEffect++;
    PomvillaAudio.record({call: 'play', channel: 'effect', file: name, loop: false, pitch: 1, pan: 0, gain: 1,
                          id: id, take: true});
    var ctx = PomvillaAudio.context();
    if (!ctx || count <= 0) {
      return id;
    }
    var buffer;
    try {
      buffer = ctx.createBuffer(1, count, rate);
      buffer.copyToChannel(HEAPF32.subarray(at >> 2, (at >> 2) + count), 0);
    } catch (err) {
      console.warn('audio: the recording of ' + name + ' cannot be played (' + err + ')');
      return id;
    }
    var e = {name: name, source: null, nodes: null, startedAt: 0, startOffset: 0, offset: 0, paused: false,
             buffer: buffer, loop: false, rate: 1, gain: 1, pan: 0, isName: kind === 1, isSpeech: kind === 2,
             take: true};
    PomvillaAudio.effects.set(id, e);
    PomvillaAudio.startEffect(id);
    return id;
  },

  pomvilla_audio_pause_all_effects__deps: ['$PomvillaAudio'],
  pomvilla_audio_pause_all_effects: function () {
    PomvillaAudio.record({call: 'pauseAll', channel: 'effect'});
    PomvillaAudio.context();
    PomvillaAudio.effects.forEach(function (e) {
      PomvillaAudio.haltEffect(e);
      e.paused = true;
    });
  },

  pomvilla_audio_resume_all_effects__deps: ['$PomvillaAudio'],
  pomvilla_audio_resume_all_effects: function () {
    PomvillaAudio.record({call: 'resumeAll', channel: 'effect'});
    PomvillaAudio.context();
    PomvillaAudio.effects.forEach(function (e, id) {
      e.paused = false;
      PomvillaAudio.startEffect(id);
    });
  },

  pomvilla_audio_set_effects_volume__deps: ['$PomvillaAudio'],
  pomvilla_audio_set_effects_volume: function (volume) {
    PomvillaAudio.record({call: 'volume', channel: 'effect', value: volume});
    PomvillaAudio.effectsVolume = volume;
    if (PomvillaAudio.context()) {
      PomvillaAudio.effectsGain.gain.value = volume;
      PomvillaAudio.speechGain.gain.value = volume;
      PomvillaAudio.namesGain.gain.value = volume;
    }
  },

  pomvilla_audio_end__deps: ['$PomvillaAudio'],
  pomvilla_audio_end: function () {
    PomvillaAudio.record({call: 'end'});
    PomvillaAudio.context();
    PomvillaAudio.haltMusic();
    PomvillaAudio.music = null;
    ++PomvillaAudio.musicToken;
    Array.from(PomvillaAudio.effects.keys()).forEach(PomvillaAudio.dropEffect);
  },
});
