#!/usr/bin/env python3
"""Drives headless Chromium through its DevTools pipe (no packages needed).

Usage: drive_player.py CHROMIUM URL WIDTH HEIGHT STEPS_JSON
STEPS_JSON is a list of steps, each an object with "op":
  eval   {"expr"}                 -> the value of the expression
  wait   {"expr", "ms"}           -> waits (10 s unless given) until the expression is truthy; its value
  move   {"x", "y"}               -> moves the mouse there
  click  {"x", "y"} or {"selector"} -> presses and releases the left button there, or in the
                                     middle of the first element the CSS selector finds
  key    {"key"}                  -> presses and releases a key: "ArrowLeft", "ArrowRight",
                                     "Home" or "Enter"
  type   {"text"}                 -> types the text into the focused element
  shot   {"file", "w", "h"}       -> saves a PNG of the top-left w x h pixels
Prints one JSON object: {"results": [...]} or {"error": "..."}.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Pipe:
    def __init__(self, chromium, width, height):
        self.profile = tempfile.mkdtemp(prefix="plv-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def remap():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--remote-debugging-pipe", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--hide-scrollbars",
             "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height),
             "--user-data-dir=" + self.profile, "about:blank"],
            pass_fds=(3, 4), preexec_fn=remap, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def evaluate(pipe, expr):
    result = pipe.send("Runtime.evaluate", {"expression": expr, "returnByValue": True})
    if "exceptionDetails" in result:
        raise RuntimeError("evaluation failed: " + expr)
    return result["result"].get("value")


def mouse(pipe, kind, x, y):
    params = {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none"}
    if kind != "mouseMoved":
        params["clickCount"] = 1
    pipe.send("Input.dispatchMouseEvent", params)


KEY_CODES = {"ArrowLeft": 37, "ArrowRight": 39, "Home": 36, "Enter": 13}


def key(pipe, name):
    code = KEY_CODES[name]
    params = {"key": name, "code": name, "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code}
    pipe.send("Input.dispatchKeyEvent", dict(params, type="rawKeyDown"))
    pipe.send("Input.dispatchKeyEvent", dict(params, type="keyUp"))


def middle_of(pipe, selector):
    box = evaluate(pipe, "(() => { const r = document.querySelector(%s).getBoundingClientRect(); "
                         "return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
    return box[0], box[1]


def run(chromium, url, width, height, steps):
    pipe = Pipe(chromium, width, height)
    try:
        target = pipe.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = pipe.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True},
                             session=False)
        pipe.session = attached["sessionId"]
        pipe.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        pipe.send("Page.enable")
        pipe.send("Page.navigate", {"url": url})
        results = []
        for step in steps:
            op = step["op"]
            if op == "eval":
                results.append(evaluate(pipe, step["expr"]))
            elif op == "wait":
                deadline = time.time() + step.get("ms", 10000) / 1000.0
                value = None
                while time.time() < deadline:
                    try:
                        value = evaluate(pipe, step["expr"])
                    except RuntimeError:
                        value = None
                    if value:
                        break
                    time.sleep(0.02)
                results.append(value)
            elif op == "move":
                mouse(pipe, "mouseMoved", step["x"], step["y"])
                results.append(True)
            elif op == "click":
                x, y = middle_of(pipe, step["selector"]) if "selector" in step else (step["x"], step["y"])
                mouse(pipe, "mouseMoved", x, y)
                mouse(pipe, "mousePressed", x, y)
                mouse(pipe, "mouseReleased", x, y)
                results.append(True)
            elif op == "key":
                key(pipe, step["key"])
                results.append(True)
            elif op == "type":
                pipe.send("Input.insertText", {"text": step["text"]})
                results.append(True)
            elif op == "shot":
                shot = pipe.send("Page.captureScreenshot", {
                    "format": "png",
                    "clip": {"x": 0, "y": 0, "width": step["w"], "height": step["h"], "scale": 1}})
                with open(step["file"], "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
                results.append(True)
            else:
                raise RuntimeError("unknown step " + op)
        return {"results": results}
    finally:
        pipe.close()


def main():
    chromium, url, width, height, steps = sys.argv[1:6]
    try:
        print(json.dumps(run(chromium, url, int(width), int(height), json.loads(steps))))
    except Exception as error:  # the test prints what went wrong
        print(json.dumps({"error": str(error)}))


if __name__ == "__main__":
    main()
