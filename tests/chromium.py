"""Chromium senza finestra, guidato con il protocollo DevTools attraverso una
pipe (--remote-debugging-pipe): messaggi JSON chiusi da un byte nullo, senza
WebSocket né librerie in più."""
import base64
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


def ferma(processo, secondi=10):
    """Aspetta la fine del processo; se non finisce, lo uccide."""
    try:
        processo.wait(timeout=secondi)
    except subprocess.TimeoutExpired:
        processo.kill()
        processo.wait()


def trova_chromium():
    for nome in ("chromium", "chromium-browser", "google-chrome"):
        percorso = shutil.which(nome)
        if percorso:
            return percorso
    return None


class chromium:
    def __init__(self, larghezza=1280, altezza=900):
        self.profilo = tempfile.mkdtemp(prefix="puntatori-chromium-")
        comandi_r, comandi_w = os.pipe()
        risposte_r, risposte_w = os.pipe()
        # Chromium legge i comandi dal descrittore 3 e risponde sul 4.
        alti = [os.dup(fd) for fd in (comandi_r, risposte_w)]
        for fd in (comandi_r, risposte_w):
            os.close(fd)

        def descrittori():
            os.dup2(alti[0], 3)
            os.dup2(alti[1], 4)

        self.processo = subprocess.Popen(
            [trova_chromium(), "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--disable-extensions", "--mute-audio",
             f"--window-size={larghezza},{altezza}", "--user-data-dir=" + self.profilo,
             "--remote-debugging-pipe", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=descrittori, pass_fds=(3, 4))
        for fd in alti:
            os.close(fd)
        self.scrittura = os.fdopen(comandi_w, "wb", buffering=0)
        self.lettura = os.fdopen(risposte_r, "rb", buffering=0)
        self.prossimo_id = 0
        self.risposte = {}
        self.eventi = queue.Queue()
        self.condizione = threading.Condition()
        threading.Thread(target=self._leggi, daemon=True).start()
        self.sessione = None
        self.scheda = None

    def _leggi(self):
        resto = b""
        while True:
            dati = self.lettura.read(65536)
            if not dati:
                with self.condizione:
                    self.condizione.notify_all()
                return
            resto += dati
            while b"\0" in resto:
                messaggio, resto = resto.split(b"\0", 1)
                testo = json.loads(messaggio)
                if "id" in testo:
                    with self.condizione:
                        self.risposte[testo["id"]] = testo
                        self.condizione.notify_all()
                else:
                    self.eventi.put(testo)

    def invia(self, metodo, parametri=None, sessione=True, secondi=30):
        self.prossimo_id += 1
        numero = self.prossimo_id
        messaggio = {"id": numero, "method": metodo, "params": parametri or {}}
        if sessione and self.sessione:
            messaggio["sessionId"] = self.sessione
        self.scrittura.write(json.dumps(messaggio).encode() + b"\0")
        limite = time.monotonic() + secondi
        with self.condizione:
            while numero not in self.risposte:
                resta = limite - time.monotonic()
                if resta <= 0 or self.processo.poll() is not None:
                    raise RuntimeError(f"nessuna risposta a {metodo}")
                self.condizione.wait(resta)
            risposta = self.risposte.pop(numero)
        if "error" in risposta:
            raise RuntimeError(f"{metodo}: {risposta['error']}")
        return risposta.get("result", {})

    def nuova_scheda(self):
        self.scheda = self.invia("Target.createTarget", {"url": "about:blank"},
                                 sessione=False)["targetId"]
        self.sessione = self.invia("Target.attachToTarget",
                                   {"targetId": self.scheda, "flatten": True},
                                   sessione=False)["sessionId"]
        for dominio in ("Page", "Runtime", "Log"):
            self.invia(dominio + ".enable")

    def chiudi_scheda(self):
        self.invia("Target.closeTarget", {"targetId": self.scheda}, sessione=False)
        self.sessione = None
        self.eventi_arrivati()

    def misura(self, larghezza, altezza):
        """La finestra come uno schermo di queste misure (un proiettore)."""
        self.invia("Emulation.setDeviceMetricsOverride",
                   {"width": larghezza, "height": altezza, "deviceScaleFactor": 1,
                    "mobile": False})

    def premi_e_lascia(self, tasto, tenuto=0):
        """Un tasto (key, code, text, windowsVirtualKeyCode) premuto e
        lasciato dopo tenuto secondi: il rilascio senza testo, come lo manda
        il browser."""
        self.invia("Input.dispatchKeyEvent", dict(tasto, type="keyDown"))
        time.sleep(tenuto)
        self.invia("Input.dispatchKeyEvent",
                   dict({k: v for k, v in tasto.items() if k != "text"}, type="keyUp"))

    def vai(self, indirizzo):
        self.invia("Page.navigate", {"url": indirizzo})

    def valuta(self, espressione):
        risultato = self.invia("Runtime.evaluate",
                               {"expression": espressione, "returnByValue": True})
        if "exceptionDetails" in risultato:
            raise RuntimeError(f"{espressione}: {risultato['exceptionDetails']}")
        return risultato["result"].get("value")

    def eventi_arrivati(self):
        arrivati = []
        while True:
            try:
                arrivati.append(self.eventi.get_nowait())
            except queue.Empty:
                return arrivati

    def fotografia(self, percorso):
        dati = self.invia("Page.captureScreenshot", {"format": "png"})["data"]
        with open(percorso, "wb") as file:
            file.write(base64.b64decode(dati))

    def chiudi(self):
        try:
            self.invia("Browser.close", sessione=False, secondi=5)
        except RuntimeError:
            pass
        ferma(self.processo)
        shutil.rmtree(self.profilo, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.chiudi()
