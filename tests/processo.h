// Avviare il programma vero da una riga di shell e raccoglierne l'esito;
// la lezione attesa, intera o per schermate.
#ifndef PROVE_PROCESSO_H
#define PROVE_PROCESSO_H

#include <string>
#include <vector>

struct esito {
    int stato;          // codice d'uscita; 128 + segnale se ucciso; -1 se non finisce
    std::string uscita; // standard output
    std::string errori; // standard error
};

// Esegue la riga con /bin/sh, standard input da /dev/null salvo redirezioni
// nella riga. Oltre i 20 secondi il processo è ucciso e lo stato è -1.
esito esegui(const std::string &riga);

// Racchiude un percorso tra apici per la shell.
std::string tra_apici(const std::string &testo);

std::string leggi_file(const std::string &percorso);

// La lezione attesa come la scrive la console finta: "<cls>" dove pulisce,
// "<pause>" dove aspetta; "0x<indirizzo>" al posto di ogni indirizzo.
std::string trascrizione();

// La trascrizione a pezzi, nell'ordine: testo scritto, una pulizia o una pausa.
struct segno_o_testo {
    enum { testo, pulizia, pausa } tipo;
    std::string scritto; // solo per il testo
};
std::vector<segno_o_testo> pezzi_trascrizione();

// La lezione attesa su un file: senza i segni dei comandi.
std::string lezione_attesa();

// Mette "0x<indirizzo>" al posto degli indirizzi ben scritti: "0x" e cifre
// esadecimali minuscole senza zeri davanti. Uno scritto male resta com'è.
std::string senza_indirizzi(const std::string &testo);

// Quel che il terminale mostra a ogni pausa, dall'ultima pulizia: tante
// schermate quante pause fa la lezione.
std::vector<std::string> schermate_attese();

#endif
