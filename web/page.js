// The page around the game: the Module emscripten's output reads, the fullscreen button and the
// gestures a browser would otherwise take for itself (scroll, zoom, the context menu).
"use strict";
(function () {
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var button = document.getElementById("fullscreen");

  // Without a real GPU (WebGL drawn in software, as by SwiftShader or llvmpipe, or no WebGL at
  // all) SDL's software renderer shown straight into the canvas is several times faster than
  // its WebGL renderer. ?renderer=software or ?renderer=accelerated decides instead.
  function gpuIsSoftware() {
    try {
      var gl = document.createElement("canvas").getContext("webgl");
      if (!gl) return true;
      var info = gl.getExtension("WEBGL_debug_renderer_info");
      var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
      var lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(String(name));
    } catch (e) {
      return true;
    }
  }
  var asked = new URLSearchParams(location.search).get("renderer");
  var software = asked ? asked === "software" : gpuIsSoftware();

  window.Module = {
    preRun: [function () {
      if (software && typeof ENV !== "undefined") {
        ENV.SDL_RENDER_DRIVER = "software";
        ENV.SDL_FRAMEBUFFER_ACCELERATION = "0";
        // SDL's picture shown straight has the canvas's CSS size: the browser scales it up.
        ENV.SDL_VIDEO_HIGHDPI_DISABLED = "1";
      }
    }],
    canvas: canvas,
    // The game's own flags, for trying things out: index.html?arg=--bot&arg=--seed=7
    arguments: new URLSearchParams(location.search).getAll("arg"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      window.gelmoRuntimeMs = performance.now();  // the program is loaded; main() runs next
    },
    onFirstFrame: function () {
      loading.remove();
      window.gelmoFirstFrameMs = performance.now();
    },
    // Another tab of the game owns the save: this one plays on, and says what it keeps.
    onSaveInUse: function () {
      var notice = document.getElementById("notice");
      notice.textContent = "Gelmo is already running in another tab: progress made here can't be saved";
      notice.hidden = false;
      setTimeout(function () { notice.classList.add("gone"); }, 6000);
    },
    onAbort: function (what) {
      loading.textContent = "The game stopped: " + what;
    }
  };

  // No context menu, no pinch or double-tap zoom, no scrolling under a finger.
  var stop = function (e) { e.preventDefault(); };
  document.addEventListener("contextmenu", stop);
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("touchmove", stop, { passive: false });

  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (request) {
    button.classList.add("available");
    var update = function () {
      var full = document.fullscreenElement || document.webkitFullscreenElement;
      button.classList.toggle("hidden", !!full);
    };
    document.addEventListener("fullscreenchange", update);
    document.addEventListener("webkitfullscreenchange", update);
    button.addEventListener("click", function () {
      var result = request.call(root, { navigationUI: "hide" });
      if (result && result.catch) result.catch(function () {});
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function () {});
      canvas.focus();
    });
  }
  canvas.addEventListener("pointerdown", function () { canvas.focus(); });
})();
