//# allFunctionsCalledOnLoad
// The line above tells V8 that this script's functions run as the page starts: it compiles
// them all with the script, on the thread that streams the script in. Otherwise emscripten's
// runtime, whose set-up calls some eighty of its functions, would have each one parsed and
// compiled on the page's main thread at its first call, while the game is starting.
