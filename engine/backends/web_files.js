// The page's half of the file exchange: a file handed to the person is a download; a file taken from them comes
// through the browser's file picker (opened from the tap that asked for it) and waits here, read, until the game
// takes it.

mergeInto(LibraryManager.library, {
  $PomvillaFiles: {
    picked: null, // {state: 1 read | 2 too large | 3 unreadable, bytes}
    input: null,
  },

  pomvilla_files_offer__deps: ['$PomvillaFiles'],
  pomvilla_files_offer: function (namePtr, at, size) {
    try {
      var name = UTF8ToString(namePtr);
      var blob = new Blob([HEAPU8.slice(at, at + size)], {type: 'application/zip'});
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The download has begun by then; the bytes are let go.
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return 1;
    } catch (err) {
      console.warn('files: the download could not be offered (' + err + ')');
      return 0;
    }
  },

  pomvilla_files_pick__deps: ['$PomvillaFiles'],
  pomvilla_files_pick: function (acceptPtr, maxBytes) {
    var f = PomvillaFiles;
    f.picked = null;
    if (f.input) {
      f.input.remove();
    }
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = UTF8ToString(acceptPtr);
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      input.remove();
      if (f.input === input) {
        f.input = null;
      }
      if (!file) {
        return;
      }
      if (file.size > maxBytes) {
        f.picked = {state: 2, bytes: null};
        return;
      }
      file.arrayBuffer().then(function (buffer) {
        f.picked = {state: 1, bytes: new Uint8Array(buffer)};
      }, function () {
        f.picked = {state: 3, bytes: null};
      });
    });
    document.body.appendChild(input);
    f.input = input;
    input.click();
  },

  pomvilla_files_picked_state__deps: ['$PomvillaFiles'],
  pomvilla_files_picked_state: function () {
    return PomvillaFiles.picked ? PomvillaFiles.picked.state : 0;
  },

  pomvilla_files_picked_size__deps: ['$PomvillaFiles'],
  pomvilla_files_picked_size: function () {
    var p = PomvillaFiles.picked;
    return p && p.bytes ? p.bytes.length : 0;
  },

  // Copies the picked file into the game's memory at `at` (room for `room` bytes) and forgets it.
  pomvilla_files_take__deps: ['$PomvillaFiles'],
  pomvilla_files_take: function (at, room) {
    var p = PomvillaFiles.picked;
    PomvillaFiles.picked = null;
    if (!p || !p.bytes || p.bytes.length > room) {
      return 0;
    }
    HEAPU8.set(p.bytes, at);
    return p.bytes.length;
  },
});
