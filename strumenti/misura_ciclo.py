#!/usr/bin/env python3
"""Quanto costa la vista a una lezione che calcola: un ciclo di un milione
di giri tra due schermate (tests/lezioni/milione.cpp), dal tasto alla
schermata dopo, nella stessa esecuzione:

- nel terminale, g++ -O2 e -O0, in uno pseudo-terminale;
- nella pagina vera (la lezione annotata per la vista);
- nella pagina senza annotazioni (-DPUNTATORI_VISTA=OFF), con le stesse
  opzioni di Emscripten: la base per il costo della vista.

Uso: python3 strumenti/misura_ciclo.py [--volte 5]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
sys.path.insert(0, os.path.join(RADICE, "strumenti"))
# pylint: disable=wrong-import-position
from chromium import chromium  # noqa: E402
from misura_testo import dal_tasto_alla_pausa, dici_mediana, nel_terminale  # noqa: E402
from web_lezioni import compila_lezioni  # noqa: E402

LEZIONE = os.path.join(RADICE, "tests", "lezioni", "milione.cpp")


def pagina_senza_vista(cartella):
    costruzione = os.path.join(cartella, "senza-vista")
    subprocess.run(["emcmake", "cmake", "-S", RADICE, "-B", costruzione, "-DBUILD_TESTING=OFF",
                    "-DPUNTATORI_VISTA=OFF", "-DPUNTATORI_LEZIONE=" + LEZIONE,
                    "-DPUNTATORI_CARTELLA_LEZIONI=" + os.path.join(costruzione, "nessuna")],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", costruzione], check=True, stdout=subprocess.DEVNULL)
    return shutil.copy(os.path.join(costruzione, "puntatori.html"),
                       os.path.join(cartella, "milione-senza-vista.html"))


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--volte", type=int, default=5)
    a = argomenti.parse_args()
    with tempfile.TemporaryDirectory() as cartella:
        tempi = {
            "terminale -O2": nel_terminale(cartella, a.volte, LEZIONE, "-O2"),
            "terminale -O0": nel_terminale(cartella, a.volte, LEZIONE, "-O0"),
        }
        compila_lezioni(RADICE, cartella, ["milione"])
        pagine = {"pagina": os.path.join(cartella, "milione.html"),
                  "pagina senza vista": pagina_senza_vista(cartella)}
        for nome in pagine:
            tempi[nome] = []
        with chromium() as browser:
            # A turno; la prima apertura di ciascuna scalda il browser.
            for volta in range(a.volte + 1):
                for nome, pagina in pagine.items():
                    browser.nuova_scheda()
                    tempo = dal_tasto_alla_pausa(browser, pagina)
                    browser.chiudi_scheda()
                    if volta > 0:
                        tempi[nome].append(tempo)
    for nome, misure in tempi.items():
        dici_mediana(nome, misure)
    rapporto = statistics.median(tempi["pagina"]) / statistics.median(tempi["pagina senza vista"])
    print(f"la vista costa {rapporto:.1f} volte la pagina senza vista")


if __name__ == "__main__":
    main()
