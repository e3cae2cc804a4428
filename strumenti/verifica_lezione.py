#!/usr/bin/env python3
"""La prova leggera di una lezione, per l'insegnante che l'ha scritta.

Compila la lezione per il terminale e come pagina (in fretta, come
anteprima), la fa girare fino alla fine in un terminale vero e in Chromium
senza finestra, premendo un tasto a ogni pausa, e confronta le due
schermata per schermata. Dice, con la riga della lezione, ogni differenza
tranne quelle volute: gli indirizzi (cambiano a ogni esecuzione) e le
dimensioni (la pagina è a 32 bit: un puntatore vi occupa 4 byte, al
terminale 8). Dice anche che cosa la vista accanto al terminale non sa
disegnare.

Uso: python3 strumenti/verifica_lezione.py [LEZIONE]
     (senza argomento, src/main.cpp; prima: sh strumenti/dipendenze.sh verifica)
Finisce con 0 se le schermate sono le stesse, con 1 se no, con 2 se la
lezione non si compila.
"""
import hashlib
import json
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import fcntl
import threading
import time

PROGETTO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(PROGETTO, "tests"))
from chromium import chromium, trova_chromium  # noqa: E402

MESSAGGIO = "Premere un tasto per continuare . . ."
RIGHE, COLONNE = 25, 80
INDIRIZZO = re.compile(r"0x[0-9a-f]+")
# Quel che si scrive a una lezione che legge dalla tastiera: un numero va
# bene per std::cin >> n e per un nome.
RISPOSTA = "1"
# Tasti diversi uno dopo l'altro: mai presi per un tasto tenuto giù.
TASTI = ["\r", " "]
TASTI_PAGINA = [{"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
                {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32, "text": " "}]
# Le righe come il terminale le disegna (quelle per i lettori di schermo
# arrivano fino a un secondo dopo).
LEGGI_RIGHE = ("Array.from(document.querySelectorAll('.xterm-rows > div'))"
               ".map(d => d.textContent.replace(/\\u00a0/g, ' ').replace(/\\s+$/, ''))")
FINE_IN_VISTA = ("!!document.getElementById('fine') && "
                 "document.getElementById('fine').classList.contains('visibile')")
NON_DISEGNATE = ("Array.from(document.querySelectorAll('#memoria *'))"
                 ".filter(e => !e.children.length && /non disegna/.test(e.textContent))"
                 ".map(e => (e.closest('[data-nome], tr, .oggetto') || e).textContent.trim())")

# Quel che la vista dice di non poter disegnare (la lezione ha guastato i
# dati che legge), e i puntatori pendenti di una schermata.
MEMORIA_GUASTA = ("(e => e && !e.hidden ? e.textContent : '')"
                  "(document.getElementById('memoria-guasta'))")
PENDENTI = ("Array.from(document.querySelectorAll('#memoria-in-parole tr'))"
            ".filter(r => r.cells.length > 3 && /pendente/.test(r.cells[3].textContent))"
            ".map(r => r.cells[0].textContent)")
# Un valore fatto dei byte della memoria dello heap che la lezione non ha
# scritto (nella pagina 0xCD ognuno): un int, un unsigned, in esadecimale,
# un char, un double.
MAI_SCRITTO = re.compile(r"-842150451|3452816845|cdcdcdcd|-6\.277\d*e\+66|\u00cd", re.I)


def dici(testo):
    print(testo, flush=True)


def compila(lezione, cartella):
    """Il programma per il terminale e la pagina: solo questa lezione."""
    nessuna = os.path.join(cartella, "nessuna-altra-lezione")
    comuni = ["-S", PROGETTO, "-DBUILD_TESTING=OFF", f"-DPUNTATORI_LEZIONE={lezione}",
              f"-DPUNTATORI_CARTELLA_LEZIONI={nessuna}"]
    passi = [
        ("la lezione per il terminale",
         [["cmake", "-B", os.path.join(cartella, "terminale"), *comuni],
          ["cmake", "--build", os.path.join(cartella, "terminale"), "-j2", "--target",
           "puntatori"]]),
        ("la pagina (anteprima)",
         [["emcmake", "cmake", "-B", os.path.join(cartella, "pagina"), *comuni,
           "-DPUNTATORI_ANTEPRIMA=ON"],
          ["cmake", "--build", os.path.join(cartella, "pagina"), "-j2", "--target", "pagina"]]),
    ]
    avvisi_salvati = os.path.join(cartella, "avvisi.txt")
    # Gli avvisi del compilatore si mostrano all'insegnante, non fermano la
    # lezione: niente -Werror da chi ha chiamato la prova (la CI lo esporta).
    ambiente = dict(os.environ)
    ambiente.pop("CXXFLAGS", None)
    ambiente.pop("CFLAGS", None)
    falliti = {}

    def passo(nome, comandi):
        for comando in comandi:
            fatto = subprocess.run(comando, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True, errors="replace", env=ambiente)
            # Gli avvisi del compilatore sulla lezione, da quando la si è
            # compilata l'ultima volta (una build che non la ricompila non
            # li ripete).
            if nome.endswith("terminale") and comando[1] == "--build" and \
                    re.search(r"Building C(XX)? object .*" + re.escape(os.path.basename(lezione)),
                              fatto.stdout):
                with open(avvisi_salvati, "w", encoding="utf-8") as file:
                    file.write(avvisi_della_lezione(fatto.stdout, lezione))
            if fatto.returncode != 0:
                falliti[nome] = fatto.stdout
                return
        # Una lezione che non si compila dà lo stesso un programma, che lo
        # dice (le altre lezioni dell'unità si compilano): il segno è
        # rotta.txt, nella cartella dell'ultimo comando, la build.
        segno = os.path.join(comandi[-1][2], "lezione", "rotta.txt")
        if os.path.exists(segno):
            with open(segno, encoding="utf-8", errors="replace") as file:
                falliti[nome] = file.read()

    # Le due insieme: sono indipendenti.
    for nome, _ in passi:
        dici(f"Compilo {nome}...")
    fili = [threading.Thread(target=passo, args=p) for p in passi]
    for filo in fili:
        filo.start()
    for filo in fili:
        filo.join()
    for nome, _ in passi:
        if nome in falliti:
            # Gli errori del compilatore e i nostri, senza il resto.
            righe = [r for r in falliti[nome].splitlines()
                     if not r.startswith(("[", "-- ", "gmake", "make"))]
            dici("\n".join(righe[-40:]))
            dici(f"\nLa lezione non si compila ({nome}): vedere gli errori qui sopra.")
            sys.exit(2)
    if os.path.exists(avvisi_salvati):
        with open(avvisi_salvati, encoding="utf-8") as file:
            return file.read()
    return ""


def avvisi_della_lezione(uscita, lezione):
    """Ogni avviso di g++ su una riga della lezione, dopo una riga in
    italiano che la nomina, col testo del compilatore com'è (l'avviso e la
    riga col segno sotto)."""
    avvisi = []
    righe = uscita.splitlines()
    for i, riga in enumerate(righe):
        m = re.match(re.escape(lezione) + r":(\d+):\d+: warning: ", riga)
        if not m:
            continue
        blocco = [riga]
        # Prima dell'avviso, quel che vuole dire in italiano (void main in C).
        if i and re.match(re.escape(lezione) + r":\d+: avviso: ", righe[i - 1]):
            blocco.insert(0, righe[i - 1])
        for dopo in righe[i + 1:]:
            if not re.match(r"\s+(\d+ )?\|", dopo):
                break
            blocco.append(dopo)
        avvisi.append(f"Il compilatore avvisa alla riga {m[1]} della lezione:\n" +
                      "\n".join(blocco))
    return "\n".join(avvisi)


def aspetta(pid):
    """Il programma è fermo in una lettura, non sta calcolando."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as file:
            return file.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


def al_terminale(programma):
    """Le schermate al terminale (80x25, come la pagina), e come finisce."""
    import pyte
    schermo = pyte.Screen(COLONNE, RIGHE)
    flusso = pyte.ByteStream(schermo)
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(programma, [programma])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", RIGHE, COLONNE, 0, 0))
    os.kill(pid, signal.SIGWINCH)
    schermate = []
    ultimo_arrivo = time.monotonic()
    limite = time.monotonic() + 120
    # Dopo un tasto, la schermata dopo arriva con testo nuovo.
    arrivato_dopo_il_tasto = False
    scaduto = False
    while time.monotonic() < limite:
        pronti, _, _ = select.select([fd], [], [], 0.05)
        if pronti:
            try:
                dati = os.read(fd, 65536)
            except OSError:
                dati = b""
            if not dati:
                break
            flusso.feed(dati)
            ultimo_arrivo = time.monotonic()
            arrivato_dopo_il_tasto = True
            continue
        righe = [r.rstrip() for r in schermo.display]
        # Ferma a una pausa: il messaggio sullo schermo e più nulla da 0.3 s,
        # su uno schermo nuovo (dopo l'ultimo tasto la console può scrivere
        # ancora qualcosa) o, se la lezione ripete la schermata, da 2,5 s.
        muto = time.monotonic() - ultimo_arrivo
        nuovo = not schermate or righe != schermate[-1]
        in_pausa = in_pausa_qui(righe)
        if arrivato_dopo_il_tasto and (muto > 2.5 or (nuovo and muto > 0.3)) and in_pausa:
            schermate.append(righe)
            os.write(fd, TASTI[len(schermate) % 2].encode())
            arrivato_dopo_il_tasto = False
        elif arrivato_dopo_il_tasto and not in_pausa and muto > 1 and aspetta(pid):
            # Legge dalla tastiera (std::cin): la stessa risposta di là.
            os.write(fd, (RISPOSTA + "\r").encode())
            arrivato_dopo_il_tasto = False
    else:
        os.kill(pid, signal.SIGKILL)
        scaduto = True
    _, stato = os.waitpid(pid, 0)
    os.close(fd)
    finale = [r.rstrip() for r in schermo.display]
    if scaduto:
        come = "fermata dopo due minuti senza arrivare alla fine"
    elif os.WIFSIGNALED(stato):
        come = f"fermata dal segnale {signal.Signals(os.WTERMSIG(stato)).name}"
    else:
        come = f"finita con lo stato {os.WEXITSTATUS(stato)}"
    return schermate, finale, come


def finale(b):
    """Lo schermo alla fine, fermo da mezzo secondo."""
    righe, fermo, limite = None, time.monotonic(), time.monotonic() + 5
    while time.monotonic() < limite:
        adesso = b.valuta(LEGGI_RIGHE) or []
        if adesso != righe:
            righe, fermo = adesso, time.monotonic()
        elif time.monotonic() - fermo > 0.5:
            break
        time.sleep(0.1)
    return righe


def nella_pagina(b, pagina):
    """Le schermate nella pagina, in Chromium senza finestra (b), e che cosa
    la vista dice di non saper disegnare."""
    schermate, non_disegnate = [], []
    guasti, pendenti = [], []

    def guarda(b, schermata):
        guasta = b.valuta(MEMORIA_GUASTA)
        if guasta:
            guasti.append((schermata, " ".join(guasta.split())))
        pendenti.append(b.valuta(PENDENTI) or [])

    b.nuova_scheda()
    b.vai("file://" + pagina)
    limite = time.monotonic() + 60
    stabili, prima = 0, None
    while time.monotonic() < limite:
        time.sleep(0.1)
        righe = b.valuta(LEGGI_RIGHE) or []
        if b.valuta(FINE_IN_VISTA):
            alla_fine = finale(b)
            guarda(b, None)
            return schermate, alla_fine, non_disegnate, guasti, pendenti
        stabili = stabili + 1 if righe == prima else 0
        prima = righe
        if stabili >= 25 and not in_pausa_qui(righe) and \
                b.valuta("document.getElementById('lavora').hidden"):
            # Ferma da 2,5 s, senza pausa e senza calcolare: legge dalla
            # tastiera.
            for tasto in ({"key": RISPOSTA, "code": "Digit" + RISPOSTA, "text": RISPOSTA,
                           "windowsVirtualKeyCode": ord(RISPOSTA)}, TASTI_PAGINA[0]):
                b.premi_e_lascia(tasto)
                time.sleep(0.1)
            stabili = 0
            continue
        if stabili >= 3 and in_pausa_qui(righe):
            schermate.append(righe)
            guarda(b, len(schermate))
            for testo in b.valuta(NON_DISEGNATE) or []:
                non_disegnate.append((len(schermate), " ".join(testo.split())))
            b.premi_e_lascia(TASTI_PAGINA[len(schermate) % 2])
            stabili, prima = 0, righe
            # La schermata dopo, o la fine.
            attesa = time.monotonic() + 10
            while time.monotonic() < attesa and b.valuta(LEGGI_RIGHE) == righe \
                    and not b.valuta(FINE_IN_VISTA):
                time.sleep(0.05)
    return schermate, finale(b), non_disegnate, guasti, pendenti


def pezzi(riga):
    """I pezzi di una riga, indirizzi a parte e con gli spazi come uno: un
    indirizzo più lungo sposta il tabulatore dopo di lui."""
    return re.findall(r"\d+|\D+", " ".join(INDIRIZZO.sub("0x…", riga).split()))


def in_pausa_qui(righe):
    """Il messaggio della pausa, anche quando va a capo (dopo una domanda
    lunga sulla stessa riga)."""
    return any(MESSAGGIO in r for r in righe_intere(righe))


def righe_intere(righe):
    """Le righe come le ha scritte la lezione: una piena fino all'ultima
    colonna continua nella prossima (al terminale gli indirizzi sono più
    lunghi, e una riga può andare a capo dove nella pagina non ci va)."""
    intere, pezzo = [], ""
    for riga in righe:
        pezzo += riga
        if len(riga) < COLONNE:
            intere.append(pezzo)
            pezzo = ""
    if pezzo:
        intere.append(pezzo)
    return intere


def uguali(terminale, pagina):
    """Due righe sono le stesse, a meno di indirizzi e dimensioni (un numero
    al terminale doppio di quello della pagina: 8 byte contro 4)."""
    a, b = pezzi(terminale), pezzi(pagina)
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if x == y:
            continue
        if x.isdigit() and y.isdigit() and int(x) == 2 * int(y):
            continue
        return False
    return True


def letterali(sorgente):
    """Le stringhe di ogni riga della lezione, come le scrive."""
    for numero, riga in enumerate(sorgente.splitlines(), start=1):
        for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', riga):
            testo = m.group(1).replace("\\t", " ").replace("\\n", " ").replace('\\"', '"')
            testo = " ".join(testo.split())
            if len(testo) >= 3:
                yield numero, riga.strip(), testo


def riga_della_lezione(sorgente, testi):
    """La riga della lezione che scrive una riga dello schermo: la stringa
    più lunga che la riga contiene."""
    migliore = None
    for testo in testi:
        unito = " ".join(testo.split())
        for numero, riga, letterale in letterali(sorgente):
            if letterale in unito and (migliore is None or len(letterale) > len(migliore[2])):
                migliore = (numero, riga, letterale)
    return migliore


def indefinito(riga_pagina, pendenti):
    """Perché una riga diversa viene da memoria che la lezione non doveva
    leggere: non scritta, o di un blocco reso."""
    if MAI_SCRITTO.search(riga_pagina):
        return ("la lezione legge memoria dello heap che nessuno ha scritto (nella pagina ogni "
                "suo byte vale 0xCD, al terminale quel che capita)")
    if pendenti:
        return (f"forse: a questa schermata {', '.join(pendenti)} "
                f"{'è pendente' if len(pendenti) == 1 else 'sono pendenti'} (il blocco è stato "
                "reso) e quel che si legge lì è un valore qualunque")
    return None


PRINTF = re.compile(r'printf\s*\(\s*"((?:[^"\\]|\\.)*)"\s*,(.*)\)')
CONVERSIONE = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t)?([diouxXp])")
# Le righe della lezione che stampano un indirizzo come un numero, già dette.
INDIRIZZI_COME_NUMERI = {}


def indirizzo_come_numero(sorgente, rt, rp):
    """Una riga diversa solo dove un printf della lezione stampa un
    indirizzo (&x) con %x, %u, %d...: al terminale a 64 bit, nella pagina a
    32. È la differenza voluta degli indirizzi: la riga della lezione, o
    None."""
    for numero, riga in enumerate(sorgente.splitlines(), start=1):
        m = PRINTF.search(riga)
        if not m or "&" not in m[2]:
            continue
        formato = m[1].replace("\\n", " ").replace("\\t", " ")
        conversioni = list(CONVERSIONE.finditer(formato))
        # Gli argomenti, uno per conversione: un indirizzo è quello con &.
        argomenti = [x for x in re.split(r",(?![^()]*\))", m[2])]
        indirizzi = [k for k, c in enumerate(conversioni)
                     if c[1] in "xXdiu" and k < len(argomenti) and "&" in argomenti[k]]
        if not indirizzi:
            continue
        schema, da = "", 0
        for c in conversioni:
            schema += re.escape(" ".join(formato[da:c.start()].split())) + r"\s*(\S+)\s*"
            da = c.end()
        schema += re.escape(" ".join(formato[da:].split()))
        a, b = re.search(schema, " ".join(rt.split())), re.search(schema, " ".join(rp.split()))
        if a and b and (a.string[:a.start()] + a.string[a.end():] ==
                        b.string[:b.start()] + b.string[b.end():]) and \
                all(a[k + 1] == b[k + 1] for k in range(len(conversioni)) if k not in indirizzi):
            return numero, riga.strip()
    return None


def confronta(sorgente, nome, terminale, pagina, con_la_fine=False, pendenti=()):
    """Le differenze, schermata per schermata; quelle che vengono da
    memoria non scritta o resa cominciano con «comportamento indefinito»."""
    differenze = []
    quante = max(len(terminale), len(pagina))
    for i in range(quante):
        t = terminale[i] if i < len(terminale) else None
        p = pagina[i] if i < len(pagina) else None
        if t is None or p is None:
            continue
        # Quel che scorre fuori dallo schermo per una riga andata a capo
        # dove l'altro non ci va: le righe vuote in fondo non contano.
        t, p = righe_intere(t), righe_intere(p)
        while t and not t[-1]:
            t = t[:-1]
        while p and not p[-1]:
            p = p[:-1]
        for r in range(max(len(t), len(p))):
            rt = t[r] if r < len(t) else ""
            rp = p[r] if r < len(p) else ""
            if not uguali(rt, rp):
                come_numero = indirizzo_come_numero(sorgente, rt, rp)
                if come_numero:
                    INDIRIZZI_COME_NUMERI.setdefault(*come_numero)
                    continue
                dove = riga_della_lezione(sorgente, [rt, rp])
                fine = con_la_fine and i == quante - 1
                quale = "alla fine" if fine else f"alla schermata {i + 1}"
                testo = f"{nome}, {quale}, riga {r + 1} dello schermo"
                if dove:
                    testo += f" (riga {dove[0]} della lezione: {dove[1]})"
                testo += f":\n  al terminale: {rt!r}\n  nella pagina: {rp!r}"
                perche = indefinito(rp, pendenti[i] if i < len(pendenti) else [])
                if perche:
                    testo = f"comportamento indefinito, {perche}. {testo}"
                differenze.append(testo)
    if len(terminale) != len(pagina):
        differenze.append(f"{nome}: {len(terminale)} schermate al terminale, "
                          f"{len(pagina)} nella pagina")
    return differenze


# getchar(); e cin.ignore(); da soli su una riga: la pausa di tanti appunti.
PAUSA_DI_ALTRI = re.compile(
    r"^\s*((?:std::)?(?:getchar|cin\s*\.\s*(?:ignore|get))\s*\([^;]*\))\s*;")


def pause_di_altri(sorgente, nome):
    """Una lettura usata come pausa aspetta Invio, al terminale e nella
    pagina, ma la lezione non la conta come schermata: lo si dice, con
    che cosa scrivere."""
    note = []
    for numero, riga in enumerate(sorgente.splitlines(), 1):
        trovata = PAUSA_DI_ALTRI.match(riga)
        if trovata:
            note.append(f"{nome}:{numero}: {trovata[1]}; aspetta Invio, ma non è una pausa "
                        "della lezione (non dice «Premere un tasto per continuare» e non conta "
                        "come schermata): per una pausa, system(\"pause\") o "
                        "comando_console(\"pause\")")
    return note


def con_pyte():
    """pyte è del Python di Debian: un altro python3 (pyenv, un venv) lascia
    il posto a quello."""
    try:
        import pyte  # noqa: F401 pylint: disable=import-outside-toplevel,unused-import
    except ImportError:
        debian = "/usr/bin/python3"
        if os.path.exists(debian) and os.path.realpath(sys.executable) != os.path.realpath(debian):
            os.execv(debian, [debian, *sys.argv])
        sys.exit("Manca pyte: prima sh strumenti/dipendenze.sh verifica")


def main():
    con_pyte()
    lezione = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(PROGETTO, "src", "main.cpp"))
    if not os.path.isfile(lezione):
        sys.exit(f"Non trovo la lezione {lezione}")
    if not trova_chromium() or not shutil.which("emcmake"):
        sys.exit("Manca Chromium o Emscripten: prima sh strumenti/dipendenze.sh verifica")
    nome = os.path.relpath(lezione, os.getcwd())
    inizio = time.monotonic()
    # Una cartella di build per lezione: più prove insieme non si pestano.
    chiave = hashlib.sha1(lezione.encode("utf-8")).hexdigest()[:8]
    nome_cartella = re.sub(r"[^A-Za-z0-9_-]", "-", os.path.splitext(os.path.basename(lezione))[0])
    cartella = os.path.join(PROGETTO, "build-verifica", f"{nome_cartella}-{chiave}")
    # Chromium parte mentre la lezione si compila.
    with chromium() as browser:
        avvisi_del_compilatore = compila(lezione, cartella)
        with open(lezione, encoding="utf-8") as file:
            sorgente = file.read()

        # Al terminale e nella pagina insieme.
        dici("Eseguo la lezione al terminale...")
        dici("Eseguo la lezione nella pagina...")
        al_t = {}
        filo = threading.Thread(target=lambda: al_t.update(esito=al_terminale(
            os.path.join(cartella, "terminale", "puntatori"))))
        filo.start()
        schermate_p, finale_p, non_disegnate, guasti, pendenti = nella_pagina(
            browser, os.path.join(cartella, "pagina", "puntatori.html"))
        filo.join()
        schermate_t, finale_t, come = al_t["esito"]

    # Una lezione che si ferma con un errore: al terminale lo dice la shell
    # ("Errore di segmentazione"), nella pagina le righe che la pagina
    # aggiunge. Sono la stessa fine, se le due si fermano.
    avvisi = []
    fermata = [i for i, r in enumerate(finale_p) if r.startswith("Il programma si è fermato")]
    # Una scrittura oltre un array o un blocco: il terminale se ne accorge
    # più tardi (all'uscita della funzione, al delete) o mai.
    fuori = bool(fermata) and "scrive fuori dal" in " ".join(finale_p[fermata[0]:])
    if fermata and ("segnale" in come or fuori):
        perche = " ".join(r.strip() for r in finale_p[fermata[0]:] if r.strip())
        if "segnale" in come:
            avvisi.append(f"la lezione si ferma con un errore: al terminale {come}; "
                          f"nella pagina: {perche}")
        else:
            avvisi.append(f"la lezione scrive fuori posto: al terminale non se ne accorge "
                          f"nessuno ({come}), nella pagina si ferma lì ed è la stessa fine: "
                          f"{perche}")
        finale_p = finale_p[:fermata[0]] + [""] * (len(finale_p) - fermata[0])
        # La pagina si ferma alla scrittura, il terminale più tardi: quel che
        # il terminale ha scritto intanto, dopo le righe della pagina, è la
        # stessa fine. Così il perché di un abort, che il terminale scrive in
        # fondo ("free(): invalid pointer", un assert) e la pagina dice con
        # parole sue.
        if fuori or "SIGABRT" in come:
            scritte = max([i + 1 for i, r in enumerate(finale_p) if r.strip()], default=0)
            finale_t = finale_t[:scritte] + [""] * (len(finale_t) - scritte)
    # Come finisce, se dopo l'ultima pausa la lezione scrive ancora.
    if schermate_t and schermate_p and finale_t == schermate_t[-1] and \
            finale_p == schermate_p[-1]:
        differenze = confronta(sorgente, nome, schermate_t, schermate_p, pendenti=pendenti)
    else:
        differenze = confronta(sorgente, nome, schermate_t + [finale_t],
                               schermate_p + [finale_p], con_la_fine=True, pendenti=pendenti)
    # La vista che non ha potuto disegnare la memoria non è la stessa lezione.
    prima_volta = {}
    for schermata, testo in guasti:
        prima_volta.setdefault(testo, schermata)
    for testo, schermata in prima_volta.items():
        quando = "alla fine" if schermata is None else f"dalla schermata {schermata}"
        differenze.append(f"{nome}, {quando}: la vista dice «{testo}»")
    dati = os.path.join(cartella, "pagina", "lezione", "main.json")
    letti = {}
    if os.path.exists(dati):
        with open(dati, encoding="utf-8") as file:
            letti = json.load(file)
        for n in letti.get("note", []):
            avvisi.append(f"{nome}:{n['riga']}: {n['testo']}")
        for f in letti.get("funzioni", []):
            for v in f.get("variabili", []):
                if v.get("non_registrata"):
                    avvisi.append(f"{nome}:{v.get('riga')}: la vista non disegna {v['nome']}, "
                                  f"{v['non_registrata']}")
    # Quel che la pagina mostra come non disegnato, una volta sola; quel che
    # il compilatore ha già detto (con la sua riga) no.
    viste = {}
    for schermata, testo in non_disegnate:
        if "non disegnata: " not in testo:
            viste.setdefault(testo, schermata)
    for testo, schermata in viste.items():
        avvisi.append(f"{nome}, dalla schermata {schermata}: la vista non disegna {testo}")

    dici("")
    dici(f"Schermate: {len(schermate_t)} al terminale, {len(schermate_p)} nella pagina; "
         f"al terminale la lezione è {come}.")
    for riga, testo in INDIRIZZI_COME_NUMERI.items():
        avvisi.append(f"{nome}:{riga}: {testo} stampa un indirizzo come un numero: al terminale "
                      "(64 bit) e nella pagina (32 bit) è diverso, come ogni indirizzo, e non è "
                      "una differenza; per un indirizzo si scrive %p")
    avvisi += pause_di_altri(sorgente, nome)
    for avviso in avvisi:
        dici("Nota: " + avviso)
    if avvisi_del_compilatore:
        dici(avvisi_del_compilatore)
    for differenza in differenze:
        if differenza.startswith("comportamento indefinito"):
            dici("COMPORTAMENTO INDEFINITO: " + differenza[len("comportamento indefinito, "):])
        else:
            dici("DIFFERENZA: " + differenza)
    secondi = time.monotonic() - inizio
    if differenze:
        quante = "1 differenza" if len(differenze) == 1 else f"{len(differenze)} differenze"
        dici(f"\n{quante} tra il terminale e la pagina ({secondi:.0f} s).")
        sys.exit(1)
    dici(f"\nLa lezione è la stessa al terminale e nella pagina ({secondi:.0f} s; indirizzi "
         "e dimensioni a parte, che nella pagina a 32 bit sono diversi).")


if __name__ == "__main__":
    main()
