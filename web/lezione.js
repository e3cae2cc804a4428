// La pagina della lezione: il terminale (xterm.js), i tasti, la fine.
// Il programma (C++ compilato in WebAssembly) scrive sullo standard output,
// che arriva qui byte per byte, e chiede i tasti con Module.puntatori.tasto().
"use strict";

(function () {
  const terminale = new Terminal({
    cols: 80,
    rows: 25,
    fontSize: 20,
    fontFamily: "DejaVu Sans Mono, Consolas, Menlo, monospace",
    // Il programma va a capo con "\n", come su ogni console.
    convertEol: true,
    // Un lettore di schermo legge ogni schermata a uno studente cieco.
    screenReaderMode: true,
    scrollback: 0,
    theme: { background: "#101010", foreground: "#f0f0f0" },
  });
  const riquadro = document.getElementById("terminale");
  terminale.open(riquadro);
  terminale.focus();

  // I tasti arrivano qui anche prima che la lezione li chieda: ognuno vale
  // per una pausa. Un evento onData è un tasto (una freccia, F5, "è").
  const tasti = [];
  let sveglia = null;
  let finita = false;

  function aggiungi_tasto(dati) {
    if (finita) return;
    tasti.push(dati);
    if (sveglia) {
      const s = sveglia;
      sveglia = null;
      s();
    }
  }
  terminale.onData(aggiungi_tasto);

  // Durante la lezione i tasti che il browser userebbe per sé (F5 che
  // ricarica, Ctrl+S che salva, Pag giù che scorre...) vanno alla lezione.
  const tasti_del_browser = new Set([
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PageUp", "PageDown", "Home", "End", "ArrowUp", "ArrowDown", "ArrowLeft",
    "ArrowRight", "Tab", "Backspace", "Escape",
  ]);
  terminale.attachCustomKeyEventHandler(function (evento) {
    if (!finita && evento.type === "keydown" &&
        (tasti_del_browser.has(evento.key) ||
         ((evento.ctrlKey || evento.metaKey) && evento.key.length === 1))) {
      evento.preventDefault();
    }
    return true;
  });

  // Su uno schermo al tatto, senza tastiera: un tocco è un tasto.
  riquadro.addEventListener("touchend", function (evento) {
    evento.preventDefault();
    terminale.focus();
    aggiungi_tasto("\r");
  }, { passive: false });

  // Lo standard output, byte per byte: il messaggio della pausa segue il tab
  // che chiude la schermata, senza aspettare la fine della riga.
  function scrivi_byte(byte) {
    if (byte !== null) terminale.write(new Uint8Array([byte]));
  }

  window.Module = {
    preRun: [function () {
      FS.init(function () { return null; }, scrivi_byte, scrivi_byte);
    }],
    postRun: [function () {
      // main si ferma a ogni pausa (Asyncify) e riprende col tasto: è finita
      // quando torna davvero. L'ultima schermata resta; fuori dal terminale
      // si dice che la lezione è finita.
      const fine = function () {
        finita = true;
        document.getElementById("fine").hidden = false;
      };
      if (Asyncify.currData) Asyncify.whenDone().then(fine);
      else fine();
    }],
    puntatori: {
      pulisci: function () {
        terminale.write("\x1b[H\x1b[2J");
      },
      tasto: function () {
        // Quando il messaggio della prima pausa è sul terminale: serve a
        // misurare quanto tempo ci vuole ad arrivarci.
        if (window.puntatori_prima_pausa === undefined) {
          window.puntatori_prima_pausa = null;
          terminale.write("", function () {
            window.puntatori_prima_pausa = performance.now();
          });
        }
        return new Promise(function (risolvi) {
          if (tasti.length > 0) {
            tasti.shift();
            risolvi();
          } else {
            sveglia = function () {
              tasti.shift();
              risolvi();
            };
          }
        });
      },
    },
  };

  document.getElementById("ricomincia").addEventListener("click", function () {
    location.reload();
  });
})();
