// Programs of the web build run under Node see Node's environment through getenv, as a native
// program sees its own (emscripten otherwise gives them a made-up one).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof ENV === "undefined") return;  // a program that reads no environment
  for (var name in process.env) ENV[name] = process.env[name];
});
