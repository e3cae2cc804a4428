#!/usr/bin/env python3
"""La vista per la classe su lezioni cambiate come le cambierebbe un
insegnante (tests/lezioni): a ogni schermata, le righe segnate, la memoria
in parole (nome, tipo, indirizzo, contenuto), le frecce e i percorsi sono
quelli scritti qui. Gli indirizzi cambiano da una build all'altra: si
guarda se si vedono ("0x<indirizzo>"), e che ogni indirizzo della vista il
terminale l'abbia già scritto, e che un puntatore contenga proprio
l'indirizzo della variabile a cui dice di puntare.

Prove (--prova):
  compila   una pagina per lezione, tutte in un'unità;
  chromium  ogni lezione in Chromium; in quella di oggi e nello scambio
            anche i passi, indietro e avanti;
  firefox, webkit  la lezione con altri tipi negli altri due motori, e
            quella di oggi su un proiettore di circa 1280x720 (la finestra
            di WebKit toglie qualcosa alla pagina).
La lezione si chiude con Invio, il tasto che premono quasi tutti.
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
from trascrizione import INDIRIZZO, INDIRIZZO_ATTESO, MESSAGGIO, esito  # noqa: E402

P = INDIRIZZO_ATTESO
NON_VISTO = "non ancora visto"
NULLO = "0 (puntatore nullo)"


def schermata(righe, memoria, frecce=(), percorsi=(), cambiati=None):
    """righe: numeri e intervalli (da, a); memoria: nome -> (indirizzo, contenuto);
    cambiati: nome -> quel che la vista ne dice (cambiato, col contenuto di prima)."""
    numeri = []
    for r in righe:
        numeri.extend(range(r[0], r[1] + 1) if isinstance(r, tuple) else [r])
    return {"righe": numeri, "memoria": memoria, "frecce": set(frecce), "percorsi": list(percorsi),
            "cambiati": cambiati}


def oggi():
    """La lezione di oggi: quattro variabili, la catena dalla schermata 4."""
    def memoria(indirizzi, catena):
        def contenuto(bersaglio):
            return f"{P} (l'indirizzo di {bersaglio})" if catena else NULLO
        return {"puntatore1": (indirizzi, contenuto("variabile")),
                "puntatore2": (indirizzi, contenuto("puntatore1")),
                "puntatore3": (indirizzi, contenuto("puntatore2")),
                "variabile": (indirizzi, "5")}
    catena = ["puntatore1>variabile", "puntatore2>puntatore1", "puntatore3>puntatore2"]
    # titolo(), righe 18-20, gira a ogni schermata.
    # Solo la schermata delle assegnazioni cambia la memoria: le tre frecce.
    nulla = {}
    assegnati = {p: "cambiato; prima: " + NULLO for p in ("puntatore1", "puntatore2", "puntatore3")}
    return [
        schermata([(18, 20), (26, 29), 31, (34, 38), 40], memoria(NON_VISTO, False),
                  cambiati=nulla),
        schermata([(18, 20), 41, (47, 51), 53], memoria(NON_VISTO, False), cambiati=nulla),
        schermata([(18, 20), 54, (57, 61), 63], memoria(P, False), cambiati=nulla),
        schermata([(18, 20), 64, (68, 74), 76], memoria(P, True), catena, cambiati=assegnati),
        schermata([(18, 20), 77, (81, 84), 86], memoria(P, True), [f + "*" for f in catena], [
            "*puntatore1: puntatore1 \u2192 variabile = 5",
            "**puntatore2: puntatore2 \u2192 puntatore1 \u2192 variabile = 5",
            "***puntatore3: puntatore3 \u2192 puntatore2 \u2192 puntatore1 \u2192 variabile = 5"],
            cambiati=nulla),
        schermata([(18, 20), 87, (91, 95), 97], memoria(P, True), catena, cambiati=nulla),
        schermata([(18, 20), 98, 101, 103], memoria(P, True), catena, cambiati=nulla),
    ]


def cambiata():
    """Altri nomi, un valore cambiato con **doppia, una schermata tolta con
    un commento, freccia rimessa a NULL: la sua freccia sparisce."""
    verso_numero = f"{P} (l'indirizzo di numero)"
    verso_freccia = "un indirizzo non ancora visto (l'indirizzo di freccia)"

    def memoria(numero, freccia, doppia):
        return {"numero": numero, "freccia": (NON_VISTO, freccia), "doppia": (NON_VISTO, doppia)}
    # Le pause stanno in nuova_schermata(), righe 13-14: girano anche quelle.
    return [
        schermata([13, (19, 21), 23, 24, 25], memoria((NON_VISTO, "7"), NULLO, NULLO)),
        schermata([(13, 14), (27, 30)], memoria((P, "7"), verso_numero, verso_freccia),
                  ["freccia>numero", "doppia>freccia"]),
        schermata([(13, 14), 32, 33, 36], memoria((P, "10"), verso_numero, verso_freccia),
                  ["freccia>numero*", "doppia>freccia*"],
                  ["**doppia: doppia \u2192 freccia \u2192 numero = 10"]),
        schermata([14, (38, 40)], memoria((P, "10"), NULLO, verso_freccia), ["doppia>freccia"]),
    ]


def tipi():
    """Un double, un array e un puntatore a un suo elemento, un blocco dello
    heap col suo valore, poi reso (il puntatore resta pendente, senza
    freccia), una struct coi suoi campi, un char in un blocco."""
    non_visto = "un indirizzo non ancora visto"
    prima = {
        "prezzo": (NON_VISTO, "2.5"),
        "p_prezzo": (NON_VISTO, f"{non_visto} (l'indirizzo di prezzo)"),
        "voti": (NON_VISTO, "{6, 7, 8}"),
        "terzo": (NON_VISTO, f"{non_visto} (l'indirizzo di voti[2])"),
        "dallo_heap": ("", "non ancora dichiarata (riga 23)"),
        "origine": ("", "non ancora dichiarata (riga 24)"),
        "p_origine": ("", "non ancora dichiarata (riga 25)"),
        "lettera": ("", "non ancora dichiarata (riga 29)"),
    }
    dopo = dict(prima, **{
        "dallo_heap": (NON_VISTO, f"{non_visto} (l'indirizzo di blocco 1)"),
        "origine": (NON_VISTO, "{x: 0, y: 0}"),
        "p_origine": (NON_VISTO, f"{non_visto} (l'indirizzo di origine)"),
        "blocco 1": (NON_VISTO, "4 (preso con new alla riga 23; la lezione lo raggiunge con "
                                "*dallo_heap)"),
    })
    reso = dict(dopo, **{
        "lettera": ("", "fuori dal suo blocco (righe 29-32)"),
        "dallo_heap": (NON_VISTO, f"{non_visto} (pendente: blocco 1, reso alla riga 33)"),
        "blocco 1": (NON_VISTO, "reso con delete alla riga 33 (preso con new alla riga 23)"),
    })
    frecce = ["p_prezzo>prezzo", "terzo>voti[2]", "dallo_heap>blocco 1", "p_origine>origine"]
    return [
        schermata([(15, 21)], prima, ["p_prezzo>prezzo*", "terzo>voti[2]*"],
                  ["*p_prezzo: p_prezzo \u2192 prezzo = 2.5", "*terzo: terzo \u2192 voti[2] = 8"]),
        schermata([(23, 27)], dopo, ["p_prezzo>prezzo", "terzo>voti[2]", "dallo_heap>blocco 1*",
                                     "p_origine>origine*"],
                  ["*dallo_heap: dallo_heap \u2192 blocco 1 = 4",
                   "p_origine->x: p_origine \u2192 origine.x = 0"]),
        schermata([(28, 31)], dict(dopo, lettera=(NON_VISTO, "'A' (65)")), frecce,
                  ["voti[1]: voti[1] = 7"]),
        schermata([33, 34], reso, frecce[:2] + frecce[3:]),
    ]


def byte():
    """Un unsigned char di 200 si legge 200, non -56."""
    return [schermata([(9, 11), 12, (13, 14), 15], {
        "byte": (NON_VISTO, "200"), "piccolo": (NON_VISTO, "-5"),
        "lettera": (NON_VISTO, "'A' (65)")})]


def array_di_puntatori():
    """Un array di puntatori: ogni elemento è un indirizzo, mai un numero in
    decimale (e il terminale non l'ha ancora scritto); il percorso *tre[1]
    arriva fino a b."""
    verso = "un indirizzo non ancora visto (l'indirizzo di {})"
    return [schermata([(9, 12), 13, 14, 15], {
        "a": (NON_VISTO, "1"), "b": (NON_VISTO, "2"), "c": (NON_VISTO, "3"),
        "tre": (NON_VISTO, "{" + ", ".join(verso.format(n) for n in "abc") + "}")},
        ["tre[0]>a", "tre[1]>b*", "tre[2]>c"],
        ["*tre[1]: tre[1] \u2192 b = 2"])]


def ciclo():
    """Un ciclo fra due pause: le sue variabili sono nate e finite, non
    "non ancora dichiarate"."""
    return [
        schermata([(9, 12)], {"somma": (NON_VISTO, "0"),
                              "i": ("", "non ancora dichiarata (riga 13)"),
                              "doppio": ("", "non ancora dichiarata (riga 14)")}),
        schermata([(13, 15), 17, 18], {"somma": (NON_VISTO, "6"),
                                       "i": ("", "nata e finita dopo la pausa prima "
                                                 "(righe 13-16)"),
                                       "doppio": ("", "nata e finita dopo la pausa prima "
                                                      "(righe 14-16)")}),
    ]


def blocchi():
    """Un blocco con due pause: le sue righe si segnano quando girano."""
    return [
        schermata([(9, 14)], {"x": (NON_VISTO, "1"), "y": (NON_VISTO, "2")}),
        schermata([15, 16], {"x": (NON_VISTO, "1"), "y": (NON_VISTO, "3")}),
        schermata([18], {"x": (NON_VISTO, "1"), "y": ("", "fuori dal suo blocco (righe 12-17)")}),
    ]


# Le lezioni di un'unità sui puntatori: ogni chiamata, lo heap, le struct,
# le stringhe, i nomi ripetuti. VERSO: il contenuto di un puntatore che il
# terminale non ha scritto, e a che cosa porta.
def verso(bersaglio):
    return f"un indirizzo non ancora visto (l'indirizzo di {bersaglio})"


def pendente(blocco, riga):
    return f"un indirizzo non ancora visto (pendente: {blocco}, reso alla riga {riga})"


def scambio():
    """La pausa dentro scambia(): i suoi parametri puntano alle variabili di
    main; poi per riferimento, un altro nome per gli stessi oggetti."""
    a, b, t = "a (scambia)", "b (scambia)", "temp (scambia)"
    ra, rb, rt = ("a (scambia_per_riferimento)", "b (scambia_per_riferimento)",
                  "temp (scambia_per_riferimento)")
    return [
        schermata([(9, 13), (26, 28)], {"x": (NON_VISTO, "2"), "y": (NON_VISTO, "1"),
                                        a: (NON_VISTO, verso("x")), b: (NON_VISTO, verso("y")),
                                        t: (NON_VISTO, "1")},
                  [f"{a}>x*", f"{b}>y*"], [f"*a: {a} \u2192 x = 2", f"*b: {b} \u2192 y = 1"]),
        # Di nuovo scambiati, per riferimento: x e y cambiati, la chiamata
        # nuova (quella di prima è finita).
        schermata([(18, 21), 29, 30], {"x": (NON_VISTO, "1"), "y": (NON_VISTO, "2"),
                                       ra: (NON_VISTO, "un altro nome di x"),
                                       rb: (NON_VISTO, "un altro nome di y"),
                                       rt: (NON_VISTO, "2")}, [f"{ra}>x", f"{rb}>y"],
                  cambiati={"x": "cambiato; prima: 2", "y": "cambiato; prima: 1",
                            ra: "nuovo in questa schermata", rb: "nuovo in questa schermata",
                            rt: "nuovo in questa schermata"}),
        schermata([31, 32], {"x": (NON_VISTO, "1"), "y": (NON_VISTO, "2")}, cambiati={}),
    ]


def heap():
    """Un array preso da una funzione con un int **, un blocco perso, un
    blocco di malloc col tipo del suo puntatore, poi resi: pendenti."""
    blocco1 = (NON_VISTO, "{10, 20, 30} (preso con new[] alla riga 10; la lezione lo raggiunge "
                          "con *v)")
    blocco2 = (NON_VISTO,
               "perso: nessun puntatore lo raggiunge; 7 (preso con new alla riga 21)")
    prima = {"v": (NON_VISTO, verso("blocco 1[0]")),
             "perso": ("", "non ancora dichiarata (riga 21)"),
             "d": ("", "non ancora dichiarata (riga 23)"),
             "pendente": ("", "non ancora dichiarata (riga 27)"), "blocco 1": blocco1}
    dopo = dict(prima, perso=(NON_VISTO, NULLO), d=(NON_VISTO, verso("blocco 3[0]")),
                **{"blocco 2": blocco2,
                   "blocco 3": (NON_VISTO, "{1.5, 2.5} (preso con malloc alla riga 23; la "
                                           "lezione lo raggiunge con *d)")})
    resi = dict(dopo, v=(NON_VISTO, pendente("blocco 1", 28)),
                d=(NON_VISTO, pendente("blocco 3", 29)),
                pendente=(NON_VISTO, pendente("blocco 1", 28)),
                **{"blocco 1": (NON_VISTO, "reso con delete alla riga 28 "
                                           "(preso con new[] alla riga 10)"),
                   "blocco 3": (NON_VISTO, "reso con free alla riga 29 "
                                           "(preso con malloc alla riga 23)")})
    return [
        schermata([(10, 12), (17, 20)], prima, ["v>blocco 1[0]*"],
                  ["v[0]: v \u2192 blocco 1[0] = 10", "v[2]: v \u2192 blocco 1[2] = 30"]),
        schermata([(21, 26)], dopo, ["v>blocco 1[0]", "d>blocco 3[0]*"],
                  ["d[0]: d \u2192 blocco 3[0] = 1.5", "d[1]: d \u2192 blocco 3[1] = 2.5"]),
        schermata([(27, 31)], resi),
    ]


def lista():
    """Tre nodi nello heap, incatenati; c percorre la lista (c = c->prossimo
    a ogni giro); poi resi tutti."""
    def nodo(valore, prossimo, via):
        dopo = verso(prossimo) if prossimo else NULLO
        return (NON_VISTO, f"{{valore: {valore}, prossimo: {dopo}}} (preso con new alla riga 15; "
                           f"la lezione lo raggiunge con *{via})")

    def nodi(c):
        """Ogni nodo col primo modo di raggiungerlo: da testa, o da c."""
        secondo = "c" if c else "testa->prossimo"
        return {"blocco 1": nodo(3, None, secondo + "->prossimo"),
                "blocco 2": nodo(2, "blocco 1", secondo), "blocco 3": nodo(1, "blocco 2", "testa")}
    catena = ["testa>blocco 3", "blocco 3.prossimo>blocco 2", "blocco 2.prossimo>blocco 1"]
    finita = "nata e finita dopo la pausa prima"
    reso = (NON_VISTO, "reso con delete alla riga 26 (preso con new alla riga 15)")
    return [
        schermata([(13, 20)], dict(nodi(True), testa=(NON_VISTO, verso("blocco 3")),
                                   i=("", f"{finita} (righe 14-15)"), somma=(NON_VISTO, "3"),
                                   c=(NON_VISTO, verso("blocco 2")),
                                   dopo=("", "non ancora dichiarata (riga 25)")),
                  catena + ["c>blocco 2*"],
                  ["c->valore: c \u2192 blocco 2.valore = 2",
                   "c->prossimo: c \u2192 blocco 3.prossimo = un indirizzo non ancora visto"]),
        schermata([(17, 19), 22, 23], dict(nodi(False), testa=(NON_VISTO, verso("blocco 3")),
                                           i=("", "fuori dal suo blocco (righe 14-15)"),
                                           somma=(NON_VISTO, "6"),
                                           c=("", f"{finita} (righe 17-21)"),
                                           dopo=("", "non ancora dichiarata (riga 25)")), catena),
        schermata([(24, 27), 29], {"testa": (NON_VISTO, NULLO),
                                   "i": ("", "fuori dal suo blocco (righe 14-15)"),
                                   "somma": (NON_VISTO, "6"),
                                   "c": ("", "fuori dal suo blocco (righe 17-21)"),
                                   "dopo": ("", f"{finita} (righe 25-28)"),
                                   "blocco 1": reso, "blocco 2": reso, "blocco 3": reso},
                  [], ["testa->prossimo: testa \u2192 blocco 1, reso alla riga 26"]),
    ]


def stringhe():
    """Un array di char e una stringa costante, come testo col terminatore;
    un puntatore a metà dell'array."""
    return [schermata([(10, 15)], {
        "frase": (NON_VISTO, '"ciao mondo\\0"'), "nome": (NON_VISTO, verso('"Mario"')),
        "spazio": (NON_VISTO, verso("frase[4]")), '"Mario"': (NON_VISTO, '"Mario\\0"')},
        ['nome>"Mario"', "spazio>frase[4]"])]


def matrice():
    """Un array a due dimensioni e i suoi puntatori const; un puntatore
    senza valore finché non lo si scrive; p++ fino a dopo la fine."""
    prima = {"m": (NON_VISTO, "{{1, 2, 3}, {4, 5, 6}}"), "cella": (NON_VISTO, verso("m[1][2]")),
             "primo": (NON_VISTO, verso("m[0][0]")),
             "senza_valore": (NON_VISTO, "non inizializzata"), "v": (NON_VISTO, "{1, 2, 3, 4}"),
             "p": (NON_VISTO, "un indirizzo non ancora visto (dopo la fine di v)"),
             "somma": (NON_VISTO, "10")}
    return [
        schermata([(9, 19)], prima, ["cella>m[1][2]*", "primo>m[0][0]*"],
                  ["*cella: cella \u2192 m[1][2] = 6", "*primo: primo \u2192 m[0][0] = 1"]),
        schermata([(20, 22)], dict(prima, senza_valore=(NON_VISTO, verso("somma"))),
                  ["cella>m[1][2]", "primo>m[0][0]", "senza_valore>somma*"],
                  ["*senza_valore: senza_valore \u2192 somma = 10"]),
    ]


def ombra():
    """Due x vive insieme: la freccia di q va alla x del blocco, col suo
    valore; un puntatore a funzione nomina la funzione."""
    fuori, dentro = "x (righe 14-25)", "x (righe 18-22)"
    prima = {fuori: (NON_VISTO, "1"), "p": (NON_VISTO, verso(fuori)),
             "f": (NON_VISTO, "la funzione triplo"), dentro: (NON_VISTO, "2"),
             "q": (NON_VISTO, verso(dentro))}
    return [
        schermata([9, (14, 21)], prima, [f"p>{fuori}*", f"q>{dentro}*"],
                  [f"*p: p \u2192 {fuori} = 1", f"*q: q \u2192 {dentro} = 2"]),
        schermata([23], dict(prima, **{dentro: ("", "fuori dal suo blocco (righe 18-22)"),
                                       "q": ("", "fuori dal suo blocco (righe 19-22)")}),
                  [f"p>{fuori}"]),
    ]


def contenitori():
    """Una std::string come il suo testo, un std::vector come i suoi
    elementi, e un puntatore dentro il suo buffer."""
    return [schermata([(11, 15)], {"nome": (NON_VISTO, '"Giulia"'),
                                   "voti": (NON_VISTO, "{6, 7, 8}"),
                                   "secondo": (NON_VISTO, verso("voti[1]"))},
                      ["secondo>voti[1]*"], ["*secondo: secondo \u2192 voti[1] = 7"])]


def ricorsione():
    """Tre chiamate di fattoriale sulla pila, ognuna col suo n; una globale."""
    def chiamata(numero, n):
        nome = "fattoriale" + (f", chiamata {numero}" if numero > 1 else "")
        return {f"n ({nome})": (NON_VISTO, str(n)),
                f"resto ({nome})": ("", "non ancora dichiarata (riga 16)")}
    pila = {"risultato": ("", "non ancora dichiarata (riga 22)"), "chiamate": (NON_VISTO, "3")}
    for numero, n in ((1, 3), (2, 2), (3, 1)):
        pila.update(chiamata(numero, n))
    return [
        schermata([(11, 13), 16, 22], pila),
        schermata([14, 17, 23, 24], {"risultato": (NON_VISTO, "6"), "chiamate": (NON_VISTO, "3")}),
    ]


def scuola():
    """Un namespace, una static dopo il ritorno della sua funzione, un
    metodo, un for su un array, i percorsi con ->."""
    return [schermata([14, 19, 20, (25, 35)], {
        "carla": (P, "{voto: 7, compagno: 0 (puntatore nullo)}"),
        "bruno": (P, "{voto: 7, compagno: " + P + " (l'indirizzo di carla)}"),
        "p": (NON_VISTO, f"{P} (l'indirizzo di bruno)"),
        "voti": (NON_VISTO, "{6, 8, 10}"),
        "v": ("", "nata e finita dopo la pausa prima (righe 30-31)"),
        "scuola::iscritti": (P, "8"),
        "volte (static in chiama)": (NON_VISTO, "3")},
        ["p>bruno*", "bruno.compagno>carla*"],
        [f"p->compagno: p \u2192 bruno.compagno = {P}", "voti[0]: voti[0] = 6",
         "p->compagno->voto: p \u2192 bruno.compagno \u2192 carla.voto = 7"])]


def intestazione():
    """Una pausa in una funzione di un'intestazione dell'insegnante: la sua
    chiamata col suo parametro, e le sue righe segnate sotto la lezione (14
    righe, poi "// intestazione.h" alla 15)."""
    return [schermata([(9, 12), 27, 28, 29], {
        "n": (P, "8"), "p (raddoppia)": (NON_VISTO, f"{P} (l'indirizzo di n)")},
        ["p (raddoppia)>n*"], ["*p: p (raddoppia) \u2192 n = 8"])]


LEZIONI = {"oggi": oggi, "cambiata": cambiata, "tipi": tipi, "byte": byte,
           "array_di_puntatori": array_di_puntatori, "ciclo": ciclo, "blocchi": blocchi,
           "scambio": scambio, "heap": heap, "lista": lista, "stringhe": stringhe,
           "matrice": matrice, "ombra": ombra, "ricorsione": ricorsione,
           "contenitori": contenitori, "scuola": scuola, "intestazione": intestazione}

# Che cosa mostrano la vista e il terminale.
VISTA = r"""(() => !document.getElementById('fine') ? null : ({
  schermata: (document.getElementById('numero-schermata') || {}).textContent || '',
  fine: document.getElementById('fine').classList.contains('visibile'),
  righe: Array.from(document.querySelectorAll('#sorgente [aria-current=step]'))
    .map(e => +e.dataset.riga),
  segnate: Array.from(document.querySelectorAll('#sorgente .eseguita')).map(e => +e.dataset.riga),
  memoria: Array.from(document.querySelectorAll('#memoria-in-parole tr'))
    .map(r => Array.from(r.cells).map(c => c.textContent)),
  contornate: Array.from(document.querySelectorAll('#scatole .scatola.cambiato'))
    .map(e => e.dataset.nome),
  frecce: Array.from(document.querySelectorAll('#frecce path.freccia'))
    .map(f => f.dataset.da + '>' + f.dataset.a + (f.classList.contains('percorso') ? '*' : '')),
  percorsi: Array.from(document.querySelectorAll('#percorsi li')).map(l => l.textContent),
  scatole: Array.from(document.querySelectorAll('#scatole span')).map(e => e.textContent).join(' '),
  terminale: Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'))
    .map(d => d.textContent).join('\n'),
}))()"""


# Il codice e la memoria: se si coprono, quante righe di codice si vedono,
# il tratto e la punta di una freccia (la punta è larga markerWidth volte il
# tratto).
PANNELLI = r"""(() => {
  const c = document.getElementById('codice').getBoundingClientRect();
  const m = document.getElementById('memoria').getBoundingClientRect();
  const s = document.getElementById('sorgente');
  const riga = document.querySelector('#sorgente .riga').getBoundingClientRect().height;
  const f = document.querySelector('#frecce path.freccia');
  const tratto = f ? parseFloat(getComputedStyle(f).strokeWidth) : 0;
  const punta = document.querySelector('#punta');
  return {
    sovrapposti: c.bottom > m.top + 1 && m.bottom > c.top + 1 && c.right > m.left + 1 &&
      m.right > c.left + 1,
    righe_codice: Math.floor(s.clientHeight / riga),
    tratto: tratto,
    punta: tratto * parseFloat(punta.getAttribute('markerWidth')),
  };
})()"""


# Un passo che si guarda: l'istruzione, la memoria in parole, il terminale
# di quel momento, i pulsanti.
PASSO = r"""(() => ({
  conto: document.getElementById('passi-conto').textContent,
  riga: +((document.querySelector('#sorgente [aria-current=location]') || {dataset: {}})
    .dataset.riga || 0),
  passo: Array.from(document.querySelectorAll('#sorgente .riga.passo')).map(e => +e.dataset.riga),
  passata: !document.getElementById('passata').hidden,
  terminale: document.getElementById('passata-testo').textContent,
  memoria: Array.from(document.querySelectorAll('#memoria-in-parole tr'))
    .map(r => Array.from(r.cells).map(c => c.textContent)),
  contornate: Array.from(document.querySelectorAll('#scatole .scatola.cambiato'))
    .map(e => e.dataset.nome),
  chiamate: Array.from(document.querySelectorAll('#scatole .gruppo.chiamata h3'))
    .map(e => e.textContent),
  schermata: (document.getElementById('numero-schermata') || {}).textContent || '',
  annuncio: document.getElementById('annuncio').textContent,
  prima: document.getElementById('passo-prima').disabled,
  dopo: document.getElementById('passo-dopo').disabled,
}))()"""


def riga_di(sorgente, testo):
    """Il numero della riga della lezione che è quell'istruzione: le attese
    si leggono dal file, e una lezione cambiata non rompe la prova."""
    with open(sorgente, encoding="utf-8") as file:
        for numero, riga in enumerate(file, start=1):
            if riga.strip() == testo:
                return numero
    raise ValueError(f"{testo} non è in {sorgente}")


def fai_un_passo(browser, pulsante, secondi=20):
    """Un clic su Passo prima o Passo dopo, e il passo dopo il clic, quando
    la lezione rifatta l'ha dato."""
    prima = browser.valuta(PASSO)
    browser.valuta(f"(document.getElementById('{pulsante}').click(), true)")
    limite = time.monotonic() + secondi
    while time.monotonic() < limite:
        adesso = browser.valuta(PASSO)
        if adesso["conto"] != prima["conto"] or adesso["passata"] != prima["passata"]:
            time.sleep(0.1)
            return browser.valuta(PASSO)
        time.sleep(0.03)
    return None


def indietro_fino_a(browser, riga, massimo=60):
    """Passo prima finché l'istruzione del passo è quella riga."""
    for _ in range(massimo):
        passo = fai_un_passo(browser, "passo-prima")
        if passo is None or passo["riga"] == riga:
            return passo
    return None


def parole(passo):
    return {r[0]: senza_indirizzi(r[3]) for r in passo["memoria"]}


def cambiati_nel_passo(passo):
    return {r[0]: senza_indirizzi(r[4]) for r in passo["memoria"] if len(r) > 4 and r[4]}


def passi_di_oggi(prova, numero):
    """Alla schermata della catena: indietro fino a puntatore2 = &puntatore1;
    puntatore2 va a puntatore1, puntatore3 è ancora nullo, solo puntatore2
    è cambiato, e il terminale non ha ancora le righe della schermata. Poi
    avanti fino ad adesso, e un tasto della lezione mentre si guarda un
    passo torna ad adesso senza muovere la lezione."""
    if numero != 4:
        return
    b = prova.b
    totale = int(b.valuta(PASSO)["conto"].split()[-1])
    riga = riga_di(prova.sorgente, "puntatore2 = &puntatore1;")
    passo = indietro_fino_a(b, riga)
    if passo is None:
        prova.errore(f"passi: nessun passo alla riga {riga}")
        return
    attese = {"puntatore2": f"{P} (l'indirizzo di puntatore1)", "puntatore3": NULLO}
    visto = {n: parole(passo).get(n) for n in attese}
    if visto != attese or sorted(passo["contornate"]) != ["puntatore2"] or \
            list(cambiati_nel_passo(passo)) != ["puntatore2"] or passo["passo"] != [riga] or \
            "puntatore2 = &puntatore1;" in passo["terminale"] or not passo["passata"] or \
            "puntatore2" not in passo["annuncio"] or not passo["schermata"].endswith(
                "schermata 4, " + passo["conto"][0].lower() + passo["conto"][1:]):
        prova.errore(f"passi: alla riga {riga}: {passo}")
    if hasattr(b, "invia"):
        senza_colori(prova)
    while passo and passo["passata"] and passo["conto"] != f"Passo {totale - 1} di {totale}":
        passo = fai_un_passo(b, "passo-dopo")
    # L'ultimo passo prima di adesso, da tastiera: Invio su "Passo dopo" torna
    # ad adesso, il pulsante si spegne e il fuoco passa a "Passo prima".
    # Firefox, guidato con WebDriver BiDi, non preme un pulsante con Invio
    # (nessun pulsante della pagina): lì col clic.

    def premi_pulsante(pulsante):
        if not hasattr(b, "premi_insieme"):
            prova.premi("Invio")
        else:
            b.valuta(f"(document.getElementById('{pulsante}').click(), true)")
        time.sleep(0.5)

    b.valuta("(document.getElementById('passo-dopo').focus(), true)")
    premi_pulsante("passo-dopo")
    passo = b.valuta(PASSO)
    fuoco = b.valuta("document.activeElement.id")
    if passo["passata"] or not passo["dopo"] or passo["passo"] or fuoco != "passo-prima":
        prova.errore(f"passi: avanti fino ad adesso: {passo}, il fuoco a {fuoco}")
    # Invio su "Passo prima": un passo indietro, e il fuoco resta lì.
    premi_pulsante("passo-prima")
    passo = b.valuta(PASSO)
    if passo["conto"] != f"Passo {totale - 1} di {totale}" or \
            b.valuta("document.activeElement.id") != "passo-prima":
        prova.errore(f"passi: Invio su Passo prima: {passo}")
    b.valuta("(document.getElementById('passo-prima').blur(), true)")
    # Un tasto della lezione, guardando un passo: di nuovo adesso, ferma.
    prova.premi("x")
    time.sleep(0.5)
    adesso = b.valuta(PASSO)
    vista = b.valuta(VISTA)
    if adesso["passata"] or not vista["schermata"].endswith("schermata 4"):
        prova.errore(f"passi: un tasto mentre si guarda un passo: {adesso}, {vista['schermata']}")


# L'istruzione del passo e una riga eseguita, e una scatola cambiata: come
# si distinguono senza colori (cornice, spessore, grassetto).
SENZA_COLORI = r"""(() => {
  const stile = s => { const c = getComputedStyle(s);
    return [c.outlineStyle, c.outlineWidth, c.fontWeight, c.textDecorationLine,
            c.boxShadow === 'none' ? '' : 'ombra'].join(' '); };
  const passo = document.querySelector('#sorgente .riga.passo');
  const eseguita = document.querySelector('#sorgente .riga.eseguita');
  const cambiata = document.querySelector('#scatole .scatola.cambiato');
  const altra = document.querySelector('#scatole .scatola:not(.cambiato)');
  return {passo: passo && stile(passo), eseguita: eseguita && stile(eseguita),
          cambiata: cambiata && stile(cambiata), altra: altra && stile(altra)};
})()"""


def senza_colori(prova):
    """A contrasto elevato, chiaro e scuro: il passo, le righe eseguite e
    quel che il passo ha cambiato restano distinti senza colori."""
    for tema in ("light", "dark"):
        prova.b.invia("Emulation.setEmulatedMedia", {"features": [
            {"name": "forced-colors", "value": "active"},
            {"name": "prefers-color-scheme", "value": tema}]})
        time.sleep(0.3)
        s = prova.b.valuta(SENZA_COLORI)
        if None in s.values() or s["passo"] == s["eseguita"] or s["cambiata"] == s["altra"]:
            prova.errore(f"passi, contrasto elevato {tema}: {s}")
    prova.b.invia("Emulation.setEmulatedMedia", {"features": []})


def passi_dello_scambio(prova, numero):
    """Alla pausa dentro scambia: indietro nelle sue istruzioni, con la sua
    chiamata; *a = *b; ha cambiato x (di main, attraverso a)."""
    if numero != 1:
        return
    riga = riga_di(prova.sorgente, "*a = *b;")
    passo = indietro_fino_a(prova.b, riga)
    if passo is None or not any("scambia" in c for c in passo["chiamate"]) or \
            parole(passo).get("x") != "2" or parole(passo).get("y") != "2" or \
            sorted(passo["contornate"]) != ["x"]:
        prova.errore(f"passi: dentro scambia, alla riga {riga}: {passo}")
    while passo and passo["passata"]:
        passo = fai_un_passo(prova.b, "passo-dopo")


PASSI = {"oggi": passi_di_oggi, "scambio": passi_dello_scambio}


def senza_indirizzi(testo):
    return INDIRIZZO.sub(P, testo)


class prova_lezione:
    def __init__(self, browser, premi, pagina, attese, nome, sorgente=None):
        self.b = browser
        self.premi = premi
        self.pagina = pagina
        self.sorgente = sorgente
        self.attese = attese
        self.nome = nome
        self.errori = []

    def errore(self, testo):
        self.errori.append(f"{self.nome}: {testo}")

    def attendi(self, condizione, secondi=20):
        limite = time.monotonic() + secondi
        while time.monotonic() < limite:
            vista = self.b.valuta(VISTA)
            if vista and condizione(vista):
                # Resta lì: la lezione aspetta, nessuna schermata saltata.
                time.sleep(0.3)
                vista = self.b.valuta(VISTA)
                if condizione(vista):
                    return vista
            time.sleep(0.05)
        return None

    def proiettore(self, numero):
        """Su un proiettore 1280x720, alla schermata 4 della lezione di oggi:
        il terminale intero, le righe segnate e ogni scatola in vista, il
        codice e la memoria grandi almeno 0,7 volte il terminale."""
        # pylint: disable=import-outside-toplevel
        from web_chromium import CARATTERI, PROIETTORE
        c = self.b.valuta(CARATTERI)
        p = self.b.valuta(PROIETTORE)
        if c["fuori_vista"] or p["scorre"] or not p["riga_in_vista"] or p["scatole_fuori"] or \
                p["frecce_fuori"] or p["codice"] < max(12, 0.7 * p["terminale"]) - 0.01:
            self.errore(f"schermata {numero} a circa 1280x720: {c['fuori_vista']} caratteri "
                        f"fuori vista; {p}")

    def proiettori(self, numero):
        """Una lezione con due chiamate, alle quattro misure dei proiettori:
        il codice e la memoria non si coprono, il codice mostra almeno otto
        righe, le frecce si vedono dal fondo dell'aula."""
        for larghezza, altezza in ((1024, 768), (1280, 720), (1366, 768), (1920, 1080)):
            self.b.misura(larghezza, altezza)
            time.sleep(0.5)
            p = self.b.valuta(PANNELLI)
            grande = larghezza >= 1280
            if p["sovrapposti"] or p["righe_codice"] < 8 or p["tratto"] < (3 if grande else 2) or \
                    p["punta"] < (14 if grande else 10):
                self.errore(f"schermata {numero} a {larghezza}x{altezza}: {p}")

    def esegui(self):
        if self.nome == "oggi" and hasattr(self.b, "misura"):
            self.b.misura(1280, 720)
        self.b.vai("file://" + self.pagina)
        scritti = set()
        prima = None
        for numero, attesa in enumerate(self.attese, start=1):
            # Il testo per i lettori di schermo arriva un poco dopo: ogni
            # schermata di queste lezioni è diversa dalla precedente, e
            # finisce col messaggio della pausa.
            vista = self.attendi(lambda v, n=numero, t=prima: v["schermata"].endswith(
                f"schermata {n}") and v["terminale"] != t and
                MESSAGGIO.strip() in v["terminale"])
            if not vista:
                self.errore(f"la schermata {numero} non arriva")
                return
            prima = vista["terminale"]
            scritti |= set(INDIRIZZO.findall(vista["terminale"]))
            self.controlla(numero, attesa, vista, scritti)
            if self.nome == "oggi":
                # Le righe della schermata in vista nel codice, in ogni motore.
                # pylint: disable=import-outside-toplevel
                from web_chromium import DISPOSIZIONE
                # La pagina si sistema (il carattere, le scatole) in un momento.
                limite = time.monotonic() + 3
                d = self.b.valuta(DISPOSIZIONE)
                while not d["passo_in_vista"] and time.monotonic() < limite:
                    time.sleep(0.2)
                    d = self.b.valuta(DISPOSIZIONE)
                if not d["passo_in_vista"]:
                    self.errore(f"schermata {numero}: righe del blocco in vista nel codice: {d}")
            if self.nome == "oggi" and numero == 4 and hasattr(self.b, "misura"):
                self.proiettore(numero)
            if self.nome == "scambio" and numero == 1 and hasattr(self.b, "misura"):
                self.proiettori(numero)
            if self.nome in PASSI:
                PASSI[self.nome](self, numero)
            self.premi("Invio" if numero == len(self.attese) else "x")
        if not self.attendi(lambda v: v["fine"]):
            self.errore("la lezione non finisce dopo l'ultima pausa")

    def controlla(self, numero, attesa, vista, scritti):
        def sbagliato(cosa, visto, atteso):
            self.errore(f"schermata {numero}, {cosa}:\n  visto  {visto}\n  atteso {atteso}")

        # Le righe eseguite, per un lettore di schermo (aria-current) e a
        # colori: le stesse.
        if vista["righe"] != attesa["righe"]:
            sbagliato("righe segnate", vista["righe"], attesa["righe"])
        if vista["segnate"] != vista["righe"]:
            sbagliato("righe segnate a colori", vista["segnate"], vista["righe"])
        memoria = {r[0]: (senza_indirizzi(r[2]), senza_indirizzi(r[3])) for r in vista["memoria"]}
        if memoria != attesa["memoria"]:
            for nome in sorted(set(memoria) | set(attesa["memoria"])):
                if memoria.get(nome) != attesa["memoria"].get(nome):
                    sbagliato(nome, memoria.get(nome), attesa["memoria"].get(nome))
        frecce = {re.sub(r"senza nome 0x[0-9a-f]+", "senza nome", f) for f in vista["frecce"]}
        if frecce != attesa["frecce"]:
            sbagliato("frecce", sorted(frecce), sorted(attesa["frecce"]))
        # Quel che la schermata ha cambiato: in parole e contornato.
        if attesa.get("cambiati") is not None:
            cambiati = {r[0]: senza_indirizzi(r[4]) for r in vista["memoria"]
                        if len(r) > 4 and r[4]}
            if cambiati != attesa["cambiati"]:
                sbagliato("cambiati", cambiati, attesa["cambiati"])
            if sorted(vista["contornate"]) != sorted(attesa["cambiati"]):
                sbagliato("contornate", sorted(vista["contornate"]), sorted(attesa["cambiati"]))
        percorsi = [senza_indirizzi(p) for p in vista["percorsi"]]
        if percorsi != attesa["percorsi"]:
            sbagliato("percorsi", percorsi, attesa["percorsi"])
        # Nessun indirizzo che il terminale non abbia ancora scritto.
        testo = " ".join(" ".join(r) for r in vista["memoria"]) + vista["scatole"] + \
            " ".join(vista["percorsi"])
        mai_scritti = set(INDIRIZZO.findall(testo)) - scritti
        if mai_scritti:
            sbagliato("indirizzi mai scritti dal terminale", sorted(mai_scritti),
                      "nessuno; il terminale:\n" + vista["terminale"])
        # Un puntatore contiene l'indirizzo della variabile a cui dice di puntare.
        indirizzi = {r[0]: r[2] for r in vista["memoria"]}
        for r in vista["memoria"]:
            m = re.fullmatch(r"(0x[0-9a-f]+) \(l'indirizzo di (\w+)\)", r[3])
            if m and INDIRIZZO.fullmatch(indirizzi.get(m[2], "")) and indirizzi[m[2]] != m[1]:
                sbagliato(f"contenuto di {r[0]}", m[1], f"l'indirizzo di {m[2]}, {indirizzi[m[2]]}")


def compila_lezioni(sorgenti, cartella, nomi):
    """Una pagina per lezione di tests/lezioni, tutte in un'unità: una
    configurazione e una build sola, a -j2, come la fa un insegnante con la
    sua cartella di lezioni. Le intestazioni accanto alle lezioni vanno con
    loro."""
    os.makedirs(cartella, exist_ok=True)
    origine = os.path.join(sorgenti, "tests", "lezioni")
    unita = os.path.join(cartella, "unita")
    shutil.rmtree(unita, ignore_errors=True)
    os.makedirs(unita)
    # Con le loro date: una lezione che non è cambiata non si rifà.
    for nome in os.listdir(origine):
        if nome.endswith(".h"):
            shutil.copy2(os.path.join(origine, nome), unita)
    for nome in nomi:
        shutil.copy2(os.path.join(origine, nome + ".cpp"), unita)
    costruzione = os.path.join(cartella, "build")
    subprocess.run(["emcmake", "cmake", "-S", sorgenti, "-B", costruzione,
                    "-DBUILD_TESTING=OFF", "-DPUNTATORI_CARTELLA_LEZIONI=" + unita],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", costruzione, "-j2"], check=True,
                   stdout=subprocess.DEVNULL)
    for nome in nomi:
        shutil.copy(os.path.join(costruzione, "puntatori-" + nome.replace("_", "-") + ".html"),
                    os.path.join(cartella, nome + ".html"))


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--prova", required=True,
                           choices=["compila", "chromium", "firefox", "webkit"])
    argomenti.add_argument("--sorgenti", required=True)
    argomenti.add_argument("--cartella", required=True)
    argomenti.add_argument("--solo", nargs="*", help="solo queste lezioni")
    a = argomenti.parse_args()

    if a.prova == "compila":
        compila_lezioni(a.sorgenti, a.cartella, a.solo or list(LEZIONI))
        print("1 passed, 0 failed")
        return 0

    errori = []
    # Negli altri motori la lezione con altri tipi, e quella di oggi su un
    # proiettore.
    nomi = list(LEZIONI) if a.prova == "chromium" else ["tipi", "oggi", "scambio", "lista"]
    nomi = [n for n in nomi if not a.solo or n in a.solo]
    with tempfile.TemporaryDirectory() as vuota:
        if a.prova == "chromium":
            # pylint: disable=import-outside-toplevel
            from chromium import chromium
            browser = chromium()
            browser.nuova_scheda()
            from web_chromium import premi as premi_in_chromium

            def premi(nome):
                premi_in_chromium(browser, nome)
        else:
            # pylint: disable=import-outside-toplevel
            from web_motori import firefox, webkit
            browser = firefox() if a.prova == "firefox" else webkit()

            def premi(nome):
                browser.premi({"x": "x", "Invio": "\ue007"}[nome])
        try:
            for nome in nomi:
                pagina = shutil.copy(os.path.join(a.cartella, nome + ".html"), vuota)
                p = prova_lezione(browser, premi, pagina, LEZIONI[nome](), nome,
                                  os.path.join(a.sorgenti, "tests", "lezioni", nome + ".cpp"))
                p.esegui()
                errori += p.errori
        finally:
            browser.chiudi()
    return esito(errori)


if __name__ == "__main__":
    sys.exit(main())
