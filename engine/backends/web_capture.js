// The page's half of the browser microphone: asked for only when a recording starts (the browser asks the
// person the first time), then heard through an AudioWorklet (or, where the browser has none, a script
// processor) in the page's audio context, the samples gathered here until the game takes them. A refused or
// absent microphone ends the recording with its reason; the stream is let go when the recording ends, so the
// browser's microphone sign goes off.

mergeInto(LibraryManager.library, {
  $PomvillaCapture: {
    token: 0,
    state: 0, // 0 idle, 1 asking or hearing, 2 refused, 3 no microphone
    stream: null,
    nodes: [],
    chunks: [],
    count: 0,
    max: 0,
    rate: 0,
    workletReady: null, // Promise of the worklet module, once per audio context

    WORKLET: 'class PomvillaHearing extends AudioWorkletProcessor {' +
             '  process(inputs) {' +
             '    var channel = inputs[0] && inputs[0][0];' +
             '    if (channel) { this.port.postMessage(channel.slice(0)); }' +
             '    return true;' +
             '  }' +
             '}' +
             'registerProcessor("pomvilla-hearing", PomvillaHearing);',

    heard: function (token, samples) {
      var c = PomvillaCapture;
      if (token !== c.token || c.state !== 1) {
        return;
      }
      var room = c.max - c.count;
      if (room <= 0) {
        return; // what is said past the longest recording is dropped
      }
      var part = samples.length > room ? samples.subarray(0, room) : samples;
      c.chunks.push(part);
      c.count += part.length;
    },

    release: function () {
      var c = PomvillaCapture;
      c.nodes.forEach(function (node) {
        try {
          node.disconnect();
        } catch (err) {
          // already apart
        }
        if (node.port) {
          node.port.onmessage = null;
        }
        if ('onaudioprocess' in node) {
          node.onaudioprocess = null;
        }
      });
      c.nodes = [];
      if (c.stream) {
        c.stream.getTracks().forEach(function (track) { track.stop(); });
        c.stream = null;
      }
    },

    context: function () {
      return Module.pomvillaAudioContext || null;
    },

    // The nodes that hear `stream` in `ctx`: the worklet where there is one, else a script processor.
    hear: function (ctx, stream, token) {
      var c = PomvillaCapture;
      var source = ctx.createMediaStreamSource(stream);
      c.nodes.push(source);
      c.rate = ctx.sampleRate;
      if (ctx.audioWorklet && typeof AudioWorkletNode !== 'undefined') {
        if (!c.workletReady || c.workletReady.ctx !== ctx) {
          var url = URL.createObjectURL(new Blob([c.WORKLET], {type: 'text/javascript'}));
          var ready = ctx.audioWorklet.addModule(url);
          ready.ctx = ctx;
          c.workletReady = ready;
        }
        return c.workletReady.then(function () {
          if (token !== c.token) {
            return;
          }
          var node = new AudioWorkletNode(ctx, 'pomvilla-hearing', {numberOfInputs: 1, numberOfOutputs: 1,
                                                                    channelCount: 1, channelCountMode: 'explicit'});
          node.port.onmessage = function (event) { c.heard(token, event.data); };
          source.connect(node);
          node.connect(ctx.destination); // silent: the worklet writes nothing to its output
          c.nodes.push(node);
        });
      }
      var processor = ctx.createScriptProcessor(4096, 1, 1);
      processor.onaudioprocess = function (event) {
        c.heard(token, new Float32Array(event.inputBuffer.getChannelData(0)));
      };
      source.connect(processor);
      processor.connect(ctx.destination);
      c.nodes.push(processor);
      return Promise.resolve();
    },
  },

  pomvilla_capture_start__deps: ['$PomvillaCapture'],
  pomvilla_capture_start: function (maxSeconds) {
    var c = PomvillaCapture;
    // Seconds heard so far in the recording running now (the page's tests wait on it).
    Module.pomvillaHeardSeconds = function () { return c.state === 1 && c.rate ? c.count / c.rate : 0; };
    c.release();
    var token = ++c.token;
    c.chunks = [];
    c.count = 0;
    var ctx = c.context();
    var media = navigator.mediaDevices;
    if (!ctx || !media || !media.getUserMedia) {
      c.state = 3;
      return 0;
    }
    c.max = Math.ceil(maxSeconds * ctx.sampleRate);
    c.rate = ctx.sampleRate;
    c.state = 1;
    if (ctx.state !== 'running') {
      ctx.resume().catch(function () {});
    }
    // The voice as it is: the game levels it itself, and the browser's voice-call treatments would colour it.
    media.getUserMedia({audio: {channelCount: 1, echoCancellation: false, autoGainControl: false,
                                noiseSuppression: false}}).then(function (stream) {
      if (token !== c.token || c.state !== 1) {
        stream.getTracks().forEach(function (track) { track.stop(); });
        return undefined;
      }
      c.stream = stream;
      stream.getTracks().forEach(function (track) {
        track.onended = function () {
          if (token === c.token && c.state === 1) {
            c.state = 3; // unplugged, or taken by the system
          }
        };
      });
      return c.hear(ctx, stream, token);
    }).catch(function (err) {
      if (token !== c.token) {
        return;
      }
      var refused = err && (err.name === 'NotAllowedError' || err.name === 'SecurityError');
      console.warn('capture: the microphone ' + (refused ? 'was refused' : 'could not be opened') + ' (' +
                   (err && err.name ? err.name : String(err)) + ')');
      c.state = refused ? 2 : 3;
      c.release();
    });
    return 1;
  },

  pomvilla_capture_state__deps: ['$PomvillaCapture'],
  pomvilla_capture_state: function () {
    return PomvillaCapture.state;
  },

  pomvilla_capture_rate__deps: ['$PomvillaCapture'],
  pomvilla_capture_rate: function () {
    return PomvillaCapture.rate;
  },

  pomvilla_capture_count__deps: ['$PomvillaCapture'],
  pomvilla_capture_count: function () {
    return PomvillaCapture.count;
  },

  // Ends the recording: copies at most `room` samples heard into the game's memory at `at` (32-bit floats) and
  // lets the microphone go. Returns the count copied.
  pomvilla_capture_stop__deps: ['$PomvillaCapture'],
  pomvilla_capture_stop: function (at, room) {
    var c = PomvillaCapture;
    ++c.token;
    c.release();
    var copied = 0;
    c.chunks.forEach(function (chunk) {
      var part = chunk.length > room - copied ? chunk.subarray(0, room - copied) : chunk;
      HEAPF32.set(part, (at >> 2) + copied);
      copied += part.length;
    });
    c.chunks = [];
    c.count = 0;
    c.state = 0;
    return copied;
  },
});
