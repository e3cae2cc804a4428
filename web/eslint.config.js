// Le regole consigliate di ESLint per il JavaScript della pagina, che gira
// nel browser accanto a xterm.js e al programma di Emscripten.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  js.configs.recommended,
  {
    files: ["*.js"],
    ignores: ["eslint.config.js"],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: "script",
      globals: {
        ...globals.browser,
        // Da xterm.js e dal programma compilato con Emscripten, nella stessa pagina.
        Terminal: "readonly",
        crea_lezione: "readonly",
        // Il suo WebAssembly compresso (cmake/comprimi_modulo.js).
        puntatori_wasm_compresso: "readonly",
      },
    },
  },
  {
    // Il modello della vista si prova anche con Node, senza pagina.
    files: ["modello.js"],
    languageOptions: { globals: { module: "readonly" } },
  },
  {
    files: ["eslint.config.js"],
    languageOptions: { sourceType: "commonjs", globals: globals.node },
  },
];
