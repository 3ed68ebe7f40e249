// Runs before the game's main: the profile's folder, /save, is read in from IndexedDB, and which tab writes
// it settled, before the game opens its save. What happened is left in Module.starboardStorage for the
// game: `problem`, "" when the profile can be kept, otherwise a few words saying why not; `saveProblem`,
// why the latest saves are not reaching the browser's storage ("" while they are), and `changes`, a count
// that moves on whenever saveProblem changes, so the game reads the words only then.
//
// IndexedDB holds the folder as Emscripten's IDBFS keeps one (database "/save", store FILE_DATA, one record
// per file or folder keyed by its path, with its time and mode), so a profile an earlier build stored reads
// the same. It is read and written here rather than through IDBFS, which loses a failed copy's error (the
// copy then never answers) and would let an answer that comes after the game gave up waiting fill the
// folder under the running game.
(function () {
  var kFolder = "/save";
  var kDatabase = "/save";
  var kVersion = 21;
  var kStore = "FILE_DATA";
  // How long the game waits for the browser's storage to answer (at the start, and for each copy out)
  // before it says so. A test may shorten it before the page loads.
  var kTimeLimit = Number(window.starboardStorageTimeLimitForTest) || 10000;

  // The player's words.
  var kNoStorage = "this browser does not let the game store data";
  var kOtherTab = "the game is open in another tab";
  var kNoAnswer = "the browser's storage does not answer";
  var kFull = "the browser's storage is full";
  var kNotStored = "the browser could not store the save";

  var storage = (Module.starboardStorage = { problem: "", saveProblem: "", changes: 0 });
  // The open database once the folder was read in; null when it was not (or the browser closed it).
  var database = null;
  // What this page last stored of each path: its time (ms) and when that copy was taken. A file whose time
  // is not older than its copy may have changed again within the same millisecond, so it goes again.
  var stored = {};

  function tellSaveProblem(words) {
    if (writer.lost) words = kOtherTab;
    if (words === storage.saveProblem) return;
    storage.saveProblem = words;
    storage.changes++;
  }

  // ---- One writer ----
  // One tab at a time writes the profile; another plays from a read-only copy, as a second game does on a
  // desktop. Web Locks guard it where the browser has them: the lock is held for as long as the page
  // lives. Elsewhere (a page on plain http under a host name is not a secure context, and has none) a lease
  // in localStorage stands in: the writing tab renews it every second, and a tab that finds it lapsed (its
  // writer closed, crashed, or hidden long enough for the browser to hold back its timers) may take it.
  // A writer whose lease was taken holds an older profile than the storage does: it copies nothing more,
  // says so, and once no tab holds the lease it reloads, the next time it is hidden or shown, so that it
  // reads the newer profile before it writes again. A tab that started read-only does the same.
  var kLeaseKey = "starboard-profile-writer";
  var kLease = 5000;
  var kRenewEvery = 1000;
  // Two tabs that find the lease free at once each see the other's claim within this; the one written last
  // holds it.
  var kSettle = 250;

  var writer = {
    guard: "none", // "locks", "lease", or "none" where neither is to be had
    held: false,
    lost: false,
    leaving: false,
    gaveUp: false,
    id: Date.now().toString(36) + "-" + Math.random().toString(36).slice(2),
    unlock: null,
    renewing: 0,
    waiting: false,
  };

  // { id, live } of the lease as stored ("" for none), or null when localStorage cannot be read.
  function readLease() {
    var text;
    try {
      text = localStorage.getItem(kLeaseKey);
    } catch (e) {
      return null;
    }
    var lease = null;
    try {
      lease = JSON.parse(text || "null");
    } catch (e) {}
    if (!lease || typeof lease.id !== "string") return { id: "", live: false };
    return { id: lease.id, live: Number(lease.until) > Date.now() };
  }

  function writeLease() {
    try {
      localStorage.setItem(kLeaseKey, JSON.stringify({ id: writer.id, until: Date.now() + kLease }));
    } catch (e) {}
  }

  function leaseFree() {
    var lease = readLease();
    return !!lease && (!lease.id || !lease.live);
  }

  // Whether this tab may copy its profile out now: always with Web Locks (or no guard at all); with the
  // lease, while it is still this tab's, which renews it.
  function mayWrite() {
    if (writer.lost) return false;
    if (writer.guard !== "lease" || writer.leaving) return true;
    if (!writer.held) return false;
    var lease = readLease();
    if (lease && lease.id !== writer.id) {
      loseLease();
      return false;
    }
    writeLease();
    return true;
  }

  function loseLease() {
    if (writer.lost) return;
    writer.held = false;
    writer.lost = true;
    clearInterval(writer.renewing);
    console.warn("[warning] Another tab took over the profile: this tab no longer saves it");
    tellSaveProblem(kOtherTab);
    waitForLease();
  }

  // Gives up the right to write: the page goes, or its storage failed and it will write nothing.
  function letGo() {
    writer.gaveUp = true;
    if (writer.unlock) writer.unlock();
    writer.unlock = null;
    if (writer.guard === "lease" && writer.held) {
      clearInterval(writer.renewing);
      var lease = readLease();
      try {
        if (lease && lease.id === writer.id) localStorage.removeItem(kLeaseKey);
      } catch (e) {}
    }
    writer.held = false;
  }

  function holdLease() {
    writer.held = true;
    writer.renewing = setInterval(mayWrite, kRenewEvery);
    // A claim from another tab is heard at once (a frozen or throttled tab hears it when it wakes, and
    // its next copy asks first all the same).
    window.addEventListener("storage", function (event) {
      if (!writer.held || writer.leaving || (event.key !== kLeaseKey && event.key !== null)) return;
      var lease = readLease();
      if (lease && lease.id !== writer.id) loseLease();
    });
    window.addEventListener("pagehide", function (event) {
      // A page kept for the back button lets its lease lapse and asks again when shown; one that goes
      // lets the next tab (or its own reload) take over at once. Its last copies still go out.
      if (event.persisted || !writer.held) return;
      writer.leaving = true;
      letGo();
    });
  }

  // A tab that does not write watches for the lease to come free, then reloads at a moment the player is
  // not in the middle of something: while hidden, or just after the page was shown or hidden. (Closing the
  // other tab shows this one, maybe before the other's letting go has reached this page's localStorage.)
  var kJustShown = 2000;
  function waitForLease() {
    if (writer.waiting) return;
    writer.waiting = true;
    var reloading = false;
    var turnedAt = 0;
    var reloadIfFree = function () {
      var now = document.visibilityState === "hidden" || Date.now() - turnedAt < kJustShown;
      if (reloading || !now || !leaseFree()) return;
      reloading = true;
      console.log("No other tab writes the profile now: reloading to play its newest state");
      location.reload();
    };
    var turned = function () {
      turnedAt = Date.now();
      reloadIfFree();
    };
    setInterval(reloadIfFree, kRenewEvery);
    window.addEventListener("storage", reloadIfFree);
    document.addEventListener("visibilitychange", turned);
    window.addEventListener("pageshow", turned);
  }

  // Settles whether this tab writes the profile; `answer` gets "" when it does, or why not, once.
  function claimWriter(settled) {
    var answered = false;
    var answer = function (problem) {
      if (answered) return;
      answered = true;
      settled(problem);
    };
    if (navigator.locks && navigator.locks.request) {
      writer.guard = "locks";
      navigator.locks
        .request("starboard-profile", { ifAvailable: true }, function (lock) {
          if (!lock) {
            answer(kOtherTab);
            return;
          }
          // Granted after the page stopped waiting for its storage: it will write nothing.
          if (writer.gaveUp) return;
          writer.held = true;
          answer("");
          return new Promise(function (release) {
            writer.unlock = release;
          });
        })
        .catch(function () {
          answer("");
        });
      return;
    }
    if (!readLease()) {
      // No localStorage either: nothing to guard with, as before there were guards.
      answer("");
      return;
    }
    writer.guard = "lease";
    var lease = readLease();
    if (lease.id && lease.live && lease.id !== writer.id) {
      waitForLease();
      answer(kOtherTab);
      return;
    }
    writeLease();
    setTimeout(function () {
      var now = readLease();
      if (now && now.id !== writer.id) {
        waitForLease();
        answer(kOtherTab);
        return;
      }
      if (writer.gaveUp) {
        // The page stopped waiting for its storage meanwhile: its claim goes again.
        writer.held = true;
        letGo();
        return;
      }
      holdLease();
      answer("");
    }, kSettle);
  }

  // ---- The folder in IndexedDB ----
  function openDatabase(idb, answer) {
    var request;
    try {
      request = idb.open(kDatabase, kVersion);
    } catch (e) {
      answer(e);
      return;
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(kStore)
        ? request.transaction.objectStore(kStore)
        : db.createObjectStore(kStore);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      // A build that moves the database to a new version closes this page's connection rather than wait.
      db.onversionchange = function () {
        db.close();
        if (database === db) database = null;
      };
      answer(null, db);
    };
    request.onerror = function (event) {
      event.preventDefault();
      answer(request.error || new Error("the database did not open"));
    };
  }

  // Every record of the folder, as [{ path, entry }], in one transaction.
  function readFolder(db, answer) {
    var records = [];
    var transaction;
    try {
      transaction = db.transaction([kStore], "readonly");
      var cursor = transaction.objectStore(kStore).openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        records.push({ path: String(at.key), entry: at.value });
        at.continue();
      };
    } catch (e) {
      answer(e);
      return;
    }
    transaction.oncomplete = function () {
      answer(null, records);
    };
    transaction.onabort = function () {
      answer(transaction.error || new Error("the folder could not be read"));
    };
  }

  // Only paths inside the folder, of plain names, are written; anything else in the database is left.
  function insideFolder(path) {
    if (path.indexOf(kFolder + "/") !== 0) return false;
    return path
      .slice(kFolder.length + 1)
      .split("/")
      .every(function (name) {
        return name && name !== "." && name !== "..";
      });
  }

  function fillFolder(records) {
    var readAt = Date.now();
    records.sort(function (a, b) {
      return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
    });
    records.forEach(function (record) {
      var path = record.path;
      var entry = record.entry || {};
      if (!insideFolder(path)) return;
      try {
        var time = new Date(entry.timestamp).getTime();
        if (FS.isDir(entry.mode)) {
          FS.mkdirTree(path, entry.mode);
        } else if (FS.isFile(entry.mode) && entry.contents instanceof Uint8Array) {
          FS.writeFile(path, entry.contents, { canOwn: true });
        } else {
          throw new Error("not a file or a folder");
        }
        FS.chmod(path, entry.mode);
        FS.utime(path, time, time);
        stored[path] = { time: FS.stat(path).mtime.getTime(), takenAt: readAt };
      } catch (e) {
        console.warn("[warning] " + path + " in the browser's storage could not be read: " + e);
      }
    });
  }

  // The folder's files and folders now: path to its stat.
  function listFolder() {
    var found = {};
    var folders = [kFolder];
    while (folders.length) {
      var folder = folders.pop();
      FS.readdir(folder).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = folder + "/" + name;
        var stat = FS.lstat(path);
        if (FS.isDir(stat.mode)) folders.push(path);
        if (FS.isDir(stat.mode) || FS.isFile(stat.mode)) found[path] = stat;
      });
    }
    return found;
  }

  // Writes what changed in the folder since the last copy (and removes what went) in one transaction, so a
  // copy lands whole or not at all; `answer` gets null once it has, or the error.
  function copyOut(answer) {
    if (!database) {
      openDatabase(window.indexedDB, function (error, db) {
        if (error) {
          answer(error);
          return;
        }
        database = db;
        copyOut(answer);
      });
      return;
    }
    var takenAt = Date.now();
    var now = listFolder();
    var changed = Object.keys(now).filter(function (path) {
      var last = stored[path];
      var time = now[path].mtime.getTime();
      return !last || last.time !== time || last.time >= last.takenAt;
    });
    var gone = Object.keys(stored).filter(function (path) {
      return !(path in now);
    });
    if (!changed.length && !gone.length) {
      answer(null);
      return;
    }
    var transaction;
    try {
      transaction = database.transaction([kStore], "readwrite");
    } catch (e) {
      // A closed connection: the next copy opens another.
      database = null;
      answer(e);
      return;
    }
    var thrown = null;
    transaction.oncomplete = function () {
      changed.forEach(function (path) {
        stored[path] = { time: now[path].mtime.getTime(), takenAt: takenAt };
      });
      gone.forEach(function (path) {
        delete stored[path];
      });
      answer(null);
    };
    transaction.onabort = function () {
      answer(thrown || transaction.error || new Error("the browser abandoned the copy"));
    };
    try {
      var store = transaction.objectStore(kStore);
      changed.forEach(function (path) {
        var stat = now[path];
        var entry = { timestamp: stat.mtime, mode: stat.mode };
        if (FS.isFile(stat.mode)) entry.contents = FS.readFile(path);
        store.put(entry, path);
      });
      gone.forEach(function (path) {
        store["delete"](path);
      });
    } catch (e) {
      thrown = e;
      try {
        transaction.abort();
      } catch (ignored) {
        transaction.onabort = null;
        answer(e);
      }
    }
  }

  function wordsFor(error) {
    var quota = error && (error.name === "QuotaExceededError" || error.code === 22);
    return quota ? kFull : kNotStored;
  }

  Module["preRun"] = Module["preRun"] || [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  Module["preRun"].push(function () {
    FS.mkdir(kFolder);
    addRunDependency("starboard-save-folder");
    var finished = false;
    var limit = 0;
    var done = function (problem) {
      if (finished) return;
      finished = true;
      clearTimeout(limit);
      // A page that will not write lets another tab have the profile.
      if (problem && problem !== kOtherTab) letGo();
      if (problem) storage.problem = problem;
      // The game starts from here: outside the promise callbacks, so that whatever it throws reaches the
      // page's error handler instead of a promise's.
      setTimeout(function () {
        removeRunDependency("starboard-save-folder");
      }, 0);
    };
    // A browser whose storage never answers (it happens) still gets a game, from memory. Whatever answers
    // later finds `finished` and changes nothing.
    limit = setTimeout(function () {
      console.warn("[warning] The browser's storage did not answer within " + kTimeLimit / 1000 + " s");
      done(kNoAnswer);
    }, kTimeLimit);

    var idb = null;
    try {
      idb = window.indexedDB;
    } catch (e) {}
    if (!idb) {
      done(kNoStorage);
      return;
    }
    // The writer is settled before the folder is read: a tab that reads first could read a profile that
    // the tab letting go of it was still writing.
    var claimed = null;
    var opened = null;
    var readIn = function () {
      if (finished || claimed === null || opened === null) return;
      if (opened.error) {
        done(kNoStorage);
        return;
      }
      readFolder(opened.db, function (error, records) {
        if (finished) {
          opened.db.close();
          return;
        }
        if (error) {
          done(kNoStorage);
          return;
        }
        fillFolder(records);
        database = opened.db;
        done(claimed);
      });
    };
    claimWriter(function (problem) {
      claimed = problem;
      readIn();
    });
    openDatabase(idb, function (error, db) {
      if (finished) {
        if (db) db.close();
        return;
      }
      opened = { error: error, db: db };
      readIn();
    });
  });

  // Copies the save folder out to IndexedDB after a save. Copies never overlap; asks made while one runs
  // are folded into one more after it. A copy that fails (the storage full, any error of the browser's)
  // is told through saveProblem until one succeeds; so is one that has not answered within the time limit.
  var copying = false;
  var again = false;
  var sync = function () {
    if (!mayWrite()) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    var watchdog = setTimeout(function () {
      tellSaveProblem(kNoAnswer);
    }, kTimeLimit);
    copyOut(function (error) {
      clearTimeout(watchdog);
      copying = false;
      if (error) console.warn("[warning] The save could not be copied to the browser's storage: " + error);
      tellSaveProblem(error ? wordsFor(error) : "");
      if (again) {
        again = false;
        sync();
      }
    });
  };
  Module.starboardSyncSaveFolder = sync;
})();
