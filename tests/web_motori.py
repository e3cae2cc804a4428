#!/usr/bin/env python3
"""La pagina della lezione negli altri due motori dei browser, aperta da sola
in una cartella vuota (file://): Firefox (firefox-esr, guidato con WebDriver
BiDi, il server che ha dentro) e WebKit, il motore di Safari e di ogni iPad
(WebKitGTK, guidato con WebKitWebDriver, sotto Xvfb).

Prove (--prova firefox o webkit): Tab e Maiusc+Tab non contano; ogni
schermata esatta, una per tasto, e quel che ne sente un lettore di schermo
(freccia, F5, Pag giù, Inizio, è, Spazio, una lettera), nessuna saltata;
l'ultima pausa chiusa con Invio: l'ultima schermata resta, la riga di fine
si vede e Ricomincia ha la tastiera. La vista accanto al terminale la prova
web_lezioni.py.
"""
import argparse
import asyncio
import base64
import glob
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
from chromium import ferma  # noqa: E402
from trascrizione import esito  # noqa: E402
from web_chromium import (COLORI, PREMUTO_SENZA_COLORI, contrasti_bassi,  # noqa: E402
                          prova_pagina)

# I tasti di WebDriver, uno diverso per pausa.
TASTI = [("freccia giù", "\ue015"), ("F5", "\ue035"), ("Pag giù", "\ue00f"),
         ("Inizio", "\ue011"), ("è", "è"), ("Spazio", " "), ("x", "x")]
INVIO = ("Invio", "\ue007")
TAB, MAIUSC = "\ue004", "\ue008"


def azioni_tasti(tasti):
    return ([{"type": "keyDown", "value": t} for t in tasti] +
            [{"type": "keyUp", "value": t} for t in reversed(tasti)])


def porta_libera():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class firefox:
    """firefox-esr senza finestra, con WebDriver BiDi su un WebSocket."""

    def __init__(self, preferenze=None):
        import websockets  # pylint: disable=import-outside-toplevel
        self.profilo = tempfile.mkdtemp(prefix="puntatori-firefox-")
        # Preferenze del profilo (i colori forzati del contrasto elevato).
        with open(os.path.join(self.profilo, "user.js"), "w", encoding="utf-8") as file:
            for nome, valore in (preferenze or {}).items():
                file.write(f"user_pref({json.dumps(nome)}, {json.dumps(valore)});\n")
        porta = porta_libera()
        self.processo = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profilo,
             f"--remote-debugging-port={porta}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ciclo = asyncio.new_event_loop()
        asyncio.set_event_loop(self.ciclo)
        self.numero = 0
        limite = time.monotonic() + 60
        while True:
            try:
                self.ws = self.ciclo.run_until_complete(websockets.connect(
                    f"ws://127.0.0.1:{porta}/session", max_size=1 << 24))
                break
            except OSError:
                if time.monotonic() > limite or self.processo.poll() is not None:
                    raise
                time.sleep(0.2)
        self.comando("session.new", {"capabilities": {}})
        albero = self.comando("browsingContext.getTree", {})
        self.contesto = albero["contexts"][0]["context"]

    def comando(self, metodo, parametri):
        self.numero += 1
        numero = self.numero

        async def scambio():
            await self.ws.send(json.dumps({"id": numero, "method": metodo, "params": parametri}))
            while True:
                risposta = json.loads(await asyncio.wait_for(self.ws.recv(), 60))
                if risposta.get("id") == numero:
                    return risposta

        risposta = self.ciclo.run_until_complete(scambio())
        if risposta.get("type") != "success":
            raise RuntimeError(f"{metodo}: {risposta}")
        return risposta["result"]

    def vai(self, indirizzo):
        self.comando("browsingContext.navigate",
                     {"context": self.contesto, "url": indirizzo, "wait": "complete"})

    def valuta(self, espressione):
        risultato = self.comando("script.evaluate", {
            "expression": f"JSON.stringify({espressione})",
            "target": {"context": self.contesto}, "awaitPromise": False})
        if risultato.get("type") != "success":
            raise RuntimeError(f"{espressione}: {risultato}")
        return json.loads(risultato["result"]["value"])

    def stampa(self):
        """La pagina stampata su A4, in PDF."""
        return base64.b64decode(self.comando("browsingContext.print", {
            "context": self.contesto, "page": {"width": 21.0, "height": 29.7}})["data"])

    def misura(self, larghezza, altezza):
        """La vista della pagina, come un proiettore."""
        self.comando("browsingContext.setViewport", {
            "context": self.contesto, "viewport": {"width": larghezza, "height": altezza}})

    def premi(self, tasto):
        self.premi_insieme([tasto])

    def premi_insieme(self, tasti):
        """Giù uno dopo l'altro, su al contrario: Maiusc+Tab è [MAIUSC, TAB]."""
        self.comando("input.performActions", {"context": self.contesto, "actions": [
            {"type": "key", "id": "tastiera", "actions": azioni_tasti(tasti)}]})

    def chiudi(self):
        try:
            self.comando("browser.close", {})
        except Exception:  # pylint: disable=broad-except
            pass
        try:
            self.ciclo.run_until_complete(asyncio.wait_for(self.ws.close(), 10))
        except Exception:  # pylint: disable=broad-except
            pass
        ferma(self.processo)
        self.ciclo.close()
        shutil.rmtree(self.profilo, ignore_errors=True)


class webkit:
    """WebKitGTK (il MiniBrowser) con WebKitWebDriver, su uno schermo Xvfb."""

    def __init__(self):
        self.schermo = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        numero = self.schermo.stdout.readline().decode().strip()
        porta = porta_libera()
        self.base = f"http://127.0.0.1:{porta}"
        self.driver = subprocess.Popen(
            ["WebKitWebDriver", f"--port={porta}"],
            env=dict(os.environ, DISPLAY=":" + numero),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mini = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))[-1]
        limite = time.monotonic() + 30
        while True:
            try:
                sessione = self.richiesta("POST", "/session", {"capabilities": {"alwaysMatch": {
                    "webkitgtk:browserOptions": {"binary": mini, "args": ["--automation"]}}}})
                break
            except OSError:
                if time.monotonic() > limite:
                    raise
                time.sleep(0.2)
        self.sessione = "/session/" + sessione["sessionId"]

    def richiesta(self, metodo, percorso, dati=None):
        corpo = json.dumps(dati).encode() if dati is not None else None
        r = urllib.request.Request(self.base + percorso, method=metodo, data=corpo,
                                   headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(r, timeout=60) as risposta:
            return json.loads(risposta.read())["value"]

    def vai(self, indirizzo):
        self.richiesta("POST", self.sessione + "/url", {"url": indirizzo})

    def valuta(self, espressione):
        return json.loads(self.richiesta("POST", self.sessione + "/execute/sync", {
            "script": f"return JSON.stringify({espressione});", "args": []}))

    def misura(self, larghezza, altezza):
        """La finestra, che con i suoi bordi dà alla pagina un poco meno."""
        self.richiesta("POST", self.sessione + "/window/rect",
                       {"width": larghezza, "height": altezza})

    def premi(self, tasto):
        self.premi_insieme([tasto])

    def premi_insieme(self, tasti):
        self.richiesta("POST", self.sessione + "/actions", {"actions": [
            {"type": "key", "id": "tastiera", "actions": azioni_tasti(tasti)}]})

    def chiudi(self):
        try:
            self.richiesta("DELETE", self.sessione)
        except OSError:
            pass
        for processo in (self.driver, self.schermo):
            processo.terminate()
            ferma(processo)


class prova_motore(prova_pagina):
    """La lezione intera in un browser guidato da WebDriver: le attese e le
    letture del terminale sono quelle della prova in Chromium."""

    def esegui(self):
        self.apri()
        # Tab e Maiusc+Tab passano tra i controlli e non contano, con i tasti
        # veri del motore (WebKit dà a Maiusc+Tab il tasto "Unidentified").
        # L'ultimo Tab torna al terminale: prima di lui c'è il cursore dei
        # passi, che le frecce muovono.
        if not self.attendi_schermata(1):
            self.errore("la prima schermata non arriva")
            return
        for tasti in ([TAB], [MAIUSC, TAB], [MAIUSC, TAB], [TAB]):
            self.b.premi_insieme(tasti)
        time.sleep(0.5)
        if self.schermata_numero() != 1:
            self.errore(f"Tab e Maiusc+Tab hanno cambiato schermata: {self.schermata_numero()}")
            return
        ultima = len(self.attese)
        tasti = [TASTI[i % len(TASTI)] for i in range(ultima - 1)] + [INVIO]
        self.controlla_annuncio(1)
        for numero, (nome, tasto) in enumerate(tasti, start=1):
            self.b.premi(tasto)
            if numero < ultima and not self.attendi_schermata(numero + 1):
                self.errore(f"dopo {nome} alla pausa {numero}")
                return
            if numero < ultima:
                self.controlla_annuncio(numero + 1)
            # Dalla quinta schermata, due indietro e un tasto per tornare.
            if numero + 1 == 5 and ultima > 5:
                self.indietro_di_due(5, lambda t=tasto: self.b.premi(t))
        if not self.attendi_fine():
            self.errore("nessuna riga di fine dopo l'ultimo tasto")
        self.controlla_annuncio(0)
        if self.schermata_numero() != ultima:
            self.errore("l'ultima schermata non è rimasta")
        if self.b.valuta("document.activeElement.id") != "ricomincia":
            self.errore("alla fine Ricomincia non ha la tastiera")
        if hasattr(self.b, "stampa"):
            self.dispensa(ultima)

    def dispensa(self, schermate):
        """La dispensa stampata da Firefox: titolo, numeri, disegni, codice."""
        if not self.attendi_dispensa():
            return
        testo = subprocess.run(["pdftotext", "-layout", "-", "-"], input=self.b.stampa(),
                               check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
        self.foglio_da_tenere(testo.split("\f"), schermate)


def contrasto_elevato(pagina, lezione):
    """Firefox coi colori forzati del sistema (il suo contrasto elevato),
    chiaro e scuro: alla schermata 5, con le frecce e i percorsi, ogni
    freccia, punta, bordo e riga eseguita ad almeno 3:1; i pulsanti dei
    pannelli, premuti o no, diversi senza colori."""
    errori = []
    for tema, sfondo, testo in (("chiaro", "#ffffff", "#000000"), ("scuro", "#000000", "#ffffff")):
        browser = firefox({"browser.display.document_color_use": 2,
                           "browser.display.background_color": sfondo,
                           "browser.display.foreground_color": testo})
        try:
            p = prova_motore(browser, pagina, lezione)
            p.apri()
            for numero in range(1, 5):
                browser.premi(TASTI[0][1])
                p.attendi_schermata(numero + 1)
            if not browser.valuta("matchMedia('(forced-colors: active)').matches"):
                p.errore(f"contrasto elevato {tema}: i colori non sono forzati")
            for nome, primo, secondo in contrasti_bassi(browser.valuta(COLORI)):
                p.errore(f"contrasto elevato {tema}: {nome} {primo} su {secondo}")
            if not browser.valuta(PREMUTO_SENZA_COLORI):
                p.errore(f"contrasto elevato {tema}: i pulsanti dei pannelli, premuti o no, "
                         "sono uguali")
            errori += p.errori
        finally:
            browser.chiudi()
    return errori


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True, choices=["firefox", "webkit"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--attesa", required=True)
    a = argomenti.parse_args()

    with open(a.attesa, encoding="ascii", newline="") as file:
        lezione = file.read()
    with tempfile.TemporaryDirectory() as vuota:
        pagina = shutil.copy(os.path.join(a.cartella, "puntatori.html"), vuota)
        browser = firefox() if a.prova == "firefox" else webkit()
        try:
            p = prova_motore(browser, pagina, lezione)
            p.esegui()
        finally:
            browser.chiudi()
        errori = p.errori
        if a.prova == "firefox":
            errori += contrasto_elevato(pagina, lezione)
    return esito(errori)


if __name__ == "__main__":
    sys.exit(main())
