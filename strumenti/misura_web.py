#!/usr/bin/env python3
"""Quanto costa la pagina della lezione, misurato in Chromium senza finestra.

- Dimensione di puntatori.html.
- Tempo fino al primo messaggio di pausa, dalla navigazione, misurato da
  fuori: uno script messo dal browser prima di quelli della pagina si
  iscrive al momento "pausa" della lezione (window.lezione.ascolta) e ne
  annota performance.now(); la pagina non ha nulla per la misura. La pagina
  vera contro una pagina "pavimento" identica (stesso xterm.js, stesso
  codice della pagina) che scrive la prima schermata e il messaggio da
  JavaScript, senza WebAssembly. Le due pagine si aprono a turno, ognuna in
  una scheda nuova; si riportano le mediane, e la dimensione di tutte e
  due.

- Dal tasto alla schermata dopo (il messaggio della pausa sul terminale),
  dal keydown: la pagina vera contro una pagina con solo xterm.js che a ogni
  tasto scrive una schermata della stessa misura; sei tasti per apertura, a
  0,3 s l'uno dall'altro, mediana di tutti.

Con --fotografia salva anche l'immagine della pagina vera alla prima pausa.

Uso: python3 strumenti/misura_web.py [--cartella build-web] [--volte 10]
     [--fotografia doc/lezione-nel-browser.png]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
from chromium import chromium  # noqa: E402  pylint: disable=wrong-import-position
import trascrizione  # noqa: E402  pylint: disable=wrong-import-position


def pagina_pavimento(destinazione):
    """La stessa pagina, composta come la vera, con la prima schermata
    scritta da JavaScript al posto del programma."""
    xterm = os.path.join(RADICE, "web", "node_modules", "@xterm", "xterm")
    with open(os.path.join(RADICE, "tests", "lezione.txt"), encoding="ascii") as file:
        prima = trascrizione.schermate(file.read())[0] + trascrizione.MESSAGGIO
    # Fa quel che fa il programma, con lo stesso patto e nello stesso
    # Worker: la fabbrica crea_lezione chiama i preRun, web/lavoratore.js
    # prende lo standard output da FS.init e lo riceve byte per byte; poi
    # "cls", la schermata, "pause". Nessuna variabile da disegnare.
    programma = destinazione + ".js"
    with open(programma, "w", encoding="utf-8") as file:
        file.write("function crea_lezione(m) {\n"
                   "  var FS = { init: function (i, o) { FS.scrivi = o; } };\n"
                   "  m.FS = FS;\n"
                   "  m.preRun.forEach(function (f) { f(m); });\n"
                   "  m.puntatori.pulisci();\n"
                   f"  for (const b of new TextEncoder().encode({json.dumps(prima)})) "
                   "FS.scrivi(b);\n"
                   "  m.puntatori.tasto();\n"
                   "  return Promise.resolve(m);\n"
                   "}\n")
    titolo = destinazione + ".titolo"
    with open(titolo, "w", encoding="utf-8") as file:
        file.write("Prove sull'utilizzo delle variabili puntatore")
    locali = destinazione + ".json"
    with open(locali, "w", encoding="utf-8") as file:
        json.dump({"funzioni": [], "siti": [], "globali": [], "dereferenziazioni": []}, file)
    subprocess.run(["cmake",
                    "-DMODELLO=" + os.path.join(RADICE, "web", "puntatori.html.in"),
                    "-DXTERM_CSS_FILE=" + os.path.join(xterm, "css", "xterm.css"),
                    "-DXTERM_JS_FILE=" + os.path.join(xterm, "lib", "xterm.js"),
                    "-DMODELLO_JS_FILE=" + os.path.join(RADICE, "web", "modello.js"),
                    "-DAULA_JS_FILE=" + os.path.join(RADICE, "web", "aula.js"),
                    "-DLEZIONE_JS_FILE=" + os.path.join(RADICE, "web", "lezione.js"),
                    "-DLAVORATORE_JS_FILE=" + os.path.join(RADICE, "web", "lavoratore.js"),
                    "-DSORGENTE_LEZIONE_FILE=" + os.path.join(RADICE, "src", "main.cpp"),
                    "-DPROGRAMMA_JS_FILE=" + programma,
                    "-DLOCALI_LEZIONE_FILE=" + locali,
                    "-DTITOLO_FILE=" + titolo,
                    "-DPAGINA=" + destinazione,
                    "-P", os.path.join(RADICE, "cmake", "componi_pagina.cmake")], check=True)


def alla_pausa(corpo, prima=""):
    """Uno script da mettere prima di quelli della pagina: quando la
    lezione nasce, ci si iscrive alle sue pause (corpo, in JavaScript);
    prima, quel che va fatto subito. window.__tasto: l'ultimo keydown."""
    return prima + """
window.addEventListener("keydown", function () { window.__tasto = performance.now(); }, true);
Object.defineProperty(window, "lezione", {
  configurable: true,
  get: function () { return this.__lezione; },
  set: function (lezione) {
    this.__lezione = lezione;
    lezione.ascolta("pausa", function () {
""" + corpo + """
    });
  },
});
"""


# La prima pausa della lezione.
MISURA = alla_pausa("""
      if (window.__prima_pausa === undefined) window.__prima_pausa = performance.now();""")


# Il tempo dal keydown al messaggio della pausa dopo, per ogni tasto.
MISURA_TASTO = alla_pausa("""
      if (window.__tasto !== undefined) window.__latenze.push(performance.now() - window.__tasto);
      window.__pronta = true;""", "window.__latenze = [];")


def pagina_solo_xterm(destinazione):
    """xterm.js da solo: a ogni tasto una schermata come quelle della
    lezione, e il tempo fino a quando è sul terminale."""
    xterm = os.path.join(RADICE, "web", "node_modules", "@xterm", "xterm")
    with open(os.path.join(xterm, "css", "xterm.css"), encoding="utf-8") as file:
        css = file.read()
    with open(os.path.join(xterm, "lib", "xterm.js"), encoding="utf-8") as file:
        js = file.read()
    schermata = "\\x1b[H\\x1b[2J" + "riga della schermata\\r\\n" * 20 + trascrizione.MESSAGGIO
    with open(destinazione, "w", encoding="utf-8") as file:
        file.write(f"<!DOCTYPE html><html><head><meta charset='utf-8'><style>{css}</style>"
                   f"</head><body><div id='t'></div><script>{js}</script><script>"
                   "const t = new Terminal({cols: 80, rows: 25});"
                   "t.open(document.getElementById('t')); t.focus();"
                   f"t.write('{schermata}', function () {{ window.__pronta = true;"
                   " window.__prima_pausa = performance.now(); });"
                   "t.onKey(function () { const da = window.__tasto;"
                   f" t.write('{schermata}', function () {{"
                   " window.__latenze.push(performance.now() - da); }); });"
                   "</script></body></html>")


def lettera(carattere):
    """Il tasto di una lettera minuscola, come lo manda il browser."""
    return {"key": carattere, "code": "Key" + carattere.upper(), "text": carattere,
            "windowsVirtualKeyCode": ord(carattere.upper())}


def apri_con(browser, pagina, sonda):
    """La pagina in una scheda nuova, con la sonda prima dei suoi script."""
    browser.nuova_scheda()
    browser.invia("Page.addScriptToEvaluateOnNewDocument", {"source": sonda})
    browser.vai("file://" + pagina)


def apri_fino_alla_pausa(browser, pagina, sonda):
    """Lo stesso, e poi (al più 30 s) finché la sonda dice window.__pronta."""
    apri_con(browser, pagina, sonda)
    limite = time.monotonic() + 30
    while not browser.valuta("window.__pronta") and time.monotonic() < limite:
        time.sleep(0.05)


def latenze_tasto(browser, pagina, tasti=6):
    apri_fino_alla_pausa(browser, pagina, MISURA_TASTO)
    for i in range(tasti):
        time.sleep(0.3)
        # Un dito lascia il tasto dopo un decimo di secondo, non subito:
        # il rilascio non si mette in fila davanti alla schermata.
        browser.premi_e_lascia(lettera("abcdefgh"[i]), tenuto=0.1)
    time.sleep(0.5)
    latenze = browser.valuta("window.__latenze")
    browser.chiudi_scheda()
    return latenze


def apri_misurando(browser, pagina):
    apri_con(browser, pagina, MISURA)


def tempo_primo_messaggio(browser, pagina):
    apri_misurando(browser, pagina)
    limite = time.monotonic() + 30
    while time.monotonic() < limite:
        valore = browser.valuta("window.__prima_pausa")
        if isinstance(valore, (int, float)):
            browser.chiudi_scheda()
            return valore
        time.sleep(0.02)
    raise RuntimeError("il primo messaggio non arriva")


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--cartella", default=os.path.join(RADICE, "build-web"))
    argomenti.add_argument("--volte", type=int, default=10)
    argomenti.add_argument("--fotografia")
    argomenti.add_argument("--senza-vista",
                           help="la cartella di una build con -DPUNTATORI_VISTA=OFF: anche "
                           "la pagina senza annotazioni, la base del costo della vista")
    a = argomenti.parse_args()

    vera_originale = os.path.join(a.cartella, "puntatori.html")
    print(f"dimensione di puntatori.html: {os.path.getsize(vera_originale)} byte")
    with tempfile.TemporaryDirectory() as cartella:
        vera = shutil.copy(vera_originale, cartella)
        pavimento = os.path.join(cartella, "pavimento.html")
        pagina_pavimento(pavimento)
        pagine = {"puntatori.html": vera, "pavimento": pavimento}
        if a.senza_vista:
            pagine["senza vista"] = shutil.copy(
                os.path.join(a.senza_vista, "puntatori.html"),
                os.path.join(cartella, "senza-vista.html"))
        for nome, pagina in pagine.items():
            dimensione = os.path.getsize(pagina)
            print(f"dimensione, {nome}: {dimensione} byte; "
                  f"rapporto col pavimento {dimensione / os.path.getsize(pavimento):.2f}x")
        solo_xterm = os.path.join(cartella, "solo-xterm.html")
        pagina_solo_xterm(solo_xterm)
        pagine["solo xterm.js"] = solo_xterm
        tempi = {nome: [] for nome in pagine}
        with chromium() as browser:
            # Una prima apertura per parte, che non si conta: scalda il browser.
            for pagina in pagine.values():
                tempo_primo_messaggio(browser, pagina)
            for _ in range(a.volte):
                for nome, pagina in pagine.items():
                    tempi[nome].append(tempo_primo_messaggio(browser, pagina))
            latenze = {"puntatori.html": [], "solo xterm.js": []}
            for _ in range(3):
                latenze["puntatori.html"] += latenze_tasto(browser, vera)
                latenze["solo xterm.js"] += latenze_tasto(browser, solo_xterm)
            if a.fotografia:
                apri_misurando(browser, vera)
                while not isinstance(browser.valuta("window.__prima_pausa"), (int, float)):
                    time.sleep(0.05)
                time.sleep(0.5)
                browser.fotografia(a.fotografia)
    for nome, misure in tempi.items():
        print(f"primo messaggio, {nome}: mediana {statistics.median(misure):.0f} ms "
              f"(minimo {min(misure):.0f}, massimo {max(misure):.0f})")
    for base in ("pavimento", "solo xterm.js"):
        rapporti = [v / p for v, p in zip(tempi["puntatori.html"], tempi[base])]
        print(f"rapporto mediano con {base}: {statistics.median(rapporti):.2f}x")
    for nome, misure in latenze.items():
        print(f"dal tasto alla schermata, {nome}: mediana {statistics.median(misure):.1f} ms "
              f"(su {len(misure)} tasti)")
    pagina, solo = (statistics.median(latenze[n]) for n in ("puntatori.html", "solo xterm.js"))
    print(f"rapporto: {pagina / solo:.1f}x")


if __name__ == "__main__":
    main()
