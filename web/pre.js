// The page's side of the game: options from the query string, the saved game on IndexedDB,
// and sound that rests while the tab is hidden.

(function () {
  var kSaved = '/lanefire';
  var kUnsaved = '/lanefire-unsaved';

  // "?seed=5&autostart" is "--seed 5 --autostart": only option names, each value one argument.
  function argumentsOf(query) {
    var args = [];
    new URLSearchParams(query).forEach(function (value, name) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) {
        console.warn('Lanefire: ignoring the page option "' + name + '"');
        return;
      }
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    return args;
  }

  Module.arguments = argumentsOf(window.location.search);
  Module.canvas = document.getElementById('canvas');
  Module.lanefireStorage = 'opening';

  // One copy to IndexedDB at a time; a save made meanwhile is copied once that one ends.
  var persisting = false;
  var again = false;
  Module.lanefirePersist = function () {
    if (Module.lanefireStorage !== 'persistent') return;
    if (persisting) {
      again = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) console.warn('Lanefire: the saved game could not be stored: ' + error);
      if (again) {
        again = false;
        Module.lanefirePersist();
      }
    });
  };

  function playInMemory(reason) {
    Module.lanefireStorage = 'memory';
    try { FS.mkdir(kUnsaved); } catch (e) {}
    ENV.LANEFIRE_DATA_DIR = kUnsaved;
    console.warn('Lanefire: this browser keeps no saved game (' + reason +
                 '); progress will not be kept.');
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      playInMemory('no IndexedDB');
      return;
    }
    addRunDependency('lanefire-saved-game');
    try {
      FS.mkdir(kSaved);
      FS.mount(IDBFS, {}, kSaved);
    } catch (error) {
      playInMemory(String(error));
      removeRunDependency('lanefire-saved-game');
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) {
        playInMemory(String(error));
      } else {
        Module.lanefireStorage = 'persistent';
        ENV.LANEFIRE_DATA_DIR = kSaved;
      }
      removeRunDependency('lanefire-saved-game');
    });
  });

  document.addEventListener('visibilitychange', function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (document.hidden) {
      context.suspend();
    } else {
      context.resume();
    }
  });
})();
