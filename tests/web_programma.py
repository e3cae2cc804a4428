#!/usr/bin/env python3
"""Il programma nella pagina si comporta come in un terminale: lezioni
scritte per le prove (tests/lezioni), una cosa ciascuna. Un puntatore
nullo, una divisione per zero, un assert falso e un'eccezione non presa
fermano il programma con una riga che dice perché; exit() chiude la lezione
come main che torna; un'eccezione presa dopo una pausa, una pausa
attraverso un puntatore a funzione, std::cin che legge dal terminale; un
calcolo lungo o senza fine non toglie la pagina allo studente; una
schermata più alta del terminale si rilegge scorrendo. I passi tornano
indietro su una lettura (rifatta, mai chiesta di nuovo) e su un ciclo di
un milione di giri.

Prove (--prova):
  compila   una pagina per lezione;
  errori    una lezione con un errore: la pagina non si compila, e il
            messaggio nomina il file, la riga e la colonna dell'insegnante;
  chromium  ogni lezione in Chromium;
  firefox, webkit  il puntatore nullo, la lettura e il calcolo lungo negli
            altri due motori.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# pylint: disable=wrong-import-position
from trascrizione import esito  # noqa: E402
from web_lezioni import (PASSO, compila_lezioni, indietro_fino_a, parole,  # noqa: E402
                         riga_di)

PROMPT = "Premere un tasto per continuare . . ."
FERMATO = "Il programma si è fermato"
FINE_VISIBILE = "document.getElementById('fine').classList.contains('visibile')"
LAVORA_VISIBILE = "!document.getElementById('lavora').hidden"
# Le righe del terminale come le legge un lettore di schermo (quelle in vista).
IN_VISTA = ("Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'))"
            ".map(d => d.textContent.replace(/\\s+$/, '')).join('\\n')")


# I passi di una prova: che cosa fa lo studente, che cosa deve vedere.
def vede(*testi, non=(), secondi=60):
    return ("vede", testi, tuple(non), secondi)


def premi(tasto):
    return ("premi", tasto)


def scrivi(testo):
    return ("scrivi", testo)


def valuta(espressione):
    """Un'espressione JavaScript nella pagina che deve valere true."""
    return ("valuta", espressione)


FINE = ("fine",)
RESTA = ("resta",)  # la pausa aspetta: una riga scritta non l'ha chiusa
LAVORA = ("lavora",)  # la pagina dice che il programma calcola ancora
RISPONDE = ("risponde",)  # la pagina risponde subito, mentre il programma calcola
FERMA = ("ferma",)
RICOMINCIA = ("ricomincia",)
DISPENSA = ("dispensa",)
SCORRI_SU = ("scorri",)


def diventa(espressione):
    """Un'espressione JavaScript che fra poco (al più 10 s) vale true."""
    return ("diventa", espressione)


def indietro_a(istruzione, memoria, nel_terminale=()):
    """Passo prima fino all'istruzione (una riga della lezione, com'è nel
    file): la memoria in parole ha quei contenuti, il terminale di quel
    momento quei testi, e la lezione non chiede di nuovo di scrivere."""
    return ("indietro_a", istruzione, memoria, tuple(nel_terminale))


def al_passo(numero, memoria):
    """Il cursore dei passi portato al passo numero, in un colpo."""
    return ("al_passo", numero, memoria)


AD_ADESSO = ("ad_adesso",)  # il cursore dei passi all'ultimo: la schermata di adesso


def fermato(perche, riga):
    return f"Il programma si è fermato alla riga {riga}:\n{perche}."


def chiamate_profonde(quante, risultato):
    """Una ricorsione di tante chiamate, con una pausa nella più profonda: ci
    arriva e torna su, come al terminale; la vista disegna le prime cento
    chiamate e le ultime cento, e una riga dice le altre."""
    tolte = quante + 2 - 200
    righe = "Array.from(document.querySelectorAll('#memoria-in-parole tr'))"
    return [
        vede("quante chiamate?"), *[scrivi(cifra) for cifra in str(quante)], scrivi("Invio"),
        vede(f"in fondo dopo {quante + 1} chiamate", PROMPT, non=[FERMATO]),
        valuta("document.querySelectorAll('#scatole .gruppo.chiamata').length === 200"),
        valuta(f"{righe}.some(r => r.cells[3].textContent === 'e altre {tolte} chiamate (da "
               f"conta, chiamata 100 a conta, chiamata {99 + tolte}), non disegnate: troppe "
               "per la pagina')"),
        # La più profonda, dove la lezione aspetta, è disegnata.
        valuta(f"{righe}.some(r => r.cells[0].textContent === 'n (conta, chiamata "
               f"{quante + 1})' && r.cells[3].textContent === '0')"),
        premi("Invio"), vede(f"risultato {risultato}", PROMPT, non=[FERMATO]),
        premi("Invio"), FINE, vede(non=[FERMATO]),
    ]


CASI = {
    "nullo": [
        vede("p non punta a niente", PROMPT), premi("x"),
        vede("scrivo attraverso p", fermato(
            "«*p = 5» scrive attraverso p, che è nullo (errore di segmentazione)", 15),
            non=["   *p = 5"]),
        FINE,
        # Fermato, i passi ci sono fino a lì: indietro alla riga scritta
        # prima, e il terminale di allora.
        indietro_a('std::cout << "\\n\\tscrivo attraverso p\\n";', {"p": "0 (puntatore nullo)"},
                   ["scrivo attraverso p"]),
        AD_ADESSO,
    ],
    # In una funzione, non in main: la riga della funzione.
    # La vista mostra la memoria di quando si è fermato, non "non ancora
    # dichiarata".
    "nullo_in_funzione": [
        vede("la lista è vuota", fermato(
            # Va a capo fra due parole.
            "«testa->valore» usa un campo attraverso testa, che è nullo (errore di\n"
            "segmentazione)", 15), non=["primo valore"]),
        FINE,
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'lista' && "
               "r.cells[3].textContent === '0 (puntatore nullo)')"),
        # Il codice dice la schermata in cui si è fermato, non quella prima.
        valuta("document.getElementById('numero-schermata').textContent === "
               "'\u2014 schermata 1'"),
    ],
    "divisione": [
        vede("divido 10 per 0", fermato("«int quoziente = dieci / zero» divide per zero, che "
                                        "vale 0 (una divisione intera\nper zero)", 12),
             non=["   quoziente"]),
        FINE,
    ],
    "asserzione": [
        vede("controllo p", fermato("assert(p != NULL) è falsa", 13),
             non=["p va bene"]),
        FINE,
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'p' && "
               "r.cells[3].textContent === '0 (puntatore nullo)')"),
    ],
    "uscita_exit": [
        vede("prima schermata"), premi("x"), vede("ultima schermata", PROMPT), premi("Invio"),
        FINE, vede("ultima schermata", non=[FERMATO, "mai scritto"]), DISPENSA,
    ],
    "eccezione": [
        vede("nel try", PROMPT), premi("x"), vede("presa: 42", PROMPT), premi("x"),
        vede("ora una senza catch",
             fermato("un'eccezione int lanciata (throw) e mai presa (catch)", 21)),
        FINE,
    ],
    # Il tipo e il messaggio; la memoria di quando è stata lanciata (resto,
    # nella chiamata di preleva), nella schermata in cui si è fermato.
    "saldo": [
        vede("saldo = 10", PROMPT), premi("x"),
        vede("ora saldo = 6", fermato("un'eccezione std::runtime_error lanciata (throw) e mai "
                                      "presa (catch), con il\nmessaggio «saldo insufficiente»",
                                      13), non=["mai scritto"]),
        FINE,
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'resto (preleva)' && "
               "r.cells[3].textContent === '-24')"),
        valuta("document.getElementById('numero-schermata').textContent === "
               "'\u2014 schermata 2'"),
    ],
    # Dove il terminale abortisce, la pagina si ferma; il blocco resta
    # disegnato, reso.
    "doppio_delete": [
        vede("*p = 5", PROMPT), premi("x"),
        vede("reso", fermato("il blocco 1 è già stato reso alla riga 13: un blocco si rende una "
                             "volta sola", 15), non=["mai scritto"]),
        FINE,
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'blocco 1' && "
               "r.cells[3].textContent.startsWith('reso con delete alla riga 13'))"),
    ],
    # Anche chi ascolta la lezione e sbaglia: la lezione e gli altri vanno
    # avanti, e chi smette di ascoltare non riceve più nulla.
    "funzione_puntata": [
        vede("prima volta", PROMPT),
        valuta("(() => { window.__pezzi = 0; window.lezione.ascolta('testo', () => { "
               "throw new Error('chi ascolta sbaglia'); }); window.__smetti = "
               "window.lezione.ascolta('testo', () => { window.__pezzi++; }); return true; })()"),
        premi("x"), vede("seconda volta", PROMPT),
        valuta("window.__pezzi > 0 && (window.__smetti(), window.__prima = window.__pezzi, true)"),
        premi("x"), vede("terza volta", PROMPT), valuta("window.__pezzi === window.__prima"),
        premi("Invio"), FINE, vede(non=[FERMATO]),
    ],
    "leggi": [
        vede("scrivi un numero:"), scrivi("4"), scrivi("3"), scrivi("Backspace"), scrivi("2"),
        vede("scrivi un numero: 42", non=["hai scritto"]), scrivi("Invio"),
        vede("hai scritto 42, il doppio fa 84", PROMPT),
        indietro_a("std::cin >> n;", {"n": "42"}, ["scrivi un numero: 42"]),
        # La domanda è ancora nel buffer di std::cout: il terminale non l'ha.
        indietro_a('std::cout << "\\n\\tscrivi un numero: ";', {"n": "-1"}),
        AD_ADESSO, RESTA, premi("x"),
        vede("come ti chiami?"), scrivi("Invio"), scrivi("M"), scrivi("a"), scrivi("r"),
        scrivi("a"), scrivi("Invio"), vede("ciao Mara", PROMPT), RESTA, premi("Invio"),
        FINE, vede(non=[FERMATO]),
    ],
    # Dalla pausa dopo un ciclo di un milione di giri, indietro fino
    # all'ultimo giro, poi col cursore al primo.
    "milione": [
        vede("un milione di giri dopo il tasto", PROMPT), premi("x"),
        vede("somma = 2999997", PROMPT),
        # Dopo l'ultima istruzione del corpo la variabile del ciclo è
        # ancora quella dell'ultimo giro: il passo i++ è dell'intestazione.
        indietro_a("somma += resto;", {"i": "999999", "resto": "0", "somma": "2999997"}),
        al_passo(8, {"somma": "0"}), AD_ADESSO, premi("Invio"), FINE,
    ],
    # Un dado con l'ora come seme: indietro, la lezione rifatta tira lo
    # stesso dado (rilegge l'ora della vera).
    "orologio": [
        vede("dado", "il doppio fa", PROMPT),
        indietro_a("int doppio = 2 * dado;", {}, ["dado"]),
        valuta("(() => { const t = document.getElementById('passata-testo').textContent"
               ".match(/dado (\\d)/); const r = Array.from(document.querySelectorAll("
               "'#memoria-in-parole tr')).find(r => r.cells[0].textContent === 'dado'); "
               "return !!t && !!r && r.cells[3].textContent === t[1]; })()"),
        AD_ADESSO, premi("Invio"), FINE,
    ],
    # Un numero che la lezione rifatta non può ridare: i passi non si
    # mostrano, e la pagina lo dice, piuttosto che disegnare un'altra lezione.
    "dado_vero": [
        vede("un numero a caso", PROMPT),
        valuta("(document.getElementById('passo-prima').click(), true)"),
        diventa("document.getElementById('passi-conto').textContent.startsWith("
                "'I passi di questa lezione non si possono mostrare') && "
                "document.getElementById('passata').hidden && "
                "document.getElementById('passo-prima').disabled"),
        premi("Invio"), FINE,
    ],
    # Fino alla fine dell'input: Ferma e "Fine dell'input" ci sono mentre
    # legge; il pulsante è Ctrl+D, e while (cin >> x) finisce.
    "fino_alla_fine": [
        vede("scrivi dei numeri"), scrivi("3"), scrivi("Invio"), scrivi("4"), scrivi("Invio"),
        valuta("!document.getElementById('legge').hidden && "
               "!!document.getElementById('ferma-lettura').offsetParent"),
        valuta("(document.getElementById('fine-input').click(), true)"),
        vede("somma = 7", PROMPT), valuta("document.getElementById('legge').hidden"),
        premi("Invio"), FINE, vede(non=[FERMATO]),
    ],
    "calcolo_lungo": [
        # La dispensa fa il calcolo intanto, in un altro programma: la
        # lezione va avanti lo stesso.
        vede("prima schermata", PROMPT), premi("x"), RISPONDE,
        vede("ora conto fino a 400 milioni", PROMPT), premi("x"), RISPONDE,
        # Il calcolo nella pagina è più lento che nel terminale (doc/costi.md),
        # e la dispensa lo fa intanto anche lei: un margine largo.
        vede("somma = 1199999997", PROMPT, secondi=300), premi("Invio"), FINE,
    ],
    "ciclo_infinito": [
        vede("prima schermata", PROMPT), premi("x"), vede("giro per sempre"), LAVORA, RISPONDE,
        # Ferma dice la riga, e la vista è quella di quel momento: la
        # schermata, il conto dei giri già fatti.
        FERMA, vede("Il programma è stato fermato con il pulsante Ferma alla riga 1"), FINE,
        valuta("/Ferma alla riga 1[456]\\./.test(" + IN_VISTA + ")"),
        valuta("document.getElementById('numero-schermata').textContent === "
               "'\u2014 schermata 2'"),
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'giri' && Number(r.cells[3].textContent) > 0)"),
        RICOMINCIA,
        vede("prima schermata", PROMPT, non=["giro per sempre"]),
    ],
    "schermata_lunga": [
        vede("riga 40", PROMPT, non=["riga 14\n"]), SCORRI_SU,
        vede("riga 1\n", "riga 2\n"), premi("x"), vede("fine", PROMPT, non=["riga"]),
    ],
    # main dentro un try, un array di lunghezza variabile (che la vista dice
    # di non disegnare), un'intestazione accanto alla lezione.
    "costrutti": [
        vede("v[2] = 4", PROMPT),
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'v' && r.textContent.includes("
               "'non disegnata: un array di lunghezza variabile'))"),
        premi("x"), vede("presa 1", PROMPT), premi("Invio"), FINE, vede(non=[FERMATO]),
    ],
    # Un case senza graffe e un goto in avanti oltre una dichiarazione: la
    # lezione si compila come nel terminale, e la variabile che il salto ha
    # scavalcato non ha mai avuto un valore: la vista non ne mostra uno.
    "salti": [
        vede("scelta 2", PROMPT, non=["doppio =", "mai ="]),
        valuta("[['doppio', 14], ['mai', 24]].every(([nome, riga]) => Array.from("
               "document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === nome && "
               "r.cells[3].textContent === 'non ancora dichiarata (riga ' + riga + ')'))"),
        premi("Invio"), FINE, vede(non=[FERMATO]),
    ],
    # Quattromila chiamate una dentro l'altra: in Chromium la pila di un
    # Worker non ne tiene diecimila (neanche senza la vista).
    "chiamate_profonde": chiamate_profonde(4000, 798567),
    # Mille blocchi, poi diecimila: se ne disegnano quaranta, una riga dice
    # gli altri, e la freccia di testa arriva al suo blocco.
    "lista_lunga": [
        vede("mille nodi, il primo vale 999", PROMPT),
        valuta("document.querySelectorAll('#scatole .scatola[data-id^=\"h\"]').length === 40"),
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[3].textContent === 'e altri 960 blocchi (da blocco 21 a blocco 980), "
               "non disegnati: troppi per la pagina')"),
        valuta("Array.from(document.querySelectorAll('#frecce path.freccia')).some(f => "
               "f.dataset.da === 'testa' && f.dataset.a === 'blocco 1000')"),
        # Come la lezione arriva a un nodo: l'espressione se è corta, da
        # dove parte e quanti puntatori segue se no.
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'blocco 999' && r.cells[3].textContent.endsWith("
               "'la lezione lo raggiunge con *testa->prossimo)'))"),
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[0].textContent === 'blocco 1' && r.cells[3].textContent.endsWith("
               "'la lezione lo raggiunge da testa, seguendo 1000 puntatori)'))"),
        # Diecimila: la pagina risponde, e la vista è la stessa, più lunga.
        premi("x"), vede("diecimila nodi, il primo vale 9999", PROMPT), RISPONDE,
        valuta("document.querySelectorAll('#scatole .scatola[data-id^=\"h\"]').length === 40"),
        valuta("Array.from(document.querySelectorAll('#memoria-in-parole tr')).some(r => "
               "r.cells[3].textContent === 'e altri 9960 blocchi (da blocco 21 a blocco 9980), "
               "non disegnati: troppi per la pagina')"),
        valuta("Array.from(document.querySelectorAll('#frecce path.freccia')).some(f => "
               "f.dataset.da === 'testa' && f.dataset.a === 'blocco 10000')"),
        premi("Invio"), FINE,
    ],
}
# Negli altri motori: i guasti, la lettura, il calcolo.
IN_ALTRI_MOTORI = ["nullo", "nullo_in_funzione", "saldo", "doppio_delete", "leggi",
                   "fino_alla_fine", "calcolo_lungo", "ciclo_infinito", "diecimila_chiamate"]
# Solo negli altri motori: diecimila chiamate, come al terminale, con la
# stessa lezione.
CASI["diecimila_chiamate"] = chiamate_profonde(10000, 659064)
SOLO_ALTRI_MOTORI = {"diecimila_chiamate"}
STESSA_LEZIONE = {"diecimila_chiamate": "chiamate_profonde"}


class prova_programma:
    def __init__(self, browser, strumenti, pagina, nome):
        self.b = browser
        self.s = strumenti
        self.pagina = pagina
        self.nome = nome
        self.errori = []

    def errore(self, testo):
        self.errori.append(f"{self.nome}: {testo}")

    def in_vista(self):
        return self.b.valuta(IN_VISTA) or ""

    def attendi(self, condizione, secondi=60):
        limite = time.monotonic() + secondi
        while time.monotonic() < limite:
            if condizione():
                return True
            time.sleep(0.05)
        return False

    def esegui(self):
        self.b.vai("file://" + self.pagina)
        for numero, passo in enumerate(CASI[self.nome], start=1):
            if not self.passo(passo):
                self.errore(f"passo {numero} {passo[0]} {passo[1:]}; il terminale:\n" +
                            self.in_vista())
                return

    def passo(self, passo):
        cosa = passo[0]
        if cosa == "vede":
            _, testi, non, secondi = passo

            def vista():
                testo = self.in_vista() + "\n"
                return all(t in testo for t in testi) and not any(t in testo for t in non)
            # Arriva, e resta: nessuna schermata dopo.
            return self.attendi(vista, secondi) and (time.sleep(0.3) or vista())
        if cosa == "premi":
            self.s["premi"](passo[1])
            return True
        if cosa == "scrivi":
            self.s["premi"](passo[1])
            time.sleep(0.05)
            return True
        if cosa == "resta":
            prima = self.in_vista()
            time.sleep(0.5)
            return self.in_vista() == prima
        if cosa == "fine":
            return self.attendi(lambda: self.b.valuta(FINE_VISIBILE))
        if cosa == "lavora":
            return self.attendi(lambda: self.b.valuta(LAVORA_VISIBILE), 10)
        if cosa == "risponde":
            # La pagina risponde mentre il programma calcola (nel suo Worker).
            inizio = time.monotonic()
            risposta = self.b.valuta("(() => { let n = 0; for (let i = 0; i < 10; i++) n += i; "
                                     "return n; })()")
            durata = time.monotonic() - inizio
            if risposta != 45 or durata > 5:
                self.errore(f"la pagina non risponde: {risposta} dopo {durata:.1f} s")
            return True
        if cosa == "ferma":
            self.b.valuta("(document.getElementById('ferma').click(), true)")
            return True
        if cosa == "ricomincia":
            self.b.valuta("(document.getElementById('ricomincia').click(), true)")
            return self.attendi(lambda: not self.b.valuta(FINE_VISIBILE))
        if cosa == "dispensa":
            return self.attendi(lambda: self.b.valuta(
                "document.getElementById('dispensa').dataset.pronta === 'si'"))
        if cosa == "valuta":
            return self.b.valuta(passo[1]) is True
        if cosa == "diventa":
            return self.attendi(lambda: self.b.valuta(passo[1]) is True, 10)
        if cosa == "scorri":
            return self.s["scorri"]()
        if cosa == "indietro_a":
            _, istruzione, memoria, nel_terminale = passo
            riga = riga_di(os.path.join(os.path.dirname(os.path.abspath(__file__)), "lezioni",
                                        self.nome + ".cpp"), istruzione)
            visto = indietro_fino_a(self.b, riga)
            return self.passo_visto(visto, memoria, nel_terminale)
        if cosa == "al_passo":
            _, numero, memoria = passo
            self.cursore(numero)
            self.attendi(lambda: self.b.valuta(PASSO)["conto"].startswith(f"Passo {numero} "), 20)
            return self.passo_visto(self.b.valuta(PASSO), memoria, ())
        if cosa == "ad_adesso":
            self.cursore("c.max")
            return self.attendi(lambda: not self.b.valuta(PASSO)["passata"], 10)
        raise ValueError(cosa)

    def cursore(self, numero):
        self.b.valuta("(() => { const c = document.getElementById('passo'); "
                      f"c.value = {numero}; c.dispatchEvent(new Event('input')); "
                      "return true; })()")

    def passo_visto(self, visto, memoria, nel_terminale):
        legge = self.b.valuta("!document.getElementById('legge').hidden")
        if visto is None or any(parole(visto).get(n) != c for n, c in memoria.items()) or \
                not all(t in visto["terminale"] for t in nel_terminale) or legge:
            self.errore(f"il passo: {visto}; legge di nuovo: {legge}")
        return True


def strumenti_chromium(browser):
    # pylint: disable=import-outside-toplevel
    from web_chromium import TASTI, premi as premi_nominato

    def premi(tasto):
        nome = {"Backspace": None}.get(tasto, tasto)
        if tasto == "Backspace":
            for tipo in ("rawKeyDown", "keyUp"):
                browser.invia("Input.dispatchKeyEvent", {
                    "type": tipo, "key": "Backspace", "code": "Backspace",
                    "windowsVirtualKeyCode": 8})
        elif nome in TASTI:
            premi_nominato(browser, nome)
        else:
            browser.invia("Input.dispatchKeyEvent", {
                "type": "keyDown", "key": tasto, "text": tasto,
                "windowsVirtualKeyCode": ord(tasto.upper())})
            browser.invia("Input.dispatchKeyEvent", {
                "type": "keyUp", "key": tasto, "windowsVirtualKeyCode": ord(tasto.upper())})

    def scorri():
        # La rotella sopra il terminale, verso l'alto.
        r = browser.valuta("(() => { const r = document.querySelector('#terminale .xterm-screen')"
                           ".getBoundingClientRect(); return [r.x + r.width / 2, "
                           "r.y + r.height / 2]; })()")
        for _ in range(10):
            browser.invia("Input.dispatchMouseEvent", {
                "type": "mouseWheel", "x": r[0], "y": r[1], "deltaX": 0, "deltaY": -200})
        return True
    return {"premi": premi, "scorri": scorri}


def strumenti_webdriver(browser):
    speciali = {"Invio": "\ue007", "Backspace": "\ue003"}

    def premi(tasto):
        browser.premi(speciali.get(tasto, tasto))

    return {"premi": premi}


def errori_di_compilazione(sorgenti):
    """Una lezione con un errore di sintassi alla riga 5: il lettore non si
    ferma (niente traceback), e la copia per la pagina, compilata, dà
    l'errore del compilatore con la riga dell'insegnante."""
    with tempfile.TemporaryDirectory() as cartella:
        rotta = os.path.join(cartella, "rotta.cpp")
        with open(rotta, "w", encoding="utf-8") as file:
            file.write("#include <iostream>\n\nint main()\n{\n"
                       "    int x = 5\n    std::cout << x;\n}\n")
        copia = os.path.join(cartella, "copia.cpp")
        letta = subprocess.run(
            [sys.executable, os.path.join(sorgenti, "lettore", "strumenta_lezione.py"), "em++",
             rotta, os.path.join(sorgenti, "src"), copia, os.path.join(cartella, "dati.json")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
        compilata = subprocess.run(["em++", "-std=c++17", "-fsyntax-only", "-I",
                                    os.path.join(sorgenti, "src"), "-I",
                                    os.path.join(sorgenti, "lettore"), copia],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    testo = letta.stdout.decode("utf-8", "replace")
    detto = compilata.stdout.decode("utf-8", "replace")
    errori = []
    if letta.returncode != 0 or "Traceback" in testo:
        errori.append(f"il lettore si ferma su una lezione rotta (stato {letta.returncode}):\n"
                      f"{testo}")
    if compilata.returncode == 0 or "rotta.cpp:5:14: error" not in detto:
        errori.append(f"la copia di una lezione rotta (stato {compilata.returncode}):\n{detto}")
    return errori


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True,
                           choices=["compila", "errori", "chromium", "firefox", "webkit"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--solo", nargs="*", help="solo queste lezioni")
    a = argomenti.parse_args()

    if a.prova == "compila":
        compila_lezioni(a.sorgenti, a.cartella, [n for n in CASI if n not in STESSA_LEZIONE])
        for nome, lezione in STESSA_LEZIONE.items():
            shutil.copy(os.path.join(a.cartella, lezione + ".html"),
                        os.path.join(a.cartella, nome + ".html"))
        print("1 passed, 0 failed")
        return 0

    if a.prova == "errori":
        return esito(errori_di_compilazione(a.sorgenti))

    errori = []
    nomi = [n for n in CASI if n not in SOLO_ALTRI_MOTORI] if a.prova == "chromium" \
        else IN_ALTRI_MOTORI
    nomi = [n for n in nomi if not a.solo or n in a.solo]
    with tempfile.TemporaryDirectory() as vuota:
        if a.prova == "chromium":
            # pylint: disable=import-outside-toplevel
            from chromium import chromium
            browser = chromium()
            browser.nuova_scheda()
            strumenti = strumenti_chromium(browser)
        else:
            # pylint: disable=import-outside-toplevel
            from web_motori import firefox, webkit
            browser = firefox() if a.prova == "firefox" else webkit()
            strumenti = strumenti_webdriver(browser)
        try:
            for nome in nomi:
                pagina = shutil.copy(os.path.join(a.cartella, nome + ".html"), vuota)
                p = prova_programma(browser, strumenti, pagina, nome)
                inizio = time.monotonic()
                p.esegui()
                print(f"{nome}: {time.monotonic() - inizio:.1f} s")
                errori += p.errori
        finally:
            browser.chiudi()
    return esito(errori)


if __name__ == "__main__":
    sys.exit(main())
