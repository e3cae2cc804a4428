#!/usr/bin/env python3
"""Cambia una lezione come la cambierebbe un insegnante: un altro titolo
(la data del corso), un indirizzo sulla prima schermata e una schermata in
più, prima della fine, più alta del terminale. Per la CI: le prove devono seguire la lezione.

Uso: cambia_lezione.py main.cpp
"""
import re
import sys


def main():
    percorso = sys.argv[1]
    with open(percorso, encoding="utf-8") as file:
        lezione = file.read()
    # Il titolo: la data del corso, o una riga in più se non c'è una data.
    cambiata, quante = re.subn(r"\d{1,2}-\d{1,2}-'\d\d", "14-12-'26", lezione)
    if not quante:
        cambiata = re.sub(r"(int\s+main\s*\(\s*\)\s*\{)",
                          r'\1\n    std::cout << "\\n\\tCorso serale, anno 2026\\n";', lezione,
                          count=1)
    # Un indirizzo sulla prima schermata, come in tante lezioni: nessuna
    # prova deve contare le x o i numeri che la lezione scrive.
    if '#include "indirizzo.h"' not in cambiata:
        inclusioni = list(re.finditer(r"^#include[^\n]*\n", cambiata, re.M))
        dove = inclusioni[-1].end() if inclusioni else 0
        cambiata = cambiata[:dove] + '#include "indirizzo.h"\n' + cambiata[dove:]
    pausa = re.search(r'\n([ \t]*)comando_console\("pause"\);', cambiata)
    if not pausa:
        sys.exit(f"{percorso}: la lezione non ha pause")
    cambiata = (cambiata[:pausa.start()] +
                f'\n{pausa.group(1)}std::cout << "Un indirizzo: " << indirizzo("prima")'
                f' << "\\n\\t";' +
                cambiata[pausa.start():])
    # Una schermata nuova prima del return di main, più alta del terminale.
    ritorni = list(re.finditer(r"\n([ \t]*)return\b", cambiata))
    if not ritorni:
        sys.exit(f"{percorso}: non so dove aggiungere la schermata")
    r = ritorni[-1]
    rientro = r.group(1)
    schermata = (f'\n{rientro}comando_console("cls");'
                 f'\n{rientro}std::cout << "\\n\\tUna schermata nuova, aggiunta '
                 f"dall'insegnante.\\n\\n\";"
                 f'\n{rientro}for (int riga = 1; riga <= 40; ++riga)'
                 f'\n{rientro}    std::cout << "\\tRiga " << riga << " di una schermata lunga\\n";'
                 f'\n{rientro}std::cout << "\\n\\t";'
                 f'\n{rientro}comando_console("pause");\n')
    cambiata = cambiata[:r.start()] + schermata + cambiata[r.start():]
    with open(percorso, "w", encoding="utf-8") as file:
        file.write(cambiata)


if __name__ == "__main__":
    main()
