#!/usr/bin/env python3
"""La lezione nel browser: la pagina compilata con Emscripten, aperta da sola
in una cartella vuota (file://) in Chromium senza finestra.

Prove (--prova):
  compila   emcmake cmake e cmake --build: una sola pagina, puntatori.html;
  pagina    le sette schermate, esatte, su un terminale pulito, lette dal
            testo per i lettori di schermo (cifre degli indirizzi a parte;
            i quattro indirizzi diversi, la catena nella schermata 6); il
            messaggio dopo il tab; la pausa aspetta; un tasto per schermata
            (freccia, F5, Pag giù, Inizio, è, Invio, Spazio, una lettera); i
            tasti in anticipo; un tocco; la riga di fine e "Ricomincia";
            nessun errore nella console.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
from chromium import chromium  # noqa: E402
from trascrizione import INDIRIZZO, INDIRIZZO_ATTESO, MESSAGGIO, esito, schermate  # noqa: E402

RIGHE = 25

# Il testo del terminale per i lettori di schermo, riga per riga.
LEGGI_RIGHE = ("Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'))"
               ".map(d => d.textContent)")

# I tasti come li manda una tastiera (italiana, per la è).
TASTI = {
    "freccia giù": {"key": "ArrowDown", "code": "ArrowDown", "windowsVirtualKeyCode": 40},
    "F5": {"key": "F5", "code": "F5", "windowsVirtualKeyCode": 116},
    "Pag giù": {"key": "PageDown", "code": "PageDown", "windowsVirtualKeyCode": 34},
    "Inizio": {"key": "Home", "code": "Home", "windowsVirtualKeyCode": 36},
    "è": {"key": "è", "code": "BracketLeft", "windowsVirtualKeyCode": 186, "text": "è"},
    "Invio": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
    "Spazio": {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32, "text": " "},
    "x": {"key": "x", "code": "KeyX", "windowsVirtualKeyCode": 88, "text": "x"},
}



def righe_attese(schermata):
    """Le righe di un terminale appena pulito, dopo la schermata e il messaggio."""
    righe = [riga.expandtabs(8).rstrip() for riga in (schermata + MESSAGGIO).split("\n")]
    return righe + [""] * (RIGHE - len(righe))


def compila(sorgenti, cartella):
    subprocess.run(["emcmake", "cmake", "-S", sorgenti, "-B", cartella, "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", cartella], check=True, stdout=subprocess.DEVNULL)
    file_prodotti = sorted(f for f in os.listdir(cartella) if f.endswith(".html"))
    if file_prodotti != ["puntatori.html"]:
        raise SystemExit(f"pagine prodotte: {file_prodotti}, attesa solo puntatori.html")


class prova_pagina:
    def __init__(self, browser, pagina, lezione):
        self.b = browser
        self.pagina = pagina
        self.attese = [righe_attese(s) for s in schermate(lezione)]
        self.errori = []
        self.caricamenti = 0

    def errore(self, testo):
        self.errori.append(testo)

    def righe(self):
        righe = self.b.valuta(LEGGI_RIGHE) or []
        return [INDIRIZZO.sub(INDIRIZZO_ATTESO, riga).rstrip() for riga in righe]

    def guarda_eventi(self):
        """Errori nella console, eccezioni, pagine ricaricate."""
        for evento in self.b.eventi_arrivati():
            metodo, p = evento["method"], evento.get("params", {})
            if metodo == "Runtime.exceptionThrown":
                self.errore(f"eccezione: {p['exceptionDetails']}")
            elif metodo == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
                self.errore(f"errore nella console: {p.get('args')}")
            elif metodo == "Log.entryAdded" and p["entry"].get("level") == "error":
                self.errore(f"errore nel registro: {p['entry'].get('text')}")
            elif metodo == "Page.loadEventFired":
                self.caricamenti += 1

    def schermata_numero(self):
        """Quale schermata è sul terminale (1..7), 0 se nessuna."""
        righe = self.righe()
        for numero, attese in enumerate(self.attese, start=1):
            if righe == attese:
                return numero
        return 0

    def attendi_schermata(self, numero, secondi=20):
        limite = time.monotonic() + secondi
        while time.monotonic() < limite:
            if self.schermata_numero() == numero:
                # Resta lì: aspetta un tasto, nessuna schermata saltata.
                time.sleep(0.3)
                if self.schermata_numero() == numero:
                    return True
            time.sleep(0.05)
        self.errore(f"schermata {numero} mai arrivata; sul terminale:\n" +
                    "\n".join(self.righe()))
        return False

    def premi(self, nome):
        tasto = TASTI[nome]
        tipo = "keyDown" if "text" in tasto else "rawKeyDown"
        self.b.invia("Input.dispatchKeyEvent", dict(tasto, type=tipo))
        su = {k: v for k, v in tasto.items() if k != "text"}
        self.b.invia("Input.dispatchKeyEvent", dict(su, type="keyUp"))

    def tocca(self):
        centro = self.b.valuta("(() => { const r = document.getElementById('terminale')"
                               ".getBoundingClientRect(); return [r.x + r.width / 2, "
                               "r.y + r.height / 2]; })()")
        punto = [{"x": centro[0], "y": centro[1]}]
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": punto})
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def apri(self):
        self.b.vai("file://" + self.pagina)
        self.attendi_schermata(1)

    def controlla_indirizzi(self):
        """Nome e valore di ogni riga "indirizzo &x = ..." o "contenuto x = ..."."""
        testo = "\n".join(self.b.valuta(LEGGI_RIGHE))
        return dict(re.findall(r"(?:indirizzo &|contenuto )(\w+) = (\S+)", testo))

    def esegui(self):
        self.b.invia("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.apri()
        self.guarda_eventi()
        if self.b.valuta("document.activeElement.className") != "xterm-helper-textarea":
            self.errore("il terminale non ha il fuoco della tastiera")
        if self.b.valuta("document.documentElement.lang") != "it":
            self.errore("la pagina non dice di essere in italiano")

        # Il browser agisce su un tasto (F5 ricarica, Pag giù scorre) se la
        # pagina non lo trattiene: si guarda defaultPrevented dopo il terminale.
        self.b.valuta("window.addEventListener('keydown', e => { window.trattenuto = "
                      "e.defaultPrevented; })")
        del_browser = {"freccia giù", "F5", "Pag giù", "Inizio"}

        # Una schermata per tasto, con un tasto diverso ogni volta.
        indirizzi = {}
        tasti = ["freccia giù", "F5", "Pag giù", "Inizio", "è", "Invio", "Spazio"]
        for numero, nome in enumerate(tasti, start=1):
            if numero == 3:
                indirizzi = self.controlla_indirizzi()
            if numero == 6:
                finali = self.controlla_indirizzi()
                self.controlla_catena(indirizzi, finali)
            self.premi(nome)
            if nome in del_browser and self.b.valuta("window.trattenuto") is not True:
                self.errore(f"{nome} non è trattenuto: il browser lo userebbe per sé")
            if numero < 7 and not self.attendi_schermata(numero + 1):
                self.errore(f"dopo {nome} alla pausa {numero}")
                return
        if self.b.valuta("window.scrollY") != 0:
            self.errore("la pagina è scorsa")

        # La fine: l'ultima schermata resta, una riga fuori dal terminale lo dice.
        limite = time.monotonic() + 10
        while self.b.valuta("document.getElementById('fine').hidden") and \
                time.monotonic() < limite:
            time.sleep(0.05)
        if self.b.valuta("document.getElementById('fine').hidden"):
            self.errore("nessuna riga di fine dopo l'ultimo tasto")
        righe = self.righe()
        if righe != self.attese[6]:
            self.errore("l'ultima schermata non è rimasta:\n" + "\n".join(righe))
        if "finita" not in self.b.valuta("document.getElementById('fine').textContent"):
            self.errore("la riga di fine non dice che la lezione è finita")
        self.guarda_eventi()
        if self.caricamenti != 1:
            self.errore(f"la pagina si è caricata {self.caricamenti} volte: "
                        "un tasto l'ha ricaricata")

        # Ricomincia: di nuovo la prima schermata. Poi una lettera, due tasti
        # in anticipo (valgono due schermate), un tocco.
        self.b.valuta("document.getElementById('ricomincia').click()")
        if not self.attendi_schermata(1):
            return
        self.premi("x")
        if not self.attendi_schermata(2):
            return
        self.premi("x")
        self.premi("x")
        if not self.attendi_schermata(4):
            return
        self.tocca()
        self.attendi_schermata(5)
        self.guarda_eventi()

    def controlla_catena(self, indirizzi, finali):
        nomi = ["puntatore1", "puntatore2", "puntatore3", "variabile"]
        valori = [indirizzi.get(nome) for nome in nomi]
        if None in valori or len(set(valori)) != 4 or \
                any(not INDIRIZZO.fullmatch(v) for v in valori):
            self.errore(f"indirizzi della schermata 3: {indirizzi}")
        catena = {"puntatore1": "variabile", "puntatore2": "puntatore1",
                  "puntatore3": "puntatore2"}
        for puntatore, variabile in catena.items():
            if finali.get(puntatore) != indirizzi.get(variabile):
                self.errore(f"{puntatore} contiene {finali.get(puntatore)}, "
                            f"non l'indirizzo di {variabile} ({indirizzi.get(variabile)})")
        if finali.get("variabile") != "5":
            self.errore(f"variabile alla fine: {finali.get('variabile')}")


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True, choices=["compila", "pagina"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--attesa", required=True)
    a = argomenti.parse_args()

    if a.prova == "compila":
        compila(a.sorgenti, a.cartella)
        print("1 passed, 0 failed")
        return 0

    with open(a.attesa, encoding="ascii", newline="") as file:
        lezione = file.read()
    # La pagina da sola, in una cartella vuota: nessun altro file l'aiuta.
    with tempfile.TemporaryDirectory() as vuota:
        pagina = shutil.copy(os.path.join(a.cartella, "puntatori.html"), vuota)
        with chromium() as browser:
            browser.nuova_scheda()
            p = prova_pagina(browser, pagina, lezione)
            p.esegui()
    return esito(p.errori)


if __name__ == "__main__":
    sys.exit(main())
