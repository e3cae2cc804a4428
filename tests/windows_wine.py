#!/usr/bin/env python3
"""La lezione per Windows, compilata con MinGW-w64 ed eseguita sotto Wine.

Qui "cls" e "pause" li esegue davvero l'interprete dei comandi (quello di
Wine). Con l'ingresso vuoto e l'uscita su file: stato 0, il file contiene la
lezione esatta (a capo CR LF) e ogni messaggio di "pause" sta subito dopo il
tab che chiude la sua schermata.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

INTESTAZIONE = ("\n\tI.T.I.S. Corvandi\tLastrevo Ottarelo 4 INF serale"
                "\n\n\tProve sull'utilizzo delle variabili puntatore 19-9-'10\n\n\n")
INDIRIZZO = re.compile(r"0x[1-9a-f][0-9a-f]*")


def schermate(lezione):
    """La lezione attesa divisa in schermate, ognuna col suo titolo."""
    parti = lezione.split(INTESTAZIONE)
    assert parti[0] == "" and len(parti) == 8, "trascrizione inattesa"
    return [INTESTAZIONE + parte for parte in parti[1:]]


def compila(sorgenti, cartella):
    subprocess.run(["cmake", "-S", sorgenti, "-B", cartella,
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(sorgenti, "cmake", "mingw-w64.cmake"),
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", cartella], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(cartella, "puntatori.exe")


def esegui_sotto_wine(programma, prefisso):
    ambiente = dict(os.environ, WINEPREFIX=prefisso, WINEDEBUG="-all", LC_ALL="C", LANG="C")
    # Il primo avvio di Wine prepara il prefisso: qualche secondo.
    subprocess.run(["wineboot", "--init"], env=ambiente, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    with tempfile.TemporaryFile() as uscita:
        stato = subprocess.run(["wine", programma], env=ambiente, stdin=subprocess.DEVNULL,
                               stdout=uscita, stderr=subprocess.DEVNULL, timeout=300).returncode
        uscita.seek(0)
        return stato, uscita.read()


def controlla(stato, uscita, attese):
    errori = []
    if stato != 0:
        errori.append(f"stato {stato}, atteso 0")
    testo = uscita.decode("ascii", errors="replace")
    if re.search(r"(?<!\r)\n", testo):
        errori.append("un a capo senza CR: su Windows ogni riga finisce con CR LF")
    testo = INDIRIZZO.sub("0x<indirizzo>", testo.replace("\r\n", "\n"))
    # Ogni schermata, poi il messaggio di "pause" sulla stessa riga.
    modello = "".join(re.escape(schermata) + r"([^\n]+)" for schermata in attese)
    trovato = re.fullmatch(modello, testo)
    if not trovato:
        errori.append("il testo non è la lezione con i messaggi di pause al loro posto:\n" + testo)
    elif len(set(trovato.groups())) != 1:
        errori.append(f"messaggi di pause diversi: {trovato.groups()}")
    return errori


def main():
    argomenti = argparse.ArgumentParser(description=__doc__)
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--attesa", required=True)
    a = argomenti.parse_args()

    with open(a.attesa, encoding="ascii", newline="") as file:
        attese = schermate(file.read())
    programma = compila(a.sorgenti, a.cartella)
    stato, uscita = esegui_sotto_wine(programma, os.path.join(a.cartella, "prefisso-wine"))
    errori = controlla(stato, uscita, attese)
    for errore in errori:
        print("ERRORE:", errore)
    print("1 passed, 0 failed" if not errori else "0 passed, 1 failed")
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
