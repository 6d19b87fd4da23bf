// The headless game under node (the scenario scripts): files are the machine's own, written
// straight through, and there is no network (a test never reaches outside the machine).
var VelmoraStore = { save: function () {}, pending: function () { return false; } };
var VelmoraWeb = {
  fetch: function (id, url) {
    var error = "no network in the headless build";
    var size = lengthBytesUTF8(error) + 1;
    var p = _malloc(size);
    stringToUTF8(error, p, size);
    _velmora_web_answer(id, 0, 0, 0, p);
    _free(p);
  }
};
var VelmoraHostBridge = { call: function () { return undefined; } };
// The page's language comes from the browser; under node, from the locale the way the desktop
// reads it (LANG "tr_TR.UTF-8" is "tr-TR"; C and POSIX name no language).
if (typeof navigator === "undefined") {
  var velmoraLocale = (process.env.LC_ALL || process.env.LC_MESSAGES || process.env.LANG || "").split(".")[0];
  var velmoraLanguages = velmoraLocale && velmoraLocale !== "C" && velmoraLocale !== "POSIX" ? [velmoraLocale.replace("_", "-")] : [];
  globalThis.navigator = { language: velmoraLanguages[0] || "", languages: velmoraLanguages, onLine: true, userAgent: "node" };
}
// The game's own settings from the environment (the test harness's host config) reach getenv
// as they do on the desktop.
Module.preRun = (Module.preRun || []).concat(function () {
  Object.keys(process.env).forEach(function (name) {
    if (name.indexOf("VELMORA_") === 0) ENV[name] = process.env[name];
  });
});
