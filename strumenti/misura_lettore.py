#!/usr/bin/env python3
"""Quanto ci mette il lettore della lezione (lettore/strumenta_lezione.py)
accanto a quello di una versione di prima (una revisione di git), nella
stessa esecuzione, a turno: le stesse lezioni, le intestazioni già
precompilate (come dopo una modifica alla lezione).

Uso: python3 strumenti/misura_lettore.py [--prima REVISIONE] [--volte 5] [LEZIONE ...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "strumenti"))
# pylint: disable=wrong-import-position
from misura_testo import dici_mediana  # noqa: E402
LEZIONI = [os.path.join(RADICE, "src", "main.cpp")] + [
    os.path.join(RADICE, "tests", "lezioni", n + ".cpp") for n in ("lista", "heap", "costrutti")]


def lettore_di(revisione, cartella):
    """Il lettore com'era: dove stava allora, nella cartella data."""
    for percorso in ("lettore/strumenta_lezione.py", "cmake/strumenta_lezione.py"):
        testo = subprocess.run(["git", "-C", RADICE, "show", f"{revisione}:{percorso}"],
                               capture_output=True, check=False)
        if testo.returncode == 0:
            file = os.path.join(cartella, "strumenta_lezione.py")
            with open(file, "wb") as f:
                f.write(testo.stdout)
            return file
    sys.exit(f"{revisione}: nessun lettore della lezione")


def main():
    parser = argparse.ArgumentParser()
    # Di solito: quello dell'ultima revisione, accanto a quello cambiato.
    parser.add_argument("--prima", default="HEAD")
    parser.add_argument("--volte", type=int, default=5)
    parser.add_argument("lezioni", nargs="*", default=LEZIONI)
    a = parser.parse_args()
    with tempfile.TemporaryDirectory() as cartella:
        lettori = {"prima": lettore_di(a.prima, cartella),
                   "adesso": os.path.join(RADICE, "lettore", "strumenta_lezione.py")}
        tempi = {nome: [] for nome in lettori}
        # Il primo giro precompila le intestazioni: non conta.
        for giro in range(a.volte + 1):
            for nome, lettore in lettori.items():
                inizio = time.monotonic()
                for lezione in a.lezioni:
                    dove = os.path.join(cartella, nome, os.path.basename(lezione))
                    os.makedirs(dove, exist_ok=True)
                    subprocess.run([sys.executable, lettore, "em++", lezione,
                                    os.path.join(RADICE, "src"), os.path.join(dove, "copia.cpp"),
                                    os.path.join(dove, "main.json")], capture_output=True,
                                   check=False)
                if giro:
                    tempi[nome].append(time.monotonic() - inizio)
    for nome, t in tempi.items():
        dici_mediana(nome, t, unita="s", cifre=2)
    rapporto = statistics.median(tempi["adesso"]) / statistics.median(tempi["prima"])
    print(f"adesso / prima: {rapporto:.2f}")


if __name__ == "__main__":
    main()
