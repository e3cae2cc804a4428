"""La lezione attesa, per le prove in Python: il titolo, il messaggio della
pausa, gli indirizzi, le schermate; e come una prova dice il suo esito."""
import re

INTESTAZIONE = ("\n\tI.T.I.S. Corvandi\tLastrevo Ottarelo 4 INF serale"
                "\n\n\tProve sull'utilizzo delle variabili puntatore 19-9-'10\n\n\n")
MESSAGGIO = "Premere un tasto per continuare . . . "
# Un indirizzo ben scritto: "0x" e cifre esadecimali minuscole senza zeri davanti.
INDIRIZZO = re.compile(r"0x[1-9a-f][0-9a-f]*")
INDIRIZZO_ATTESO = "0x<indirizzo>"


def schermate(lezione):
    """La lezione attesa divisa in schermate, ognuna col suo titolo."""
    parti = lezione.split(INTESTAZIONE)
    assert parti[0] == "" and len(parti) == 8, "trascrizione inattesa"
    return [INTESTAZIONE + parte for parte in parti[1:]]


def esito(errori):
    """Stampa gli errori e il riassunto; dà lo stato d'uscita della prova."""
    for errore in errori:
        print("ERRORE:", errore)
    print("1 passed, 0 failed" if not errori else "0 passed, 1 failed")
    return 1 if errori else 0


def passi_del_codice(sorgente):
    """Le righe di src/main.cpp che fanno ogni schermata: da una pausa alla
    dopo; la prima dalle dichiarazioni, l'ultima fino al return."""
    righe = sorgente.rstrip("\n").split("\n")
    inizio = next(i for i, r in enumerate(righe) if re.search(r"\bint\s+main\s*\(", r))
    pause = [i for i, r in enumerate(righe) if i > inizio and 'comando_console("pause")' in r]
    dichiarazioni = next(i for i, r in enumerate(righe) if i > inizio and re.match(r"\s*int\b", r))
    ritorno = next(i for i, r in enumerate(righe) if i > pause[-1] and re.match(r"\s*return\b", r))
    inizi = [dichiarazioni] + [p + 1 for p in pause[:-1]]
    fini = pause[:-1] + [ritorno]
    return ["\n".join(righe[da:a + 1]) for da, a in zip(inizi, fini)]
