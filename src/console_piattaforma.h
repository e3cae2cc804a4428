// Quel che ogni piattaforma fa a modo suo: pulire lo schermo e leggere un
// tasto. Tutto il resto (il messaggio, quando una pausa aspetta) è comune,
// in console_comune.cpp.
#ifndef PUNTATORI_CONSOLE_PIATTAFORMA_H
#define PUNTATORI_CONSOLE_PIATTAFORMA_H

// Chi può vedere lo schermo e premere un tasto.
struct situazione_console {
    bool uscita_scritta;   // lo standard output si scrive ancora
    bool ingresso_console; // i tasti arrivano da una console, non da file o pipe
    bool uscita_console;   // la lezione va a una console, non a file o pipe
    bool con_finestra;     // la console ha una finestra in cui la si vede
};

enum class tipo_pausa {
    nessuna, // nessuno vede la schermata: non si aspetta
    un_byte, // ingresso da file o pipe: un byte, senza messaggio
    tasto,   // qualcuno vede la schermata: messaggio e un tasto intero
};

// La regola, uguale su ogni piattaforma: si aspetta solo dove qualcuno vede
// la schermata e può premere un tasto.
tipo_pausa che_pausa(const situazione_console &situazione);

// Da qui in giù, un file per piattaforma. Lo stato dello standard output lo
// aggiunge la parte comune.
situazione_console leggi_situazione();
void pulisci_schermo();
// Consuma un byte dello standard input (file o pipe); a fine input non aspetta.
void leggi_un_byte();
// Aspetta un tasto intero; invito() scrive il messaggio quando la console è
// pronta a riceverlo.
void attendi_tasto(void (*invito)());
// A fine lezione butta quel che resta dei tasti letti dalla console.
void scarta_ingresso();
// Un comando per il sistema che non è della console (system("dir")), come
// lo fa la piattaforma; nullptr: se c'è chi esegue comandi.
int comando_di_sistema(const char *comando);

#endif
