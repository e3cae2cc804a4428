#!/usr/bin/env python3
"""Quanto costa disegnare la memoria con tanti blocchi dello heap: una
lista di N nodi, dal tasto alla schermata dopo disegnata (il momento
"pausa" della pagina, dopo la vista), nella pagina di anteprima di questo
progetto, nella stessa senza la vista (PUNTATORI_VISTA=OFF) e, con --prima
CARTELLA, accanto a quella di un'altra copia del progetto (per esempio un
commit di prima), nella stessa esecuzione.

Uso: python3 strumenti/misura_frecce.py [--prima CARTELLA] [--blocchi 500 2000]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
from chromium import chromium  # noqa: E402  pylint: disable=wrong-import-position
from misura_web import alla_pausa, lettera  # noqa: E402  pylint: disable=wrong-import-position

LEZIONE = """#include <iostream>
#include "console.h"
struct nodo {
    int valore;
    nodo *prossimo;
};
int main()
{
    comando_console("cls");
    std::cout << "una lista lunga";
    comando_console("pause");
    nodo *testa = nullptr;
    for (int i = 0; i < BLOCCHI; i++)
        testa = new nodo{i, testa};
    std::cout << "la lista" << std::endl;
    comando_console("pause");
    return 0;
}
"""

# Dopo chi disegna la memoria (web/aula.js ascolta dopo): al prossimo
# fotogramma.
MISURA = alla_pausa("""
      const tasto = window.__tasto;
      requestAnimationFrame(function () {
        if (tasto !== undefined) window.__dopo = performance.now() - tasto;
        window.__pause = (window.__pause || 0) + 1;
      });""")


ANTEPRIMA = "-DPUNTATORI_ANTEPRIMA=ON"


def pagina(progetto, lezione, cartella, *opzioni):
    """La pagina di una lezione sola, compilata con quelle opzioni."""
    comuni = ["-S", progetto, "-B", cartella, "-DBUILD_TESTING=OFF",
              f"-DPUNTATORI_LEZIONE={lezione}",
              f"-DPUNTATORI_CARTELLA_LEZIONI={os.path.join(cartella, 'nessuna')}", *opzioni]
    for comando in (["emcmake", "cmake", *comuni], ["cmake", "--build", cartella, "-j2"]):
        subprocess.run(comando, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(cartella, "puntatori.html")


def pagine_a_confronto(cartella, modello, segnaposto, valori, progetti, *opzioni):
    """Per ogni valore, la lezione (modello, col valore al posto del
    segnaposto) compilata con la vista da ognuno dei progetti ({nome:
    cartella}) e, da questo, senza la vista: {(nome, valore): pagina}."""
    pagine = {}
    for n in valori:
        lezione = os.path.join(cartella, f"lezione{n}.cpp")
        with open(lezione, "w", encoding="utf-8") as file:
            file.write(modello.replace(segnaposto, str(n)))
        for indice, (nome, progetto) in enumerate(progetti.items()):
            pagine[(nome, n)] = pagina(progetto, lezione,
                                       os.path.join(cartella, f"{indice}-{n}"), *opzioni)
        pagine[("senza vista", n)] = pagina(RADICE, lezione, os.path.join(cartella, f"senza-{n}"),
                                            *opzioni, "-DPUNTATORI_VISTA=OFF")
    return pagine


def una_volta(browser, html):
    browser.nuova_scheda()
    browser.invia("Page.addScriptToEvaluateOnNewDocument", {"source": MISURA})
    browser.vai("file://" + html)
    limite = time.monotonic() + 60
    while browser.valuta("window.__pause") != 1 and time.monotonic() < limite:
        time.sleep(0.05)
    time.sleep(0.3)
    browser.premi_e_lascia(lettera("a"))
    limite = time.monotonic() + 180
    while browser.valuta("window.__pause") != 2 and time.monotonic() < limite:
        time.sleep(0.05)
    dopo = browser.valuta("window.__dopo")
    browser.chiudi_scheda()
    return dopo


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--prima")
    a.add_argument("--blocchi", type=int, nargs="+", default=[500, 2000])
    a.add_argument("--volte", type=int, default=3)
    argomenti = a.parse_args()
    progetti = {"adesso": RADICE}
    if argomenti.prima:
        progetti["prima"] = os.path.abspath(argomenti.prima)
    with tempfile.TemporaryDirectory() as cartella:
        pagine = pagine_a_confronto(cartella, LEZIONE, "BLOCCHI", argomenti.blocchi, progetti,
                                    ANTEPRIMA)
        with chromium() as browser:
            for (nome, n), html in pagine.items():
                tempi = [una_volta(browser, html) for _ in range(argomenti.volte)]
                tempi = [t for t in tempi if t is not None]
                testo = f"{statistics.median(tempi):.0f} ms" if tempi else "nessuna risposta"
                print(f"{n} blocchi, {nome}: dal tasto alla schermata disegnata {testo}")


if __name__ == "__main__":
    main()
