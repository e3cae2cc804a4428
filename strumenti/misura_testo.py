#!/usr/bin/env python3
"""Quanto ci mette una schermata di diecimila righe (tests/lezioni/diecimila.cpp)
ad arrivare al messaggio della pausa, dal tasto: nel terminale e nella
pagina, nella stessa esecuzione, e quanto costa a xterm.js da solo scrivere
lo stesso testo in una volta e un byte alla volta.

- Terminale: la lezione compilata con g++ in uno pseudo-terminale, dal
  tasto scritto al messaggio letto.
- Pagina: la lezione compilata con Emscripten, in Chromium senza finestra;
  i tempi li prende la pagina stessa (performance.now) con uno script messo
  dal browser: dal keydown al momento "pausa" della lezione.
- xterm.js da solo: un terminale nuovo, nella stessa pagina, con lo stesso
  testo, fino alla callback di write.

Uso: python3 strumenti/misura_testo.py [--volte 5]
"""
import argparse
import os
import pty
import select
import statistics
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
# pylint: disable=wrong-import-position
from chromium import chromium  # noqa: E402
from web_chromium import premi  # noqa: E402
from web_lezioni import compila_lezioni  # noqa: E402

MESSAGGIO = b"Premere un tasto per continuare . . . "
LEZIONE = os.path.join(RADICE, "tests", "lezioni", "diecimila.cpp")


def dici_mediana(nome, misure, unita="ms", cifre=1):
    """Una riga di una misura: la mediana, il minimo e il massimo."""
    print(f"{nome}: mediana {statistics.median(misure):.{cifre}f} {unita} "
          f"(minimo {min(misure):.{cifre}f}, massimo {max(misure):.{cifre}f})")


def nel_terminale(cartella, volte, lezione=LEZIONE, ottimizzazione="-O2"):
    """Dal tasto della prima pausa al messaggio della seconda, in uno
    pseudo-terminale, in millisecondi."""
    programma = os.path.join(cartella, os.path.basename(lezione) + ottimizzazione)
    subprocess.run(["g++", "-std=c++17", ottimizzazione, "-I", os.path.join(RADICE, "src"),
                    lezione,
                    *(os.path.join(RADICE, "src", f) for f in
                      ("console_comune.cpp", "console_posix.cpp", "tasto.cpp")),
                    "-o", programma], check=True)
    tempi = []
    for _ in range(volte):
        pid, fd = pty.fork()
        if pid == 0:
            os.environ["TERM"] = "xterm"
            os.execv(programma, [programma])
        letto = b""

        def leggi_fino(quanti):
            nonlocal letto
            while letto.count(MESSAGGIO) < quanti:
                pronti, _, _ = select.select([fd], [], [], 30)
                if not pronti:
                    raise RuntimeError("il messaggio non arriva")
                letto += os.read(fd, 1 << 16)
        leggi_fino(1)
        time.sleep(0.3)
        inizio = time.monotonic()
        os.write(fd, b"x")
        leggi_fino(2)
        tempi.append((time.monotonic() - inizio) * 1000)
        os.write(fd, b"\r")
        os.waitpid(pid, 0)
        os.close(fd)
    return tempi


# Prima degli script della pagina: i momenti dal keydown alla pausa.
MISURA = """
window.__pause = [];
document.addEventListener("keydown", function () { window.__tasto = performance.now(); }, true);
Object.defineProperty(window, "lezione", {
  configurable: true,
  get: function () { return this.__lezione; },
  set: function (lezione) {
    this.__lezione = lezione;
    lezione.ascolta("pausa", function () { window.__pause.push(performance.now()); });
  },
});
"""

# xterm.js da solo, con lo stesso testo: in una volta e un byte alla volta.
SOLO_XTERM = """(async () => {
  const righe = [];
  for (let i = 1; i <= 10000; i++) righe.push("\\triga " + i + " di 10000\\n");
  const byte = new TextEncoder().encode(righe.join("") + "\\n\\t");
  const riquadro = document.createElement("div");
  document.body.appendChild(riquadro);
  const tempi = {};
  for (const modo of ["pezzo", "byte"]) {
    const t = new Terminal({ cols: 80, rows: 25, convertEol: true, scrollback: 1000,
                             screenReaderMode: true });
    t.open(riquadro);
    const inizio = performance.now();
    await new Promise(function (fatto) {
      if (modo === "pezzo") { t.write(byte, fatto); return; }
      for (let i = 0; i < byte.length - 1; i++) t.write(byte.subarray(i, i + 1));
      t.write(byte.subarray(byte.length - 1), fatto);
    });
    tempi[modo] = performance.now() - inizio;
    t.dispose();
  }
  riquadro.remove();
  return tempi;
})()"""


def dal_tasto_alla_pausa(browser, pagina):
    """Apre la pagina; alla prima pausa un tasto; i millisecondi dal keydown
    alla pausa dopo, presi dalla pagina stessa."""
    browser.invia("Page.addScriptToEvaluateOnNewDocument", {"source": MISURA})
    browser.vai("file://" + pagina)
    limite = time.monotonic() + 30
    while browser.valuta("window.__pause.length") != 1:
        if time.monotonic() > limite:
            raise RuntimeError("la prima pausa non arriva")
        time.sleep(0.02)
    time.sleep(0.3)
    premi(browser, "x")
    while browser.valuta("window.__pause.length") != 2:
        if time.monotonic() > limite + 60:
            raise RuntimeError("la seconda pausa non arriva")
        time.sleep(0.02)
    return browser.valuta("window.__pause[1] - window.__tasto")


def nella_pagina(cartella, volte):
    compila_lezioni(RADICE, cartella, ["diecimila"])
    pagina = os.path.join(cartella, "diecimila.html")
    tempi, xterm = [], {"pezzo": [], "byte": []}
    with chromium() as browser:
        for _ in range(volte + 1):
            browser.nuova_scheda()
            tempi.append(dal_tasto_alla_pausa(browser, pagina))
            solo = browser.invia("Runtime.evaluate", {"expression": SOLO_XTERM,
                                                      "awaitPromise": True,
                                                      "returnByValue": True})
            for modo, valore in solo["result"]["value"].items():
                xterm[modo].append(valore)
            browser.chiudi_scheda()
    # La prima apertura scalda il browser: non si conta.
    return tempi[1:], {modo: v[1:] for modo, v in xterm.items()}


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--volte", type=int, default=5)
    a = argomenti.parse_args()
    with tempfile.TemporaryDirectory() as cartella:
        terminale = nel_terminale(cartella, a.volte)
        pagina, xterm = nella_pagina(cartella, a.volte)

    dici_mediana("terminale, dal tasto al messaggio", terminale, cifre=0)
    dici_mediana("pagina, dal tasto al messaggio", pagina, cifre=0)
    dici_mediana("xterm.js da solo, il testo in una volta", xterm["pezzo"], cifre=0)
    dici_mediana("xterm.js da solo, un byte alla volta", xterm["byte"], cifre=0)
    limite = 3 * statistics.median(terminale) + statistics.median(xterm["pezzo"])
    print(f"tre volte il terminale più xterm.js: {limite:.0f} ms")


if __name__ == "__main__":
    main()
