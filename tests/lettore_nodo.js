// Una lezione compilata per la pagina, fatta girare in Node come nel Worker
// della pagina (web/lavoratore.js, lo stesso file): a ogni pausa il modello
// della vista (web/modello.js) legge la fotografia, e qui si scrive quel
// che la vista mostrerebbe. Nessun browser: la prova del lettore.
//   node lettore_nodo.js PROGRAMMA.js main.json lavoratore.js modello.js [RIGHE...]
// Scrive, in JSON: per ogni pausa gli oggetti ({nome: contenuto}) e i
// percorsi; poi come è finita.
"use strict";

const fs = require("node:fs");
const vm = require("node:vm");

const [programma, dati, lavoratore, file_modello, ...righe] = process.argv.slice(2);
const lezione = JSON.parse(fs.readFileSync(dati, "utf8"));
const { modello } = require(require("node:path").resolve(file_modello));

const pause = [];
let testo = "";
// Nessun indirizzo "visto": la vista lo dice a parole, uguali a ogni giro.
const nessuno = { has: function () { return false; } };
function fotografa(foto) {
  const m = modello(lezione, foto, nessuno);
  const oggetti = {};
  m.oggetti.forEach(function (o) { if (o.voce) oggetti[o.nome] = o.voce[3]; });
  return { oggetti: oggetti, cammini: m.cammini, eseguite: Array.from(m.eseguite).sort((a, b) => a - b) };
}

const contesto = {
  console: console,
  performance: performance,
  TextEncoder: TextEncoder,
  TextDecoder: TextDecoder,
  atob: atob,
  btoa: btoa,
  WebAssembly: WebAssembly,
  setTimeout: setTimeout,
  clearTimeout: clearTimeout,
  Promise: Promise,
  location: { href: "file:///lezione.js" },
  importScripts: function () {},
};
contesto.self = contesto;
let finito = false;
function fine(come) {
  if (finito) return;
  finito = true;
  process.stdout.write(JSON.stringify({ pause: pause, fine: come, testo: testo }) + "\n");
  process.exit(0);
}
function ricevi(m) {
  if (m.tipo === "testo") testo += Buffer.from(m.byte).toString("utf8");
  else if (m.tipo === "pausa") {
    pause.push(fotografa(m.fotografia || {}));
    setTimeout(function () { contesto.onmessage({ data: { tipo: "tasto" } }); }, 0);
  } else if (m.tipo === "leggi") {
    const riga = righe.length ? righe.shift() : "";
    setTimeout(function () { contesto.onmessage({ data: { tipo: "riga", testo: riga + "\n" } }); }, 0);
  } else if (m.tipo === "fine") {
    fine({ tipo: "fine", stato: m.stato });
  } else if (m.tipo === "fermata") {
    if (m.fotografia) pause.push(fotografa(m.fotografia));
    fine({ tipo: "fermata", motivo: m.motivo, riga: m.riga });
  } else if (m.tipo === "non_parte") {
    fine({ tipo: "non_parte" });
  }
}
contesto.postMessage = function (lotto) {
  for (const m of lotto.messaggi) ricevi(m);
};
// Quel che nel Worker arriva come "error" o "unhandledrejection".
const ascoltatori = {};
contesto.addEventListener = function (tipo, fai) { ascoltatori[tipo] = fai; };
process.on("uncaughtException", function (errore) {
  if (!ascoltatori.error) throw errore;
  ascoltatori.error({ error: errore, message: String(errore), preventDefault: function () {} });
});
process.on("unhandledRejection", function (perche) {
  if (!ascoltatori.unhandledrejection) throw perche;
  ascoltatori.unhandledrejection({ reason: perche, preventDefault: function () {} });
});
vm.createContext(contesto);
vm.runInContext(fs.readFileSync(lavoratore, "utf8"), contesto, { filename: lavoratore });
vm.runInContext(fs.readFileSync(programma, "utf8"), contesto, { filename: programma });
contesto.onmessage({ data: { tipo: "avvia" } });
setTimeout(function () { fine({ tipo: "scaduta" }); }, 20000).unref();
