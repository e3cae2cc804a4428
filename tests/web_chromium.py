#!/usr/bin/env python3
"""La lezione nel browser: la pagina compilata con Emscripten, aperta da sola
in una cartella vuota (file://) in Chromium senza finestra.

Prove (--prova):
  compila      emcmake cmake e cmake --build: una sola pagina, puntatori.html,
               sotto 1 MB; e la stessa pagina in una build Debug;
  lezione      solo la lezione intera, chiusa con Invio (per una lezione
               cambiata);
  pagina       ogni schermata, esatta, su un terminale pulito, lette dal
               testo per i lettori di schermo (cifre degli indirizzi a parte);
               il messaggio dopo il tab; la pausa aspetta; un tasto per schermata
               (freccia, F5, Pag giù, Inizio, è, Invio, Spazio, una lettera);
               i tasti in anticipo; un tocco; la riga di fine e "Ricomincia";
               l'ultima pausa chiusa con Invio, Spazio o una lettera: la fine
               resta, e solo una pressione nuova su Ricomincia ricomincia;
               nessun errore nella console;
  debug        la pagina della build Debug: un tasto, una schermata;
  dispositivi  telefoni, tablet, Chromebook, proiettori, lavagne, zoom 200%:
               dal testo disegnato, nessun carattere fuori vista (o, più
               stretto di 640 px, fuori portata); alla fine Ricomincia ha la
               tastiera ed è in vista;
  gesti        i tasti del browser (zoom, schermo intero, stampa, cerca) non
               trattenuti né contati; tasti tenuti giù; tocchi, scorrimenti,
               pizzichi, pressioni lunghe, clic; un tasto dopo un clic altrove;
  accessibile  axe-core alla prima pausa e alla fine; contrasto elevato; senza
               JavaScript; con una Content-Security-Policy che blocca il
               programma;
  aula         con la lezione di oggi copiata tra le prove (tests/lezioni,
               compilata da web_lezioni.py), su un proiettore 1024x768: il
               codice accanto al terminale, le righe segnate in vista; gli
               indirizzi della memoria sono quelli del terminale; i pannelli
               si nascondono; un tasto dopo un clic in un pannello vale una
               schermata; Tab e Invio sui pulsanti; la fine con Invio.
La lezione attesa è tests/lezione.txt: le prove valgono per ogni lezione.
"""
import argparse
import base64
import functools
import math
import http.server
import os
import re
import threading
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
from chromium import chromium  # noqa: E402
from trascrizione import (INDIRIZZO, INDIRIZZO_ATTESO, MESSAGGIO, esito,  # noqa: E402
                          schermate)

RIGHE = 25

# La riga di fine si vede.
# (Durante un ricaricamento la pagina non c'è ancora: non si vede.)
FINE_IN_VISTA = ("!!document.getElementById('fine') && "
                 "document.getElementById('fine').classList.contains('visibile')")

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
    "Tab": {"key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9},
}
MAIUSC = 8


def premi(browser, nome, modificatori=0):
    """Un tasto di TASTI premuto e lasciato."""
    tasto = dict(TASTI[nome], modifiers=modificatori)
    tipo = "keyDown" if "text" in tasto else "rawKeyDown"
    browser.invia("Input.dispatchKeyEvent", dict(tasto, type=tipo))
    su = {k: v for k, v in tasto.items() if k != "text"}
    browser.invia("Input.dispatchKeyEvent", dict(su, type="keyUp"))


def righe_attese(schermata):
    """Le righe di un terminale appena pulito, dopo la schermata e il messaggio."""
    righe = [riga.expandtabs(8).rstrip() for riga in (schermata + MESSAGGIO).split("\n")]
    # Una schermata più alta del terminale ne mostra la fine, come un terminale.
    return righe[-RIGHE:] + [""] * (RIGHE - len(righe))


def compila(sorgenti, cartella, *opzioni):
    subprocess.run(["emcmake", "cmake", "-S", sorgenti, "-B", cartella, "-DBUILD_TESTING=OFF",
                    *opzioni], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", cartella, "-j2"], check=True, stdout=subprocess.DEVNULL)
    # L'indice, la lezione di oggi, e una pagina per ogni altra lezione dell'unità.
    file_prodotti = sorted(f for f in os.listdir(cartella) if f.endswith(".html"))
    altre = [f for f in file_prodotti if re.fullmatch(r"puntatori-[a-z0-9-]+\.html", f)]
    if sorted(set(file_prodotti) - set(altre)) != ["indice.html", "puntatori.html"]:
        raise SystemExit(f"pagine prodotte: {file_prodotti}, attese l'indice e puntatori.html")
    dimensione = os.path.getsize(os.path.join(cartella, "puntatori.html"))
    if "-DCMAKE_BUILD_TYPE=Debug" not in opzioni and dimensione >= 1 << 20:
        raise SystemExit(f"la pagina è di {dimensione} byte, più di 1 MB")


# Quel che sente un lettore di schermo: la regione della pagina, e quella di
# xterm.js, che deve tacere.
ANNUNCIO = ("[document.getElementById('annuncio').textContent, "
            "!!document.querySelector('.xterm .live-region[aria-live]')]")


def spazi_uniti(testo):
    return " ".join(INDIRIZZO.sub(INDIRIZZO_ATTESO, testo).split())


class prova_pagina:
    def __init__(self, browser, pagina, lezione):
        self.b = browser
        self.pagina = pagina
        self.attese = [righe_attese(s) for s in schermate(lezione)]
        self.annunci = [spazi_uniti(s + MESSAGGIO) for s in schermate(lezione)]
        self.ultima = len(self.attese)
        self.errori = []
        self.caricamenti = 0

    def errore(self, testo):
        self.errori.append(testo)

    def controlla_annuncio(self, numero):
        """Un lettore di schermo sente la schermata intera, e nient'altro;
        alla fine, anche che la lezione è finita."""
        atteso = self.annunci[numero - 1] if numero else "La lezione è finita."
        limite = time.monotonic() + 10
        while True:
            sentito, parla_xterm = self.b.valuta(ANNUNCIO)
            sentito = spazi_uniti(sentito)
            if sentito == atteso and not parla_xterm:
                return
            if time.monotonic() > limite:
                self.errore(f"il lettore di schermo alla schermata {numero or 'finale'} sente:\n"
                            f"  {sentito!r}\natteso\n  {atteso!r}"
                            f"{'; e parla anche xterm.js' if parla_xterm else ''}")
                return
            time.sleep(0.05)

    def attendi_dispensa(self):
        """La dispensa da stampare è pronta (la compone un programma a parte)."""
        limite = time.monotonic() + 20
        while not self.b.valuta("document.getElementById('dispensa').dataset.pronta || ''"):
            if time.monotonic() > limite:
                self.errore("la dispensa non è mai pronta")
                return False
            time.sleep(0.1)
        return True

    def rivede(self, numero):
        """Sopra il terminale c'è la schermata numero, già vista, com'era."""
        testo = self.b.valuta("document.getElementById('passata').hidden ? null : "
                              "document.getElementById('passata-testo').textContent")
        if testo is None:
            return False
        visto = [INDIRIZZO.sub(INDIRIZZO_ATTESO, r.expandtabs(8)).strip()
                 for r in testo.split("\n")]
        atteso = [r.strip() for r in self.attese[numero - 1]]
        return [r for r in visto if r] == [r for r in atteso if r]

    def indietro_di_due(self, numero, premi):
        """Alla schermata numero, due volte Schermata prima: la schermata
        numero - 2 com'era, e il terminale fermo; un tasto della lezione
        (premi) torna alla schermata di adesso senza farla andare avanti."""
        for _ in range(2):
            self.b.valuta("(document.getElementById('indietro').click(), true)")
        time.sleep(0.3)
        if not self.rivede(numero - 2) or self.schermata_numero() != numero:
            self.errore(f"indietro di due dalla schermata {numero}: non c'è la {numero - 2}")
        premi()
        time.sleep(0.5)
        if not self.b.valuta("document.getElementById('passata').hidden") or \
                self.schermata_numero() != numero:
            self.errore(f"un tasto non riporta alla schermata {numero}, o la fa andare avanti")

    def foglio_da_tenere(self, fogli, schermate):
        """Una dispensa da tenere: il titolo (le prime righe che la lezione
        scrive) e la data sul primo foglio; ogni foglio col suo numero; il
        disegno della memoria di ogni schermata; il codice intero in fondo."""
        fogli = [re.sub(r"\s+", " ", f) for f in fogli if f.strip()]
        # La prima riga che scrive la lezione di questa pagina (quella
        # dell'aula è una copia, non la lezione dell'insegnante).
        prima = self.b.valuta("document.querySelector('main > h1').textContent")
        prima = " ".join(prima.split(" \u2014 ")[0].split())
        if re.sub(r"\s+", " ", prima) not in fogli[0] or "Stampata il" not in fogli[0]:
            self.errore(f"stampa: il primo foglio non ha il titolo «{prima}» e la data")
        for numero, foglio in enumerate(fogli, start=1):
            if not re.search(rf"Pagina {numero}(-\d+)? di {len(fogli)}\b", foglio):
                self.errore(f"stampa: il foglio {numero} non dice «Pagina {numero} di "
                            f"{len(fogli)}»")
        tutto = " ".join(fogli)
        for numero in range(1, schermate + 1):
            if tutto.count(f"Com'era la memoria alla schermata {numero} ") != 1:
                self.errore(f"stampa: nessun disegno della memoria alla schermata {numero}")
        codice = [i for i, f in enumerate(fogli) if "Il codice della lezione" in f]
        schermate_su = [i for i, f in enumerate(fogli) if re.search(r"Schermata \d", f)]
        if len(codice) != 1 or codice[0] <= max(schermate_su, default=-1):
            self.errore("stampa: in fondo, dopo le schermate, non c'è il codice intero")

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
        """Quale schermata è sul terminale (da 1), 0 se nessuna."""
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

    def premi(self, nome, modificatori=0):
        premi(self.b, nome, modificatori)

    def dito_giu(self, selettore):
        """Un dito giù al centro di quel che il selettore trova (anche se non
        si vede ancora: il dito cade su quel che c'è sotto)."""
        centro = self.b.valuta(f"(() => {{ const r = document.querySelector('{selettore}')"
                               ".getBoundingClientRect(); return [r.x + r.width / 2, "
                               "r.y + r.height / 2]; })()")
        punto = [{"x": centro[0], "y": centro[1]}]
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": punto})

    def tocca(self, selettore="#terminale"):
        """Un dito, breve e fermo."""
        self.dito_giu(selettore)
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def apri(self):
        self.b.vai("file://" + self.pagina)
        self.attendi_schermata(1)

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

        # Una schermata per tasto, con un tasto diverso ogni volta; l'ultima
        # si chiude con Invio, il tasto che premono quasi tutti.
        tasti = ["freccia giù", "F5", "Pag giù", "Inizio", "è", "Spazio", "x"]
        tasti = [tasti[i % len(tasti)] for i in range(self.ultima - 1)] + ["Invio"]
        self.controlla_annuncio(1)
        for numero, nome in enumerate(tasti, start=1):
            self.premi(nome)
            if nome in del_browser and self.b.valuta("window.trattenuto") is not True:
                self.errore(f"{nome} non è trattenuto: il browser lo userebbe per sé")
            if numero < self.ultima and not self.attendi_schermata(numero + 1):
                self.errore(f"dopo {nome} alla pausa {numero}")
                return
            if numero < self.ultima:
                self.controlla_annuncio(numero + 1)
        if self.b.valuta("window.scrollY") != 0:
            self.errore("la pagina è scorsa")

        # La fine: l'ultima schermata resta, una riga fuori dal terminale lo dice.
        if not self.attendi_fine():
            self.errore("nessuna riga di fine dopo l'ultimo tasto")
        self.controlla_annuncio(0)
        righe = self.righe()
        if righe != self.attese[-1]:
            self.errore("l'ultima schermata non è rimasta:\n" + "\n".join(righe))
        if "finita" not in self.b.valuta("document.getElementById('fine').textContent"):
            self.errore("la riga di fine non dice che la lezione è finita")
        self.guarda_eventi()
        if self.caricamenti != 1:
            self.errore(f"la pagina si è caricata {self.caricamenti} volte: "
                        "un tasto l'ha ricaricata")

        # Ricomincia: di nuovo la prima schermata. Poi una lettera, due tasti
        # diversi in anticipo, a 150 ms l'uno dall'altro (valgono due
        # schermate: più vicini di 70 ms sarebbero una raffica), un tocco.
        self.b.valuta("document.getElementById('ricomincia').click()")
        if not self.attendi_schermata(1):
            return
        self.premi("x")
        if not self.attendi_schermata(2):
            return
        self.premi("x")
        time.sleep(0.15)
        self.premi("è")
        if not self.attendi_schermata(4):
            return
        self.tocca()
        self.attendi_schermata(5)
        # L'ultima pausa chiusa da un tocco dove sta per comparire
        # Ricomincia: la lezione finisce e resta finita; un tocco nuovo su
        # Ricomincia ricomincia.
        for numero in range(5, self.ultima):
            self.premi("x")
            self.attendi_schermata(numero + 1)
        self.tocca("#ricomincia")
        if not self.attendi_fine():
            self.errore("il tocco all'ultima pausa non chiude la lezione")
        time.sleep(1)
        if not self.b.valuta(FINE_IN_VISTA) or self.schermata_numero() != self.ultima:
            self.errore("il tocco che ha chiuso la lezione l'ha anche fatta ricominciare")
        self.tocca("#ricomincia")
        if not self.attendi_schermata(1):
            self.errore("un tocco nuovo su Ricomincia non ricomincia")
        # Lo stesso, con la fine che arriva mentre il dito è giù (un tablet
        # lento): il clic che il browser fa per quel dito cade su Ricomincia,
        # comparso sotto, e non deve valere.
        for numero in range(1, self.ultima):
            self.premi("x")
            self.attendi_schermata(numero + 1)
        self.dito_giu("#ricomincia")
        self.premi("x")
        if not self.attendi_fine():
            self.errore("l'ultimo tasto non chiude la lezione")
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(1)
        if not self.b.valuta(FINE_IN_VISTA) or self.schermata_numero() != self.ultima:
            self.errore("un dito giù da prima della fine ha premuto Ricomincia")
        self.tocca("#ricomincia")
        if not self.attendi_schermata(1):
            self.errore("un tocco nuovo su Ricomincia non ricomincia")
        self.guarda_eventi()
        self.chiudi_con()

    def una_lezione(self):
        """Solo la lezione intera, un tasto per schermata, chiusa con Invio:
        la prova veloce per una lezione cambiata."""
        self.apri()
        for numero in range(1, self.ultima + 1):
            self.premi("Invio" if numero == self.ultima else "x")
            if numero < self.ultima and not self.attendi_schermata(numero + 1):
                return
        if not self.attendi_fine():
            self.errore("nessuna riga di fine dopo Invio all'ultima pausa")
        elif self.righe() != self.attese[-1]:
            self.errore("l'ultima schermata non è rimasta")
        self.guarda_eventi()

    def chiudi_con(self):
        """L'ultima pausa chiusa con Invio, Spazio o una lettera: la riga di
        fine resta e la pagina non si ricarica; poi Invio su Ricomincia
        ricomincia davvero."""
        for nome in ("Invio", "Spazio", "x"):
            self.guarda_eventi()
            self.caricamenti = 0
            self.b.vai("file://" + self.pagina)
            if not self.attendi_schermata(1):
                return
            for numero in range(1, self.ultima):
                self.premi("x")
                if not self.attendi_schermata(numero + 1):
                    return
            self.premi(nome)
            if not self.attendi_fine():
                self.errore(f"chiusa con {nome}: nessuna riga di fine")
                continue
            time.sleep(1.0)
            self.guarda_eventi()
            if self.caricamenti != 1 or not self.b.valuta(FINE_IN_VISTA):
                self.errore(f"chiusa con {nome}: la pagina si è ricaricata "
                            f"({self.caricamenti} caricamenti), la fine non si è vista")
                continue
            if self.righe() != self.attese[-1]:
                self.errore(f"chiusa con {nome}: l'ultima schermata non è rimasta")
            if self.b.valuta("document.activeElement.id") != "ricomincia":
                self.errore(f"chiusa con {nome}: Ricomincia non ha la tastiera")
            self.premi("Invio")
            if not self.attendi_schermata(1):
                self.errore(f"chiusa con {nome}: Invio su Ricomincia non ricomincia")

    def attendi_fine(self, secondi=10):
        limite = time.monotonic() + secondi
        while time.monotonic() < limite:
            if self.b.valuta(FINE_IN_VISTA):
                return True
            time.sleep(0.05)
        return False


# Ogni carattere disegnato dal terminale, e dove sta rispetto alla vista.
CARATTERI = r"""(() => {
  const range = document.createRange();
  let caratteri = 0, fuori_vista = 0, fuori_portata = 0, altezza = Infinity;
  for (const riga of document.querySelectorAll('.xterm-rows > div')) {
    const cammino = document.createTreeWalker(riga, NodeFilter.SHOW_TEXT);
    for (let nodo = cammino.nextNode(); nodo; nodo = cammino.nextNode()) {
      for (let i = 0; i < nodo.length; i++) {
        if (/\s/.test(nodo.data[i])) continue;
        range.setStart(nodo, i);
        range.setEnd(nodo, i + 1);
        const r = range.getBoundingClientRect();
        caratteri++;
        altezza = Math.min(altezza, r.height);
        if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
          fuori_vista++;
        if (r.left + scrollX < 0 || r.top + scrollY < 0) fuori_portata++;
      }
    }
  }
  const pagina = document.documentElement;
  return {caratteri, fuori_vista, fuori_portata, altezza,
          scorre: pagina.scrollWidth > pagina.clientWidth,
          gira: !!document.getElementById('gira') && !document.getElementById('gira').hidden};
})()"""

# Il pulsante Ricomincia: ha la tastiera, ed è tutto in vista.
RICOMINCIA = """(() => {
  const r = document.getElementById('ricomincia').getBoundingClientRect();
  if (r.width === 0) return {fuoco: document.activeElement.id, in_vista: false};
  return {fuoco: document.activeElement.id,
          in_vista: r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth};
})()"""

# Ogni misura del carattere che il terminale ha avuto fino alla prima
# pausa, lette dagli stili che xterm.js riscrive a ogni cambio (e a ogni
# cambio ridisegna tutto): messa prima degli script della pagina.
CARATTERI_PROVATI = r"""
window.__caratteri = [];
function leggi(mutazioni) {
  for (const m of mutazioni) {
    if (m.target.nodeName !== 'STYLE' || !m.target.closest('#terminale')) continue;
    for (const nodo of m.addedNodes) {
      for (const x of (nodo.data || '').matchAll(/font-size: *([0-9.]+)px/g)) {
        const v = Number(x[1]);
        if (window.__caratteri[window.__caratteri.length - 1] !== v) window.__caratteri.push(v);
      }
    }
  }
}
const osserva = new MutationObserver(leggi);
osserva.observe(document, {subtree: true, childList: true});
Object.defineProperty(window, 'lezione', {
  configurable: true,
  get: function () { return this.__lezione; },
  set: function (lezione) {
    this.__lezione = lezione;
    lezione.ascolta('pausa', function () { leggi(osserva.takeRecords()); osserva.disconnect(); });
  },
});
"""

# nome, larghezza, altezza (px CSS), pixel per px, mobile, tutto in vista
DISPOSITIVI = [
    ("telefono in piedi", 360, 640, 3, True, False),
    ("telefono sdraiato", 740, 360, 3, True, True),
    ("iPad in piedi", 768, 1024, 2, True, True),
    ("iPad sdraiato", 1024, 768, 2, True, True),
    ("Chromebook con la barra del browser", 1366, 650, 1, False, True),
    ("proiettore 1280x720", 1280, 720, 1, False, True),
    ("proiettore 1024x768", 1024, 768, 1, False, True),
    ("zoom al 200% su 1280x800", 640, 400, 2, False, True),
    ("lavagna 1920x1080", 1920, 1080, 1, False, True),
    ("zoom al 200% su 1920x1080", 960, 540, 2, False, True),
]
# Dove si prova anche un browser senza OffscreenCanvas.
SENZA_TELA = {"iPad sdraiato", "lavagna 1920x1080"}
# Dove si guarda anche la fine.
CON_LA_FINE = {"Chromebook con la barra del browser", "proiettore 1280x720"}

# Tasti dell'insegnante e del browser: (nome, tasto, modificatori CDP).
CTRL, META = 2, 4
TASTI_DEL_BROWSER = [
    ("Ctrl+Più (zoom)", {"key": "+", "code": "Equal", "windowsVirtualKeyCode": 187}, CTRL),
    ("Ctrl+Meno (zoom)", {"key": "-", "code": "Minus", "windowsVirtualKeyCode": 189}, CTRL),
    ("Ctrl+0 (zoom)", {"key": "0", "code": "Digit0", "windowsVirtualKeyCode": 48}, CTRL),
    ("Cmd+Più (zoom su Mac)", {"key": "+", "code": "Equal", "windowsVirtualKeyCode": 187}, META),
    ("F11 (schermo intero)", {"key": "F11", "code": "F11", "windowsVirtualKeyCode": 122}, 0),
    ("Ctrl+P (stampa)", {"key": "p", "code": "KeyP", "windowsVirtualKeyCode": 80}, CTRL),
    ("Ctrl+F (cerca)", {"key": "f", "code": "KeyF", "windowsVirtualKeyCode": 70}, CTRL),
    ("Shift da solo", {"key": "Shift", "code": "ShiftLeft", "windowsVirtualKeyCode": 16}, 0),
]


class prova_debug(prova_pagina):
    """La build Debug: Asyncify senza elenco, la pausa aspetta davvero."""

    def esegui(self):
        self.apri()
        self.premi("x")
        self.attendi_schermata(2)
        self.guarda_eventi()


class prova_dispositivi(prova_pagina):
    """La pagina su schermi di ogni misura, letta dal testo disegnato."""

    def metriche(self, larghezza, altezza, fattore, mobile):
        self.b.invia("Emulation.setDeviceMetricsOverride",
                     {"width": larghezza, "height": altezza, "deviceScaleFactor": fattore,
                      "mobile": mobile})

    def controlla_vista(self, nome, in_vista):
        time.sleep(0.3)
        c = self.b.valuta(CARATTERI)
        if c["caratteri"] < 100:
            self.errore(f"{nome}: solo {c['caratteri']} caratteri disegnati")
        if c["altezza"] < 10:
            self.errore(f"{nome}: caratteri alti {c['altezza']} px, meno di 10")
        if in_vista and (c["fuori_vista"] or c["scorre"]):
            self.errore(f"{nome}: {c['fuori_vista']} caratteri fuori vista, "
                        f"la pagina {'scorre di lato' if c['scorre'] else 'non scorre'}")
        if c["fuori_portata"]:
            self.errore(f"{nome}: {c['fuori_portata']} caratteri fuori portata")
        return c

    def scorre_ai_pannelli(self, nome):
        """In piedi i pannelli stanno sotto il terminale: la rotella o un
        dito che scorre sopra il terminale porta la pagina fino a loro, e
        non conta come un tasto."""
        x, y = self.b.valuta("(() => { const r = document.getElementById('terminale')"
                             ".getBoundingClientRect(); return [(r.x + Math.min(r.right, "
                             "innerWidth)) / 2, (r.y + Math.min(r.bottom, innerHeight)) / 2]; })()")
        prima = self.schermata_numero()
        self.b.invia("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        for modo in ("rotella", "dito"):
            self.b.valuta("window.scrollTo(0, 0)")
            if modo == "rotella":
                self.b.invia("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                                                          "deltaX": 0, "deltaY": 400})
            else:
                self.b.invia("Input.dispatchTouchEvent",
                             {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
                for passo in range(1, 16):
                    dito = [{"x": x, "y": y - 20 * passo}]
                    self.b.invia("Input.dispatchTouchEvent",
                                 {"type": "touchMove", "touchPoints": dito})
                    time.sleep(0.016)
                self.b.invia("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            time.sleep(0.5)
            # Il browser di un telefono scorre la vista (visualViewport), o la pagina.
            if not self.b.valuta("visualViewport.pageTop") > 0:
                self.errore(f"{nome}: {modo} sul terminale, la pagina non scorre ai pannelli")
        if self.schermata_numero() != prima:
            self.errore(f"{nome}: scorrere ha contato come un tasto")
        self.b.valuta("window.scrollTo(0, 0)")

    def esegui(self):
        self.dispositivi()
        # In piedi, in una scheda nuova: scorrere sposta la vista.
        for nome, larghezza, altezza, fattore, mobile, _ in DISPOSITIVI:
            if altezza > larghezza and mobile:
                self.b.nuova_scheda()
                self.metriche(larghezza, altezza, fattore, mobile)
                self.apri()
                self.scorre_ai_pannelli(nome)
                self.guarda_eventi()

    def senza_tela(self, nome, larghezza, altezza, fattore, mobile, carattere):
        """Un browser senza OffscreenCanvas (xterm.js allora misura una riga
        di W nella pagina): lo stesso carattere, messo una volta."""
        self.b.nuova_scheda()
        self.metriche(larghezza, altezza, fattore, mobile)
        self.b.invia("Page.addScriptToEvaluateOnNewDocument",
                     {"source": "delete window.OffscreenCanvas;" + CARATTERI_PROVATI})
        self.apri()
        provati = self.b.valuta("window.__caratteri")
        if provati != [carattere]:
            self.errore(f"{nome}, senza OffscreenCanvas: caratteri {provati}, "
                        f"atteso solo {carattere}")
        self.b.chiudi_scheda()

    def dispositivi(self):
        con_la_tela = {}
        for nome, larghezza, altezza, fattore, mobile, in_vista in DISPOSITIVI:
            self.b.nuova_scheda()
            self.metriche(larghezza, altezza, fattore, mobile)
            self.b.invia("Page.addScriptToEvaluateOnNewDocument", {"source": CARATTERI_PROVATI})
            self.apri()
            # Il carattere si trova con una misura e si mette una volta (al
            # più una correzione per i pixel): ogni prova ridisegna il terminale.
            provati = self.b.valuta("window.__caratteri")
            if not provati or len(provati) > 2:
                self.errore(f"{nome}: il terminale ha avuto {len(provati or [])} caratteri "
                            f"prima della prima pausa: {provati}")
            elif nome in SENZA_TELA:
                con_la_tela[nome] = provati[-1]
            # La schermata con la riga più lunga.
            larga = max(range(self.ultima), key=lambda i: max(len(r) for r in self.attese[i])) + 1
            for numero in range(1, larga):
                self.premi("x")
                if not self.attendi_schermata(numero + 1):
                    return
            c = self.controlla_vista(nome, in_vista)
            # Con lo zoom al 200% su una lavagna i pannelli ci stanno ancora
            # accanto al terminale: non finiscono sotto, fuori dal proiettore.
            if nome.startswith("zoom al 200% su 1920") and not self.b.valuta(
                    "document.getElementById('pannelli').getBoundingClientRect().left >= "
                    "document.getElementById('lezione').getBoundingClientRect().right"):
                self.errore(f"{nome}: i pannelli non stanno accanto al terminale")
            if nome == "telefono in piedi":
                if not c["gira"]:
                    self.errore("sul telefono in piedi nessun invito a girarlo")
                # Girato: la pagina si riadatta subito.
                self.metriche(altezza, larghezza, fattore, mobile)
                c = self.controlla_vista("telefono girato", True)
                if c["gira"]:
                    self.errore("girato il telefono, l'invito a girarlo resta")
            if nome in CON_LA_FINE:
                for numero in range(larga, self.ultima + 1):
                    self.premi("x")
                    if numero < self.ultima and not self.attendi_schermata(numero + 1):
                        return
                if not self.attendi_fine():
                    self.errore(f"{nome}: nessuna riga di fine")
                    continue
                r = self.b.valuta(RICOMINCIA)
                if r["fuoco"] != "ricomincia" or not r["in_vista"]:
                    self.errore(f"{nome}: Ricomincia {r}")
                if self.righe() != self.attese[-1]:
                    self.errore(f"{nome}: l'ultima schermata non è rimasta")
                # Invio su Ricomincia: di nuovo dall'inizio.
                self.premi("Invio")
                self.attendi_schermata(1)
            self.guarda_eventi()
            self.b.chiudi_scheda()
        for nome, larghezza, altezza, fattore, mobile, _ in DISPOSITIVI:
            if nome in con_la_tela:
                self.senza_tela(nome, larghezza, altezza, fattore, mobile, con_la_tela[nome])


class prova_gesti(prova_pagina):
    """Quel che è un tasto e quel che non lo è."""

    def avanza_di(self, quante, nome, fai):
        prima = self.schermata_numero()
        fai()
        # La schermata attesa può tardare (il browser disegna quando può);
        # poi deve restare quella, senza andare oltre.
        limite = time.monotonic() + (5 if quante else 0.5)
        while self.schermata_numero() != prima + quante and time.monotonic() < limite:
            time.sleep(0.05)
        time.sleep(0.5)
        dopo = self.schermata_numero()
        if dopo != prima + quante:
            self.errore(f"{nome}: dalla schermata {prima} alla {dopo}, attese {quante} in più")

    def tasto(self, tasto, modificatori=0, ripetuto=False):
        tipo = "keyDown" if "text" in tasto else "rawKeyDown"
        self.b.invia("Input.dispatchKeyEvent",
                     dict(tasto, type=tipo, modifiers=modificatori, autoRepeat=ripetuto))

    def lascia(self, tasto, modificatori=0):
        su = {k: v for k, v in tasto.items() if k != "text"}
        self.b.invia("Input.dispatchKeyEvent", dict(su, type="keyUp", modifiers=modificatori))

    def centro(self, selettore):
        return self.b.valuta(f"(() => {{ const r = document.querySelector('{selettore}')"
                             ".getBoundingClientRect(); return [r.x + r.width / 2, "
                             "r.y + r.height / 2]; })()")

    def tocco(self, punti_per_passo, pausa=0.0):
        """Un gesto: una lista di passi, ognuno la lista delle dita giù."""
        self.b.invia("Input.dispatchTouchEvent",
                     {"type": "touchStart", "touchPoints": punti_per_passo[0]})
        for punti in punti_per_passo[1:]:
            self.b.invia("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": punti})
            time.sleep(0.02)
        time.sleep(pausa)
        self.b.invia("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def clic(self, x, y):
        for tipo in ("mousePressed", "mouseReleased"):
            self.b.invia("Input.dispatchMouseEvent",
                         {"type": tipo, "x": x, "y": y, "button": "left", "clickCount": 1})

    def esegui(self):
        self.b.invia("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.apri()
        self.b.valuta("window.addEventListener('keydown', e => { window.trattenuto = "
                      "e.defaultPrevented; })")
        for nome, tasto, modificatori in TASTI_DEL_BROWSER:
            def premi_e_lascia(tasto=tasto, modificatori=modificatori):
                self.b.valuta("window.trattenuto = null")
                self.tasto(tasto, modificatori)
                self.lascia(tasto, modificatori)
            self.avanza_di(0, nome, premi_e_lascia)
            if self.b.valuta("window.trattenuto") is not False:
                self.errore(f"{nome}: la pagina lo trattiene, il browser non lo riceve")

        # Un tasto tenuto giù: la pressione e venti ripetizioni.
        for nome in ("x", "Invio"):
            def tieni(nome=nome):
                self.tasto(TASTI[nome])
                for _ in range(20):
                    self.tasto(TASTI[nome], ripetuto=True)
                    time.sleep(0.03)
                self.lascia(TASTI[nome])
            self.avanza_di(1, f"{nome} tenuto giù", tieni)
        # Backspace porterebbe indietro: trattenuto, e vale un tasto.
        backspace = {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8}
        self.avanza_di(1, "Backspace", lambda: (self.tasto(backspace), self.lascia(backspace)))
        if self.b.valuta("window.trattenuto") is not True:
            self.errore("Backspace non è trattenuto")

        x, y = self.centro("#terminale")
        dito = {"x": x, "y": y}
        self.avanza_di(1, "un tocco", lambda: self.tocco([[dito]]))
        self.avanza_di(0, "uno scorrimento", lambda: self.tocco(
            [[{"x": x - 15 * i, "y": y}] for i in range(10)]))
        self.avanza_di(0, "un pizzico", lambda: self.tocco(
            [[{"x": x - 10 * i, "y": y, "id": 1}, {"x": x + 10 * i, "y": y + 5, "id": 2}]
             for i in range(6)]))
        self.avanza_di(0, "una pressione lunga", lambda: self.tocco([[dito]], pausa=0.8))
        self.avanza_di(1, "un clic sul terminale", lambda: self.clic(x, y))
        # Un clic sul titolo, poi un tasto: va alla lezione.
        tx, ty = self.centro("h1")
        self.clic(tx, ty)
        self.avanza_di(1, "un tasto dopo un clic fuori dal terminale", lambda: self.premi("x"))
        self.guarda_eventi()

        # Da capo: una raffica di 40 caratteri diversi a 13 ms l'uno (un
        # lettore di codici a barre) alla prima schermata, una schermata sola.
        # Ogni evento porta il suo momento, come quelli di una tastiera vera:
        # su una macchina carica il browser li riceve in ritardo, ma il
        # momento resta quello.
        def raffica():
            inizio = time.time()
            for i in range(40):
                c = "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36]
                lettera = {"key": c, "code": ("Key" + c.upper()) if c.isalpha() else "Digit" + c,
                           "windowsVirtualKeyCode": ord(c.upper()), "text": c,
                           "timestamp": inizio + i * 0.013}
                self.tasto(lettera)
                self.lascia(dict(lettera, timestamp=inizio + i * 0.013 + 0.005))
                time.sleep(0.013)

        self.apri()
        self.avanza_di(1, "una raffica di 40 caratteri a 13 ms", raffica)


class prova_accessibile(prova_pagina):
    """axe-core, contrasto elevato, pagina senza programma."""

    def __init__(self, browser, pagina, lezione, axe):
        super().__init__(browser, pagina, lezione)
        with open(axe, encoding="utf-8") as file:
            self.axe = file.read()

    def axe_pulito(self, quando):
        self.b.invia("Runtime.evaluate", {"expression": self.axe})
        risultato = self.b.invia("Runtime.evaluate", {
            "expression": "axe.run(document).then(r => r.violations.map(v => v.id + ': ' + "
                          "v.nodes.map(n => n.target.join(' ')).join(', ')))",
            "awaitPromise": True, "returnByValue": True}, secondi=60)
        violazioni = risultato["result"].get("value")
        if violazioni != []:
            self.errore(f"axe-core {quando}: {violazioni}")

    def avviso(self):
        return self.b.valuta("(() => { const a = document.getElementById('avviso'); "
                             "return a && a.checkVisibility() ? a.textContent : ''; })()")

    def esegui(self):
        self.apri()
        self.axe_pulito("alla prima pausa")
        # A contrasto elevato il testo per i lettori di schermo resta invisibile.
        self.b.invia("Emulation.setEmulatedMedia",
                     {"features": [{"name": "forced-colors", "value": "active"}]})
        colori = self.b.valuta("Array.from(document.querySelectorAll("
                               "'.xterm-accessibility-tree > div, .xterm .live-region'))"
                               ".map(e => getComputedStyle(e).color)")
        visibili = [c for c in colori if c != "rgba(0, 0, 0, 0)"]
        if not colori or visibili:
            self.errore(f"a contrasto elevato il testo nascosto si vede: {set(visibili)}")
        self.b.invia("Emulation.setEmulatedMedia", {"features": []})
        for numero in range(1, self.ultima + 1):
            self.premi("x")
            if numero < self.ultima and not self.attendi_schermata(numero + 1):
                return
        if not self.attendi_fine():
            self.errore("nessuna riga di fine")
        self.axe_pulito("alla fine")
        self.guarda_eventi()

        # Senza JavaScript: un messaggio in italiano, e nient'altro da aspettare.
        self.b.nuova_scheda()
        self.b.invia("Emulation.setScriptExecutionDisabled", {"value": True})
        self.b.vai("file://" + self.pagina)
        time.sleep(1)
        testo = self.b.valuta("document.body.innerText")
        if "JavaScript" not in testo or "non è partita" in testo:
            self.errore("senza JavaScript la pagina non lo dice:\n" + testo)
        self.b.chiudi_scheda()

        # Con una Content-Security-Policy della scuola: nessuno script, o
        # script ma non WebAssembly.
        for politica, atteso in (("script-src 'none'", "non è partita"),
                                 ("script-src 'unsafe-inline'", "WebAssembly")):
            with servitore(self.pagina, politica) as indirizzo:
                self.b.nuova_scheda()
                self.b.vai(indirizzo)
                # Il Worker vietato lo dice quando il browser ci prova: su una
                # macchina carica anche dopo qualche secondo.
                limite = time.monotonic() + 15
                avviso = self.avviso()
                while atteso not in avviso and time.monotonic() < limite:
                    time.sleep(0.1)
                    avviso = self.avviso()
                if atteso not in avviso:
                    self.errore(f"con {politica} nessun avviso che dica «{atteso}»: «{avviso}»")
                self.b.eventi_arrivati()
                self.b.chiudi_scheda()


# Il numero della schermata che la vista mostra accanto al titolo del codice.
SCHERMATA_DELLA_VISTA = ("(() => { const n = document.getElementById('numero-schermata'); "
                         "const m = n && /schermata (\\d+)/.exec(n.textContent); "
                         "return m ? Number(m[1]) : 0; })()")

# Le righe segnate sono in vista nel loro riquadro, e il riquadro sta
# accanto al terminale. Il blocco della schermata: dall'ultima riga segnata
# (la pausa) in su, per le righe segnate e quelle senza codice fra loro; le
# sue righe segnate in vista, dalla prima, quante il riquadro ne tiene.
DISPOSIZIONE = """(() => {
  const t = document.getElementById('terminale').getBoundingClientRect();
  const s = document.getElementById('sorgente').getBoundingClientRect();
  const segnate = document.querySelectorAll('#sorgente .eseguita');
  const ultima = segnate[segnate.length - 1];
  const blocco = [ultima];
  for (let r = ultima.previousElementSibling; r; r = r.previousElementSibling) {
    if (r.classList.contains('eseguita')) blocco.unshift(r);
    else if (!/^\\s*(\\/\\/.*|[{}]\\s*)?$/.test(r.textContent.replace(/\\n$/, ''))) break;
  }
  const dentro = r => { const q = r.getBoundingClientRect();
                        return q.top >= s.top - 1 && q.bottom <= s.bottom + 1; };
  // Tutte, o fino al bordo in basso del riquadro (la prima che non ci
  // sta è tagliata da lui, non saltata).
  const fuori = blocco.find(r => !dentro(r));
  return {accanto: s.left >= t.right && s.top < t.bottom,
          passo_in_vista: dentro(blocco[0]) &&
                          (!fuori || fuori.getBoundingClientRect().bottom > s.bottom),
          blocco: blocco.length, in_vista: blocco.filter(dentro).length,
          codice_leggibile:
            parseFloat(getComputedStyle(document.getElementById('sorgente')).fontSize)};
})()"""

# Gli indirizzi nella memoria in parole, e se ci sono frecce.
MEMORIA = """(() => ({
  indirizzi: Object.fromEntries(Array.from(document.querySelectorAll('#memoria-in-parole tr'))
    .map(r => [r.cells[0].textContent, r.cells[2].textContent])),
  frecce: document.querySelectorAll('#frecce path.freccia').length,
}))()"""


# Una schermata già vista: se c'è, il suo testo, il numero accanto al codice,
# le frecce, che cosa sente un lettore di schermo.
RIVISTA = """(() => ({
  passata: !document.getElementById('passata').hidden,
  testo: document.getElementById('passata-testo').textContent,
  schermata: document.getElementById('numero-schermata').textContent,
  frecce: document.querySelectorAll('#frecce path.freccia').length,
  annuncio: document.getElementById('annuncio').textContent,
}))()"""


# Su un proiettore, alla schermata 4: il carattere del terminale, del codice
# e della memoria; che cosa sta in vista; dove partono e arrivano le frecce.
PROIETTORE = """(() => {
  const px = e => parseFloat(getComputedStyle(e).fontSize);
  const dentro = (r, c) => r.left >= c.left - 1 && r.right <= c.right + 1 &&
                           r.top >= c.top - 1 && r.bottom <= c.bottom + 1;
  const vista = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
  const memoria = document.getElementById('memoria');
  const m = memoria.getBoundingClientRect();
  const scatole = Array.from(document.querySelectorAll('#scatole .scatola'));
  const frecce = Array.from(document.querySelectorAll('#frecce path.freccia'));
  const numeri = f => f.getAttribute('d').match(/-?[0-9.]+/g).map(Number);
  // La riga dove la lezione è adesso: l'ultima segnata (una funzione
  // chiamata prima può stare più su, fuori dal riquadro).
  const segnate = document.querySelectorAll('#sorgente .eseguita');
  const riga = segnate[segnate.length - 1];
  const sorgente = document.getElementById('sorgente').getBoundingClientRect();
  const testi = Array.from(
    document.querySelectorAll('#sorgente, #memoria .scatola span, #percorsi')).map(px);
  return {
    terminale: px(document.querySelector('.xterm-rows')),
    codice: px(document.getElementById('sorgente')),
    memoria: px(document.querySelector('#memoria .scatola')),
    minimo: Math.min(...testi),
    scatole_fuori: scatole.filter(s => !dentro(s.getBoundingClientRect(), vista) ||
                                       !dentro(s.getBoundingClientRect(), m)).length,
    scatole: scatole.length,
    frecce_fuori: frecce.filter(f => !dentro(f.getBoundingClientRect(), vista)).length,
    estremi: frecce.map(f => { const n = numeri(f); return [n.slice(0, 2), n.slice(-2)]; }),
    riga_in_vista: !!riga && riga.getBoundingClientRect().top >= sorgente.top - 1 &&
      riga.getBoundingClientRect().bottom <= Math.min(sorgente.bottom, innerHeight) + 1,
    larghezza_terminale: document.getElementById('terminale').getBoundingClientRect().width,
    altezza_codice: sorgente.height,
    // La memoria nella fascia sotto il terminale.
    sotto: m.top >= document.getElementById('terminale').getBoundingClientRect().bottom,
    scorre: document.documentElement.scrollHeight > innerHeight + 1 ||
            document.documentElement.scrollWidth > innerWidth + 1,
  };
})()"""

# A contrasto elevato: i colori delle frecce, delle scatole e delle righe
# eseguite, e lo sfondo su cui stanno.
COLORI = r"""(() => {
  const sfondo = e => {
    for (; e; e = e.parentElement) {
      const c = getComputedStyle(e).backgroundColor;
      if (!/^rgba\(.*, 0\)$/.test(c) && c !== 'transparent') return c;
    }
    return 'rgb(255, 255, 255)';
  };
  const freccia = document.querySelector('#frecce path.freccia');
  const percorso = document.querySelector('#frecce path.freccia.percorso');
  const punta = document.querySelector('#punta path');
  const scatola = document.querySelector('#scatole .contenuto');
  // La riga dove la lezione è adesso: l'ultima segnata (una funzione
  // chiamata prima può stare più su, fuori dal riquadro).
  const segnate = document.querySelectorAll('#sorgente .eseguita');
  const riga = segnate[segnate.length - 1];
  // Un pulsante spento (Schermata dopo, adesso): il suo testo con la sua
  // trasparenza, sul suo sfondo.
  const spento = document.querySelector('#comandi-pannelli button:disabled');
  const rgb = c => c.match(/[\d.]+/g).map(Number);
  let spento_colore = null;
  if (spento) {
    const o = Number(getComputedStyle(spento).opacity);
    const a = rgb(getComputedStyle(spento).color), f = rgb(sfondo(spento));
    spento_colore = 'rgb(' + [0, 1, 2].map(i => Math.round(a[i] * o + f[i] * (1 - o)))
      .join(', ') + ')';
  }
  return {
    spento: spento && [spento_colore, sfondo(spento)],
    sfondo: sfondo(document.getElementById('memoria')),
    freccia: freccia && getComputedStyle(freccia).stroke,
    percorso: percorso && getComputedStyle(percorso).stroke,
    punta: getComputedStyle(punta).fill,
    punta_percorso: getComputedStyle(document.querySelector('#punta-percorso path')).fill,
    bordo: getComputedStyle(scatola).borderTopColor,
    riga: riga && [getComputedStyle(riga).color, sfondo(riga)],
  };
})()"""


# Il bordo di un pulsante dei pannelli premuto, e dello stesso non premuto.
PREMUTO_SENZA_COLORI = r"""(() => {
  const b = document.querySelector('[data-pannello=codice]');
  const bordo = () => getComputedStyle(b).borderTopStyle + ' ' + getComputedStyle(b).borderTopWidth;
  const premuto = bordo();
  b.setAttribute('aria-pressed', 'false');
  const non_premuto = bordo();
  b.setAttribute('aria-pressed', 'true');
  return premuto !== non_premuto;
})()"""


def luminanza(colore):
    r, g, b = (int(x) / 255 for x in re.findall(r"\d+", colore)[:3])
    lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in (r, g, b)]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrasto(a, b):
    la, lb = sorted((luminanza(a), luminanza(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def contrasti_bassi(c):
    """Le frecce, le punte, i bordi e le righe eseguite sotto 3:1 (COLORI)."""
    coppie = {"freccia": (c["freccia"], c["sfondo"]), "punta": (c["punta"], c["sfondo"]),
              "percorso": (c["percorso"], c["sfondo"]),
              "punta del percorso": (c["punta_percorso"], c["sfondo"]),
              "bordo": (c["bordo"], c["sfondo"]), "riga eseguita": c["riga"]}
    if c.get("spento"):
        coppie["pulsante spento"] = c["spento"]
    return [(nome, primo, secondo) for nome, (primo, secondo) in coppie.items()
            if contrasto(primo, secondo) < 3]


# La prima riga eseguita di ogni schermata della lezione di oggi
# (tests/lezioni/oggi.cpp).
PRIME_RIGHE_DI_OGGI = [26, 41, 54, 64, 77, 87, 98]

# I proiettori più comuni, e il più piccolo.
PROIETTORI = [(1024, 768), (1280, 720), (1366, 768), (1920, 1080)]


class prova_aula(prova_pagina):
    """La vista accanto al terminale su un proiettore, con la lezione di
    oggi copiata tra le prove (tests/lezioni/oggi.cpp): quel che mostra a
    ogni schermata lo prova web_lezioni.py; qui dove sta, i pannelli, i
    clic e la tastiera. Le schermate si contano con la vista, non con la
    trascrizione della lezione dell'insegnante."""

    PAUSE = 7

    def schermata_numero(self):
        return self.b.valuta(SCHERMATA_DELLA_VISTA) or 0

    def indirizzi_del_terminale(self):
        testo = "\n".join(self.b.valuta(LEGGI_RIGHE))
        return dict(re.findall(r"indirizzo &(\w+) = (\S+)", testo))

    def clic(self, selettore):
        x, y = self.b.valuta(f"(() => {{ const r = document.querySelector('{selettore}')"
                             ".getBoundingClientRect(); "
                             "return [r.x + 20, r.y + r.height / 2]; })()")
        for tipo in ("mousePressed", "mouseReleased"):
            self.b.invia("Input.dispatchMouseEvent",
                         {"type": tipo, "x": x, "y": y, "button": "left", "clickCount": 1})

    def esegui(self):
        self.b.invia("Emulation.setDeviceMetricsOverride",
                     {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})
        self.b.vai("file://" + self.pagina)
        if not self.attendi_schermata(1):
            return
        for numero in range(1, self.PAUSE + 1):
            d = self.b.valuta(DISPOSIZIONE)
            if not d["accanto"] or not d["passo_in_vista"] or d["codice_leggibile"] < 12:
                self.errore(f"schermata {numero} a 1024x768: {d}")
            # Il blocco della schermata anche a 16:9.
            self.b.invia("Emulation.setDeviceMetricsOverride",
                         {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})
            time.sleep(0.4)
            d = self.b.valuta(DISPOSIZIONE)
            if not d["passo_in_vista"]:
                self.errore(f"schermata {numero} a 1280x720, righe del blocco in vista: {d}")
            self.b.invia("Emulation.setDeviceMetricsOverride",
                         {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})
            time.sleep(0.4)
            c = self.b.valuta(CARATTERI)
            if c["fuori_vista"] or c["scorre"]:
                self.errore(f"schermata {numero} a 1024x768: {c['fuori_vista']} caratteri "
                            "del terminale fuori vista")
            if numero == 3:
                # Gli indirizzi della memoria sono quelli che il terminale
                # scrive. Il testo per i lettori di schermo si ridisegna a
                # ogni cambio del terminale: su una macchina carica lo si
                # rilegge finché c'è.
                limite = time.monotonic() + 10
                terminale = self.indirizzi_del_terminale()
                while len(terminale) != 4 and time.monotonic() < limite:
                    time.sleep(0.1)
                    terminale = self.indirizzi_del_terminale()
                memoria = self.b.valuta(MEMORIA)["indirizzi"]
                if len(terminale) != 4 or any(memoria.get(n) != v for n, v in terminale.items()):
                    self.errore(f"indirizzi: terminale {terminale}, memoria {memoria}")
            if numero == 2:
                self.fuoco_dei_pulsanti()
                # Un clic nel codice, poi un tasto: una schermata.
                self.clic("#sorgente")
            if numero == 4:
                self.proiettori()
                self.b.invia("Emulation.setDeviceMetricsOverride",
                             {"width": 1024, "height": 768, "deviceScaleFactor": 1,
                              "mobile": False})
                # Nascondere e rimostrare la memoria, poi un tasto: una
                # schermata; le frecce tornano.
                self.clic("[data-pannello=memoria]")
                if not self.b.valuta("document.getElementById('memoria').hidden"):
                    self.errore("il pulsante non nasconde la memoria")
                self.clic("[data-pannello=memoria]")
                if self.b.valuta(MEMORIA)["frecce"] != 3:
                    self.errore("rimostrata la memoria, le tre frecce non ci sono")
            if numero == 3:
                self.pannello_da_tastiera()
            if numero == 5:
                # Alla schermata 5 ci sono le frecce e i percorsi.
                self.contrasto_elevato()
                self.da_tastiera()
                self.indietro_e_avanti()
            if numero == self.PAUSE:
                # Il codice nascosto resta nascosto quando si ricomincia.
                self.clic("[data-pannello=codice]")
            self.premi("Invio" if numero == self.PAUSE else "x")
            if numero < self.PAUSE and not self.attendi_schermata(numero + 1):
                return
        if not self.attendi_fine():
            self.errore("nessuna riga di fine dopo Invio all'ultima pausa")
        self.passato_dopo_la_fine()
        self.guarda_eventi()
        self.caricamenti = 0
        self.premi("Invio")
        if self.attendi_schermata(1):
            self.guarda_eventi()
            if self.caricamenti:
                self.errore("Ricomincia ha ricaricato la pagina")
            if not self.b.valuta("document.getElementById('codice').hidden"):
                self.errore("Ricomincia ha rimostrato il codice nascosto")
            if self.b.valuta("document.activeElement.className") != "xterm-helper-textarea":
                self.errore("dopo Ricomincia il terminale non ha la tastiera")
        self.dispensa()

    def indietro_e_avanti(self):
        """Dalla schermata 5, due volte Schermata prima: la schermata 3 com'era
        (il suo testo sopra il terminale, annunciato; la sua memoria, senza
        frecce); un tasto della lezione torna alla 5 senza andare avanti (il
        prossimo porta alla 6, lo guarda chi chiama)."""
        viva = self.b.valuta(LEGGI_RIGHE)
        self.clic("#indietro")
        self.clic("#indietro")
        r = self.b.valuta(RIVISTA)
        if not r["passata"] or "visualizzazione degli indirizzi" not in r["testo"] or \
                r["schermata"] != "\u2014 schermata 3 (gi\u00e0 vista)" or r["frecce"] != 0 or \
                not r["annuncio"].startswith("Schermata 3, gi\u00e0 vista"):
            self.errore(f"indietro di due dalla schermata 5: {r}")
        self.clic("#avanti")
        if self.b.valuta(RIVISTA)["schermata"] != "\u2014 schermata 4 (gi\u00e0 vista)":
            self.errore("avanti dalla schermata 3 non mostra la 4")
        self.premi("x")
        time.sleep(0.5)
        r = self.b.valuta(RIVISTA)
        if r["passata"] or r["schermata"] != "\u2014 schermata 5" or r["frecce"] != 3 or \
                self.b.valuta(LEGGI_RIGHE) != viva:
            self.errore(f"un tasto non riporta alla schermata 5, o la fa andare avanti: {r}")

    def fuoco_dei_pulsanti(self):
        """Alla schermata 2, Invio su Schermata prima mostra la 1 e spegne il
        pulsante: la tastiera passa a Schermata dopo; Invio lì torna ad
        adesso, lo spegne, e la tastiera passa a Schermata prima."""
        attivo = "document.activeElement.id || document.activeElement.tagName"
        self.b.valuta("(document.getElementById('indietro').focus(), true)")
        for pulsante, schermata, poi in (
                ("Schermata prima", "\u2014 schermata 1 (gi\u00e0 vista)", "avanti"),
                ("Schermata dopo", "\u2014 schermata 2", "indietro")):
            self.premi("Invio")
            time.sleep(0.3)
            if self.b.valuta(RIVISTA)["schermata"] != schermata or self.b.valuta(attivo) != poi:
                self.errore(f"Invio su {pulsante} alla schermata 2: {self.b.valuta(RIVISTA)}, "
                            f"la tastiera a {self.b.valuta(attivo)}")

    def passato_dopo_la_fine(self):
        """Finita la lezione, la schermata sul terminale (la 7) non è "già
        vista": due volte Schermata prima mostrano la 6 e la 5, due volte
        Schermata dopo la 6 e di nuovo adesso, e il pulsante si spegne; un
        tasto della lezione sul passato torna ad adesso."""
        stati = []
        for pulsante in ("indietro", "indietro", "avanti", "avanti"):
            self.b.valuta(f"(document.getElementById('{pulsante}').click(), true)")
            time.sleep(0.2)
            stati.append(self.b.valuta(RIVISTA)["schermata"])
        attese = ["\u2014 schermata 6 (gi\u00e0 vista)", "\u2014 schermata 5 (gi\u00e0 vista)",
                  "\u2014 schermata 6 (gi\u00e0 vista)", "\u2014 schermata 7"]
        if stati != attese or not self.b.valuta("document.getElementById('avanti').disabled"):
            self.errore(f"dopo la fine, prima, prima, dopo, dopo: {stati}")
        self.b.valuta("(document.getElementById('indietro').click(), true)")
        self.b.valuta("(document.getElementById('ricomincia').focus(), true)")
        self.premi("x")
        time.sleep(0.3)
        if self.b.valuta(RIVISTA)["passata"]:
            self.errore("dopo la fine un tasto della lezione non torna ad adesso")

    def proiettori(self):
        """A ogni misura: il terminale intero, le righe segnate e ogni
        scatola in vista, il codice e la memoria grandi almeno 0,7 volte il
        terminale; un pannello nascosto lascia il posto agli altri."""
        for larghezza, altezza in PROIETTORI:
            misura = f"{larghezza}x{altezza}"
            self.b.invia("Emulation.setDeviceMetricsOverride",
                         {"width": larghezza, "height": altezza, "deviceScaleFactor": 1,
                          "mobile": False})
            time.sleep(0.5)
            c = self.b.valuta(CARATTERI)
            if c["fuori_vista"]:
                self.errore(f"{misura}: {c['fuori_vista']} caratteri del terminale fuori vista")
            p = self.b.valuta(PROIETTORE)
            if p["scorre"] or not p["riga_in_vista"] or p["scatole_fuori"] or \
                    p["frecce_fuori"] or p["scatole"] != 4:
                self.errore(f"{misura}: la pagina scorre, o righe segnate, scatole o frecce "
                            f"fuori vista: {p}")
            # A 4:3 la fascia sotto il terminale è della memoria; a 16:9 non
            # c'è fascia, e la memoria sta accanto.
            if p["sotto"] != (larghezza / altezza < 1.5):
                self.errore(f"{misura}: la memoria "
                            f"{'sotto' if p['sotto'] else 'accanto'} al terminale")
            soglia = max(12, 0.7 * p["terminale"]) - 0.01
            if p["codice"] < soglia or p["memoria"] < soglia or p["minimo"] < 12:
                self.errore(f"{misura}: terminale {p['terminale']} px, codice {p['codice']}, "
                            f"memoria {p['memoria']}, il testo più piccolo {p['minimo']}")
            for _, fine in p["estremi"]:
                for inizio, _ in p["estremi"]:
                    if math.dist(fine, inizio) < 8:
                        self.errore(f"{misura}: una punta di freccia copre una coda: "
                                    f"{p['estremi']}")
            # Il codice nascosto: il suo posto al terminale e alla memoria.
            self.clic("[data-pannello=codice]")
            time.sleep(0.4)
            senza_codice = self.b.valuta(PROIETTORE)
            if senza_codice["larghezza_terminale"] <= p["larghezza_terminale"] or \
                    senza_codice["scatole_fuori"]:
                self.errore(f"{misura}: nascosto il codice, il terminale non cresce o la "
                            f"memoria esce dalla vista: {senza_codice}")
            self.clic("[data-pannello=codice]")
            # La memoria nascosta: il suo posto al codice.
            self.clic("[data-pannello=memoria]")
            time.sleep(0.4)
            senza_memoria = self.b.valuta(PROIETTORE)
            # Con la memoria sotto il terminale il codice ha già tutta
            # l'altezza.
            cresce = senza_memoria["altezza_codice"] >= p["altezza_codice"] if p["sotto"] else \
                senza_memoria["altezza_codice"] > p["altezza_codice"]
            if not cresce or \
                    senza_memoria["larghezza_terminale"] < p["larghezza_terminale"] - 1:
                self.errore(f"{misura}: nascosta la memoria, il codice non cresce: "
                            f"{senza_memoria}, prima {p}")
            self.clic("[data-pannello=memoria]")
            time.sleep(0.3)

    def contrasto_elevato(self):
        """A contrasto elevato, chiaro e scuro: frecce, scatole e righe
        eseguite leggibili (almeno 3:1)."""
        for tema in ("light", "dark"):
            self.b.invia("Emulation.setEmulatedMedia", {"features": [
                {"name": "forced-colors", "value": "active"},
                {"name": "prefers-color-scheme", "value": tema}]})
            time.sleep(0.3)
            for nome, primo, secondo in contrasti_bassi(self.b.valuta(COLORI)):
                self.errore(f"contrasto elevato {tema}: {nome} {primo} su {secondo}")
            # Premuto o no, un pulsante dei pannelli si distingue senza colori.
            if not self.b.valuta(PREMUTO_SENZA_COLORI):
                self.errore(f"contrasto elevato {tema}: i pulsanti dei pannelli, premuti o no, "
                            "sono uguali")
        self.b.invia("Emulation.setEmulatedMedia", {"features": []})

    def dispensa(self):
        """La stampa su A4: ogni schermata, ognuna su un foglio solo con le
        righe del suo passo; nessun pulsante."""
        if not self.attendi_dispensa():
            return
        pdf = self.b.invia("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69,
                                               "preferCSSPageSize": True})["data"]
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "dispensa.pdf")
            with open(percorso, "wb") as file:
                file.write(base64.b64decode(pdf))
            testo = subprocess.run(["pdftotext", "-layout", percorso, "-"], check=True,
                                   stdout=subprocess.PIPE).stdout.decode("utf-8")
        fogli = testo.split("\f")
        # Il titolo intero, con la data, sul primo foglio.
        titolo = " ".join(self.b.valuta("document.querySelector('main > h1').textContent")
                          .split())
        if titolo not in " ".join(fogli[0].split()):
            self.errore(f"stampa: il primo foglio non ha il titolo intero «{titolo}»")
        righe_del_codice = self.b.valuta(
            "document.getElementById('sorgente-lezione').textContent.replace(/^\\n/, '')"
            ".split('\\n')")
        for numero, prima_riga in enumerate(PRIME_RIGHE_DI_OGGI, start=1):
            con_titolo = [f for f in fogli if re.search(rf"Schermata {numero}\b", f)]
            if len(con_titolo) != 1:
                self.errore(f"stampa: la schermata {numero} è su {len(con_titolo)} fogli")
                continue
            codice = righe_del_codice[prima_riga - 1].strip()
            foglio = re.sub(r"\s+", " ", con_titolo[0])
            if re.sub(r"\s+", " ", codice) not in foglio or MESSAGGIO.strip() not in foglio:
                self.errore(f"stampa: la schermata {numero} non ha accanto «{codice}» "
                            "o il messaggio della pausa")
        for pulsante in ("Ricomincia", "Stampa la lezione", "La memoria"):
            if pulsante in testo:
                self.errore(f"stampa: c'è «{pulsante}»")
        self.foglio_da_tenere(fogli, len(PRIME_RIGHE_DI_OGGI))
        self.frecce_sulla_carta()

    def frecce_sulla_carta(self):
        """Nel disegno stampato ogni punta è grande almeno 2 mm, e due
        frecce vicine stanno ad almeno 2 mm (le linee non si toccano)."""
        self.b.invia("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            misure = self.b.valuta("""Array.from(document.querySelectorAll('#dispensa .disegno'))
              .map(function (d) {
                const mm = d.getBoundingClientRect().width / (96 / 25.4) / d.viewBox.baseVal.width;
                const m = d.querySelector('marker');
                const x = Array.from(d.querySelectorAll('path[marker-end]'))
                  .map(p => Number(p.getAttribute('d').split(' ')[4])).sort((a, b) => a - b);
                let vicine = Infinity;
                for (let i = 1; i < x.length; i++)
                  vicine = Math.min(vicine, (x[i] - x[i - 1]) * mm);
                return { punta: Number(m.getAttribute('markerWidth')) * mm,
                         unita: m.getAttribute('markerUnits'), vicine: vicine, frecce: x.length };
              })""")
        finally:
            self.b.invia("Emulation.setEmulatedMedia", {"media": ""})
        if not any(m["frecce"] for m in misure):
            self.errore(f"stampa: nessuna freccia nei disegni ({misure})")
        for numero, m in enumerate(misure, start=1):
            if m["frecce"] and (m["punta"] < 2 or m["unita"] != "userSpaceOnUse"):
                self.errore(f"stampa: alla schermata {numero} la punta di una freccia è "
                            f"{m['punta']:.2f} mm ({m['unita']})")
            if m["frecce"] > 1 and m["vicine"] < 2:
                self.errore(f"stampa: alla schermata {numero} due frecce stanno a "
                            f"{m['vicine']:.2f} mm")

    def pannello_da_tastiera(self):
        """Il codice col fuoco scorre con le frecce, Pag giù e Inizio, e non
        conta come tasto; poi il tasto della prova (una lettera) fa una
        schermata."""
        prima = self.schermata_numero()
        self.b.valuta("document.getElementById('sorgente').focus()")
        self.b.valuta("document.getElementById('sorgente').scrollTop = 0")
        self.premi("freccia giù")
        self.premi("Pag giù")
        time.sleep(0.3)
        sotto = self.b.valuta("document.getElementById('sorgente').scrollTop")
        self.premi("Inizio")
        time.sleep(0.3)
        sopra = self.b.valuta("document.getElementById('sorgente').scrollTop")
        if not sotto > 0 or sopra != 0:
            self.errore(f"il codice col fuoco non scorre con i tasti: {sotto}, poi {sopra}")
        if self.schermata_numero() != prima:
            self.errore("le frecce nel codice hanno contato come tasti della lezione")

    def da_tastiera(self):
        """Maiusc+Tab dal terminale porta al pulsante della memoria, senza
        contare come un tasto; Invio lo preme e il pulsante resta col fuoco;
        Tab torna avanti. Poi il tasto della prova fa una schermata."""
        attivo = "document.activeElement.dataset.pannello || document.activeElement.className"
        prima = self.schermata_numero()
        # Prima il cursore dei passi e "Passo prima" ("Passo dopo", come
        # "Schermata dopo", guardando adesso è spento, e Tab lo salta),
        # "Schermata prima", "Stampa la lezione", poi la memoria.
        for _ in range(5):
            self.premi("Tab", MAIUSC)
        if self.b.valuta(attivo) != "memoria":
            self.errore(f"Maiusc+Tab porta a {self.b.valuta(attivo)}, non al pulsante "
                        "della memoria")
            return
        self.premi("Invio")
        if not self.b.valuta("document.getElementById('memoria').hidden"):
            self.errore("Invio sul pulsante non nasconde la memoria")
        if self.b.valuta(attivo) != "memoria":
            self.errore("dopo Invio il pulsante non ha più il fuoco")
        self.premi("Invio")
        self.premi("Tab")
        time.sleep(0.3)
        if self.schermata_numero() != prima:
            self.errore("Tab, Maiusc+Tab o Invio sul pulsante hanno contato come tasti")
        if self.b.valuta("document.getElementById('memoria').hidden"):
            self.errore("il secondo Invio non rimostra la memoria")


class servitore:
    """La pagina da un server locale, con una Content-Security-Policy."""

    def __init__(self, pagina, politica):
        cartella = os.path.dirname(pagina)

        class gestore(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                self.send_header("Content-Security-Policy", politica)
                super().end_headers()

            def log_message(self, *_):
                pass

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(gestore, directory=cartella))
        self.indirizzo = (f"http://127.0.0.1:{self.server.server_address[1]}/" +
                          os.path.basename(pagina))

    def __enter__(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self.indirizzo

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True,
                           choices=["compila", "pagina", "lezione", "debug", "dispositivi",
                                    "gesti", "accessibile", "aula"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--attesa", required=True)
    a = argomenti.parse_args()

    if a.prova == "compila":
        compila(a.sorgenti, a.cartella)
        compila(a.sorgenti, os.path.join(a.cartella, "debug"), "-DCMAKE_BUILD_TYPE=Debug")
        print("1 passed, 0 failed")
        return 0

    with open(a.attesa, encoding="ascii", newline="") as file:
        lezione = file.read()
    pagina = os.path.join(a.cartella, "puntatori.html")
    if a.prova == "debug":
        pagina = os.path.join(a.cartella, "debug", "puntatori.html")
    elif a.prova == "aula":
        pagina = os.path.join(a.cartella, "lezioni", "oggi.html")
    # La pagina da sola, in una cartella vuota: nessun altro file l'aiuta.
    with tempfile.TemporaryDirectory() as vuota:
        pagina = shutil.copy(pagina, vuota)
        with chromium() as browser:
            browser.nuova_scheda()
            if a.prova == "pagina":
                p = prova_pagina(browser, pagina, lezione)
            elif a.prova == "lezione":
                p = prova_pagina(browser, pagina, lezione)
                p.esegui = p.una_lezione
            elif a.prova == "debug":
                p = prova_debug(browser, pagina, lezione)
            elif a.prova == "dispositivi":
                p = prova_dispositivi(browser, pagina, lezione)
            elif a.prova == "gesti":
                p = prova_gesti(browser, pagina, lezione)
            elif a.prova == "aula":
                p = prova_aula(browser, pagina, lezione)
            else:
                axe = os.path.join(a.sorgenti, "web", "node_modules", "axe-core", "axe.min.js")
                p = prova_accessibile(browser, pagina, lezione, axe)
            p.esegui()
    return esito(p.errori)


if __name__ == "__main__":
    sys.exit(main())
