// The prototype player: reads the project index, the pages and their
// component pictures from the script elements of the start page, shows one
// page at a time and runs its page links, interactions and states the way
// the editor's run mode does. It works from disk: no requests are made, the
// pictures are loaded by relative paths. Texts from the project are always
// set as text, never as markup.
(function () {
  "use strict";

  var config = window.config || {};
  var XML_TYPE = "application/xml";

  // The exporter doubles each backslash and puts one after each "<" that
  // starts "</" or "<!", so that no page text can end its script element;
  // dropping every backslash that escapes the next character undoes it.
  function unescapeScriptText(text) {
    return text.replace(/\\([\s\S])/g, "$1");
  }

  function readDataBlocks() {
    var xmls = {};
    var pictures = {};
    var blocks = document.querySelectorAll("script[type]");
    for (var i = 0; i < blocks.length; i++) {
      var block = blocks[i];
      if (block.type === XML_TYPE && block.id) {
        xmls[block.id] = unescapeScriptText(block.textContent);
      } else if (block.type === "application/json" && block.id === "plv-pictures") {
        try {
          pictures = JSON.parse(block.textContent);
        } catch (e) {
          pictures = {};
        }
      }
    }
    return { xmls: xmls, pictures: pictures };
  }

  function parseXml(text) {
    if (!text) return null;
    var doc = new DOMParser().parseFromString(text, XML_TYPE);
    if (doc.getElementsByTagName("parsererror").length) return null;
    return doc;
  }

  function childElements(node, name) {
    var result = [];
    if (!node) return result;
    for (var c = node.firstElementChild; c; c = c.nextElementSibling)
      if (!name || c.tagName === name) result.push(c);
    return result;
  }

  function firstChild(node, name) {
    return childElements(node, name)[0] || null;
  }

  function attr(node, name, fallback) {
    if (!node || !node.hasAttribute(name)) return fallback;
    return node.getAttribute(name);
  }

  function isTrue(text) {
    return String(text).toLowerCase() === "true";
  }

  function decodeTitle(text) {
    try {
      return decodeURIComponent(String(text).replace(/\+/g, " "));
    } catch (e) {
      return String(text);
    }
  }

  // "(left,top,right,bottom)"; null when unreadable.
  function parseCoords(text) {
    var m = /^\s*\(([^)]*)\)\s*$/.exec(text || "");
    if (!m) return null;
    var parts = m[1].split(",").map(Number);
    if (parts.length !== 4 || parts.some(isNaN)) return null;
    return { left: parts[0], top: parts[1], right: parts[2], bottom: parts[3] };
  }

  // Only addresses a browser may open by itself leave the prototype.
  function isSafeExternalAddress(address) {
    return /^(https?:\/\/|mailto:)/i.test(String(address).trim());
  }

  // ---------------------------------------------------------------- project

  function Project(data) {
    this.xmls = data.xmls;
    this.pictures = data.pictures;
    this.pages = [];
    this.byId = {};
    var index = parseXml(data.xmls.main);
    var root = index ? index.documentElement : null;
    var params = root ? firstChild(firstChild(root, "params"), "projectParam") : null;
    this.platform = attr(params, "platform", "MtWeb");
    this.collect(root ? firstChild(root, "pages") : null, 0);
  }

  Project.prototype.collect = function (node, depth) {
    var items = childElements(node, "page");
    for (var i = 0; i < items.length; i++) {
      var item = items[i];
      var page = {
        id: attr(item, "ID", ""),
        name: attr(item, "name", ""),
        folder: isTrue(attr(item, "isfolder", "False")),
        shown: isTrue(attr(item, "isshownode", "True")),
        depth: depth
      };
      this.pages.push(page);
      this.byId[page.id] = page;
      this.collect(item, depth + 1);
    }
  };

  Project.prototype.firstPage = function () {
    for (var i = 0; i < this.pages.length; i++)
      if (!this.pages[i].folder && this.pictures[this.pages[i].id]) return this.pages[i];
    return null;
  };

  // Page transitions play on phone and tablet projects only.
  Project.prototype.animates = function () {
    return this.platform === "MtMobile" || this.platform === "MtPad";
  };

  // ---------------------------------------------------------------- transitions

  function setTransform(el, x, y) {
    el.style.transform = "translate(" + x + "px," + y + "px)";
  }

  // Plays the transition from the current page element to the target one;
  // done runs when it has ended.
  function playTransition(type, current, target, durationMs, done) {
    var W = current.offsetWidth, H = current.offsetHeight;
    var w = target.offsetWidth, h = target.offsetHeight;
    var landscape = H < W;
    var t = durationMs;
    var vertical = /Up$|Down$/.test(type);
    if (vertical && !landscape) t *= 1.5;
    if (type === "AmFade") {
      var area = W * H;
      t = area > 250000 ? t * 2 : area > 10000 ? t * 1.5 : t;
    }
    var moves = [];
    switch (type) {
      case "AmPushLeft": setTransform(target, W, 0); moves = [[target, 0, 0], [current, -W, 0]]; break;
      case "AmPushRight": setTransform(target, -w, 0); moves = [[target, 0, 0], [current, W, 0]]; break;
      case "AmPushUp": setTransform(target, 0, H); moves = [[target, 0, 0], [current, 0, -H]]; break;
      case "AmPushDown": setTransform(target, 0, -h); moves = [[target, 0, 0], [current, 0, H]]; break;
      case "AmSlideLeft": setTransform(target, W, 0); moves = [[target, 0, 0]]; break;
      case "AmSlideRight": setTransform(target, -w, 0); moves = [[target, 0, 0]]; break;
      case "AmSlideUp": setTransform(target, 0, H); moves = [[target, 0, 0]]; break;
      case "AmSlideDown": setTransform(target, 0, -h); moves = [[target, 0, 0]]; break;
      case "AmFade": target.style.opacity = "0"; break;
      default: done(); return;
    }
    void target.offsetWidth;
    var transition = "transform " + t + "ms linear, opacity " + t + "ms linear";
    target.style.transition = transition;
    current.style.transition = transition;
    moves.forEach(function (m) { setTransform(m[0], m[1], m[2]); });
    if (type === "AmFade") target.style.opacity = "1";
    setTimeout(done, t + 20);
  }

  // ---------------------------------------------------------------- a page

  // The control elements of a page document by ID, with the offset of each
  // from the top-level component that holds it and the child of that
  // component it lies in (null for the top-level one itself).
  function indexControls(doc) {
    var result = {};
    var controls = doc ? firstChild(doc.documentElement, "controls") : null;
    childElements(controls, "control").forEach(function (top) {
      var walk = function (node, top, dx, dy, branch) {
        var id = attr(node, "controlID", "");
        result[id] = { node: node, top: top, dx: dx, dy: dy, branch: branch };
        var children = firstChild(node, "groupChildrenDescriptors");
        childElements(children, "control").forEach(function (child) {
          walk(child, top, dx + Number(attr(child, "x", 0)), dy + Number(attr(child, "y", 0)),
            branch === null ? attr(child, "controlID", "") : branch);
        });
      };
      walk(top, attr(top, "controlID", ""), 0, 0, null);
    });
    return result;
  }

  function PageView(player, page) {
    this.player = player;
    this.page = page;
    this.data = player.project.pictures[page.id];
    this.doc = parseXml(player.project.xmls[page.id]);
    this.controls = indexControls(this.doc);
    this.coms = {};
    this.loadEvents = [];
    this.runs = [];
    this.recovery = new Map();
    this.el = document.createElement("div");
    this.el.className = "plv-page";
    this.el.style.width = this.data.w + "px";
    this.el.style.height = this.data.h + "px";
    this.el.style.background = this.data.background || "#ffffff";
    var self = this;
    this.data.coms.forEach(function (com) { self.addCom(com); });
    (this.data.popups || []).forEach(function (popup) { self.addPopup(popup); });
    for (var id in this.controls) this.addTriggers(id);
    // The pop-ups open when a click starts are the ones it may close: one
    // that the click itself opens stays.
    this.el.addEventListener("click", function () { self.openAtClick = self.openPopups(); }, true);
    this.el.addEventListener("click", function (e) { self.closePopupsByClick(e); });
  }

  PageView.prototype.addCom = function (com) {
    var el = document.createElement("div");
    el.className = "plv-com";
    el.dataset.com = com.id;
    el.style.left = com.px + "px";
    el.style.top = com.py + "px";
    el.style.width = com.pw + "px";
    el.style.height = com.ph + "px";
    if (!com.visible) el.style.display = "none";
    var img = document.createElement("img");
    img.alt = "";
    img.width = com.pw;
    img.height = com.ph;
    img.src = com.states[""];
    el.appendChild(img);
    this.el.appendChild(el);
    var view = { data: com, el: el, img: img, x: com.x, y: com.y, w: com.w, h: com.h, input: null,
      base: com.states[""], angle: com.angle || 0, sx: com.sx || 1, sy: com.sy || 1, cx: 0.5, cy: 0.5,
      changes: {} };
    this.coms[com.id] = view;
    this.addStates(view);
    if (com.input) this.addInput(view);
    if (com.remark && config.hoverShowRemarks) this.addRemark(view);
  };

  // The component's remark shows beside the mouse while it is over it.
  PageView.prototype.addRemark = function (view) {
    var player = this.player;
    view.el.addEventListener("mouseenter", function () { player.showRemark(view.data.remark, view.el); });
    view.el.addEventListener("mouseleave", function () { player.showRemark("", null); });
  };

  // A component shows its hover and pressed pictures while the mouse is over
  // it or presses it.
  PageView.prototype.addStates = function (view) {
    var states = view.data.states;
    var over = false;
    var show = function (state) {
      view.img.src = states[state] || view.base;
      view.el.dataset.state = states[state] ? state : "";
    };
    if (!states.state_mouseOver && !states.state_mouseDown) return;
    view.el.addEventListener("mouseenter", function () { over = true; show("state_mouseOver"); });
    view.el.addEventListener("mouseleave", function () { over = false; show(""); });
    view.el.addEventListener("mousedown", function () { show("state_mouseDown"); });
    view.el.addEventListener("mouseup", function () { show(over ? "state_mouseOver" : ""); });
  };

  // A text input takes typing in a real input over its text area; until it
  // is used the component's own picture shows through.
  PageView.prototype.addInput = function (view) {
    var field = view.data.input;
    var input = document.createElement("input");
    input.className = "plv-input";
    input.type = field.model === "password" ? "password" : "text";
    if (field.model === "number") input.inputMode = "decimal";
    input.value = field.text;
    input.placeholder = field.placeholder;
    input.style.left = field.x + "px";
    input.style.top = field.y + "px";
    input.style.width = field.w + "px";
    input.style.height = field.h + "px";
    input.style.fontSize = field.size + "px";
    input.style.fontFamily = field.family ? '"' + field.family.replace(/["\\]/g, "") + '", sans-serif' : "sans-serif";
    input.style.textAlign = field.align;
    var reveal = function () {
      input.classList.add("plv-typed");
      input.style.background = field.background;
      input.style.color = field.color;
    };
    input.addEventListener("focus", reveal);
    input.addEventListener("input", function () {
      if (field.model === "number") input.value = input.value.replace(/[^0-9.\-]/g, "");
    });
    input.addEventListener("mousedown", function (e) { e.stopPropagation(); });
    view.el.appendChild(input);
    view.input = input;
  };

  PageView.prototype.hotSpot = function (view, offset, coords) {
    if (view.popup) return this.popupHotSpot(view, offset, coords);
    var el = document.createElement("div");
    el.className = "plv-hot";
    el.style.left = (offset.dx + coords.left - (view.data.px - view.data.x)) + "px";
    el.style.top = (offset.dy + coords.top - (view.data.py - view.data.y)) + "px";
    el.style.width = Math.max(0, coords.right - coords.left) + "px";
    el.style.height = Math.max(0, coords.bottom - coords.top) + "px";
    view.el.appendChild(el);
    return el;
  };

  var LINK_EVENTS = { AtClick: "click", AtDoubleClick: "dblclick", AtRightClick: "contextmenu" };
  var ENTRY_EVENTS = { atClick: "click", atDoubleClick: "dblclick", atRightClick: "contextmenu",
    atMouseEnter: "mouseenter", atMouseLeave: "mouseleave" };

  // Hot spots of later elements lie on top, and run mode takes the first
  // valid link or entry under the mouse: so they are added last first, the
  // entries before the links.
  PageView.prototype.addTriggers = function (id) {
    var info = this.controls[id];
    var view = this.coms[info.top];
    if (!view) return;
    this.addEntries(view, info);
    this.addLinks(view, info);
  };

  PageView.prototype.addLinks = function (view, info) {
    var links = firstChild(info.node, "links");
    if (!links) return;
    var self = this;
    var eventName = LINK_EVENTS[attr(links, "eventType", "AtClick")] || "click";
    var animate = this.player.project.animates() ? attr(links, "animate", "AmNone") : "AmNone";
    var duration = Number(attr(links, "animateDuration", 500));
    if (isNaN(duration)) duration = 500;
    childElements(links).reverse().forEach(function (link) {
      var target = attr(link, "targetPageID", "");
      if (attr(link, "linkType", "ltPageLink") !== "ltPageLink" || !target) return;
      var coords = parseCoords(attr(firstChild(link, "area"), "coords", ""));
      if (!coords || (coords.left === 0 && coords.top === 0 && coords.right === 0 && coords.bottom === 0)) return;
      var hot = self.hotSpot(view, info, coords);
      if (!hot) return;
      hot.dataset.link = target;
      hot.title = decodeTitle(attr(link, "title", ""));
      hot.addEventListener(eventName, function (e) {
        e.preventDefault();
        self.player.follow(target, animate, duration);
      });
    });
  };

  PageView.prototype.addEntries = function (view, info) {
    var data = firstChild(info.node, "interactiveData");
    if (!data) return;
    var self = this;
    childElements(data, "entry").reverse().forEach(function (entry) {
      // Run mode runs the first checked event of each type.
      var seen = {};
      var coords = parseCoords(attr(firstChild(entry, "area"), "coords", ""));
      // Only an entry with an area is hit by the mouse.
      var box = coords && coords.right > coords.left && coords.bottom > coords.top ? coords : null;
      var hot = null;
      childElements(firstChild(entry, "events"), "event").forEach(function (event) {
        if (!isTrue(attr(event, "isChecked", "True"))) return;
        var type = attr(event, "eventType", "");
        if (seen[type]) return;
        seen[type] = true;
        if (type === "atLoad") {
          self.loadEvents.push({ event: event, id: attr(info.node, "controlID", "") });
          return;
        }
        var name = ENTRY_EVENTS[type];
        if (!name || !box) return;
        hot = hot || self.hotSpot(view, info, box);
        if (!hot) return;
        if (name === "click") markOpener(hot, event, attr(info.node, "controlID", ""));
        hot.addEventListener(name, function (e) {
          if (name === "contextmenu") e.preventDefault();
          self.runEvent(event, attr(info.node, "controlID", ""));
        });
      });
    });
  };

  // The page's "atLoad" interactions start once it is shown.
  PageView.prototype.runLoadEvents = function () {
    var self = this;
    this.loadEvents.forEach(function (item) { self.runEvent(item.event, item.id); });
  };

  var MAX_TIME_MS = 1000000;

  function clampTime(value) {
    var ms = Number(value);
    return isFinite(ms) ? Math.min(Math.max(ms, 0), MAX_TIME_MS) : 0;
  }

  function isChecked(node) {
    return isTrue(attr(node, "isChecked", "True"));
  }

  // A stored run order without the attribute, or an unknown one, is a sequence.
  function isParallel(node) {
    return attr(node, "execMode", "emSequence") === "emParallel";
  }

  // Starts each item by start(item, finished); in parallel all at once, in
  // sequence each after the one before has finished. done runs once all have.
  function runItems(items, parallel, start, done) {
    var left = items.length;
    var next = 0;
    if (!left) {
      done();
      return;
    }
    var finished = function () {
      left--;
      if (!left) done();
      else if (!parallel) start(items[next++], finished);
    };
    if (parallel) items.forEach(function (item) { start(item, finished); });
    else start(items[next++], finished);
  }

  // One started behaviour: the components it occupies and its pending
  // timers, so that a Terminate command can stop it.
  function Run(source, views, selfId) {
    this.source = source;
    this.selfId = selfId;
    this.views = views;
    this.timers = [];
    this.over = false;
  }

  // As in run mode, a step without a delay runs at once.
  Run.prototype.later = function (ms, step) {
    var self = this;
    if (ms < 1) {
      if (!this.over) step();
      return;
    }
    this.timers.push(setTimeout(function () { if (!self.over) step(); }, ms));
  };

  Run.prototype.occupies = function (view) {
    return this.source === view || this.views.indexOf(view) >= 0;
  };

  Run.prototype.stop = function () {
    this.over = true;
    this.timers.forEach(clearTimeout);
    this.timers = [];
  };

  PageView.prototype.viewOf = function (id) {
    var info = this.controls[id];
    return info ? this.coms[info.top] || null : null;
  };

  PageView.prototype.isBusy = function (view) {
    return this.runs.some(function (run) { return run.occupies(view); });
  };

  // Whether the component that owns the interaction can stop what runs on
  // the target: then a busy target does not keep the interaction from starting.
  PageView.prototype.canTerminate = function (sourceId, targetView) {
    var self = this;
    var data = firstChild(this.controls[sourceId] ? this.controls[sourceId].node : null, "interactiveData");
    var commands = data ? data.getElementsByTagName("command") : [];
    return Array.prototype.some.call(commands, function (command) {
      if (attr(command, "name", "") !== "Terminate") return false;
      var target = command.parentNode;
      var id = isTrue(attr(target, "IsNeedReplaceAsSelfID", "False")) ? sourceId : attr(target, "targetID", "");
      return self.viewOf(id) === targetView;
    });
  };

  // Runs the event as run mode does: its first behaviour; every target must
  // be on the page; a source still running, or a target busy with another
  // interaction that this source cannot stop, keeps it from starting. The
  // checked targets run in the behaviour's order, the checked commands of
  // each in the target's order, every command after its own delay.
  PageView.prototype.runEvent = function (event, selfId) {
    var self = this;
    var behaviour = firstChild(event, "behaviour");
    var source = this.viewOf(selfId);
    if (!behaviour || !source) return;
    var targets = childElements(behaviour, "target").map(function (node) {
      var id = isTrue(attr(node, "IsNeedReplaceAsSelfID", "False")) ? selfId : attr(node, "targetID", "");
      return { node: node, view: self.viewOf(id) };
    });
    if (targets.some(function (t) { return !t.view; })) return;
    if (this.isBusy(source)) return;
    if (targets.some(function (t) { return self.isBusy(t.view) && !self.canTerminate(selfId, t.view); })) return;
    var checked = targets.filter(function (t) { return isChecked(t.node); });
    var run = new Run(source, checked.map(function (t) { return t.view; }), selfId);
    this.runs.push(run);
    var finish = function () {
      run.over = true;
      self.runs = self.runs.filter(function (r) { return r !== run; });
    };
    runItems(checked, isParallel(behaviour), function (target, done) {
      self.runTarget(run, target, done);
    }, finish);
  };

  // A target that recovers plays every second run backwards: its commands
  // in reverse order, each undoing what it did, with the delays shifted by
  // one in a sequence so that the waits between the steps stay the same.
  PageView.prototype.runTarget = function (run, target, done) {
    var self = this;
    var commands = childElements(target.node, "command").filter(isChecked);
    var parallel = isParallel(target.node);
    var recovers = isTrue(attr(target.node, "isAutoRecovery", "False"));
    var undo = this.recovery.get(target.node);
    if (recovers && undo) {
      this.recovery.delete(target.node);
      var steps = commands.map(function (command, i) {
        var timing = parallel ? command : commands[(i + 1) % commands.length];
        return { delay: clampTime(commandParams(timing).Delay || 0), undo: undo[i] };
      }).reverse();
      runItems(steps, parallel, function (step, stepDone) {
        run.later(step.delay, function () {
          var duration = step.undo ? step.undo() : 0;
          if (duration > 0) run.later(duration, stepDone);
          else stepDone();
        });
      }, done);
      return;
    }
    var undone = [];
    runItems(commands.map(function (command, i) { return i; }), parallel, function (i, commandDone) {
      self.startCommand(run, commands[i], target.view, function (back) { undone[i] = back; }, commandDone);
    }, function () {
      if (recovers) self.recovery.set(target.node, undone);
      done();
    });
  };

  PageView.prototype.startCommand = function (run, command, view, remember, done) {
    var self = this;
    var params = commandParams(command);
    run.later(clampTime(params.Delay || 0), function () {
      if (attr(command, "name", "") === "Terminate") {
        self.terminate(run, view);
        done();
        return;
      }
      var targetId = targetIdOf(command.parentNode, run.selfId);
      remember(self.undoFor(command, view, clampTime(params.AniDuration || 0), targetId));
      var duration = self.runCommand(command, params, view, run.source, targetId);
      if (duration > 0) run.later(duration, done);
      else done();
    });
  };

  // What puts back the part of the view the command is about to change; it
  // returns the time it takes to play.
  PageView.prototype.undoFor = function (command, view, duration, targetId) {
    var self = this;
    if (view.popup) {
      var name = attr(command, "name", "");
      if (POPUP_COMMANDS[name]) {
        var open = view.shown;
        return function () { self.switchPopup(view, open ? 0 : 1, view.source); return 0; };
      }
      if (!PICTURE_COMMANDS[name]) return null;
      view = view.inner;
    }
    if (aimsInside(command, view, targetId)) return null;
    switch (attr(command, "name", "")) {
      case "Change Visibility": {
        var display = view.el.style.display;
        return function () { view.el.style.display = display; return 0; };
      }
      case "Move":
      case "Resize": {
        var box = [view.x, view.y, view.w, view.h];
        return function () {
          view.x = box[0]; view.y = box[1]; view.w = box[2]; view.h = box[3];
          self.place(view, duration);
          return duration;
        };
      }
      case "Scale": {
        var scaled = [view.x, view.y, view.sx, view.sy];
        return function () {
          view.x = scaled[0]; view.y = scaled[1]; view.sx = scaled[2]; view.sy = scaled[3];
          self.place(view, duration);
          return duration;
        };
      }
      case "Rotate": {
        var turned = [view.angle, view.cx, view.cy];
        return function () {
          view.angle = turned[0]; view.cx = turned[1]; view.cy = turned[2];
          self.place(view, duration);
          return duration;
        };
      }
      case "Set Text":
        if (view.input) {
          var text = view.input.value;
          return function () { view.input.value = text; return 0; };
        }
        // a text shown by its picture goes back like a colour
      case "Set Color":
      case "Set Text Color":
      case "Switch Stack Panel":
      case "Scroll Position": {
        var base = view.base;
        var changes = Object.assign({}, view.changes);
        return function () { view.base = base; view.changes = changes; view.img.src = base; return 0; };
      }
      default:
        return null;
    }
  };

  // Stops every other interaction that occupies the view.
  PageView.prototype.terminate = function (current, view) {
    this.runs = this.runs.filter(function (run) {
      if (run === current || !run.occupies(view)) return true;
      run.stop();
      return false;
    });
  };

  function commandParams(command) {
    var params = {};
    childElements(command, "param").forEach(function (p) {
      params[attr(p, "name", "")] = attr(p, "value", "");
    });
    return params;
  }

  // The anchor that stays in place when a component is resized, as
  // fractions of its width and height.
  var RESIZE_ANCHORS = [[0, 0], [1, 0], [0, 1], [1, 1], [0.5, 0.5], [0, 0.5], [1, 0.5], [0.5, 0], [0.5, 1]];

  var SCALE_ANCHORS = [[0.5, 0.5], [0, 0], [1, 0], [0, 1], [1, 1], [0, 0.5], [1, 0.5], [0.5, 0], [0.5, 1]];
  var ROTATION_CENTRES = { 0: [0, 0], 1: [1, 0], 2: [0, 1], 3: [1, 1], 5: [0, 0.5], 6: [1, 0.5], 7: [0.5, 0], 8: [0.5, 1] };

  // The component's own transform as the canvas applies it: scaled from its
  // top-left corner, then turned about its rotation centre; in the
  // coordinates of its element, whose picture keeps margins around it.
  function comMatrix(view, angle, sx, sy, cx, cy, w, h) {
    var ox = view.data.x - view.data.px, oy = view.data.y - view.data.py;
    var rx = cx * w * sx, ry = cy * h * sy;
    return new DOMMatrix().translate(ox + rx, oy + ry).rotate(angle).translate(-rx, -ry)
      .scale(sx, sy).translate(-ox, -oy);
  }

  // What turns the picture, painted with the component's first transform,
  // into one with its present transform.
  function pictureTransform(view) {
    var d = view.data;
    var painted = comMatrix(view, d.angle || 0, d.sx || 1, d.sy || 1, 0.5, 0.5, d.w, d.h);
    var now = comMatrix(view, view.angle, view.sx, view.sy, view.cx, view.cy, view.w, view.h);
    var m = now.multiply(painted.inverse());
    // Rounding may leave a trace of a transform where none is: an element
    // without one is drawn exactly as the canvas drew its picture.
    var near = function (a, b) { return Math.abs(a - b) < 1e-6; };
    if (near(m.a, 1) && near(m.b, 0) && near(m.c, 0) && near(m.d, 1) && near(m.e, 0) && near(m.f, 0)) return "";
    return m.toString();
  }

  // The command's parameter as a number; fallback when missing or unreadable.
  function numberParam(params, name, fallback) {
    var value = Number(params[name]);
    return params[name] === undefined || params[name] === "" || isNaN(value) ? fallback : value;
  }

  // Whether the command starts from values of its own rather than the
  // component's present ones; without the flag it starts from the present.
  function startsFromOwnValues(params) {
    return params.ValueFromCurrent !== undefined && !isTrue(params.ValueFromCurrent);
  }

  // Plays a change from the state set by start() to the one set by end().
  PageView.prototype.animateFrom = function (view, start, end, duration) {
    start();
    this.place(view, 0);
    void view.el.offsetWidth;
    end();
    this.place(view, duration);
  };

  // Places the component's element from its position and size; the picture
  // keeps its margins around the component and stretches with it.
  PageView.prototype.place = function (view, duration) {
    var el = view.el;
    var w = Math.max(0, view.data.pw + view.w - view.data.w);
    var h = Math.max(0, view.data.ph + view.h - view.data.h);
    var t = duration + "ms";
    el.style.transition = duration > 0 ? ["left", "top", "width", "height", "transform"].map(function (p) { return p + " " + t; }).join(",") : "";
    view.img.style.transition = duration > 0 ? "width " + t + ", height " + t : "";
    el.style.left = (view.x + view.data.px - view.data.x) + "px";
    el.style.top = (view.y + view.data.py - view.data.y) + "px";
    el.style.width = w + "px";
    el.style.height = h + "px";
    view.img.style.width = w + "px";
    view.img.style.height = h + "px";
    el.style.transformOrigin = "0 0";
    el.style.transform = pictureTransform(view);
  };

  // The picture key of a command whose outcome only a picture painted at
  // export time can show: "<property>=<value>"; null for the rest.
  // What shows and hides a pop-up: its own command, and "Change Visibility"
  // aimed at it, which older files hold and which means the same there
  // (0 show, 1 hide, 2 toggle).
  var POPUP_COMMANDS = { "Popup State Change": true, "Change Visibility": true };

  var PICTURE_COMMANDS = {
    "Set Color": ["Color", "ToValue"],
    "Set Text Color": ["TextColor", "ToValue"],
    "Set Text": ["Text", "ToValue"],
    "Switch Stack Panel": ["Switch", "SelecedIndex"],
    "Scroll Position": ["Scroll", "ScrollTo"]
  };

  function pictureKey(name, params) {
    var key = PICTURE_COMMANDS[name];
    var value = key ? params[key[1]] : undefined;
    if (value === undefined) return null;
    if (key[0] === "Text") return "Text=" + value;
    if (!/^\s*[-+]?\d+\s*$/.test(value)) return null;
    var number = Number(value);
    return key[0] + "=" + (key[0] === "Color" || key[0] === "TextColor" ? number >>> 0 : number);
  }

  // The picture key of a command on the view: a component inside it is
  // named before the change.
  function keyFor(view, name, params, targetId) {
    var key = pictureKey(name, params);
    return key && targetId && targetId !== view.data.id ? targetId + "|" + key : key;
  }

  // The picture painted with all the changes in force, where one was.
  function combinedPicture(data, keys) {
    var found = (data.combined || []).filter(function (c) {
      return c.keys.length === keys.length && keys.every(function (k) { return c.keys.indexOf(k) >= 0; });
    })[0];
    return found ? found.src : null;
  }

  // Shows the change; a change of another property (or component inside)
  // stays in force beside it where a picture of both was painted.
  PageView.prototype.showPicture = function (view, key) {
    var picture = key ? view.data.states[key] : null;
    if (!picture) return;
    view.changes[key.slice(0, key.indexOf("="))] = key;
    var keys = Object.keys(view.changes).map(function (group) { return view.changes[group]; });
    if (keys.length > 1) picture = combinedPicture(view.data, keys) || picture;
    view.base = picture;
    view.img.src = picture;
    view.el.dataset.state = "";
  };

  // The ID of the component a target of a behaviour names.
  function targetIdOf(target, selfId) {
    return isTrue(attr(target, "IsNeedReplaceAsSelfID", "False")) ? selfId : attr(target, "targetID", "");
  }

  // A component inside a group is part of the picture of the top-level
  // component that holds it: moving, resizing, turning or hiding it alone
  // cannot be shown, and doing it to the whole top-level component would be
  // wrong, so such a command changes nothing.
  var WHOLE_COMPONENT_COMMANDS = { "Change Visibility": true, "Move": true, "Resize": true, "Scale": true, "Rotate": true };
  function aimsInside(command, view, targetId) {
    return WHOLE_COMPONENT_COMMANDS[attr(command, "name", "")] === true && !!targetId && targetId !== view.data.id;
  }

  // Applies one command to the view; the time it takes to play, in ms.
  // source is the view whose interaction runs it, targetId the component
  // the command names: the view's own or one inside it.
  PageView.prototype.runCommand = function (command, params, view, source, targetId) {
    var duration = clampTime(params.AniDuration || 0);
    if (view.popup) {
      var name = attr(command, "name", "");
      if (POPUP_COMMANDS[name]) this.switchPopup(view, Number(params.Value || 0), source);
      else if (PICTURE_COMMANDS[name]) this.showPicture(view.inner, keyFor(view.inner, name, params, targetId));
      return 0;
    }
    if (aimsInside(command, view, targetId)) return 0;
    switch (attr(command, "name", "")) {
      case "Change Visibility": {
        var value = Number(params.Value || 2);
        var shown = view.el.style.display !== "none";
        var show = value === 0 ? true : value === 1 ? false : !shown;
        view.el.style.display = show ? "" : "none";
        return 0;
      }
      case "Move": {
        var mode = Number(params.MoveMode || 0);
        if (mode === 0) {
          view.x += Number(params.ByX || 0);
          view.y += Number(params.ByY || 0);
        } else if (mode === 1) {
          view.x = Number(params.ToX || 0);
          view.y = Number(params.ToY || 0);
        } else {
          return 0;
        }
        this.place(view, duration);
        return duration;
      }
      case "Resize": {
        var from = isTrue(params.ValueFromCurrent)
          ? [view.w, view.h] : [Number(params.FromWidth || 0), Number(params.FromHeight || 0)];
        var to = [Number(params.ToWidth || 0), Number(params.ToHeight || 0)];
        var end = Number(params.ValueMode || 0) === 1 ? to : [from[0] + to[0], from[1] + to[1]];
        end = [Math.max(1, end[0]), Math.max(1, end[1])];
        if (end.some(isNaN)) return 0;
        var direction = Number(params.ResizeDirection || 0);
        var anchor = RESIZE_ANCHORS[direction] || [0.5, 0.5];
        if (direction !== 0) {
          view.x += anchor[0] * (view.w - end[0]);
          view.y += anchor[1] * (view.h - end[1]);
        }
        view.w = end[0];
        view.h = end[1];
        this.place(view, duration);
        return duration;
      }
      case "Scale": {
        var was = [view.sx, view.sy];
        var first = startsFromOwnValues(params)
          ? [numberParam(params, "FromScaleX", 0), numberParam(params, "FromScaleY", 0)] : was;
        var by = [numberParam(params, "ToScaleX", 0), numberParam(params, "ToScaleY", 0)];
        var last = Number(params.ValueMode || 0) === 1 ? by : [first[0] * by[0], first[1] * by[1]];
        var scaleDirection = Number(params.ScaleDirection || 0);
        var scaleAnchor = SCALE_ANCHORS[scaleDirection] || [0.5, 0.5];
        // The anchor stays where it is at the present scale.
        var at = function (s) {
          return [view.x + scaleAnchor[0] * (was[0] - s[0]) * view.w, view.y + scaleAnchor[1] * (was[1] - s[1]) * view.h];
        };
        var here = [view.x, view.y];
        var fromPos = isTrue(params.ValueFromCurrent) ? here : at(first);
        var toPos = isTrue(params.ValueFromCurrent) ? at(last) : here;
        // The top-left anchor keeps the position as it is.
        var moves = scaleDirection !== 1;
        this.animateFrom(view, function () {
          if (moves) { view.x = fromPos[0]; view.y = fromPos[1]; }
          view.sx = first[0]; view.sy = first[1];
        }, function () {
          if (moves) { view.x = toPos[0]; view.y = toPos[1]; }
          view.sx = last[0]; view.sy = last[1];
        }, duration);
        return duration;
      }
      case "Rotate": {
        var fromAngle = startsFromOwnValues(params) ? numberParam(params, "FromAngle", 0) : view.angle;
        var amount = numberParam(params, "ToAngle", 0);
        var absolute = Number(params.ValueMode || 0) !== 0;
        var turn = Number(params.RotateDirection || 0);
        var toAngle = turn === 0 ? (absolute ? amount : fromAngle + amount)
          : turn === 1 ? (absolute ? amount : fromAngle - amount) : 0;
        var centreMode = Number(params.CenterMode || 0);
        var centre = ROTATION_CENTRES[centreMode] || [0.5, 0.5];
        if (centreMode === 9)
          centre = [view.w > 0 ? numberParam(params, "RotateCenterX", 0) / view.w : 0.5,
            view.h > 0 ? numberParam(params, "RotateCenterY", 0) / view.h : 0.5];
        this.animateFrom(view, function () {
          view.angle = fromAngle; view.cx = centre[0]; view.cy = centre[1];
        }, function () {
          view.angle = toAngle;
        }, duration);
        return duration;
      }
      case "Set Text":
        if (view.input && (!targetId || targetId === view.data.id)) {
          view.input.value = params.ToValue || "";
          view.input.classList.add("plv-typed");
          view.input.style.background = view.data.input.background;
          view.input.style.color = view.data.input.color;
          return 0;
        }
        this.showPicture(view, keyFor(view, "Set Text", params, targetId));
        return 0;
      case "Set Color":
      case "Set Text Color":
      case "Switch Stack Panel":
      case "Scroll Position":
        // Only what was painted at export time can show: a picture each.
        this.showPicture(view, keyFor(view, attr(command, "name", ""), params, targetId));
        return 0;
      default:
        return 0;
    }
  };

  // ---------------------------------------------------------------- pop-ups

  // A pop-up container: hidden until a command opens it; then its dimming
  // background covers the page and its content lies where the container's
  // position policy puts it, above every component.
  PageView.prototype.addPopup = function (popup) {
    var el = document.createElement("div");
    el.className = "plv-popup";
    el.dataset.popup = popup.id;
    el.hidden = true;
    // Without a background the page beneath keeps taking the clicks.
    if (!popup.background) el.classList.add("plv-popup-through");
    if (popup.background) {
      var bg = popup.background;
      var back = document.createElement("img");
      back.alt = "";
      back.src = bg.src;
      back.style.left = bg.px + "px";
      back.style.top = bg.py + "px";
      back.style.width = bg.pw + "px";
      back.style.height = bg.ph + "px";
      el.appendChild(back);
    }
    var content = document.createElement("div");
    content.className = "plv-popup-content";
    content.style.width = popup.content.pw + "px";
    content.style.height = popup.content.ph + "px";
    var img = document.createElement("img");
    img.alt = "";
    img.src = popup.content.src;
    content.appendChild(img);
    el.appendChild(content);
    this.el.appendChild(el);
    // The content as a picture of its own: commands aimed at it or at the
    // components inside it show the pictures painted for them.
    var inner = { data: { id: popup.content.id, states: popup.content.states || {}, combined: popup.content.combined },
      el: content, img: img, base: popup.content.src, changes: {} };
    this.coms[popup.id] = { popup: popup, el: el, content: content, inner: inner, shown: false, source: null,
      timer: null };
  };

  // Hot spots of the components in a pop-up's content move with it; the
  // rest of the container takes none.
  PageView.prototype.popupHotSpot = function (view, info, coords) {
    var c = view.popup.content;
    if (info.branch !== c.id) return null;
    var el = document.createElement("div");
    el.className = "plv-hot";
    el.style.left = (info.dx - c.x - c.dx + coords.left) + "px";
    el.style.top = (info.dy - c.y - c.dy + coords.top) + "px";
    el.style.width = Math.max(0, coords.right - coords.left) + "px";
    el.style.height = Math.max(0, coords.bottom - coords.top) + "px";
    view.content.appendChild(el);
    return el;
  };

  // Where the content goes when the pop-up opens, in the container's
  // coordinates, as run mode places it: where it was put, fixed to the
  // screen, or beside the component that opened it.
  function placePopup(place, c, source) {
    var x = c.x, y = c.y;
    if (place.policy === "free") {
      if (place.mobile && y + c.h > place.sh) y = Math.max(0, place.sh - c.h);
    } else if (place.policy === "screen") {
      if (place.screen === "top") y = place.margin;
      else if (place.screen === "bottom") y = place.sh - place.margin - c.h;
      else {
        x = Math.round((place.sw - c.w) / 2);
        y = Math.round((place.sh - c.h) / 2);
      }
    } else if (place.policy === "source" && source) {
      if (place.com === "top") y = source.top - place.margin - c.h;
      else if (place.com === "bottom") y = source.bottom + place.margin;
      else if (place.com === "left") x = source.left - place.margin - c.w;
      else if (place.com === "right") x = source.right + place.margin;
    }
    return [x, y];
  }

  // A content that slides in ends flush with the side it came from (a
  // drawer with its own side of the screen), whatever its placement.
  function slideEnd(p, at) {
    var kind = p.ani ? p.ani.kind : "none", c = p.content, place = p.place;
    var x = at[0], y = at[1];
    if (kind === "moveUp") y = place.sh - c.h;
    else if (kind === "moveDown") y = 0;
    else if (kind === "moveRight" || kind === "drawerLeft") x = 0;
    else if (kind === "moveLeft" || kind === "drawerRight") x = place.sw - c.w;
    return [x, y];
  }

  // Run mode's default easing: quadratic, easing in.
  var EASE_IN_QUAD = "cubic-bezier(0.55, 0.085, 0.68, 0.53)";

  // Opens the pop-up as run mode does: the background fades in when asked
  // to; the content fades in, grows from its centre, unfolds downwards or
  // to the right, or slides in from a side of the screen.
  function animatePopup(view) {
    var a = view.popup.ani, c = view.popup.content, content = view.content;
    if (!a || !content.animate) return;
    var back = view.el.querySelector(":scope > img");
    if (a.bgFade && back) back.animate([{ opacity: 0 }, { opacity: 1 }], { duration: 200, easing: EASE_IN_QUAD });
    var slide = function (x, y) {
      return [{ transform: "translate(" + x + "px," + y + "px)" }, { transform: "translate(0,0)" }];
    };
    var frames = null;
    switch (a.kind) {
      case "fade": frames = [{ opacity: 0 }, { opacity: 1 }]; break;
      case "zoom":
        content.style.transformOrigin = (c.w / 2 - c.dx) + "px " + (c.h / 2 - c.dy) + "px";
        frames = [{ transform: "scale(0)" }, { transform: "scale(1)" }];
        break;
      case "expandDown": frames = [{ clipPath: "inset(0 0 100% 0)" }, { clipPath: "inset(0 0 0 0)" }]; break;
      case "expandRight": frames = [{ clipPath: "inset(0 100% 0 0)" }, { clipPath: "inset(0 0 0 0)" }]; break;
      case "moveUp": frames = slide(0, c.h); break;
      case "moveDown": frames = slide(0, -c.h); break;
      case "moveLeft": case "drawerRight": frames = slide(c.w, 0); break;
      case "moveRight": case "drawerLeft": frames = slide(-c.w, 0); break;
    }
    if (frames) content.animate(frames, { duration: clampTime(a.ms), easing: EASE_IN_QUAD });
  }

  // Value 0 opens the pop-up, 1 closes it, anything else switches it.
  PageView.prototype.switchPopup = function (view, value, source) {
    var open = value === 0 ? true : value === 1 ? false : !view.shown;
    clearTimeout(view.timer);
    if (!open) {
      if (view.el.getAnimations) view.el.getAnimations({ subtree: true }).forEach(function (a) { a.cancel(); });
      view.el.hidden = true;
      view.shown = false;
      return;
    }
    var p = view.popup;
    var rect = source && source.data ? { left: source.x - p.ox, top: source.y - p.oy,
      right: source.x + source.w - p.ox, bottom: source.y + source.h - p.oy } : null;
    var at = slideEnd(p, placePopup(p.place, p.content, rect));
    view.content.style.left = (p.ox + at[0] + p.content.dx) + "px";
    view.content.style.top = (p.oy + at[1] + p.content.dy) + "px";
    view.source = source || null;
    view.shown = true;
    var show = function () {
      view.el.hidden = false;
      animatePopup(view);
    };
    if (p.delay > 0) view.timer = setTimeout(show, clampTime(p.delay));
    else show();
  };

  // The pop-ups shown on the page now.
  PageView.prototype.openPopups = function () {
    var open = [];
    for (var id in this.coms)
      if (this.coms[id].popup && this.coms[id].shown && !this.coms[id].el.hidden) open.push(this.coms[id]);
    return open;
  };

  // A click hot spot remembers the pop-ups its interaction names: a click
  // on a pop-up's opener opens or closes it by its own commands.
  function markOpener(hot, event, selfId) {
    var behaviour = firstChild(event, "behaviour");
    var ids = childElements(behaviour, "target").map(function (node) {
      return isTrue(attr(node, "IsNeedReplaceAsSelfID", "False")) ? selfId : attr(node, "targetID", "");
    });
    hot.dataset.opens = ((hot.dataset.opens || "") + " " + ids.join(" ")).trim();
  }

  // An open pop-up closes by a click as its close mode asks: anywhere on
  // it, or outside its content; never by a click on its opener.
  PageView.prototype.closePopupsByClick = function (e) {
    var hot = e.target.closest ? e.target.closest(".plv-hot") : null;
    var opens = hot && hot.dataset.opens ? hot.dataset.opens.split(" ") : [];
    var candidates = this.openAtClick || [];
    this.openAtClick = null;
    for (var i = 0; i < candidates.length; i++) {
      var view = candidates[i];
      if (!view.shown || view.popup.close === "none" || opens.indexOf(view.popup.id) >= 0) continue;
      if (view.popup.close === "outside") {
        var box = view.content.getBoundingClientRect();
        if (e.clientX >= box.left && e.clientX < box.right && e.clientY >= box.top && e.clientY < box.bottom)
          continue;
      }
      this.switchPopup(view, 1, null);
    }
  };

  // ---------------------------------------------------------------- the player

  function Player(project) {
    this.project = project;
    this.stage = document.getElementById("plv-stage");
    this.nav = document.getElementById("plv-pages");
    this.back = [];
    this.forward = [];
    this.view = null;
    this.busy = false;
    this.remark = null;
    // The page left last: Replay goes back to it.
    this.lastLeft = null;
    this.tools = null;
    if (config.background) document.body.style.background = config.background;
    if (config.alwaysShowLinks) document.body.classList.add("plv-links-always");
    if (config.hoverShowLinks) document.body.classList.add("plv-links-hover");
    var shell = DEVICE_SHELLS[config.shell];
    if (shell) this.stage.classList.add("plv-device", "plv-device-" + shell);
    this.buildNav();
    this.buildTools();
    var self = this;
    document.addEventListener("keydown", function (e) { self.onKey(e); });
  }

  // The tool bar's buttons and the keys of run mode: Home, Back (Left),
  // Forward (Right) and Replay (Enter) step through the pages seen.
  var STEPS = [
    { step: "home", key: "Home", title: "Home", glyph: "\u2302" },
    { step: "back", key: "ArrowLeft", title: "Back", glyph: "\u2190" },
    { step: "forward", key: "ArrowRight", title: "Forward", glyph: "\u2192" },
    { step: "replay", key: "Enter", title: "Replay", glyph: "\u21BB" }
  ];

  Player.prototype.buildTools = function () {
    if (!config.isShowPreviewTools) return;
    var self = this;
    this.tools = document.createElement("div");
    this.tools.id = "plv-tools";
    STEPS.forEach(function (s) {
      var button = document.createElement("button");
      button.type = "button";
      button.dataset.step = s.step;
      button.title = s.title;
      button.setAttribute("aria-label", s.title);
      button.textContent = s.glyph;
      button.addEventListener("click", function () { self.step(s.step); });
      self.tools.appendChild(button);
    });
    document.body.appendChild(this.tools);
  };

  // Back and Forward are greyed while there is no step to take.
  Player.prototype.updateTools = function () {
    if (!this.tools) return;
    this.tools.querySelector("[data-step=back]").disabled = !this.back.length;
    this.tools.querySelector("[data-step=forward]").disabled = !this.forward.length;
  };

  // A key typed into a text field stays there; a key with a modifier is
  // the browser's (Alt+Left is its own Back).
  Player.prototype.onKey = function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey || e.defaultPrevented) return;
    var t = e.target;
    if (t && (t.tagName === "INPUT" || t.tagName === "TEXTAREA" || t.isContentEditable)) return;
    if (e.key === "Enter" && t && t.tagName === "BUTTON") return;
    for (var i = 0; i < STEPS.length; i++) {
      if (STEPS[i].key !== e.key) continue;
      e.preventDefault();
      this.step(STEPS[i].step);
      return;
    }
  };

  Player.prototype.step = function (step) {
    if (this.busy || !this.view) return;
    if (step === "home") this.goHome();
    else if (step === "back") this.goBack();
    else if (step === "forward") this.goForward();
    else if (step === "replay") this.replay();
  };

  // The device drawn around the page of a phone or tablet project.
  var DEVICE_SHELLS = { iPhone: "phone", Android: "phone", iPad: "tablet", Tablet: "tablet" };

  // Shows the remark text below the element; an empty text hides it.
  Player.prototype.showRemark = function (text, el) {
    if (!text || !el) {
      if (this.remark) this.remark.hidden = true;
      return;
    }
    if (!this.remark) {
      this.remark = document.createElement("div");
      this.remark.className = "plv-remark";
      document.body.appendChild(this.remark);
    }
    var box = el.getBoundingClientRect();
    this.remark.textContent = text;
    this.remark.style.left = Math.max(0, box.left + window.scrollX) + "px";
    this.remark.style.top = (box.bottom + window.scrollY + 4) + "px";
    this.remark.hidden = false;
  };

  Player.prototype.buildNav = function () {
    if (!config.showControlPanel) return;
    var self = this;
    this.nav.hidden = false;
    this.project.pages.forEach(function (page) {
      if (!page.shown && !config.isShowAllPageNode) return;
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = page.name;
      button.style.paddingLeft = (10 + page.depth * 12) + "px";
      button.dataset.page = page.id;
      if (page.folder || !self.project.pictures[page.id]) button.disabled = true;
      button.addEventListener("click", function () { self.follow(page.id, "AmNone", 0); });
      self.nav.appendChild(button);
    });
  };

  Player.prototype.show = function (page, animate, duration, done) {
    var self = this;
    var next = new PageView(this, page);
    var previous = this.view;
    this.stage.style.width = next.data.w + "px";
    this.stage.style.height = next.data.h + "px";
    this.stage.appendChild(next.el);
    this.view = next;
    if (previous && previous.page !== page) this.lastLeft = previous.page;
    this.updateTools();
    document.title = page.name;
    document.body.dataset.page = page.id;
    var buttons = this.nav.querySelectorAll("button");
    for (var i = 0; i < buttons.length; i++)
      buttons[i].classList.toggle("plv-current", buttons[i].dataset.page === page.id);
    var finish = function () {
      if (previous && previous.el.parentNode) previous.el.parentNode.removeChild(previous.el);
      next.el.style.transition = "";
      next.el.style.transform = "";
      next.runLoadEvents();
      if (done) done();
    };
    if (previous) playTransition(animate, previous.el, next.el, duration, finish);
    else finish();
  };

  // A short notice over the page, as run mode's toasts.
  Player.prototype.notice = function (text) {
    var toast = document.createElement("div");
    toast.className = "plv-toast";
    toast.textContent = text;
    document.body.appendChild(toast);
    setTimeout(function () { if (toast.parentNode) toast.parentNode.removeChild(toast); }, 2000);
  };

  function orientation(data) {
    return data.w < data.h ? "portrait" : "landscape";
  }

  // Follows a link target: a page ID, the way back, or an address. The
  // back list gets the current page unless it already ends with it, the
  // forward list is cleared; a link to the shown page reloads it. History
  // steps play no transition; a link plays its own on phone and tablet
  // projects between pages of the same orientation.
  Player.prototype.follow = function (target, animate, duration) {
    if (this.busy) return;
    var self = this;
    var unlock = function () { self.busy = false; };
    if (target === "command:back") {
      this.goBack();
      return;
    }
    var page = this.project.byId[target];
    if (!page || page.folder || !this.project.pictures[page.id]) {
      if (isSafeExternalAddress(target)) window.open(target, "_blank", "noopener");
      else this.notice("Target page doesn't exist. Please check if it has been deleted.");
      return;
    }
    var current = this.view ? this.view.page : null;
    if (current && current !== page) {
      if (this.back[this.back.length - 1] !== current) this.back.push(current);
      this.forward = [];
    }
    var play = current && this.project.animates() && animate !== "AmNone" &&
      orientation(this.project.pictures[current.id]) === orientation(this.project.pictures[page.id]);
    this.busy = true;
    this.show(page, play ? animate : "AmNone", duration, unlock);
  };

  Player.prototype.goBack = function () {
    var target = this.back[this.back.length - 1];
    if (!target) {
      this.notice("No previous step");
      return;
    }
    if (this.view && target === this.view.page) return;
    if (this.view) this.forward.push(this.view.page);
    this.back.pop();
    this.showStep(target);
  };

  Player.prototype.goForward = function () {
    var target = this.forward[this.forward.length - 1];
    if (!target) {
      this.notice("No next step");
      return;
    }
    if (this.view && target === this.view.page) return;
    if (this.view) this.back.push(this.view.page);
    this.forward.pop();
    this.showStep(target);
  };

  // The project's first page, as a link to it would open it.
  Player.prototype.goHome = function () {
    var first = this.project.firstPage();
    if (!first || (this.view && first === this.view.page)) return;
    if (this.view) this.back.push(this.view.page);
    this.forward = [];
    this.showStep(first);
  };

  // Back to the page left last, by the list that holds it when one does.
  Player.prototype.replay = function () {
    var last = this.lastLeft;
    if (!last || (this.view && last === this.view.page)) return;
    if (this.back[this.back.length - 1] === last) this.goBack();
    else if (this.forward[this.forward.length - 1] === last) this.goForward();
    else this.showStep(last);
  };

  // A history step plays no transition; the next waits until it is shown.
  Player.prototype.showStep = function (page) {
    var self = this;
    this.busy = true;
    this.show(page, "AmNone", 0, function () { self.busy = false; });
  };

  function start() {
    var project = new Project(readDataBlocks());
    var player = new Player(project);
    var first = project.firstPage();
    if (first) player.show(first, "AmNone", 0);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
