// The page around the game: checks for WebGL 2, keeps the saves in IndexedDB, fetches a script
// of player actions named by ?script=NAME (and takes ?seed=N), turns the back gesture into the back key, registers
// the offline copy, then starts the game's module (carpark.js, carpark.wasm, carpark.data).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const progress = document.getElementById('progress');

  function cannotRun(why) {
    document.body.classList.add('failed');
    if (why) document.getElementById('nogl-why').textContent = why;
    console.error('the game cannot start: ' + (why || 'no WebGL 2'));
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    cannotRun();
    return;
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
  }
  // Saves that the browser may not drop when space runs low.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // One copy of the saves folder to IndexedDB at a time; a write during one starts another.
  let copying = false;
  let again = false;
  let whenKept = [];
  function keepSaves() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, (err) => {
      copying = false;
      if (err) console.error('error: the saves could not be kept in the browser storage: ' + err);
      if (again) {
        again = false;
        keepSaves();
      } else {
        for (const resolve of whenKept.splice(0)) resolve();
      }
    });
  }
  // Resolves once no copy is under way: every write so far is in IndexedDB.
  function savesKept() {
    return copying ? new Promise((resolve) => whenKept.push(resolve)) : Promise.resolve();
  }

  // The back gesture and the browser's back button are the game's back key, as Escape is.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ game: true }, '');
    for (const type of ['keydown', 'keyup']) {
      const key = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true });
      Object.defineProperty(key, 'keyCode', { get: () => 27 });
      Object.defineProperty(key, 'which', { get: () => 27 });
      window.dispatchEvent(key);
    }
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && window.FS) keepSaves();
  });

  // The game's lines: errors as errors, the rest (and what a script prints) as plain lines.
  function line(text) {
    if (text.startsWith('error: ')) console.error(text);
    else console.log(text);
  }

  async function fetchScript(name) {
    // A plain file name beside the page: nothing else is fetched for it.
    if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name)) throw new Error('not a plain file name beside the page');
    let response;
    try {
      response = await fetch(name, { cache: 'no-store' });
    } catch (e) {
      throw new Error('could not be fetched (' + e.message + ')');
    }
    if (!response.ok) throw new Error('not found beside the page (HTTP ' + response.status + ')');
    return response.text();
  }

  async function start() {
    const scriptName = params.get('script');
    let scriptText = null;
    if (scriptName !== null) {
      try {
        scriptText = await fetchScript(scriptName);
      } catch (e) {
        console.log('script failed: ' + scriptName + ': ' + e.message);
        cannotRun('The script ' + scriptName + ' ' + e.message + '.');
        return;
      }
    }
    window.Module = {
      canvas,
      print: line,
      printErr: line,
      savesWritten: keepSaves,
      savesKept,
      onAbort(what) {
        console.error('error: the game stopped: ' + what + '\n' + new Error().stack);
      },
      setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
        if (m) {
          progress.max = Number(m[2]);
          progress.value = Number(m[1]);
        }
      },
      onRuntimeInitialized() {
        FS.mkdir('/saves');
        FS.mount(FS.filesystems.IDBFS, {}, '/saves');
        FS.syncfs(true, (err) => {
          if (err) console.error('error: the saves could not be read from the browser storage: ' + err);
          const args = [];
          // ?seed=N repeats a run's random choices (the pickups' places), as --seed does.
          const seed = params.get('seed');
          if (seed !== null && /^\d{1,18}$/.test(seed)) args.push('--seed', seed);
          if (scriptText !== null) {
            FS.writeFile('/' + scriptName, scriptText);
            args.push('--script', scriptName);
          }
          document.getElementById('loading').style.display = 'none';
          canvas.focus();
          Module.callMain(args);
        });
      },
    };
    window.addEventListener('error', (e) => {
      if (String(e.message).includes('WebGL')) cannotRun();
    });
    const game = document.createElement('script');
    game.src = 'carpark.js';
    game.onerror = () => cannotRun('The game could not be loaded; check the connection and reload.');
    document.body.appendChild(game);
  }
  start();
})();
