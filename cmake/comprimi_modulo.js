// Il WebAssembly della lezione, che Emscripten mette in base64 dentro il
// programma, compresso: la pagina è un terzo più piccola. Il Worker della
// pagina lo decomprime (web/lavoratore.js) e lo dà al programma
// (wasmBinary). Un programma senza WebAssembly dentro resta com'è.
//   node comprimi_modulo.js PROGRAMMA.js COMPRESSO.js
"use strict";
const fs = require("fs");
const zlib = require("zlib");

const [da, a] = process.argv.slice(2);
const testo = fs.readFileSync(da, "utf8");
const prefisso = 'wasmBinaryFile="data:application/octet-stream;base64,';
const inizio = testo.indexOf(prefisso);
if (inizio < 0) {
  fs.writeFileSync(a, testo);
} else {
  const dati = inizio + prefisso.length;
  const fine = testo.indexOf('"', dati);
  const wasm = Buffer.from(testo.slice(dati, fine), "base64");
  const compresso = zlib.gzipSync(wasm, { level: 9 }).toString("base64");
  fs.writeFileSync(a, 'var puntatori_wasm_compresso="' + compresso + '";\n' +
                   testo.slice(0, dati) + testo.slice(fine));
}
