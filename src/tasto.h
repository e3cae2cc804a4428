// Che cos'è un tasto premuto, visto come byte che arrivano dal terminale.
// Qui solo la grammatica: da dove vengono i byte lo dice la sorgente.
#ifndef PUNTATORI_TASTO_H
#define PUNTATORI_TASTO_H

// Da dove arrivano i byte: il terminale vero, o una tabella nelle prove.
class sorgente_byte {
  public:
    virtual ~sorgente_byte() = default;
    // Il prossimo byte, se arriva entro quei millisecondi (-1: senza
    // limite). false se non arriva, a fine input o per un errore.
    virtual bool leggi(unsigned char &byte, int millisecondi) = 0;
};

// Quanto aspettare il resto di una sequenza di escape o di una lettera
// UTF-8: via ssh i byte di un tasto possono arrivare separati.
const int attesa_seguito_ms = 100;

// Quanto silenzio dopo un tasto chiude ciò che gli arriva dietro: i byte di
// un incollato arrivano tutti insieme, due tasti di una persona no.
const int attesa_coda_ms = 10;

// Legge un tasto intero, con tutto quello che gli arriva subito dietro (un
// testo incollato vale un tasto). false se non arriva nessun byte.
bool leggi_tasto(sorgente_byte &sorgente);

#endif
