#!/usr/bin/env python3
"""La lezione per Windows, compilata con MinGW-w64 ed eseguita sotto Wine.

Nessun interprete dei comandi: "cls" e "pause" li fa il programma con le
funzioni della console. Le prove (una per volta, --prova):

  compila       fa lo .zip (build Release, bersaglio pacchetto), ne estrae
                puntatori.exe, il programma di tutte le prove, e prepara il
                prefisso di Wine;
  rediretta     ingresso vuoto e uscita su file: stato 0, la lezione esatta
                (a capo CR LF), né messaggi di pausa né salti pagina;
  guasta        uscita su /dev/full, con l'ingresso vuoto e con l'ingresso
                dalla console: stato 1 e il messaggio, senza attese;
  importazioni  il .exe non importa nulla che avvii un processo (letto con
                pefile, un lettore vero del formato PE);
  tasti         quali eventi della console sono un tasto, e quando: eventi
                scritti nella coda di una console vera, ognuno al suo momento,
                durante le pause (prova_tasti_windows.cpp);
  console       wine in un pseudo-terminale, cioè una console vera: lo schermo
                (letto con l'emulatore di terminale pyte) mostra ogni
                schermata su una console pulita col messaggio dopo il tab; la
                pausa aspetta; un tasto, una schermata; due lettere insieme
                sono un tasto, una premuta 100 ms dopo vale per la pausa dopo;
                stato 0; Ctrl+C chiude;
  incollato     dentro wine cmd: un incollato di più righe è una schermata, e
                cmd non ne esegue nulla dopo la lezione;
  codici        dentro wine cmd: un lettore di codici a barre che scrive un
                comando all'ultima pausa, a 15 e a 30 ms a carattere: cmd non
                ne esegue nulla;
  nascosta      avviata con CREATE_NO_WINDOW da un programma a finestre: senza
                finestra nessuno vede, e la lezione finisce senza aspettare;
  leggi         una lezione che legge dalla tastiera (std::cin) tra due
                pause: la riga si vede mentre la si scrive, e l'Invio che la
                manda non chiude la pausa dopo;
  accenti       è, perché e più si vedono giusti nella console, e su un file
                arrivano in UTF-8;
  avvio         un secondo Invio premuto all'avvio non salta la prima
                schermata.
"""
import argparse
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time
import zipfile

import pefile
import pyte

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
from trascrizione import (INDIRIZZO, INDIRIZZO_ATTESO, MESSAGGIO, esito, schermate,  # noqa: E402
                          testo as senza_segni)

RIGHE, COLONNE = 25, 80
# Il prompt di cmd, per esempio Z:\work>
PROMPT = re.compile(r"^[A-Z]:\\[^>]*>$")

# Le funzioni che avviano un processo: il .exe non ne deve importare nessuna.
AVVIA_PROCESSI = re.compile(r"^(_?w?system|CreateProcess\w*|ShellExecute\w*|WinExec|"
                            r"_w?spawn\w*|_w?exec\w*|_w?popen)$")


def compila_con_mingw(sorgenti, file_cpp, uscita, *opzioni):
    """Un .exe per Windows, senza DLL, da alcuni file del progetto (percorsi
    dalla sua radice), fuori dalla build di CMake."""
    subprocess.run(["x86_64-w64-mingw32-g++", "-std=c++17", "-static", *opzioni,
                    "-I", os.path.join(sorgenti, "src"),
                    *(os.path.join(sorgenti, f) for f in file_cpp), "-o", uscita], check=True)


class prova:
    def __init__(self, argomenti):
        self.cartella = argomenti.cartella
        self.sorgenti = argomenti.sorgenti
        # Il .exe che va nello .zip, estratto dallo .zip: quello che i PC
        # del laboratorio avviano.
        self.programma = os.path.join(self.cartella, "dallo-zip", "puntatori.exe")
        # Un prefisso di Wine costa secondi a prepararlo: chi fa più build di
        # prova (la CI) ne dà uno solo a tutte con PUNTATORI_PREFISSO_WINE.
        prefisso = os.environ.get("PUNTATORI_PREFISSO_WINE") or \
            os.path.join(self.cartella, "prefisso-wine")
        self.ambiente = dict(os.environ, WINEPREFIX=prefisso,
                             WINEDEBUG="-all", LC_ALL="C.UTF-8", TERM="xterm")
        with open(argomenti.attesa, encoding="ascii", newline="") as file:
            self.lezione = file.read()
        # Quante pause fa la lezione, qualunque essa sia.
        self.pause = len(schermate(self.lezione))
        self.errori = []

    def errore(self, testo):
        self.errori.append(testo)

    def compila(self):
        subprocess.run(["cmake", "-S", self.sorgenti, "-B", self.cartella,
                        "-DCMAKE_TOOLCHAIN_FILE=" +
                        os.path.join(self.sorgenti, "cmake", "mingw-w64.cmake"),
                        "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", self.cartella, "--target", "pacchetto"], check=True,
                       stdout=subprocess.DEVNULL)
        archivi = [nome for nome in os.listdir(self.cartella) if nome.endswith("-win64.zip")]
        if len(archivi) != 1:
            raise RuntimeError(f"attesa una sola .zip in {self.cartella}: {archivi}")
        with zipfile.ZipFile(os.path.join(self.cartella, archivi[0])) as archivio:
            nome = next(n for n in archivio.namelist() if n.endswith("/puntatori.exe"))
            os.makedirs(os.path.dirname(self.programma), exist_ok=True)
            with open(self.programma, "wb") as exe:
                exe.write(archivio.read(nome))
        compila_con_mingw(self.sorgenti,
                          ["tests/prova_tasti_windows.cpp", "src/console_comune.cpp",
                           "src/console_windows.cpp"],
                          os.path.join(self.cartella, "prova_tasti.exe"),
                          "-Wall", "-Wextra", "-Werror")
        compila_con_mingw(self.sorgenti,
                          ["tests/lezioni/leggi.cpp", "src/console_comune.cpp",
                           "src/console_windows.cpp"],
                          os.path.join(self.cartella, "leggi.exe"), "-Wall", "-Wextra", "-Werror")
        compila_con_mingw(self.sorgenti,
                          ["tests/lezioni/accenti.cpp", "src/console_comune.cpp",
                           "src/console_windows.cpp"],
                          os.path.join(self.cartella, "accenti.exe"), "-Wall", "-Wextra", "-Werror")
        compila_con_mingw(self.sorgenti, ["tests/lanciatore_nascosto.cpp"],
                          os.path.join(self.cartella, "lanciatore.exe"),
                          "-mwindows", "-Wall", "-Wextra", "-Werror")
        # Il primo avvio di Wine prepara il prefisso: qualche secondo.
        subprocess.run(["wineboot", "--init"], env=self.ambiente, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)

    def esegui_rediretta(self, uscita):
        with tempfile.TemporaryFile() as errori:
            stato = subprocess.run(["wine", self.programma], env=self.ambiente,
                                   stdin=subprocess.DEVNULL, stdout=uscita, stderr=errori,
                                   timeout=60).returncode
            errori.seek(0)
            return stato, errori.read()

    def rediretta(self):
        with tempfile.TemporaryFile() as uscita:
            stato, _ = self.esegui_rediretta(uscita)
            uscita.seek(0)
            testo = uscita.read().decode("ascii", errors="replace")
        if stato != 0:
            self.errore(f"stato {stato}, atteso 0")
        if re.search(r"(?<!\r)\n", testo):
            self.errore("un a capo senza CR: su Windows ogni riga finisce con CR LF")
        if "\f" in testo or MESSAGGIO.strip() in testo:
            self.errore("un salto pagina o un messaggio di pausa nel file")
        testo = INDIRIZZO.sub(INDIRIZZO_ATTESO, testo.replace("\r\n", "\n"))
        if testo != senza_segni(self.lezione):
            self.errore("il file non è la lezione esatta:\n" + testo)

    def guasta(self):
        with open("/dev/full", "wb") as pieno:
            stato, errori = self.esegui_rediretta(pieno)
        if stato != 1:
            self.errore(f"stato {stato}, atteso 1")
        if not errori.startswith(b"puntatori: ") or b"scrivere" not in errori:
            self.errore(f"messaggio inatteso: {errori!r}")

        # Con l'ingresso dalla console: nessuno vede le schermate, quindi
        # nessun tasto da aspettare; lo stato 1 e il messaggio sì.
        with console_wine(self.programma, self.ambiente, uscita="/dev/full") as c:
            stato = c.fine(30)
            if stato != 1:
                self.errore(f"con l'ingresso dalla console: stato {stato}, atteso 1 "
                            "(None: aspettava dei tasti)")
            if not any(riga.strip().startswith("puntatori: impossibile scrivere")
                       for riga in c.schermo()):
                self.errore("con l'ingresso dalla console, nessun messaggio:\n" + c.testo())

    def importazioni(self):
        pe = pefile.PE(self.programma, fast_load=True)
        pe.parse_data_directories(
            directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
        importate = {voce.name.decode() for dll in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
                     for voce in dll.imports if voce.name}
        if "GetStdHandle" not in importate:
            self.errore(f"tabella delle importazioni non letta: {sorted(importate)}")
        vietate = sorted(nome for nome in importate if AVVIA_PROCESSI.match(nome))
        if vietate:
            self.errore(f"importa funzioni che avviano processi: {vietate}")

    def tasti(self):

        programma = os.path.join(self.cartella, "prova_tasti.exe")
        with console_wine(programma, self.ambiente) as c:
            # Ogni caso aspetta i suoi eventi: un incollato lungo e il mouse
            # per secondi.
            stato = c.fine(120)
            testo = c.letto.decode("utf-8", errors="replace")
            if stato != 0 or "TASTI GIUSTI" not in testo:
                self.errore(f"stato {stato}:\n" + "\n".join(
                    riga for riga in c.schermo() if riga))

    def console(self):

        attese = [self.schermo_atteso(schermata) for schermata in schermate(self.lezione)]
        # Un tasto diverso per ogni pausa: freccia, F5, Pag giù, Inizio, è,
        # Esc, Invio.
        tasti = [b"\x1b[A", b"\x1b[15~", b"\x1b[6~", b"\x1b[H", "è".encode(), b"\x1b", b"\r"]
        # L'ultima pausa si chiude con Invio, il tasto che premono quasi tutti.
        tasti = [tasti[i % len(tasti)] for i in range(len(attese) - 1)] + [b"\r"]
        with console_wine(self.programma, self.ambiente) as c:
            for numero, (attesa, tasto) in enumerate(zip(attese, tasti), start=1):
                if not c.attendi_pausa(numero):
                    self.errore(f"la pausa {numero} non arriva:\n" + c.testo())
                    return
                if not c.ferma(0.3) or c.pause() != numero:
                    self.errore(f"non aspetta alla pausa {numero}:\n" + c.testo())
                    return
                if c.schermo() != attesa:
                    self.errore(f"schermata {numero}:\n" + c.testo() + "\nattesa:\n" +
                                "\n".join(attesa))
                c.premi(tasto)
            stato = c.fine()
            if stato != 0:
                self.errore(f"stato {stato}, atteso 0")

        # Due lettere insieme sono un tasto; una lettera premuta 100 ms dopo,
        # a velocità di persona, vale per la pausa dopo.
        with console_wine(self.programma, self.ambiente) as c:
            if not c.attendi_pausa(1):
                self.errore("la pausa 1 non arriva:\n" + c.testo())
                return
            c.premi(b"ab")
            if not c.attendi_pausa(2) or not c.ferma(0.3) or c.pause() != 2:
                self.errore(f"due lettere insieme: pausa {c.pause()}, attesa 2")
            c.premi(b"c")
            time.sleep(0.1)
            c.premi(b"d")
            if not c.attendi_pausa(4) or not c.ferma(0.3) or c.pause() != 4:
                self.errore(f"un tasto in anticipo: pausa {c.pause()}, attesa 4")
            for numero in range(4, self.pause):  # fino alla penultima
                time.sleep(0.15)
                c.premi(b"xyz"[numero % 3:numero % 3 + 1])
            c.attendi_pausa(self.pause)
            c.premi(b"w")
            stato = c.fine()
            if stato != 0:
                self.errore(f"stato {stato} dopo i tasti in anticipo, atteso 0")

        # Ctrl+C durante una pausa chiude il programma, come ogni programma
        # della console: non è un tasto della lezione.
        with console_wine(self.programma, self.ambiente) as c:
            if not c.attendi_pausa(1):
                self.errore("la pausa 1 non arriva:\n" + c.testo())
                return
            c.premi(b"\x03")
            if c.fine(10) is None or c.pause() != 1:
                self.errore(f"dopo Ctrl+C: {c.pause()} pause, il programma "
                            f"{'è finito' if c.stato is not None else 'continua'}")

    def incollato(self):
        """Un incollato di più righe dentro cmd: una schermata sola, e dopo la
        lezione cmd non esegue nulla di quello che vi si è incollato."""
        prova_file = os.path.join(self.ambiente["WINEPREFIX"], "drive_c", "incollato.txt")
        if os.path.exists(prova_file):
            os.remove(prova_file)
        avvio = "Z:" + self.programma.replace("/", "\\")
        with console_wine("cmd", self.ambiente, programma_in_cmd=avvio) as c:
            if not c.attendi_pausa(1):
                self.errore("la pausa 1 non arriva dentro cmd:\n" + c.testo())
                return
            c.premi(b"abcdefg\recho incollato > C:\\incollato.txt\r")
            if not c.attendi_pausa(2) or not c.ferma(0.5) or c.pause() != 2:
                self.errore(f"incollato: pausa {c.pause()}, attesa 2:\n" + c.testo())
            for numero in range(3, self.pause + 2):
                time.sleep(0.15)
                c.premi(b"uvwxyz"[numero % 6:numero % 6 + 1])
                if numero <= self.pause and not c.attendi_pausa(numero):
                    self.errore(f"la pausa {numero} non arriva:\n" + c.testo())
                    return
            # La lezione è finita: cmd torna al suo prompt, e lì si esce.
            c.attendi_prompt()
            c.premi(b"exit\r")
            c.fine(30)
        if os.path.exists(prova_file):
            self.errore("cmd ha eseguito l'incollato dopo la lezione")

    def codici(self):
        """All'ultima pausa un lettore di codici a barre scrive un comando, un
        carattere ogni 15 o 30 ms (con un buco di 45 ms); o Invio tenuto
        2,5 s (la console di Wine lo riceve come pressioni e rilasci), poi un
        comando scritto 300 ms dopo: il primo carattere chiude la lezione, e
        cmd non deve eseguire nulla."""
        prova_file = os.path.join(self.ambiente["WINEPREFIX"], "drive_c", "x.txt")
        avvio = "Z:" + self.programma.replace("/", "\\")
        comando = b"echo HACKED> C:\\x.txt\r"
        lettore_15 = [(0.015, bytes([c])) for c in comando]
        lettore_30 = [(0.045 if i == 8 else 0.030, bytes([c])) for i, c in enumerate(comando)]
        tenuto = [(0, b"\r"), (0.5, b"\r")] + [(0.033, b"\r")] * 60 + \
            [(0.3 if i == 0 else 0.06, bytes([c])) for i, c in enumerate(comando)]
        for nome, pezzi in (("un lettore a 15 ms", lettore_15),
                            ("un lettore a 30 ms con un buco di 45 ms", lettore_30),
                            ("Invio tenuto, poi un comando 300 ms dopo", tenuto)):
            if os.path.exists(prova_file):
                os.remove(prova_file)
            with console_wine("cmd", self.ambiente, programma_in_cmd=avvio) as c:
                for numero in range(1, self.pause):
                    if not c.attendi_pausa(numero):
                        self.errore(f"la pausa {numero} non arriva dentro cmd:\n" + c.testo())
                        return
                    time.sleep(0.15)
                    c.premi(b"abcdef"[numero % 6:numero % 6 + 1])
                if not c.attendi_pausa(self.pause):
                    self.errore("l'ultima pausa non arriva dentro cmd:\n" + c.testo())
                    return
                for dopo, pezzo in pezzi:
                    time.sleep(dopo)
                    c.premi(pezzo)
                # La lezione è finita: cmd torna al suo prompt, e lì si esce.
                c.attendi_prompt()
                c.premi(b"exit\r")
                c.fine(30)
            if os.path.exists(prova_file):
                self.errore(f"{nome}: cmd ha eseguito quel che si è scritto dopo la lezione")

    def nascosta(self):
        lanciatore = os.path.join(self.cartella, "lanciatore.exe")
        stato = subprocess.run(["wine", lanciatore, "Z:" + self.programma.replace("/", "\\")],
                               env=self.ambiente, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=120).returncode
        if stato != 0:
            self.errore(f"senza finestra la lezione aspetta (stato del lanciatore {stato})")

    def accenti(self):
        """Una schermata con è, perché e più: nella console come l'ha scritta
        l'insegnante (non Ã¨), e in UTF-8 su un file; la codifica della
        console torna com'era per cmd."""
        accenti = os.path.join(self.cartella, "accenti.exe")
        frase = "la variabile è cambiata, perché *puntatore = 7: ora vale 7, più di prima"
        with console_wine(accenti, self.ambiente) as console:
            if not console.attendi_pausa(1):
                self.errore("la lezione con gli accenti non arriva alla pausa")
            elif frase not in console.testo():
                self.errore("gli accenti nella console:\n" + console.testo())
            console.premi(b"x")
            if console.fine() != 0:
                self.errore("la lezione con gli accenti non finisce")
        su_file = subprocess.run(["wine", accenti], env=self.ambiente, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 timeout=60).stdout
        if frase.encode("utf-8") not in su_file:
            self.errore(f"gli accenti su file non sono UTF-8: {su_file!r}")

    def avvio(self):
        """Invio premuto due volte per avviare la lezione: il secondo arriva
        mentre parte, e la prima schermata si vede e aspetta."""
        with console_wine(self.programma, self.ambiente) as console:
            console.premi(b"\r")
            if not console.attendi_pausa(1) or not console.ferma(1.0) or console.pause() != 1:
                self.errore("un Invio premuto all'avvio ha fatto saltare la prima schermata:\n" +
                            console.testo())

    def leggi(self):
        """Una lezione che legge dalla tastiera (std::cin) tra due pause: la
        riga si scrive con l'eco della console, Invio la manda e non vale
        come tasto della pausa dopo."""
        def attendi(console, testo):
            limite = time.monotonic() + 30
            while testo not in console.testo() and time.monotonic() < limite:
                console.leggi(0.05)
            if testo not in console.testo():
                raise RuntimeError(f"«{testo}» non arriva; la console:\n{console.testo()}")
        with console_wine(os.path.join(self.cartella, "leggi.exe"), self.ambiente) as console:
            try:
                attendi(console, "scrivi un numero:")
                console.premi(b"42\r")
                attendi(console, "scrivi un numero: 42")
                attendi(console, "hai scritto 42, il doppio fa 84")
                if not console.attendi_pausa(1) or not console.ferma(0.5):
                    raise RuntimeError("la pausa dopo la riga letta non aspetta")
                if "come ti chiami?" in console.testo():
                    raise RuntimeError("l'Invio della riga ha chiuso anche la pausa")
                console.premi(b"x")
                attendi(console, "come ti chiami?")
                console.premi(b"Mara\r")
                attendi(console, "ciao Mara")
                if not console.attendi_pausa(2):
                    raise RuntimeError("manca la seconda pausa")
                console.premi(b"\r")
                stato = console.fine()
                if stato != 0:
                    raise RuntimeError(f"stato {stato}")
            except RuntimeError as e:
                self.errore(f"std::cin nella console di Windows: {e}")

    @staticmethod
    def schermo_atteso(schermata):
        """La schermata e il messaggio, come li mostra un terminale appena pulito."""
        schermo = pyte.Screen(COLONNE, RIGHE)
        pyte.Stream(schermo).feed((schermata + MESSAGGIO).replace("\n", "\r\n"))
        return [riga.rstrip() for riga in schermo.display]


class console_wine:
    """wine puntatori.exe in uno pseudo-terminale di 25 righe per 80 colonne:
    Wine disegna lì la sua console e ne fa i tasti della console."""

    def __init__(self, programma, ambiente, messaggio=MESSAGGIO, uscita=None,
                 programma_in_cmd=None):
        self.messaggio = messaggio.strip().encode()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", RIGHE, COLONNE, 0, 0))
            if uscita:
                # Lo standard output altrove; ingresso ed errori restano al terminale.
                os.dup2(os.open(uscita, os.O_WRONLY), 1)
            if programma_in_cmd:
                # cmd avvia il programma e poi resta, col suo prompt.
                os.execvpe("wine", ["wine", "cmd", "/k", programma_in_cmd], ambiente)
            os.execvpe("wine", ["wine", programma], ambiente)
        self.schermo_ = pyte.Screen(COLONNE, RIGHE)
        self.flusso = pyte.ByteStream(self.schermo_)
        self.letto = b""
        self.stato = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.stato is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.fd)

    def leggi(self, secondi):
        """Legge per quei secondi; vero se è arrivato qualcosa."""
        fine = time.monotonic() + secondi
        arrivato = False
        while True:
            resta = fine - time.monotonic()
            if resta <= 0:
                return arrivato
            pronti, _, _ = select.select([self.fd], [], [], resta)
            if not pronti:
                return arrivato
            try:
                dati = os.read(self.fd, 65536)
            except OSError:
                time.sleep(resta)
                return arrivato
            if not dati:
                return arrivato
            arrivato = True
            self.letto += dati
            self.flusso.feed(dati)

    def pause(self):
        return self.letto.count(self.messaggio)

    def attendi_pausa(self, numero, secondi=30):
        """Aspetta il messaggio numero n, e che la console lo abbia disegnato."""
        fine = time.monotonic() + secondi
        while self.pause() < numero and time.monotonic() < fine:
            self.leggi(0.05)
        arrivata = self.pause() >= numero and self.ferma(0.1, 5)
        # La prima schermata si legge, come farebbe una persona: quel che
        # arriva nei primi 150 ms è stato premuto prima, e non vale.
        if arrivata and numero == 1:
            self.leggi(0.4)
        return arrivata

    def ferma(self, quiete, secondi=2):
        """Vero se lo schermo resta uguale per quei secondi di quiete."""
        fine = time.monotonic() + secondi
        while time.monotonic() < fine:
            prima = self.schermo()
            self.leggi(quiete)
            if self.schermo() == prima:
                return True
        return False

    def attendi_prompt(self, secondi=30):
        """Aspetta il prompt di cmd, che torna quando il programma è finito:
        quel che si scrive prima lo butta ancora la lezione."""
        fine = time.monotonic() + secondi
        while time.monotonic() < fine:
            if any(PROMPT.match(riga) for riga in self.schermo()):
                return self.ferma(0.1, 5)
            self.leggi(0.05)
        return False

    def schermo(self):
        return [INDIRIZZO.sub(INDIRIZZO_ATTESO, riga).rstrip() for riga in self.schermo_.display]

    def testo(self):
        return "\n".join(self.schermo())

    def premi(self, tasti):
        os.write(self.fd, tasti)

    def fine(self, secondi=30):
        limite = time.monotonic() + secondi
        while time.monotonic() < limite:
            pid, stato = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.stato = os.waitstatus_to_exitcode(stato)
                return self.stato
            self.leggi(0.05)
        return None


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True,
                           choices=["compila", "rediretta", "guasta", "importazioni", "tasti",
                                    "console", "incollato", "codici", "nascosta", "leggi",
                                    "accenti", "avvio"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--attesa", required=True)
    a = argomenti.parse_args()

    p = prova(a)
    getattr(p, a.prova)()
    return esito(p.errori)


if __name__ == "__main__":
    sys.exit(main())
