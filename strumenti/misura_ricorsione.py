#!/usr/bin/env python3
"""Fin dove arriva una ricorsione nella pagina, con una pausa nella chiamata
più profonda: per ogni profondità, la pagina con la vista e quella senza
(PUNTATORI_VISTA=OFF), ognuna compilata qui; con --prima CARTELLA anche
la pagina con la vista di un'altra copia del progetto (per esempio un
commit di prima), nella stessa esecuzione. Per ognuna: se arriva alla
pausa, e quanto ci mette dall'apertura alla pausa disegnata, in Chromium.

Uso: python3 strumenti/misura_ricorsione.py [--prima CARTELLA]
     [--profondita 500 4000 8000]
"""
import argparse
import os
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
from chromium import chromium  # noqa: E402  pylint: disable=wrong-import-position
from misura_frecce import pagine_a_confronto  # noqa: E402  pylint: disable=wrong-import-position
from misura_web import alla_pausa  # noqa: E402  pylint: disable=wrong-import-position

LEZIONE = """#include <iostream>
#include "console.h"
int conta(int n)
{
    if (n == 0) {
        std::cout << "in fondo" << std::endl;
        comando_console("pause");
        return 0;
    }
    int sotto = conta(n - 1);
    return (sotto * 3 + n) % 1000003;
}
int main()
{
    std::cout << conta(PROFONDITA) << std::endl;
    comando_console("pause");
    return 0;
}
"""

# Dopo chi disegna la memoria: al prossimo fotogramma.
MISURA = alla_pausa("""
      requestAnimationFrame(function () {
        if (window.__pausa === undefined) window.__pausa = performance.now();
      });""")


def una_volta(browser, html):
    """Millisecondi fino alla pausa disegnata; None se la lezione si ferma."""
    browser.nuova_scheda()
    browser.invia("Page.addScriptToEvaluateOnNewDocument", {"source": MISURA})
    browser.vai("file://" + html)
    limite = time.monotonic() + 60
    esito = None
    while time.monotonic() < limite:
        esito = browser.valuta("window.__pausa")
        if isinstance(esito, (int, float)):
            break
        if browser.valuta("document.body.innerText.includes('si è fermato')"):
            esito = None
            break
        time.sleep(0.05)
    browser.chiudi_scheda()
    return esito if isinstance(esito, (int, float)) else None


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--prima")
    a.add_argument("--profondita", type=int, nargs="+", default=[500, 4000, 8000])
    a = a.parse_args()
    progetti = {"con la vista": RADICE}
    if a.prima:
        progetti["prima, con la vista"] = os.path.abspath(a.prima)
    with tempfile.TemporaryDirectory() as cartella:
        pagine = pagine_a_confronto(cartella, LEZIONE, "PROFONDITA", a.profondita, progetti)
        with chromium() as browser:
            for (nome, n), html in pagine.items():
                ms = una_volta(browser, html)
                esito = "si ferma: troppe chiamate" if ms is None else f"pausa in {ms:.0f} ms"
                print(f"{n} chiamate, {nome}: {esito}")


if __name__ == "__main__":
    main()
