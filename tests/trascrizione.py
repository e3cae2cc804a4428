"""La lezione attesa, per le prove in Python: il messaggio della pausa, gli
indirizzi, le schermate; e come una prova dice il suo esito.

tests/lezione.txt è la lezione scritta con la console finta: "<cls>" dove
la lezione pulisce lo schermo, "<pause>" dove aspetta un tasto. Le schermate
vengono da lì, da quel che il programma fa: nessuna prova conosce il titolo,
le parole o il numero delle schermate della lezione."""
import re

MESSAGGIO = "Premere un tasto per continuare . . . "
PULISCI = "<cls>"
PAUSA = "<pause>"
# Un indirizzo ben scritto: "0x" e cifre esadecimali minuscole senza zeri davanti.
INDIRIZZO = re.compile(r"0x[1-9a-f][0-9a-f]*")
INDIRIZZO_ATTESO = "0x<indirizzo>"


def testo(lezione):
    """Quel che la lezione scrive su un file: senza i segni dei comandi."""
    return lezione.replace(PULISCI, "").replace(PAUSA, "")


def schermate(lezione):
    """Quel che il terminale mostra a ogni pausa, dall'ultima pulizia: una
    pausa prima, sulla stessa schermata, vi ha lasciato il suo messaggio."""
    risultato = []
    corrente = ""
    for pezzo in re.split(f"({re.escape(PULISCI)}|{re.escape(PAUSA)})", lezione):
        if pezzo == PULISCI:
            corrente = ""
        elif pezzo == PAUSA:
            risultato.append(corrente)
            corrente += MESSAGGIO + "\n"
        else:
            corrente += pezzo
    assert risultato, "trascrizione senza pause"
    return risultato


def esito(errori):
    """Stampa gli errori e il riassunto; dà lo stato d'uscita della prova."""
    for errore in errori:
        print("ERRORE:", errore)
    print("1 passed, 0 failed" if not errori else "0 passed, 1 failed")
    return 1 if errori else 0
